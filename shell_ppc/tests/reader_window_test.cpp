// The program in its window on Qt's offscreen platform: started on a temporary device root
// holding a sample Bible, driven by posted commands, keys and the command bar, and closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QTimer>
#include <QSet>
#include <QTest>
#include <QMenuBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "core/engine/reader_engine.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/panel_stack.h"
#include "platform/clock.h"
#include "platform/device_root.h"
#include "platform/qt/reader_instance.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/recording_process_launcher.h"
#include "platform/testing/temp_device_root.h"
#include "shell_ppc/command_bar_toolbar.h"
#include "toolkit/screen/container_panel.h"
#include "shell_ppc/command_file.h"
#include "shell_ppc/command_map.h"
#include "shell_ppc/main_frame.h"
#include "shell_ppc/media_bar_clip_host.h"
#include "shell_ppc/reader_app.h"
#include "shell_ppc/reader_view.h"
#include "content/ui_logic/bookmark_menu.h"
#include "content/userdb/highlights_database.h"
#include "store/module_document.h"
#include "toolkit/screen/media_control_bar.h"
#include "toolkit/testing/scripted_menu_host.h"
#include "toolkit/widgets/widget.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/map_builder.h"
#include "core/maps/map_view.h"

namespace kel::shell {
namespace {

// Start writes this file before the program runs. Tests that close the reader read it back and
// take ";;end" as the sign that the program saved it.
constexpr std::string_view kSettings = "Kelvor+.ini";

// Genesis 1 to 3 of the sample Bible, built by the module builder, at a device path.
bool WriteSampleBible(const platform::TempDeviceRoot& root, std::string_view devicePath) {
    // Binary mode hands the table's bytes to the parser unchanged. A missing file, a failed parse,
    // a failed build and a failed write all end in false, which SetUp turns into a skip.
    std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
    if (!in) {
        return false;
    }
    // The extra parentheses around the first iterator keep this from being read as the declaration
    // of a function named table.
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto source = builder::ReadBibleSource(table, error);
    if (!source) {
        return false;
    }
    builder::BibleBuilder bible;
    for (const builder::BibleVerse& verse : *source) {
        // The tests depend on this range: they restore Gen 2:5 and Gen 3:17, and step from chapter
        // 1 to chapter 2.
        if (verse.book == 1 && verse.chapter <= 3) {
            bible.AddVerse(verse);
        }
    }
    const auto pdb = bible.Build(error);
    // The folder has to exist before Write creates the module inside it, so it is made first,
    // whether or not the build succeeded.
    root.MakeFolder("My Documents/Bible");
    return pdb && pdb->Write(devicePath);
}

// Each test calls Start itself instead of finding a running program, so it can first put more
// modules or files on the device root. A test that starts the reader twice closes it with the X
// key or a command, resets app, and calls Start again on the same root, so what the first run
// stored is there for the second.
class ReaderWindow : public testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test body from running, but TearDown still runs, with app
        // still null.
        if (!WriteSampleBible(root, "\\My Documents\\Bible\\WEB-zlib.pdb")) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
    }
    // The program goes while the device root and the box recorder it uses still exist.
    void TearDown() override { app.reset(); }

    // The program with the settings file given, at 96 dpi on a Pocket PC screen.
    void Start(std::string_view settings = "set  CurrentFileName1 WEB-zlib.pdb\r\n", int dpi = 96,
               QSize size = QSize(240, 320)) {
        // The settings must be on the device before the app exists, because the first refresh
        // reads them. A second Start replaces whatever the last run saved.
        root.WriteFile(kSettings, settings);
        ReaderOptions options;
        options.dpi = dpi;
        options.size = size;
        // The new app is constructed before the assignment destroys an old one, so tests that
        // restart call app.reset() first and two never overlap here.
        app = std::make_unique<ReaderApp>(options, &boxes);
        ASSERT_TRUE(app->InitInstance());
        // Painting and layout need a window that is really shown. The Pump after it runs what the
        // start-up queued.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Frame()));
        Pump();
    }
    CMainFrame& Frame() { return app->Frame(); }
    CKelvoranderView& View() { return Frame().View(); }
    ReaderEngine& Engine() { return Frame().Engine(); }
    // PostCommand only queues an event, so a test sees a command's effect after Pump. Pump handles
    // what is pending and returns; it does not wait for timers that are not due yet.
    static void Pump() { QCoreApplication::processEvents(); }
    // The texts of the boxes recorded since the start or the last boxes.Clear(), in the order they
    // were shown.
    std::vector<std::string> Boxes() const { return boxes.Texts(); }

    // Members are destroyed in reverse order, so app must stay declared after root and boxes.
    platform::TempDeviceRoot root;
    platform::RecordingMessageBoxHost boxes;
    std::unique_ptr<ReaderApp> app;
};

