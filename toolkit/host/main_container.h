// MainContainer: the root widget, which holds the tool bars, the panes and the other bars. Its
// box ties the window's size to the graphics device: the back buffer covers the window from its
// origin to the box's far corner.
#pragma once

#include "toolkit/widgets/widget.h"

namespace kel {

class MainContainer final : public Widget {
public:
    MainContainer(Widget* parent, ToolkitApp& app) : Widget(parent, app) {}

    // Resizes the app's device to (bottom, right) and clears the box with the back colour;
    // returns the device's answer (0 without a device).
    int Arrange() override;
};

}  // namespace kel
