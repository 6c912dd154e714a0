/*
 * Keeps the thumb as a pixel offset in its track and converts between that offset and a position
 * in the range. A position set from outside places the thumb; once the pen moves it, moved_ makes
 * GetPosition compute the position from the offset instead. A press on the thumb starts a drag,
 * and one beside it can start a page repeat. Paging only sends codes: the thumb moves when the
 * listener answers with SetPosition, which can also pause the repeat.
 */
#include "toolkit/controls/scroll_thumb.h"

#include <algorithm>

#include "store/color_table.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

constexpr int kThumbLength = 26;
// The drag end, page back and page forward codes the bar hears by default.
constexpr std::uint16_t kDragEnd = 106;
constexpr std::uint16_t kPageBack = 101;
constexpr std::uint16_t kPageForward = 104;

}  // namespace

ScrollThumb::ScrollThumb(ToolkitApp& app)
    : ButtonControl(app, {}, 0, 0, kGroupFill, 0),
      length_(kThumbLength * DpiScale()),
      dragEndCode_(kDragEnd),
      pageBackCode_(kPageBack),
      pageForwardCode_(kPageForward) {}

void ScrollThumb::SetEventCodes(std::uint16_t dragEnd, std::uint16_t pageBack,
                                std::uint16_t pageForward, int live) {
    dragEndCode_ = dragEnd;
    pageBackCode_ = pageBack;
    pageForwardCode_ = pageForward;
    liveCode_ = live;
}

// Takes an int so that the negative kNoCode can mean that nothing is sent.
void ScrollThumb::Broadcast(int code) {
    if (code >= 0) {
        ButtonControl::Broadcast(static_cast<std::uint16_t>(code));
    }
}

// Clearing moved_ makes GetPosition return this very value. Without valid bounds it is just
// stored, and Arrange places the thumb later.
void ScrollThumb::SetPosition(int position) {
    position_ = position;
    moved_ = false;
    if (HasValidBounds()) {
        PlaceFromPosition();
    }
}

void ScrollThumb::PlaceFromPosition() {
    const int free = Free();
    if (range_ < 1) {
        offset_ = 0;
    } else {
        // A track of 200 with a thumb of 26 has 174 free; position 50 of range 200 then gives 174
        // x 0.25 = 43.5, cut to offset 43.
        const float ratio = static_cast<float>(position_) / static_cast<float>(range_);
        offset_ = static_cast<int>(static_cast<float>(free) * ratio);
    }
    // A position outside 0..range must not put the thumb outside its track.
    offset_ = std::clamp(offset_, 0, std::max(free, 0));
    if (!IsPressed()) {
        return;
    }
    // The thumb has reached the pen: the page repeat waits.
    const int pen = horizontal_ ? lastX_ : lastY_;
    const int start = TrackStart();
    if (forwardPaging_ == kRepeating && pen < start + offset_ + length_) {
        forwardPaging_ = kRepeatPaused;
    }
    if (backPaging_ == kRepeating && pen > start + offset_) {
        backPaging_ = kRepeatPaused;
    }
}

int ScrollThumb::GetPosition() {
    const int free = Free();
    // Guards the division below; a track without free length answers 0 even after SetPosition.
    if (free <= 0) {
        return 0;
    }
    // A position set reads back as set: the offset it gave was truncated, and reading it back
    // from there would move a view that did not scroll.
    if (!moved_) {
        return position_;
    }
    // Offset 43 of 174 free in a range of 200 gives 49, not the 50 that placed it there.
    position_ = static_cast<int>(static_cast<float>(range_) *
                                 (static_cast<float>(offset_) / static_cast<float>(free)));
    return position_;
}

int ScrollThumb::Arrange() {
    if (HasValidBounds()) {
        // At most half the track, so that the thumb has room to slide: at scale 1 a track of 40
        // gives min(26, 20) = 20. The offset depends on this length, so placing comes second.
        length_ = std::max(1, std::min(kThumbLength * DpiScale(), Extent() / 2));
        PlaceFromPosition();
    }
    return 0;
}