TEST_F(ReaderWindow, StartsOnTheSampleBibleAndDrawsIt) {
    Start();
    EXPECT_TRUE(View().Started());
    EXPECT_TRUE(Engine().SettingsRead());
    ModuleDocument* document = Engine().CurrentDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(Engine().CurrentPaneKind(), kPaneVerseText);
    // The first refresh shows the command bar of mode 1 and gives the frame its caption.
    EXPECT_EQ(Frame().DocumentModeShown(), 1);
    EXPECT_NE(Frame().windowTitle(), QString());
    // The view shows what the engine drew: text on the pane, not one colour.
    const QImage shot = View().grab().toImage();
    QSet<QRgb> colours;
    // Every second pixel in each direction is enough to tell text from empty fill. A plain
    // background with a single bar on it would give 2 colours and fail.
    for (int y = 0; y < shot.height(); y += 2) {
        for (int x = 0; x < shot.width(); x += 2) {
            colours.insert(shot.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReaderWindow, QuittingWithTheXKeyWritesTheSettingsWhenSaveOnExitSaysSo) {
    struct Case {
        const char* settings;
        bool written;
    };
    for (const Case c : {Case{"set  CurrentFileName1 WEB-zlib.pdb\r\n", true},
                         Case{"set  CurrentFileName1 WEB-zlib.pdb\r\nset  SaveOnExit 0\r\n", false}}) {
        // Start rewrites the settings file for each case, so the ";;end" saved by the first case
        // cannot be mistaken for one from the second.
        Start(c.settings);
        QTest::keyClick(&View(), Qt::Key_X);
        Pump();
        EXPECT_FALSE(Frame().isVisible());
        EXPECT_FALSE(Engine().StartupDone());
        // The file is read before app.reset(), which shows that closing the window saves it, not
        // the destruction of the app.
        const std::string file = root.ReadFile(kSettings);
        EXPECT_EQ(file.find(";;end") != std::string::npos, c.written) << c.settings;
        if (c.written) {
            EXPECT_NE(file.find("CurrentFileName1 "), std::string::npos);
        }
        app.reset();
    }
}

TEST_F(ReaderWindow, TheReaderOpensAgainAtTheVerseItWasClosedAt) {
    // Verses that start inside a row, below the start of the page's first row.
    for (const char* verse : {"Gen 2:5", "Gen 3:17"}) {
        SCOPED_TRACE(verse);
        const std::string saved = std::string("DeskTop  Win1Reference ") + verse;
        std::string settings = "set  CurrentFileName1 WEB-zlib.pdb\r\n" + saved + "\r\n";
        // The second round starts from the file the first one saved. A place that slipped by a
        // verse on each restart would show here, even if a single round trip hid it.
        for (int start = 0; start < 2; ++start) {
            Start(settings);
            QTest::keyClick(&View(), Qt::Key_X);
            Pump();
            app.reset();
            settings = root.ReadFile(kSettings);
            // The line end is part of the search, so "Gen 2:5" cannot match a longer reference
            // such as "Gen 2:50".
            EXPECT_NE(settings.find(saved + "\r\n"), std::string::npos) << "start " << start;
        }
    }
}

TEST_F(ReaderWindow, TheExitButtonAndTheExitCommandCloseTheNormalWay) {
    Start();
    // The bar is rebuilt from a list holding one button, so the last action on it is sure to be
    // that button. Command 10110 is what makes the bar take up the changed list.
    Frame().Buttons().ClearButtons();
    Frame().Buttons().AddButton(55);  // "Exit"
    View().PostCommand(10110);
    Pump();
    QAction* button = Frame().CommandBar().actions().back();
    ASSERT_TRUE(button->isEnabled());
    // Clicking the action's own widget tests the whole way from the tool bar through the posted
    // command to the close.
    QTest::mouseClick(Frame().CommandBar().widgetForAction(button), Qt::LeftButton);
    Pump();
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_NE(root.ReadFile(kSettings).find(";;end"), std::string::npos);
    app.reset();

    Start();
    // The same exit asked for by a script line, on a fresh start, must leave the program in the
    // same closed state.
    Engine().Interpreter().Execute("do exit");
    Pump();
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_FALSE(Engine().StartupDone());
}

TEST_F(ReaderWindow, TheCommandMapRunsWhatItHasAndRefusesTheRestPlainly) {
    Start();
    // OnCommand is called directly because PostCommand returns nothing. Its result tells only
    // whether the map has an entry for the id.
    EXPECT_FALSE(View().OnCommand(4242));  // not in the map
    // A command whose operation is not in the program yet changes nothing and says so.
    const std::string file = Engine().CurrentFileName();
    View().PostCommand(2101);
    Pump();
    EXPECT_EQ(Engine().CurrentFileName(), file);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Library: not available yet"}));
    boxes.Clear();
    // 2112 and 2113 flip their settings.
    const std::uint16_t notes = Engine().Options().showPublishersNotes;
    // One flip of 2112 leaves showPublishersNotes at the opposite of its first value. Two flips of
    // 2113 bring supportNotesIndicator back to 0, where it began.
    View().PostCommand(2112);
    View().PostCommand(2113);
    View().PostCommand(2113);
    Pump();
    EXPECT_EQ(Engine().Options().showPublishersNotes, notes == 0 ? 1 : 0);
    EXPECT_EQ(Engine().Options().supportNotesIndicator, 0);
    // The notifications that need nothing, and the reserved ids.
    for (const int id : {2233, 7808, 5020, 5040, 5051, 5100, 2913, 3001, 3003, 10111}) {
        EXPECT_TRUE(View().OnCommand(static_cast<std::uint16_t>(id))) << id;
    }
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReaderWindow, TheChooserCommandShowsTheEnginesChooserOverABible) {
    Start();
    // The main screen must be the active panel beforehand, or the change tested below would prove
    // nothing.
    ASSERT_EQ(Engine().Panels()->GetActivePanel(), Engine().MainScreen());
    View().PostCommand(7802);
    Pump();
    EXPECT_NE(Engine().Panels()->GetActivePanel(), Engine().MainScreen());
    EXPECT_TRUE(Boxes().empty());
}

// Pane stepping as the engine will be given it: the steps asked for, in order.
class RecordingStepping final : public PaneStepping {
public:
    // The steps are only recorded and no pane moves, so the test checks the unit and the sign of
    // the count without depending on the text on screen.
    void StepBook(int count) override { steps.push_back("book " + std::to_string(count)); }
    void StepChapter(int count) override { steps.push_back("chapter " + std::to_string(count)); }
    void StepEntry(int count) override { steps.push_back("verse " + std::to_string(count)); }
    void StepRow(int count) override { steps.push_back("row " + std::to_string(count)); }
    void GoToPendingVerse() override { steps.push_back("pending"); }
    std::vector<std::string> steps;
};

TEST_F(ReaderWindow, VerseChapterAndBookStepsGoToThePaneStepping) {
    Start();
    RecordingStepping stepping;
    // The engine keeps a pointer to this local object, so it has to be set back to null before the
    // test returns. TearDown closes the program only after the test's locals are gone.
    Engine().SetPaneStepping(&stepping);
    EXPECT_TRUE(View().CanRun(2128));
    for (const int id : {2125, 2126, 2127, 2128, 2129, 2130}) {
        View().PostCommand(static_cast<std::uint16_t>(id));
    }
    Pump();
    // In each pair the odd id steps back and the even one forward: 2127 gives "chapter -1" and
    // 2128 "chapter 1". The order also shows that queued commands run in the order they were
    // posted.
    EXPECT_EQ(stepping.steps, (std::vector<std::string>{"verse -1", "verse 1", "chapter -1",
                                                        "chapter 1", "book -1", "book 1"}));
    // A module name's verse tail becomes the engine's pending verse.
    EXPECT_EQ(View().OpenModule("WEB-zlib#1.2.3", false), 1);
    Pump();
    EXPECT_EQ(Engine().PendingVerseRef(), (std::array<std::uint16_t, 3>{1, 2, 3}));
    Engine().SetPaneStepping(nullptr);
}

TEST_F(ReaderWindow, PaneCommandsReachTheEngine) {
    Start();
    // Counts are compared with this starting value, so the test does not depend on how many panes
    // the program opens with.
    const int panes = Engine().VisiblePaneCount();
    View().PostCommand(2833);  // one pane more
    Pump();
    ASSERT_EQ(Engine().VisiblePaneCount(), panes + 1);
    EXPECT_TRUE(View().CanRun(2833));
    const int current = Engine().CurrentPaneIndex();
    View().PostCommand(2910);  // the next pane
    Pump();
    EXPECT_NE(Engine().CurrentPaneIndex(), current);
    EXPECT_FALSE(Engine().IsPaneMaximized());
    View().PostCommand(2834);
    Pump();
    EXPECT_TRUE(Engine().IsPaneMaximized());
    // 2834 toggles, so this second one restores the panes before 2873 takes one away. Both are
    // queued and run in that order within one Pump.
    View().PostCommand(2834);
    View().PostCommand(2873);  // one pane fewer
    Pump();
    EXPECT_FALSE(Engine().IsPaneMaximized());
    EXPECT_EQ(Engine().VisiblePaneCount(), panes);
    // The menus offer them now.
    QStringList labels;
    // Only entries inside submenus are gathered. Top-level items without a submenu are passed
    // over, so the labels checked below are those one level down.
    for (const QAction* action : Frame().MainMenu().actions()) {
        if (action->menu() != nullptr) {
            for (const QAction* inner : action->menu()->actions()) {
                labels << inner->text();
            }
        }
    }
    EXPECT_TRUE(labels.contains("Toggle Windows (w)"));
    EXPECT_TRUE(labels.contains("Toggle Maximize Text Window"));
    EXPECT_TRUE(labels.contains("Toggle Strongs (s)"));
    EXPECT_TRUE(labels.contains("History"));
    // The search dialog is still to come: no Search item.
    EXPECT_FALSE(labels.contains("Search"));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReaderWindow, TheHistoryMenuShowsThroughTheMenuHostAndTheAllWindowsTextListsEachPane) {
    Start();
    // The scripted host answers each menu with the next entry of choices and records its rows, so
    // no real popup waits for a user.
    ScriptedMenuHost menus;
    Engine().SetMenuHost(&menus);
    // The id 0 is not that of the "Clear History" row, which is 100, so the history survives for
    // the text check further down.
    menus.choices.push_back(0);
    View().PostCommand(2832);
    Pump();
    ASSERT_EQ(menus.shown.size(), 1u);
    ASSERT_FALSE(menus.shown[0].rows.empty());
    // Rows are recorded as the label, '=' and the id that a choice must name. Submenus end in '>'
    // and a separator is "-".
    EXPECT_EQ(menus.shown[0].rows.back(), "Clear History=100");
    // The engine must let go of the host before this local goes out of scope, as in every test
    // here that sets one.
    Engine().SetMenuHost(nullptr);
    // Six panes, each its number and then its places.
    const std::string text = View().HistoryForAllWindowsText();
    std::size_t lines = 0;
    // Each search starts one character after the last match, so every heading is counted once and
    // the loop ends at npos.
    for (std::size_t at = text.find("Window idx: "); at != std::string::npos;
         at = text.find("Window idx: ", at + 1)) {
        ++lines;
    }
    // All six panes are listed, not just those now visible.
    EXPECT_EQ(lines, 6u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    View().PostCommand(2907);
    Pump();
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0], text);
}

TEST_F(ReaderWindow, ABookmarkMadeFromTheMenuIsThereAfterARestartAndTakesThePaneBack) {
    Start();
    {
        ScriptedMenuHost menus;
        Engine().SetMenuHost(&menus);
        // Choice 1 is the id of "Add Bookmark", so showing this one menu also makes the bookmark
        // of the current verse.
        menus.choices = {1};
        View().PostCommand(2806);
        Pump();
        Engine().SetMenuHost(nullptr);
        ASSERT_EQ(menus.shown.size(), 1u);
        const std::vector<std::string>& rows = menus.shown[0].rows;
        // Checked with ASSERT because the rows are indexed below; a shorter list would be read
        // past its end.
        ASSERT_GE(rows.size(), 4u);
        EXPECT_EQ(rows[0], "Add Bookmark=1");
        EXPECT_EQ(rows[1], "Edit Bookmarks=2");
        EXPECT_EQ(rows[2], "File: Kelvorander>");
    }
    // Closing the normal way and destroying the app means the bookmark below can only come from
    // what was stored on the device root.
    QTest::keyClick(&View(), Qt::Key_X);
    Pump();
    app.reset();

    Start();
    // One chapter forward, so the pane is away from the bookmark and a jump back to Gen 1:1 can be
    // seen. Element 1 of the saved verse is the chapter.
    View().PostCommand(2128);
    Pump();
    ASSERT_EQ(Engine().GetSavedVerse(Engine().CurrentPaneIndex())[1], 2);
    ScriptedMenuHost menus;
    Engine().SetMenuHost(&menus);
    // The bookmark of Genesis 1:1, then "Edit Bookmarks", which is not in the program yet.
    menus.choices = {1000, 2};
    View().PostCommand(2806);
    View().PostCommand(2806);
    Pump();
    Engine().SetMenuHost(nullptr);
    ASSERT_EQ(menus.shown.size(), 2u);
    const std::vector<std::string>& rows = menus.shown[0].rows;
    EXPECT_EQ(rows[0], "Add Bookmark=1");
    // Three fixed rows, a separator and the one bookmark make five. A second copy of the bookmark
    // would make six.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[3], "-");
    EXPECT_EQ(rows[4], "Gen 1:1=1000");
    EXPECT_EQ(Engine().GetSavedVerse(Engine().CurrentPaneIndex()), (std::array<std::uint16_t, 3>{1, 1, 1}));
    // Back at the bookmark, the menu offers to delete it.
    EXPECT_EQ(menus.shown[1].rows[0], "Delete Bookmark=1");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Edit Bookmarks: not available yet"});
}

TEST_F(ReaderWindow, ANewBookmarkFileIsNamedInTheFileNameBoxAndTakesTheNextBookmark) {
    Start();
    // The box is modal: a timer answers it as the user would, once it is shown.
    QTimer answer;
    QString title;
    // The file name box runs its own event loop inside the command, so Pump does not return until
    // the box closes. This timer fires in that inner loop and tries again every 10 ms until the
    // box is the active modal widget.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // Stopped before accept(), so a later tick cannot answer another box.
        answer.stop();
        title = box->windowTitle();
        EXPECT_TRUE(box->textValue().isEmpty());
        box->setTextValue(QStringLiteral("Study"));
        box->accept();
    });
    answer.start(10);
    ScriptedMenuHost menus;
    Engine().SetMenuHost(&menus);
    // The first menu makes the file, the second adds the current verse to it, and the third is
    // only shown, so that its rows can be checked.
    menus.choices = {bookmark_menu::kNewFile, bookmark_menu::kAddOrDelete, 0};
    // One at a time: the box's own loop would run the commands still queued.
    for (int i = 0; i < 3; ++i) {
        View().PostCommand(2806);
        Pump();
    }
    Engine().SetMenuHost(nullptr);
    EXPECT_EQ(title, QStringLiteral("File Name"));
    // The confirmation shows the stored name, "bkm_" followed by what was typed, while the menu
    // row below shows the typed name alone.
    EXPECT_EQ(Boxes(), std::vector<std::string>{" OK to create: bkm_Study"});
    ASSERT_EQ(menus.shown.size(), 3u);
    EXPECT_EQ(menus.shown[2].rows[2], "File: Study>");
    EXPECT_EQ(menus.shown[2].rows.back(), "Gen 1:1=1000");
    EXPECT_TRUE(std::filesystem::exists(root.HostPath("My Documents/Bible/bkm_Study.pdb")));
}

