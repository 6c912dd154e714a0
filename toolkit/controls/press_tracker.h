// PressTracker: the press of a control under the pen, apart from how the control looks: pen down
// arms it and shows it pressed, moves show it pressed while the pen is over it, the release
// counts only for a press of the same stroke, and leaving or cancelling lets go of the look.
// Buttons, check boxes and the rows of bars and menus share it; a test drives it with no device.
//
// A press belongs to the pen stroke it began in (ToolkitApp::PenStroke): a press whose pen went
// up somewhere else is over, and a later stroke that slides onto the control does not take it up.
#pragma once

#include <cstdint>

namespace kel {

class PressTracker {
public:
    // The pen went down on the control in the stroke.
    void Down(std::uint32_t stroke) {
        pressed_ = true;
        armed_ = true;
        stroke_ = stroke;
    }
    // The pen went down on the control in this stroke and has not come up.
    bool Armed(std::uint32_t stroke) const { return armed_ && stroke == stroke_; }
    bool Pressed(std::uint32_t stroke) const { return pressed_ && Armed(stroke); }
    // The pen moved while armed: pressed while over the control. True when the look changed.
    bool Move(std::uint32_t stroke, bool inside) {
        if (!Armed(stroke) || pressed_ == inside) {
            return false;
        }
        pressed_ = inside;
        return true;
    }
    // The pen came up over the control: true when it was armed in this stroke (a release).
    bool Up(std::uint32_t stroke) {
        const bool release = Armed(stroke);
        pressed_ = false;
        armed_ = false;
        return release;
    }
    // The pen left the control: no longer pressed, still armed, so that it may come back.
    // True when it was pressed.
    bool Leave(std::uint32_t stroke) {
        const bool was = Pressed(stroke);
        pressed_ = false;
        return was;
    }
    // The press is called off: true when the control looked pressed.
    bool Cancel() {
        const bool was = pressed_;
        pressed_ = false;
        armed_ = false;
        return was;
    }

private:
    bool pressed_ = false;
    bool armed_ = false;
    std::uint32_t stroke_ = 0;
};

}  // namespace kel
