// The pages of the devices' install wizards with the real devices over folders: connecting,
// choosing, copying, cancelling, and the error report.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <thread>

#include "installer/desktop/installer_strings.h"
#include "installer/devices/desktop_devices.h"
#include "installer/devices/device_palm_os.h"
#include "installer/devices/tests/device_fixture.h"
#include "installer/palm/folder_palm_backend.h"
#include "installer/wizard/completion_page.h"
#include "installer/wizard/connection_page.h"
#include "installer/wizard/error_sheet.h"
#include "installer/wizard/install_files_page.h"
#include "installer/wizard/install_page.h"
#include "installer/wizard/install_sheet.h"
#include "installer/wizard/program_pages.h"
#include "installer/wizard/queued_message_box_host.h"
#include "installer/wizard/storage_page.h"
#include "installer/wizard/user_profile_page.h"
#include "installer/wizard/wizard_sheet.h"
#include "platform/testing/fake_clock.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

// Handles events until the condition holds; false after the time.
bool WaitFor(const std::function<bool()>& condition, int ms = 10000) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The condition is tested before the clock, so one that holds already, or comes true during
    // the last turn, wins over the deadline.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        // Page changes and the workers' boxes reach this thread as events. A wait that only slept
        // would hold them back until the time ran out.
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class InstallPagesThreadTest : public ::testing::Test, public testing::DeviceFixture {
protected:
    InstallPagesThreadTest() {
        // The workers' boxes come to this thread, as in the program.
        log = std::make_unique<InstallLog>(settings, ProgramLogFiles(settings, folder.Host()),
                                           queued, folder.Host());
        // The context comes after the log because it is given the new one. Both take queued in
        // place of boxes, and showErrorReport only counts its calls, so that errorReports tells
        // how often a report was asked for.
        context.reset(new InstallerContext{settings, *log, queued, folder.Host(),
                                           [this] { ++errorReports; }});
    }
    // The pages are added before the sheet is made from the device. Show then starts the first
    // page, so connecting can be under way when this returns: folders, faults, the clock and the
    // entries have to be set up before the call. The caller's device must outlive the sheet.
    std::unique_ptr<CInstallSheet> Sheet(CDevice& device) {
        device.AddPages(programPages);
        auto sheet = std::make_unique<CInstallSheet>(*context, &device);
        Show(*sheet);
        return sheet;
    }
    // Started without being shown: nothing is painted, so that the painter's threads (Qt's
    // own, which the thread checker cannot see into) do not run beside these tests' threads.
    static void Show(QWizard& sheet) { sheet.restart(); }
    // A button the sheet shows (its window itself is not shown).
    static bool Shown(QWizard& sheet, QWizard::WizardButton which) {
        // isVisible would be false for each button here, as their window is never shown. isHidden
        // tells only whether the button itself was hidden.
        return !sheet.button(which)->isHidden();
    }
    template <typename Page>
    Page* Current(CInstallSheet& sheet) {
        // Null while a page of another type is current, which lets WaitFor poll for a page to come
        // up.
        return dynamic_cast<Page*>(sheet.currentPage());
    }
    void Press(QWizard& sheet, QWizard::WizardButton which) {
        // Qt ignores click() on a disabled button, so a press that comes too early changes nothing
        // and raises no error.
        sheet.button(which)->click();
        QApplication::processEvents();
    }
    // A split Bible of two parts, a dictionary.
    void AddCatalogue(CDevice& device) {
        // The whole holds 5000 bytes of 'w' and each part 2000 of 'p', so both the totals and the
        // files copied show whether the whole or a part was taken.
        FileInfo& bible = AddEntry(device, "WEB.pdb", std::string(5000, 'w'));
        bible.split = 1;
        bible.splitCount = 2;
        bible.hasSelectedChildren = 1;
        for (const char* part : {"WEB-OT.pdb", "WEB-NT.pdb"}) {
            folder.WriteFile(part, std::string(2000, 'p'));
            auto child = std::make_unique<FileInfo>();
            child->name = part;
            child->title = part;
            child->destination = "\\My Documents\\Bible";
            child->fileSize = 2000;
            child->sizeShown = 1;
            child->child = 1;
            bible.children.push_back(std::move(child));
        }
        AddEntry(device, "Names.pdb", "names");
        // This loop reaches the top entries only; the parts had their sizeShown set above. With
        // selected at 0, the ticks the tests find come from the wizard and not from this set-up.
        for (auto& entry : device.EntryList()) {
            entry->selected = 0;
            entry->sizeShown = 1;
        }
    }
    std::string Log() const { return folder.ReadFile("Tamarwick_log.txt"); }

    // Hands the boxes on to the recording host, so the tests still set answers and read texts
    // through boxes.
    QueuedMessageBoxHost queued{boxes};
    ProgramPages programPages;
};

