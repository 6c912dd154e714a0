#include "toolkit/controls/scroll_bar_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/system_info.h"
#include "platform/testing/fake_clock.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/recording_scroll_host.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class Codes final : public Listener {
public:
    std::int32_t OnNotify(std::uint16_t code, void* /*data*/) override {
        heard.push_back(code);
        return 0;
    }
    std::vector<int> heard;
};

class ScrollBarTest : public ::testing::Test {
protected:
    ScrollBarTest() { bar.AddListener(&codes); }

    // A vertical bar of the height, 10 wide, shown.
    void Vertical(int height) {
        bar.SetShown(true);
        bar.SetBounds(0, 0, height, 10, true);
    }
    void Tick(bool penDown = true) {
        const PenState pen{0, 0, penDown};
        bar.Tick(&pen);
    }
    static int Middle(const Widget& w) { return (w.Top() + w.Bottom()) / 2; }

    TestToolkit toolkit;
    platform::FakeClock clock;
    RecordingGraphicsDevice device{toolkit.app};
    RecordingScrollHost host;
    ScrollBarControl bar{toolkit.app, &host};
    Codes codes;
};

// Six buttons of 20 need 120 of the 75 pixels a bar 100 high leaves them: each gets 75 / 6 = 12;
// the line pair alone keeps 20. The order from the top: line, page, entry back, the track, entry,
// page, line forward.
TEST_F(ScrollBarTest, StepButtonsShrinkToThreeQuartersOfTheBar) {
    EXPECT_FALSE(bar.IsVisible());
    Vertical(100);
    for (int id = kStepLineBack; id <= kStepEntryForward; ++id) {
        EXPECT_EQ(bar.Step(id).GetHeight(), 12) << id;
    }
    EXPECT_EQ(bar.Step(kStepLineBack).Top(), 0);
    EXPECT_LT(bar.Step(kStepPageBack).Top(), bar.Step(kStepEntryBack).Top());
    EXPECT_LT(bar.Step(kStepEntryBack).Bottom(), bar.Thumb().Top() + 1);
    EXPECT_EQ(bar.Step(kStepLineForward).Bottom(), 100);
    EXPECT_GT(bar.Step(kStepPageForward).Top(), bar.Step(kStepEntryForward).Top());

    bar.ShowStepButtons(false);
    bar.ShowPageButtons(false);
    bar.Arrange();
    EXPECT_EQ(bar.Bar().ButtonCount(), 3);
    EXPECT_EQ(bar.Step(kStepLineBack).GetHeight(), 20);
    EXPECT_EQ(bar.Step(kStepLineForward).Top(), 80);
    EXPECT_EQ(bar.Thumb().Top(), 20);
    EXPECT_TRUE(bar.IsVisible());  // hiding a pair never hides the bar
}

TEST_F(ScrollBarTest, ButtonsAreTwiceAsLargeAbove96Dpi) {
    platform::SetScreenDpi(192);
    ScrollBarControl high(toolkit.app);
    high.ShowStepButtons(false);
    high.ShowPageButtons(false);
    high.SetBounds(0, 0, 400, 20, true);
    EXPECT_EQ(high.Step(kStepLineBack).GetHeight(), 40);
    EXPECT_EQ(high.Thumb().Length(), 52);
    platform::SetScreenDpi(96);
}

// The thumb is at most 26 long and at most half its track; never below 1.
TEST_F(ScrollBarTest, ThumbLengthFollowsTheTrack) {
    ScrollThumb thumb(toolkit.app);
    for (const auto& [extent, length] :
         std::vector<std::pair<int, int>>{{30, 15}, {1, 1}, {0, 1}, {100, 26}}) {
        thumb.SetBounds(0, 0, extent, 10, true);
        EXPECT_EQ(thumb.Length(), length) << extent;
    }
}

