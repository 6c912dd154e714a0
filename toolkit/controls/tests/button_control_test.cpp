/*
 * Checks how buttons answer pen strokes, holds, the action key and cancelled presses, and what
 * they draw, down to the exact device calls. Pen events mostly go in through a parent widget,
 * while an event log listens to the buttons the fixture adds. The fake screen host and panes are
 * given the same log, so the order of their entries can be compared. Expected positions follow
 * from the recording device's fixed text size, 6 pixels a character and 12 high. Boxes are given
 * as top, left, bottom, right, but pen points as x, y.
 */
#include "toolkit/controls/button_control.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "store/color_table.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/collapse_button.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/controls/press_tracker.h"
#include "toolkit/controls/reference_button.h"
#include "toolkit/controls/spacer_button.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/split_container.h"
#include "toolkit/testing/fake_pane.h"
#include "toolkit/testing/fake_screen_host.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

// Writes down the events it hears: "21", "24", the command.
class EventLog final : public Listener {
public:
    explicit EventLog(std::vector<std::string>& log) : log_(log) {}
    // An entry is the code, a space and the button's hint, as in "21 go"; null data leaves the
    // code alone. The cast relies on the sender passing a ButtonControl.
    std::int32_t OnNotify(std::uint16_t code, void* data) override {
        const auto* button = static_cast<const ButtonControl*>(data);
        log_.push_back(std::to_string(code) + (button != nullptr ? " " + button->GetHint() : ""));
        return 0;
    }

private:
    // Held by reference, so the vector must outlive this listener; the fixture declares log ahead
    // of events for that.
    std::vector<std::string>& log_;
};

// The first argument numbers the stroke. Move returns true only when the pressed look changes, so
// a second move outside gives false, while Armed stays true because the pen may still come back.
TEST(PressTrackerTest, APressFollowsThePenAndEndsWithItsStroke) {
    PressTracker press;
    press.Down(1);
    EXPECT_TRUE(press.Pressed(1));
    EXPECT_TRUE(press.Move(1, false));  // out: the look changes
    EXPECT_FALSE(press.Move(1, false));
    EXPECT_TRUE(press.Armed(1));
    EXPECT_TRUE(press.Move(1, true));  // back
    EXPECT_TRUE(press.Up(1));          // a release
    EXPECT_FALSE(press.Armed(1));
    EXPECT_FALSE(press.Up(1));  // once only

    // A press whose pen went up elsewhere is not taken up again by the next stroke.
    press.Down(2);
    EXPECT_TRUE(press.Leave(2));
    EXPECT_FALSE(press.Move(3, true));
    EXPECT_FALSE(press.Pressed(3));
    EXPECT_FALSE(press.Up(3));

    // Cancel tells whether there was a press to end: true the first time, false once nothing is
    // held.
    press.Down(4);
    EXPECT_TRUE(press.Cancel());
    EXPECT_FALSE(press.Armed(4));
    EXPECT_FALSE(press.Cancel());
}

class ButtonTest : public ::testing::Test {
protected:
    ButtonTest() {
        toolkit.app.SetScreen(&screen);
        // The parent is 239 wide and 319 high, the edges that the hint tests calculate with.
        parent.SetBounds(0, 0, 319, 239, true);
    }
    // A button of the parent at the box, heard by the event log.
    template <typename B>
    B& Add(std::unique_ptr<B> button, int top, int left, int bottom, int right) {
        button->SetParent(&parent);
        parent.AddChild(button.get());
        button->SetBounds(top, left, bottom, right, true);
        button->AddListener(&events);
        // The reference is taken before the move, which leaves the pointer null. It stays valid as
        // owned grows, since the vector moves the pointers and not the buttons.
        B& made = *button;
        owned.push_back(std::move(button));
        return made;
    }
    // The box is a square from 10 to 30 both ways, so the point 20, 20 is inside it, and 50, 50 or
    // 100, 100 outside.
    ButtonControl& Plain(std::string hint, std::uint32_t command) {
        return Add(std::make_unique<ButtonControl>(toolkit.app, hint, command, 20), 10, 10, 30, 30);
    }

