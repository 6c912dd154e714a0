/*
 * Keeps the screen panels in a list from bottom to top and passes pen, key and timer input to the
 * active one. Push, Remove and BringToTop change the list and tell the panels concerned; Redraw
 * then paints what can be seen. The panels are not owned, so each must be taken out before it is
 * destroyed.
 */
#include "toolkit/screen/panel_stack.h"

#include "toolkit/screen/screen_host.h"
#include "toolkit/screen/screen_panel.h"
#include "toolkit/toolkit_app.h"

namespace kel {

PanelStack::~PanelStack() {
    for (int i = 0; i < count_; ++i) {
        // Panels may outlive the stack, so their pointers back to it are cleared.
        panels_[static_cast<std::size_t>(i)]->stack_ = nullptr;
    }
    active_ = nullptr;
}

ScreenPanel* PanelStack::PanelAt(int i) const {
    return i >= 0 && i < count_ ? panels_[static_cast<std::size_t>(i)] : nullptr;
}

int PanelStack::IndexOf(const ScreenPanel* panel) const {
    for (int i = 0; i < count_; ++i) {
        if (panels_[static_cast<std::size_t>(i)] == panel) {
            return i;
        }
    }
    return -1;
}

void PanelStack::Push(ScreenPanel* panel) {
    if (panel == nullptr) {
        return;
    }
    const ScreenHost* screen = app_.Screen();
    // Drawing is held back while the first screen is being built; the list and the callbacks work
    // as usual.
    const bool draw = screen == nullptr || !screen->BuildingFirstScreen();
    if (IndexOf(panel) >= 0) {
        // Listed once only: it comes to the top instead.
        BringToTop(panel);
        if (draw) {
            Redraw();
        }
        return;
    }
    // A full list drops the panel without a callback, and its stack_ stays as it was.
    if (count_ >= kMaxPanels) {
        return;
    }
    panels_[static_cast<std::size_t>(count_++)] = panel;
    panel->stack_ = this;
    if (active_ != nullptr) {
        active_->OnDeactivated();
    }
    active_ = panel;
    panel->OnActivated();
    panel->UpdateCommandBar();
    panel->OnShown();
    // Checked after OnShown, so bounds the panel sets there are kept.
    if (!panel->HasValidBounds()) {
        FitPanel(panel);
    }
    if (draw) {
        Redraw();
    }
}

void PanelStack::TakeOut(int index) {
    // Needs a valid index. Closing the gap keeps the order: taking 1 out of A, B, C leaves A, C
    // and a null slot.
    for (int i = index; i + 1 < count_; ++i) {
        panels_[static_cast<std::size_t>(i)] = panels_[static_cast<std::size_t>(i + 1)];
    }
    panels_[static_cast<std::size_t>(--count_)] = nullptr;
}

void PanelStack::ActivateTop() {
    // With an empty list the index is -1 and PanelAt gives null, so no panel is active. The former
    // panel is not told here; that is the caller's part.
    active_ = PanelAt(count_ - 1);
    if (active_ != nullptr) {
        active_->UpdateCommandBar();
        active_->OnActivated();
    }
}

void PanelStack::Remove(ScreenPanel* panel) {
    const int index = IndexOf(panel);
    if (index < 0) {
        return;
    }
    // Taken out before its callbacks run, so they see a stack that no longer lists the panel.
    TakeOut(index);
    panel->stack_ = nullptr;
    if (active_ == panel) {
        panel->OnDeactivated();
        ActivateTop();
    }
    panel->OnHidden();
    Redraw();
}

// Unlike Remove, this calls nothing on the panel: the pointer is only compared.
void PanelStack::Forget(ScreenPanel* panel) {
    const int index = IndexOf(panel);
    if (index < 0) {
        return;
    }
    TakeOut(index);
    if (active_ == panel) {
        ActivateTop();
    }
    Redraw();
}

void PanelStack::BringToTop(ScreenPanel* panel) {
    const int index = IndexOf(panel);
    if (index < 0 || panel == active_) {
        return;
    }
    if (active_ != nullptr) {
        active_->OnDeactivated();
    }
    panel->OnActivated();
    // In A, B, C, raising B gives A, C, B. The panel at index 0 becomes active without moving, so
    // it stays at the bottom. Drawing is left to the caller.
    if (index > 0) {
        TakeOut(index);
        panels_[static_cast<std::size_t>(count_++)] = panel;
    }
    active_ = panel;
}

bool PanelStack::ActivateAt(int x, int y) {
    for (int i = count_ - 1; i >= 0; --i) {
        ScreenPanel* panel = panels_[static_cast<std::size_t>(i)];
        if (panel->Top() <= y && y <= panel->Bottom() && panel->Left() <= x &&
            x <= panel->Right()) {
            // The topmost panel under the point decides, edges included; a lower one is not tried
            // when that panel is already active.
            if (panel == active_) {
                return false;
            }
            BringToTop(panel);
            return true;
        }
    }
    return false;
}

void PanelStack::Redraw() {
    // Drawing starts at the highest panel that covers the stack, as whatever lies below it is
    // hidden. If none does, all are drawn from the bottom up.
    int from = 0;
    for (int i = count_ - 1; i >= 0; --i) {
        if (panels_[static_cast<std::size_t>(i)]->CoversStack()) {
            from = i;
            break;
        }
    }
    for (int i = from; i < count_; ++i) {
        panels_[static_cast<std::size_t>(i)]->Draw(app_);
    }
}

void PanelStack::SetArea(int x, int y, int width, int height) {
    x_ = x;
    y_ = y;
    width_ = width;
    height_ = height;
    for (int i = 0; i < count_; ++i) {
        FitPanel(panels_[static_cast<std::size_t>(i)]);
    }
}

void PanelStack::FitPanel(ScreenPanel* panel) {
    if (panel != nullptr) {
        // The order is top, left, bottom, right: an area at 0, 20 of 240 by 300 gives 20, 0, 320,
        // 240.
        panel->SetBounds(y_, x_, y_ + height_, x_ + width_, true);
    }
}

bool PanelStack::PenDown(int x, int y) {
    // A tap that activates another panel is used up by that and does not reach the panel's
    // controls.
    if (ActivateAt(x, y)) {
        Redraw();
        return true;
    }
    return active_ != nullptr && active_->PenDown(x, y);
}

bool PanelStack::PenUp(int x, int y) { return active_ != nullptr && active_->PenUp(x, y); }

bool PanelStack::PenMove(int x, int y) { return active_ != nullptr && active_->PenMove(x, y); }

bool PanelStack::TapAndHold(int x1, int y1, int x2, int y2) {
    return active_ != nullptr && active_->TapAndHold(x1, y1, x2, y2);
}

bool PanelStack::Key(const KeyRecord& key) { return active_ != nullptr && active_->OnKey(key); }

void PanelStack::CancelPress() {
    if (active_ != nullptr) {
        active_->CancelPress();
    }
}

void PanelStack::Tick(const PenState& pen) {
    if (active_ != nullptr) {
        active_->Tick(&pen);
    }
}

}  // namespace kel
