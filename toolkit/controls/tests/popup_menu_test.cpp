/*
 * Builds popup menus row by row and checks their estimated height, stored texts, sub-menu limit
 * and lookup, and tracking. Items, separators and sub-menus share one list in the order appended,
 * read back through Entries(). Building and searching need no host, so most menus get a null one;
 * tracking passes the rows and position to a scripted host, which records them and answers with a
 * queued choice.
 */
#include "toolkit/controls/popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/testing/scripted_menu_host.h"

namespace kel {
namespace {

// A menu of 5 rows of which 1 separator: 19 x 5 - 9 + 2 = 88 pixels.
TEST(PopupMenuTest, TheEstimatedHeightCountsRowsAndSeparators) {
    PopupMenu menu(nullptr);
    EXPECT_EQ(menu.EstimatedHeight(), 2);
    menu.AppendItem("Copy", 1);
    menu.AppendItem("Search", 2);
    menu.AppendSeparator();
    menu.AppendItem("Highlight", 3);
    PopupMenu sub(nullptr);
    menu.AppendSubmenu("More", sub);
    // The sub-menu counts as a full row: 4 x 19 for the texts, 19 - 9 = 10 for the separator, and
    // 2.
    EXPECT_EQ(menu.EstimatedHeight(), 88);
}

TEST(PopupMenuTest, ItemTextsKeepTheirFirst40Characters) {
    PopupMenu menu(nullptr);
    const std::string fifty = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
    menu.AppendItem(fifty, 7);
    // The menu serves as its own sub-menu only because some menu is needed; it is never tracked.
    menu.AppendSubmenu(fifty, menu);
    ASSERT_EQ(menu.Entries().size(), 2u);
    EXPECT_EQ(menu.Entries()[0].text, std::u16string(u"0123456789abcdefghijklmnopqrstuvwxyzABCD"));
    EXPECT_EQ(menu.Entries()[1].text.size(), PopupMenu::kMaxText);
    // Program text is Windows-1252.
    menu.AppendItem("Caf\xE9", 8);
    EXPECT_EQ(menu.Entries()[2].text, std::u16string(u"Caf\u00E9"));
}

TEST(PopupMenuTest, AtMostTenSubmenusAreHeld) {
    PopupMenu menu(nullptr);
    std::vector<PopupMenu> subs;
    subs.reserve(11);
    for (int i = 0; i < 11; ++i) {
        subs.emplace_back(nullptr);
    }
    // Appending starts once the vector is complete, because entries keep the sub-menus' addresses
    // and growth could move them.
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(menu.AppendSubmenu("sub", subs[static_cast<std::size_t>(i)]));
    }
    EXPECT_FALSE(menu.AppendSubmenu("eleventh", subs[10]));
    EXPECT_EQ(menu.Entries().size(), 10u);
    EXPECT_EQ(menu.GetMaxSubmenus(), 10);
}

TEST(PopupMenuTest, ASubmenuIsFoundByTheFirst32CharactersOfItsTextIgnoringCase) {
    PopupMenu menu(nullptr);
    PopupMenu tools(nullptr);
    PopupMenu display(nullptr);
    menu.AppendItem("Library", 1);
    menu.AppendSubmenu("Tools", tools);
    menu.AppendSubmenu("Display options for the panes and the bars", display);
    EXPECT_EQ(menu.FindSubmenu("TOOLS"), &tools);
    EXPECT_EQ(menu.FindSubmenu("display options for the panes an"), &display);
    // This differs from the stored text only at the 35th character, past the 32 compared.
    EXPECT_EQ(menu.FindSubmenu("display options for the panes and more"), &display);
    // A text shorter than 32 characters must match whole; a prefix finds nothing.
    EXPECT_EQ(menu.FindSubmenu("Tool"), nullptr);
    EXPECT_EQ(menu.FindSubmenu("Library"), nullptr);  // a row that is no sub-menu
    EXPECT_EQ(menu.FindSubmenu("Help"), nullptr);
}

TEST(PopupMenuTest, TrackingShowsTheMenuThroughItsHostAndGivesTheChoice) {
    ScriptedMenuHost host;
    host.choices.push_back(2);
    PopupMenu menu(&host);
    PopupMenu sub(&host);
    sub.AppendItem("Inner", 9);
    menu.AppendItem("One", 1);
    menu.AppendSeparator();
    menu.AppendItem("Two", 2);
    menu.AppendSubmenu("Sub", sub);
    menu.SetPosition(30, 40);
    EXPECT_EQ(menu.Track(), 2);
    ASSERT_EQ(host.shown.size(), 1u);
    EXPECT_EQ(host.shown[0].rows, (std::vector<std::string>{"One=1", "-", "Two=2", "Sub>"}));
    EXPECT_EQ(host.shown[0].x, 30);
    EXPECT_EQ(host.shown[0].y, 40);
    ASSERT_EQ(menu.Entries()[3].submenu, &sub);
    // The first call used up the single queued choice.
    EXPECT_EQ(menu.Track(), 0);  // nothing chosen

    PopupMenu nowhere(nullptr);
    nowhere.AppendItem("One", 1);
    EXPECT_EQ(nowhere.Track(), 0);
}

}  // namespace
}  // namespace kel
