// The pages of the devices' install wizards as the program shows them.
#pragma once

#include "installer/wizard/device.h"

namespace kel::installer {

class ProgramPages final : public DevicePageFactory {
public:
    std::unique_ptr<QWizardPage> MakeConnectionPage(CDevice& device) override;
    std::unique_ptr<QWizardPage> MakeUserPage(CDevice& device) override;
    std::unique_ptr<QWizardPage> MakeProductPage(CDevice& device) override;
    // Only a Windows CE device has storage locations to choose from.
    std::unique_ptr<QWizardPage> MakeStoragePage(CDevice& device) override;
    std::unique_ptr<QWizardPage> MakeInstallPage(CDevice& device) override;
};

}  // namespace kel::installer
