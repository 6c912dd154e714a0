/*
 * Does its setup in the constructor: it logs the system, detects devices, feeds them from the
 * catalogue, drops those without entries and adds the pages that the remaining number calls for.
 * The devices are owned by one vector and mirrored as raw pointers in a second, which has to be
 * rebuilt whenever the first changes. Afterwards RunInstallWizard serves one device at a time.
 */
#include "installer/wizard/wizard_sheet.h"

#include <algorithm>

#include "installer/desktop/installer_strings.h"
#include "installer/wizard/completion_page.h"
#include "installer/wizard/device_page.h"
#include "installer/wizard/install_sheet.h"
#include "installer/wizard/intro_page.h"
#include "installer/wizard/pictures.h"

namespace kel::installer {
namespace {

// Source name and line written to the log with an error. The numbers are fixed labels that do not
// follow this file's lines, and the tests compare the first of them.
constexpr char kWizSheetSource[] = "WizSheet";
constexpr int kLineNoDesktopSoftware = 223;
constexpr int kLineNoFiles = 97;

}  // namespace

CWizardSheet::CWizardSheet(InstallerContext& context, DeviceKinds& kinds, DevicePageFactory& pages,
                           QWidget* parent)
    : InstallerSheet(context, parent) {
    LogSystemInfo();
    const bool found = DetectDevices(kinds);
    // Detection comes first because catalogue entries are handed to the devices it found; without
    // any, the catalogue is not read.
    if (found && ReadProductFile(context.settings.cataloguePath)) {
        intro_ = new CIntroPage(context, *this);
        addPage(intro_);
        // Possible only after the catalogue is read, since it depends on the entries received.
        // Erasing destroys devices, which leaves dangling pointers in deviceList_ until the next
        // line rebuilds it.
        std::erase_if(devices_, [](const auto& device) { return !device->ReceivedEntries(); });
        UpdateDeviceList();
        if (deviceList_.size() >= 2) {
            devicePage_ = new CDevicePage(context, *this);
            addPage(devicePage_);
        } else if (deviceList_.empty()) {
            errorText_ =
                std::make_unique<std::string>("Could not find any files for the PDA Devices!\n");
            context.log.Error(kWizSheetSource, kLineNoFiles, *errorText_);
        }
        completion_ = new CCompletionPage(context, *this);
        addPage(completion_);
        // These pages go to the devices, not to this wizard, so adding them after the completion
        // page does not change its page order.
        BuildDevicePages(pages);
    } else {
        completion_ = new CCompletionPage(context, *this);
        addPage(completion_);
    }
    SetButtonTexts();
}

CWizardSheet::~CWizardSheet() = default;

void CWizardSheet::LogSystemInfo() {
    installer::LogSystemInfo(Context().log, ReadDesktopSystemFacts());
}

// Takes ownership in every case: a device that is not available is destroyed on return, and a null
// one is ignored.
void CWizardSheet::AddDevice(std::unique_ptr<CDevice> device, const char* found) {
    if (device && device->IsAvailable()) {
        devices_.push_back(std::move(device));
        Context().log.Message(InstallLog::kPlain, found);
    }
}

void CWizardSheet::UpdateDeviceList() {
    deviceList_.clear();
    for (const auto& device : devices_) {
        deviceList_.push_back(device.get());
    }
}

bool CWizardSheet::DetectDevices(DeviceKinds& kinds) {
    AddDevice(kinds.MakeCeDevice(Context()), " found PPC or Smartphone installed to desktop \n");
    AddDevice(kinds.MakePalmDevice(Context()), "\n\n found Palm OS installed to desktop \n");
    UpdateDeviceList();
    Context().log.AppendToSideLog(std::string("CountTypeInstalled ") +
                                  std::to_string(devices_.size()) + " ");
    if (devices_.empty()) {
        const std::string text = InstallerString(kIdsNoDesktopSoftware);
        Context().log.Error(kWizSheetSource, kLineNoDesktopSoftware, text + "\n");
        Context().Show(text);
        return false;
    }
    return true;
}

bool CWizardSheet::ReadProductFile(const std::string& path) {
    CatalogueReader reader(Context().settings, Context().log, Context().folder, *this,
                           [this](std::string_view warning) { Context().Show(warning); });
    return reader.ReadProductFile(path);
}

// The qualified call is needed because this method hides the free function of the same name.
void CWizardSheet::GiveEntryToDevices(const FileInfo& entry) {
    std::vector<EntryReceiver*> receivers(devices_.size());
    std::transform(devices_.begin(), devices_.end(), receivers.begin(),
                   [](const auto& device) { return device.get(); });
    installer::GiveEntryToDevices(entry, receivers, Context().folder, Context().log);
}

void CWizardSheet::BuildDevicePages(DevicePageFactory& pages) {
    for (CDevice* device : deviceList_) {
        device->AddPages(pages);
    }
}

// The install wizard lives only for this call, and a set runner replaces its modal loop. This
// wizard stays hidden on return, so that several devices can run in a row; showing it again is
// left to the caller.
bool CWizardSheet::RunInstallWizard(CDevice& device) {
    CInstallSheet sheet(Context(), &device, this);
    hide();
    return runner_ ? runner_(sheet) : sheet.exec() == QDialog::Accepted;
}

// The qualified call bypasses any override of reject(), and with it the question asked on Cancel.
void CWizardSheet::EndAfterCancel() { QWizard::reject(); }

}  // namespace kel::installer
