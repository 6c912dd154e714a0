/*
 * Turns a Qt key code into a virtual-key number, by arithmetic for digits, letters and F1 to F24
 * and by searching two small tables for the rest. Digits are settled first, then the keypad's
 * operators; after that the keypad flag no longer counts. A key that no step knows gives 0.
 */
#include "platform/qt/virtual_keys.h"

#include <Qt>
#include <algorithm>
#include <iterator>

namespace kel::platform {
namespace {

struct KeyPair {
    int qt;
    std::uint32_t vk;
};

constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, 8}, {Qt::Key_Tab, 9},       {Qt::Key_Return, 13},   {Qt::Key_Enter, 13},
    {Qt::Key_Shift, 16},    {Qt::Key_Control, 17},  {Qt::Key_Alt, 18},      {Qt::Key_Escape, 27},
    {Qt::Key_Space, 32},    {Qt::Key_PageUp, 33},   {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
    {Qt::Key_Home, 36},     {Qt::Key_Left, 37},     {Qt::Key_Up, 38},       {Qt::Key_Right, 39},
    {Qt::Key_Down, 40},     {Qt::Key_Insert, 45},   {Qt::Key_Delete, 46},
};

// The keypad's operators: multiply, add, separator, subtract, decimal point, divide.
constexpr KeyPair kKeypadKeys[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},   {Qt::Key_Comma, 108},
    {Qt::Key_Minus, 109},    {Qt::Key_Period, 110}, {Qt::Key_Slash, 111},
};

constexpr std::uint32_t kFirstFunctionKey = 112;  // F1; F24 is 135
constexpr std::uint32_t kKeypadDigitZero = 96;

// 0 stands for "not found", so no table entry may have 0 as its number.
std::uint32_t Find(const KeyPair* begin, const KeyPair* end, int qtKey) {
    const KeyPair* found =
        std::find_if(begin, end, [qtKey](const KeyPair& pair) { return pair.qt == qtKey; });
    return found == end ? 0 : found->vk;
}

}  // namespace

std::uint32_t VirtualKeyFromQtKey(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        // Key_5 gives digit 5, so 96 + 5 = 101 on the keypad and 48 + 5 = 53 elsewhere.
        const auto digit = static_cast<std::uint32_t>(qtKey - Qt::Key_0);
        return keypad ? kKeypadDigitZero + digit : '0' + digit;
    }
    // A miss here must not return 0 yet: keypad Enter is found only in kKeys below.
    if (keypad) {
        if (const std::uint32_t vk = Find(std::begin(kKeypadKeys), std::end(kKeypadKeys), qtKey)) {
            return vk;
        }
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return 'A' + static_cast<std::uint32_t>(qtKey - Qt::Key_A);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // F12 lies 11 after F1, so it becomes 112 + 11 = 123.
        return kFirstFunctionKey + static_cast<std::uint32_t>(qtKey - Qt::Key_F1);
    }
    return Find(std::begin(kKeys), std::end(kKeys), qtKey);
}

}  // namespace kel::platform
