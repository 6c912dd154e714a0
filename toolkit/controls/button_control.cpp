/*
 * Turns pen strokes and the focus action into face redraws and 16-bit codes broadcast to
 * listeners. A press runs from OnPenDown through OnPenMove to OnPenUp, PenLeave or CancelPress,
 * and press_ is asked about the app's current pen stroke at each step, so a handler reacts only to
 * a stroke that armed this button. Handlers update press_ before they redraw, because drawing code
 * reads the pressed state back through IsPressed. A held pen can also put up the hint, which lies
 * outside the button's own box, and hintShown_ tells PenLeave that more than the button has to be
 * redrawn.
 */
#include "toolkit/controls/button_control.h"

#include <algorithm>

#include "toolkit/drawing/graphics_device.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/screen/split_container.h"
#include "toolkit/toolkit_app.h"

namespace kel {

ButtonControl::ButtonControl(ToolkitApp& app, std::string_view hint, std::uint32_t command,
                             int width)
    : ButtonControl(app, hint, command, width, kGroupStart, 1) {}

ButtonControl::ButtonControl(ToolkitApp& app, std::string_view hint, std::uint32_t command,
                             int width, int group, int index)
    : Widget(nullptr, app),
      notifier_(app),
      command_(command),
      width_(width),
      sortIndex_(index),
      sortGroup_(group) {
    SetHint(hint);
    SetDoubleTapEnabled(false);
    SetFill(false);
}

void ButtonControl::SetHint(std::string_view hint) { hint_ = hint.substr(0, kMaxHint); }

// Keeps the low 16 bits: command 0x12345 goes out as 0x2345. Commands share one number range with
// the press events, so a command whose low bits are 21, 23, 24 or 25 reaches listeners looking
// like one of those.
void ButtonControl::SendCommand() { Broadcast(static_cast<std::uint16_t>(command_ & 0xFFFF)); }

void ButtonControl::Broadcast(std::uint16_t code) { notifier_.Broadcast(code, this); }

void ButtonControl::SetWidth(int width) {
    width_ = width;
    MarkDirty(true);
}

void ButtonControl::SetHeight(int height) {
    if (height != height_) {
        height_ = height;
        MarkDirty(true);
    }
}

int ButtonControl::LayoutHeight() { return height_ != 0 ? height_ : GetNaturalHeight(); }

void ButtonControl::SetSortIndex(int index) {
    sortIndex_ = index;
    MarkDirty(true);
}

void ButtonControl::SetSortGroup(int group) {
    sortGroup_ = group;
    MarkDirty(true);
}

void ButtonControl::SetSortKeys(int group, int index) {
    SetSortGroup(group);
    SetSortIndex(index);
}

bool ButtonControl::IsPressed() const { return press_.Pressed(App().PenStroke()); }

std::uint32_t ButtonControl::GetForeColor() const {
    // The pane is looked up at each call, so a change of the pane's colour shows at the next
    // drawing. With pane colours off, or no pane found, the widget's own colour is used.
    const Widget* pane = usePaneColors_ ? PaneColorSource(App()) : nullptr;
    return pane != nullptr ? pane->GetForeColor() : Widget::GetForeColor();
}

std::uint32_t ButtonControl::GetBackColor() const {
    const Widget* pane = usePaneColors_ ? PaneColorSource(App()) : nullptr;
    return pane != nullptr ? pane->GetBackColor() : Widget::GetBackColor();
}

void ButtonControl::FillBox(std::uint32_t colour, int x1, int y1, int x2, int y2) {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    const std::uint32_t previous = device->GetForeColor();
    device->SetForeColor(colour);
    device->FillRect(x1, y1, x2, y2);
    device->SetForeColor(previous);
}

void ButtonControl::DrawContent() {
    // The fill covers the whole box, so the frame has to come after it.
    FillBox(GetBackColor(), Left(), Top(), Right(), Bottom());
    DrawFrame();
}

void ButtonControl::DrawFrame() {
    GraphicsDevice* device = Device();
    if (device == nullptr || frameWidth_ <= 0) {
        return;
    }
    const std::uint32_t previous = device->GetForeColor();
    device->SetForeColor(App().Colors().Black());
    // Each pass moves one pixel inwards. With frameWidth_ 2 and a box from 10,10 to 50,30, the
    // rectangles are 10,10 to 50,30 and 11,11 to 49,29.
    for (int i = 0; i < frameWidth_; ++i) {
        const int l = Left() + i;
        const int t = Top() + i;
        const int r = Right() - i;
        const int b = Bottom() - i;
        device->DrawLine(l, t, r, t);
        device->DrawLine(l, b, r, b);
        device->DrawLine(l, t, l, b);
        device->DrawLine(r, t, r, b);
    }
    device->SetForeColor(previous);
}

void ButtonControl::DrawPressedEdge() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    const std::uint32_t previous = device->GetForeColor();
    device->SetForeColor(App().Colors().Grey());
    device->DrawLine(Left(), Top(), Left(), Bottom() - 1);
    device->DrawLine(Left(), Top(), Right() - 1, Top());
    // White comes second, so it takes the bottom left and top right corners, where its lines start
    // on the grey ones.
    device->SetForeColor(App().Colors().White());
    device->DrawLine(Left(), Bottom() - 1, Right() - 1, Bottom() - 1);
    device->DrawLine(Right() - 1, Top(), Right() - 1, Bottom() - 1);
    device->SetForeColor(previous);
}