    TestToolkit toolkit;
    RecordingGraphicsDevice device{toolkit.app};
    std::vector<std::string> log;
    FakeScreenHost screen{log};
    EventLog events{log};
    Widget parent{nullptr, toolkit.app};
    // Declared last and so destroyed first: the buttons go while their parent, listener and app
    // still exist.
    std::vector<std::unique_ptr<ButtonControl>> owned;
};

TEST_F(ButtonTest, AHintKeepsItsFirst31Characters) {
    ButtonControl button(toolkit.app, "0123456789012345678901234567890123456789", 1, 10);
    // The 40 digits are cut after three full tens and one more 0.
    EXPECT_EQ(button.GetHint(), "0123456789012345678901234567890");
    button.SetHint("");
    EXPECT_EQ(button.GetHint(), "");
}

// Down, slide out and back, up: 21, 24, then the command once.
TEST_F(ButtonTest, APressReportsDownLeaveAndTheCommandOnRelease) {
    ButtonControl& button = Plain("go", 0x12345);
    parent.PenDown(20, 20);
    EXPECT_TRUE(button.IsPressed());
    parent.PenMove(50, 50);  // off the button
    EXPECT_FALSE(button.IsPressed());
    parent.PenMove(21, 21);  // back
    EXPECT_TRUE(button.IsPressed());
    parent.PenUp(21, 21);
    // Sliding back presses the button again without a second 21. The command 0x12345 arrives as
    // 0x2345, as OnNotify takes a 16-bit code.
    EXPECT_FALSE(button.IsPressed());
    // The command's low 16 bits.
    EXPECT_EQ(log, (std::vector<std::string>{"21 go", "24 go", std::to_string(0x2345) + " go"}));
}

TEST_F(ButtonTest, ADisabledOrNotSendingButtonSendsNoCommand) {
    ButtonControl& button = Plain("go", 7);
    // Without sending on release, the press itself is still reported, so 21 is the only entry. A
    // disabled button does not report even that.
    button.SetSendOnRelease(false);
    parent.PenDown(20, 20);
    parent.PenUp(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"21 go"}));
    log.clear();
    button.SetEnabled(false);
    parent.PenDown(20, 20);
    parent.PenUp(20, 20);
    EXPECT_TRUE(log.empty());
    // Held, a disabled button still reports the hold, without a hint.
    parent.TapAndHold(20, 20, 20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"23 go"}));
    EXPECT_FALSE(button.IsHintShown());
}

// A press that ended with the pen up elsewhere is over: a later stroke that slides onto the
// button and lifts there sends nothing.
TEST_F(ButtonTest, AStrokeFromElsewhereDoesNotTakeUpAnEndedPress) {
    ButtonControl& button = Plain("go", 7);
    parent.PenDown(20, 20);
    parent.PenMove(100, 100);
    parent.PenUp(100, 100);
    // Drops the 21 and 24 of the first stroke, so the empty log at the end speaks for the second
    // stroke alone.
    log.clear();
    parent.PenDown(100, 100);
    parent.PenMove(20, 20);
    EXPECT_FALSE(button.IsPressed());
    parent.PenUp(20, 20);
    EXPECT_TRUE(log.empty());
}