TEST_F(ReaderWindow, CopyPutsTheSelectionOnTheClipboard) {
    Start();
    // A known text beforehand lets the checks tell a copy that did nothing from one that worked.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // A pen stroke across the text selects it.
    QTest::mousePress(&View(), Qt::LeftButton, {}, QPoint(30, 70));
    QTest::mouseMove(&View(), QPoint(120, 90));
    QTest::mouseMove(&View(), QPoint(200, 120));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, QPoint(200, 120));
    Pump();
    View().PostCommand(2814);
    Pump();
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_NE(copied, QStringLiteral("before"));
    EXPECT_FALSE(copied.trimmed().isEmpty());
}

// Whether the view shows the colour of highlight code 1 anywhere.
bool ShowsFirstHighlightColour(QWidget& view) {
    // Highlight codes count from 1 and the colour table from 0, so code 1 is entry 0.
    const HighlightsDatabase::HighlightColor& pink = HighlightsDatabase::ColorAt(0);
    const QRgb wanted = qRgb(pink.red, pink.green, pink.blue);
    const QImage shot = view.grab().toImage();
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            // The mask drops the alpha byte, so only red, green and blue are compared.
            if ((shot.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF)) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(ReaderWindow, AHighlightIsDrawnUnderItsTextAndAgainAfterARestart) {
    Start("set  CurrentFileName1 WEB-zlib.pdb\r\nDeskTop  HighlightColorIndex 1\r\n");
    // The colour must be absent at first, or finding it later would prove nothing.
    EXPECT_FALSE(ShowsFirstHighlightColour(View()));
    QTest::mousePress(&View(), Qt::LeftButton, {}, QPoint(30, 40));
    QTest::mouseMove(&View(), QPoint(120, 60));
    QTest::mouseMove(&View(), QPoint(200, 80));
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, QPoint(200, 80));
    // H applies the colour chosen in the settings to the selection left by the stroke.
    QTest::keyClick(&View(), Qt::Key_H);
    Pump();
    // Tapped elsewhere, the selection goes and the highlight shows.
    QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(200, 200));
    Pump();
    EXPECT_TRUE(ShowsFirstHighlightColour(View()));
    QTest::keyClick(&View(), Qt::Key_X);
    Pump();
    app.reset();

    // These settings no longer name a highlight colour, so the colour found on screen comes from
    // the highlight stored in the first run.
    Start("set  CurrentFileName1 WEB-zlib.pdb\r\n");
    EXPECT_TRUE(ShowsFirstHighlightColour(View()));
}