// Free track 50: position 5 of 10 puts the thumb at 25; an offset of 33 reads back as 6
// (10 x 0.66, truncated). Positions outside the range keep the thumb on its track.
TEST_F(ScrollBarTest, PositionAndOffsetConvert) {
    ScrollThumb thumb(toolkit.app);
    thumb.SetBounds(0, 0, 76, 10, true);  // length 26, free 50
    thumb.SetRange(10);
    thumb.SetPosition(5);
    EXPECT_EQ(thumb.Offset(), 25);
    EXPECT_EQ(thumb.GetPosition(), 5);
    // A position set reads back as set, though its offset was truncated (50 x 7 / 12 = 29.2, which
    // stands for 6.96).
    thumb.SetRange(12);
    thumb.SetPosition(7);
    EXPECT_EQ(thumb.Offset(), 29);
    EXPECT_EQ(thumb.GetPosition(), 7);
    thumb.SetRange(10);
    thumb.SetPosition(15);
    EXPECT_EQ(thumb.Offset(), 50);
    thumb.SetPosition(-4);
    EXPECT_EQ(thumb.Offset(), 0);
    thumb.SetRange(0);
    thumb.SetPosition(5);
    EXPECT_EQ(thumb.Offset(), 0);

    // Drag from the thumb's middle down by 33.
    thumb.SetRange(10);
    thumb.SetPosition(0);
    thumb.PenDown(5, 13);
    ASSERT_TRUE(thumb.IsDragging());
    thumb.PenMove(5, 46);
    EXPECT_EQ(thumb.Offset(), 33);
    EXPECT_EQ(thumb.GetPosition(), 6);
    // Past the track's end the thumb stops at its end.
    thumb.PenMove(5, 76);
    EXPECT_EQ(thumb.Offset(), 50);
    EXPECT_EQ(thumb.GetPosition(), 10);

    ScrollThumb none(toolkit.app);
    none.SetBounds(0, 0, 1, 10, true);  // no free track
    none.SetRange(10);
    EXPECT_EQ(none.GetPosition(), 0);
}

// A held line button sends at pen down and on every tick, nothing on release; the entry buttons
// step the pane through the host instead of telling the listeners.
TEST_F(ScrollBarTest, HeldStepButtonsRepeatOnEveryTick) {
    Vertical(100);
    StepButton& lineForward = bar.Step(kStepLineForward);
    bar.PenDown(5, Middle(lineForward));
    EXPECT_EQ(codes.heard, (std::vector<int>{kScrollLineForward}));
    Tick();
    Tick();
    EXPECT_EQ(codes.heard, (std::vector<int>(3, kScrollLineForward)));
    EXPECT_EQ(lineForward.RepeatCount(), 2);
    bar.PenUp(5, Middle(lineForward));
    Tick(false);
    EXPECT_EQ(codes.heard.size(), 3U);

    codes.heard.clear();
    const std::vector<std::pair<int, int>> pairs{{kStepLineBack, kScrollLineBack},
                                                 {kStepPageBack, kScrollPageBack},
                                                 {kStepPageForward, kScrollPageForward}};
    for (const auto& [id, code] : pairs) {
        bar.PenDown(5, Middle(bar.Step(id)));
        bar.PenUp(5, Middle(bar.Step(id)));
        EXPECT_EQ(codes.heard.back(), code) << id;
    }

    codes.heard.clear();
    StepButton& entryForward = bar.Step(kStepEntryForward);
    bar.PenDown(5, Middle(entryForward));
    Tick();
    bar.PenUp(5, Middle(entryForward));
    bar.PenDown(5, Middle(bar.Step(kStepEntryBack)));
    bar.PenUp(5, Middle(bar.Step(kStepEntryBack)));
    EXPECT_TRUE(codes.heard.empty());
    EXPECT_EQ(host.calls, (std::vector<std::string>{"forward 5", "forward 5", "back 5"}));

    // A disabled button still sends at pen down.
    codes.heard.clear();
    lineForward.SetEnabled(false);
    bar.PenDown(5, Middle(lineForward));
    EXPECT_EQ(codes.heard, (std::vector<int>{kScrollLineForward}));
}

// A listener that pages by 1 of range 10, as a view does.
class Pager final : public Listener {
public:
    explicit Pager(ScrollBarControl& bar) : bar_(bar) {}
    std::int32_t OnNotify(std::uint16_t code, void* /*data*/) override {
        heard.push_back(code);
        if (code == kScrollPageForward) {
            bar_.SetPosition(bar_.GetPosition() + 1);
        }
        return 0;
    }
    std::vector<int> heard;

private:
    ScrollBarControl& bar_;
};

// A tap below the thumb pages at once and on each tick until the thumb reaches the pen; leaving
// the region pauses the repeat, coming back resumes it.
TEST_F(ScrollBarTest, TapOnTheTrackPagesUntilTheThumbReachesThePen) {
    bar.ShowStepButtons(false);
    bar.ShowPageButtons(false);
    Vertical(116);  // track 20..96: length 26, free 50
    Pager pager(bar);
    bar.AddListener(&pager);
    bar.SetRange(10);
    bar.SetPosition(0);
    ScrollThumb& thumb = bar.Thumb();
    ASSERT_EQ(thumb.Top(), 20);
    const int pen = 20 + 50;  // the thumb's far end passes it at offset 45 (position 9)
    bar.PenDown(5, pen);
    EXPECT_EQ(pager.heard, (std::vector<int>{kScrollPageForward}));
    EXPECT_EQ(thumb.ForwardPaging(), ScrollThumb::kRepeating);
    for (int i = 0; i < 20; ++i) {
        Tick();
    }
    // 0 -> 1 at pen down; the ticks page while the far end (20 + 5 x position + 26) is above 70.
    EXPECT_EQ(thumb.ForwardPaging(), ScrollThumb::kRepeatPaused);
    const std::size_t paged = pager.heard.size();
    EXPECT_EQ(paged, 5U);
    bar.PenMove(5, 24);  // above the thumb: out of the forward region
    EXPECT_EQ(thumb.ForwardPaging(), ScrollThumb::kRepeatPaused);
    bar.PenMove(5, 95);  // back below it
    EXPECT_EQ(thumb.ForwardPaging(), ScrollThumb::kRepeating);
    Tick();
    EXPECT_EQ(pager.heard.size(), paged + 1);
    bar.PenUp(5, 95);
    EXPECT_EQ(thumb.ForwardPaging(), ScrollThumb::kRepeatOff);
    bar.RemoveListener(&pager);
}

