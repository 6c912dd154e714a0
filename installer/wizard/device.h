// One kind of handheld for which the desktop has synchronisation software: what the wizard and
// the pages read of it (its flags, the catalogue entries it received, its install wizard's pages,
// its worker threads, the handheld's properties) and the operations through which they drive it
// without knowing its kind. The base operations are those of a device that needs no connection
// and copies nothing itself; each kind overrides what it does.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <QWizardPage>

#include "installer/catalogue/catalogue_reader.h"

class QProgressBar;

namespace kel::installer {

struct InstallerContext;
class CDevice;

// The work of a device's pages: two flags in place of events, which the worker threads poll so
// that cancelling is cooperative, and the threads themselves. The flags are made afresh (cleared)
// before each file the install page copies.
class DeviceTaskState {
public:
    DeviceTaskState() = default;
    // Asks both threads to stop and waits for them.
    ~DeviceTaskState();
    DeviceTaskState(const DeviceTaskState&) = delete;
    DeviceTaskState& operator=(const DeviceTaskState&) = delete;

    std::atomic<bool> cancel{false};
    std::atomic<bool> progressStop{false};
    std::thread progressThread;
    std::thread workerThread;

    void ResetFlags();
    // Sets both flags and waits for the threads that run.
    void StopThreads();
};

// The properties of a Windows CE handheld, read after connecting.
struct CeDeviceInfo {
    std::string platformName;
    std::uint32_t processorType = 0;
    std::uint32_t pageSize = 0;
    std::uint32_t osMajorVersion = 0;
    std::uint32_t osMinorVersion = 0;
    std::uint32_t platformId = 0;
    std::uint32_t totalPhysicalMemory = 0;
    std::uint32_t availablePhysicalMemory = 0;
    std::string deviceTypeText;
};

// One install target of a Palm desktop: a HotSync user's main memory or one of its cards.
struct PalmUserTarget {
    std::string name;  // at most 127 characters; a card's: the user, " - ", the card
    std::uint32_t userId = 0;
    std::uint32_t slotReference = 0;
    bool card = false;
};

// The pages of a device's install wizard; a page the program does not have yet is null.
class DevicePageFactory {
public:
    virtual ~DevicePageFactory() = default;
    virtual std::unique_ptr<QWizardPage> MakeConnectionPage(CDevice&) { return nullptr; }
    virtual std::unique_ptr<QWizardPage> MakeUserPage(CDevice&) { return nullptr; }
    virtual std::unique_ptr<QWizardPage> MakeProductPage(CDevice&) { return nullptr; }
    virtual std::unique_ptr<QWizardPage> MakeStoragePage(CDevice&) { return nullptr; }
    virtual std::unique_ptr<QWizardPage> MakeInstallPage(CDevice&) { return nullptr; }
};

class CDevice : public EntryReceiver {
public:
    explicit CDevice(InstallerContext& context);
    ~CDevice() override;

    virtual void Disconnect() {}
    // Opens the connection; 0 on success, else an error code. The cancel flag stops a wait.
    virtual std::int32_t Connect(const std::atomic<bool>& cancel);
    virtual bool ReadDevice() { return true; }
    virtual bool IsAvailable() const { return available_; }
    virtual void Detect() { available_ = true; }
    virtual bool InstallFile(FileInfo&) { return true; }
    virtual void ReadUsers() {}
    virtual void AfterInstall() {}
    virtual bool StopReader() { return true; }
    virtual bool HasEntries() const { return !EntryList().empty(); }
    virtual bool HasSeveralUsers() const { return targets_.size() > 1; }
    virtual bool NeedsConnectionPage() const { return false; }
    virtual bool NeedsInstallPage() const { return true; }
    virtual void FilterEntries() {}
    virtual bool NeedsStoragePage() const { return false; }

    // Builds the install wizard's pages, in install order: connection, user, products,
    // storage, copying; each only when the device asks for it.
    void AddPages(DevicePageFactory& factory);
    // Takes a page out of the page list (the device still owns it).
    void RemovePage(QWizardPage* page);
    const std::vector<QWizardPage*>& PageList() const { return pageList_; }

    QWizardPage* ConnectionPage() const { return connectionPage_.get(); }
    QWizardPage* ProductPage() const { return productPage_.get(); }
    QWizardPage* InstallPage() const { return installPage_.get(); }
    QWizardPage* UserPage() const { return userPage_.get(); }
    QWizardPage* StoragePage() const { return storagePage_.get(); }

    void AddTarget(std::unique_ptr<PalmUserTarget> target);
    const std::vector<std::unique_ptr<PalmUserTarget>>& Targets() const { return targets_; }
    PalmUserTarget* ChosenTarget() const { return chosenTarget_; }
    void ChooseTarget(PalmUserTarget* target) { chosenTarget_ = target; }

    bool IsConnected() const { return connected_; }
    bool InformationRead() const { return informationRead_; }
    const std::string& DisplayName() const { return displayName_; }
    const std::string& CompletionMessage() const { return completionMessage_; }
    QProgressBar* ProgressBar() const { return progressBar_; }
    void SetProgressBar(QProgressBar* bar) { progressBar_ = bar; }
    DeviceTaskState& TaskState() { return *taskState_; }
    CeDeviceInfo& DeviceInformation() { return *deviceInformation_; }
    bool ThreadsMayBeStopped() const { return threadsMayBeStopped_; }

protected:
    InstallerContext& context_;
    std::atomic<bool> connected_{false};
    bool available_ = false;
    std::atomic<bool> informationRead_{false};
    std::string completionMessage_;
    std::string displayName_;
    QProgressBar* progressBar_ = nullptr;
    bool threadsMayBeStopped_ = false;

private:
    void Append(std::unique_ptr<QWizardPage>& member, std::unique_ptr<QWizardPage> page);

    std::unique_ptr<QWizardPage> connectionPage_;
    std::unique_ptr<QWizardPage> productPage_;
    std::unique_ptr<QWizardPage> installPage_;
    std::unique_ptr<QWizardPage> userPage_;
    std::unique_ptr<QWizardPage> storagePage_;
    std::vector<QWizardPage*> pageList_;
    std::vector<std::unique_ptr<PalmUserTarget>> targets_;
    PalmUserTarget* chosenTarget_ = nullptr;
    std::unique_ptr<DeviceTaskState> taskState_;
    std::unique_ptr<CeDeviceInfo> deviceInformation_;
};

// The device kinds of the desktop: each makes its device, which detects its desktop software
// when it is made; a kind the program does not have yet makes none.
class DeviceKinds {
public:
    virtual ~DeviceKinds() = default;
    virtual std::unique_ptr<CDevice> MakeCeDevice(InstallerContext&) { return nullptr; }
    virtual std::unique_ptr<CDevice> MakePalmDevice(InstallerContext&) { return nullptr; }
};

}  // namespace kel::installer