TEST_F(ReaderWindow, SearchIsCheckedBeforeTheDialogThatIsNotThereYet) {
    Start();
    // CanRun is false, which keeps the search out of the menus, but the posted commands still run
    // their handlers and so reach the checks.
    EXPECT_FALSE(View().CanRun(2133));
    for (const int id : {2133, 2134, 2030}) {
        View().PostCommand(static_cast<std::uint16_t>(id));
    }
    Pump();
    // A document the engine may search passes the checks and meets the missing dialog.
    ASSERT_TRUE(Engine().CanSearch());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Search: not available yet",
                                                 "Search Next: not available yet",
                                                 "Search Word(s): not available yet"}));
}

TEST_F(ReaderWindow, ASecondReaderIsRefusedAndACloseRequestFromAnotherThreadClosesTheNormalWay) {
    Start();
    {
        // The second reader shares the box recorder and is destroyed at the end of this block,
        // before the first one is examined again.
        ReaderApp second(ReaderOptions{}, &boxes);
        EXPECT_FALSE(second.InitInstance());
        EXPECT_TRUE(second.AlreadyRunning());
    }
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"Kelvorander is already running on this device root."}));
    // The first reader is untouched by the second's going.
    EXPECT_TRUE(Engine().StartupDone());
    // The installer asks from its worker thread; the reader closes, saves, and its lock goes.
    std::atomic<bool> done{false};
    // A plain bool is enough because it is read only after join(), which orders the worker's write
    // before the read.
    bool answered = false;
    std::thread worker([&] {
        answered = platform::AskReaderToClose(root.Host(), 5000);
        done = true;
    });
    QElapsedTimer waited;
    waited.start();
    // The request comes from another thread but the window closes on this one, so this thread has
    // to keep handling events. Each turn takes up to 10 ms, and the limit of 5000 ms keeps a
    // failure from hanging the test.
    while (Frame().isVisible() && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(Frame().isVisible());
    EXPECT_FALSE(Engine().StartupDone());
    EXPECT_NE(root.ReadFile(kSettings).find(";;end"), std::string::npos);
    // The app is destroyed before the join, because the worker may still be waiting for the reader
    // to be gone. Joining first could make it wait out its whole 5000 ms.
    app.reset();
    worker.join();
    EXPECT_TRUE(answered);
}

