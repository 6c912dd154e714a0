/*
 * Draws a solid arrow over the base button's face, built from one-pixel lines that grow longer
 * away from the tip.
 */
#include "toolkit/controls/collapse_button.h"

#include "toolkit/drawing/graphics_device.h"

namespace kel {

CollapseButton::CollapseButton(ToolkitApp& app, std::uint32_t command, int width)
    : ButtonControl(app, "", command, width) {}

void CollapseButton::SetDirection(int direction) {
    direction_ = direction;
    MarkDirty(true);
}

void CollapseButton::DrawContent() {
    ButtonControl::DrawContent();
    // The pressed face comes after the base fill, which would hide it, and before the arrow, which
    // has to stay on top.
    if (IsPressed()) {
        FillPressedFace();
    }
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    device->SetForeColor(GetForeColor());
    const int cx = Left() + (Right() - Left()) / 2;
    const int cy = Top() + (Bottom() - Top()) / 2;
    if (direction_ == kArrowUp || direction_ == kArrowDown) {
        // Line i spans 2 * i + 1 pixels between its ends: a single point at the edge for 0, cx - 3
        // to cx + 3 for 3. A direction that matches none of the four leaves the face bare.
        for (int i = 0; i < Height(); ++i) {
            const int y = direction_ == kArrowUp ? Top() + i : Bottom() - i;
            device->DrawLine(cx - i, y, cx + i, y);
        }
    } else if (direction_ == kArrowLeft || direction_ == kArrowRight) {
        for (int i = 0; i < Width(); ++i) {
            const int x = direction_ == kArrowLeft ? Left() + i : Right() - i;
            device->DrawLine(x, cy - i, x, cy + i);
        }
    }
}

}  // namespace kel
