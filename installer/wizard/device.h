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
#include "installer/install/device_info.h"

namespace kel::installer {

struct InstallerContext;
class CDevice;

// The work of a device's pages: two flags in place of events, which the worker threads poll so
// that cancelling is cooperative, and the threads themselves. A page that starts a thread ends
// it (waits for it) once the thread has said it is done, and the cancel of the sheet stops both.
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

    // Both flags cleared, for a new connection attempt.
    void ResetFlags();
    // A fresh progress for the next file; a cancel that came stays.
    void NewFile() { progressStop = false; }
    // Sets both flags and waits for the threads that run.
    void StopThreads();
    // Waits for a thread that has said it is done.
    static void Join(std::thread& thread);
};

// Where a device's work shows its progress: the bar of the page that works for the device. The
// worker threads call it; the page hands each value to its bar through a queued signal.
class DeviceProgress {
public:
    virtual ~DeviceProgress() = default;
    virtual void SetRange(std::int64_t low, std::int64_t high) = 0;
    virtual void SetPosition(std::int64_t position) = 0;
    virtual void SetStep(std::int64_t step) = 0;
    // One step on, round to the start past the end.
    virtual void Step() = 0;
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
    // After connecting: whether the handheld has a storage card, so that the storage page
    // stays.
    virtual bool StorageCardFound() const { return false; }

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
    // The card target that receives the entries forced onto a card (Palm OS; set by the user
    // page).
    const PalmUserTarget* PalmCardTarget() const { return palmCardTarget_; }
    void SetPalmCardTarget(const PalmUserTarget* target) { palmCardTarget_ = target; }

    bool IsConnected() const { return connected_; }
    bool InformationRead() const { return informationRead_; }
    const std::string& DisplayName() const { return displayName_; }
    const std::string& CompletionMessage() const { return completionMessage_; }
    // The page's progress, or null while no page shows it.
    DeviceProgress* Progress() const { return progress_; }
    void SetProgress(DeviceProgress* progress) { progress_ = progress; }
    DeviceTaskState& TaskState() { return *taskState_; }
    CeDeviceInfo& DeviceInformation() { return *deviceInformation_; }
    bool ThreadsMayBeStopped() const { return threadsMayBeStopped_; }
    InstallerContext& Context() const { return context_; }

protected:
    InstallerContext& context_;
    std::atomic<bool> connected_{false};
    bool available_ = false;
    std::atomic<bool> informationRead_{false};
    std::string completionMessage_;
    std::string displayName_;
    DeviceProgress* progress_ = nullptr;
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
    const PalmUserTarget* palmCardTarget_ = nullptr;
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
