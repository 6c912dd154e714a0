/*
 * Checks VirtualKeyFromQtKey against a table of keys and expected numbers, chosen at the ends of
 * the digit, letter and function-key ranges and among the single keys.
 */
#include "platform/qt/virtual_keys.h"

#include <gtest/gtest.h>

#include <Qt>

namespace kel::platform {
namespace {

TEST(VirtualKeysTest, QtKeysBecomeTheProgramsVirtualKeyNumbers) {
    struct Case {
        int qt;
        bool keypad;
        std::uint32_t vk;
    };
    // The keypad flag matters: Key_0 is 48 without it and 96 with it, and Key_Plus has a number
    // only on the keypad. Keypad Enter has no number of its own and falls back to 13.
    const Case cases[] = {
        {Qt::Key_F1, false, 112},     {Qt::Key_F23, false, 134},   {Qt::Key_F24, false, 135},
        {Qt::Key_0, false, 48},       {Qt::Key_9, false, 57},      {Qt::Key_A, false, 65},
        {Qt::Key_Z, false, 90},       {Qt::Key_End, false, 35},    {Qt::Key_Home, false, 36},
        {Qt::Key_Left, false, 37},    {Qt::Key_Up, false, 38},     {Qt::Key_Right, false, 39},
        {Qt::Key_Down, false, 40},    {Qt::Key_Insert, false, 45}, {Qt::Key_Delete, false, 46},
        {Qt::Key_0, true, 96},        {Qt::Key_9, true, 105},      {Qt::Key_Asterisk, true, 106},
        {Qt::Key_Plus, true, 107},    {Qt::Key_Comma, true, 108},  {Qt::Key_Minus, true, 109},
        {Qt::Key_Period, true, 110},  {Qt::Key_Slash, true, 111},  {Qt::Key_Return, false, 13},
        {Qt::Key_Plus, false, 0},     {Qt::Key_Enter, true, 13},   {Qt::Key_Launch0, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VirtualKeyFromQtKey(c.qt, c.keypad), c.vk) << c.qt << (c.keypad ? " keypad" : "");
    }
}

}  // namespace
}  // namespace kel::platform