TEST_F(InstallPagesThreadTest, TheWindowsCeWizardConnectsChoosesAndCopies) {
    // This folder in the device's root stands for a mounted card. It must be there before the
    // device connects, as it is what brings the storage page and its second location.
    fs::create_directories(Root() / "Storage Card");
    WriteSettings();
    auto device = MakeCe();
    AddCatalogue(*device);
    context->currentDeviceType = device->Type();
    auto sheet = Sheet(*device);
    // Nothing is pressed: once the device has connected, the sheet goes on to the products by
    // itself.
    ASSERT_TRUE(WaitFor([&] { return Current<CInstallFilesPage>(*sheet) != nullptr; }));
    auto* products = Current<CInstallFilesPage>(*sheet);
    QTreeWidget* tree = products->Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), "WEB.pdb  ----  4.9K ");
    EXPECT_EQ(tree->topLevelItem(0)->child(1)->text(0), "WEB-NT.pdb  ----  2.0K ");
    EXPECT_FALSE(products->TotalText()->isHidden());  // the handheld's information was read
    // With both parts ticked only the whole is counted, not the whole and its parts: 5000 / 1024
    // is 4.88, shown as 4.9K. The dictionary's five bytes are too few to change the figure.
    EXPECT_EQ(products->TotalText()->text(), " ----  4.9K ");
    EXPECT_FALSE(Shown(*sheet, QWizard::BackButton));

    // One part out: the parts are installed, not the whole.
    tree->topLevelItem(0)->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(0)->checkState(0), Qt::Checked);
    // Now the one remaining part counts in place of the whole: 2000 / 1024 is 1.95, shown as 2.0K.
    products->UpdateTotals();
    EXPECT_EQ(products->TotalText()->text(), " ----  2.0K ");
    Press(*sheet, QWizard::NextButton);

    auto* storage = Current<CceBibleStoragePage>(*sheet);
    ASSERT_NE(storage, nullptr);
    ASSERT_EQ(storage->List()->count(), 2);
    EXPECT_EQ(storage->List()->item(1)->text(), "\\Storage Card\\My Documents\\Bible");
    // Row 0 is the main memory's folder and row 1 the card's. Next takes the current row and makes
    // it the device's storage location.
    storage->List()->setCurrentRow(1);
    Press(*sheet, QWizard::NextButton);
    EXPECT_EQ(device->StorageLocation(), "\\Storage Card\\My Documents\\Bible");

    // The copy runs on a worker, so the install page is polled until it is done. The null check
    // covers the turns in which another page is still current.
    ASSERT_TRUE(WaitFor([&] {
        auto* page = Current<CInstallPage>(*sheet);
        return page != nullptr && page->Done();
    }));
    auto* install = Current<CInstallPage>(*sheet);
    EXPECT_TRUE(install->Succeeded());
    // The text is waited for on its own, because Done can hold before the last status text has
    // been delivered to this thread.
    EXPECT_TRUE(WaitFor([&] {
        return install->Status()->text() ==
               "Completed Copying Files for the Pocket PC Based Device.";
    }));
    EXPECT_EQ(HandheldFile("Storage Card/My Documents/Bible/WEB-NT.pdb"), std::string(2000, 'p'));
    EXPECT_EQ(HandheldFile("Storage Card/My Documents/Bible/Names.pdb"), "names");
    // The part that was unticked must not be copied, nor the whole, since a whole with one part
    // out is installed by its remaining parts.
    EXPECT_FALSE(HandheldHas("Storage Card/My Documents/Bible/WEB.pdb"));
    EXPECT_FALSE(HandheldHas("Storage Card/My Documents/Bible/WEB-OT.pdb"));
    EXPECT_EQ(reader.asked.size(), 1u);  // the reader on the root was asked to close first
    EXPECT_TRUE(sheet->button(QWizard::FinishButton)->isEnabled());
    // Finish ends only the device's install wizard and the main wizard goes on after it, hence the
    // button reads "Next".
    EXPECT_EQ(sheet->button(QWizard::FinishButton)->text(), "Next");
    const std::string written = Log();
    EXPECT_NE(written.find("'Installing WEB-NT.pdb On Pocket PC Based Device To \\Storage "
                           "Card\\My Documents\\Bible'\n"),
              std::string::npos);
    EXPECT_FALSE(log->HasErrors());
    Press(*sheet, QWizard::FinishButton);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_F(InstallPagesThreadTest, ARootThatIsNotThereOffersRetryAndCloseAndRetryGoesOn) {
    WriteSettings();
    // Makes the error mark 1 before the attempt starts. The failed connection adds its own error,
    // which gives the 2 checked below, and a retry has to go back to 1 and not to 0.
    log->Error("FileInfo", 300, "File Gone.pdb Not Found!");  // an earlier error
    // It has to exist before the sheet starts to connect. WaitFor measures with the standard
    // library's steady clock, so its own deadline is not moved by this one.
    platform::FakeClock clock;                                // the 30 seconds pass at once
    auto device = MakeCe();
    AddEntry(*device, "Names.pdb", "names");
    auto sheet = Sheet(*device);
    auto* connection = Current<CDeviceConnectionPage>(*sheet);
    ASSERT_NE(connection, nullptr);
    // The root folder has not been made, so the attempt runs out of time. The Retry button showing
    // is the sign that the page has given up.
    ASSERT_TRUE(WaitFor([&] { return !connection->RetryButton()->isHidden(); }));
    EXPECT_EQ(connection->Status()->text().toStdString(), InstallerString(kIdsNotResponding));
    EXPECT_TRUE(connection->RetryButton()->isEnabled());
    EXPECT_EQ(sheet->button(QWizard::CancelButton)->text(), "Close");
    EXPECT_FALSE(sheet->button(QWizard::NextButton)->isEnabled());
    EXPECT_EQ(connection->Bar()->value(), CDeviceConnectionPage::kProgressEnd);
    EXPECT_EQ(log->ErrorMark(), 2u);

    fs::create_directories(Root());  // the card is mounted now
    // The same page connects again with the same device; neither is built anew for a retry.
    connection->RetryButton()->click();
    ASSERT_TRUE(WaitFor([&] { return Current<CInstallFilesPage>(*sheet) != nullptr; }));
    // Retry forgot its own attempt's error, not the earlier one.
    EXPECT_EQ(log->ErrorMark(), 1u);
    // Connection, products and install are left. The sheet and the device's own list must agree on
    // that.
    EXPECT_TRUE(log->HasErrors());
    // No card: no storage page.
    EXPECT_EQ(sheet->pageIds().size(), 3);
    EXPECT_EQ(device->PageList().size(), 3u);
}