TEST_F(ReaderWindow, AScreenshotOfARootThatCannotBeWrittenEndsWithItsBoxesRecorded) {
    // No modal box waits: the settings that cannot be written are reported to the process's
    // host, and the program ends.
    ReaderOptions options;
    // The root lies under a folder that does not exist, while the picture goes to the temporary
    // root itself, so only the settings fail to be written.
    options.root = (root.Host() / "missing" / "root").string();
    options.screenshot = (root.Host() / "shot.png").string();
    app = std::make_unique<ReaderApp>(options);
    ASSERT_TRUE(app->InitInstance(false));
    EXPECT_TRUE(app->WriteScreenshot());
    // WriteScreenshot also shuts the engine down, so nothing has to close the window here.
    EXPECT_FALSE(Engine().StartupDone());
    EXPECT_FALSE(Boxes().empty());
    EXPECT_TRUE(std::filesystem::exists(root.Host() / "shot.png"));
    app.reset();
    // This app was given a root of its own, so the process's device root is pointed back at the
    // fixture's.
    platform::SetDeviceRoot(root.Host());
}

TEST_F(ReaderWindow, AClipIsPlayedInTheMediaBarUnderThePanes) {
    Start();
    ASSERT_EQ(Engine().MediaBar(), nullptr);
    MediaBarClipHost clips(Engine());
    MediaClip clip;
    // No test file is written at this path, so playing it fails. The bar is still made and given
    // the name.
    clip.path = "\\My Documents\\Bible\\Tone.ogg";
    clip.title = "Tone";
    clip.dataOffset = 70000;  // beyond the bar's 16 bits: no offset
    clips.PlayClip(clip);
    MediaControlBar* bar = Engine().MediaBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_NE(Engine().MediaArea(), nullptr);
    EXPECT_EQ(bar->GetFileName(), clip.path);
    // The missing clip is reported, and the bar does not claim to play it.
    EXPECT_FALSE(Boxes().empty());
    EXPECT_FALSE(bar->IsPlaying());
    // The clip-ended and next-file notices reach the bar.
    EXPECT_TRUE(View().CanRun(3004));
    // With no clip playing and no next file to go to, both notices must leave the program running.
    View().PostCommand(3004);
    View().PostCommand(3005);
    Pump();
    EXPECT_TRUE(Engine().StartupDone());
}

TEST_F(ReaderWindow, TheMapButtonsAndKeysZoomTheMapOfTheCurrentPane) {
    std::ifstream in(KEL_SAMPLE_ATLAS, std::ios::binary);
    ASSERT_TRUE(in) << KEL_SAMPLE_ATLAS;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto source = builder::ReadMapSource(text, error);
    ASSERT_TRUE(source) << error;
    const auto atlas = builder::BuildMapModule(*source, error);
    // The atlas is written before Start, into the folder SetUp made, so the program finds it there
    // when it is opened by name.
    ASSERT_TRUE(atlas && atlas->Write("\\My Documents\\Bible\\Atlas.pdb")) << error;
    Start();
    ASSERT_EQ(View().OpenModule("Atlas", false), 1);
    Pump();
    MapView* map = Engine().CurrentMapView();
    ASSERT_NE(map, nullptr);
    // The widths are compared only as different texts, so the test does not fix the size of a zoom
    // step.
    const std::string wide = map->FormatViewWidth();
    View().PostCommand(2881);  // Zoom In
    Pump();
    const std::string zoomed = map->FormatViewWidth();
    EXPECT_NE(zoomed, wide);
    // The keypad's minus zooms back out.
    QTest::keyClick(&View(), Qt::Key_Minus, Qt::KeypadModifier);
    Pump();
    EXPECT_NE(map->FormatViewWidth(), zoomed);
    EXPECT_TRUE(View().CanRun(2889));
}

