/*
 * Copies the chosen entries to the handheld on a worker thread that starts when the page is
 * initialised. InstallThread runs the walk over the device's entries, reports its outcome as
 * status text and posts Finished as its last act. Finished then runs on the user-interface thread,
 * joins the worker, records the result and sets the buttons.
 */
#include "installer/wizard/install_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "installer/desktop/installer_strings.h"
#include "installer/install/install_rules.h"
#include "installer/wizard/pictures.h"

namespace kel::installer {
namespace {

constexpr char kInstallPageSource[] = "InstallPage";
constexpr int kLineNothingInstalled = 216;

}  // namespace

CInstallPage::CInstallPage(InstallerContext& context, CDevice& device)
    : DeviceWorkPage(context, device, kBannerPicture) {
    Content()->addWidget(status_);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("0%"), this));
    bar->addWidget(bar_, 1);
    bar->addWidget(new QLabel(QStringLiteral("100%"), this));
    Content()->addLayout(bar);
    Content()->addStretch(1);
}

void CInstallPage::PostFinished(bool finish, bool succeeded) {
    mailbox_.Post([this, finish, succeeded] { Finished(finish, succeeded); });
}

// Neither next nor finish is set while the copying runs; Finished offers finish once there is an
// outcome that allows it.
void CInstallPage::OnSetActive() {
    WizardButtons buttons;
    buttons.backHidden = true;
    buttons.finishText = QtText(InstallerString(kIdsNext));
    Sheet()->SetWizardButtons(buttons);
}

void CInstallPage::OnInitDialog() {
    SetDevicePicture(DevicePicture(device_.Type()));
    // Done before the thread starts, so that its first progress report already reaches this page's
    // bar.
    TakeProgress();
    DeviceTaskState& state = device_.TaskState();
    // Assigning to a std::thread that is still joinable ends the program, so an earlier worker is
    // joined first.
    DeviceTaskState::Join(state.workerThread);
    state.workerThread = std::thread([this] { InstallThread(); });
}

void CInstallPage::InstallThread() {
    InstallLog& log = Context().log;
    DeviceTaskState& state = device_.TaskState();
    // This value stands when the device is not connected: the walk is skipped and the error branch
    // below runs.
    WalkResult result = WalkResult::kNothingInstalled;
    if (device_.IsConnected()) {
        if (device_.Type() == kDevicePocketPc) {
            device_.StopReader();
        }
        InstallWalk walk;
        walk.deviceName = device_.DisplayName();
        walk.deviceType = device_.Type();
        walk.log = &log;
        walk.installFile = [this](FileInfo& entry) { return device_.InstallFile(entry); };
        walk.status = [this](const std::string& text) { ReportStatus(text); };
        walk.newFile = [&state] { state.NewFile(); };
        walk.cancelled = [&state] { return state.cancel.load(); };
        result = RunInstallWalk(device_.EntryList(), walk);
    }
    switch (result) {
        case WalkResult::kSucceeded:
            // Called before the completion message is read, so a device kind can still set the
            // message there.
            device_.AfterInstall();
            ReportStatus(device_.CompletionMessage());
            log.Message(InstallLog::kPlain, "'" + device_.CompletionMessage() + "'\n");
            PostFinished(true, true);
            break;
        case WalkResult::kFailed:
            PostFinished(false, false);  // only Cancel is left
            break;
        case WalkResult::kNothingInstalled: {
            const std::string text = "Error Installing File On '" + device_.DisplayName() + "'\n";
            ReportStatus(text);
            log.SetSourceLine(kInstallPageSource, kLineNothingInstalled);
            log.Message(InstallLog::kPlain, "'" + text + "'\r\n");
            // Finish is offered although nothing was installed, so the user can leave the page;
            // succeeded_ stays false to tell the two cases apart.
            PostFinished(true, false);
            break;
        }
    }
}

void CInstallPage::Finished(bool finish, bool succeeded) {
    // The worker posts this call last, so the join is short. Work added after PostFinished that
    // waits for this thread would deadlock here.
    DeviceTaskState::Join(device_.TaskState().workerThread);
    done_ = true;
    succeeded_ = succeeded;
    // After a failed walk the outcome is already recorded, but the buttons stay as OnSetActive
    // left them.
    if (!finish || Sheet() == nullptr) {
        return;
    }
    WizardButtons buttons;
    buttons.finish = true;
    buttons.backHidden = true;
    buttons.finishText = QtText(InstallerString(kIdsNext));
    Sheet()->SetWizardButtons(buttons);
}

}  // namespace kel::installer
