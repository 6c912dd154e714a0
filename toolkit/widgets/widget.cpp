/*
 * Lays out and draws a tree of widgets on the app's current device, and passes pen events and
 * timer ticks down the same tree. Drawing and pen handling recurse through the children, while the
 * app's two nesting counters tell the outermost call from the inner ones: it begins and flushes a
 * draw, or ends a capture after a pen up. Changes to the child list or the delegate set a
 * pending-layout flag, which the next Draw, PaintAll or SetBounds can settle. Each widget's
 * capture points one step down, so a leave travels along that chain.
 */
#include "toolkit/widgets/widget.h"

#include <algorithm>
#include <array>
#include <limits>

#include "platform/clock.h"
#include "store/color_table.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {

void BackgroundBrush::Fill(int x1, int y1, int x2, int y2) const {
    if (x1 == x2 || y1 == y2 || y2 < 0 || app_ == nullptr) {
        return;
    }
    GraphicsDevice* device = app_->CurrentDevice();
    if (device == nullptr) {
        return;
    }
    const std::uint32_t previous = device->GetForeColor();
    device->SetForeColor(colour_);
    device->FillRect(x1, y1, x2, y2);
    device->SetForeColor(previous);
}

Widget::Widget(Widget* parent, ToolkitApp& app)
    : app_(&app), parent_(parent), children_(&app.SharedNodePool()) {}

Widget::~Widget() {
    // Neither the parent nor the children keep a pointer to a widget that is gone.
    if (parent_ != nullptr) {
        // The constructor stores the parent without joining its list, so this also runs for a
        // widget that was never added. RemoveChild clears the parent's capture too, which would
        // otherwise dangle.
        parent_->RemoveChild(this);
    }
    for (std::uint16_t i = 0; i < children_.Count(); ++i) {
        Widget* child = ChildAt(i);
        // AddChild does not set the child's parent, so a listed child may name another widget as
        // its parent; that link is left alone.
        if (child != nullptr && child->parent_ == this) {
            child->parent_ = nullptr;
        }
    }
    children_.Clear();
}

