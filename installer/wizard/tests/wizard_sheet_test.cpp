/*
 * Drives the main wizard through its own buttons, over a fixture that supplies the device kinds,
 * the catalogue, the log and the message boxes. A test chooses the kinds and writes the catalogue
 * before it builds the sheet, because the constructor already detects devices, reads the catalogue
 * and settles which pages exist. Next then leads to the install wizards, which a runner records
 * instead of executing; one test leaves the runner out and steps through a real modal one. Results
 * are read back from the page list, the recorded runs, the boxes and the log.
 */
#include "installer/wizard/wizard_sheet.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "installer/build_settings.h"
#include "installer/desktop/installer_strings.h"
#include "installer/wizard/about_dialog.h"
#include "installer/wizard/completion_page.h"
#include "installer/wizard/device_page.h"
#include "installer/wizard/install_sheet.h"
#include "installer/wizard/intro_page.h"
#include "installer/wizard/tests/wizard_fixture.h"

namespace kel::installer {
namespace {

using testing::Titles;
using testing::WizardFixture;

// The main wizard over the fixture; its install wizards are recorded, not run.
class WizardSheetTest : public ::testing::Test, public WizardFixture {
protected:
    // The runner is set after construction, which is early enough because the constructor runs no
    // install wizard. It captures the sheet as a raw pointer and is itself stored in that sheet,
    // so the pointer lasts as long as the runner does.
    std::unique_ptr<CWizardSheet> MakeSheet() {
        auto sheet = std::make_unique<CWizardSheet>(*context, kinds, pages);
        sheet->SetInstallWizardRunner([this, s = sheet.get()](CInstallSheet& install) {
            // Recorded while RunInstallWizard is still in progress: the main wizard has just been
            // hidden and the install wizard still exists. The type in the context is read now
            // because after a second run it would show only the latest value.
            ran.push_back({install.Device()->Type(), context->currentDeviceType.load(),
                           s->isVisible(), Titles(install.Device()->PageList())});
            // True stands for a finished install wizard, false for a cancelled one;
            // RunInstallWizard passes the value on to its caller.
            return !cancelInstall;
        });
        return sheet;
    }
    // Names the pages by comparing pointers with the sheet's accessors. QWizard lists ids in
    // ascending order and addPage gives each new page a higher id, so the names come out in the
    // order the constructor added the pages. An accessor of a page that was not made is null and
    // matches nothing.
    std::vector<std::string> PageKinds(CWizardSheet& sheet) {
        std::vector<std::string> names;
        for (const int id : sheet.pageIds()) {
            QWizardPage* page = sheet.page(id);
            names.push_back(page == sheet.IntroPage()        ? "intro"
                            : page == sheet.DevicePage()     ? "devices"
                            : page == sheet.CompletionPage() ? "completion"
                                                             : "?");
        }
        return names;
    }
    // Clicks Finish on a page that asks for it and Next otherwise. The click is delivered
    // synchronously, so install wizards started by it have ended by the time this returns.
    void Next(CWizardSheet& sheet) {
        QTest::mouseClick(
            sheet.button(sheet.Buttons().finish ? QWizard::FinishButton : QWizard::NextButton),
            Qt::LeftButton);
    }

    // What the runner saw at one call; the entries of ran stand in the order in which the install
    // wizards were started.
    struct Run {
        int deviceType;
        int currentDeviceType;
        bool mainVisible;
        std::vector<std::string> pages;
    };
    std::vector<Run> ran;
    // Read at the moment an install wizard would run, not when the sheet is built.
    bool cancelInstall = false;
};

// No device kind is switched on, so detection fails and the constructor never reads the catalogue,
// although one was written. That is why even the intro page is absent.
TEST_F(WizardSheetTest, WithoutDesktopSoftwareOnlyTheCompletionPageOffersTheReport) {
    WriteCatalogue();
    auto sheet = MakeSheet();
    EXPECT_EQ(PageKinds(*sheet), std::vector<std::string>{"completion"});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{InstallerString(kIdsNoDesktopSoftware)});
    EXPECT_NE(log->ErrorSummary().find("No Handheld PDA devices are installed on this PC"),
              std::string::npos);
    const std::string written = folder.ReadFile("Tamarwick_log.txt");
    // The log and the side log are one file here: the position, its side-log copy, the error.
    EXPECT_NE(written.find("\n WizSheet  line223  \n\n\n WizSheet  line223  No Handheld PDA"),
              std::string::npos);
    // The count is logged before the check for an empty device list, so a zero is written too.
    EXPECT_NE(written.find("\n\nWindows System information:\n\n"), std::string::npos);
    EXPECT_NE(written.find("CountTypeInstalled 0 "), std::string::npos);