// Held near the parent's right edge, the hint ends 3 pixels before it: parent right 239, button
// left 220, a hint 50 pixels wide (the recording device's text is 6 pixels a character) is drawn
// at 186, straight onto the window, 17 below the button, in white on black.
TEST_F(ButtonTest, TheHintStaysInsideTheParentsRightEdge) {
    ButtonControl& button =
        Add(std::make_unique<ButtonControl>(toolkit.app, "", 5, 19), 10, 220, 30, 239);
    // Nine characters of 6 pixels make 54, so the hint starts at 239 - 54 - 3 = 182; its top is
    // the button's bottom, 30, plus 17, which gives 47.
    const std::string hint(9, 'h');  // 54 pixels
    button.SetHint(hint);
    device.Clear();
    parent.TapAndHold(225, 20, 225, 20);
    EXPECT_TRUE(button.IsHintShown());
    const std::vector<std::string> drawn = device.CallsOf("DrawText");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0], "DrawText 182 47 4 12 0 1 0 " + hint);
    const std::vector<std::string>& calls = device.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Text 0xffffff"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "Back 0x000000"), calls.end());
    EXPECT_EQ(log, (std::vector<std::string>{"23 " + hint}));
    EXPECT_TRUE(toolkit.app.BufferingFlag());  // put back after the drawing

    // Far from the edge the hint starts at the button's left; in the lower half of the main
    // container it goes above the button.
    screen.mainContainer = &parent;
    // With its top at 250 in a parent 319 high, the button lies in the lower half, so the hint
    // goes to 250 - 17 = 233. It is 18 pixels wide and starts at the button's left, 20, with no
    // need to shift.
    ButtonControl& low =
        Add(std::make_unique<ButtonControl>(toolkit.app, "low", 6, 19), 250, 20, 270, 39);
    device.Clear();
    parent.TapAndHold(25, 260, 25, 260);
    EXPECT_EQ(device.CallsOf("DrawText"),
              (std::vector<std::string>{"DrawText 20 233 4 12 0 1 0 low"}));
    EXPECT_TRUE(low.IsHintShown());
}

// Parent right 239, button left 220, a hint 50 wide: 220 + 50 reaches 233, so the hint is drawn
// at 239 - 50 - 3 = 186.
TEST_F(ButtonTest, TheHintOfTheExampleIsDrawnAt186) {
    // Reports 50 by 12 for whatever text it is asked to measure, a width that whole characters of
    // 6 pixels cannot give, and keeps only the x of the last text drawn.
    class FiftyWide final : public GraphicsDevice {
    public:
        using GraphicsDevice::GraphicsDevice;
        void MeasureText(std::string_view, int& height, int& width, int, int, bool, bool) override {
            height = 12;
            width = 50;
        }
        void DrawText(int x, int, std::string_view, int, int, bool, bool, bool) override {
            drawnAt = x;
        }
        int drawnAt = -1;
    } fifty(toolkit.app);
    toolkit.app.SetCurrentDevice(&fifty);
    ButtonControl& button =
        Add(std::make_unique<ButtonControl>(toolkit.app, "hint", 5, 19), 10, 220, 30, 239);
    parent.TapAndHold(225, 20, 225, 20);
    // The recording device is put back before the local one goes out of scope, so the app is not
    // left pointing at a destroyed device.
    toolkit.app.SetCurrentDevice(&device);
    EXPECT_EQ(fifty.drawnAt, 186);
    EXPECT_TRUE(button.IsHintShown());
}

// Leaving a held button whose hint is shown draws the panes again, which takes the hint away.
TEST_F(ButtonTest, LeavingAButtonWithItsHintShownRedrawsThePanes) {
    ButtonControl& button = Plain("hint", 9);
    parent.PenDown(20, 20);
    parent.TapAndHold(20, 20, 20, 20);
    EXPECT_TRUE(button.IsHintShown());
    // Clears the 21 and 23 of the press and hold. What remains shows the order on leaving: the
    // screen host redraws the panes first, and then the button reports 24.
    log.clear();
    parent.PenMove(100, 100);
    EXPECT_FALSE(button.IsHintShown());
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"RedrawPanesOverHint", "24 hint"}));
}

TEST_F(ButtonTest, ACancelledPressEndsItAndReportsTheHoldEndWhenAsked) {
    ButtonControl& button = Plain("c", 9);
    // The hold end, 25, is reported on request only. The cancelled press gives neither a 24 nor a
    // command, and the pen up that follows finds no press to release.
    button.SetReportHoldEnd(true);
    parent.PenDown(20, 20);
    log.clear();
    device.Clear();
    button.CancelPress();
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(log, (std::vector<std::string>{"25 c"}));
    EXPECT_FALSE(device.CallsOf("Flush").empty());  // drawn again, no longer pressed
    parent.PenUp(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"25 c"}));
}