TEST_F(InstallPagesThreadTest, ACancelDuringALargeCopyLeavesNoPartialFileAndNoThread) {
    WriteSettings();
    fs::create_directories(Root());
    auto device = MakeCe();
    // Two hundred pieces leave plenty to copy after the tenth, so the cancel is sure to fall
    // inside the file.
    AddEntry(*device, "Large.pdb", std::string(200 * kCopyPieceBytes, 'l'));
    // The copy waits at its tenth piece until the cancel has come.
    DeviceTaskState& state = device->TaskState();
    std::atomic<bool> waiting{false};
    // Runs on the copying thread, so waiting is atomic and the hook is set before the sheet can
    // start a worker. Holding the thread until cancel is set makes the moment of the cancel the
    // same in each run.
    faults.beforeWrite = [&](int number) {
        if (number == 10) {
            waiting = true;
            while (!state.cancel) {
                std::this_thread::yield();
            }
        }
    };
    auto sheet = Sheet(*device);
    ASSERT_TRUE(WaitFor([&] { return Current<CInstallFilesPage>(*sheet) != nullptr; }));
    Press(*sheet, QWizard::NextButton);
    ASSERT_TRUE(WaitFor([&] { return waiting.load(); }));
    EXPECT_TRUE(HandheldHas("My Documents/Bible/Large.pdb"));  // half-way there
    // Cancel asks for confirmation, so the answer has to be in place before the button is pressed.
    boxes.Answer(platform::MessageBoxAnswer::kYes);
    Press(*sheet, QWizard::CancelButton);
    // A thread that is no longer joinable has been joined. Both are finished once the press
    // returns, so the checks on the folder and the log below need no waiting.
    EXPECT_FALSE(state.workerThread.joinable());
    EXPECT_FALSE(state.progressThread.joinable());
    EXPECT_FALSE(HandheldHas("My Documents/Bible/Large.pdb"));
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    // The sheet asks for the report after a cancel too, but a cancel is not logged as an error, as
    // the last check shows. Whether a report is really shown is for the callback to decide.
    EXPECT_EQ(errorReports, 1);
    EXPECT_NE(Log().find("was cancelled; the part copied was removed"), std::string::npos);
    EXPECT_FALSE(log->HasErrors());
}

