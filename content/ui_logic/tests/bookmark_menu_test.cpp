/*
 * Drives the bookmark menu, the dialog and the file confirmations without a window. A recording
 * host hands out recording menus, and its preset choice stands in for the user's click, so one
 * call builds the menu, tracks it and acts on the answer. Tests then compare the rows shown, the
 * host's calls, the fakes' records and the bookmark file itself. The module enumerator is shared
 * by the whole process, so the menu fixture rewinds it before and after each test.
 */
#include "content/ui_logic/bookmark_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/ui_logic/bookmarks_dialog.h"
#include "content/ui_logic/user_file_confirmations.h"
#include "content/userdb/tests/user_database_fixture.h"
#include "platform/code_page.h"
#include "store/module_file_enumerator.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using Items = std::vector<std::pair<std::string, int>>;

// The file that bookmarks use until another is chosen.
constexpr std::string_view kPath = "\\My Documents\\Bible\\bkm_Kelvorander.pdb";

// Keeps each row as text and id. A separator is recorded as "-" with 0 and a sub-menu as its text
// with " >" and -1, so a whole menu can be compared with one list.
class RecordedMenu final : public PopupMenuTarget {
public:
    explicit RecordedMenu(struct RecordingHost& host) : host_(host) {}
    void AppendItem(std::string_view text, int id) override { items.emplace_back(text, id); }
    void AppendSeparator() override { items.emplace_back("-", 0); }
    void AppendSubmenu(std::string_view text, PopupMenuTarget& submenu) override {
        items.emplace_back(std::string(text) + " >", -1);
        // The rows are copied at this moment, so the sub-menu must be filled before it is
        // appended. The cast holds because RecordingHost::NewMenu makes no other kind of menu.
        submenuItems = static_cast<RecordedMenu&>(submenu).items;
    }
    // Every row counts as 19 pixels, the separator and the sub-menu's row included.
    int EstimatedHeight() const override { return 19 * static_cast<int>(items.size()); }
    void SetPosition(int x, int y) override { position = {x, y}; }
    // Defined further down, where RecordingHost is a complete type.
    int Track() override;

    Items items;
    Items submenuItems;
    std::pair<int, int> position;

private:
    struct RecordingHost& host_;
};

// Plays the shell: tests set its panel height, full-screen state, typed name and choice, then read
// back what was shown and the order of the calls.
struct RecordingHost final : BookmarkMenuHost {
    std::unique_ptr<PopupMenuTarget> NewMenu() override {
        return std::make_unique<RecordedMenu>(*this);
    }
    int MainPanelHeight() const override { return panelHeight; }
    bool IsFullScreen() const override { return fullScreen; }
    void ToggleFullScreen() override {
        fullScreen = !fullScreen;
        calls.push_back("full screen");
    }
    void RunBookmarksDialog() override {
        // The text tells whether the dialog ran before or after the view left full screen, which a
        // plain call count would not show.
        calls.push_back(fullScreen ? "dialog in full screen" : "dialog");
    }
    std::optional<std::string> AskFileName() override {
        calls.push_back("file name");
        return fileName;
    }
    void RunFileManager() override { calls.push_back("file manager"); }

    int panelHeight = 300;
    bool fullScreen = false;
    // Empty means the name dialog was cancelled.
    std::optional<std::string> fileName;
    // The id that Track returns; 0 stands for a menu closed without a choice.
    int choice = 0;
    // What the last menu shown held.
    Items shown;
    Items shownSubmenu;
    std::pair<int, int> shownAt;
    std::vector<std::string> calls;
};

int RecordedMenu::Track() {
    // BookmarkMenu destroys its menus before it returns, so their contents are copied to the host
    // while they still exist.
    host_.shown = items;
    host_.shownSubmenu = submenuItems;
    host_.shownAt = position;
    return host_.choice;
}

// The user-file services of the fixture's fakes.
class UserFileTest : public UserDatabaseTest {
protected:
    // Each call makes a new set of services over the same fakes, so a change to a fake is seen
    // through all of them.
    UserFileServices Files() {
        return {services.reporter, services.folders, services.panes, services.navigator,
                services.userData};
    }
};

