/*
 * Runs a row of tabs of which at most one is selected, and tells its own listeners when the choice
 * changes. A TabButton reports a release or the action key straight to OnTabChosen, while the
 * buttons' other notifications arrive through the bar's listener and are broadcast again. The pen
 * handlers let ButtonBar do the routing first and then draw the border again, straight to the
 * device with buffering off. A held press is remembered until the pen goes up, so that the release
 * counts as handled.
 */
#include "toolkit/screen/tab_bar.h"

#include "toolkit/drawing/graphics_device.h"
#include "toolkit/screen/document_tab_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {

TabButton::TabButton(ToolkitApp& app, std::string_view caption, std::uint32_t mask, int width)
    : CaptionButton(app, caption, "", mask, width) {
    SetSendOnRelease(false);
}

bool TabButton::OnPenUp(int x, int y) {
    const bool released = CaptionButton::OnPenUp(x, y);
    // Only a release the base class accepts chooses the tab. The bar pointer is null before the
    // tab is added and after its bar is gone.
    if (released && bar_ != nullptr) {
        bar_->OnTabChosen(*this);
    }
    return released;
}

bool TabButton::HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) {
    const bool handled = CaptionButton::HandleFocusEvent(code, argument1, argument2, redraw);
    // The action key chooses the tab whatever the base class returned.
    if (code == kFocusAction && bar_ != nullptr) {
        bar_->OnTabChosen(*this);
    }
    return handled;
}

TabBar::TabBar(Widget* parent, ToolkitApp& app, DocumentTabHost* host)
    : ButtonBar(parent, app), notifier_(app), host_(host) {
    SetOverflowHandling(false);
    SetSpacing(1);
}

// Both links back to the bar are cut, since a button that outlives it would otherwise call into a
// destroyed object.
TabBar::~TabBar() {
    for (int i = 0; i < ButtonCount(); ++i) {
        ButtonAt(i)->RemoveListener(&listener_);
        if (auto* tab = dynamic_cast<TabButton*>(ButtonAt(i))) {
            tab->SetTabBar(nullptr);
        }
    }
}

void TabBar::AddButton(ButtonControl* button) {
    if (button == nullptr) {
        return;
    }
    button->AddListener(&listener_);
    // Other kinds of button are listened to as well, but have no way to report themselves as
    // chosen.
    if (auto* tab = dynamic_cast<TabButton*>(button)) {
        tab->SetTabBar(this);
    }
    ButtonBar::AddButton(button);
}

void TabBar::SelectTab(ButtonControl* tab) {
    // The old tab is released before the new one is marked, so selecting the same tab twice still
    // leaves it selected. The selected tab is disabled and takes the pane colours; null leaves
    // none selected. Nothing is broadcast from here.
    if (selected_ != nullptr) {
        selected_->SetUsePaneColors(false);
        selected_->SetEnabled(true);
    }
    selected_ = tab;
    if (selected_ != nullptr) {
        selected_->SetUsePaneColors(true);
        selected_->SetEnabled(false);
    }
}

// Compares addresses only and never reads through the pointer.
bool TabBar::IsOwnTab(const void* data) const {
    for (int i = 0; i < ButtonCount(); ++i) {
        if (ButtonAt(i) == data) {
            return true;
        }
    }
    return false;
}

void TabBar::OnTabChosen(TabButton& tab) {
    // Choosing the selected tab again broadcasts nothing. The selection changes before the
    // broadcast, so listeners already see the new tab; the redraw follows in either case.
    if (&tab != selected_ && IsOwnTab(&tab)) {
        SelectTab(&tab);
        notifier_.Broadcast(kTabChosen, &tab);
    }
    RedrawTabs(false);
}

std::int32_t TabBar::TabListener::OnNotify(std::uint16_t code, void* data) {
    // Makes the next PenUp report the pen as handled, even if no button takes it.
    if (code == kButtonHeld) {
        bar_.holdSeen_ = true;
    }
    if (code >= kButtonPressed && code <= kButtonCancelled) {
        bar_.notifier_.Broadcast(code, data);
    }
    bar_.RedrawTabs(false);
    return 0;
}

