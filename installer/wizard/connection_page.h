// The connection page of a Windows CE handheld's install wizard: it connects on a worker thread
// while a second thread steps the bar, goes on by itself once connected, and offers Retry and
// Close when the handheld does not answer.
#pragma once

#include <cstddef>

#include "installer/wizard/device_work_page.h"

class QPushButton;

namespace kel::installer {

class CDeviceConnectionPage : public DeviceWorkPage {
public:
    // The bar's range and step while connecting.
    static constexpr int kProgressEnd = 30000;
    static constexpr int kProgressStep = 100;

    CDeviceConnectionPage(InstallerContext& context, CDevice& device);

    void OnInitDialog() override;
    void OnSetActive() override;
    bool validatePage() override;

    QPushButton* RetryButton() const { return retry_; }
    bool AttemptStarted() const { return attempted_; }

private:
    void StartConnecting();
    void ConnectThread();
    void ProgressThread();
    void Finished(bool connected);
    void Retry();

    QPushButton* retry_;
    QPushButton* information_;
    bool attempted_ = false;
    std::size_t errorMark_ = 0;
};

}  // namespace kel::installer
