/*
 * Checks how a panel hides and shows a button bar through its collapse button, and how the docked
 * side decides layout and arrows. The fixture docks an empty panel at the bottom of a container
 * and fills a bar with four buttons. Tests hand that bar over with SetContent, which leaves the
 * panel collapsed, so checks of the open state expand it first. Taps enter at the container, and
 * the fake screen writes the requests it receives to the log.
 */
#include "toolkit/screen/container_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "toolkit/controls/button_bar.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/testing/fake_screen_host.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class ContainerPanelTest : public ::testing::Test {
protected:
    ContainerPanelTest() {
        toolkit.app.SetScreen(&screen);
        screen.mainContainer = &main;
        main.SetLayoutDelegate(&dock);
        main.AddChild(&panel);
        panel.SetDockSide(kDockBottom);
        // DockLayout adds one row to a docked child's preferred height, so 21 makes 22 rows:
        // counted the same way, 5 for a collapse button of 4 and 17 for the bar of 16.
        panel.SetPreferredHeight(21);
        for (int i = 0; i < 4; ++i) {
            buttons.push_back(std::make_unique<CaptionButton>(toolkit.app, "b", "", 100 + i, 30));
            buttons.back()->SetPreferredWidth(30);
            bar.AddButton(buttons.back().get());
        }
        bar.SetPreferredHeight(16);
        // Comes last because it lays the children out. The order is top, left, bottom, right, so
        // the container has 100 columns, too few for four buttons of 30 (120).
        main.SetBounds(0, 0, 319, 99, true);
    }
    // The buttons the bar shows.
    int Shown() const {
        int shown = 0;
        for (int i = 0; i < bar.ButtonCount(); ++i) {
            shown += bar.ButtonAt(i)->IsVisible() ? 1 : 0;
        }
        return shown;
    }

    TestToolkit toolkit;
    RecordingGraphicsDevice device{toolkit.app};
    std::vector<std::string> log;
    FakeScreenHost screen{log};
    DockLayout dock;
    Widget main{nullptr, toolkit.app};
    ContainerPanel panel{&main, toolkit.app};
    ButtonBar bar{nullptr, toolkit.app};
    std::vector<std::unique_ptr<CaptionButton>> buttons;
};

TEST_F(ContainerPanelTest, ContentEndsCollapsedWithTheButtonDockedForTheSide) {
    panel.SetContent(&bar);
    ASSERT_NE(panel.GetCollapseButton(), nullptr);
    CollapseButton& button = *panel.GetCollapseButton();
    EXPECT_TRUE(panel.IsCollapsed());
    EXPECT_TRUE(panel.IsCollapseButtonShown());
    EXPECT_EQ(button.GetCommand(), ContainerPanel::kCollapseCommand);
    EXPECT_EQ(button.GetWidth(), 16);
    EXPECT_EQ(button.GetPreferredHeight(), 4);
    EXPECT_EQ(button.DockSide(), kDockTop);
    EXPECT_EQ(bar.DockSide(), kDockBottom);
    EXPECT_EQ(button.GetDirection(), kArrowUp);  // collapsed at the bottom: it points up
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"LayoutPanes", "RedrawPanes"}));
}

// Tapping the collapse button of an open bar at the bottom hides the bar and turns the arrow
// from down to up; tapping again shows it, laid out again.
TEST_F(ContainerPanelTest, TheCollapseButtonTogglesTheBar) {
    panel.SetContent(&bar);
    panel.SetCollapsed(false, false);
    EXPECT_FALSE(panel.IsCollapsed());
    EXPECT_EQ(panel.GetCollapseButton()->GetDirection(), kArrowDown);
    EXPECT_TRUE(bar.IsVisible());
    log.clear();

    CollapseButton& button = *panel.GetCollapseButton();
    // Taken while the bar is open and used for both taps, so the button must still lie under this
    // point once the panel is collapsed.
    const int x = button.Left() + 1;
    const int y = button.Top() + 1;
    main.PenDown(x, y);
    main.PenUp(x, y);
    EXPECT_TRUE(panel.IsCollapsed());
    EXPECT_FALSE(bar.IsVisible());
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(button.GetDirection(), kArrowUp);
    EXPECT_EQ(log, (std::vector<std::string>{"LayoutPanes", "RedrawPanes"}));

    log.clear();
    main.PenDown(x, y);
    main.PenUp(x, y);
    EXPECT_FALSE(panel.IsCollapsed());
    EXPECT_EQ(button.GetDirection(), kArrowDown);
    EXPECT_EQ(log,
              (std::vector<std::string>{"LayoutPanes", "RedrawPanes", "RefreshToolbarLabels"}));
}