TEST_F(InstallPagesThreadTest, AWriteFailurePartWayLeavesNoFileAndOffersTheReport) {
    WriteSettings();
    fs::create_directories(Root());
    auto device = MakeCe();
    AddEntry(*device, "First.pdb", "first");
    AddEntry(*device, "Large.pdb", std::string(10 * kCopyPieceBytes, 'l'));
    AddEntry(*device, "Last.pdb", "last");
    // The limit falls inside Large.pdb: First.pdb has five bytes and Large.pdb ten pieces, so
    // writing fails about half-way through the second file.
    faults.writeLimit = 5 * static_cast<std::int64_t>(kCopyPieceBytes);
    auto sheet = Sheet(*device);
    ASSERT_TRUE(WaitFor([&] { return Current<CInstallFilesPage>(*sheet) != nullptr; }));
    Press(*sheet, QWizard::NextButton);
    ASSERT_TRUE(WaitFor([&] {
        auto* page = Current<CInstallPage>(*sheet);
        return page != nullptr && page->Done();
    }));
    EXPECT_FALSE(Current<CInstallPage>(*sheet)->Succeeded());
    EXPECT_TRUE(HandheldHas("My Documents/Bible/First.pdb"));
    EXPECT_FALSE(HandheldHas("My Documents/Bible/Large.pdb"));
    // The copy ends at the first failure. First.pdb stays, the partial Large.pdb is removed and
    // Last.pdb is never begun.
    EXPECT_FALSE(HandheldHas("My Documents/Bible/Last.pdb"));
    // Only Cancel is left, and it offers the report.
    EXPECT_FALSE(sheet->button(QWizard::NextButton)->isEnabled());
    EXPECT_FALSE(Shown(*sheet, QWizard::FinishButton));
    // The box is raised by the worker and comes through the queue, perhaps after Done. The test
    // for empty comes first because back() on an empty vector is undefined.
    ASSERT_TRUE(WaitFor([&] {
        return !boxes.Texts().empty() &&
               boxes.Texts().back() ==
                   "Unable to copy files, Please check available space on your device.";
    }));
    EXPECT_TRUE(log->HasErrors());
    // Set only after the failure's box was recorded, so that this answer goes to the question
    // Cancel asks.
    boxes.Answer(platform::MessageBoxAnswer::kYes);
    Press(*sheet, QWizard::CancelButton);
    EXPECT_EQ(errorReports, 1);
    EXPECT_NE(Log().find("\r\nUnable To Install File 'Large.pdb'\r\n"), std::string::npos);
}

