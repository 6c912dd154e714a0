/*
 * Turns picture numbers into icons from the compiled-in resources, and device types into picture
 * numbers.
 */
#include "installer/wizard/pictures.h"

#include <QString>

#include "installer/catalogue/catalogue_reader.h"

namespace kel::installer {

QIcon Picture(int id) {
    // The file name is a word for the kind followed by the number: 155 gives
    // ":/installer/pictures/banner155.png" and 168 gives ":/installer/pictures/device168.png". An
    // unlisted number returns before a path is built.
    QString name;
    switch (id) {
        case kBannerPicture:
        case kErrorBannerPicture:
            name = QStringLiteral("banner%1").arg(id);
            break;
        case kPalmPicture:
        case kPocketPcPicture:
        case kSmartphonePicture:
            name = QStringLiteral("device%1").arg(id);
            break;
        case kIconPicture:
            name = QStringLiteral("icon%1").arg(id);
            break;
        default:
            return {};
    }
    // The double-density file beside each is taken where the screen has the density for it.
    return QIcon(QStringLiteral(":/installer/pictures/%1.png").arg(name));
}

int DevicePicture(int deviceType) {
    if (deviceType == kDevicePalmOs) {
        return kPalmPicture;
    }
    return deviceType == kDeviceSmartphone ? kSmartphonePicture : kPocketPcPicture;
}

}  // namespace kel::installer