TEST_F(ReaderWindow, TheMapHoldsTheCommandSetWithItsPreSteps) {
    struct Case {
        std::uint16_t id;
        std::uint8_t pre;
        bool available;
    };
    // The pre-steps are bit flags and are compared whole, so an extra one fails just as a missing
    // one does. Entries marked false are in the map too: being known and being available are
    // checked separately.
    const Case cases[] = {
        {2125, kPreTap, true},           {2132, kPreTap, true},
        {2832, kPreTap | kPreAutoScroll, true},
        {2101, kPreTap | kPreFullScreen | kPreFullAgain | kPreAutoScroll, false},
        {2111, kPreTap | kPreFullScreen | kPreAutoScroll, false},
        {2826, kPreFullScreen | kPreAutoScroll, false},
        {2835, kPreTap | kPreFullScreen, false},
        {2992, kPreNone, true},          {2029, kPreNone, true},
        {2137, kPreNone, true},          {2881, kPreNone, true},
        {10117, kPreTap, true},          {5007, kPreNone, true},
        {10110, kPreNone, true},         {2027, kPreNone, true},
    };
    for (const Case& c : cases) {
        const CommandEntry* entry = FindCommand(c.id);
        ASSERT_NE(entry, nullptr) << c.id;
        EXPECT_EQ(entry->pre, c.pre) << c.id;
        EXPECT_EQ(CommandAvailable(c.id), c.available) << c.id;
    }
    // 57665 (Exit) is the frame's, not the view's.
    EXPECT_EQ(FindCommand(57665), nullptr);
    // 189 command ids in all.
    int ids = 0;
    // The counter is an int because a 16-bit one would wrap to 0 after 65535 and the loop would
    // never end.
    for (int id = 0; id < 65536; ++id) {
        ids += FindCommand(static_cast<std::uint16_t>(id)) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(ids, 189);
}

TEST_F(ReaderWindow, HardwareButtonsTheCentreButtonAndSoftKeysPostTheirActions) {
    Start();
    // This is a reference to the running engine's options, so each change below takes effect at
    // the next key without a restart.
    EngineOptions& options = Engine().Options();
    options.shortcutButtons[0] = 34;  // button 1: Toggle Full Screen
    // The press does nothing; the release posts the action.
    QTest::keyPress(&View(), Qt::Key_1, Qt::ControlModifier);
    Pump();
    EXPECT_FALSE(View().FullScreen());
    QTest::keyRelease(&View(), Qt::Key_1, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(View().FullScreen());
    EXPECT_FALSE(Frame().CommandBar().isVisible());
    // The centre button then Enter posts its action.
    options.shortcutCenterButton = 34;
    // Ctrl and Space stand for the centre button, and the Enter must follow it. Each of the three
    // ways toggles, so full screen goes on, off and on again.
    QTest::keyClick(&View(), Qt::Key_Space, Qt::ControlModifier);
    QTest::keyClick(&View(), Qt::Key_Return);
    Pump();
    EXPECT_FALSE(View().FullScreen());
    options.shortcutLeftSoftKey = 34;
    QTest::keyClick(&View(), Qt::Key_F1);
    Pump();
    EXPECT_TRUE(View().FullScreen());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReaderWindow, TypedLettersAndUnboundKeys) {
    Start();
    const int panes = Engine().VisiblePaneCount();
    const bool strongs = Engine().ShowStrongs();
    QTest::keyClick(&View(), Qt::Key_W);  // 'w': one pane more
    QTest::keyClick(&View(), Qt::Key_S);  // 's': Strong's numbers
    Pump();
    EXPECT_EQ(Engine().VisiblePaneCount(), panes + 1);
    EXPECT_NE(Engine().ShowStrongs(), strongs);
    // Shift makes the typed character 'W', which is bound apart from 'w', so the case of the
    // letter decides the direction.
    QTest::keyClick(&View(), Qt::Key_W, Qt::ShiftModifier);  // 'W': one pane fewer
    Pump();
    EXPECT_EQ(Engine().VisiblePaneCount(), panes);
    EXPECT_TRUE(Boxes().empty());
    // A button without an action is an ordinary key: nothing posted.
    boxes.Clear();
    QTest::keyClick(&View(), Qt::Key_2, Qt::ControlModifier);
    Pump();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReaderWindow, TheCommandBarRebuildsOnlyForANewModeOrAChangedList) {
    Start();
    EXPECT_EQ(Frame().Buttons().Added(), 9);
    EXPECT_EQ(Frame().Buttons().Strip().width(), 756);
    EXPECT_EQ(Frame().Buttons().Gap(), 648);
    EXPECT_EQ(Frame().Buttons().ToolTips().size(), 10u);
    // The build count is the measure here: mode 1 is already shown and its list unchanged, so the
    // two switches below must not raise it.
    const int builds = Frame().CommandBarBuilds();
    Frame().SwitchCommandBar(1);
    Frame().SwitchCommandBar(1);
    EXPECT_EQ(Frame().CommandBarBuilds(), builds);
    // A list of the full-screen button alone, then the tool-bar-changed command.
    Frame().Buttons().ClearButtons();
    Frame().Buttons().AddButton(36);
    View().PostCommand(10110);
    Pump();
    EXPECT_EQ(Frame().CommandBarBuilds(), builds + 1);
    ASSERT_EQ(Frame().Buttons().Added(), 1);
    EXPECT_EQ(Frame().Buttons().Strip().width(), 12 + 60);
    // Its button on the bar (after the menu button) posts its command.
    QAction* button = Frame().CommandBar().actions().back();
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(Frame().CommandBar().widgetForAction(button), Qt::LeftButton);
    Pump();
    EXPECT_TRUE(View().FullScreen());
    // In full screen a new mode leaves the bar as it was.
    Frame().SwitchCommandBar(2);
    EXPECT_EQ(Frame().DocumentModeShown(), 1);
}

TEST_F(ReaderWindow, TheMenuHoldsOnlyWhatTheProgramHas) {
    Start();
    QStringList labels;
    // Only the top-level entries are read here. "Library" is missing because its command, 2101, is
    // not available and the menu leaves such commands out.
    for (QAction* action : Frame().MainMenu().actions()) {
        labels << action->text();
    }
    EXPECT_TRUE(labels.contains("Display"));
    EXPECT_TRUE(labels.contains("Exit"));
    EXPECT_FALSE(labels.contains("Library"));
    EXPECT_FALSE(labels.contains("About"));
}

TEST_F(ReaderWindow, ScriptMenusFromACommandFile) {
    Start();
    // The file mixes both kinds of line end and has an empty line, and all must be accepted. In an
    // item line, the label runs to the comma and the command line follows it.
    std::string file = "menu delete\nmenu title Scripts\r\n\r\nmenu popup Two panes,set CurrentFileName3 x\n"
                       "menu separator\nmenu command Top,set CurrentFileName4 y\n";
    root.WriteFile("cmds.txt", file);
    Frame().RunCommandFile("\\cmds.txt");
    EXPECT_EQ(Frame().ScriptMenuIndex(), 1);
    // Only the two items take ids, 5000 and 5001; the title and the separator take none, so the
    // next is 5002.
    EXPECT_EQ(Frame().NextScriptItem(), 5002);
    View().PostCommand(5000);
    View().PostCommand(5001);
    Pump();
    // Slots count from 0 while the setting names count from 1, so CurrentFileName3 is slot 2.
    EXPECT_EQ(Engine().Slot(2).fileName, "x");
    EXPECT_EQ(Engine().Slot(3).fileName, "y");
    // The 21st item is refused.
    std::string many = "menu delete\nmenu title Many\n";
    // The "menu delete" at the top starts the ids at 5000 again, so 20 items fill 5000 to 5019 and
    // the next id stays at 5020. The box for the refused one shows its command line under the
    // caption.
    for (int i = 0; i < 21; ++i) {
        many += "menu popup Item " + std::to_string(i) + ",set CurrentFileName5 z\n";
    }
    root.WriteFile("many.txt", many);
    boxes.Clear();
    Frame().RunCommandFile("\\many.txt");
    EXPECT_EQ(Frame().NextScriptItem(), 5020);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"set CurrentFileName5 z"}));
    EXPECT_EQ(boxes.Boxes().front().caption, u"too many menu items");
    // A delete starts the ids again and takes the old menus away.
    Frame().DeleteScriptMenus();
    EXPECT_EQ(Frame().NextScriptItem(), 5000);
    // The program's own menu stays and only the script menus are removed.
    EXPECT_EQ(Frame().menuBar()->actions().size(), 1);
    // A missing file runs nothing and says nothing.
    boxes.Clear();
    Frame().RunCommandFile("\\none.txt");
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReaderWindow, ACommandFileIsCutAt3000Bytes) {
    Start();
    // The first line is 27 bytes with its line feed and the filler 2951, so the third line starts
    // at 2978. The cut at 3000 leaves it 22 bytes, "set CurrentFileName4 a", and this shortened
    // piece still counts as a line.
    std::string file = "set CurrentFileName3 first\n" + std::string(2950, ';') + "\n";
    file += "set CurrentFileName4 abcdefghijklmnopqrstuvwxyz\n";
    root.WriteFile("long.txt", file);
    const std::optional<std::vector<std::string>> lines = ReadCommandFileLines(Engine(), "\\long.txt");
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->size(), 3u);
    EXPECT_EQ(lines->back(), file.substr(2978, 3000 - 2978));
}

