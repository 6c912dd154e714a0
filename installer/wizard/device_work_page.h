// What the pages that work for a device on a thread share (the connection page, the install
// page): a status text and a progress bar, both set only by the user-interface thread from what
// the worker reports through the page's mailbox, and a confirmed cancel that stops the device's
// threads.
#pragma once

#include <cstdint>

#include "installer/wizard/device.h"
#include "installer/wizard/installer_sheet.h"
#include "installer/wizard/ui_mailbox.h"

class QLabel;
class QProgressBar;

namespace kel::installer {

class CInstallSheet;

class DeviceWorkPage : public InstallerPage, public DeviceProgress {
public:
    DeviceWorkPage(InstallerContext& context, CDevice& device, int banner);

    // DeviceProgress, from any thread.
    void SetRange(std::int64_t low, std::int64_t high) override;
    void SetPosition(std::int64_t position) override;
    void SetStep(std::int64_t step) override;
    void Step() override;
    // The status text, from any thread.
    void ReportStatus(const std::string& text);

    void CancelConfirmed() override;

    CDevice& Device() const { return device_; }
    QLabel* Status() const { return status_; }
    QProgressBar* Bar() const { return bar_; }

protected:
    CInstallSheet* InstallSheet() const;
    // Makes the page's bar the device's progress.
    void TakeProgress();

    CDevice& device_;
    QLabel* status_;
    QProgressBar* bar_;
    UiMailbox mailbox_;

private:
    int Scaled(std::int64_t value) const;

    std::int64_t step_ = 0;
    int shift_ = 0;  // positions beyond the bar's range are shown halved this many times
};

}  // namespace kel::installer
