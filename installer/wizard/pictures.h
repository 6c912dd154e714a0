// The installer's pictures by the numbers its pages use: the banner (155), the error report's
// banner (163), the device pictures (168 Palm OS, 169 Pocket PC, 170 Smartphone) and the icon
// (128). Our own artwork, compiled in, each at single and double density.
#pragma once

#include <QIcon>

namespace kel::installer {

enum PictureId {
    kBannerPicture = 155,
    kErrorBannerPicture = 163,
    kPalmPicture = 168,
    kPocketPcPicture = 169,
    kSmartphonePicture = 170,
    kIconPicture = 128,
};

// The picture (both densities); a null icon for an unknown number.
QIcon Picture(int id);

// The device picture of a device type (Palm OS, Smartphone, else Pocket PC).
int DevicePicture(int deviceType);

}  // namespace kel::installer
