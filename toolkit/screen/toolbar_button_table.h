// The tool bar's button table: the 54 buttons a user (or the program) can put on the tool bar,
// each with the number stored in tool bar lists and settings, its bitmaps (up to 96 dpi and
// above), the command it sends and its tool-tip text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace kel {

struct ToolbarButtonRow {
    std::string_view name;  // as the tool bar options list it
    bool offered;           // the user can choose it; else only the program uses it
    std::uint32_t number;
    int bitmap;
    int bitmapHigh;   // above 96 dpi
    int thirdBitmap;  // kept with the row; nothing draws it
    std::uint32_t command;
    std::uint32_t toolTipString;
    std::string_view toolTip;
};

inline constexpr std::size_t kToolbarButtonCount = 54;

// The rows in their order.
const std::array<ToolbarButtonRow, kToolbarButtonCount>& ToolbarButtonTable();

}  // namespace kel