bool ScrollThumb::OnPenDown(int x, int y) {
    forwardPaging_ = kRepeatOff;
    backPaging_ = kRepeatOff;
    const int f = GetBorderWidth();
    const int a = TrackStart() + offset_;
    const int b = a + length_;
    const bool onThumb = horizontal_
                             ? (a <= x && x <= b && Top() + f <= y && y <= Bottom() - f + 1)
                             : (Left() + f <= x && x <= Right() - f + 1 && a <= y && y <= b);
    const int along = Along(x, y);
    if (onThumb) {
        grabX_ = x;
        grabY_ = y;
        dragging_ = true;
    } else if (pageOnTap_) {
        // A tap level with the thumb but on the frame is neither before nor after it, and pages
        // nothing.
        dragging_ = false;
        if (along < a) {
            Broadcast(pageBackCode_);
            backPaging_ = kRepeating;
        } else if (along > b) {
            Broadcast(pageForwardCode_);
            forwardPaging_ = kRepeating;
        }
    }
    ButtonControl::OnPenDown(x, y);
    lastX_ = x;
    lastY_ = y;
    return true;
}

bool ScrollThumb::OnPenMove(int x, int y) {
    bool changed = false;
    if (dragging_) {
        const int before = liveCode_ >= 0 ? GetPosition() : 0;
        const int c = Along(x, y);
        int& grab = horizontal_ ? grabX_ : grabY_;
        const int start = TrackStart();
        const int end = horizontal_ ? Right() : Bottom();
        const int free = std::max(Free(), 0);
        const int old = offset_;
        if (c < start) {
            offset_ = 0;
        } else if (c > end) {
            offset_ = free;
        } else {
            // grab holds the pen's previous place, so only the latest step is added: offset 40,
            // grab 60 and pen 65 give 45.
            offset_ = std::clamp(offset_ + (c - grab), 0, free);
        }
        grab = c;
        changed = offset_ != old;
        moved_ = moved_ || changed;
        // Compares positions, not pixels: with range 10 and 174 free, offsets 0 to 17 all stand
        // for 0, so a drag from 0 first reports at 18.
        if (liveCode_ >= 0 && GetPosition() != before) {
            Broadcast(liveCode_);
        }
    } else if (Left() <= x && x <= Right() && Top() <= y && y <= Bottom()) {
        const int c = Along(x, y);
        const int a = TrackStart() + offset_;
        const int b = a + length_;
        const int end = horizontal_ ? Right() : Bottom();
        // Pauses a repeat when the pen leaves its side of the thumb and resumes it on return. A
        // repeat that is off stays off, so sliding across the thumb does not start paging the
        // other way.
        const auto follow = [&changed](int& state, bool inRegion) {
            if (state == kRepeating && !inRegion) {
                state = kRepeatPaused;
                changed = true;
            } else if (state == kRepeatPaused && inRegion) {
                state = kRepeating;
                changed = true;
            }
        };
        follow(forwardPaging_, b <= c && c <= end);
        follow(backPaging_, TrackStart() <= c && c <= a);
    }
    ButtonControl::OnPenMove(x, y);
    if (changed) {
        RedrawThumb();
    }
    lastX_ = x;
    lastY_ = y;
    return true;
}

bool ScrollThumb::TrackPen(int x, int y) {
    if (!dragging_) {
        return false;
    }
    OnPenMove(x, y);
    return true;
}

bool ScrollThumb::OnPenUp(int x, int y) {
    if (dragging_) {
        // Cleared before the code goes out, so a listener that asks IsDragging learns the drag is
        // over.
        dragging_ = false;
        Broadcast(dragEndCode_);
    }
    forwardPaging_ = kRepeatOff;
    backPaging_ = kRepeatOff;
    ButtonControl::OnPenUp(x, y);
    lastX_ = x;
    lastY_ = y;
    RedrawThumb();
    return true;
}

void ScrollThumb::OnTick() {
    // A tick that arrives while the listener is still handling the last page is dropped, so pages
    // do not nest.
    if (!IsPressed() || tickBusy_ || (backPaging_ != kRepeating && forwardPaging_ != kRepeating)) {
        return;
    }
    // The listener pages and sets the new position, which may pause the repeat.
    tickBusy_ = true;
    Broadcast(backPaging_ == kRepeating ? pageBackCode_ : pageForwardCode_);
    tickBusy_ = false;
}

