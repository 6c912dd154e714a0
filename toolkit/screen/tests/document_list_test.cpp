#include "toolkit/screen/document_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system_info.h"
#include "platform/testing/fake_clock.h"
#include "store/document_ref.h"
#include "store/testing/fake_services.h"
#include "toolkit/screen/document_tab_host.h"
#include "toolkit/testing/list_library.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/scripted_menu_host.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class RecordingTabHost final : public DocumentTabHost {
public:
    int TabCount() override { return static_cast<int>(rules.size()); }
    const DocumentRef* TabRule(int index) override {
        return index == unreadable ? nullptr : &rules.at(static_cast<std::size_t>(index));
    }
    bool ShowsTabs() override { return showsTabs; }
    std::string CurrentFileName() override { return file; }
    bool CurrentPaneAboveTabs() override { return above; }
    void OpenCategoryTab(std::uint32_t mask) override {
        calls.push_back("tab " + std::to_string(mask));
    }
    void OpenFileKeepingVerse(std::string_view name) override {
        calls.push_back("open " + std::string(name));
    }

    std::vector<DocumentRef> rules;
    int unreadable = -1;
    bool showsTabs = true;
    std::string file;
    bool above = true;
    std::vector<std::string> calls;
};

class DocumentListTest : public ::testing::Test {
protected:
    DocumentListTest() {
        host.rules.emplace_back("", "", 16, 0, false, "Bible");
        host.rules.emplace_back("", "", 32, 0, false, "Comm.");
        host.rules.emplace_back("", "", 64, 16, false, "Dict.");
        host.rules.emplace_back("", "", 65536, 0, false, "Audio");
        host.rules.emplace_back("", "", 21, 0, false, "Mixed");
        library.Add("KJV", 16);
        library.Add("MHCC", 32);
        library.Add("Strongs", 64);
        library.Add("Lexicon", 64 | 16);  // excluded from the dictionaries' tab
        library.Add("WEBAudio-v01001001-Gen.pdb", 65536);
        library.Add("WEBAudio-v01001002-Gen.pdb", 65536 | 131072);
        bar.SetBorderWidth(1);
        bar.SetBorderMode(ButtonBar::kFrameBorder);
        bar.AddListener(&listener);
    }
    void Build(int width = 240) {
        list = std::make_unique<DocumentList>(toolkit.app, bar, width, host, reporter);
        bar.SetBounds(300, 0, 319, width - 1, true);
        bar.LayoutButtons();
    }
    static int MiddleX(const Widget& w) { return (w.Left() + w.Right()) / 2; }
    void Tap(const Widget& w) {
        clock.Advance(1000);
        bar.PenDown(MiddleX(w), 310);
        bar.PenUp(MiddleX(w), 310);
    }

    TestToolkit toolkit;
    platform::FakeClock clock;
    RecordingGraphicsDevice device{toolkit.app};
    ListLibrary library;
    ScriptedMenuHost menus;
    LibraryServices services{toolkit.app, library, menus};
    RecordingTabHost host;
    RecordingReporter reporter;
    TabBar bar{nullptr, toolkit.app, &host};
    std::unique_ptr<DocumentList> list;
    DocumentList* listPointer = nullptr;
    DocumentTabListener listener{host, listPointer};
};

TEST_F(DocumentListTest, Width240MakesTabs47Wide) {
    host.unreadable = 4;  // a rule that cannot be read is skipped
    Build();
    ASSERT_EQ(list->TabCount(), 4);
    EXPECT_EQ(list->Tab(0)->GetWidth(), 47);
    EXPECT_EQ(list->Tab(0)->GetCaption(), "Bible");
    EXPECT_EQ(list->Tab(3)->GetCommand(), 65536U);
    EXPECT_TRUE(list->Tab(0)->IsLatched());
    EXPECT_EQ(bar.ButtonAt(0), list->Tab(0));
}

// Above 96 dpi, where the bar is twice as high, the tabs' captions double with it.
TEST_F(DocumentListTest, CaptionsDoubleAbove96Dpi) {
    for (const int scale : {1, 2}) {
        platform::SetScreenDpi(96 * scale);
        Build(240 * scale);
        platform::SetScreenDpi(96);
        const TabButton& tab = *list->Tab(1);
        EXPECT_EQ(tab.GetFontSize(), 12 * scale);
        EXPECT_EQ(tab.GetHorizontalPadding(), 2 * scale);
        EXPECT_EQ(tab.GetVerticalPadding(), 0);
    }
}