TEST_F(InstallPagesThreadTest, TheProductPageAsksBeforeARequiredEntryGoesAndNeedsOneEntry) {
    // This file plays the desktop's registry: its Path entry leads the backend to the HotSync
    // folder, where users.ini names the users.
    folder.WriteFile("desktop.ini",
                     "[HKCU\\Software\\U.S. Robotics\\Pilot Desktop\\Core]\nPath=REG_SZ:" +
                         folder.HostPath("HotSync").string() + "\n");
    folder.WriteFile("HotSync/users.ini", "[Alice]\nId=7\n");
    // A single user without a card gives one target, so there is no user page. A Palm device needs
    // no connecting either, and the products are the first page at once, without a wait.
    CDevicePalmOs device(*context, std::make_unique<FolderPalmBackend>(), Settings());
    AddCatalogue(device);
    // Entry 1 is the dictionary, Names.pdb, the same as top item 1 in the tree.
    device.EntryList()[1]->required = 1;
    context->currentDeviceType = kDevicePalmOs;
    auto sheet = Sheet(device);
    auto* products = Current<CInstallFilesPage>(*sheet);
    ASSERT_NE(products, nullptr);
    EXPECT_TRUE(products->TotalText()->isHidden());  // a Palm handheld's is not read
    QTreeWidget* tree = products->Tree();

    boxes.Answer(platform::MessageBoxAnswer::kOk);
    // The change is handled inside this call, box included, so the result can be checked straight
    // after it. OK keeps the required entry and its tick is put back.
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Texts().back(), kRequiredFileText);
    EXPECT_EQ(boxes.Boxes().back().caption, u"Tamarwick Bible Software Installation");
    EXPECT_EQ(boxes.Boxes().back().buttons, platform::MessageBoxButtons::kOkCancel);
    EXPECT_EQ(tree->topLevelItem(1)->checkState(0), Qt::Checked);

    // Cancel lets the required entry go. Unticking the Bible afterwards asks nothing, as it is not
    // required, and takes the ticks off its parts as well.
    boxes.Answer(platform::MessageBoxAnswer::kCancel);
    tree->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    tree->topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->checkState(0), Qt::Unchecked);
    device.EntryList()[1]->required = 0;  // now nothing is checked or required
    // With nothing to install, Next is refused: the box explains why and the product page stays
    // current.
    Press(*sheet, QWizard::NextButton);
    EXPECT_EQ(boxes.Texts().back(), InstallerString(kIdsNoFileChosen));
    EXPECT_EQ(Current<CInstallFilesPage>(*sheet), products);

    tree->topLevelItem(1)->setCheckState(0, Qt::Checked);
    Press(*sheet, QWizard::NextButton);
    ASSERT_TRUE(WaitFor([&] {
        auto* page = Current<CInstallPage>(*sheet);
        return page != nullptr && page->Done();
    }));
    // For a Palm, installing means putting the file into the user's Install folder on the desktop;
    // the next HotSync brings it to the handheld.
    EXPECT_TRUE(fs::exists(folder.HostPath("HotSync/Alice/Install/Names.pdb")));
    // The worker's announcement reaches this thread's boxes.
    ASSERT_TRUE(
        WaitFor([&] { return boxes.Texts().back() == InstallerString(kIdsPalmNextHotSync); }));
    EXPECT_TRUE(context->queuedForPalm);
}

TEST_F(InstallPagesThreadTest, TheUserPageChoosesATargetAndTheCardBesideIt) {
    folder.WriteFile("desktop.ini",
                     "[HKCU\\Software\\U.S. Robotics\\Pilot Desktop\\Core]\nPath=REG_SZ:" +
                         folder.HostPath("HotSync").string() + "\n");
    // The Slot1 line gives Alice a card, which becomes a second target right after her own.
    folder.WriteFile("HotSync/users.ini", "[Alice]\nId=7\nSlot1=SD Card,sdig\n");
    CDevicePalmOs device(*context, std::make_unique<FolderPalmBackend>(), Settings());
    AddEntry(device, "Names.pdb", "names");
    auto sheet = Sheet(device);
    auto* users = Current<CUserProfilePage>(*sheet);
    ASSERT_NE(users, nullptr);
    ASSERT_EQ(users->List()->count(), 2);
    EXPECT_EQ(users->List()->item(1)->text(), "Alice - SD Card");
    // No row is current yet, so Next must show the box and stay on this page.
    Press(*sheet, QWizard::NextButton);
    EXPECT_EQ(boxes.Texts().back(), "You must pick a user before installing.");
    users->List()->setCurrentRow(0);
    Press(*sheet, QWizard::NextButton);
    // Choosing the user's own row also finds the card that belongs to the same user: row 0 is the
    // chosen target, and target 1 is kept as the card's.
    EXPECT_EQ(device.ChosenTarget(), device.Targets()[0].get());
    EXPECT_EQ(device.PalmCardTarget(), device.Targets()[1].get());
    EXPECT_NE(Current<CInstallFilesPage>(*sheet), nullptr);
}

