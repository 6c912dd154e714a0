/*
 * Answers which view handler serves a numbered command, and with which steps before it, from one
 * constant table searched from the top. Two lookups share it: one hands out the entry itself, the
 * other says whether a handler is there. The id ranges of the rows do not overlap, so their order
 * does not matter to the result; a new row must keep to that, or the earlier one would hide the
 * later. A number outside the rows gets no entry.
 */
#include "shell_ppc/command_map.h"


#include "shell_ppc/reader_view.h"

namespace kel::shell {
namespace {

using V = CKelvoranderView;
// The names add up a row's steps as bits: ta is 1 + 2 = 3, tf is 1 + 4 = 5, fa is 4 + 2 = 6, tfa
// is 7 and tf2a is 15. The 8 goes together with the 4, since full screen can be switched on again
// only after it was left.
constexpr std::uint8_t t = kPreTap;
constexpr std::uint8_t ta = kPreTap | kPreAutoScroll;
constexpr std::uint8_t tfa = kPreTap | kPreFullScreen | kPreAutoScroll;
constexpr std::uint8_t tf2a = kPreTap | kPreFullScreen | kPreFullAgain | kPreAutoScroll;
constexpr std::uint8_t fa = kPreFullScreen | kPreAutoScroll;
constexpr std::uint8_t tf = kPreTap | kPreFullScreen;
constexpr std::uint8_t none = kPreNone;

// Rows may share a handler, which takes the command number and so can tell them apart: 2125 to
// 2130 all go to CmdStep. A null handler marks a number that is known but cannot run yet, whereas
// a row with CmdNothing has a handler and counts as available. A single command has the same
// number at both ends of its range.
constexpr CommandEntry kCommands[] = {
    // Reading and navigation.
    {2125, 2125, t, "Scroll Back Verse", &V::CmdStep},
    {2126, 2126, t, "Scroll Foward Verse", &V::CmdStep},
    {2127, 2127, t, "Back Chapter", &V::CmdStep},
    {2128, 2128, t, "Advance Chapter", &V::CmdStep},
    {2129, 2129, t, "Book Back", &V::CmdStep},
    {2130, 2130, t, "Book Forward", &V::CmdStep},
    {2131, 2131, t, "Page Back", &V::CmdPage},
    {2132, 2132, t, "Page Forward", &V::CmdPage},
    {2871, 2871, t, "Scroll Back One Line", &V::CmdScrollLine},
    {2872, 2872, t, "Scroll Forward One Line", &V::CmdScrollLine},
    {2828, 2828, t, "Go To Top", &V::CmdGoToTop},
    {2029, 2029, none, "Go To Verse", &V::CmdGoToPendingVerse},
    {2832, 2832, ta, "Verse History", &V::CmdHistoryMenu},
    {2907, 2907, t, "History for all windows", &V::CmdHistoryForAllWindows},
    {7802, 7802, ta, "Verse Chooser", &V::CmdDocumentChooser},
    {10123, 10124, ta, "Verse Chooser", &V::CmdDocumentChooser},
    {2944, 2945, t, "Home Screen", &V::CmdHomeScreen},
    {2846, 2846, t, "Follow Link", &V::CmdFollowLink},
    {2829, 2829, t, "Show Related Works", nullptr},
    {2101, 2101, tf2a, "Library", nullptr},
    {2801, 2801, tf2a, "Open New File", nullptr},
    {2137, 2137, none, "Bible", &V::CmdOpenBible},
    {2912, 2912, none, "Load Bible", &V::CmdLoadDefaultBible},
    {2911, 2911, none, "Load Video", &V::CmdLoadVideo},
    {2906, 2906, none, "Chapter Audio", &V::CmdChapterAudio},
    {3208, 3208, ta, "Dictionary", nullptr},
    // Display.
    {2992, 2992, none, "Full Screen", &V::CmdFullScreen},
    {2833, 2833, t, "Toggle Windows (w)", &V::CmdPanes},
    {2873, 2873, t, "ReverseToggleWindows", &V::CmdPanes},
    {2834, 2834, t, "Toggle Maximize Text Window", &V::CmdPanes},
    {2910, 2910, t, "Select Next Window", &V::CmdPanes},
    {2941, 2941, t, "Toggle Tabs", &V::CmdToggleTabs},
    {2798, 2798, t, "Toggle Strongs (s)", &V::CmdToggleStrongs},
    {2935, 2935, t, "Toggle Auto Scroll", &V::CmdToggleAutoScroll},
    {2112, 2113, t, "Toggle Notes", &V::CmdToggleNotesSetting},
    {2814, 2814, none, "Copy", &V::CmdCopy},
    {2836, 2836, t, "Highlight Selection", &V::CmdHighlight},
    {10112, 10122, t, "Highlight", &V::CmdHighlight},
    // Search.
    {2133, 2133, ta, "Search", &V::CmdSearch},
    {2134, 2134, ta, "Search Next", &V::CmdSearch},
    {2030, 2030, none, "Search Word(s)", &V::CmdSearch},
    {2139, 2139, t, "Search", nullptr},
    {2138, 2138, t, "Search Next", nullptr},
    {2140, 2140, ta, "Search Results", nullptr},
    {3021, 3021, tfa, "Text", nullptr},
    // Maps.
    {2881, 2881, none, "Zoom In", &V::CmdMap},
    {2882, 2882, none, "Zoom Out", &V::CmdMap},
    {2883, 2883, none, "Move Left", &V::CmdMap},
    {2884, 2884, none, "Move Right", &V::CmdMap},
    {2885, 2885, none, "Move Up", &V::CmdMap},
    {2886, 2886, none, "Move Down", &V::CmdMap},
    {2887, 2887, none, "More Cities", &V::CmdMap},
    {2888, 2888, none, "Toggle Rivers", &V::CmdMap},
    {2889, 2889, none, "Jerusalem", &V::CmdMap},
    // Dialogs and tools.
    {2111, 2111, tfa, "Scrolling, Preferences...", nullptr},
    {2825, 2825, tfa, "Color / Font Preferences", nullptr},
    {2142, 2142, tfa, "Greek/Hebrew", nullptr},
    {2826, 2826, fa, "Split Window Cfg...", nullptr},
    {2209, 2209, tfa, "Verse Format", nullptr},
    {2830, 2830, tfa, "Verse Synchronization", nullptr},
    {2900, 2900, tfa, "Default Files", nullptr},
    {2835, 2835, tf, "Highlight Config", nullptr},
    {2908, 2908, ta, "Hot Key Shortcuts", nullptr},
    {2943, 2943, tfa, "Shortcut Commands", nullptr},
    {2890, 2890, tfa, "Map Atlas", nullptr},
    {2942, 2942, tfa, "Glimora Preferences", nullptr},
    {2993, 2993, none, "Toolbar Options", nullptr},
    {2813, 2813, tf2a, "Daily Reading", nullptr},
    {2806, 2806, ta, "Bookmarks", &V::CmdBookmarks},
    {2819, 2819, tf2a, "Notes", nullptr},
    {2827, 2827, tfa, "Reference Chooser", nullptr},
    {2031, 2031, fa, "Copyrights...", nullptr},
    {2800, 2800, t, "Debug Settings", nullptr},
    {57670, 57670, ta, "&Help Topics...", nullptr},
    // Notifications and internal commands.
    {2027, 2027, none, "Refresh", &V::CmdRefresh},
    {2233, 2233, none, "", &V::CmdNothing},
    {3004, 3005, none, "Media Bar", &V::CmdMediaBarNext},
    {7808, 7808, none, "", &V::CmdNothing},
    {10110, 10110, none, "Toolbar Changed", &V::CmdToolbarChanged},
    {5000, 5019, none, "Script Menu", &V::CmdScriptMenuItem},
    {5020, 5040, none, "", &V::CmdNothing},
    {5051, 5100, none, "", &V::CmdNothing},
    {2913, 2913, none, "", &V::CmdNothing},
    {3001, 3003, none, "", &V::CmdNothing},
    {10111, 10111, none, "", &V::CmdNothing},
};

}  // namespace

// Both ends of a range count: 10122 finds the "Highlight" row, 10123 the second "Verse Chooser"
// row, and 5045, between two ranges, finds none. The pointer leads into the constant table, so it
// stays valid while the program runs and must not be freed.
const CommandEntry* FindCommand(std::uint16_t command) {
    for (const CommandEntry& entry : kCommands) {
        if (command >= entry.first && command <= entry.last) {
            return &entry;
        }
    }
    return nullptr;
}

// False covers two cases: no row at all, and a row with a null handler such as 2101, "Library".
// FindCommand tells them apart.
bool CommandAvailable(std::uint16_t command) {
    const CommandEntry* entry = FindCommand(command);
    return entry != nullptr && entry->handler != nullptr;
}

}  // namespace kel::shell
