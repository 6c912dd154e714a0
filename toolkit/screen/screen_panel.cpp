/*
 * Keeps the key focus and the shown state of one screen, and passes its place on the stack to
 * PanelStack. Show and Close only ask the stack; OnShown and OnHidden do the panel's own part,
 * choosing a first focus and letting it go again. Between them OnKey follows the navigation links
 * from the focused widget and moves the focus through MoveFocus. The focus is a plain pointer that
 * the panel does not own, so it is cleared when its widget or a parent of it is destroyed.
 */
#include "toolkit/screen/screen_panel.h"

#include <algorithm>
#include <vector>

#include "toolkit/screen/command_bar_host.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// Any code but the first three counts as right, so callers pass only the four direction codes, as
// OnKey does.
Widget* NeighbourOf(const Widget& widget, std::uint16_t code) {
    switch (code) {
        case kNavUp:
            return widget.GetNavUp();
        case kNavDown:
            return widget.GetNavDown();
        case kNavLeft:
            return widget.GetNavLeft();
        default:
            return widget.GetNavRight();
    }
}

}  // namespace

ScreenPanel::ScreenPanel(ToolkitApp& app) : Widget(nullptr, app) {}

ScreenPanel::~ScreenPanel() {
    // Forget rather than Close: the derived part is already destroyed here, so a virtual call from
    // Remove would reach only this class's version.
    if (stack_ != nullptr) {
        stack_->Forget(this);
    }
}

void ScreenPanel::Draw(ToolkitApp& app) {
    UpdateSelfDrawnFlag();
    bool dirty = IsDirty();
    for (int i = 0; i < ChildCount() && !dirty; ++i) {
        const Widget* child = ChildAt(i);
        dirty = child != nullptr && child->IsDirty();
    }
    if (dirty) {
        MarkDirty(true);
    }
    Widget::Draw(app);
}

bool ScreenPanel::PenMove(int x, int y) {
    const bool handled = Widget::PenMove(x, y);
    TrackPen(x, y);
    return handled;
}

std::int32_t ScreenPanel::OnNotify(std::uint16_t /*code*/, void* /*data*/) { return 0; }

void ScreenPanel::UpdateCommandBar() {
    if (CommandBarHost* bar = App().CommandBar()) {
        bar->ClearCommandBar();
    }
}

bool ScreenPanel::HitTest(int /*x*/, int /*y*/) { return false; }

void ScreenPanel::OnActivated() { MarkDirty(true); }

bool ScreenPanel::OnHidden() {
    // Without redraw, so the widget that loses the focus is not drawn at once for a panel that is
    // going out of view.
    MoveFocus(nullptr, 0, false);
    shown_ = false;
    return true;
}

bool ScreenPanel::OnShown() {
    shown_ = true;
    MarkDirty(true);
    // Set directly, not through MoveFocus, so a widget still focused from before hears no loss;
    // OnHidden has normally cleared it.
    focused_ = FirstFocusable(1, nullptr);
    if (focused_ != nullptr) {
        focused_->HandleFocusEvent(kFocusGained, 0, nullptr, false);
    }
    return true;
}

Widget* ScreenPanel::FirstFocusable(int /*direction*/, Widget* /*from*/) { return nullptr; }

bool ScreenPanel::OnKey(const KeyRecord& key) {
    if (focused_ == nullptr || !key.down) {
        return false;
    }
    switch (key.code) {
        case kNavUp:
        case kNavDown:
        case kNavLeft:
        case kNavRight: {
            // Maps a key code to a focus event by its distance from kNavUp, so both sets of
            // constants must keep the same order: kNavUp gives kFocusUp, the code two above it
            // kFocusUp + 2.
            const int direction = key.code - kNavUp + kFocusUp;
            focused_->HandleFocusEvent(direction, 0, nullptr, true);
            // Past the neighbours that are not visible; a ring of them all invisible leads nowhere.
            std::vector<const Widget*> passed;
            // The focus is read again because the event just sent may have destroyed the focused
            // widget, which clears it.
            Widget* next = focused_ != nullptr ? NeighbourOf(*focused_, key.code) : nullptr;
            while (next != nullptr && !next->IsVisible()) {
                // With invisible A and B linked to each other, the walk passes A, then B, and
                // stops on meeting A again; without the list it would never end.
                if (std::find(passed.begin(), passed.end(), next) != passed.end()) {
                    next = nullptr;
                    break;
                }
                passed.push_back(next);
                next = NeighbourOf(*next, key.code);
            }
            if (next != nullptr) {
                MoveFocus(next, direction, true);
            }
            return true;
        }
        case kNavAction:
            focused_->HandleFocusEvent(kFocusAction, 0, nullptr, true);
            return true;
        default:
            return false;
    }
}

// The focus pointer changes last, so GetFocused still gives the old widget during both events. A
// null widget just drops the focus.
void ScreenPanel::MoveFocus(Widget* widget, int direction, bool redraw) {
    Widget* previous = focused_;
    if (previous != nullptr) {
        previous->HandleFocusEvent(kFocusLost, 0, nullptr, redraw);
        previous->MarkDirty(true);
        if (redraw) {
            previous->RedrawNow(true);
        }
    }
    if (widget != nullptr) {
        widget->HandleFocusEvent(kFocusGained, direction, previous, redraw);
        widget->MarkDirty(true);
        if (redraw) {
            widget->RedrawNow(true);
        }
    }
    focused_ = widget;
}

void ScreenPanel::Show() {
    if (ScreenHost* screen = App().Screen()) {
        if (PanelStack* panels = screen->Panels()) {
            panels->Push(this);
        }
    }
}

void ScreenPanel::Close() {
    if (stack_ != nullptr) {
        stack_->Remove(this);
    }
}

void ScreenPanel::DrawNow() {
    MarkDirty(true);
    Draw(App());
}

void ScreenPanel::FitToPanelStack() {
    // The flag is set even when no stack is found. A panel not yet pushed takes its area from the
    // engine's stack.
    coversStack_ = true;
    PanelStack* panels = stack_;
    if (panels == nullptr) {
        if (ScreenHost* screen = App().Screen()) {
            panels = screen->Panels();
        }
    }
    if (panels != nullptr) {
        panels->FitPanel(this);
    }
}

void ScreenPanel::OnDescendantDestroyed(Widget& gone) {
    // Walks up from the focused widget, so the loss of any parent counts too. No focus event is
    // sent to a widget that is going.
    for (const Widget* w = focused_; w != nullptr; w = w->GetParent()) {
        if (w == &gone) {
            focused_ = nullptr;
            return;
        }
    }
}

}  // namespace kel
