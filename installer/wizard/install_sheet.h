// A device's install wizard: the pages of its page list, in order. The device owns the pages; the
// sheet gives them back when it goes.
#pragma once

#include "installer/wizard/device.h"
#include "installer/wizard/installer_sheet.h"

namespace kel::installer {

class CInstallSheet : public InstallerSheet {
    Q_OBJECT
public:
    CInstallSheet(InstallerContext& context, CDevice* device, QWidget* parent = nullptr);
    ~CInstallSheet() override;

    CDevice* Device() const { return device_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    CDevice* device_;
};

}  // namespace kel::installer
