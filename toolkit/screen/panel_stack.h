// PanelStack: the screen panels on the screen, at most three, bottom first (the main reading
// screen at the bottom). It draws them from the highest that covers the whole area upwards and
// routes every pen, key and timer event to its active panel, normally the top one; a pen-down on
// another panel that holds the point makes that one active instead.
#pragma once

#include <array>

#include "toolkit/screen/key_record.h"
#include "toolkit/widgets/widget.h"

namespace kel {

class ScreenPanel;
class ToolkitApp;

class PanelStack {
public:
    static constexpr int kMaxPanels = 3;

    explicit PanelStack(ToolkitApp& app) : app_(app) {}
    // The panels it held are on no stack any more.
    virtual ~PanelStack();
    PanelStack(const PanelStack&) = delete;
    PanelStack& operator=(const PanelStack&) = delete;

    // On top and active: the active panel before hears it is deactivated, the new one that it is
    // activated, that it is on top (its command bar) and shown. A panel without a valid box gets
    // the stack's area. Drawn, unless the engine builds its first screen. Ignored with three
    // panels on the stack; a panel already on it is brought to the top instead.
    void Push(ScreenPanel* panel);
    // Off the stack (a panel not on it is left alone): the panels above move down, the new top
    // becomes active when it was, and the panel hears that it is hidden; drawn again.
    void Remove(ScreenPanel* panel);
    // Makes a panel of the stack active and puts it on top; the bottom panel keeps its place.
    void BringToTop(ScreenPanel* panel);
    // The highest panel whose box holds the point becomes active: false when none does or it is
    // the active one already.
    bool ActivateAt(int x, int y);
    // From the highest panel that covers the stack (the bottom one when none does) upwards.
    void Redraw();

    // Every panel's box, and the area new panels get.
    void SetArea(int x, int y, int width, int height);
    void FitPanel(ScreenPanel* panel);

    // A pen-down that activates another panel is taken, and the stack drawn; otherwise it goes to
    // the active panel, as do the other events. False without an active panel.
    bool PenDown(int x, int y);
    bool PenUp(int x, int y);
    bool PenMove(int x, int y);
    bool TapAndHold(int x1, int y1, int x2, int y2);
    bool Key(const KeyRecord& key);
    void CancelPress();
    void Tick(const PenState& pen);

    ScreenPanel* GetActivePanel() const { return active_; }
    int Count() const { return count_; }
    // Null when i is not below the count.
    ScreenPanel* PanelAt(int i) const;

private:
    friend class ScreenPanel;

    int IndexOf(const ScreenPanel* panel) const;
    // Drops a panel that is going from the stack without calling it.
    void Forget(ScreenPanel* panel);
    // Takes the panel out of its place; the panels above move down.
    void TakeOut(int index);
    // The top panel becomes the active one, with its command bar, after the active one left.
    void ActivateTop();

    ToolkitApp& app_;
    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int count_ = 0;
    std::array<ScreenPanel*, kMaxPanels> panels_{};
    ScreenPanel* active_ = nullptr;
};

}  // namespace kel
