#include "platform/keys/virtual_keys.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

namespace kel::platform {
namespace {

TEST(VirtualKeysTest, KeysHaveTheNumbersTheBindingsStore) {
    struct Case {
        int qtKey;
        bool keypad;
        std::uint16_t virtualKey;
    };
    const Case cases[] = {
        {Qt::Key_Left, false, 37},
        {Qt::Key_Up, false, 38},
        {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},
        {Qt::Key_Return, false, 13},
        {Qt::Key_Enter, true, 13},
        {Qt::Key_Select, false, 134},
        {Qt::Key_F23, false, 134},
        {Qt::Key_F1, false, 112},
        {Qt::Key_F2, false, 113},
        {Qt::Key_F24, false, 135},
        {Qt::Key_F9, false, 120},
        {Qt::Key_PageUp, false, 33},
        {Qt::Key_PageDown, false, 34},
        {Qt::Key_End, false, 35},
        {Qt::Key_Home, false, 36},
        {Qt::Key_Insert, false, 45},
        {Qt::Key_Delete, false, 46},
        {Qt::Key_Escape, false, 27},
        {Qt::Key_A, false, 65},
        {Qt::Key_X, false, 88},
        {Qt::Key_Z, false, 90},
        {Qt::Key_0, false, 48},
        {Qt::Key_9, false, 57},
        // The keypad: its digits and operators have numbers of their own, its other keys (NumLock
        // off) are the navigation keys.
        {Qt::Key_0, true, 96},
        {Qt::Key_9, true, 105},
        {Qt::Key_Asterisk, true, 106},
        {Qt::Key_Plus, true, 107},
        {Qt::Key_Comma, true, 108},
        {Qt::Key_Minus, true, 109},
        {Qt::Key_Period, true, 110},
        {Qt::Key_Slash, true, 111},
        {Qt::Key_Home, true, 36},
        {Qt::Key_Up, true, 38},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyOf(c.qtKey, c.keypad), c.virtualKey) << std::hex << c.qtKey;
    }
}

TEST(VirtualKeysTest, KeysWithoutANumberGiveNone) {
    // The main keyboard's plus and minus are no keypad keys, and keys the program has no number
    // for give 0, so the shell leaves them to the character they type.
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Plus, false), 0);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Minus, false), 0);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_F25, false), 0);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_Shift, false), 0);
    EXPECT_EQ(VirtualKeyOf(Qt::Key_unknown, false), 0);
}

}  // namespace
}  // namespace kel::platform
