// The sample catalogue installed by the installer's wizard onto a fresh handheld root with a
// storage card, as a person clicks through it, and the Pocket PC program started on that root:
// it lists what was installed and shows an installed Bible's text in a pane.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <array>
#include <filesystem>
#include <set>
#include <string>

#include "core/engine/document_pane.h"
#include "core/engine/reader_engine.h"
#include "installer/desktop/installer_strings.h"
#include "installer/devices/desktop_devices.h"
#include "installer/devices/tests/device_fixture.h"
#include "installer/wizard/completion_page.h"
#include "installer/wizard/install_page.h"
#include "installer/wizard/install_files_page.h"
#include "installer/wizard/program_pages.h"
#include "installer/wizard/storage_page.h"
#include "installer/wizard/queued_message_box_host.h"
#include "installer/wizard/wizard_sheet.h"
#include "platform/testing/recording_message_box_host.h"
#include "shell_ppc/main_frame.h"
#include "shell_ppc/reader_app.h"
#include "shell_ppc/reader_view.h"
#include "store/module_file_enumerator.h"
#include "textview/text_view.h"

namespace kel {
namespace {

namespace fs = std::filesystem;

// Where the installer puts the modules when the card is chosen.
constexpr char kCard[] = "Storage Card/My Documents/Bible/";

// The top-level item or the child whose label starts with the title.
QTreeWidgetItem* Item(QTreeWidget& tree, const QString& title) {
    for (int i = 0; i < tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = tree.topLevelItem(i);
        if (item->text(0).startsWith(title + "  ----")) {
            return item;
        }
        for (int j = 0; j < item->childCount(); ++j) {
            if (item->child(j)->text(0).startsWith(title + "  ----")) {
                return item->child(j);
            }
        }
    }
    return nullptr;
}

// The words the first pane shows, after the panes are drawn.
std::string FirstPaneText(ReaderEngine& engine) {
    engine.RedrawPanes();
    auto* pane = dynamic_cast<DocumentPane*>(engine.Pane(0));
    TextView* text = pane != nullptr ? pane->GetTextView() : nullptr;
    if (text == nullptr || text->Lines().empty()) {
        return "";
    }
    std::array<char, 400> words{};
    text->ReadLinesText(words, 0, static_cast<std::uint16_t>(text->Lines().size() - 1));
    return words.data();
}

// What a page of the install wizard is for (the connection page may be gone before the first
// click: the fresh root is there at once).
std::string PageKind(QWizardPage* page) {
    if (dynamic_cast<installer::CInstallFilesPage*>(page) != nullptr) {
        return "products";
    }
    if (dynamic_cast<installer::CceBibleStoragePage*>(page) != nullptr) {
        return "storage";
    }
    if (dynamic_cast<installer::CInstallPage*>(page) != nullptr) {
        return "install";
    }
    return "";
}

class InstallAndRead : public ::testing::Test, public installer::testing::DeviceFixture {
protected:
    InstallAndRead() {
        // The workers' boxes come to this thread, as in the program.
        log = std::make_unique<installer::InstallLog>(
            settings, installer::ProgramLogFiles(settings, folder.Host()), queued, folder.Host());
        context.reset(new installer::InstallerContext{settings, *log, queued, kSampleFolder,
                                                      [this] { ++errorReports; }});
    }
    void SetUp() override {
        if (!fs::exists(kSampleFolder / "tamarwickBible.xml")) {
            GTEST_SKIP() << "no sample catalogue in " << kSampleFolder
                         << " (samples/installer/make-folder makes it)";
        }
    }
    std::string Log() const { return folder.ReadFile("Tamarwick_log.txt"); }

