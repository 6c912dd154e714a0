#include "installer/wizard/installer_app.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

#include "installer/wizard/completion_page.h"
#include "installer/wizard/install_sheet.h"
#include "installer/wizard/intro_page.h"
#include "installer/wizard/tests/wizard_fixture.h"
#include "installer/wizard/wizard_sheet.h"

namespace kel::installer {
namespace {

class InstallerAppTest : public ::testing::Test {
protected:
    platform::TempDeviceRoot folder;
    platform::RecordingMessageBoxHost boxes;
    DeviceKinds kinds;
    DevicePageFactory pages;
};

TEST_F(InstallerAppTest, StartsWithTheDefaultsAndALogOfItsOwn) {
    CInstallerApp app({"TamarwickInstall"}, folder.Host(), boxes, kinds, pages);
    app.Start();
    EXPECT_EQ(app.Settings().cataloguePath, "tamarwickBible.xml");
    EXPECT_EQ(app.Settings().logPath, "Tamarwick_log.txt");
    EXPECT_EQ(app.Settings().title, "");
    EXPECT_TRUE(app.Log()->IsOpen());
    EXPECT_NE(
        folder.ReadFile("Tamarwick_log.txt").find("Could not read XML FILE tamarwickBible.xml"),
        std::string::npos);
}

TEST_F(InstallerAppTest, TheErrorReportIsRunOnlyWhenTheLogHoldsErrors) {
    CInstallerApp app({"TamarwickInstall", "-l", "other.log"}, folder.Host(), boxes, kinds, pages);
    app.Start();
    int reports = 0;
    app.SetErrorSheetRunner([&reports] { ++reports; });
    app.Context()->showErrorReport();
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(app.Log()->IsOpen());
    app.Log()->Error("WizSheet", 223, "failed\n");
    app.Context()->showErrorReport();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(app.Log()->IsOpen());  // closed, so that the report reads the whole file
    EXPECT_NE(folder.ReadFile("other.log").find("failed\n"), std::string::npos);
}

TEST(InstallerAppRunTest, TheMainWizardComesBackAfterADevicesInstallWizard) {
    testing::WizardFixture fixture;
    fixture.WriteCatalogue();
    fixture.kinds.palm = true;
    CInstallerApp app({"TamarwickInstall"}, fixture.folder.Host(), fixture.boxes, fixture.kinds,
                      fixture.pages);
    app.Start();
    // A person: Next on the intro page, through the install wizard, Finish on the completion
    // page, each as its window comes up.
    std::vector<std::string> seen;
    bool done = false;
    // The timers go with this object, before what they use: none fires in a later test.
    QObject timers;
    std::function<void()> drive = [&] {
        if (done) {
            return;
        }
        // Again, also while a click below runs a modal sheet.
        QTimer::singleShot(10, &timers, drive);
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* install = dynamic_cast<CInstallSheet*>(modal)) {
            seen.push_back("install");
            install->accept();
        } else if (auto* wizard = dynamic_cast<CWizardSheet*>(modal)) {
            if (wizard->currentPage() == wizard->IntroPage()) {
                seen.push_back("intro");
                wizard->button(QWizard::NextButton)->click();
            } else if (wizard->currentPage() == wizard->CompletionPage()) {
                seen.push_back("completion");
                done = true;
                wizard->button(QWizard::FinishButton)->click();
            }
        }
    };
    QTimer::singleShot(0, &timers, drive);
    QTimer::singleShot(10000, &timers, [&] {  // a wizard that never comes back ends the test
        done = true;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = dynamic_cast<QDialog*>(window)) {
                dialog->reject();
            }
        }
    });
    app.RunWizard();
    EXPECT_EQ(seen, (std::vector<std::string>{"intro", "install", "completion"}));
}

}  // namespace
}  // namespace kel::installer
