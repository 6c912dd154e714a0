#include "platform/keys/virtual_keys.h"

#include <QtCore/qnamespace.h>

#include <array>

namespace kel::platform {
namespace {

struct KeyEntry {
    int qtKey;
    std::uint16_t virtualKey;
};

// The keys of the keyboard with the numbers the program knows them by: editing and navigation
// keys, the function keys (F1 to F24 are 112 to 135), and the action key. Letters and the digits
// of the main keyboard are their upper-case character codes, and the keypad has its own table.
constexpr std::array<KeyEntry, 17> kNamedKeys = {{
    {Qt::Key_Backspace, 8},
    {Qt::Key_Tab, 9},
    {Qt::Key_Return, kVkReturn},
    {Qt::Key_Enter, kVkReturn},
    {Qt::Key_Escape, kVkEscape},
    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, kVkLeft},
    {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},
    {Qt::Key_Down, kVkDown},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, 46},
    {Qt::Key_Select, kVkAction},
}};

// The keypad's digits are 96 to 105; its operators these.
constexpr std::array<KeyEntry, 6> kKeypadOperators = {{
    {Qt::Key_Asterisk, 106},
    {Qt::Key_Plus, 107},
    {Qt::Key_Comma, 108},
    {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},
    {Qt::Key_Slash, 111},
}};

constexpr std::uint16_t kVkF1 = 112;
constexpr std::uint16_t kVkKeypad0 = 96;

std::uint16_t Find(const auto& table, int qtKey) {
    for (const KeyEntry& entry : table) {
        if (entry.qtKey == qtKey) {
            return entry.virtualKey;
        }
    }
    return 0;
}

}  // namespace

std::uint16_t VirtualKeyOf(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        const auto digit = static_cast<std::uint16_t>(qtKey - Qt::Key_0);
        return static_cast<std::uint16_t>((keypad ? kVkKeypad0 : '0') + digit);
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return static_cast<std::uint16_t>('A' + (qtKey - Qt::Key_A));
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        return static_cast<std::uint16_t>(kVkF1 + (qtKey - Qt::Key_F1));
    }
    if (keypad) {
        if (const std::uint16_t found = Find(kKeypadOperators, qtKey)) {
            return found;
        }
    }
    return Find(kNamedKeys, qtKey);
}

}  // namespace kel::platform