    const fs::path kSampleFolder = KEL_SAMPLE_INSTALL_FOLDER;
    installer::QueuedMessageBoxHost queued{boxes};
    installer::ProgramPages programPages;
};

TEST_F(InstallAndRead, TheChosenModulesGoOntoTheCardAndTheReaderListsAndOpensThem) {
    WriteSettings();
    fs::create_directories(Root() / "Storage Card");
    installer::DesktopDevices devices(Settings(), &reader);
    installer::CWizardSheet wizard(*context, devices, programPages);
    wizard.show();
    // A person: on the product page the Old Testament and the daily readings out, the
    // word-indexed Bible in; the card for the storage; Next until Finish.
    std::vector<std::string> seen;
    bool chosen = false;
    installer::testing::ClickThroughInstallWizard(wizard, [&](QWizardPage& page) {
        const std::string kind = PageKind(&page);
        if (!kind.empty() && (seen.empty() || seen.back() != kind)) {
            seen.push_back(kind);
        }
        auto* products = dynamic_cast<installer::CInstallFilesPage*>(&page);
        if (products == nullptr || chosen) {
            return;
        }
        QTreeWidget& tree = *products->Tree();
        for (const char* title : {"Old Testament and Apocrypha", "A year's daily readings"}) {
            if (QTreeWidgetItem* item = Item(tree, QString::fromUtf8(title))) {
                item->setCheckState(0, Qt::Unchecked);
            }
        }
        if (QTreeWidgetItem* item = Item(tree, "World English Bible, word-indexed")) {
            item->setCheckState(0, Qt::Checked);
        }
        chosen = true;
    });
    wizard.button(QWizard::NextButton)->click();
    ASSERT_EQ(wizard.currentPage(), wizard.CompletionPage()) << Log();
    EXPECT_EQ(seen, (std::vector<std::string>{"products", "storage", "install"}));
    EXPECT_FALSE(log->HasErrors()) << Log();
    EXPECT_EQ(wizard.CompletionPage()->Text()->text().toStdString(),
              installer::InstallerString(installer::kIdsPocketPcDone));
    ASSERT_EQ(reader.asked.size(), 1u);  // the reader on the root was asked to close first
    EXPECT_EQ(reader.asked[0].substr(0, Root().string().size()), Root().string());

    // What the handheld holds: the chosen files, each as the catalogue's folder has it, on the
    // card; the whole Bible, its other part and the readings not.
    std::set<std::string> installed;
    for (const auto& file : fs::recursive_directory_iterator(Root())) {
        if (file.is_regular_file()) {
            installed.insert(fs::relative(file.path(), Root()).generic_string());
        }
    }
    std::set<std::string> expected;
    for (const char* name :
         {"WEB-NT.pdb", "WEB.pdb", "ShortBooks.pdb", "Names_Dictionary.pdb", "MHCC_Commentary.pdb",
          "RootWordsKJV.pdb", "RootWords_HebLex.pdb", "RootWords_GrkLex.pdb", "WordStudyWEB.pdb",
          "WordStudy_GrkLex.pdb", "WordStudy_HebLex.pdb", "WEBAudio-v01001001-Gen.pdb",
          "WEBAudio-v01001002-Gen.pdb", "WEBAudio-v01001003-Gen.pdb"}) {
        expected.insert(std::string(kCard) + name);
        EXPECT_EQ(fs::file_size(Root() / (std::string(kCard) + name)),
                  fs::file_size(kSampleFolder / name))
            << name;
    }
    EXPECT_EQ(installed, expected);
    wizard.close();

    // The reader on that root, as a fresh user starts it: no settings file yet.
    platform::RecordingMessageBoxHost readerBoxes;
    shell::ReaderOptions options;
    options.root = Root().string();
    options.dpi = 96;
    options.size = QSize(240, 320);
    auto app = std::make_unique<shell::ReaderApp>(options, &readerBoxes);
    ASSERT_TRUE(app->InitInstance());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->Frame()));
    QCoreApplication::processEvents();
    ReaderEngine& engine = app->Frame().Engine();

    // Its library: every installed module (the lexicons are the Bibles' companions, not listed),
    // the spoken verses as the parts of one module.
    std::set<std::string> listed;
    FileEnumerator& library = ModuleFileEnumerator::Shared();
    library.Clear();
    while (const FileEntry* entry = library.NextEntry()) {
        listed.insert(entry->name + "|" + entry->shortName);
    }
    EXPECT_EQ(listed, (std::set<std::string>{
                          "MHCC_Commentary|MHCC_Commentary", "Names_Dictionary|Names_Dictionary",
                          "RootWordsKJV|RootWordsKJV", "ShortBooks|ShortBooks", "WEB-NT|WEB-NT",
                          "WEB|WEB", "WEBAudio-v01001001-Gen.pdb|WEBAudio",
                          "WEBAudio-v01001002-Gen.pdb|WEBAudio",
                          "WEBAudio-v01001003-Gen.pdb|WEBAudio", "WordStudyWEB|WordStudyWEB"}));

    // A fresh root's first pane: the King James Version at its first verse, with its Strong's
    // numbers.
    EXPECT_NE(FirstPaneText(engine).find("In the beginning 7225 God 430 created 1254 the heaven"),
              std::string::npos)
        << FirstPaneText(engine);

    // The New Testament opened there shows Matthew's first verse.
    ASSERT_EQ(engine.OpenFileInPane(0, "WEB-NT.pdb", false, true), 1);
    auto* pane = dynamic_cast<DocumentPane*>(engine.Pane(0));
    ASSERT_NE(pane, nullptr);
    LinkTarget matthew;
    matthew.SetVerse(40, 1, 1);
    pane->GoToPosition(matthew, true, true);
    EXPECT_NE(FirstPaneText(engine).find("The book of the genealogy of Jesus Christ"),
              std::string::npos)
        << FirstPaneText(engine);
    // And the window shows it: text on the pane, not one colour.
    const QImage shot = app->Frame().View().grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            colours.insert(shot.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 2);
    EXPECT_TRUE(readerBoxes.Texts().empty());
    app.reset();
}

}  // namespace
}  // namespace kel
