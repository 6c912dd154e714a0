// The main wizard: it logs the desktop, finds the devices whose desktop software is installed,
// reads the catalogue into them and greets the user; with two or more devices it lets the user
// choose; it ends with the completion page. Each chosen device's pages run in an install wizard
// of their own while this one is hidden.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/catalogue/catalogue_reader.h"
#include "installer/wizard/device.h"
#include "installer/wizard/installer_sheet.h"

namespace kel::installer {

class CIntroPage;
class CDevicePage;
class CCompletionPage;
class CInstallSheet;

class CWizardSheet : public InstallerSheet, public CatalogueEntries {
    Q_OBJECT
public:
    // Runs a device's install wizard; true unless it ended with Cancel.
    using InstallWizardRunner = std::function<bool(CInstallSheet& sheet)>;

    CWizardSheet(InstallerContext& context, DeviceKinds& kinds, DevicePageFactory& pages,
                 QWidget* parent = nullptr);
    ~CWizardSheet() override;

    bool DetectDevices(DeviceKinds& kinds);
    bool ReadProductFile(const std::string& path);
    void GiveEntryToDevices(const FileInfo& entry) override;
    void BuildDevicePages(DevicePageFactory& pages);
    void LogSystemInfo();

    // The devices found, in detection order (Windows CE first).
    const std::vector<CDevice*>& DeviceList() const { return deviceList_; }
    const std::vector<std::unique_ptr<CDevice>>& Devices() const { return devices_; }
    // Set when the catalogue gave no device an entry.
    const std::string* ErrorText() const { return errorText_.get(); }

    CIntroPage* IntroPage() const { return intro_; }
    CDevicePage* DevicePage() const { return devicePage_; }
    CCompletionPage* CompletionPage() const { return completion_; }

    // Hides this wizard and runs the device's install wizard; false when it was cancelled.
    bool RunInstallWizard(CDevice& device);
    // Tests run the install wizards without a modal loop of their own.
    void SetInstallWizardRunner(InstallWizardRunner runner) { runner_ = std::move(runner); }
    // Ends this wizard after an install wizard was cancelled (that cancel was confirmed there).
    void EndAfterCancel();

private:
    void AddDevice(std::unique_ptr<CDevice> device, const char* found);
    void UpdateDeviceList();

    CIntroPage* intro_ = nullptr;
    CDevicePage* devicePage_ = nullptr;
    CCompletionPage* completion_ = nullptr;
    std::unique_ptr<std::string> errorText_;
    std::vector<std::unique_ptr<CDevice>> devices_;
    std::vector<CDevice*> deviceList_;
    InstallWizardRunner runner_;
};

}  // namespace kel::installer