class BookmarkMenuTest : public UserFileTest {
protected:
    BookmarkMenuTest() {
        ModuleFolderList::Instance().Add(kDataFolder);
        ModuleFileEnumerator::Shared().Rewind();
        // Exodus 3:4 is the current place unless a test replaces it.
        services.panes.paneVerses[0] = PanePlace{2, 3, 4, 0};
    }
    ~BookmarkMenuTest() override { ModuleFileEnumerator::Shared().Rewind(); }

    void Choose(int choice) {
        // The answer must be in place first, because Track runs inside BookmarkMenu.
        host.choice = choice;
        BookmarkMenu(bookmarks, host, Files());
    }

    BookmarkFile bookmarks{Databases()};
    RecordingHost host;
};

TEST_F(BookmarkMenuTest, MenuItems) {
    ASSERT_TRUE(bookmarks.AddBookmark(PanePlace{1, 1, 1, 0}));
    ASSERT_TRUE(bookmarks.AddBookmark(PanePlace{19, 23, 1, 0}));
    // Two names differ in the case of their prefix, and both should lose it in the menu. The third
    // is a screen module's name and must not be listed, although its type and creator are the
    // same.
    for (const char* name : {"bkm_Travel", "BKM_Work", "bkm_Glim_ScreenA"}) {
        builder::PdbBuilder file(FourCharCode("DATA"), BookmarkFile::kCreator);
        ASSERT_TRUE(file.Write(std::string(kDataFolder) + name + ".pdb"));
    }
    Choose(0);
    EXPECT_EQ(host.shown, (Items{{"Add Bookmark", 1},
                                 {"Edit Bookmarks", 2},
                                 {"File: Kelvorander >", -1},
                                 {"-", 0},
                                 {"Gen 1:1", 1000},
                                 {"Psa 23:1", 1001}}));
    // The default file is listed too, since adding the bookmarks above created it. Ids follow the
    // order of the list.
    EXPECT_EQ(
        host.shownSubmenu,
        (Items{
            {"New Bookmark File", 3}, {"Kelvorander", 10000}, {"Travel", 10001}, {"Work", 10002}}));
    // Six rows take 114 pixels, so the top is at 186 and the bottom meets the panel's.
    EXPECT_EQ(host.shownAt, (std::pair<int, int>{40, 300 - 6 * 19}));
    host.panelHeight = 50;
    Choose(0);
    // 50 - 114 is negative, so the top is held at 0.
    EXPECT_EQ(host.shownAt, (std::pair<int, int>{40, 0}));

    // An e-book's own bookmarks have no file choice.
    ShowModule("Tale.pdb", true, 50);
    Choose(0);
    // The two verses added before are absent as well, because the e-book has a bookmark list of
    // its own.
    EXPECT_EQ(host.shown, (Items{{"Add Bookmark", 1}, {"Edit Bookmarks", 2}, {"-", 0}}));
}

TEST_F(BookmarkMenuTest, AddDeleteAndGo) {
    Choose(bookmark_menu::kAddOrDelete);
    EXPECT_TRUE(bookmarks.HasBookmark(PanePlace{2, 3, 4, 0}));
    Choose(0);
    // The pane has not moved, so its place is now bookmarked and the same id offers deletion.
    EXPECT_EQ(host.shown.front(), (std::pair<std::string, int>{"Delete Bookmark", 1}));
    // Id 1000 is the first bookmark, index 0.
    Choose(1000);
    ASSERT_EQ(services.navigator.versesShown.size(), 1u);
    EXPECT_EQ(services.navigator.versesShown[0].book, 2);
    EXPECT_EQ(services.navigator.versesShown[0].chapter, 3);
    EXPECT_EQ(services.navigator.versesShown[0].verse, 4);
    Choose(1001);  // no such bookmark
    EXPECT_EQ(services.navigator.versesShown.size(), 1u);
    // The same id as in the first step, but the place has a bookmark now, so it is removed.
    Choose(bookmark_menu::kAddOrDelete);
    EXPECT_EQ(bookmarks.CountBookmarks(), 0u);

    // Without a verse in the pane the place is 1:1:1.
    services.panes.paneVerses[0].reset();
    Choose(bookmark_menu::kAddOrDelete);
    EXPECT_TRUE(bookmarks.HasBookmark(PanePlace{1, 1, 1, 0}));
}