TEST_F(ButtonTest, TheActionKeySendsTheCommand) {
    ButtonControl& button = Plain("k", 44);
    EXPECT_TRUE(button.HandleFocusEvent(kFocusAction, 0, nullptr, false));
    // Gaining the focus sets the frame but returns false and sends nothing, so the log holds only
    // the action key's command.
    EXPECT_FALSE(button.HandleFocusEvent(kFocusGained, 0, nullptr, false));
    EXPECT_TRUE(button.HasFocusFrame());
    EXPECT_EQ(log, (std::vector<std::string>{"44 k"}));
}

TEST_F(ButtonTest, PaneColoursComeFromTheActivePaneOrTheFirst) {
    CeHostServices services(nullptr, toolkit.app);
    SplitContainer* panes = services.CreateSplitContainer();
    // The button gets colours of its own that differ from those of both panes, so each expected
    // value shows which source answered.
    ButtonControl& button = Plain("p", 1);
    button.SetForeColor(0x111111);
    button.SetBackColor(0x222222);
    EXPECT_EQ(button.GetBackColor(), 0x222222u);  // no panes yet
    FakePane* first =
        static_cast<FakePane*>(panes->AddPane(std::make_unique<FakePane>(toolkit.app, "a", log)));
    FakePane* second =
        static_cast<FakePane*>(panes->AddPane(std::make_unique<FakePane>(toolkit.app, "b", log)));
    first->SetBackColor(0x0000AA);
    first->SetForeColor(0x0000BB);
    second->SetBackColor(0x00CC00);
    EXPECT_EQ(button.GetBackColor(), 0x0000AAu);  // the active one
    EXPECT_EQ(button.GetForeColor(), 0x0000BBu);
    // With no active pane the colour comes from the container's first child, which here is the
    // pane added second: 0x00CC00, not the 0x0000AA of the one added first.
    panes->SetActivePane(nullptr);
    EXPECT_EQ(button.GetBackColor(), 0x00CC00u);  // the first child
    button.SetUsePaneColors(false);
    EXPECT_EQ(button.GetBackColor(), 0x222222u);
}

TEST_F(ButtonTest, AButtonDrawsItsFaceFrameAndPressedLooks) {
    ButtonControl& button = Plain("f", 1);
    button.SetUsePaneColors(false);
    button.SetBackColor(0x123456);
    // A border of 2 is drawn as two one-pixel frames, the outer from 10 to 30 and the inner from
    // 11 to 29, with four lines each.
    button.SetBorderWidth(2);
    device.Clear();
    button.DrawContent();
    EXPECT_EQ(device.CallsOf("FillRect"), (std::vector<std::string>{"FillRect 10 10 30 30"}));
    EXPECT_EQ(device.CallsOf("DrawLine"),
              (std::vector<std::string>{"DrawLine 10 10 30 10", "DrawLine 10 30 30 30",
                                        "DrawLine 10 10 10 30", "DrawLine 30 10 30 30",
                                        "DrawLine 11 11 29 11", "DrawLine 11 29 29 29",
                                        "DrawLine 11 11 11 29", "DrawLine 29 11 29 29"}));
    device.Clear();
    // The pressed face starts inside the border at the left and top, 10 + 2 = 12, but runs to the
    // full right and bottom, 30. Like the pressed edge below, it leaves the fore colour black for
    // whatever is drawn next.
    button.FillPressedFace();
    EXPECT_EQ(device.Calls(),
              (std::vector<std::string>{"Fore 0x646464", "FillRect 12 12 30 30", "Fore 0x000000"}));
    device.Clear();
    button.DrawPressedEdge();
    EXPECT_EQ(device.Calls(),
              (std::vector<std::string>{
                  "Fore 0xaaaaaa", "DrawLine 10 10 10 29", "DrawLine 10 10 29 10", "Fore 0xffffff",
                  "DrawLine 10 29 29 29", "DrawLine 29 10 29 29", "Fore 0x000000"}));
}