void TabBar::RedrawTabs(bool borderOnly) {
    GraphicsDevice* device = App().CurrentDevice();
    if (device == nullptr) {
        return;
    }
    // The flag is saved and put back after EndDraw, so drawing straight to the device here does
    // not change how later drawing works.
    const bool buffering = device->GetBufferingFlag();
    device->SetBufferingFlag(false);
    device->BeginDraw(App());
    if (borderOnly) {
        DrawBorder(*device);
    } else {
        // Pending layout is settled before anything is painted, so the buttons are drawn at their
        // final places.
        if (IsLayoutPending() || IsLayoutNeeded()) {
            LayoutButtons();
        }
        const std::uint32_t fore = device->GetForeColor();
        device->SetForeColor(GetBackColor());
        device->FillRect(Left(), Top(), Right(), Bottom());
        device->SetForeColor(fore);
        for (int i = 0; i < ButtonCount(); ++i) {
            ButtonControl* tab = ButtonAt(i);
            // Marked dirty because the fill above has just painted over every button.
            tab->MarkDirty(true);
            if (tab->IsVisible()) {
                tab->PaintAll();
            }
        }
        DrawContent();
    }
    device->EndDraw();
    device->SetBufferingFlag(buffering);
}

void TabBar::DrawBorder(GraphicsDevice& device) {
    device.SetForeColor(GetBorderColor());
    // The top border is left open over the selected tab when the current pane lies above. For a
    // bar from 0 to 200 and a tab from 50 to 90, the lines run 0 to 49 and 90 to 200.
    const bool gap = selected_ != nullptr && selected_->HasValidBounds() && host_ != nullptr &&
                     host_->CurrentPaneAboveTabs();
    for (int i = 0; i < GetBorderWidth(); ++i) {
        if (gap) {
            device.DrawLine(Left(), Top() + i, selected_->Left() - 1, Top() + i);
            device.DrawLine(selected_->Right(), Top() + i, Right(), Top() + i);
        } else {
            device.DrawLine(Left(), Top() + i, Right(), Top() + i);
        }
        device.DrawLine(Left(), Bottom() - i, Right(), Bottom() - i);
        device.DrawLine(Left() + i, Top(), Left() + i, Bottom());
        device.DrawLine(Right() - i, Top(), Right() - i, Bottom());
    }
    // The extra 1 matches the spacing set in the constructor. With the left edge at 0 and widths
    // 40 and 60, x goes from -1 to 40 and then 101, one separator after each button.
    int x = Left() - 1;
    for (int i = 0; i < ButtonCount(); ++i) {
        x += ButtonAt(i)->GetWidth() + 1;
        device.DrawLine(x, Top(), x, Bottom());
    }
}

bool TabBar::PenDown(int x, int y) {
    const bool handled = ButtonBar::PenDown(x, y);
    RedrawTabs(true);
    return handled;
}

bool TabBar::PenMove(int x, int y) {
    const bool handled = ButtonBar::PenMove(x, y);
    RedrawTabs(true);
    return handled;
}

bool TabBar::TapAndHold(int x1, int y1, int x2, int y2) {
    // Set before the base class routes the hold, so it counts even when no button sends
    // kButtonHeld.
    holdSeen_ = true;
    const bool handled = ButtonBar::TapAndHold(x1, y1, x2, y2);
    RedrawTabs(true);
    return handled;
}

bool TabBar::PenUp(int x, int y) {
    // The base call stands first so that it runs even after a hold; the other way round, || would
    // skip it and the buttons would miss the release.
    const bool handled = ButtonBar::PenUp(x, y) || holdSeen_;
    holdSeen_ = false;
    RedrawTabs(true);
    return handled;
}

void TabBar::PenLeave(int x, int y) {
    ButtonBar::PenLeave(x, y);
    RedrawTabs(true);
}

}  // namespace kel