TEST_F(BookmarkMenuTest, AnEBooksBookmarkGoesToItsRecordAndOffset) {
    ShowModule("Tale.pdb", true, 50);
    // For a record-based e-book the four fields are bytes: 0 and 12 make record 12, and 1 and 2
    // make offset 1 * 256 + 2 = 258.
    services.panes.paneVerses[0] = PanePlace{0, 12, 1, 2};
    Choose(bookmark_menu::kAddOrDelete);
    Choose(1000);
    ASSERT_EQ(services.navigator.recordsShown.size(), 1u);
    EXPECT_EQ(services.navigator.recordsShown[0].record, 12);
    EXPECT_EQ(services.navigator.recordsShown[0].offset, 0x0102);
    // A per-module place must not also be taken for a verse.
    EXPECT_TRUE(services.navigator.versesShown.empty());
}

TEST_F(BookmarkMenuTest, DialogLeavesFullScreenAndComesBack) {
    host.fullScreen = true;
    Choose(bookmark_menu::kEditBookmarks);
    // The view leaves full screen before the dialog opens and returns only when it has closed.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"full screen", "dialog", "full screen"}));
    EXPECT_TRUE(host.fullScreen);
}

TEST_F(BookmarkMenuTest, NewBookmarkFile) {
    host.fileName = "Travel";
    // One answer is enough: the added prefix raises a question, but no file of that name exists,
    // so the replace question is not asked.
    boxes.Answer(platform::MessageBoxAnswer::kOk);
    Choose(bookmark_menu::kNewFile);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{" OK to create: bkm_Travel"});
    EXPECT_EQ(services.userData.userFileMode, kUserFileModeBookmarks);
    EXPECT_EQ(bookmarks.FileName(), "\\My Documents\\Bible\\bkm_Travel.pdb");
    // The file is on disk as soon as it is chosen, before any bookmark is added.
    EXPECT_TRUE(FileBytes(bookmarks.FileName()));
    Choose(0);
    EXPECT_EQ(host.shown[2].first, "File: Travel >");
    // The next menu already lists the new file, after the default one.
    EXPECT_EQ(host.shownSubmenu,
              (Items{{"New Bookmark File", 3}, {"Kelvorander", 10000}, {"Travel", 10001}}));

    // A refused question, or a cancelled dialog, changes nothing.
    host.fileName = "Work";
    boxes.Answer(platform::MessageBoxAnswer::kCancel);
    Choose(bookmark_menu::kNewFile);
    // Without a name the command ends before any question, so no answer is prepared.
    host.fileName.reset();
    Choose(bookmark_menu::kNewFile);
    EXPECT_EQ(bookmarks.FileName(), "\\My Documents\\Bible\\bkm_Travel.pdb");
    EXPECT_FALSE(FileBytes("\\My Documents\\Bible\\bkm_Work.pdb"));
}

TEST_F(BookmarkMenuTest, ChoosingALibraryFile) {
    // A file with the bookmark creator and no records is enough to be listed.
    builder::PdbBuilder file(FourCharCode("DATA"), BookmarkFile::kCreator);
    ASSERT_TRUE(file.Write(std::string(kDataFolder) + "bkm_Travel.pdb"));
    // The menu lists the default file too, which the menu's listing made.
    Choose(10001);
    EXPECT_EQ(bookmarks.FileName(), "\\My Documents\\Bible\\bkm_Travel.pdb");
    // Index 5 is past the two files listed, so the current file stays.
    Choose(10005);
    EXPECT_EQ(bookmarks.FileName(), "\\My Documents\\Bible\\bkm_Travel.pdb");
}

