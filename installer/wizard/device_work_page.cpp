/*
 * Turns what a device's worker reports into changes of a status label and a progress bar. A report
 * posts a closure that carries its values by copy, and the widgets, the shift and the step are
 * touched only inside those closures. SetRange chooses the scale, so it has to come before the
 * positions that belong to it.
 */
#include "installer/wizard/device_work_page.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <limits>

#include "installer/wizard/install_sheet.h"

namespace kel::installer {

DeviceWorkPage::DeviceWorkPage(InstallerContext& context, CDevice& device, int banner)
    : InstallerPage(context, banner), device_(device) {
    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);
    status_->setMinimumHeight(80);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Neither the label nor the bar is put in a layout here; the derived page places them.
    bar_ = new QProgressBar(this);
    bar_->setTextVisible(false);
}

int DeviceWorkPage::Scaled(std::int64_t value) const {
    return static_cast<int>(
        std::clamp<std::int64_t>(value >> shift_, 0, std::numeric_limits<int>::max()));
}

// What a worker reports reaches the controls on the user-interface thread, in order.
void DeviceWorkPage::SetRange(std::int64_t low, std::int64_t high) {
    mailbox_.Post([this, low, high] {
        shift_ = 0;
        // The bar takes int values only. A high of 5,000,000,000 is halved twice to 1,250,000,000,
        // so shift_ is 2 and a position of 3,000,000,000 shows as 750,000,000.
        while ((high >> shift_) > std::numeric_limits<int>::max()) {
            ++shift_;
        }
        bar_->setRange(Scaled(low), Scaled(high));
    });
}

void DeviceWorkPage::SetPosition(std::int64_t position) {
    mailbox_.Post([this, position] { bar_->setValue(Scaled(position)); });
}

void DeviceWorkPage::SetStep(std::int64_t step) {
    // Kept unscaled; Step scales it when used, so a range set later still applies.
    mailbox_.Post([this, step] { step_ = step; });
}

// Past the maximum the bar wraps round: with range 0 to 100, value 95 and step 10, 105 becomes 5.
void DeviceWorkPage::Step() {
    mailbox_.Post([this] {
        const int next = bar_->value() + Scaled(step_);
        bar_->setValue(next > bar_->maximum() ? bar_->minimum() + (next - bar_->maximum()) : next);
    });
}

void DeviceWorkPage::ReportStatus(const std::string& text) {
    mailbox_.Post([this, text] { status_->setText(QtText(text)); });
}

void DeviceWorkPage::TakeProgress() { device_.SetProgress(this); }

CInstallSheet* DeviceWorkPage::InstallSheet() const {
    // Null while the page is in no wizard, or in one of another type.
    return dynamic_cast<CInstallSheet*>(wizard());
}

void DeviceWorkPage::CancelConfirmed() {
    // Cooperative: the workers stop between two pieces of their work and clean up after
    // themselves; the sheet waits for them.
    if (device_.ThreadsMayBeStopped()) {
        device_.TaskState().StopThreads();
    }
}

}  // namespace kel::installer
