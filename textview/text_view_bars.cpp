// What the text view hears from the controls it made and from its pane's scroll bars: a button's
// tap queues the button's command; the horizontal bar moves the offset of the table rows wider
// than the view; the vertical bar's steps scroll the view by rows, entries or pages, and its
// thumb, let go, has the engine move the pane to where it stopped.
#include <algorithm>

#include "textview/text_view.h"
#include "textview/text_view_host.h"
#include "toolkit/controls/scroll_bar_widget.h"

namespace kel {
namespace {

// The entry pair's codes, which only the vertical bar acts on.
constexpr std::uint16_t kScrollEntryBack = 1004;
constexpr std::uint16_t kScrollEntryForward = 1005;
// A line step of the horizontal bar, and the short step when a whole one passes the end.
constexpr int kTableStep = 60;
constexpr int kTableShortStep = 20;

bool IsBarCode(std::uint16_t code) {
    return code == kScrollThumbMoving || (code >= kScrollLineBack && code <= kScrollThumbMoved);
}

}  // namespace

std::int32_t TextView::OnNotify(std::uint16_t code, void* sender) {
    if (code >= EmbeddedButton::kFirstId && code - EmbeddedButton::kFirstId < buttons_.size()) {
        const EmbeddedButton& button = buttons_[code - EmbeddedButton::kFirstId];
        host_.DeferCommand(button.command, CommandOrigin::kModuleText);
        return 1;
    }
    if (!IsBarCode(code)) {
        return 1;
    }
    ScrollBarWidget* horizontal = pane_ != nullptr ? pane_->HorizontalScrollBar() : nullptr;
    const bool moved = sender != nullptr && sender == horizontal
                           ? ScrollTableByBar(code, *horizontal)
                           : ScrollByBar(code);
    if (!moved) {
        return 1;
    }
    Broadcast(false);
    return 0;
}

bool TextView::ScrollTableByBar(std::uint16_t code, ScrollBarWidget& bar) {
    if (rowState_ == nullptr) {
        return false;
    }
    const int offset = rowState_->scrollOffset;
    const int maximum = bar.GetRange();
    // Forward by a step, or by the short step when the whole one passes the end, or to the end.
    const auto forward = [&](int step) {
        if (offset + step < maximum) {
            return offset + step;
        }
        return offset + kTableShortStep < maximum ? offset + kTableShortStep : maximum;
    };
    const int page = rowState_->visibleWidth;
    int next = offset;
    switch (code) {
        case kScrollLineBack:
            next = std::max(0, offset - kTableStep);
            break;
        case kScrollLineForward:
            next = forward(kTableStep);
            break;
        case kScrollPageBack:
            next = std::max(0, offset - page);
            break;
        case kScrollPageForward:
            next = offset + page < maximum ? offset + page : maximum;
            break;
        case kScrollThumbMoving:
        case kScrollThumbMoved: {
            const int position = bar.GetPosition();
            next = position <= offset ? std::max(0, position) : forward(position - offset);
            break;
        }
        default:
            return false;
    }
    next = std::clamp(next, 0, 0xFFFF);
    if (next == offset) {
        return false;
    }
    rowState_->scrollOffset = static_cast<std::uint16_t>(next);
    bar.SetPosition(next);
    MarkDirty(true);
    DrawPane();
    return true;
}

bool TextView::ScrollByBar(std::uint16_t code) {
    switch (code) {
        case kScrollLineBack:
            ScrollBackward(1, kUnitRowsToo, true);
            break;
        case kScrollLineForward:
            ScrollForward(1, kUnitRowsToo, true);
            Redraw();
            break;
        case kScrollEntryBack:
            ScrollBackward(1, kUnitPositions, true);
            ClearSelection();
            break;
        case kScrollEntryForward:
            ScrollForward(1, kUnitPositions, true);
            ClearSelection();
            break;
        case kScrollPageBack:
            ScrollBackward(1, kUnitPagesToo, true);
            break;
        case kScrollPageForward:
            ScrollForward(1, kUnitPagesToo, true);
            break;
        case kScrollThumbMoved: {
            ClearStartMark();
            ScrollBarWidget* vertical = pane_ != nullptr ? pane_->VerticalScrollBar() : nullptr;
            if (vertical != nullptr) {
                host_.ScrollToPosition(vertical->GetPosition());
            }
            return false;
        }
        default:
            return false;
    }
    DrawPane();
    return true;
}

void TextView::DrawPane() {
    if (pane_ != nullptr) {
        pane_->DrawPane();
    } else {
        Redraw();
    }
}

}  // namespace kel