// A caption wider than its button is cut from its end to what fits, never below one character.
TEST_F(ButtonTest, ACaptionIsShortenedToFitKeepingACharacter) {
    CaptionButton& caption =
        Add(std::make_unique<CaptionButton>(toolkit.app, "Genesis", "g", 3, 40), 0, 0, 20, 40);
    caption.SetUsePaneColors(false);
    struct Case {
        int width;
        const char* shown;
    };
    // 6 pixels a character, the padding of 2 taken from the box.
    const Case cases[] = {{40, "Genesi"}, {44, "Genesis"}, {14, "Ge"}, {3, "G"}, {0, "G"}};
    for (const Case& c : cases) {
        int height = 0;
        int width = 0;
        EXPECT_EQ(caption.FittedCaption(c.width, height, width), c.shown) << c.width;
    }
    device.Clear();
    caption.DrawContent();
    const std::vector<std::string> drawn = device.CallsOf("DrawText");
    ASSERT_EQ(drawn.size(), 1u);
    // Bottom-aligned: 20 - 2 - 12; bold 12.
    EXPECT_EQ(drawn[0], "DrawText 2 6 4 12 0 0 0 Genesi");
    // The natural width is that of the whole caption, not of the shortened one on show: seven
    // characters with the padding on both sides. The height counts the padding once.
    EXPECT_EQ(caption.GetNaturalWidth(), 7 * 6 + 4);
    EXPECT_EQ(caption.GetNaturalHeight(), 12 + 2);

    const std::string longText(70, 'x');
    caption.SetCaption(longText);
    EXPECT_EQ(caption.GetCaption().size(), CaptionButton::kMaxCaption);
}

// Metrics given as at 96 dpi are doubled above it: the font the caption is drawn in, its
// paddings and so where it is drawn and how high the button wants to be.
TEST_F(ButtonTest, ScreenMetricsDoubleAbove96Dpi) {
    CaptionButton& caption =
        Add(std::make_unique<CaptionButton>(toolkit.app, "Go", "go", 3, 40), 0, 0, 40, 60);
    struct Case {
        int dpi;
        const char* drawn;
        int naturalHeight;
    };
    // Bottom-aligned: 40 - padding - 12 (the recording device's text height).
    const Case cases[] = {{96, "DrawText 3 27 4 10 0 0 0 Go", 12 + 1},
                          {120, "DrawText 6 26 4 20 0 0 0 Go", 12 + 2},
                          {192, "DrawText 6 26 4 20 0 0 0 Go", 12 + 2}};
    for (const Case& c : cases) {
        platform::SetScreenDpi(c.dpi);
        // The scale is applied when the metrics are set, so the later return to 96 does not undo
        // it. That return also keeps the changed dpi from reaching other tests.
        caption.SetScreenMetrics(10, 3, 1);
        platform::SetScreenDpi(96);
        device.Clear();
        caption.DrawCaption();
        EXPECT_EQ(device.CallsOf("DrawText"), std::vector<std::string>{c.drawn}) << c.dpi;
        EXPECT_EQ(caption.GetNaturalHeight(), c.naturalHeight) << c.dpi;
    }
}

TEST_F(ButtonTest, ACaptionIsAligned) {
    CaptionButton& caption =
        Add(std::make_unique<CaptionButton>(toolkit.app, "ab", "", 3, 40), 10, 0, 40, 60);
    struct Case {
        int align;
        int verticalAlign;
        const char* at;
    };
    // The text is 12 by 12 in a box 60 wide, from 10 to 40 down. Far gives 60 - 2 - 12 = 46 and
    // centre (60 - 12) / 2 = 24; downwards, top gives 10 + 2 = 12, centre 10 + (30 - 12) / 2 = 19
    // and bottom 40 - 2 - 12 = 26.
    const Case cases[] = {{0, kAlignTop, "DrawText 2 12 "},
                          {kAlignFar, kAlignCentre, "DrawText 46 19 "},
                          {kAlignCentre, kAlignBottom, "DrawText 24 26 "}};
    for (const Case& c : cases) {
        caption.SetTextAlign(c.align);
        caption.SetVerticalAlign(c.verticalAlign);
        device.Clear();
        caption.DrawCaption();
        ASSERT_EQ(device.CallsOf("DrawText").size(), 1u);
        // Only the start of the call is compared; the space that ends each expected text keeps 12
        // from matching 120.
        EXPECT_EQ(device.CallsOf("DrawText")[0].substr(0, std::string(c.at).size()), c.at);
    }
}

