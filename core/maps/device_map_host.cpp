/*
 * Ties a toolkit app, a window picture and the host services together in the constructor; Start
 * then makes the device, sizes it and clears it, so it has to succeed before a map is drawn.
 */
#include "core/maps/device_map_host.h"

#include <QSize>

#include "toolkit/drawing/graphics_device.h"

namespace kel {

DeviceMapHost::DeviceMapHost(Reporter& reporter, int width, int height, int dpi,
                             std::uint16_t fontQuality)
    : reporter_(reporter),
      width_(width),
      height_(height),
      dpi_(dpi),
      fontQuality_(fontQuality),
      app_(*this),
      window_(QSize(width, height)),
      services_(&window_, app_) {}

bool DeviceMapHost::Start() {
    // When Initialize fails, the device is not asked for at all.
    if (!services_.Initialize() || app_.CurrentDevice()->Resize(height_, width_) != 0) {
        return false;
    }
    settings_.SetDisplayDefaults(colours_);
    GraphicsDevice& device = *app_.CurrentDevice();
    device.SetForeColor(colours_.White());
    device.FillRect(0, 0, width_ - 1, height_ - 1);
    return true;
}

}  // namespace kel
