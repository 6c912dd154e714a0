// MainScreenPanel: the screen panel of the reading screen, at the bottom of the panel stack. On
// top, it switches the command bar to the current document's mode; it answers where the context
// gesture is offered.
#pragma once

#include "toolkit/screen/screen_panel.h"

namespace kel {

class MainScreenPanel final : public ScreenPanel {
public:
    using ScreenPanel::ScreenPanel;

    // The command bar of the engine's document mode; the first time, a mode of 0 counts as 1.
    void UpdateCommandBar() override;
    // Not on the visible vertical scroll bar of a visible pane, the visible media area, or the
    // visible tool bar panel while it is in the main container (directly, or in the visible
    // panel that holds the tab bar).
    bool HitTest(int x, int y) override;

private:
    bool commandBarSet_ = false;
};

}  // namespace kel