std::int16_t Widget::ToCoord(int value) {
    // Clamping comes before the cast because a bare cast would wrap: 40000 becomes 32767 here, not
    // -25536.
    return static_cast<std::int16_t>(std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

GraphicsDevice* Widget::Device() const { return app_->CurrentDevice(); }

int Widget::SetBounds(int top, int left, int bottom, int right, bool apply) {
    // The new edges are cut to 16 bits before comparing, since the stored ones were. An edge of
    // 40000 is kept as 32767, and passing 40000 again counts as unchanged.
    if (ToCoord(top) == top_ && ToCoord(left) == left_ && ToCoord(bottom) == bottom_ &&
        ToCoord(right) == right_) {
        apply = false;
    }
    // This test comes after the one for an equal box, so a pending layout with a delegate still
    // runs when the box has not moved or the caller passed apply as false.
    if (layoutNeeded_ && layout_ != nullptr) {
        apply = true;
    }
    if (!apply) {
        return 0;
    }
    top_ = ToCoord(top);
    left_ = ToCoord(left);
    bottom_ = ToCoord(bottom);
    right_ = ToCoord(right);
    Layout();
    return Arrange();
}

int Widget::SetVisible(bool visible, int argument) {
    if (visible && visible_) {
        return 0;
    }
    const int result = OnVisibilityChanged(visible, argument);
    visible_ = visible;
    return result;
}

void Widget::SetForeColor(std::uint32_t colour) {
    foreColour_ = colour;
    inheritFore_ = false;
}

std::uint32_t Widget::GetForeColor() const {
    return inheritFore_ && parent_ != nullptr ? parent_->GetForeColor() : foreColour_;
}

void Widget::SetBackColor(std::uint32_t colour) {
    backColour_ = colour;
    inheritBack_ = false;
}

std::uint32_t Widget::GetBackColor() const {
    if (!inheritBack_) {
        return backColour_;
    }
    return parent_ != nullptr ? parent_->GetBackColor() : app_->Colors().White();
}

int Widget::GetPreferredHeight() {
    // Negative means unset, so 0 is a real preference that keeps the delegate from being asked.
    if (preferredHeight_ >= 0) {
        return preferredHeight_;
    }
    return layout_ != nullptr ? layout_->PreferredHeight(*this) : -1;
}

int Widget::GetPreferredWidth() {
    if (preferredWidth_ >= 0) {
        return preferredWidth_;
    }
    return layout_ != nullptr ? layout_->PreferredWidth(*this) : -1;
}

void Widget::Draw(ToolkitApp& app) {
    // The widget is bound to the app passed in, and the children follow as the pass reaches them;
    // Device() and the colour lookups below go through this pointer.
    app_ = &app;
    std::int16_t& nesting = app.DrawNesting();
    const bool outermost = nesting == 0;
    if (outermost && Device() != nullptr) {
        Device()->BeginDraw(app);
    }
    ++nesting;
    // Layout must come before the dirty test: it marks the widget dirty, so a pending layout also
    // forces a redraw.
    if (layoutNeeded_) {
        Layout();
    }
    if (visible_ && dirty_) {
        GraphicsDevice* device = Device();
        if (device != nullptr) {
            device->SetForeColor(GetForeColor());
            device->SetBackColor(GetBackColor());
        }
        brush_.Set(&app, GetBackColor());
        // The flag is as fresh as the last UpdateSelfDrawnFlag call; changing the child draw mode
        // alone does not alter it.
        if (!selfDrawnBelow_) {
            if (fill_) {
                brush_.Fill(left_, top_, right_, bottom_);
            }
            if (erase_ && device != nullptr) {
                device->FillBackground(left_, top_, right_, bottom_);
            }
        }
        if (childDrawMode_ != 1) {
            const std::uint16_t count = children_.Count();
            for (std::uint16_t i = 0; i < count; ++i) {
                if (Widget* child = ChildAt(i)) {
                    // The parent's fill has just covered the child's area, so a clean child must
                    // be drawn again too. This marks the ancestors dirty as well, which is why
                    // each widget clears its own flag after its children are done.
                    child->MarkDirty(true);
                    child->Draw(app);
                }
            }
        }
        DrawContent();
        DrawDecorationAndFocus(Device());
        dirty_ = false;
    }
    --nesting;
    if (outermost && Device() != nullptr) {
        // Flush takes top, left, bottom, right, while the fill calls above take left, top, right,
        // bottom.
        Device()->Flush(top_, left_, bottom_, right_);
    }
}

void Widget::DrawDecorationAndFocus(GraphicsDevice* device) {
    if (decoration_ != nullptr && device != nullptr) {
        device->SetForeColor(app_->Colors().Black());
        decoration_->Draw(*device, left_, top_, right_, bottom_);
    }
    if (focusFrame_) {
        DrawFocusFrame();
    }
}

// Unlike Draw, this leaves the dirty flags as they are, apart from what a pending layout marks,
// and ignores the child draw mode and the self-drawn flag. The caller must begin and end the
// device's drawing, as RedrawNow does.
void Widget::PaintAll() {
    if (!HasValidBounds() || !IsVisible()) {
        return;
    }
    if (layoutNeeded_) {
        Layout();
    }
    brush_.Set(app_, GetBackColor());
    if (fill_) {
        brush_.Fill(left_, top_, right_, bottom_);
    }
    DrawContent();
    const std::uint16_t count = children_.Count();
    for (std::uint16_t i = 0; i < count; ++i) {
        if (Widget* child = ChildAt(i)) {
            child->PaintAll();
        }
    }
    DrawDecorationAndFocus(Device());
}

void Widget::RedrawNow(bool buffered) {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    if (buffered) {
        device->BeginDraw(*app_);
        PaintAll();
        device->Flush(top_, left_, bottom_, right_);
        return;
    }
    // The flag is switched off before BeginDraw and put back after EndDraw, so the whole paint
    // runs unbuffered and the caller's setting survives.
    const bool buffering = device->GetBufferingFlag();
    device->SetBufferingFlag(false);
    device->BeginDraw(*app_);
    PaintAll();
    device->EndDraw();
    device->SetBufferingFlag(buffering);
}

void Widget::DrawFocusFrame() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    device->SetForeColor(app_->Colors().Accent());
    // Each pass draws one line per side, a pixel further in. With a bottom edge of 99 the lines
    // lie at 99, 98 and 97.
    for (int i = 0; i < 3; ++i) {
        device->DrawLine(left_, bottom_ - i, right_, bottom_ - i);
        device->DrawLine(left_ + i, top_, left_ + i, bottom_);
        device->DrawLine(right_ - i, top_, right_ - i, bottom_);
        device->DrawLine(left_, top_ + i, right_, top_ + i);
    }
}

bool Widget::IsNearLastTap(int x, int y) const {
    std::array<std::int16_t, 1> tolerance{kDoubleTapTolerance};
    if (GraphicsDevice* device = Device()) {
        device->AdjustMetric(tolerance);
    }
    const int d = tolerance[0];
    // Both comparisons are strict. With a tolerance of 5 and a last tap at x = 50, 54 is near but
    // 55 is not.
    return lastTapX_ - d < x && x < lastTapX_ + d && lastTapY_ - d < y && y < lastTapY_ + d;
}

bool Widget::PenDown(int x, int y) {
    ++app_->PenNesting();
    bool handled = false;
    if (IsVisible() && top_ <= y && y <= bottom_ && left_ <= x && x <= right_) {
        if (Widget* child = ChildAtPoint(x, y)) {
            if (capture_ != nullptr && capture_ != child) {
                // The old holder hears the leave before the new child gets its pen down, so two
                // children are not pressed at once.
                capture_->PenLeave(x, y);
            }
            capture_ = child;
            handled = child->PenDown(x, y);
        }
        // Reached when no child took the tap. The capture moves from the child to this widget, and
        // the tap is timed here; taps a child handles leave this widget's last tap untouched.
        if (!handled && doubleTapEnabled_) {
            capture_ = this;
            const std::uint32_t now = platform::CurrentClock().NowMs();
            // The time since the last tap, counted so that it survives the clock's wrap.
            if (lastTapTick_ && IsNearLastTap(x, y) && now - *lastTapTick_ <= app_->DoubleTapTime()) {
                // Unsigned subtraction gives the true gap across the wrap: a tap at 4294967196 and
                // one at 200 are 300 ms apart. A gap equal to the limit still counts. Clearing the
                // tick makes a third quick tap a single one.
                handled = OnDoubleTap(x, y);
                lastTapTick_.reset();
            } else {
                handled = OnPenDown(x, y);
                lastTapTick_ = now;
            }
            lastTapX_ = ToCoord(x);
            lastTapY_ = ToCoord(y);
        } else if (!handled) {
            handled = OnPenDown(x, y);
        }
    }
    --app_->PenNesting();
    return handled;
}

bool Widget::PenUp(int x, int y) {
    ++app_->PenNesting();
    bool handled = false;
    if (IsVisible() && top_ <= y && y <= bottom_ && left_ <= x && x <= right_) {
        if (Widget* child = ChildAtPoint(x, y)) {
            handled = child->PenUp(x, y);
        }
        if (!handled) {
            handled = OnPenUp(x, y);
        }
        capture_ = nullptr;
    }
    --app_->PenNesting();
    // A pen up outside the box skips the block above and leaves the capture set. Waiting for
    // nesting 0 lets the outermost widget start the release, which PenLeave then carries down.
    if (app_->PenNesting() == 0 && !handled && capture_ != nullptr) {
        ReleaseCapture(x, y);
    }
    return handled;
}

bool Widget::PenMove(int x, int y) {
    if (!IsVisible() || y < top_ || y > bottom_ || x < left_ || x > right_) {
        return false;
    }
    Widget* child = ChildAtPoint(x, y);
    if (capture_ != nullptr && capture_ != child) {
        capture_->PenLeave(x, y);
    }
    bool handled = child != nullptr && child->PenMove(x, y);
    if (!handled) {
        handled = OnPenMove(x, y);
    }
    // The capture follows the pen, and becomes null when the pen is over no child.
    capture_ = child;
    return handled;
}

bool Widget::TapAndHold(int x1, int y1, int x2, int y2) {
    const auto inside = [this](int x, int y) {
        return top_ <= y && y <= bottom_ && left_ <= x && x <= right_;
    };
    if (!IsVisible() || !inside(x1, y1) || !inside(x2, y2)) {
        return false;
    }
    Widget* child = ChildAtPoint(x1, y1);
    // Both points must fall on the same child; a hold that slid from one child to another is
    // offered to this widget instead.
    bool handled = child != nullptr && child == ChildAtPoint(x2, y2) &&
                   child->TapAndHold(x1, y1, x2, y2);
    if (!handled) {
        handled = OnTapAndHold(x1, y1, x2, y2);
    }
    return handled;
}

bool Widget::TrackPen(int x, int y) {
    bool any = false;
    const std::uint16_t count = children_.Count();
    for (std::uint16_t i = 0; i < count; ++i) {
        Widget* child = ChildAt(i);
        // There is no early exit, so later children are still tracked after one returns true.
        if (child != nullptr && child->HasValidBounds() && child->TrackPen(x, y)) {
            any = true;
        }
    }
    return any;
}

void Widget::Layout() {
    if (layout_ != nullptr) {
        layout_->Layout(*this);
    }
    MarkDirty(true);
    // Cleared last, so children the delegate adds or removes while placing them do not ask for
    // another layout.
    layoutNeeded_ = false;
}

void Widget::ReleaseCapture(int x, int y) {
    Widget* held = capture_;
    // The capture is cleared before the call because the holder may be this widget itself, whose
    // PenLeave would otherwise still see it.
    capture_ = nullptr;
    if (held != nullptr) {
        held->PenLeave(x, y);
    }
}

void Widget::PenLeave(int x, int y) {
    if (capture_ != nullptr && capture_ != this) {
        ReleaseCapture(x, y);
    }
}

void Widget::CancelPress() {
    const std::uint16_t count = children_.Count();
    for (std::uint16_t i = 0; i < count; ++i) {
        if (Widget* child = ChildAt(i)) {
            child->CancelPress();
        }
    }
}

bool Widget::HandleFocusEvent(int code, int /*argument1*/, Widget* /*argument2*/, bool /*redraw*/) {
    if (code == kFocusGained || code == kFocusLost) {
        focusFrame_ = code == kFocusGained;
    }
    return false;
}

bool Widget::HasValidBounds() const {
    return top_ >= 0 && left_ >= 0 && bottom_ >= 0 && right_ >= 0 && top_ <= bottom_ &&
           left_ <= right_;
}

void Widget::GetBounds(int& top, int& left, int& bottom, int& right) const {
    top = top_;
    left = left_;
    bottom = bottom_;
    right = right_;
}

void Widget::MarkDirty(bool dirty) {
    // Passing false clears the ancestors as well, even if they have changes of their own to draw.
    for (Widget* w = this; w != nullptr; w = w->parent_) {
        w->dirty_ = dirty;
    }
}

void Widget::SetLayoutDelegate(LayoutDelegate* delegate) {
    layout_ = delegate;
    layoutNeeded_ = true;
}

bool Widget::AddChild(Widget* child) {
    // Set even when the child is null or the list refuses it. The child's parent pointer is not
    // touched; the constructor or SetParent provides it.
    layoutNeeded_ = true;
    return child != nullptr && children_.PushFront(child);
}

void Widget::RemoveChild(Widget* child) {
    layoutNeeded_ = true;
    children_.Remove(child);
    if (capture_ == child) {
        capture_ = nullptr;
    }
}

Widget* Widget::ChildAt(int index) const {
    void* value = nullptr;
    // The upper cut keeps a large index from wrapping in the cast: 65536 would become 0 and return
    // the first child.
    if (index < 0 || !children_.GetAt(static_cast<std::uint16_t>(std::min(index, 0xFFFF)), value)) {
        return nullptr;
    }
    return static_cast<Widget*>(value);
}

Widget* Widget::ChildAtPoint(int x, int y) const {
    const std::uint16_t count = children_.Count();
    for (std::uint16_t i = 0; i < count; ++i) {
        Widget* child = ChildAt(i);
        if (child != nullptr && child->IsVisible() && child->top_ <= y && y <= child->bottom_ &&
            child->left_ <= x && x <= child->right_) {
            return child;
        }
    }
    return nullptr;
}

bool Widget::UpdateSelfDrawnFlag() {
    bool below = childDrawMode_ == 1;
    const std::uint16_t count = children_.Count();
    for (std::uint16_t i = 0; i < count; ++i) {
        if (Widget* child = ChildAt(i)) {
            // Every child is brought up to date, not only those before the first that is.
            below = child->UpdateSelfDrawnFlag() || below;
        }
    }
    // With a root, a child in mode 1 and a grandchild in mode 0, the root and the child get true
    // and the grandchild false.
    selfDrawnBelow_ = below;
    return below;
}

void Widget::Tick(const PenState* pen) {
    // The release comes before the children tick, so a child has heard the leave by the time its
    // own OnTick runs.
    if (pen != nullptr && !pen->penDown && capture_ != nullptr) {
        ReleaseCapture(pen->x, pen->y);
    }
    const std::uint16_t count = children_.Count();
    for (std::uint16_t i = 0; i < count; ++i) {
        if (Widget* child = ChildAt(i)) {
            child->Tick(pen);
        }
    }
    OnTick();
}

}  // namespace kel