// The current file is looked up by its bare name: no folder, no ".pdb" in any case; a name of 4
// characters or fewer as it is.
TEST_F(DocumentListTest, TheCurrentFileIsLookedUpByItsBareName) {
    const std::vector<std::pair<std::string, std::string>> cases{
        {"\\Storage Card\\Bible\\KJV.PDB", "KJV"},
        {"/My Documents/MHCC.pdb", "MHCC"},
        {".pdb", ".pdb"},
        {"KJV", "KJV"},
    };
    for (const auto& [file, looked] : cases) {
        host.file = file;
        library.lookedUp.clear();
        Build();
        ASSERT_EQ(library.lookedUp.size(), 1U) << file;
        EXPECT_EQ(library.lookedUp[0], looked) << file;
        list.reset();
    }
    host.file = "\\Storage Card\\Bible\\KJV.PDB";
    Build();
    EXPECT_EQ(bar.GetSelectedTab(), list->Tab(0));
    EXPECT_FALSE(list->Tab(0)->IsEnabled());
    // A Bible file is no dictionary: the lexicon (64 | 16) fits none but the Bible tab.
    host.file = "Lexicon";
    list->SelectTabForFile();
    EXPECT_EQ(bar.GetSelectedTab(), list->Tab(0));
    EXPECT_FALSE(list->Tab(0)->IsEnabled());
    host.file = "Unknown";
    list->SelectTabForFile();
    EXPECT_EQ(bar.GetSelectedTab(), nullptr);
    EXPECT_TRUE(list->Tab(0)->IsEnabled());
    // Without tabs shown nothing is looked up.
    host.showsTabs = false;
    library.lookedUp.clear();
    list->SelectTabForFile();
    EXPECT_TRUE(library.lookedUp.empty());
}

// Tapping the selected tab sends nothing; another tab is selected and opens its rule's document,
// its mask whole (65536), and a mask of 21 is a tab, not a button's press.
TEST_F(DocumentListTest, TappingATabOpensItsDocument) {
    host.file = "KJV";
    Build();
    Tap(*list->Tab(0));
    EXPECT_TRUE(host.calls.empty());
    Tap(*list->Tab(3));
    Tap(*list->Tab(4));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"tab 65536", "tab 21"}));
    EXPECT_EQ(bar.GetSelectedTab(), list->Tab(4));
    EXPECT_TRUE(list->Tab(0)->IsEnabled());
}

// A hold lists the tab's files, less those its rule excludes and further parts of a module; the
// choice is opened. A tab with no files says so.
TEST_F(DocumentListTest, HoldingATabListsItsFiles) {
    Build();
    listPointer = list.get();
    menus.choices = {1};
    bar.TapAndHold(MiddleX(*list->Tab(2)), 310, MiddleX(*list->Tab(2)), 310);
    ASSERT_EQ(menus.shown.size(), 1U);
    EXPECT_EQ(menus.shown[0].rows, (std::vector<std::string>{"Strongs=1"}));
    EXPECT_EQ(host.calls, (std::vector<std::string>{"open Strongs"}));

    list->ShowFilesOfTab(*list->Tab(3));
    EXPECT_EQ(menus.shown.back().rows, (std::vector<std::string>{"WEBAudio-v01001001-Gen.pdb=1"}));
    EXPECT_EQ(host.calls.size(), 1U);  // nothing chosen, nothing opened

    host.rules.emplace_back("", "", 4096, 0, false, "Video");
    EXPECT_FALSE(list->ShowFileList(4096, 0, 300));
    list->ShowFilesOfTab(*list->Tab(1));  // "MHCC"
    EXPECT_TRUE(reporter.messages.empty());
    library.entries.erase(library.entries.begin() + 1);
    library.Rewind();
    list->ShowFilesOfTab(*list->Tab(1));
    ASSERT_EQ(reporter.messages.size(), 1U);
    EXPECT_EQ(reporter.messages[0].code, 0);
    EXPECT_EQ(reporter.messages[0].text, "There are no files for the selected tab.");
    EXPECT_EQ(reporter.messages[0].caption, "Error");
}

TEST_F(DocumentListTest, FortyMatchingFilesAreAllListed) {
    for (int i = 0; i < 40; ++i) {
        library.Add("Bible" + std::to_string(100 + i), 16);
    }
    Build();
    menus.choices = {41};
    EXPECT_TRUE(list->ShowFileList(16, 10, 300));
    // And "KJV" and "Lexicon", in the library's order.
    EXPECT_EQ(menus.shown.back().rows.size(), 42U);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"open KJV"}));
    EXPECT_EQ(menus.shown.back().y, 300 - (42 * 19 + 2));
}

// With the current pane above the tab bar the top edge leaves a gap over the selected tab.
TEST_F(DocumentListTest, TheTopEdgeOpensOverTheSelectedTab) {
    host.file = "MHCC";
    Build();
    const ButtonControl& selected = *list->Tab(1);
    const std::string closedTop = "DrawLine 0 300 239 300";
    const std::string leftPart = "DrawLine 0 300 " + std::to_string(selected.Left() - 1) + " 300";
    device.Clear();
    bar.DrawBorder(device);
    std::vector<std::string> lines = device.CallsOf("DrawLine");
    EXPECT_EQ(lines[0], leftPart);
    EXPECT_EQ(lines[1], "DrawLine " + std::to_string(selected.Right()) + " 300 239 300");
    host.above = false;
    device.Clear();
    bar.DrawBorder(device);
    lines = device.CallsOf("DrawLine");
    EXPECT_EQ(lines[0], closedTop);
    // A separator after each tab: 4 edges and 5 separators.
    EXPECT_EQ(lines.size(), 4U + 5U);
    EXPECT_EQ(lines[4], "DrawLine 47 300 47 319");
}

}  // namespace
}  // namespace kel
