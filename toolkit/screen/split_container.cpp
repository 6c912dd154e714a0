/*
 * Owns the document panes and keeps two lists of them: panes_ holds ownership in the order of
 * adding, while the widget's child list holds the order on the screen. PaneAt ties the two
 * together by comparing pointers, and sorting touches only the child list. Arrange sorts the
 * visible panes, then stacks them with heights scaled from the last arrange. PenDown chooses the
 * active pane, to which Hook goes and which ColorPane prefers.
 */
#include "toolkit/screen/split_container.h"

#include <algorithm>
#include <utility>

#include "platform/clock.h"
#include "store/color_table.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"

namespace kel {

SplitContainer::SplitContainer(ToolkitApp& app) : Widget(nullptr, app) {
    SetForeColor(app.Colors().Black());
    SetBackColor(app.Colors().White());
}

SplitContainer::~SplitContainer() {
    // Cleared first, so nothing that runs while the panes are being deleted finds a pointer to a
    // deleted one.
    active_ = nullptr;
    panes_.clear();
}

PaneWidget* SplitContainer::AddPane(std::unique_ptr<PaneWidget> pane) {
    if (pane == nullptr) {
        return nullptr;
    }
    pane->SetParent(this);
    // Must be asked before the pane joins panes_, or the first pane would get the small height
    // too.
    const int height = panes_.empty() ? Height() : kNewPaneHeight;
    pane->SetScrollBarSide(scrollBarSide_);
    pane->SetScrollBarMode(scrollBarMode_);
    pane->SetBounds(Top(), Left(), Top() + height, Right(), true);
    if (!AddChild(pane.get())) {
        return nullptr;  // the pane goes with the pointer
    }
    // The plain pointer is kept because the move on the next line empties the owning one. The pane
    // enters panes_ only once it is a listed child, so the two lists agree.
    PaneWidget* added = pane.get();
    panes_.push_back(std::move(pane));
    if (panes_.size() == 1) {
        active_ = added;
    }
    return added;
}

void SplitContainer::RemovePane(PaneWidget* pane) {
    const auto found = std::find_if(panes_.begin(), panes_.end(),
                                    [pane](const auto& owned) { return owned.get() == pane; });
    if (found == panes_.end()) {
        return;
    }
    // Off the child list before the erase below deletes it; otherwise the list would keep a
    // dangling pointer. A pane that is not owned here has already been turned away.
    RemoveChild(pane);
    if (active_ == pane) {
        active_ = nullptr;
    }
    panes_.erase(found);
}

// The index counts places in the child list, not in panes_, whose order can differ after a sort.
PaneWidget* SplitContainer::PaneAt(int index) const {
    if (index < 0 || index >= ChildCount()) {
        return nullptr;
    }
    const Widget* child = ChildAt(index);
    for (const auto& pane : panes_) {
        if (pane.get() == child) {
            return pane.get();
        }
    }
    return nullptr;
}

PaneWidget* SplitContainer::FirstPane() const { return PaneAt(0); }

PaneWidget* SplitContainer::ColorPane() const { return active_ != nullptr ? active_ : FirstPane(); }

void SplitContainer::SetScrollBarMode(int mode) {
    for (const auto& pane : panes_) {
        pane->SetScrollBarMode(mode);
    }
    scrollBarMode_ = mode;
}

void SplitContainer::SetScrollBarSide(int side) {
    for (const auto& pane : panes_) {
        pane->SetScrollBarSide(side);
    }
    scrollBarSide_ = side;
}

void SplitContainer::SortPanesByTop() {
    // An insertion sort over the places of the visible panes, by exchanges of neighbouring
    // visible places: stable, and the invisible panes stay where they are.
    std::vector<int> places;
    for (int i = 0; i < ChildCount(); ++i) {
        const PaneWidget* pane = PaneAt(i);
        if (pane != nullptr && pane->IsVisible()) {
            places.push_back(i);
        }
    }
    // With visible panes at places 0, 2 and 3 and tops 50, 10, 30, the first pass gives 10, 50, 30
    // and the second 10, 30, 50; place 1 is never touched.
    for (std::size_t k = 1; k < places.size(); ++k) {
        for (std::size_t j = k; j > 0; --j) {
            const PaneWidget* before = PaneAt(places[j - 1]);
            const PaneWidget* after = PaneAt(places[j]);
            if (before == nullptr || after == nullptr || before->Top() <= after->Top()) {
                break;
            }
            SwapChildren(places[j - 1], places[j]);
        }
    }
}

bool SplitContainer::PenDown(int x, int y) {
    if (!IsVisible() || x < Left() || x > Right() || y < Top() || y > Bottom()) {
        return false;
    }
    // Paired with LeavePenRouting at the end. There is no return between the two, and a new one
    // would have to keep the pair.
    EnterPenDown();
    bool handled = false;
    Widget* under = ChildAtPoint(x, y);
    PaneWidget* pane = nullptr;
    for (const auto& owned : panes_) {
        if (owned.get() == under) {
            pane = owned.get();
        }
    }
    if (pane != nullptr) {
        // Done while active_ still names the old pane. A tap on the pane that is already active
        // leaves its selection alone.
        if (pane != active_ && active_ != nullptr) {
            PaneText* text = active_->Text();
            if (text != nullptr && !text->ShowsMapModule()) {
                text->ClearSelection();
                active_->Draw(App());
            }
        }
        // Changed before the pane gets the pen, so whatever its handler calls already finds it
        // active.
        active_ = pane;
        SetCapture(pane);
        handled = pane->PenDown(x, y);
    }
    // Reached as well when a pane was hit but did not take the pen-down, not only on empty space.
    if (!handled) {
        // The container's own taps: no distance test, and it does not take the pen.
        const std::uint32_t now = platform::CurrentClock().NowMs();
        // A second tap in time resets the clock, so a third quick tap counts as a first one again.
        if (IsWithinDoubleTapTime(now)) {
            handled = OnDoubleTap(x, y);
            ResetTapTime();
        } else {
            handled = OnPenDown(x, y);
            StartTapTime(now);
        }
    }
    LeavePenRouting();
    return handled;
}

std::int32_t SplitContainer::Hook(std::uint32_t argument) {
    return active_ != nullptr ? active_->Hook(argument) : 0;
}

int SplitContainer::Arrange() {
    // The scale is newBottom / lastBottom, applied in whole numbers: single precision would lose a
    // row of exact scalings, and a last bottom of 0 (or below) gives no scale at all.
    const bool scaled = lastBottom_ > 0;
    // Both bottoms are read before lastBottom_ is overwritten; the new value is what the next call
    // scales from.
    const std::int64_t newBottom = Bottom();
    const std::int64_t oldBottom = lastBottom_;
    lastBottom_ = Bottom();
    SortPanesByTop();
    int y = Top();
    bool first = true;
    for (int i = 0; i < ChildCount(); ++i) {
        PaneWidget* pane = PaneAt(i);
        if (pane == nullptr || !pane->IsVisible()) {
            continue;
        }
        // The first visible pane is measured from the container's top, not its own, so a changed
        // container top alters its height before scaling.
        const std::int64_t oldHeight = pane->Bottom() - (first ? Top() : pane->Top());
        first = false;
        // With the bottom going from 200 to 100, a pane of 75 rows gets 75 * 100 / 200 = 37. The
        // product is in 64 bits, and the division is reached only when the old bottom is above 0.
        const int height = static_cast<int>(scaled ? oldHeight * newBottom / oldBottom : oldHeight);
        if (PaneText* text = pane->Text()) {
            text->SetFirstPage();
            text->ReleasePictures();
        }
        pane->SetBounds(y, Left(), y + height, Right(), true);
        y += height;
    }
    return 0;
}

// Callers must handle null: it comes back without host services, without a container and without
// panes.
const Widget* PaneColorSource(const ToolkitApp& app) {
    const HostServices* services = app.Services();
    const SplitContainer* panes = services != nullptr ? services->GetSplitContainer() : nullptr;
    return panes != nullptr ? panes->ColorPane() : nullptr;
}

}  // namespace kel
