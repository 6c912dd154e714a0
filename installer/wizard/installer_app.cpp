/*
 * Runs the installer from start to end. Start makes the settings, the log and the context in that
 * order, since each needs the ones before it; RunWizard needs the finished context and blocks
 * until the wizard closes.
 */
#include "installer/wizard/installer_app.h"

#include "installer/wizard/wizard_sheet.h"

namespace kel::installer {

CInstallerApp::CInstallerApp(std::vector<std::string> args, std::filesystem::path folder,
                             platform::MessageBoxHost& boxes, DeviceKinds& kinds,
                             DevicePageFactory& pages)
    : args_(std::move(args)),
      folder_(std::move(folder)),
      boxes_(boxes),
      kinds_(kinds),
      pages_(pages) {}

CInstallerApp::~CInstallerApp() = default;

bool CInstallerApp::InitInstance() {
    Start();
    RunWizard();
    return false;
}

void CInstallerApp::Start() {
    settings_ = ReadCommandLine(args_);
    log_ = std::make_unique<InstallLog>(settings_, ProgramLogFiles(settings_, folder_), boxes_,
                                        folder_);
    // The context refers to settings_ and the log without owning them, so both must outlive it;
    // the callback lets pages reach the error report without knowing this class.
    context_.reset(
        new InstallerContext{settings_, *log_, boxes_, folder_, [this] { ShowErrorReport(); }});
}

void CInstallerApp::RunWizard() {
    auto wizard = std::make_unique<CWizardSheet>(*context_, kinds_, pages_);
    wizard_ = wizard.get();
    wizard->exec();
    wizard_ = nullptr;
}

void CInstallerApp::ShowErrorReport() {
    if (!log_->HasErrors()) {
        return;
    }
    log_->Close();
    if (errorSheet_) {
        errorSheet_();
    }
}

}  // namespace kel::installer
