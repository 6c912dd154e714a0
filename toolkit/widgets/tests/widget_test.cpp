#include "toolkit/widgets/widget.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "store/color_table.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

// Writes down the events it handles into a shared log, and draws a line of its own so that the
// order of drawing shows in the device's calls.
class LoggingWidget : public Widget {
public:
    LoggingWidget(Widget* parent, ToolkitApp& app, std::string name, std::vector<std::string>& log)
        : Widget(parent, app), name_(std::move(name)), log_(log) {}

    bool OnPenDown(int x, int y) override { return Log("down", x, y); }
    bool OnDoubleTap(int x, int y) override { return Log("double", x, y); }
    bool OnPenUp(int x, int y) override { return Log("up", x, y); }
    bool OnPenMove(int x, int y) override { return Log("move", x, y); }
    void PenLeave(int x, int y) override {
        Log("leave", x, y);
        Widget::PenLeave(x, y);
    }
    int Arrange() override {
        ++arranged;
        return 0;
    }
    void DrawContent() override {
        if (GraphicsDevice* device = App().CurrentDevice()) {
            device->DrawLine(Left(), Top(), Left(), Top());
        }
        log_.push_back(name_ + " content");
    }

    bool handles = true;
    int arranged = 0;

private:
    bool Log(const char* what, int x, int y) {
        log_.push_back(name_ + " " + what + " " + std::to_string(x) + "," + std::to_string(y));
        return handles;
    }

    std::string name_;
    std::vector<std::string>& log_;
};

class WidgetTest : public ::testing::Test {
protected:
    // A widget with its box, kept by the test; with a parent, that parent's newest child.
    LoggingWidget& Make(Widget* parent, std::string name, int top, int left, int bottom, int right) {
        widgets.push_back(std::make_unique<LoggingWidget>(parent, toolkit.app, std::move(name), log));
        if (parent != nullptr) {
            parent->AddChild(widgets.back().get());
        }
        widgets.back()->SetBounds(top, left, bottom, right, true);
        return *widgets.back();
    }

    TestToolkit toolkit;
    platform::FakeClock clock;
    std::vector<std::string> log;
    std::vector<std::unique_ptr<LoggingWidget>> widgets;
};

// Taps inside the tolerance and time make a double tap; the tick is reset after it.
TEST_F(WidgetTest, DoubleTapsNeedTwoTapsWithinFivePixelsAndTheTime) {
    toolkit.app.SetDoubleTapTime(500);
    struct Tap {
        int x;
        int y;
        std::uint32_t after;  // milliseconds after the tap before
        const char* gives;
    };
    struct Case {
        const char* name;
        std::vector<Tap> taps;
    };
    const Case cases[] = {
        {"4 px apart, then a third",
         {{50, 50, 1000, "down"}, {54, 50, 100, "double"}, {54, 50, 100, "down"}}},
        {"exactly 5 px apart", {{50, 50, 1000, "down"}, {55, 50, 100, "down"}, {55, 55, 100, "down"}}},
        {"4 px on both axes", {{50, 50, 1000, "down"}, {46, 54, 100, "double"}}},
        {"at the double-tap time", {{50, 50, 1000, "down"}, {50, 50, 500, "double"}}},
        {"past the double-tap time", {{50, 50, 1000, "down"}, {50, 50, 501, "down"}}},
    };
    for (const Case& c : cases) {
        LoggingWidget widget(nullptr, toolkit.app, "w", log);
        widget.SetBounds(0, 0, 100, 100, true);
        log.clear();
        std::vector<std::string> expected;
        for (const Tap& tap : c.taps) {
            clock.Advance(tap.after);
            widget.PenDown(tap.x, tap.y);
            widget.PenUp(tap.x, tap.y);
            expected.push_back(std::string("w ") + tap.gives + " " + std::to_string(tap.x) + "," +
                               std::to_string(tap.y));
            expected.push_back("w up " + std::to_string(tap.x) + "," + std::to_string(tap.y));
        }
        EXPECT_EQ(log, expected) << c.name;
    }
}