void ScrollThumb::CancelPress() {
    ButtonControl::CancelPress();
    // An interrupted drag still reports its end, so the listener can read where the thumb was
    // left.
    if (dragging_) {
        Broadcast(dragEndCode_);
        dragging_ = false;
        RedrawThumb();
    }
    forwardPaging_ = kRepeatOff;
    backPaging_ = kRepeatOff;
    lastX_ = -1;
    lastY_ = -1;
}

void ScrollThumb::PenLeave(int x, int y) {
    // A fast pen can leave the box without a move near its edge, so leaving past an end while
    // level with the bar puts the thumb fully at that end. No code is sent here; the next
    // GetPosition reflects it.
    if (dragging_) {
        const bool level =
            horizontal_ ? (Top() <= y && y <= Bottom()) : (Left() <= x && x <= Right());
        if (level) {
            const int c = Along(x, y);
            if (c <= TrackStart()) {
                offset_ = 0;
                moved_ = true;
            } else if (c >= (horizontal_ ? Right() : Bottom())) {
                offset_ = std::max(Free(), 0);
                moved_ = true;
            }
        }
    }
    ButtonControl::PenLeave(x, y);
}

void ScrollThumb::RedrawThumb() {
    // Buffered on colour displays, so that the thumb does not flicker.
    RedrawNow(App().Colors().IsColorDisplay());
}

void ScrollThumb::DrawContent() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    ColorTable& colours = App().Colors();
    ButtonControl::DrawContent();
    const int f = GetBorderWidth();
    const int a = TrackStart() + offset_;
    const int b = a + length_;
    const std::uint32_t body = dragging_ ? kPressedFace : thumbColour_;
    const std::uint32_t fore = GetForeColor();
    if (horizontal_) {
        FillBox(body, a, Top() + f, b, Bottom() - f);
    } else {
        FillBox(body, Left() + f, a, Right() - f + 1, b);
    }
    device->SetForeColor(fore);
    if (horizontal_) {
        device->DrawLine(a, Top(), a, Bottom());
        device->DrawLine(b, Top(), b, Bottom());
        device->DrawLine(Right(), Top() + f, Right(), Bottom() - f);
    } else {
        device->DrawLine(Left(), a, Right(), a);
        device->DrawLine(Left(), b, Right(), b);
        device->DrawLine(Right(), a, Right(), b);
    }
    const int scale = DpiScale();
    if (length_ > (scale > 1 ? 16 : 10)) {
        device->SetForeColor(dragging_ ? colours.White() : fore);
        // Roughly centres three grip lines: at scale 1 a thumb of 26 gets them at a + 11, a + 13
        // and a + 15.
        const int first = a + (length_ - 6) / 2 + 1;
        for (int i = 0; i < 3; ++i) {
            const int g = first + i * 2 * scale;
            if (horizontal_) {
                device->DrawLine(g, Top() + 2, g, Bottom() - 2);
            } else {
                device->DrawLine(Left() + 2, g, Right() - 2, g);
            }
        }
    }
    // Fills the track between the thumb and the end being paged towards. A paused repeat leaves it
    // unfilled, which is why OnPenMove redraws when a repeat changes state.
    if (IsPressed() && (backPaging_ == kRepeating || forwardPaging_ == kRepeating)) {
        const bool back = backPaging_ == kRepeating;
        if (horizontal_) {
            if (back) {
                FillBox(fore, Left() + f, Top() + f, a, Bottom() - f + 1);
            } else {
                FillBox(fore, b, Top() + f, Right() - f + 1, Bottom() - f + 1);
            }
        } else if (back) {
            FillBox(fore, Left() + f, Top() + f, Right() - f + 1, a);
        } else {
            FillBox(fore, Left() + f, b + 1, Right() - f + 1, Bottom() - f + 1);
        }
    }
    // The grip lines of a dragged thumb were drawn in white, so the foreground is put back.
    device->SetForeColor(fore);
}

}  // namespace kel