    sheet->show();
    EXPECT_EQ(sheet->CompletionPage()->Text()->text().toStdString(),
              InstallerString(kIdsErrorsEncountered));
    EXPECT_EQ(sheet->CompletionPage()->Link()->text(), "<a href=\"#\">Send Error Report</a>");
    EXPECT_TRUE(sheet->button(QWizard::FinishButton)->isVisible());
    EXPECT_EQ(sheet->button(QWizard::FinishButton)->text(), "Finish");
    EXPECT_FALSE(sheet->button(QWizard::CancelButton)->isVisible());
    EXPECT_FALSE(sheet->button(QWizard::BackButton)->isEnabled());
    // The signal is emitted directly, since the place of the link inside the label depends on the
    // font.
    emit sheet->CompletionPage()->Link()->linkActivated("#");
    EXPECT_EQ(errorReports, 1);
    // The completion page is the first and last page here, so this clicks Finish.
    Next(*sheet);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

// A single device needs no choice: the constructor adds no device page, and leaving the intro page
// runs the install wizard at once.
TEST_F(WizardSheetTest, OneDeviceRunsItsInstallWizardFromTheIntroPage) {
    kinds.palm = true;
    WriteCatalogue();
    auto sheet = MakeSheet();
    EXPECT_EQ(PageKinds(*sheet), (std::vector<std::string>{"intro", "completion"}));
    // An assertion that stops the test, because the list is indexed further down.
    ASSERT_EQ(sheet->DeviceList().size(), 1u);
    sheet->show();
    EXPECT_EQ(sheet->windowTitle(), "Test Setup");
    EXPECT_TRUE(sheet->button(QWizard::NextButton)->isEnabled());
    EXPECT_FALSE(sheet->button(QWizard::BackButton)->isVisible());
    EXPECT_EQ(sheet->button(QWizard::NextButton)->text(), "Next");
    Next(*sheet);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].deviceType, kDevicePalmOs);
    EXPECT_EQ(ran[0].currentDeviceType, kDevicePalmOs);
    EXPECT_FALSE(ran[0].mainVisible);
    EXPECT_EQ(ran[0].pages, (std::vector<std::string>{"products", "install"}));
    // RunInstallWizard only hides the main wizard, so being visible here means that it was shown
    // again after the run.
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->currentPage(), sheet->CompletionPage());
    // The Palm device was connected, and nothing was queued: no text; it is disconnected.
    EXPECT_EQ(sheet->CompletionPage()->Text()->text(), "");
    // The fixture's devices count their disconnects. The sheet owns the device, so the pointer
    // must not be used after the sheet is gone.
    auto* device = dynamic_cast<testing::TestDevice*>(sheet->DeviceList()[0]);
    EXPECT_EQ(device->disconnects, 1);
    EXPECT_NE(folder.ReadFile("Tamarwick_log.txt").find("\n Install Complete !  \n"),
              std::string::npos);
}