// Expanding shows every button; the bar lays them out again, so those behind "More" stay hidden.
TEST_F(ContainerPanelTest, ExpandingKeepsTheButtonsThatDoNotFitHidden) {
    panel.SetContent(&bar);
    panel.SetCollapsed(false, true);
    bar.Draw(toolkit.app);
    ASSERT_NE(bar.MoreButton(), nullptr);
    EXPECT_EQ(Shown(), 3);  // two buttons and "More"
    panel.SetCollapsed(true, true);
    panel.SetCollapsed(false, true);
    bar.Draw(toolkit.app);
    EXPECT_EQ(Shown(), 3);
}

TEST_F(ContainerPanelTest, HidingTheButtonWhileCollapsedExpandsTheBar) {
    panel.ShowCollapseButton(false, false);  // no button yet: nothing
    EXPECT_TRUE(log.empty());
    panel.SetContent(&bar);
    // SetContent has left the panel collapsed. Without the button there would be nothing to tap to
    // bring the bar back, so hiding it has to expand the panel.
    panel.ShowCollapseButton(false, true);
    EXPECT_FALSE(panel.IsCollapseButtonShown());
    EXPECT_FALSE(panel.IsCollapsed());
    panel.ShowCollapseButton(true, false);
    EXPECT_TRUE(panel.IsCollapseButtonShown());
}

TEST_F(ContainerPanelTest, TheSideDecidesTheDockingAndTheArrows) {
    struct Case {
        int side;
        int buttonSide;
        int contentSide;
        int arrowShown;
        int arrowCollapsed;
    };
    // The button docks opposite the panel's side. The arrow points towards that side while the
    // content is shown and away from it while collapsed. Content fills the rest beside a left or
    // right panel's button, but takes the panel's own side at the top or bottom. 2312 must give
    // the same as kDockBottom.
    const Case cases[] = {
        {kDockLeft, kDockRight, kDockFill, kArrowLeft, kArrowRight},
        {kDockRight, kDockLeft, kDockFill, kArrowRight, kArrowLeft},
        {kDockTop, kDockBottom, kDockTop, kArrowUp, kArrowDown},
        {kDockBottom, kDockTop, kDockBottom, kArrowDown, kArrowUp},
        {2312, kDockTop, kDockBottom, kArrowDown, kArrowUp},
    };
    panel.SetContent(&bar);
    for (const Case& c : cases) {
        panel.SetDockSide(c.side);
        panel.SetCollapsed(false, false);
        EXPECT_EQ(panel.GetCollapseButton()->DockSide(), c.buttonSide) << c.side;
        EXPECT_EQ(bar.DockSide(), c.contentSide) << c.side;
        EXPECT_EQ(panel.GetCollapseButton()->GetDirection(), c.arrowShown) << c.side;
        panel.SetCollapsed(true, false);
        EXPECT_EQ(panel.GetCollapseButton()->GetDirection(), c.arrowCollapsed) << c.side;
    }
}

TEST_F(ContainerPanelTest, TheButtonIsTwiceAsThickAbove96Dpi) {
    platform::SetScreenDpi(192);
    ContainerPanel large(nullptr, toolkit.app);
    large.SetContent(&bar);
    // Put back before the checks so that later tests do not inherit 192. The button must still
    // measure 8, twice the usual 4, so its size was fixed when SetContent made it.
    platform::SetScreenDpi(96);
    EXPECT_EQ(large.GetCollapseButton()->GetPreferredHeight(), 8);
    EXPECT_EQ(large.GetCollapseButton()->GetPreferredWidth(), 8);
    // The bar is a fixture member and outlives this local panel, so it is taken out before the
    // panel is destroyed.
    large.SetContent(nullptr);
}

}  // namespace
}  // namespace kel