TEST_F(InstallPagesThreadTest, TheErrorReportGoesThroughItsPagesToTheMail) {
    log->Error("DeviceCe", 578, "'Write Failure for '\\My Documents\\Bible\\WEB.pdb' file.'");
    // Closing the log first puts all of it on disk, since the report reads the file.
    log->Close();
    const fs::path eml = folder.HostPath("report.eml");
    // Writes the mail to a file in place of a mail program, so that its headers and body can be
    // read back.
    EmlFileSender sender(eml);
    CErrorSheet sheet(*context, sender);
    Show(sheet);
    QApplication::processEvents();
    EXPECT_NE(sheet.ReportPage()->Summary()->toPlainText().indexOf("Write Failure"), -1);
    EXPECT_FALSE(Shown(sheet, QWizard::BackButton));
    Press(sheet, QWizard::NextButton);
    sheet.ContactPage()->DeviceName()->setText("Axim");
    sheet.ContactPage()->ModelNumber()->setText("X51");
    sheet.ContactPage()->Manufacturer()->setText("Dell");
    Press(sheet, QWizard::NextButton);
    EXPECT_TRUE(sheet.button(QWizard::BackButton)->isEnabled());
    Press(sheet, QWizard::FinishButton);
    EXPECT_EQ(sheet.Result(), MailResult::kSent);
    const std::string mail = folder.ReadFile("report.eml");
    EXPECT_NE(mail.find("To: " + settings.supportAddress + "\r\nCc: " + settings.copyAddress),
              std::string::npos);
    EXPECT_NE(mail.find("Subject: Tamarwick Installer Error Report - Axim\r\n"), std::string::npos);
    EXPECT_NE(mail.find(Log()), std::string::npos);  // the whole log
    EXPECT_NE(mail.find("Model Number: X51\nDevice Name: Axim\nManufacturer: Dell\n"),
              std::string::npos);
    // A mail that was sent raises no box, so the two boxes counted below both come from the second
    // sheet.
    EXPECT_TRUE(boxes.Boxes().empty());

    // Without a mail program the user learns where the log is.
    XdgEmailSender none("/no/such/xdg-email");
    CErrorSheet again(*context, none);
    Show(again);
    // The contact fields are left blank this time; they do not keep the user from going on.
    Press(again, QWizard::NextButton);
    Press(again, QWizard::NextButton);
    Press(again, QWizard::FinishButton);
    ASSERT_EQ(boxes.Texts().size(), 2u);
    EXPECT_EQ(boxes.Texts()[0], "Unable to load mail system support.");
    EXPECT_NE(boxes.Texts()[1].find(folder.HostPath("Tamarwick_log.txt").string()),
              std::string::npos);
}

// The whole installer over a catalogue; its install wizard is painted as it runs modally, so it
// is no thread test.
class InstallerRunTest : public InstallPagesThreadTest {};

TEST_F(InstallerRunTest, TheInstallerInstallsACatalogueIntoAFreshDeviceRoot) {
    WriteSettings();
    fs::create_directories(Root() / "Storage Card");
    folder.WriteFile("WEB.pdb", "bible");
    // The font's DestPath names \My Documents, yet it is expected in Windows/Fonts: neither that
    // path nor the card chosen for the Bibles applies to a font.
    folder.WriteFile("Tahoma.ttf", "font");
    folder.WriteFile("tamarwickBible.xml",
                     "<Tamarwick><Header><meta name=\"ProjectTitle\" content=\"Test Setup\"/>"
                     "</Header><Data Name=\"WEB.pdb\"><meta Title=\"Bible\" "
                     "DestPath=\"\\My Documents\\Bible\"/></Data><Data Name=\"Tahoma.ttf\">"
                     "<meta Title=\"Font\" DestPath=\"\\My Documents\"/></Data></Tamarwick>");
    DesktopDevices devices(Settings(), &reader);
    CWizardSheet wizard(*context, devices, programPages);
    wizard.show();
    // Next through the install wizard's pages (the card for the storage), then its Finish.
    testing::ClickThroughInstallWizard(wizard);
    wizard.button(QWizard::NextButton)->click();
    // One press is enough: with a single device found, the main wizard goes from its intro through
    // the install wizard to the completion page.
    EXPECT_EQ(wizard.currentPage(), wizard.CompletionPage());
    EXPECT_EQ(HandheldFile("Storage Card/My Documents/Bible/WEB.pdb"), "bible");
    EXPECT_EQ(HandheldFile("Windows/Fonts/Tahoma.ttf"), "font");
    EXPECT_FALSE(log->HasErrors());
    EXPECT_EQ(reader.asked.size(), 1u);
    EXPECT_EQ(wizard.CompletionPage()->Text()->text().toStdString(),
              InstallerString(kIdsPocketPcDone));
}

}  // namespace
}  // namespace kel::installer
