// The fonts installed on the handheld. The desktop installer puts a font into the device root's
// "\Windows\Fonts"; the reader loads every font file there at start-up, for this program only,
// so that the styles naming such a font find it.
#pragma once

#include <string>
#include <vector>

#include "platform/device_root.h"

namespace kel::platform {

// Loads the TrueType and OpenType files of the root's "\Windows\Fonts" (names without regard to
// case, in name order) and returns the families they added. A file Qt cannot read as a font is
// skipped. Needs the Qt application object.
std::vector<std::string> LoadDeviceFonts(const DeviceRoot& root);

}  // namespace kel::platform