void ButtonControl::FillPressedFace() {
    FillBox(kPressedFace, Left() + frameWidth_, Top() + frameWidth_, Right(), Bottom());
}

bool ButtonControl::OnPenDown(int /*x*/, int /*y*/) {
    if (!enabled_) {
        return false;
    }
    // The press is recorded before the redraw, which would otherwise draw the released face.
    // Listeners hear of it last.
    press_.Down(App().PenStroke());
    RedrawNow(true);
    Broadcast(kButtonPressed);
    return true;
}

bool ButtonControl::OnPenMove(int x, int y) {
    const std::uint32_t stroke = App().PenStroke();
    if (!enabled_ || !press_.Armed(stroke)) {
        return false;
    }
    // The edges count as inside. The redraw below follows only when Move answers true, so not
    // every pen movement repaints the button.
    const bool inside = Left() <= x && x <= Right() && Top() <= y && y <= Bottom();
    if (press_.Move(stroke, inside)) {
        RedrawNow(true);
    }
    return true;
}

bool ButtonControl::OnPenUp(int /*x*/, int /*y*/) {
    if (!enabled_ || !press_.Up(App().PenStroke())) {
        return false;
    }
    // The released face is drawn before the command goes out, so it does not wait for whatever
    // listeners do with the command.
    RedrawNow(true);
    if (sendOnRelease_) {
        SendCommand();
    }
    return true;
}

bool ButtonControl::OnTapAndHold(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {
    if (enabled_ && !hint_.empty()) {
        ShowHint();
        hintShown_ = true;
    }
    Broadcast(kButtonHeld);
    return true;
}

void ButtonControl::ShowHint() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    int height = 0;
    int width = 0;
    device->MeasureText(hint_, height, width, kDeviceTextBold, kHintSize, true, false);
    int x = Left();
    // With the parent's right edge at 300 and a hint 80 wide, a button at 220 reaches 300, which
    // is not below 294, so the hint moves to 217. A button at 210 reaches only 290 and keeps its
    // hint at 210.
    if (const Widget* parent = GetParent();
        parent != nullptr && Left() + width >= parent->Right() - kHintRightReach) {
        x = parent->Right() - width - kHintRightGap;
    }
    // A hint wider than the space to the left of the parent's edge would otherwise start at a
    // negative x.
    x = std::max(x, 0);
    int y = Bottom() + kHintOffset;
    // Above the button when it sits in the lower half of the screen.
    if (ScreenHost* screen = App().Screen()) {
        // With the container's top at 20 and height 400, a button whose bottom is at 230 lies 210
        // down, past the half of 200, so the hint goes above. Without a screen or main container
        // it stays below.
        if (const Widget* main = screen->MainContainer();
            main != nullptr && Bottom() - main->Top() > main->Height() / 2) {
            y = Top() - kHintOffset;
        }
    }
    // Straight onto the window, over the back buffer's picture: the next drawing of the panes
    // takes it away.
    const bool buffering = device->GetBufferingFlag();
    const std::uint32_t text = device->GetTextColor();
    const std::uint32_t back = device->GetBackColor();
    device->SetBufferingFlag(false);
    device->SetTextColor(App().Colors().White());
    device->SetBackColor(App().Colors().Black());
    device->DrawText(x, y, hint_, kDeviceTextBold, kHintSize, false, true, false);
    device->SetTextColor(text);
    device->SetBackColor(back);
    device->SetBufferingFlag(buffering);
}

void ButtonControl::PenLeave(int x, int y) {
    const std::uint32_t stroke = App().PenStroke();
    if (enabled_ && press_.Armed(stroke)) {
        // Redrawing the button alone would leave the hint standing, so the panes are redrawn
        // instead. The flag is cleared first, and a later leave takes the ordinary path.
        if (hintShown_) {
            press_.Leave(stroke);
            hintShown_ = false;
            if (ScreenHost* screen = App().Screen()) {
                screen->RedrawPanesOverHint();
            }
        } else if (press_.Leave(stroke)) {
            RedrawNow(true);
        }
        Broadcast(kButtonLeft);
    }
    Widget::PenLeave(x, y);
}

void ButtonControl::CancelPress() {
    Widget::CancelPress();
    // The result is kept because the broadcast comes before the redraw. That broadcast depends on
    // reportHoldEnd_ alone, so it goes out even when no press was under way.
    const bool wasPressed = press_.Cancel();
    hintShown_ = false;
    if (reportHoldEnd_) {
        Broadcast(kButtonCancelled);
    }
    if (wasPressed) {
        RedrawNow(true);
    }
}

bool ButtonControl::HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) {
    Widget::HandleFocusEvent(code, argument1, argument2, redraw);
    if (code != kFocusAction) {
        return false;
    }
    if (sendOnRelease_) {
        SendCommand();
    }
    return true;
}

}  // namespace kel
