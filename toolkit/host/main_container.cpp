/*
 * Sizes the back buffer from the root box and then clears that box.
 */
#include "toolkit/host/main_container.h"

#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {

int MainContainer::Arrange() {
    GraphicsDevice* device = App().CurrentDevice();
    if (device == nullptr) {
        return 0;
    }
    // Height comes first: a bottom of 319 and a right of 239 give a buffer 239 wide and 319 high.
    const int result = device->Resize(Bottom(), Right());
    device->FillBackground(Left(), Top(), Right(), Bottom());
    return result;
}

}  // namespace kel