// Latched and pressed, a caption is white on the dark pressed face; not latched, it keeps its
// colours over the pressed edge.
TEST_F(ButtonTest, APressedCaptionShowsTheFaceOrTheEdge) {
    CaptionButton& caption =
        Add(std::make_unique<CaptionButton>(toolkit.app, "Go", "go", 3, 40), 0, 0, 20, 40);
    caption.SetUsePaneColors(false);
    caption.SetForeColor(0x000080);
    caption.SetBackColor(0xC0C0C0);
    caption.SetLatched(true);
    parent.PenDown(5, 5);
    device.Clear();
    caption.DrawCaption();
    std::vector<std::string> calls = device.Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "FillRect 0 0 40 20"), calls.end());
    // Counted from the end, because the text colour, the back colour and the text itself are the
    // last three calls, however many the face takes before them.
    EXPECT_EQ(calls[calls.size() - 3], "Text 0xffffff");
    EXPECT_EQ(calls[calls.size() - 2], "Back 0x646464");

    // No pen up has come, so the button is still pressed and the latch is the only thing that
    // changes.
    caption.SetLatched(false);
    device.Clear();
    caption.DrawCaption();
    EXPECT_FALSE(device.CallsOf("DrawLine").empty());
    EXPECT_TRUE(device.CallsOf("FillRect").empty());
    calls = device.Calls();
    EXPECT_EQ(calls[calls.size() - 3], "Text 0x000080");
}

TEST_F(ButtonTest, AnImageIsPlacedByItsAlignments) {
    ImageButton& image =
        Add(std::make_unique<ImageButton>(toolkit.app, 8188, "i", 1, 16, 12, 14), 0, 0, 21, 17);
    struct Case {
        int hAlign;
        int vAlign;
        int x;
        int y;
    };
    // The image is 12 by 14 in a box 17 wide and 21 high, which leaves 5 and 7 pixels over. Far
    // takes all of that, and centre takes half rounded down, 2 and 3.
    const Case cases[] = {
        {0, 0, 0, 0}, {kAlignFar, kAlignFar, 5, 7}, {kAlignCentre, kAlignCentre, 2, 3}};
    for (const Case& c : cases) {
        image.SetHAlign(c.hAlign);
        image.SetVAlign(c.vAlign);
        EXPECT_EQ(image.ImageX(), c.x);
        EXPECT_EQ(image.ImageY(), c.y);
    }
    // The loop leaves the image centred, hence the 2 3 in both drawing calls below.
    image.SetDrawAsIcon(false);
    device.Clear();
    image.DrawContent();
    EXPECT_EQ(device.CallsOf("DrawBitmap"),
              (std::vector<std::string>{"DrawBitmap 2 3 12 14 8188 0"}));
    image.SetDrawAsIcon(true);
    device.Clear();
    image.DrawContent();
    EXPECT_EQ(device.CallsOf("DrawIcon"), (std::vector<std::string>{"DrawIcon 2 3 12 14 8188"}));

    // Pressed and not latched: only the edge over the image that is there.
    parent.PenDown(3, 3);
    device.Clear();
    image.DrawContent();
    EXPECT_TRUE(device.CallsOf("DrawIcon").empty());
    EXPECT_TRUE(device.CallsOf("FillRect").empty());
    EXPECT_EQ(device.CallsOf("DrawLine").size(), 4u);
}

