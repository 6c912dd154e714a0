// ScrollHost: what a scroll bar asks of the reader engine beyond its listeners: stepping the
// current pane by a kind of step (a line, a page, an entry), scrolling it to a position, which
// pane is current, and giving the keyboard focus back to the view. The engine implements it; a
// bar without one steps nothing itself, and a test passes a recorder.
#pragma once

namespace kel {

class ScrollHost {
public:
    // The step kinds.
    static constexpr int kStepLine = 2;
    static constexpr int kStepPage = 4;
    static constexpr int kStepEntry = 5;

    virtual ~ScrollHost() = default;

    virtual void StepBackward(int kind) = 0;
    virtual void StepForward(int kind) = 0;
    virtual void ScrollToPosition(int position) = 0;
    // The slot (0 to 5) of the active pane, and making a slot's pane the active one.
    virtual int CurrentPaneIndex() = 0;
    virtual void SetCurrentPane(int slot) = 0;
    virtual void FocusView() = 0;
};

}  // namespace kel
