/*
 * Draws a frame as nested rings, from the box's edges inwards, in the device's current colour.
 */
#include "toolkit/controls/border_frame.h"

#include "toolkit/drawing/graphics_device.h"

namespace kel {

void BorderFrame::Draw(GraphicsDevice& device, int left, int top, int right, int bottom) {
    for (int i = 0; i < width_; ++i) {
        device.DrawLine(left + i, top, left + i, bottom);
        device.DrawLine(right - 1 - i, top, right - 1 - i, bottom);
        device.DrawLine(left, top + i, right - 1, top + i);
        // Bottom is drawn on, unlike right: bottom 20 with width 2 gives rows 20 and 19.
        device.DrawLine(left, bottom - i, right - 1, bottom - i);
    }
}

}  // namespace kel
