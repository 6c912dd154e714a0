// The keyboard's keys as the program's virtual-key numbers (the handheld's key codes), so that the
// key bindings stored in settings files keep their meaning: a key of the window system (its Qt
// key code, and whether it lies on the numeric keypad) is looked up in one table.
#pragma once

#include <cstdint>

namespace kel::platform {

// Virtual keys the program itself reads.
inline constexpr std::uint16_t kVkReturn = 13;
inline constexpr std::uint16_t kVkEscape = 27;
inline constexpr std::uint16_t kVkLeft = 37;
inline constexpr std::uint16_t kVkUp = 38;
inline constexpr std::uint16_t kVkRight = 39;
inline constexpr std::uint16_t kVkDown = 40;
// The action key (the centre of the direction pad); the function key F23 shares its number.
inline constexpr std::uint16_t kVkAction = 134;

// The virtual key of a Qt key (a Qt::Key value); keypad is set for a key of the numeric keypad,
// whose digits and operators have numbers of their own. 0 for a key the program has no number for.
std::uint16_t VirtualKeyOf(int qtKey, bool keypad);

}  // namespace kel::platform
