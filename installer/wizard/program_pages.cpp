/*
 * Makes the concrete pages of a device's install wizard, each with the device and the device's own
 * context, so that code holding a DevicePageFactory need not know the page classes.
 */
#include "installer/wizard/program_pages.h"

#include "installer/devices/device_ce.h"
#include "installer/wizard/connection_page.h"
#include "installer/wizard/install_files_page.h"
#include "installer/wizard/install_page.h"
#include "installer/wizard/storage_page.h"
#include "installer/wizard/user_profile_page.h"

namespace kel::installer {

std::unique_ptr<QWizardPage> ProgramPages::MakeConnectionPage(CDevice& device) {
    return std::make_unique<CDeviceConnectionPage>(device.Context(), device);
}

std::unique_ptr<QWizardPage> ProgramPages::MakeUserPage(CDevice& device) {
    return std::make_unique<CUserProfilePage>(device.Context(), device);
}

std::unique_ptr<QWizardPage> ProgramPages::MakeProductPage(CDevice& device) {
    return std::make_unique<CInstallFilesPage>(device.Context(), device);
}

std::unique_ptr<QWizardPage> ProgramPages::MakeStoragePage(CDevice& device) {
    // The storage page works through a CDeviceCe reference, so the device's real class decides,
    // not its Type(). For another device the result is null, and the caller must be ready for
    // that.
    auto* ce = dynamic_cast<CDeviceCe*>(&device);
    return ce != nullptr ? std::make_unique<CceBibleStoragePage>(device.Context(), *ce) : nullptr;
}

std::unique_ptr<QWizardPage> ProgramPages::MakeInstallPage(CDevice& device) {
    return std::make_unique<CInstallPage>(device.Context(), device);
}

}  // namespace kel::installer
