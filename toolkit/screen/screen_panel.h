// ScreenPanel: one screen of the reader (the main reading screen, the verse chooser): a top-level
// widget that fills the panel stack's area (or a part of it) and keeps the widget that has the
// key focus, which the direction keys move along the widgets' navigation links. It is shown while
// it is on the engine's panel stack.
#pragma once

#include <cstdint>

#include "toolkit/screen/key_record.h"
#include "toolkit/widgets/notifier.h"
#include "toolkit/widgets/widget.h"

namespace kel {

class PanelStack;

class ScreenPanel : public Widget, public Listener {
public:
    explicit ScreenPanel(ToolkitApp& app);
    // A panel that goes leaves the stack it is on.
    ~ScreenPanel() override;

    // Shown while on the stack.
    bool IsVisible() const override { return shown_; }
    // The self-drawn flags are brought up to date; a dirty child makes the whole panel draw.
    void Draw(ToolkitApp& app) override;
    // Routed, then every child tracks the pen.
    bool PenMove(int x, int y) override;
    // Heard by panels that listen to their controls; nothing in the base.
    std::int32_t OnNotify(std::uint16_t code, void* data) override;

    // The operations a panel adds, in their order.
    // The panel came to the top: the command bar has no document (the main screen's has its own).
    virtual void UpdateCommandBar();
    // Whether a point allows the context gesture; no in the base.
    virtual bool HitTest(int x, int y);
    // Marks the panel dirty.
    virtual void OnActivated();
    virtual void OnDeactivated() {}
    // The focus is let go of, and the panel is no longer shown.
    virtual bool OnHidden();
    // Shown, dirty, and the focus on the first focusable widget, which hears that it gained it.
    virtual bool OnShown();
    // A key-down: the direction keys move the focus (past invisible neighbours), the action key
    // goes to the focused widget. False for other keys, key-ups and without a focus.
    virtual bool OnKey(const KeyRecord& key);
    // The widget a panel focuses first; none in the base.
    virtual Widget* FirstFocusable(int direction, Widget* from);
    virtual Widget* GetFocused() const { return focused_; }

    // Pushed on (or taken off) the engine's panel stack.
    void Show();
    void Close();
    // Marked dirty and drawn at once.
    void DrawNow();
    // Covers the whole stack, and takes its area as the box.
    void FitToPanelStack();
    // The widget that had the focus hears it lost it, the new one (if any) that it gained it;
    // with redraw each is drawn again at once.
    void MoveFocus(Widget* widget, int direction, bool redraw);
    // A flag the engine sets before it shows the verse chooser; the toolkit does not read it.
    void SetOptionFlag(bool option) { option_ = option; }
    bool OptionFlag() const { return option_; }
    bool CoversStack() const { return coversStack_; }

protected:
    // A focused widget that goes (or the subtree it is in) leaves no focus behind.
    void OnDescendantDestroyed(Widget& gone) override;

private:
    friend class PanelStack;

    bool shown_ = false;
    bool coversStack_ = false;
    bool option_ = true;
    Widget* focused_ = nullptr;
    // The stack the panel is on; null while on none.
    PanelStack* stack_ = nullptr;
};

}  // namespace kel