// Live tracking: 107 only when the computed position changes, 1008 once at pen up.
TEST_F(ScrollBarTest, LiveTrackingReportsEachNewPosition) {
    bar.ShowStepButtons(false);
    bar.ShowPageButtons(false);
    bar.SetLiveTracking(true);
    Vertical(116);
    bar.SetRange(10);
    bar.SetPosition(0);
    const int grab = 20 + 13;
    bar.PenDown(5, grab);
    ASSERT_TRUE(bar.IsDragging());
    bar.PenMove(5, grab + 2);   // offset 2: position 0.4 -> 0
    bar.PenMove(5, grab + 5);   // offset 5: position 1
    bar.PenMove(5, grab + 6);   // still 1
    bar.PenMove(5, grab + 10);  // 2
    EXPECT_EQ(codes.heard, (std::vector<int>{kScrollThumbMoving, kScrollThumbMoving}));
    bar.PenUp(5, grab + 10);
    EXPECT_EQ(codes.heard.back(), kScrollThumbMoved);
    EXPECT_EQ(codes.heard.size(), 3U);
    EXPECT_EQ(bar.GetPosition(), 2);

    // Without live tracking only the end is heard; a cancelled drag ends it too.
    codes.heard.clear();
    bar.SetLiveTracking(false);
    bar.PenDown(5, grab + 10);
    bar.PenMove(5, grab + 30);
    bar.CancelPress();
    EXPECT_EQ(codes.heard, (std::vector<int>{kScrollThumbMoved}));
    EXPECT_FALSE(bar.IsDragging());
}

// A horizontal bar lays its buttons out from the left, 16 wide (a row of the button bar puts each
// button's frame before it), and draws its arrows across.
TEST_F(ScrollBarTest, HorizontalBarLaysOutAlongX) {
    bar.SetHorizontal(true);
    bar.ShowStepButtons(false);
    bar.ShowPageButtons(false);
    bar.SetBounds(0, 0, 10, 200, true);
    EXPECT_EQ(bar.Step(kStepLineBack).Left(), 0);
    EXPECT_EQ(bar.Step(kStepLineBack).GetWidth(), 16);
    EXPECT_EQ(bar.Thumb().Left(), 17);
    StepButton& forward = bar.Step(kStepLineForward);
    EXPECT_EQ(forward.Right(), 199);
    EXPECT_EQ(bar.Thumb().Length(), 26);
    device.Clear();
    forward.DrawContent();
    // The columns of a right-pointing arrow in a box 10 high: base 6, depth 3, from the middle;
    // no mark in a horizontal bar.
    const std::vector<std::string> lines = device.CallsOf("DrawLine");
    ASSERT_EQ(lines.size(), 8U);
    const int x0 = forward.Left() + (16 - 3) / 2;
    EXPECT_EQ(lines[4], "DrawLine " + std::to_string(x0) + " 2 " + std::to_string(x0) + " 8");
    EXPECT_EQ(lines[7],
              "DrawLine " + std::to_string(x0 + 3) + " 5 " + std::to_string(x0 + 3) + " 5");
}

// The line-forward arrow of a 10 x 20 button: base 6, depth 3, rows from y0 = 8 down; its L mark
// at the bottom right corner.
TEST_F(ScrollBarTest, StepButtonDrawsItsArrowAndMark) {
    StepButton button(toolkit.app, 103);
    button.SetStepId(kStepLineForward);
    button.SetBounds(0, 0, 20, 10, true);
    device.Clear();
    button.DrawContent();
    const std::vector<std::string> lines = device.CallsOf("DrawLine");
    // Four frame lines, four arrow rows, two strokes of the mark.
    ASSERT_EQ(lines.size(), 10U);
    EXPECT_EQ(lines[4], "DrawLine 2 8 8 8");
    EXPECT_EQ(lines[7], "DrawLine 5 11 5 11");
    EXPECT_EQ(lines[8], "DrawLine 5 14 5 18");
    EXPECT_EQ(lines[9], "DrawLine 5 18 8 18");
}

}  // namespace
}  // namespace kel