TEST(BookmarkFileTitleTest, Names) {
    EXPECT_EQ(BookmarkFileTitle("\\My Documents\\Bible\\bkm_Kelvorander.pdb"), "Kelvorander");
    // The prefix is matched in any case, '/' ends a folder as '\' does, and only the last dot is
    // cut.
    EXPECT_EQ(BookmarkFileTitle("/a/BKM_x.y.pdb"), "x.y");
    EXPECT_EQ(BookmarkFileTitle("Plain"), "Plain");
    // 34 characters remain after the prefix. The first 25 are kept, and the extension goes with
    // the rest.
    EXPECT_EQ(BookmarkFileTitle("bkm_" + std::string(30, 'n') + ".pdb"), std::string(25, 'n'));
}

// ---- the bookmarks dialog ---------------------------------------------------------------------

struct RecordingView final : BookmarksDialogView {
    void ResetList() override { lines.clear(); }
    void AddLine(std::string_view line) override { lines.emplace_back(line); }
    void SetSelection(std::size_t index) override {
        // Keeps the view's contract that an index past the lines selects none; with three lines,
        // index 3 clears the selection.
        selection = index < lines.size() ? std::optional<std::size_t>(index) : std::nullopt;
    }
    std::optional<std::size_t> Selection() const override { return selection; }
    void EnableFileButton(bool enable) override { fileEnabled = enable; }
    void EndDialog(bool ok) override { ended = ok; }

    std::vector<std::string> lines;
    std::optional<std::size_t> selection;
    bool fileEnabled = false;
    // Empty until EndDialog is called, so a dialog left open differs from one ended with false.
    std::optional<bool> ended;
};

class BookmarksDialogTest : public BookmarkMenuTest {
protected:
    BookmarksDialogTest() {
        for (const PanePlace& p :
             {PanePlace{1, 1, 1, 0}, PanePlace{2, 1, 1, 0}, PanePlace{3, 1, 1, 0}}) {
            // The bookmarks go in before OnInitDialog, which reads the list once. The base
            // fixture's members already exist here, and so do the view and the dialog.
            EXPECT_TRUE(bookmarks.AddBookmark(p));
        }
        dialog.OnInitDialog();
    }
    // Declared before the dialog, which keeps a reference to it.
    RecordingView view;
    BookmarksDialog dialog{bookmarks, view, host, Files()};
};

TEST_F(BookmarksDialogTest, OpensWithTheList) {
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Gen 1:1", "Exo 1:1", "Lev 1:1"}));
    EXPECT_EQ(view.selection, 0u);
    EXPECT_TRUE(view.fileEnabled);
    ShowModule("Tale.pdb", true, 50);
    RecordingView other;
    // The File button is set only on opening, so a second dialog is needed to see the effect of
    // the e-book.
    BookmarksDialog(bookmarks, other, host, Files()).OnInitDialog();
    EXPECT_FALSE(other.fileEnabled);
}

TEST_F(BookmarksDialogTest, UpDownDeleteSort) {
    // Set directly, as a click on the third line would do.
    view.selection = 2;
    EXPECT_TRUE(dialog.OnCommand(BookmarksDialog::kUp));
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Gen 1:1", "Lev 1:1", "Exo 1:1"}));
    // The highlight went with Leviticus from index 2 to 1, so the next Up moves the same bookmark
    // again.
    EXPECT_EQ(view.selection, 1u);
    dialog.OnCommand(BookmarksDialog::kUp);
    dialog.OnCommand(BookmarksDialog::kUp);  // the first stays first
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Lev 1:1", "Gen 1:1", "Exo 1:1"}));
    EXPECT_EQ(view.selection, 0u);
    dialog.OnCommand(BookmarksDialog::kDown);
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Gen 1:1", "Lev 1:1", "Exo 1:1"}));
    // Down takes Leviticus from 0 to 1, and the highlight follows it.
    EXPECT_EQ(view.selection, 1u);

    dialog.OnCommand(BookmarksDialog::kDelete);
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Gen 1:1", "Exo 1:1"}));
    // The index stays at 1 and now marks the bookmark that moved up into the gap.
    EXPECT_EQ(view.selection, 1u);
    dialog.OnCommand(BookmarksDialog::kAdd);  // the pane's Exo 3:4 takes the freed entry
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Gen 1:1", "Exo 3:4", "Exo 1:1"}));
    dialog.OnCommand(BookmarksDialog::kSort);
    // Sorting orders by chapter within a book, so Exodus 1:1 comes before 3:4.
    EXPECT_EQ(view.lines, (std::vector<std::string>{"Gen 1:1", "Exo 1:1", "Exo 3:4"}));
    EXPECT_EQ(dialog.LineCount(), 3u);
    // An id without a handler is reported as not handled.
    EXPECT_FALSE(dialog.OnCommand(BookmarksDialog::kTabs));
}

