/*
 * Checks the check box, the border frame, the text stack and the bare item source, mostly through
 * the drawing calls they leave in a recording device; one test counts pixels in a real picture
 * instead. Controls get their bounds as top, left, bottom, right, are then drawn or sent pen
 * events, and the recorded strings are compared with exact coordinates. Recorded calls pile up, so
 * the device is cleared between drawings that are judged apart. One small listener catches the
 * reports of both the check box and the item source.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "platform/testing/fake_clock.h"
#include "store/color_table.h"
#include "toolkit/controls/border_frame.h"
#include "toolkit/controls/check_box_control.h"
#include "toolkit/controls/item_source.h"
#include "toolkit/controls/text_stack_control.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/pixels.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

// Keeps the codes in order of arrival but only the data of the latest report, so after several
// reports just the last sender can be checked.
class Heard final : public Listener {
public:
    std::int32_t OnNotify(std::uint16_t code, void* data) override {
        codes.push_back(code);
        data_ = data;
        return 0;
    }
    std::vector<int> codes;
    void* data_ = nullptr;
};

// The box covers x 10 to 90 and y 10 to 30 of a 100 by 100 parent, so (20, 20) is on it and (95,
// 95) is on the parent alone. Pen events are sent to the parent, so these tests also cover their
// way down to the child.
class CheckBoxTest : public ::testing::Test {
protected:
    CheckBoxTest() {
        parent.SetBounds(0, 0, 100, 100, true);
        parent.AddChild(&box);
        box.SetBounds(10, 10, 30, 90, true);
        box.AddListener(&heard);
        box.SetText("Verse Mode");
        box.SetTextSize(12);
    }
    // The grey fill of the box is drawn.
    bool Grey() {
        // Without the clear, a FillRect from an earlier drawing would still count as grey.
        device.Clear();
        box.DrawContent();
        return !device.CallsOf("FillRect").empty();
    }

    // Declared first because the device and both widgets take its app when they are built.
    // DrawContent is handed no device, yet its calls land in the one made here for the same app.
    TestToolkit toolkit;
    platform::FakeClock clock;
    RecordingGraphicsDevice device{toolkit.app};
    Widget parent{nullptr, toolkit.app};
    CheckBoxControl box{&parent, toolkit.app};
    Heard heard;
};

// While a press lasts the box is grey with the pen over it; lifting the pen toggles it and
// reports 1342.
TEST_F(CheckBoxTest, ATapTogglesTheBoxAndTheGreyFollowsThePen) {
    parent.PenDown(20, 20);
    EXPECT_TRUE(Grey());
    parent.PenMove(95, 95);  // off the box
    EXPECT_FALSE(Grey());
    // The press outlives the pen's leaving the box, so coming back makes it grey again without a
    // new PenDown.
    parent.PenMove(21, 21);
    EXPECT_TRUE(Grey());
    parent.PenUp(21, 21);
    EXPECT_FALSE(Grey());
    EXPECT_TRUE(box.IsChecked());
    EXPECT_EQ(heard.codes, (std::vector<int>{kCheckBoxToggled}));
    EXPECT_EQ(heard.data_, &box);

    // A second tap right after, at the same place, toggles it back: it is no double tap.
    clock.Advance(100);
    parent.PenDown(21, 21);
    parent.PenUp(21, 21);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_EQ(heard.codes.size(), 2u);
}

// A toggle needs a press that begins on the box, ends on it and is still alive when the pen lifts.
// Each of the three strokes breaks one of these conditions.
TEST_F(CheckBoxTest, APressEndedElsewhereOrCancelledDoesNotToggle) {
    parent.PenDown(20, 20);
    parent.PenMove(95, 95);
    parent.PenUp(95, 95);
    parent.PenDown(95, 95);  // a stroke from elsewhere slides on
    parent.PenMove(20, 20);
    EXPECT_FALSE(Grey());
    parent.PenUp(20, 20);
    EXPECT_FALSE(box.IsChecked());
    parent.PenDown(20, 20);
    // The press ends here with the pen still down, so the PenUp that follows, though on the box,
    // has nothing to toggle.
    box.CancelPress();
    EXPECT_FALSE(Grey());
    parent.PenUp(20, 20);
    EXPECT_FALSE(box.IsChecked());
    EXPECT_TRUE(heard.codes.empty());
    box.SetChecked(true);  // set without a report
    EXPECT_TRUE(box.IsChecked());
    EXPECT_TRUE(heard.codes.empty());
}

// The first four lines are the outline, run round from its top left corner. The last four are the
// tick, its short stroke and then its long one, each drawn twice with the second line one pixel
// lower to thicken it.
TEST_F(CheckBoxTest, TheBoxTheTickAndTheLabel) {
    box.SetChecked(true);
    device.Clear();
    box.DrawContent();
    // The box from x 12 to 22, from y 10 + (20 - 12) / 2.
    EXPECT_EQ(device.CallsOf("DrawLine"),
              (std::vector<std::string>{"DrawLine 12 14 22 14", "DrawLine 22 14 22 26",
                                        "DrawLine 22 26 12 26", "DrawLine 12 26 12 14",
                                        "DrawLine 14 20 16 22", "DrawLine 14 21 16 23",
                                        "DrawLine 16 22 22 16", "DrawLine 16 23 22 17"}));
    // The label starts at x 26, 4 past the outline's right edge at 22, and at the top of the
    // bounds. The numbers after the position are the style, the text height of 12 and three flags.
    EXPECT_EQ(device.CallsOf("DrawText"),
              (std::vector<std::string>{"DrawText 26 10 0 12 0 0 0 Verse Mode"}));
    const std::string label(70, 'x');
    box.SetText(label);
    EXPECT_EQ(box.GetText().size(), CheckBoxControl::kMaxLabel);
}

// The outline grows from 10 by 12 to 20 by 24, so in a height of 40 it starts at y (40 - 24) / 2 =
// 8. The gap between the tick's doubled lines does not grow: the short stroke ends at y 24 and the
// second long line starts at y 25.
TEST_F(CheckBoxTest, TheBoxAndTickAreTwiceAsLargeAbove96Dpi) {
    platform::SetScreenDpi(192);
    box.SetBounds(0, 0, 40, 90, true);
    box.SetChecked(true);
    device.Clear();
    box.DrawContent();
    // Put back before the first ASSERT, which leaves the test when it fails and would skip the
    // reset.
    platform::SetScreenDpi(96);
    const std::vector<std::string> lines = device.CallsOf("DrawLine");
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], "DrawLine 4 8 24 8");
    EXPECT_EQ(lines[4], "DrawLine 8 20 12 24");
    EXPECT_EQ(lines[7], "DrawLine 12 25 24 13");
}

// Drawn into a real picture, the checked box shows its outline and tick in black on white.
TEST(CheckBoxPixelsTest, TheCheckedBoxIsDrawnInBlack) {
    TestToolkit toolkit;
    ImageWindowSurface window(QSize(60, 30));
    GdiGraphicsDevice device(&window, toolkit.app);
    // Height comes before width here, the reverse of QSize.
    ASSERT_EQ(device.Resize(30, 60), 0);
    CheckBoxControl box(nullptr, toolkit.app);
    box.SetBackColor(toolkit.host.colours.White());
    // The outline starts at y (29 - 12) / 2 = 8 in whole numbers, which puts the tick's long
    // stroke from (6, 16) to (12, 10). One such diagonal gives at most one pixel in each of the
    // six columns counted below, so seven pixels need the doubled line.
    box.SetBounds(0, 0, 29, 59, true);
    box.SetChecked(true);
    box.Draw(toolkit.app);
    const QImage& picture = window.Picture();
    // The outline of the box, 11 x 11 pixels from (2, 8).
    EXPECT_EQ(CountColour(picture, QRect(2, 8, 11, 1), toolkit.host.colours.Black()), 11);
    EXPECT_EQ(CountColour(picture, QRect(2, 8, 1, 11), toolkit.host.colours.Black()), 11);
    // The tick's long stroke inside it.
    EXPECT_GE(CountColour(picture, QRect(6, 10, 6, 7), toolkit.host.colours.Black()), 7);
    // No label is set, so to the right of the box only the back colour may show.
    EXPECT_EQ(CountColour(picture, QRect(40, 0, 19, 29), toolkit.host.colours.White()), 19 * 29);
}

TEST(BorderFrameTest, FrameLinesRunInsideTheBox) {
    TestToolkit toolkit;
    RecordingGraphicsDevice device(toolkit.app);
    BorderFrame frame;
    EXPECT_EQ(frame.GetWidth(), 1);
    frame.SetWidth(2);
    // A width of 2 makes two rings, the outer one first. The second has its sides at x 1 and 8 and
    // its other lines at y 1 and 19, one pixel further in.
    frame.Draw(device, 0, 0, 10, 20);
    EXPECT_EQ(device.Calls(), (std::vector<std::string>{"DrawLine 0 0 0 20", "DrawLine 9 0 9 20",
                                                        "DrawLine 0 0 9 0", "DrawLine 0 20 9 20",
                                                        "DrawLine 1 0 1 20", "DrawLine 8 0 8 20",
                                                        "DrawLine 0 1 9 1", "DrawLine 0 19 9 19"}));
    // Drawn over a widget after its content, in black.
    Widget widget(nullptr, toolkit.app);
    widget.SetBounds(0, 0, 5, 5, true);
    widget.SetDecoration(&frame);
    device.Clear();
    widget.Draw(toolkit.app);
    const std::vector<std::string>& calls = device.Calls();
    const auto line = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.rfind("DrawLine", 0) == 0;
    });
    ASSERT_NE(line, calls.end());
    // The next check reads the call before the first line, so there has to be one.
    ASSERT_NE(line, calls.begin());
    EXPECT_EQ(*(line - 1), "Fore 0x000000");
    EXPECT_EQ(*line, "DrawLine 0 0 0 5");
}

// Ten pushed lines show eight and "...", and ask for nine line heights; popping one still shows
// the ellipsis until eight remain.
TEST(TextStackTest, TenLinesShowEightAndAnEllipsis) {
    TestToolkit toolkit;
    RecordingGraphicsDevice device(toolkit.app);
    Widget parent(nullptr, toolkit.app);
    TextStackControl stack(&parent, toolkit.app);
    stack.SetLineHeight(10);
    stack.SetBounds(100, 0, 200, 200, true);
    EXPECT_EQ(stack.GetPreferredHeight(), 10);
    for (int i = 0; i < 10; ++i) {
        stack.PushLine("line " + std::to_string(i));
    }
    // A push marks the ancestors too, not just the stack.
    EXPECT_TRUE(parent.IsLayoutNeeded());
    EXPECT_EQ(stack.LineCount(), 10);
    EXPECT_EQ(stack.GetPreferredHeight(), 90);
    stack.DrawContent();
    std::vector<std::string> drawn = device.CallsOf("DrawText");
    ASSERT_EQ(drawn.size(), 9u);
    EXPECT_EQ(drawn[0], "DrawText 0 100 0 10 0 0 0 line 0");
    EXPECT_EQ(drawn[7], "DrawText 56 170 0 10 0 0 0 line 7");
    EXPECT_EQ(drawn[8], "DrawText 64 180 0 10 0 0 0 ...");

    stack.PopLine();
    device.Clear();
    stack.DrawContent();
    EXPECT_EQ(device.CallsOf("DrawText").size(), 9u);
    stack.PopLine();
    device.Clear();
    stack.DrawContent();
    drawn = device.CallsOf("DrawText");
    EXPECT_EQ(drawn.size(), 8u);
    EXPECT_EQ(stack.GetPreferredHeight(), 80);
    stack.PopLine();
    device.Clear();
    stack.DrawContent();
    drawn = device.CallsOf("DrawText");
    ASSERT_EQ(drawn.size(), 7u);
    EXPECT_EQ(drawn[6], "DrawText 48 160 0 10 0 0 0 line 6");

    stack.Clear();
    stack.PopLine();  // empty: nothing
    EXPECT_EQ(stack.LineCount(), 0);
    stack.PushLine("again");
    EXPECT_EQ(stack.GetPreferredHeight(), 10);
}

// The base class works without being derived from: it answers with an empty text even for index 0,
// which is past its end, and its report carries the source itself as data.
TEST(ItemSourceTest, TheBaseHasNoItemsAndTellsOfChanges) {
    TestToolkit toolkit;
    ItemSource source(toolkit.app);
    EXPECT_EQ(source.GetCount(), 0);
    EXPECT_TRUE(source.GetItemText(0, 0, 0).empty());
    Heard heard;
    source.AddListener(&heard);
    source.NotifyItemsChanged();
    EXPECT_EQ(heard.codes, (std::vector<int>{kItemsChanged}));
    EXPECT_EQ(heard.data_, &source);
}

}  // namespace
}  // namespace kel
