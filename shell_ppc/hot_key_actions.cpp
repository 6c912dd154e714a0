/*
 * Turns a stored action number into a command and a name, and a command back into a name, from one
 * constant table. The row index doubles as the action number, so moving or removing a row would
 * change what a stored number means.
 */
#include "shell_ppc/hot_key_actions.h"

#include <array>

namespace kel::shell {
namespace {

// A row beyond the declared count fails to compile, but too few rows would leave empty ones at the
// end.
constexpr std::array<HotKeyAction, kHotKeyActionCount> kActions{{
    {0, 0, u"Not Enabled"},
    {1, 2130, u"Book Forward"},
    {2, 2129, u"Book Back"},
    {3, 2128, u"Chapter Forward"},
    {4, 2127, u"Chapter Back"},
    {5, 2126, u"Verse Forward"},
    {6, 2125, u"Verse Back"},
    {7, 2132, u"Page Forward"},
    {8, 2131, u"Page Back"},
    {9, 7802, u"Verse Chooser"},
    {10, 2833, u"Toggle Window"},
    {11, 2798, u"Toggle Strongs"},
    {12, 2101, u"Bible List"},
    {13, 2806, u"Bookmarks"},
    {14, 2819, u"Notes"},
    {15, 2834, u"Toggle Maximize Text Window"},
    {16, 2133, u"Search Screen"},
    {17, 2030, u"CopyPasteToSearch"},
    {18, 2134, u"Find Next"},
    {19, 2836, u"Highlight"},
    {20, 2910, u"Select Next Window"},
    {21, 2881, u"Atlas Zoom In"},
    {22, 2882, u"Atlas Zoom Out"},
    {23, 2889, u"Atlas to Jerusalem"},
    {24, 2883, u"Atlas left"},
    {25, 2884, u"Atlas right"},
    {26, 2885, u"Atlas up"},
    {27, 2886, u"Atlas down"},
    {28, 2945, u"Home Screen"},
    {29, 2941, u"Toggle Tabs"},
    {30, 2112, u"Toggle Bible Notes"},
    {31, 2113, u"Toggle Personal Notes"},
    {32, 2935, u"Toggle Auto Scroll"},
    {33, 2873, u"ReverseToggleWindows"},
    {34, 2992, u"Toggle Full Screen"},
    {35, 2832, u"History"},
}};

}  // namespace

int HotKeyActionCount() { return kHotKeyActionCount; }

std::u16string_view HotKeyActionName(int row) {
    return row >= 0 && row < kHotKeyActionCount ? kActions[static_cast<std::size_t>(row)].name
                                                : std::u16string_view();
}

// A result of 0 is the same for row 0 and for a row out of range; both mean no command.
std::uint16_t HotKeyActionCommand(int row) {
    return row >= 0 && row < kHotKeyActionCount ? kActions[static_cast<std::size_t>(row)].command
                                                : 0;
}

std::u16string_view HotKeyActionNameForCommand(std::uint16_t command) {
    // The commands in the table all differ, so at most one row matches; 0 finds "Not Enabled".
    for (const HotKeyAction& row : kActions) {
        if (row.command == command) {
            return row.name;
        }
    }
    return u"undefined";
}

}  // namespace kel::shell
