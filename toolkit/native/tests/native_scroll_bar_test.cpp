#include "toolkit/native/native_scroll_bar.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QScrollBar>
#include <QWidget>
#include <string>
#include <vector>

#include "toolkit/testing/recording_scroll_host.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class NativeScrollBarTest : public ::testing::Test {
protected:
    NativeScrollBarTest() { window.resize(240, 320); }

    TestToolkit toolkit;
    RecordingScrollHost engine;
    QWidget window;
};

// Each bar takes three ids from the counter: the third of three bars made in turn is pane 2's
// (7313 when they are the first, with buttons 7314 and 7315). A bar made again for pane 0 still
// moves pane 0, whatever its id says.
TEST_F(NativeScrollBarTest, IdsComeInThreesAndTheBarKeepsItsPane) {
    NativeScrollBar first(toolkit.app, engine, &window, 0);
    NativeScrollBar second(toolkit.app, engine, &window, 1);
    NativeScrollBar third(toolkit.app, engine, &window, 2);
    EXPECT_EQ(second.ControlId(), first.ControlId() + 3);
    EXPECT_EQ(third.ControlId(), first.ControlId() + 6);
    EXPECT_EQ(NativeScrollBar::PaneOfId(7313), 2);
    EXPECT_EQ(NativeScrollBar::PaneOfId(7307), 0);
    third.ShowStepButtons(true);
    third.SetBounds(0, 220, 300, 239, true);
    third.SetShown(true);
    ASSERT_TRUE(third.HasButtons());
    const int id = third.ControlId();
    EXPECT_NE(window.findChild<QScrollBar*>(QStringLiteral("scrollbar%1").arg(id)), nullptr);
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("scrollbutton%1").arg(id + 1)),
              nullptr);
    EXPECT_NE(window.findChild<QPushButton*>(QStringLiteral("scrollbutton%1").arg(id + 2)),
              nullptr);

    NativeScrollBar again(toolkit.app, engine, &window, 0);
    EXPECT_GE(NativeScrollBar::PaneOfId(again.ControlId()), 3);
    engine.currentPane = 2;
    again.OnScroll(NativeScrollBar::kLineDown, 0);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"pane 0", "forward 2"}));
}

// The buttons are 14 high at 96 dpi, and 14 is what the thickness reads before there is a
// window; the scroll bar window lies between them.
TEST_F(NativeScrollBarTest, TheButtonsAndTheBarShareTheBox) {
    NativeScrollBar bar(toolkit.app, engine, &window, 1);
    EXPECT_EQ(bar.Thickness(), 14);
    bar.SetBounds(10, 220, 210, 239, true);
    bar.ShowStepButtons(true);
    EXPECT_FALSE(bar.HasWindow());
    bar.SetShown(true);
    ASSERT_TRUE(bar.HasWindow());
    EXPECT_EQ(bar.Thickness(), window.logicalDpiY() < 97 ? 14 : 32);
    const int t = bar.Thickness();
    auto* scroll =
        window.findChild<QScrollBar*>(QStringLiteral("scrollbar%1").arg(bar.ControlId()));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->geometry(), QRect(220, 10 + t, 19, 200 - 2 * t));
    bar.ShowStepButtons(false);
    EXPECT_FALSE(bar.HasButtons());
    EXPECT_EQ(scroll->geometry(), QRect(220, 10, 19, 200));
    bar.SetShown(false);
    EXPECT_FALSE(bar.HasWindow());
    // Without a host window nothing is made, and drawing finds the bar hidden.
    NativeScrollBar none(toolkit.app, engine, nullptr, 0);
    none.SetShown(true);
    none.DrawContent();
    EXPECT_FALSE(none.IsVisible());
}

TEST_F(NativeScrollBarTest, RangeAndPosition) {
    NativeScrollBar bar(toolkit.app, engine, &window, 0);
    bar.SetBounds(0, 0, 100, 19, true);
    bar.SetShown(true);
    bar.SetRange(-3);
    EXPECT_EQ(bar.GetRange(), 0);
    bar.SetRange(50);
    bar.SetPosition(20);
    EXPECT_EQ(bar.GetPosition(), 20);
    bar.SetPosition(51);
    bar.SetPosition(-1);
    EXPECT_EQ(bar.GetPosition(), 20);
}

// Lines and pages step the pane; a released thumb scrolls it there; the buttons step an entry and
// give the focus back to the view.
TEST_F(NativeScrollBarTest, NotificationsMoveThePane) {
    NativeScrollBar bar(toolkit.app, engine, &window, 0);
    bar.SetBounds(0, 0, 100, 19, true);
    bar.SetRange(100);
    bar.SetShown(true);
    bar.OnScroll(NativeScrollBar::kLineUp, 0);
    bar.OnScroll(NativeScrollBar::kPageDown, 0);
    bar.OnScroll(NativeScrollBar::kPageUp, 0);
    bar.OnScroll(NativeScrollBar::kThumbReleased, 42);
    bar.OnScroll(5, 0);  // a drag: nothing
    bar.OnStepClicked(NativeScrollBar::kStepUp);
    bar.OnStepClicked(NativeScrollBar::kStepDown);
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"back 2", "forward 4", "back 4", "scroll 42",
                                                      "back 5", "focus", "forward 5", "focus"}));
    EXPECT_EQ(bar.GetPosition(), 42);
}

}  // namespace
}  // namespace kel