// The catalogue written without an argument has entries for both devices, so both survive the
// constructor's clean-up and the count of two brings in the device page.
TEST_F(WizardSheetTest, TwoDevicesWithEntriesAreChosenOnTheDevicePage) {
    kinds.ce = true;
    kinds.palm = true;
    WriteCatalogue();
    auto sheet = MakeSheet();
    EXPECT_EQ(PageKinds(*sheet), (std::vector<std::string>{"intro", "devices", "completion"}));
    sheet->show();
    Next(*sheet);
    EXPECT_TRUE(ran.empty());
    ASSERT_EQ(sheet->currentPage(), sheet->DevicePage());
    QTreeWidget* tree = sheet->DevicePage()->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "Pocket PC Based Device");
    EXPECT_EQ(tree->topLevelItem(1)->text(0), "Palm OS Based Device");
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_FALSE(sheet->button(QWizard::BackButton)->isVisible());

    // Nothing checked: the page asks for a device and stays.
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    Next(*sheet);
    EXPECT_EQ(boxes.Texts().back(), "You need to choose a device before continuing.");
    EXPECT_EQ(sheet->currentPage(), sheet->DevicePage());
    EXPECT_TRUE(ran.empty());

    tree->topLevelItem(0)->setCheckState(0, Qt::Checked);
    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    // One click runs both install wizards, one after the other, in detection order: the Pocket PC
    // with its four pages, then Palm with two.
    Next(*sheet);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[0].deviceType, kDevicePocketPc);
    EXPECT_EQ(ran[0].pages,
              (std::vector<std::string>{"connection", "products", "storage", "install"}));
    EXPECT_EQ(ran[1].currentDeviceType, kDevicePalmOs);
    EXPECT_FALSE(ran[1].mainVisible);  // shown again only after the last
    EXPECT_EQ(sheet->currentPage(), sheet->CompletionPage());
    // Both connected, none queued for Palm: the Pocket PC's text.
    EXPECT_EQ(sheet->CompletionPage()->Text()->text().toStdString(),
              InstallerString(kIdsPocketPcDone));
}

// Detection finds two devices, but the catalogue has entries for the Pocket PC alone. The list
// shrinks from two to one before the constructor decides on the device page, so none is added.
TEST_F(WizardSheetTest, ADeviceWithoutEntriesIsDroppedBeforeTheDevicePage) {
    kinds.ce = true;
    kinds.palm = true;
    WriteCatalogue(kDevicePocketPc);
    auto sheet = MakeSheet();
    EXPECT_EQ(PageKinds(*sheet), (std::vector<std::string>{"intro", "completion"}));
    ASSERT_EQ(sheet->DeviceList().size(), 1u);
    sheet->show();
    Next(*sheet);
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0].deviceType, kDevicePocketPc);
}

// Palm is detected while the catalogue serves only a Smartphone, so the device list falls from one
// to zero. The intro page was added before that was known and stays; Next then passes straight to
// the completion page without a run.
TEST_F(WizardSheetTest, NoEntryForAnyDeviceIsAnError) {
    kinds.palm = true;
    WriteCatalogue(kDeviceSmartphone);
    auto sheet = MakeSheet();
    EXPECT_EQ(PageKinds(*sheet), (std::vector<std::string>{"intro", "completion"}));
    // A null pointer means that no such error occurred, so the test stops here rather than
    // dereference it below.
    ASSERT_NE(sheet->ErrorText(), nullptr);
    EXPECT_EQ(*sheet->ErrorText(), "Could not find any files for the PDA Devices!\n");
    EXPECT_EQ(log->ErrorSummary(), "Could not find any files for the PDA Devices!\n");
    sheet->show();
    Next(*sheet);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(sheet->currentPage(), sheet->CompletionPage());
}

// No catalogue is written, so detection succeeds and reading fails. The page list is the same as
// without desktop software; the text of the box tells the two cases apart.
TEST_F(WizardSheetTest, AMissingCatalogueLeavesTheCompletionPage) {
    kinds.palm = true;
    auto sheet = MakeSheet();
    EXPECT_EQ(PageKinds(*sheet), std::vector<std::string>{"completion"});
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{InstallerString(kIdsFilesMissing)});
}