TEST_F(ReaderWindow, OpeningAModuleByNameWithAVerseTail) {
    // A copy of the sample Bible under a name with a suffix, so that opening "Matthew" has to find
    // "Matthew_nt".
    root.WriteFile("My Documents/Bible/Matthew_nt.pdb", root.ReadFile("My Documents/Bible/WEB-zlib.pdb"));
    Start();
    EXPECT_EQ(View().OpenModule("Matthew#40.1.1", true), 1);
    EXPECT_EQ(Engine().PendingVerseRef(), (std::array<std::uint16_t, 3>{40, 1, 1}));
    EXPECT_NE(Engine().CurrentDocument()->FileName().find("Matthew_nt"), std::string::npos);
    // Book 85 is not accepted, and the pending verse becomes {1, 1, 1} instead of keeping the {40,
    // 1, 1} of the call before.
    EXPECT_EQ(View().OpenModule("WEB-zlib#85.1.1", true), 1);
    EXPECT_EQ(Engine().PendingVerseRef(), (std::array<std::uint16_t, 3>{1, 1, 1}));
    // Both calls return -1 for a missing module; only the flag decides whether the user is told.
    EXPECT_EQ(View().OpenModule("Nothing", false), -1);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(View().OpenModule("Nothing", true), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, u"Oops..., Could Not Find the file:");
}

TEST_F(ReaderWindow, AVideoIsOnlyAFileOfTheModuleFoldersGivenToThePlayer) {
    root.WriteFile("My Documents/Bible/Tour.wmv", "video");
    Start();
    Engine().Options().mediaPlayer = 1;
    // The launcher is not handed to anything: while it exists it records program starts instead of
    // making them.
    platform::RecordingProcessLauncher launcher;
    // A file of this name exists in the Bible folder, but a name that climbs out with ".." is
    // refused with the same message as a missing file.
    View().PlayVideoFile("..\\Tour.wmv");
    View().PlayVideoFile("Missing.wmv");
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"The specified file was not found.",
                                                 "The specified file was not found."}));
    View().PlayVideoFile("Tour.wmv");
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, "\\windows\\wmplayer.exe");
    ASSERT_EQ(launcher.starts[0].arguments.size(), 1u);
    EXPECT_NE(launcher.starts[0].arguments[0].find("Tour.wmv"), std::string::npos);
}

TEST_F(ReaderWindow, TwoPanesStayAboveTheToolBarWhenTheWindowShrinks) {
    Start("set  CurrentFileName1 WEB-zlib.pdb\r\nset  CurrentFileName2 WEB-zlib.pdb\r\n"
          "DeskTop  CurrentVisibleWindows 2\r\n", 192, QSize(480, 640));
    // The window loses 73 pixels of height after the panes were laid out, so they have to be laid
    // out again to end above the tool bar.
    View().resize(480, 567);
    Pump();
    ASSERT_NE(Engine().ToolbarContainer(), nullptr);
    const Widget& panes = *Engine().Pane(0)->AsWidget().GetParent();
    EXPECT_LT(panes.Bottom(), Engine().ToolbarContainer()->Top());
    for (int pane = 0; pane < 2; ++pane) {
        const Widget& widget = Engine().Pane(pane)->AsWidget();
        EXPECT_GE(widget.Top(), panes.Top()) << pane;
        EXPECT_LE(widget.Bottom(), panes.Bottom()) << pane;
        // Staying inside the container is not enough, since a pane squeezed to almost nothing
        // would pass that too.
        EXPECT_GT(widget.Height(), 100) << pane;
    }
}

