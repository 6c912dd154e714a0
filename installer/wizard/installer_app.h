// The installer's application: it reads the command line, fills in the settings it left empty,
// creates the install log and runs the main wizard as one modal sheet; then the program ends.
// It holds what every part of the installer reads back: the settings and the log.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/desktop/installer_settings.h"
#include "installer/log/install_log.h"
#include "installer/wizard/device.h"
#include "installer/wizard/installer_context.h"

namespace kel::installer {

class CWizardSheet;

class CInstallerApp {
public:
    // folder is the current folder, where the catalogue, its files and the logs are.
    CInstallerApp(std::vector<std::string> args, std::filesystem::path folder,
                  platform::MessageBoxHost& boxes, DeviceKinds& kinds, DevicePageFactory& pages);
    ~CInstallerApp();
    CInstallerApp(const CInstallerApp&) = delete;
    CInstallerApp& operator=(const CInstallerApp&) = delete;

    // The whole run: Start, then the wizard's modal run. False, so that the program ends.
    bool InitInstance();
    // Reads the command line, sets the defaults and creates the log (which writes its header).
    void Start();
    // Creates the main wizard, runs it modally and deletes it.
    void RunWizard();

    // When the log holds errors: closes the log, so that the report can read the whole file,
    // and runs the error report.
    void ShowErrorReport();
    // The error report's sheet, run by ShowErrorReport.
    void SetErrorSheetRunner(std::function<void()> runner) { errorSheet_ = std::move(runner); }

    const InstallerSettings& Settings() const { return settings_; }
    InstallLog* Log() const { return log_.get(); }
    InstallerContext* Context() const { return context_.get(); }

private:
    std::vector<std::string> args_;
    std::filesystem::path folder_;
    platform::MessageBoxHost& boxes_;
    DeviceKinds& kinds_;
    DevicePageFactory& pages_;
    InstallerSettings settings_;
    std::unique_ptr<InstallLog> log_;
    std::unique_ptr<InstallerContext> context_;
    CWizardSheet* wizard_ = nullptr;
    std::function<void()> errorSheet_;
};

}  // namespace kel::installer
