// SpacerButton: an inert gap among a bar's buttons: it takes no pen, sends nothing, and the key
// focus passes over it.
#pragma once

#include "toolkit/controls/button_control.h"

namespace kel {

class SpacerButton final : public ButtonControl {
public:
    // The command of a spacer: none.
    static constexpr std::uint32_t kNoCommand = 0xFFFFFFFF;

    SpacerButton(ToolkitApp& app, int width) : ButtonControl(app, "", kNoCommand, width) {}

    bool OnPenDown(int, int) override { return true; }
    bool OnPenUp(int, int) override { return true; }
    bool OnPenMove(int, int) override { return true; }
    bool OnTapAndHold(int, int, int, int) override { return true; }
    void PenLeave(int, int) override {}
    int GetNaturalHeight() override { return 0; }
    bool IsFocusSkipped() const override { return true; }
};

}  // namespace kel