// Right after start-up (tick 0) there is no earlier tap to pair the first one with, even at the
// point (0, 0) where no tap has been.
TEST_F(WidgetTest, TheFirstTapIsNeverADoubleTap) {
    toolkit.app.SetDoubleTapTime(500);
    LoggingWidget& widget = Make(nullptr, "w", 0, 0, 100, 100);
    widget.PenDown(0, 0);
    clock.Advance(10);
    widget.PenDown(1, 1);
    clock.Advance(10);
    widget.PenDown(1, 1);  // after a double tap, a tap of its own
    EXPECT_EQ(log, (std::vector<std::string>{"w down 0,0", "w double 1,1", "w down 1,1"}));
}

// The clock wraps after 49.7 days; taps on either side of the wrap are still near in time.
TEST_F(WidgetTest, ADoubleTapSurvivesTheClockWrapping) {
    toolkit.app.SetDoubleTapTime(500);
    LoggingWidget& widget = Make(nullptr, "w", 0, 0, 100, 100);
    clock.Advance(std::numeric_limits<std::uint32_t>::max() - 99);
    widget.PenDown(10, 10);
    clock.Advance(300);  // past the wrap
    widget.PenDown(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"w down 10,10", "w double 10,10"}));
}

TEST_F(WidgetTest, ATapOnASharedEdgeGoesToTheChildAddedLast) {
    LoggingWidget& parent = Make(nullptr, "parent", 0, 0, 100, 100);
    LoggingWidget& first = Make(&parent, "first", 0, 0, 50, 100);
    LoggingWidget& second = Make(&parent, "second", 50, 0, 100, 100);
    parent.PenDown(10, 50);
    EXPECT_EQ(log, (std::vector<std::string>{"second down 10,50"}));
    EXPECT_EQ(parent.Capture(), &second);
    log.clear();
    parent.PenDown(10, 40);
    EXPECT_EQ(log, (std::vector<std::string>{"second leave 10,40", "first down 10,40"}));
    EXPECT_EQ(parent.Capture(), &first);
    // An invisible child is passed over: the parent takes the tap itself.
    second.SetVisible(false, 0);
    log.clear();
    clock.Advance(1000);
    parent.PenDown(10, 60);
    EXPECT_EQ(log, (std::vector<std::string>{"parent down 10,60"}));
    EXPECT_EQ(parent.Capture(), &parent);
}

TEST_F(WidgetTest, APenUpOutsideEveryWidgetReachesTheCapturingChildAsPenLeave) {
    LoggingWidget& parent = Make(nullptr, "parent", 0, 0, 100, 100);
    Make(&parent, "child", 10, 10, 20, 20);
    parent.PenDown(15, 15);
    parent.PenUp(500, 500);
    EXPECT_EQ(log, (std::vector<std::string>{"child down 15,15", "child leave 500,500"}));
    EXPECT_EQ(parent.Capture(), nullptr);
    EXPECT_EQ(toolkit.app.PenNesting(), 0);
}

TEST_F(WidgetTest, ALiftedPenEndsTheCaptureAtTheNextTick) {
    LoggingWidget& parent = Make(nullptr, "parent", 0, 0, 100, 100);
    LoggingWidget& child = Make(&parent, "child", 10, 10, 20, 20);
    parent.PenDown(15, 15);
    PenState pen{30, 40, true};
    parent.Tick(&pen);
    EXPECT_EQ(parent.Capture(), &child);
    pen.penDown = false;
    parent.Tick(&pen);
    EXPECT_EQ(parent.Capture(), nullptr);
    EXPECT_EQ(log.back(), "child leave 30,40");
}

TEST_F(WidgetTest, TheSameBoxWithNoLayoutPendingIsIgnored) {
    LoggingWidget widget(nullptr, toolkit.app, "w", log);
    widget.SetBounds(0, 0, 10, 10, true);
    EXPECT_EQ(widget.arranged, 1);
    widget.SetBounds(0, 0, 10, 10, true);
    EXPECT_EQ(widget.arranged, 1);
    widget.SetBounds(0, 0, 10, 11, false);  // apply off
    EXPECT_EQ(widget.arranged, 1);
    EXPECT_EQ(widget.Right(), 10);
    widget.SetBounds(0, 0, 10, 11, true);
    EXPECT_EQ(widget.arranged, 2);
    EXPECT_EQ(widget.Height(), 10);  // bottom - top: the edges are inclusive
}

