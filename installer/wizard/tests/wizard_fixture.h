// What the wizard tests share: a folder with a catalogue, a log, recorded message boxes, and
// devices of the tests' own whose pages are plain titled pages.
#pragma once

#include <QWizardPage>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "installer/wizard/device.h"
#include "installer/wizard/installer_context.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/temp_device_root.h"

namespace kel::installer::testing {

// A device of a given type whose desktop software is there; it connects at once.
class TestDevice : public CDevice {
public:
    TestDevice(InstallerContext& context, std::int32_t type, std::string name, int targets = 1)
        : CDevice(context) {
        type_ = type;
        displayName_ = std::move(name);
        available_ = true;
        connected_ = true;
        for (int i = 0; i < targets; ++i) {
            AddTarget(std::make_unique<PalmUserTarget>());
        }
    }
    void Disconnect() override {
        connected_ = false;
        ++disconnects;
    }
    bool NeedsConnectionPage() const override { return Type() != kDevicePalmOs; }
    bool NeedsStoragePage() const override { return Type() != kDevicePalmOs; }
    int disconnects = 0;
};

class TestKinds : public DeviceKinds {
public:
    std::unique_ptr<CDevice> MakeCeDevice(InstallerContext& context) override {
        return ce ? std::make_unique<TestDevice>(context, ceType, "Pocket PC Based Device")
                  : nullptr;
    }
    std::unique_ptr<CDevice> MakePalmDevice(InstallerContext& context) override {
        return palm ? std::make_unique<TestDevice>(context, kDevicePalmOs, "Palm OS Based Device")
                    : nullptr;
    }
    bool ce = false;
    bool palm = false;
    std::int32_t ceType = kDevicePocketPc;
};

// Pages titled for what they stand for.
class TestPages : public DevicePageFactory {
public:
    std::unique_ptr<QWizardPage> MakeConnectionPage(CDevice&) override {
        return Page("connection");
    }
    std::unique_ptr<QWizardPage> MakeUserPage(CDevice&) override { return Page("user"); }
    std::unique_ptr<QWizardPage> MakeProductPage(CDevice&) override { return Page("products"); }
    std::unique_ptr<QWizardPage> MakeStoragePage(CDevice&) override { return Page("storage"); }
    std::unique_ptr<QWizardPage> MakeInstallPage(CDevice&) override { return Page("install"); }

private:
    static std::unique_ptr<QWizardPage> Page(const char* title) {
        auto page = std::make_unique<QWizardPage>();
        page->setTitle(QString::fromLatin1(title));
        return page;
    }
};

// Titles of pages.
std::vector<std::string> Titles(const std::vector<QWizardPage*>& pages);

// From the event loop's next turns on, clicks through the install wizard that runs modally, as
// a person does: each page is first given to onPage (to tick what is wanted), the storage page's
// last location (the card) is chosen, then Next, until Finish is offered and clicked. The
// clicking ends with the owner (the main wizard) if Finish never comes.
void ClickThroughInstallWizard(QObject& owner, std::function<void(QWizardPage&)> onPage = {});

class WizardFixture {
public:
    WizardFixture();

    // A catalogue of one entry for every device and one for the type given (0: none).
    void WriteCatalogue(int onlyFor = 0);

    platform::TempDeviceRoot folder;
    platform::RecordingMessageBoxHost boxes;
    InstallerSettings settings;
    std::unique_ptr<InstallLog> log;
    int errorReports = 0;
    std::unique_ptr<InstallerContext> context;
    TestKinds kinds;
    TestPages pages;
};

}  // namespace kel::installer::testing