TEST_F(BookmarksDialogTest, GoAndFile) {
    view.selection.reset();
    dialog.OnCommand(BookmarksDialog::kGo);
    // Go with nothing selected leaves the dialog open.
    EXPECT_FALSE(view.ended);
    view.selection = 1;
    dialog.OnListDoubleClick();
    EXPECT_EQ(view.ended, true);
    ASSERT_EQ(services.navigator.versesShown.size(), 1u);
    EXPECT_EQ(services.navigator.versesShown[0].book, 2);

    // The view only records its ending, so the dialog can still take commands.
    dialog.OnCommand(BookmarksDialog::kFile);
    EXPECT_EQ(host.calls, std::vector<std::string>{"file manager"});
    EXPECT_EQ(services.userData.selectedFilePath, kPath);
    EXPECT_EQ(services.userData.userFileMode, kUserFileModeBookmarks);
}

// ---- confirmations
// -------------------------------------------------------------------------------

class ConfirmationTest : public UserFileTest {};

TEST_F(ConfirmationTest, ConfirmNewUserFile) {
    // One row gives the name typed, the mode and the prepared answer, then the expected result,
    // the name afterwards and the text the user sees.
    struct Case {
        std::string name;
        std::uint32_t mode;
        std::optional<platform::MessageBoxAnswer> answer;
        bool result;
        std::string after;
        std::string said;  // a message, or the question asked
    };
    // Names of 4 to 26 characters pass. The length is taken before the prefix is added, so 26
    // letters are accepted and become 31 with "note_". A name that already has its mode's prefix
    // raises no question, nor does mode 0. A refused question still leaves the prefixed name
    // behind.
    const Case cases[] = {
        {"", 3, {}, false, "", "The file name is too short."},
        {"abc", 3, {}, false, "abc", "The file name is too short."},
        {std::string(27, 'a'), 3, {}, false, std::string(27, 'a'), "The file name is too long."},
        {"bkm_Mine", 3, {}, true, "bkm_Mine", ""},
        {"Mine", 3, platform::MessageBoxAnswer::kOk, true, "bkm_Mine", " OK to create: bkm_Mine"},
        {"Mine", 3, platform::MessageBoxAnswer::kCancel, false, "bkm_Mine",
         " OK to create: bkm_Mine"},
        {std::string(26, 'n'), 1, platform::MessageBoxAnswer::kOk, true,
         "note_" + std::string(26, 'n'), " OK to create: note_" + std::string(26, 'n')},
        {"note_x", 1, {}, true, "note_x", ""},
        {"Mine", 0, {}, true, "Mine", ""},
    };
    for (const Case& c : cases) {
        // Messages and boxes pile up in the fakes, so they are cleared to keep one row's text out
        // of the next.
        services.reporter.messages.clear();
        boxes.Clear();
        services.userData.userFileMode = c.mode;
        // An answer is prepared only for rows that expect a question.
        if (c.answer) {
            boxes.Answer(*c.answer);
        }
        // A copy, because the call may add the prefix to the name it is given.
        std::string name = c.name;
        EXPECT_EQ(ConfirmNewUserFile(name, Files()), c.result) << c.name;
        EXPECT_EQ(name, c.after);
        std::string said;
        // A bad length is told through the reporter with an empty caption, while the question is a
        // message box captioned with the final name.
        if (!services.reporter.messages.empty()) {
            said = services.reporter.messages[0].text;
            EXPECT_EQ(services.reporter.messages[0].caption, "");
        } else if (!boxes.Boxes().empty()) {
            said = boxes.Texts()[0];
            EXPECT_EQ(platform::Utf16ToUtf8(boxes.Boxes()[0].caption), c.after);
        }
        EXPECT_EQ(said, c.said) << c.name;
    }
}