// Children first (the one added last first), then the content, the decoration and the focus
// frame; the outermost draw begins and flushes the widget's box.
TEST_F(WidgetTest, DrawingGoesChildrenContentDecorationFocusFrameThenFlush) {
    RecordingGraphicsDevice device(toolkit.app);
    class Frame final : public WidgetDecoration {
    public:
        void Draw(GraphicsDevice& d, int left, int top, int right, int bottom) override {
            d.DrawRectangle(left, top, right, bottom);
        }
    } frame;
    LoggingWidget& parent = Make(nullptr, "parent", 0, 0, 99, 49);
    Make(&parent, "a", 1, 1, 10, 10);
    Make(&parent, "b", 20, 20, 30, 30);
    parent.SetBackColor(0x112233);
    parent.SetDecoration(&frame);
    parent.HandleFocusEvent(kFocusGained, 0, nullptr, false);
    parent.Draw(toolkit.app);

    EXPECT_EQ(log, (std::vector<std::string>{"b content", "a content", "parent content"}));
    const std::vector<std::string>& calls = device.Calls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front(), "BeginDraw");
    EXPECT_EQ(calls.back(), "Flush 0 0 99 49");
    // The parent's background first, in its back colour; the children inherit it.
    const std::vector<std::string> fills = device.CallsOf("FillRect");
    EXPECT_EQ(fills, (std::vector<std::string>{"FillRect 0 0 49 99", "FillRect 20 20 30 30",
                                               "FillRect 1 1 10 10"}));
    const std::vector<std::string> lines = device.CallsOf("DrawLine");
    // b's dot, a's dot, the parent's dot, then the 12 lines of the focus frame.
    ASSERT_EQ(lines.size(), 3u + 12u);
    EXPECT_EQ(lines[0], "DrawLine 20 20 20 20");
    EXPECT_EQ(lines[1], "DrawLine 1 1 1 1");
    EXPECT_EQ(lines[2], "DrawLine 0 0 0 0");
    EXPECT_EQ(lines[3], "DrawLine 0 99 49 99");  // the bottom edge first
    EXPECT_EQ(lines[14], "DrawLine 0 2 49 2");
    EXPECT_EQ(device.CallsOf("DrawRectangle"), (std::vector<std::string>{"DrawRectangle 0 0 49 99"}));
    // The frame is drawn in the accent colour, after the decoration's black.
    const std::vector<std::string> fores = device.CallsOf("Fore");
    ASSERT_GE(fores.size(), 2u);
    EXPECT_EQ(fores[fores.size() - 2], "Fore 0x000000");
    EXPECT_EQ(fores.back(), "Fore 0xff1414");
    EXPECT_EQ(toolkit.app.DrawNesting(), 0);
    EXPECT_FALSE(parent.IsDirty());
}

TEST_F(WidgetTest, AWidgetThatDrawsItselfDrawsNoChildrenAndNothingAboveItFills) {
    RecordingGraphicsDevice device(toolkit.app);
    LoggingWidget& root = Make(nullptr, "root", 0, 0, 50, 50);
    LoggingWidget& self = Make(&root, "self", 0, 0, 40, 40);
    LoggingWidget& inner = Make(&self, "inner", 0, 0, 10, 10);
    self.SetChildDrawMode(1);
    root.Draw(toolkit.app);
    EXPECT_EQ(log, (std::vector<std::string>{"self content", "root content"}));
    EXPECT_EQ(device.CallsOf("FillRect").size(), 2u);

    EXPECT_TRUE(root.UpdateSelfDrawnFlag());
    EXPECT_TRUE(self.IsSelfDrawnBelow());
    EXPECT_FALSE(inner.IsSelfDrawnBelow());
    device.Clear();
    root.MarkDirty(true);
    root.Draw(toolkit.app);
    EXPECT_TRUE(device.CallsOf("FillRect").empty());
}

TEST_F(WidgetTest, PaintAllDrawsTheContentBeforeTheChildren) {
    RecordingGraphicsDevice device(toolkit.app);
    LoggingWidget& parent = Make(nullptr, "parent", 0, 0, 50, 50);
    Make(&parent, "child", 0, 0, 10, 10);
    parent.RedrawNow(true);
    EXPECT_EQ(log, (std::vector<std::string>{"parent content", "child content"}));
    EXPECT_EQ(device.Calls().front(), "BeginDraw");
    EXPECT_EQ(device.Calls().back(), "Flush 0 0 50 50");

    // Unbuffered: straight to the window, the buffering flag put back after.
    device.Clear();
    parent.RedrawNow(false);
    EXPECT_EQ(device.Calls().back(), "EndDraw");
    EXPECT_TRUE(device.CallsOf("Flush").empty());
    EXPECT_TRUE(toolkit.app.BufferingFlag());
}

