/*
 * Supplies the base behaviour of a handheld kind and holds its wizard pages, install targets and
 * worker threads. A page has one owning member and a plain pointer in the page list, which keeps
 * install order. Threads are stopped by raising two flags and joining, so their work must poll the
 * flags to end.
 */
#include "installer/wizard/device.h"

#include <QWizardPage>
#include <algorithm>

namespace kel::installer {

DeviceTaskState::~DeviceTaskState() { StopThreads(); }

void DeviceTaskState::ResetFlags() {
    cancel = false;
    progressStop = false;
}

// Both flags go up before the first join, so the two threads wind down together. A joined thread
// is no longer joinable, so the second call, from ~DeviceTaskState after ~CDevice, finds nothing
// to wait for. Neither thread may call this itself.
void DeviceTaskState::StopThreads() {
    cancel = true;
    progressStop = true;
    for (std::thread* thread : {&progressThread, &workerThread}) {
        if (thread->joinable()) {
            thread->join();
        }
    }
}

CDevice::CDevice(InstallerContext& context)
    : context_(context),
      taskState_(std::make_unique<DeviceTaskState>()),
      deviceInformation_(std::make_unique<CeDeviceInfo>()) {}

// The worker threads stop before anything they use goes.
CDevice::~CDevice() { taskState_->StopThreads(); }

std::int32_t CDevice::Connect(const std::atomic<bool>&) { return 0; }

// A null page, the factory's default answer, leaves the member and the list as they were.
void CDevice::Append(std::unique_ptr<QWizardPage>& member, std::unique_ptr<QWizardPage> page) {
    if (page) {
        member = std::move(page);
        pageList_.push_back(member.get());
    }
}

void CDevice::AddPages(DevicePageFactory& factory) {
    if (NeedsConnectionPage()) {
        Append(connectionPage_, factory.MakeConnectionPage(*this));
    }
    if (HasSeveralUsers()) {
        Append(userPage_, factory.MakeUserPage(*this));
    }
    if (HasEntries()) {
        Append(productPage_, factory.MakeProductPage(*this));
    }
    if (NeedsStoragePage()) {
        Append(storagePage_, factory.MakeStoragePage(*this));
    }
    if (NeedsInstallPage()) {
        Append(installPage_, factory.MakeInstallPage(*this));
    }
}

void CDevice::RemovePage(QWizardPage* page) { std::erase(pageList_, page); }

void CDevice::AddTarget(std::unique_ptr<PalmUserTarget> target) {
    targets_.push_back(std::move(target));
}

}  // namespace kel::installer
