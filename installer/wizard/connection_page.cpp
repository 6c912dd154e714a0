/*
 * Connects to one handheld without blocking the window. StartConnecting runs two threads, one for
 * the blocking Connect call and one that moves the bar; they share the stop and cancel flags in
 * the device's task state. The result comes back through the mailbox to Finished, which joins both
 * threads and either moves the wizard on or offers Retry, which starts the cycle again.
 */
#include "installer/wizard/connection_page.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <chrono>
#include <thread>

#include "installer/desktop/installer_strings.h"
#include "installer/wizard/install_sheet.h"
#include "installer/wizard/pictures.h"

namespace kel::installer {

CDeviceConnectionPage::CDeviceConnectionPage(InstallerContext& context, CDevice& device)
    : DeviceWorkPage(context, device, kBannerPicture) {
    Content()->addWidget(status_);
    Content()->addWidget(bar_);
    auto* buttons = new QHBoxLayout;
    retry_ = new QPushButton(QStringLiteral("Retry"), this);
    retry_->hide();
    retry_->setEnabled(false);
    information_ = new QPushButton(QStringLiteral("Device Information"), this);
    information_->hide();
    information_->setEnabled(false);
    buttons->addWidget(retry_);
    buttons->addWidget(information_);
    buttons->addStretch(1);
    Content()->addLayout(buttons);
    Content()->addStretch(1);
    connect(retry_, &QPushButton::clicked, this, [this] { Retry(); });
}

void CDeviceConnectionPage::OnSetActive() {
    WizardButtons buttons;
    buttons.backHidden = true;
    Sheet()->SetWizardButtons(buttons);
}

void CDeviceConnectionPage::OnInitDialog() {
    SetDevicePicture(device_.Type() == kDeviceSmartphone ? kSmartphonePicture : kPocketPcPicture);
    TakeProgress();
    if (device_.IsAvailable()) {
        StartConnecting();
    }
}

// Both joins must come first: assigning to a std::thread that is still joinable ends the program,
// and clearing the flags early could keep an old progress thread running. The error mark is taken
// before the threads start, so it precedes whatever this attempt logs.
void CDeviceConnectionPage::StartConnecting() {
    attempted_ = true;
    DeviceTaskState& state = device_.TaskState();
    DeviceTaskState::Join(state.workerThread);
    DeviceTaskState::Join(state.progressThread);
    state.ResetFlags();
    errorMark_ = Context().log.ErrorMark();
    state.progressThread = std::thread([this] { ProgressThread(); });
    state.workerThread = std::thread([this] { ConnectThread(); });
}

// The bar shows time, not real progress: 30000 / 100 is 300 steps of 100 ms, so it fills in about
// 30 seconds. A stop is noticed after the current sleep, and the end position is then set again in
// case a late step followed the worker's own.
void CDeviceConnectionPage::ProgressThread() {
    SetRange(0, kProgressEnd);
    SetStep(kProgressStep);
    SetPosition(0);
    const std::atomic<bool>& stop = device_.TaskState().progressStop;
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Step();
    }
    SetPosition(kProgressEnd);
}

void CDeviceConnectionPage::ConnectThread() {
    DeviceTaskState& state = device_.TaskState();
    ReportStatus(Substitute(InstallerString(kIdsConnecting), {device_.DisplayName()}));
    device_.Connect(state.cancel);
    state.progressStop = true;
    SetPosition(kProgressEnd);
    // Finished joins this very thread, so it cannot be called from here and is posted instead. The
    // connection state is read now and travels with the post.
    mailbox_.Post([this, connected = device_.IsConnected()] { Finished(connected); });
}

void CDeviceConnectionPage::Finished(bool connected) {
    DeviceTaskState& state = device_.TaskState();
    DeviceTaskState::Join(state.workerThread);
    DeviceTaskState::Join(state.progressThread);
    if (connected) {
        // Without a storage card there is nothing to choose on the storage page, so it is removed
        // before next() could lead to it.
        if (!device_.StorageCardFound() && InstallSheet() != nullptr) {
            InstallSheet()->RemoveDevicePage(device_.StoragePage());
        }
        if (wizard() != nullptr) {
            wizard()->next();
        }
        return;
    }
    status_->setText(QtText(InstallerString(kIdsNotResponding)));
    retry_->show();
    retry_->setEnabled(true);
    if (wizard() != nullptr) {
        // After a failed attempt there is nothing running to cancel, so the wizard's Cancel button
        // is relabelled as Close.
        QAbstractButton* close = wizard()->button(QWizard::CancelButton);
        close->setText(QtText(InstallerString(kIdsClose)));
        close->setEnabled(true);
        close->show();
        close->update();
    }
}

void CDeviceConnectionPage::Retry() {
    // Disabled first, so that a second click cannot start another attempt while this one runs.
    retry_->setEnabled(false);
    TakeProgress();
    // Only what this attempt logged is forgotten: earlier errors still offer the report.
    Context().log.ClearErrorsSince(errorMark_);
    if (device_.IsAvailable()) {
        StartConnecting();
    }
}

// QWizard calls this from next() before it leaves the page, so the user page can still be dropped
// in time. With one target or none there is no user to choose; with two or more the page stays.
bool CDeviceConnectionPage::validatePage() {
    if (device_.Targets().size() <= 1 && InstallSheet() != nullptr) {
        InstallSheet()->RemoveDevicePage(device_.UserPage());
    }
    return true;
}

}  // namespace kel::installer