TEST_F(ButtonTest, TheCollapseTrianglePointsItsWay) {
    // The triangle has as many rows as the box is high, here 3. It starts with a single point at
    // the middle, x 10, on the edge it points to, and each further row is one pixel longer at both
    // ends.
    CollapseButton& arrow =
        Add(std::make_unique<CollapseButton>(toolkit.app, 21231, 16), 100, 0, 103, 20);
    arrow.SetUsePaneColors(false);
    arrow.SetForeColor(0xFFFFFF);
    EXPECT_EQ(arrow.GetDirection(), kArrowUp);
    device.Clear();
    arrow.DrawContent();
    EXPECT_EQ(device.CallsOf("DrawLine"),
              (std::vector<std::string>{"DrawLine 10 100 10 100", "DrawLine 9 101 11 101",
                                        "DrawLine 8 102 12 102"}));
    arrow.SetDirection(kArrowDown);
    device.Clear();
    arrow.DrawContent();
    EXPECT_EQ(device.CallsOf("DrawLine"),
              (std::vector<std::string>{"DrawLine 10 103 10 103", "DrawLine 9 102 11 102",
                                        "DrawLine 8 101 12 101"}));
    // Sideways, the box width of 2 sets the number of columns. The point is at the right edge, 52,
    // halfway down at y 10.
    CollapseButton& side =
        Add(std::make_unique<CollapseButton>(toolkit.app, 21231, 4), 0, 50, 20, 52);
    side.SetDirection(kArrowRight);
    device.Clear();
    side.DrawContent();
    EXPECT_EQ(device.CallsOf("DrawLine"),
              (std::vector<std::string>{"DrawLine 52 10 52 10", "DrawLine 51 9 51 11"}));
}

TEST_F(ButtonTest, ASpacerTakesNoPenAndNoFocus) {
    SpacerButton& spacer = Add(std::make_unique<SpacerButton>(toolkit.app, 8), 0, 0, 20, 8);
    // The spacer's handlers return true, so the pen counts as handled, yet its listener hears
    // nothing.
    EXPECT_TRUE(parent.PenDown(4, 4));
    EXPECT_TRUE(parent.PenUp(4, 4));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(spacer.IsFocusSkipped());
    EXPECT_EQ(spacer.GetNaturalHeight(), 0);
}

class ReferenceButtonTest : public ButtonTest {
protected:
    // The three numbers after the hint are commands; the second, 10123, is the one a tap on the
    // chapter part sends.
    ReferenceButton& Reference(int top, int left, int bottom, int right) {
        return Add(std::make_unique<ReferenceButton>(toolkit.app, "ref", 7802, 10123, 10124, 20),
                   top, left, bottom, right);
    }
};

// With the split flag "1 John 3:16" shows "1 John", " 3:" and "16", side by side.
TEST_F(ReferenceButtonTest, AReferenceIsShownInItsThreeParts) {
    ReferenceButton& reference = Reference(0, 0, 16, 120);
    // The text is split at its last space, as the book name has one too. The space and the
    // separator stay with the chapter.
    screen.location = {"1 John 3:16", true};
    reference.UpdateText();
    EXPECT_EQ(reference.PartMode(), ReferenceButton::kThreeParts);
    EXPECT_EQ(reference.BookPart().GetCaption(), "1 John");
    EXPECT_EQ(reference.ChapterPart().GetCaption(), " 3:");
    EXPECT_EQ(reference.VersePart().GetCaption(), "16");
    // The parts get their places when the button draws, so the edges can be checked only after
    // this. "1 John" takes 36 + 4 = 40, and " 3:" takes 18 + 4 = 22 and ends at 62.
    reference.Draw(toolkit.app);
    // Natural widths (6 a character and 2 of padding each side) from the left, the verse to the
    // end.
    EXPECT_EQ(reference.BookPart().Left(), 0);
    EXPECT_EQ(reference.BookPart().Right(), 40);
    EXPECT_EQ(reference.ChapterPart().Left(), 40);
    EXPECT_EQ(reference.ChapterPart().Right(), 62);
    EXPECT_EQ(reference.VersePart().Left(), 62);
    EXPECT_EQ(reference.VersePart().Right(), 120);
    EXPECT_EQ(reference.ChildCount(), 3);

    // A tap on a part sends that part's command to the button's listeners.
    log.clear();
    parent.PenDown(50, 8);
    parent.PenUp(50, 8);
    EXPECT_EQ(log, (std::vector<std::string>{"21 ref", "10123 ref"}));
}

