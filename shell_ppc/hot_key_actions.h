// The actions a hardware button, the centre button or a soft key can be bound to: 36 rows, the
// action number being the row's index, each with the view command it posts and its name as the
// hot-key dialog lists it. The settings keep action numbers (0: not bound).
#pragma once

#include <cstdint>
#include <string_view>

namespace kel::shell {

struct HotKeyAction {
    std::uint16_t action;
    std::uint16_t command;
    std::u16string_view name;
};

inline constexpr int kHotKeyActionCount = 36;

int HotKeyActionCount();
// An index outside the table gives an empty name and command 0.
std::u16string_view HotKeyActionName(int row);
std::uint16_t HotKeyActionCommand(int row);
// The name of the first row with the command; "undefined" when no row has it.
std::u16string_view HotKeyActionNameForCommand(std::uint16_t command);

}  // namespace kel::shell