TEST_F(WizardSheetTest, CancelAsksFirstAndThenOffersTheReport) {
    kinds.palm = true;
    WriteCatalogue();
    auto sheet = MakeSheet();
    sheet->show();
    // The answer is set before the click because the box is raised, and answered, while the click
    // is being handled.
    boxes.Answer(platform::MessageBoxAnswer::kNo);
    QTest::mouseClick(sheet->button(QWizard::CancelButton), Qt::LeftButton);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Are you sure you want to cancel the installation?");
    EXPECT_EQ(boxes.Boxes()[0].buttons, platform::MessageBoxButtons::kYesNo);
    EXPECT_TRUE(sheet->isVisible());
    // Refusing the cancel leaves the wizard open and must not offer the report.
    EXPECT_EQ(errorReports, 0);

    boxes.Answer(platform::MessageBoxAnswer::kYes);
    QTest::mouseClick(sheet->button(QWizard::CancelButton), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(errorReports, 1);
}

TEST_F(WizardSheetTest, ACancelledInstallWizardEndsTheMainWizard) {
    kinds.palm = true;
    WriteCatalogue();
    // Makes the runner return false, as RunInstallWizard does for an install wizard that ended
    // with Cancel.
    cancelInstall = true;
    auto sheet = MakeSheet();
    sheet->show();
    Next(*sheet);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_FALSE(sheet->CompletionPage()->Initialised());  // the intro page did not move on
    EXPECT_TRUE(boxes.Boxes().empty());  // that cancel was confirmed in the install wizard
}

// Two devices are needed because the device page exists only from two upwards. The first Next
// reaches that page and the second leaves it, which is when the message must be the latest box.
TEST_F(WizardSheetTest, InSimulationModeTheDevicePageSaysSo) {
    kinds.ce = true;
    kinds.palm = true;
    WriteCatalogue();
    settings.simulationMode = true;
    auto sheet = MakeSheet();
    sheet->show();
    Next(*sheet);
    Next(*sheet);
    EXPECT_EQ(boxes.Texts().back(),
              "--> We are in simulation mode NO files will actually be installed <--");
}

TEST_F(WizardSheetTest, AnInstallWizardRunsModallyOverTheDevicesPages) {
    kinds.palm = true;
    WriteCatalogue();
    // Built without MakeSheet, so no runner is set and RunInstallWizard falls back to the install
    // wizard's own exec().
    auto sheet = std::make_unique<CWizardSheet>(*context, kinds, pages);
    sheet->show();
    // The install wizard's own modal loop: Next on its first page, Finish on its last.
    std::vector<QString> seen;
    // Runs from timers inside the modal loop, since the click on Next does not return until that
    // loop ends. Until an install wizard is the active modal widget, the cast gives null and the
    // step is tried again after 10 ms. It is a std::function so that it can schedule itself by
    // name.
    std::function<void()> drive = [&] {
        auto* install = dynamic_cast<CInstallSheet*>(QApplication::activeModalWidget());
        if (install == nullptr) {
            QTimer::singleShot(10, drive);
            return;
        }
        // The title is noted before the step moves on, so each page is recorded once. Accepting on
        // "install" schedules no further step, and so no timer is left holding references to this
        // test's locals.
        seen.push_back(install->currentPage()->title());
        if (install->currentPage()->title() == "install") {
            install->accept();
        } else {
            install->next();
            QTimer::singleShot(0, drive);
        }
    };
    // Must be scheduled before the click, which blocks until the install wizard is finished.
    QTimer::singleShot(0, drive);
    Next(*sheet);
    EXPECT_EQ(seen, (std::vector<QString>{"products", "install"}));
    EXPECT_EQ(sheet->currentPage(), sheet->CompletionPage());
    // The install wizard gave the pages back to their device.
    const auto& devicePages = sheet->DeviceList()[0]->PageList();
    // The install wizard was a local object of RunInstallWizard and is destroyed by now. Pages
    // that still had it as their parent would have been deleted with it; a null parent shows that
    // they were released first.
    ASSERT_EQ(devicePages.size(), 2u);
    EXPECT_EQ(devicePages[0]->parent(), nullptr);
    EXPECT_EQ(devicePages[0]->title(), "products");
}

TEST_F(WizardSheetTest, TheAboutBoxShowsTheVersionAndSetsTheCaption) {
    kinds.palm = true;
    WriteCatalogue();
    auto sheet = MakeSheet();
    ASSERT_TRUE(sheet->button(QWizard::CustomButton1) != nullptr);
    EXPECT_EQ(sheet->button(QWizard::CustomButton1)->text(), "&About Tamarwick");
    // Emptied first, so that the title found below can only have been set by constructing the
    // about box.
    sheet->setWindowTitle("");
    // Declared after the sheet and therefore destroyed before it.
    CAboutDialog about(*context, sheet.get());
    EXPECT_EQ(about.VersionField()->text(), build::kVersion);
    EXPECT_EQ(sheet->windowTitle(), "Test Setup");
    EXPECT_EQ(about.windowTitle(), "Tamarwick Bible Software Setup");
}

}  // namespace
}  // namespace kel::installer