TEST_F(ReferenceButtonTest, OtherLocationsShowInTheBookPartAlone) {
    ReferenceButton& reference = Reference(0, 0, 16, 120);
    struct Case {
        const char* text;
        bool splittable;
        int mode;
        const char* mapWidth;
        const char* shown;
    };
    const Case cases[] = {
        {"Chapter One", false, 1, "", "Chapter One"},
        {"", false, 1, "", "Doc. Chooser"},
        {"Genesis", true, 1, "", "Genesis"},         // nothing to split at
        {"Psalm 23:", true, 1, "", "Psalm 23:"},     // nothing after the separator
        {"Jude:5", true, 1, "", "Jude:5"},           // no space before it
        {"1 John 3:16", true, 6, "12 Km", "12 Km"},  // a map
    };
    // One button goes through all the cases, so each also shows that nothing of the previous text
    // or mode is left over. In mode 6 the map width replaces even a location that could be split.
    for (const Case& c : cases) {
        screen.location = {c.text, c.splittable};
        screen.documentMode = c.mode;
        screen.mapWidth = c.mapWidth;
        reference.UpdateText();
        EXPECT_EQ(reference.PartMode(), ReferenceButton::kOnePart) << c.shown;
        EXPECT_EQ(reference.BookPart().GetCaption(), c.shown);
        reference.Draw(toolkit.app);
        EXPECT_EQ(reference.ChildCount(), 1) << c.shown;
        EXPECT_EQ(reference.BookPart().Right(), 120);
        // Alone, the book part has a padding of 4 in place of the 2 it has beside the others.
        EXPECT_EQ(reference.BookPart().GetHorizontalPadding(), 4);
    }
}

TEST_F(ReferenceButtonTest, ATallButtonStacksItsParts) {
    ReferenceButton& reference = Reference(0, 0, 60, 20);
    // Each part is given the preferred height of 16, and the verse takes the rest, from 32 to 60.
    // The comma in "Gen 1,2" separates chapter and verse just as a colon does.
    reference.SetPreferredHeight(16);
    screen.location = {"Gen 1,2", true};
    reference.UpdateText();
    reference.Draw(toolkit.app);
    EXPECT_EQ(reference.ChapterPart().GetCaption(), " 1,");
    EXPECT_EQ(reference.BookPart().Top(), 0);
    EXPECT_EQ(reference.BookPart().Bottom(), 16);
    EXPECT_EQ(reference.ChapterPart().Top(), 16);
    EXPECT_EQ(reference.VersePart().Top(), 32);
    EXPECT_EQ(reference.VersePart().Bottom(), 60);
    EXPECT_EQ(reference.BookPart().GetVerticalAlign(), kAlignTop);
}

TEST_F(ReferenceButtonTest, WhatIsSetOnTheButtonReachesItsParts) {
    ReferenceButton& reference = Reference(0, 0, 16, 120);
    reference.SetBackColor(0xC0C0C0);
    reference.SetFontSize(20);
    reference.SetFontStyle(0);
    reference.SetUsePaneColors(false);
    reference.SetHint("where");
    // The parts are buttons of their own with their own settings, so each value set on the outer
    // button is read back from all three.
    for (CaptionButton* part :
         {&reference.BookPart(), &reference.ChapterPart(), &reference.VersePart()}) {
        EXPECT_EQ(part->GetBackColor(), 0xC0C0C0u);
        EXPECT_EQ(part->GetFontSize(), 20);
        EXPECT_EQ(part->GetFontStyle(), 0);
        EXPECT_FALSE(part->UsesPaneColors());
        EXPECT_EQ(part->GetHint(), "where");
    }
    reference.SetVisible(false, 0);
    EXPECT_FALSE(reference.VersePart().IsVisible());
}

}  // namespace
}  // namespace kel