TEST_F(ReaderWindow, TheViewFollowsTheWindowWithTheSizeCorrections) {
    Start("set  CurrentFileName1 WEB-zlib.pdb\r\n", 192, QSize(480, 640));
    // At this size and at 640 by 402 the picture is 26 pixels lower than the view: 562 gives 536
    // and 402 gives 376. The 500 by 500 case gets no correction.
    View().resize(480, 562);
    Pump();
    ASSERT_NE(View().Image(), nullptr);
    EXPECT_EQ(View().Image()->size(), QSize(480, 536));
    View().resize(640, 402);
    Pump();
    EXPECT_EQ(View().Image()->size(), QSize(640, 376));
    View().resize(500, 500);
    Pump();
    EXPECT_EQ(View().Image()->size(), QSize(500, 500));
    // The engine's screen follows.
    ASSERT_NE(Engine().Root(), nullptr);
    EXPECT_EQ(Engine().Root()->Width(), 500);
    EXPECT_EQ(Engine().Root()->Height(), 500);
    // The panes end above the tool bar, docked again at the new size.
    ASSERT_NE(Engine().ToolbarContainer(), nullptr);
    EXPECT_LT(Engine().Pane(0)->AsWidget().GetParent()->Bottom(), Engine().ToolbarContainer()->Top());
}

TEST_F(ReaderWindow, OnlyWebAndMailAddressesAreOpened) {
    // The rule is the platform's (tested with it); the view refuses with a box.
    Start();
    View().OpenUrl("file:///etc/passwd");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, u"Error");
}

TEST_F(ReaderWindow, ATapMakesThePaneUnderThePenCurrent) {
    Start("set  CurrentFileName1 WEB-zlib.pdb\r\nset  CurrentFileName2 WEB-zlib.pdb\r\n"
          "DeskTop  CurrentVisibleWindows 2\r\n");
    ASSERT_EQ(Engine().VisiblePaneCount(), 2);
    const int before = Engine().CurrentPaneIndex();
    // Whichever pane is not current is the target, so the test does not depend on which one the
    // program starts in.
    const Widget& other = Engine().Pane(before == 0 ? 1 : 0)->AsWidget();
    QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(other.Left() + 5, other.Top() + 5));
    Pump();
    EXPECT_NE(Engine().CurrentPaneIndex(), before);
    EXPECT_FALSE(View().Pen().Armed());
}

TEST_F(ReaderWindow, APenHeldStillIsATapAndHoldOnTheFirstTickAfterHalfASecond) {
    Start();
    QTest::mousePress(&View(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(View().Pen().Armed());
    // The tracker is given the time, so the test passes a moment 501 ms ahead instead of waiting
    // for it.
    EXPECT_FALSE(View().Pen().HoldDue(platform::CurrentClock().NowMs()));
    EXPECT_TRUE(View().Pen().HoldDue(platform::CurrentClock().NowMs() + 501));
    // The tick hands it to the panels and keeps the tap armed; the pen-up disarms it.
    View().PenTick(platform::CurrentClock().NowMs() + 501);
    EXPECT_TRUE(View().Pen().Armed());
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(View().Pen().Armed());
    // A key disarms it too.
    QTest::mousePress(&View(), Qt::LeftButton, {}, QPoint(50, 50));
    QTest::keyClick(&View(), Qt::Key_Shift);
    EXPECT_FALSE(View().Pen().Armed());
    // The button is released so that the press does not stay open when the program is closed.
    QTest::mouseRelease(&View(), Qt::LeftButton, {}, QPoint(50, 50));
}

TEST(ReaderDataFolder, TheDataFolderIsMadeInAFreshDeviceRoot) {
    // The fixture is not used because its SetUp makes the Bible folder. The root is declared
    // before the app, which has to find it in place and be destroyed before it.
    platform::TempDeviceRoot root;
    platform::RecordingMessageBoxHost boxes;
    ReaderApp app(ReaderOptions{}, &boxes);
    ASSERT_TRUE(app.InitInstance(false));
    EXPECT_TRUE(std::filesystem::is_directory(root.HostPath("My Documents/Bible")));
    EXPECT_EQ(app.Frame().View().GetDataFolder(), "/My Documents/Bible/");
    // The user's own folder is kept, its separators as slashes, single.
    app.Frame().Engine().Main().dbDir = "\\Storage Card\\\\Books";
    // The call normalises the setting and stores it back: the doubled separator becomes one,
    // backslashes become slashes and a final slash is added. It also makes the folder, which did
    // not exist before.
    EXPECT_EQ(app.Frame().View().GetDataFolder(), "/Storage Card/Books/");
    EXPECT_TRUE(std::filesystem::is_directory(root.HostPath("Storage Card/Books")));
    EXPECT_EQ(app.Frame().Engine().Main().dbDir, "/Storage Card/Books/");
}

TEST(ReaderOptions, CommandLine) {
    // The first argument is the program's name and is not read as an option, so this gives the
    // defaults.
    const ReaderOptions plain = ParseReaderOptions({"kelvorander"});
    EXPECT_EQ(plain.dpi, 192);
    EXPECT_EQ(plain.size, QSize(480, 640));
    const ReaderOptions given =
        ParseReaderOptions({"kelvorander", "--root", "/tmp/r", "--dpi", "96", "--size", "240x320"});
    EXPECT_TRUE(given.error.empty());
    EXPECT_EQ(given.root, "/tmp/r");
    EXPECT_EQ(given.dpi, 96);
    EXPECT_EQ(given.size, QSize(240, 320));
    // The cases are a dpi that is not offered, a size that is too small, a size without the 'x'
    // and an unknown option. The first element names its type so that the list's type can be
    // deduced.
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"k", "--dpi", "120"}, {"k", "--size", "10x10"},
          {"k", "--size", "240by320"}, {"k", "--frobnicate"}}) {
        EXPECT_FALSE(ParseReaderOptions(bad).error.empty()) << bad[1];
    }
}

TEST(ToolTips, TextAfterTheFirstLineFeed) {
    // A text without a line feed is used whole, and no text at all gives an empty tip.
    EXPECT_EQ(LoadToolTipText(1, u"Open\nOpen New File"), u"Open New File");
    EXPECT_EQ(LoadToolTipText(1, u"Search"), u"Search");
    EXPECT_EQ(LoadToolTipText(1), u"");
}

}  // namespace
}  // namespace kel::shell
