/*
 * Checks how the engine divides the screen among its panes and the bars around them, and which
 * content screen it picks for the room left. The pane tests share a fixture that gives the
 * container a fixed box and then lays it out, so edges can be compared as exact rows. The tests of
 * the tool bar, tabs, screens and media bar each start their own host, because settings and
 * installed modules have to be in place at particular moments of the start. Modules are empty in
 * substance, since only their names count. Messages are read back from the recorded boxes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "toolkit/controls/button_bar.h"
#include "toolkit/controls/clip_player.h"
#include "toolkit/screen/container_panel.h"
#include "toolkit/screen/media_control_bar.h"
#include "toolkit/screen/tab_bar.h"
#include "toolkit/screen/toolbar_base.h"

namespace kel {
namespace {

struct Box {
    int top;
    int bottom;
    // EXPECT_EQ needs this to compare two boxes as a whole, so one check covers both edges.
    bool operator==(const Box&) const = default;
};

void PrintTo(const Box& box, std::ostream* out) { *out << box.top << ".." << box.bottom; }

// A started host whose pane container spans rows 0 to 300 whenever the panes are laid out.
class PaneLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        // The highest maximum keeps unforced counts from being cut down unless a test lowers it
        // itself.
        engine().Options().maxVisibleWindows = 6;
    }
    ReaderEngine& engine() { return *host.engine; }
    Widget& container() { return host.panes.container->AsWidget(); }
    // The drawing after a change lays the root out again, which resizes the container: the
    // tests give it their own box and lay the panes out in it.
    void LayOut() {
        // The third value is the bottom and the fourth the right edge, so the panes share 300
        // rows. The box has to be set directly before each layout, because a change made earlier
        // may have resized the container.
        container().SetBounds(0, 0, 300, 240, true);
        engine().LayoutPanes(false);
    }
    Box BoxOf(int slot) {
        const Widget& pane = engine().Pane(slot)->AsWidget();
        return Box{pane.Top(), pane.Bottom()};
    }
    bool Shown(int slot) {
        return static_cast<RecordingPane*>(engine().Pane(slot))->shown;
    }

    HeadlessHost host;
};

TEST_F(PaneLayout, VisiblePanesShareTheHeightWithOnePixelGapsAndTheLastEndsAtTheBottom) {
    for (int count = 1; count <= 6; ++count) {
        SCOPED_TRACE(count);
        engine().SetVisiblePaneCount(count, true);
        LayOut();
        // Each count from 1 to 6 divides 300 without a remainder, so these cases do not exercise
        // rounding.
        const int unit = 300 / count;
        for (int slot = 0; slot < count; ++slot) {
            // Each pane but the last gives up its final row as the gap. With four panes the unit
            // is 75, so slot 1 covers 75..149 and slot 3 covers 225..300.
            const int bottom = slot == count - 1 ? 300 : (slot + 1) * unit - 1;
            EXPECT_EQ(BoxOf(slot), (Box{slot * unit, bottom})) << "slot " << slot;
            EXPECT_TRUE(Shown(slot));
        }
        for (int slot = count; slot < 6; ++slot) {
            // The count only rises in this loop, so panes of higher slots may not have been
            // created yet. Those that exist must be hidden.
            if (engine().Pane(slot) != nullptr) {
                EXPECT_FALSE(Shown(slot)) << "slot " << slot;
            }
        }
    }
    // The case of the layout's own notes: 0/100/200, ending at 99/199/300.
    engine().SetVisiblePaneCount(3, true);
    LayOut();
    EXPECT_EQ(BoxOf(0), (Box{0, 99}));
    EXPECT_EQ(BoxOf(1), (Box{100, 199}));
    EXPECT_EQ(BoxOf(2), (Box{200, 300}));
}

TEST_F(PaneLayout, TwoPanesWithTheThirdsModeGiveTheFirstTwoThirds) {
    // In this mode the unit is a third of the height, 100 rows. The first pane takes two units
    // less the gap row, 0..199, and the second the rest.
    engine().Options().windowTwoAlwaysThirdSize = 1;
    engine().SetVisiblePaneCount(2, true);
    LayOut();
    EXPECT_EQ(BoxOf(0), (Box{0, 199}));
    EXPECT_EQ(BoxOf(1), (Box{200, 300}));
    // Only two panes are split so.
    engine().SetVisiblePaneCount(3, true);
    LayOut();
    EXPECT_EQ(BoxOf(0), (Box{0, 99}));
}

TEST_F(PaneLayout, AMaximisedPaneFillsTheContainerAndRestoringBringsTheOthersBack) {
    engine().SetVisiblePaneCount(3, true);
    engine().SetCurrentPane(1);
    ASSERT_EQ(engine().CurrentPaneIndex(), 1);
    // The toggle acts on the current pane, which is why pane 1 is made current first. The new box
    // only appears once the panes are laid out.
    engine().ToggleMaximizedPane();
    EXPECT_TRUE(engine().IsPaneMaximized());
    LayOut();
    EXPECT_EQ(BoxOf(1), (Box{0, 300}));
    EXPECT_TRUE(Shown(1));
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(static_cast<RecordingPane*>(engine().Pane(1))->maximized);
    EXPECT_FALSE(static_cast<RecordingPane*>(engine().Pane(0))->maximized);

    // Maximising, restoring and stepping the count stop auto scrolling.
    auto* scrolling = static_cast<RecordingPane*>(engine().Pane(1));
    // The flag is set directly on the pane, without the engine having started a run. Restoring
    // must still clear it.
    scrolling->autoScrolling = true;
    engine().ToggleMaximizedPane();
    EXPECT_FALSE(scrolling->autoScrolling);
    engine().ToggleMaximizedPane();
    ASSERT_TRUE(engine().IsPaneMaximized());

    // Stepping the count while maximised only restores.
    engine().ChangeVisiblePaneCount(1);
    EXPECT_FALSE(engine().IsPaneMaximized());
    EXPECT_EQ(engine().VisiblePaneCount(), 3);
    LayOut();
    EXPECT_EQ(BoxOf(1), (Box{100, 199}));
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(2));
    EXPECT_FALSE(static_cast<RecordingPane*>(engine().Pane(1))->maximized);
}

TEST_F(PaneLayout, PaneCountsOutsideOneToSixBecomeOneAndUnforcedCountsStopAtTheMaximum) {
    struct Case {
        int count;
        bool forced;
        int max;
        int shown;
    };
    // A count outside the range becomes 1 and not the nearest limit, so 7 gives 1 and not 6.
    // Within the range, 5 is cut to a maximum of 2 unless it is forced.
    for (const Case c : {Case{0, true, 6, 1}, Case{7, true, 6, 1}, Case{-3, false, 6, 1},
                         Case{5, false, 2, 2}, Case{5, true, 2, 5}, Case{6, true, 6, 6}}) {
        SCOPED_TRACE(testing::Message() << c.count << (c.forced ? " forced" : "") << " max " << c.max);
        // Three is the result of no case, so a call that changed nothing would be noticed. It is
        // forced because the previous case may have left a lower maximum.
        engine().SetVisiblePaneCount(3, true);
        engine().Options().maxVisibleWindows = static_cast<std::uint16_t>(c.max);
        engine().SetVisiblePaneCount(c.count, c.forced);
        EXPECT_EQ(engine().VisiblePaneCount(), c.shown);
    }
}

TEST_F(PaneLayout, SteppingThePaneCountWrapsAtTheMaximum) {
    engine().Options().maxVisibleWindows = 3;
    engine().SetVisiblePaneCount(3, true);
    engine().ChangeVisiblePaneCount(1);
    EXPECT_EQ(engine().VisiblePaneCount(), 1);
    // Stepping down from one pane goes round to the maximum, here 3.
    engine().ChangeVisiblePaneCount(-1);
    EXPECT_EQ(engine().VisiblePaneCount(), 3);
    // A step of 0 counts down like a negative one, so 3 becomes 2.
    engine().ChangeVisiblePaneCount(0);
    EXPECT_EQ(engine().VisiblePaneCount(), 2);
    // A maximum out of range is clamped first.
    engine().Options().maxVisibleWindows = 40;
    engine().SetVisiblePaneCount(6, true);
    engine().ChangeVisiblePaneCount(1);
    EXPECT_EQ(engine().VisiblePaneCount(), 1);
    EXPECT_EQ(engine().Options().maxVisibleWindows, 6);
}

TEST_F(PaneLayout, TheCurrentPaneIsAVisibleOneAndTheNextAfterTheLastIsTheFirst) {
    engine().SetVisiblePaneCount(3, true);
    // An index past the visible panes falls back to the last visible one, so 5 becomes 2 when
    // three are shown.
    engine().SetCurrentPane(5);
    EXPECT_EQ(engine().CurrentPaneIndex(), 2);
    engine().ActivateNextPane();
    EXPECT_EQ(engine().CurrentPaneIndex(), 0);
    engine().ActivateNextPane();
    EXPECT_EQ(engine().CurrentPaneIndex(), 1);
}

TEST_F(PaneLayout, TheBorderInsetIsClampedAndGivenToEveryPane) {
    engine().SetVisiblePaneCount(2, true);
    // Values are held between 1 and 18: 0 and -5 become 1, and 40 becomes 18. The panes must
    // receive the clamped value and not the one passed in.
    for (const auto& [value, stored] : {std::pair{0, 1}, std::pair{1, 1}, std::pair{8, 8},
                                       std::pair{18, 18}, std::pair{40, 18}, std::pair{-5, 1}}) {
        SCOPED_TRACE(value);
        engine().SetBorderInset(value);
        EXPECT_EQ(engine().GetBorderInset(), stored);
        for (int slot = 0; slot < 2; ++slot) {
            EXPECT_EQ(static_cast<RecordingPane*>(engine().Pane(slot))->borderInset, stored);
        }
    }
}

TEST_F(PaneLayout, TheSeparatorShowsOnEveryPaneButTheFirst) {
    engine().SetVisiblePaneCount(3, true);
    engine().SetShowBorder(0x101);  // the low byte: 1
    EXPECT_TRUE(engine().GetShowBorder());
    // The separator divides a pane from the one above it, and the first has none above.
    EXPECT_FALSE(static_cast<RecordingPane*>(engine().Pane(0))->separator);
    EXPECT_TRUE(static_cast<RecordingPane*>(engine().Pane(1))->separator);
    EXPECT_TRUE(static_cast<RecordingPane*>(engine().Pane(2))->separator);
    // The value is not zero but its low byte is, so it switches the separator off.
    engine().SetShowBorder(0x100);
    EXPECT_FALSE(engine().GetShowBorder());
    EXPECT_FALSE(static_cast<RecordingPane*>(engine().Pane(2))->separator);
}

// ---- The tool bar's sides ------------------------------------------------------------------

TEST(ReaderEngineToolbarSides, EachSideDocksThePanelThereAndAnyOtherLeavesItOut) {
    // Left, right and top put the panel directly into the root, while the bottom side puts it into
    // a panel of its own kind below. A value that is no side leaves the panel without a parent.
    struct Case {
        int side;
        bool inRoot;
        bool inBottomPanel;
        bool vertical;
    };
    for (const Case c : {Case{kDockLeft, true, false, true}, Case{kDockRight, true, false, true},
                         Case{kDockTop, true, false, false}, Case{kDockBottom, false, true, false},
                         Case{2312, false, false, false}, Case{0, false, false, false}}) {
        SCOPED_TRACE(c.side);
        HeadlessHost host;
        // The side is read from the settings when the engine starts, so the file is written first,
        // then loaded, and only then is the host started. That is also why each case needs a new
        // host.
        host.root.WriteFile("Kelvor+.ini", "DeskTop CustomSecondaryToolbarPos " +
                                               std::to_string(c.side) + "\r\n");
        ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
        ASSERT_TRUE(host.Start());
        ContainerPanel* panel = host.engine->ToolbarContainer();
        ASSERT_NE(panel, nullptr);
        Widget* parent = panel->GetParent();
        EXPECT_EQ(parent == host.engine->Root(), c.inRoot);
        EXPECT_EQ(parent != nullptr && parent != host.engine->Root(), c.inBottomPanel);
        if (parent != nullptr) {
            EXPECT_EQ(panel->DockSide(), c.side);
            EXPECT_EQ(host.engine->Toolbar()->GetBar()->IsVertical(), c.vertical);
        } else {
            // Left out does not mean missing: the panel still exists, but it has no parent and is
            // collapsed.
            EXPECT_TRUE(panel->IsCollapsed());
        }
        // The panes never lie under a docked tool bar.
        const Widget& panes = host.panes.container->AsWidget();
        // Each side compares the edges that face each other. The bottom side has no check here.
        if (c.side == kDockLeft) {
            EXPECT_GE(panes.Left(), panel->Right());
        } else if (c.side == kDockRight) {
            EXPECT_LE(panes.Right(), panel->Left());
        } else if (c.side == kDockTop) {
            EXPECT_GE(panes.Top(), panel->Bottom());
        }
    }
}

// ---- The tab bar and the screens of the multimedia line --------------------------------------

void InstallModules(HeadlessHost& host, const std::vector<std::string_view>& names) {
    host.root.MakeFolder("My Documents/Bible");
    for (const std::string_view name : names) {
        // The modules are found by file name alone, so the contents are arbitrary text. After a
        // start, the engine must be told to look for them again.
        host.root.WriteFile("My Documents/Bible/" + std::string(name) + ".pdb", "not read");
    }
}

TEST(ReaderEngineTabs, TabsNeedTheContentLine) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    // Without the content module the start creates no tab bar, so the toggle can only answer with
    // a message.
    EXPECT_EQ(host.engine->Tabs(), nullptr);
    host.engine->ToggleTabs();
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "Tabs are only supported with the Glimora Mobile Product.");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Unsupported Feature ");
}

TEST(ReaderEngineTabs, TogglingTabsTakesTheBarOutAndPutsItBackWithItsHeight) {
    HeadlessHost host;
    // The module has to be there before the start, because that is when the engine looks for the
    // content and builds the bar.
    InstallModules(host, {"Glim_FullComm"});
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;
    TabBar* tabs = engine.Tabs();
    ASSERT_NE(tabs, nullptr);
    Widget* holder = engine.TabBarPanel();
    ASSERT_NE(holder, nullptr);
    ASSERT_TRUE(holder->HasChild(tabs));
    const int height = engine.TabBarHeight();
    ASSERT_GT(height, 0);
    // Kept as a number while the bar is up, to be compared with the panes' edge after the bar is
    // removed and again after it returns.
    const int panesBottom = host.panes.container->AsWidget().Bottom();

    engine.ToggleTabs();
    EXPECT_FALSE(engine.TabsShown());
    EXPECT_FALSE(engine.UsesTabs());
    // Hiding detaches the bar from its holder but does not destroy it. The same pointer is used
    // below to check that it is attached again.
    EXPECT_FALSE(holder->HasChild(tabs));
    EXPECT_FALSE(tabs->IsVisible());
    EXPECT_EQ(engine.TabBarHeight(), 0);
    // The panes take the room the bar had.
    EXPECT_GT(host.panes.container->AsWidget().Bottom(), panesBottom);

    engine.ToggleTabs();
    EXPECT_TRUE(engine.TabsShown());
    EXPECT_TRUE(holder->HasChild(tabs));
    EXPECT_TRUE(tabs->IsVisible());
    EXPECT_EQ(engine.TabBarHeight(), height);
    EXPECT_EQ(host.panes.container->AsWidget().Bottom(), panesBottom);

    // The setting does the same.
    engine.SetUseTabs(0);
    EXPECT_FALSE(holder->HasChild(tabs));
    engine.SetUseTabs(1);
    EXPECT_TRUE(holder->HasChild(tabs));
}

TEST(ReaderEngineScreens, TheLargestInstalledScreenThatFitsIsChosenWithItsReduction) {
    struct Case {
        int width;
        int height;
        std::vector<std::string_view> installed;
        std::string expected;
        int reduction;
    };
    // Width and height are in the first two columns. A needs more than 300 columns, so 320 by 300
    // gets A and 300 by 300 gets B. At 200 by 150 only D is installed and it is shown with
    // reduction 2. If no screen is installed, the name is empty and the reduction falls back to 1.
    const std::vector<Case> cases = {
        {320, 300, {"Glim_ScreenIntroA", "Glim_ScreenIntroB"}, "Glim_ScreenIntroA", 1},
        {300, 300, {"Glim_ScreenIntroA", "Glim_ScreenIntroB"}, "Glim_ScreenIntroB", 1},
        {200, 150, {"Glim_FullComm", "Glim_ScreenIntroD"}, "Glim_ScreenIntroD", 2},
        {500, 600, {"Glim_FullComm", "Glim_ScreenIntroC"}, "Glim_ScreenIntroC", 1},
        {200, 150, {"Glim_FullComm"}, "", 1},
        {500, 600, {}, "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.expected);
        HeadlessHost host;
        ASSERT_TRUE(host.Start());
        InstallModules(host, c.installed);
        ReaderEngine& engine = *host.engine;
        // The modules were added after the start, so the engine has to test for the content again
        // before it can find a screen.
        engine.TestGlimoraContent();
        // The area is the container's box and the tab bar's height in use.
        host.panes.container->AsWidget().SetBounds(0, 0, c.height - engine.TabBarHeight(),
                                                   c.width, true);
        // The search also settles the reduction, so the name is asked for first and
        // ScreenReduction is read afterwards.
        EXPECT_EQ(engine.FindHomeScreenFile(), c.expected);
        EXPECT_EQ(engine.ScreenReduction(), c.reduction);
    }
}

TEST(ReaderEngineScreens, AnySizeNamesTheFittingScreenWithoutTheContent) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;
    host.panes.container->AsWidget().SetBounds(0, 0, 300 - engine.TabBarHeight(), 300, true);
    // The second argument asks for the name by size alone, so a screen is named although none is
    // installed.
    EXPECT_EQ(engine.FindScreenFile("Glim_ScreenIntro", true), "Glim_ScreenIntroB");
    host.panes.container->AsWidget().SetBounds(0, 0, 100 - engine.TabBarHeight(), 100, true);
    EXPECT_EQ(engine.FindScreenFile("Glim_ScreenIntro", true), "Glim_ScreenIntroD");
    // For 100 by 100 even the smallest screen, D, has to be reduced, here by 4, against 2 for 200
    // by 150 in the table above.
    EXPECT_EQ(engine.ScreenReduction(), 4);
}

TEST(ReaderEngineScreens, TheHomeScreenIsLoadedOrReportedAndMarkedShownEitherWay) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;
    engine.ShowHomeScreen();
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Unsupported Feature ");
    // Without the content the request is refused before the screen counts as shown.
    EXPECT_EQ(engine.Options().homeScreenShown, 0);

    // Only the content module is installed and no screen, so the engine passes the first refusal
    // and fails at finding the file.
    InstallModules(host, {"Glim_FullComm"});
    engine.TestGlimoraContent();
    engine.ShowHomeScreen();
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_EQ(host.boxes.Texts()[1],
              "Home screen file not found.  Please install all Glimora pdb files that start "
              "with \"Glim_Screen\".");
    EXPECT_EQ(host.boxes.Boxes()[1].caption, u"Error");
    // The screen counts as shown although its file was missing.
    EXPECT_EQ(engine.Options().homeScreenShown, 1);
}

TEST(ReaderEngineScreens, AnEmptyPopupSaysWhatIsMissing) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    host.engine->ShowGlimoraPopup(ContentScreens::kVideoTourPopup);
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0],
              "There are no installed video tours in you path.  If you have installed videos go "
              "to View->Library, click on Advanced, and then change the path to where the video "
              "tours are installed.");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Error");
    ASSERT_NE(host.engine->Screens(), nullptr);
    // The second popup goes directly to the screens object, which exists once the engine has shown
    // the first. The text names the kind of popup that was asked for.
    host.engine->Screens()->ShowPopup(ContentScreens::kAnimationPopup);
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_NE(host.boxes.Texts()[1].find("installed animations in you path"),
              std::string::npos);
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

// Accepts each call and plays nothing. The media bar only needs a player to be present, and the
// zero length and position give it nothing to show.
class SilentPlayer final : public ClipPlayer {
public:
    int Start() override { return 0; }
    int Open(std::string_view, std::uint16_t) override { return 0; }
    int TogglePause() override { return 0; }
    bool IsPaused() const override { return false; }
    int Stop() override { return 0; }
    int SeekBy(int) override { return 0; }
    int SeekTo(std::int64_t) override { return 0; }
    std::int64_t Length() override { return 0; }
    std::int64_t Position() override { return 0; }
};

TEST(ReaderEngineMediaBar, TheBarTakesRoomUnderThePanesUntilItIsClosed) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;
    const Widget& panes = host.panes.container->AsWidget();
    // The panes are held by reference and so show their current edge, while this number keeps the
    // edge from before the bar.
    const int bottom = panes.Bottom();

    // Without a player there is nothing to play with.
    engine.ShowMediaBar();
    EXPECT_EQ(engine.MediaBar(), nullptr);
    EXPECT_EQ(engine.MediaArea(), nullptr);

    SilentPlayer player;
    engine.SetClipPlayer(&player);
    engine.ShowMediaBar();
    ASSERT_NE(engine.MediaBar(), nullptr);
    Widget* area = engine.MediaArea();
    ASSERT_NE(area, nullptr);
    EXPECT_LT(panes.Bottom(), area->Top());
    EXPECT_LT(panes.Bottom(), bottom);
    // In the bottom panel, with the tool bar's panel.
    EXPECT_EQ(area->GetParent(), engine.ToolbarContainer()->GetParent());

    // The bar's close button takes it off the screen again.
    engine.MediaBar()->OnNotify(MediaControlBar::kClose, nullptr);
    EXPECT_EQ(engine.MediaArea(), nullptr);
    EXPECT_EQ(panes.Bottom(), bottom);
    // Shown again, the same bar comes back.
    MediaControlBar* bar = engine.MediaBar();
    engine.ShowMediaBar();
    EXPECT_EQ(engine.MediaBar(), bar);
    EXPECT_NE(engine.MediaArea(), nullptr);
}

}  // namespace
}  // namespace kel