TEST_F(ConfirmationTest, ConfirmReplaceCreateAndDelete) {
    const std::string existing = std::string(kDataFolder) + "bkm_A.pdb";
    const std::string missing = std::string(kDataFolder) + "bkm_B.pdb";
    // The same file as "existing", written through the test root's relative path.
    root.WriteFile("My Documents/Bible/bkm_A.pdb", "x");

    EXPECT_TRUE(ConfirmReplaceFile(missing, Files()));
    EXPECT_TRUE(ConfirmCreateFile(existing, Files()));
    // Replacing a file that is not there and creating one that is there both pass without a
    // question.
    EXPECT_TRUE(boxes.Boxes().empty());
    boxes.Answer(platform::MessageBoxAnswer::kCancel);
    EXPECT_FALSE(ConfirmReplaceFile(existing, Files()));
    boxes.Answer(platform::MessageBoxAnswer::kOk);
    EXPECT_TRUE(ConfirmCreateFile(missing, Files()));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{" File already exists. Do you want to replace it?",
                                        " This file does not exist, OK to Create ?"}));
    // The replace question names the full path in its caption.
    EXPECT_EQ(platform::Utf16ToUtf8(boxes.Boxes()[0].caption), existing);

    boxes.Clear();
    // With no file to delete, a message replaces the question, so no answer is needed.
    ConfirmDeleteFile(missing, Files());
    ASSERT_EQ(services.reporter.messages.size(), 1u);
    EXPECT_EQ(services.reporter.messages[0].text, "File does not exist " + missing);
    EXPECT_EQ(services.reporter.messages[0].caption, missing);
    boxes.Answer(platform::MessageBoxAnswer::kCancel);
    ConfirmDeleteFile(existing, Files());
    // Cancel keeps the file, which the next call then deletes.
    EXPECT_TRUE(platform::FileExists(existing));
    boxes.Answer(platform::MessageBoxAnswer::kOk);
    ConfirmDeleteFile(existing, Files());
    EXPECT_FALSE(platform::FileExists(existing));
    EXPECT_EQ(boxes.Texts()[0], "Are you sure you want to delete this file ?");
}

TEST_F(ConfirmationTest, SetBookmarkFileName) {
    // An empty name gives an error message, whereas the malformed names below give notices that
    // quote them.
    EXPECT_FALSE(SetBookmarkFileName("", Files()));
    ASSERT_EQ(services.reporter.messages.size(), 1u);
    EXPECT_EQ(services.reporter.messages[0].text, "Bookmark file name error.");
    EXPECT_EQ(services.reporter.messages[0].caption, "Error");
    EXPECT_FALSE(SetBookmarkFileName("abc", Files()));
    EXPECT_FALSE(SetBookmarkFileName("..\\bkm_Elsewhere", Files()));
    EXPECT_FALSE(SetBookmarkFileName("a/bkm_Elsewhere", Files()));
    EXPECT_EQ(services.reporter.notices,
              (std::vector<std::string>{"invalid file name [e0015] file: 'abc' ",
                                        "invalid file name [e0015] file: '..\\bkm_Elsewhere' ",
                                        "invalid file name [e0015] file: 'a/bkm_Elsewhere' "}));
    // None of the refused names has touched the selected path.
    EXPECT_TRUE(services.userData.selectedFilePath.empty());
    ASSERT_TRUE(SetBookmarkFileName("bkm_Mine.old.pdb", Files()));
    // Dots inside the name are kept, and an extension already there is not added twice.
    EXPECT_EQ(services.userData.selectedFilePath, "\\My Documents\\Bible\\bkm_Mine.old.pdb");
    services.folders.dataFolder = "\\Data";
    ASSERT_TRUE(SetBookmarkFileName("bkm_Mine", Files()));
    // This folder has no trailing separator, so one is put in, and the missing ".pdb" is added.
    EXPECT_EQ(services.userData.selectedFilePath, "\\Data\\bkm_Mine.pdb");
}

}  // namespace
}  // namespace kel