TEST_F(WidgetTest, ColoursAreInheritedUpToTheColourTablesWhite) {
    LoggingWidget root(nullptr, toolkit.app, "root", log);
    LoggingWidget child(&root, toolkit.app, "child", log);
    EXPECT_EQ(root.GetBackColor(), toolkit.host.colours.White());
    EXPECT_EQ(child.GetBackColor(), toolkit.host.colours.White());
    root.SetBackColor(0x123456);
    EXPECT_EQ(child.GetBackColor(), 0x123456u);
    child.SetBackColor(0x654321);
    EXPECT_FALSE(child.GetInheritBackColor());
    EXPECT_EQ(child.GetBackColor(), 0x654321u);

    root.SetForeColor(0x00FF00);
    EXPECT_EQ(child.GetForeColor(), 0u);  // the fore colour is not inherited unless asked
    child.SetInheritForeColor(true);
    EXPECT_EQ(child.GetForeColor(), 0x00FF00u);
}

// A widget that goes leaves no pointer to itself behind, in its parent or in its children.
TEST_F(WidgetTest, AWidgetThatGoesLeavesItsParentAndItsChildren) {
    auto parent = std::make_unique<LoggingWidget>(nullptr, toolkit.app, "parent", log);
    auto child = std::make_unique<LoggingWidget>(parent.get(), toolkit.app, "child", log);
    auto grandchild = std::make_unique<LoggingWidget>(child.get(), toolkit.app, "grandchild", log);
    parent->AddChild(child.get());
    child->AddChild(grandchild.get());
    parent->SetBounds(0, 0, 50, 50, true);
    child->SetBounds(0, 0, 50, 50, true);
    parent->PenDown(5, 5);
    EXPECT_EQ(parent->Capture(), child.get());

    child.reset();
    EXPECT_EQ(parent->ChildCount(), 0);
    EXPECT_EQ(parent->Capture(), nullptr);
    EXPECT_EQ(grandchild->GetParent(), nullptr);
    grandchild->SetInheritForeColor(true);
    EXPECT_EQ(grandchild->GetBackColor(), toolkit.host.colours.White());
    parent->PenUp(5, 5);
}

TEST_F(WidgetTest, FocusEventsTurnTheFocusFrameOnAndOff) {
    LoggingWidget widget(nullptr, toolkit.app, "w", log);
    EXPECT_FALSE(widget.HandleFocusEvent(kFocusGained, kFocusUp, nullptr, true));
    EXPECT_TRUE(widget.HasFocusFrame());
    EXPECT_FALSE(widget.HandleFocusEvent(kFocusAction, 0, nullptr, true));
    EXPECT_TRUE(widget.HasFocusFrame());
    EXPECT_FALSE(widget.HandleFocusEvent(kFocusLost, 0, nullptr, true));
    EXPECT_FALSE(widget.HasFocusFrame());
}

TEST_F(WidgetTest, TapAndHoldGoesToTheChildUnderBothPoints) {
    LoggingWidget parent(nullptr, toolkit.app, "parent", log);
    class HoldWidget final : public Widget {
    public:
        using Widget::Widget;
        bool OnTapAndHold(int, int, int, int) override { return ++held > 0; }
        int held = 0;
    };
    HoldWidget child(&parent, toolkit.app);
    parent.AddChild(&child);
    parent.SetBounds(0, 0, 100, 100, true);
    child.SetBounds(10, 10, 20, 20, true);
    EXPECT_TRUE(parent.TapAndHold(12, 12, 13, 13));
    EXPECT_EQ(child.held, 1);
    EXPECT_FALSE(parent.TapAndHold(12, 12, 50, 50));  // the pen moved off the child
    EXPECT_EQ(child.held, 1);
    EXPECT_FALSE(parent.TapAndHold(12, 12, 500, 13));  // outside the parent
}

}  // namespace
}  // namespace kel
