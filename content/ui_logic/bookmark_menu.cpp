/*
 * Shows the bookmark popup, waits for a choice and carries it out, and supplies the add, delete
 * and go operations. The current pane's place settles both the wording of the first item and what
 * it does, while a row's index is carried in its id and recovered by subtraction. A change of file
 * passes through the shared user data: a name is checked and turned into the selected path there,
 * and the bookmark file is then pointed at that path.
 */
#include "content/ui_logic/bookmark_menu.h"

#include <algorithm>
#include <vector>

#include "content/ui_logic/user_file_confirmations.h"
#include "content/userdb/user_file_paths.h"
#include "store/file_enumerator.h"
#include "store/module_category.h"
#include "store/module_display_name.h"
#include "store/module_file_enumerator.h"
#include "store/roles/pane_documents.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/user_data.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// Runs a modal dialog with the view out of full screen, and back in it afterwards.
template <typename Dialog>
auto OutOfFullScreen(BookmarkMenuHost& host, Dialog dialog) {
    // The state is read before the dialog runs, so a view that was not in full screen is never
    // toggled. The dialog callable must return a value, since its result is held while full screen
    // comes back.
    const bool fullScreen = host.IsFullScreen();
    if (fullScreen) {
        host.ToggleFullScreen();
    }
    auto result = dialog();
    if (fullScreen) {
        host.ToggleFullScreen();
    }
    return result;
}

// The result is a view into the caller's text, so that text must outlive it. "BKM_Work" gives
// "Work".
std::string_view WithoutBookmarkPrefix(std::string_view name) {
    return StartsWithNoCase(name, kBookmarkFilePrefix) ? name.substr(kBookmarkFilePrefix.size())
                                                       : name;
}

// The library's bookmark files: category 4 without bit 0x20000, not screen modules.
std::vector<std::string> LibraryBookmarkFiles() {
    std::vector<std::string> files;
    FileEnumerator& library = ModuleFileEnumerator::Shared();
    library.Clear();
    while (const FileEntry* entry = library.NextEntry()) {
        if ((entry->flags & ModuleCategory::kBookmarks) != 0 &&
            (entry->flags & ModuleCategory::kFurtherAudioPart) == 0 &&
            !GetScreenModuleSize(entry->name, nullptr, nullptr)) {
            // Names are copied because the enumerator is shared, and the menu needs them after the
            // loop has ended.
            files.push_back(entry->name);
        }
    }
    return files;
}

void NewBookmarkFile(BookmarkFile& bookmarks, BookmarkMenuHost& host,
                     const UserFileServices& engine) {
    std::optional<std::string> name = OutOfFullScreen(host, [&] { return host.AskFileName(); });
    if (!name) {
        return;
    }
    // The mode is set first because ConfirmNewUserFile picks the prefix by it and may rewrite the
    // name: "Travel" becomes "bkm_Travel". SetBookmarkFileName then sets the path that
    // ConfirmReplaceFile asks about, so these calls can't change places. A refusal leaves the
    // bookmarks on their old file.
    engine.userData.SetUserFileMode(kUserFileModeBookmarks);
    if (!ConfirmNewUserFile(*name, engine) || !SetBookmarkFileName(*name, engine) ||
        !ConfirmReplaceFile(engine.userData.SelectedFilePath(), engine)) {
        return;
    }
    bookmarks.SetFileName(engine.userData.SelectedFilePath());
    bookmarks.OpenCurrent();
    ModuleFileEnumerator::Shared().Rewind();
}

}  // namespace

PanePlace CurrentBookmarkPlace(PaneDocuments& panes) {
    return panes.PaneVerse(-1).value_or(PanePlace{1, 1, 1, 0});
}

bool AddCurrentBookmark(BookmarkFile& bookmarks, PaneDocuments& panes) {
    return bookmarks.AddBookmark(CurrentBookmarkPlace(panes));
}

bool DeleteCurrentBookmark(BookmarkFile& bookmarks, PaneDocuments& panes) {
    return bookmarks.DeleteBookmark(CurrentBookmarkPlace(panes));
}

void ShowBookmark(BookmarkFile& bookmarks, std::size_t k, PaneNavigator& navigator) {
    // An index past the last bookmark yields no place and nothing is shown.
    const auto place = bookmarks.GetBookmark(k);
    if (!place) {
        return;
    }
    // Only a per-module file holds records and offsets; a user file's bookmarks are verses in
    // every kind of pane.
    if (bookmarks.PerModule()) {
        // The four fields are two 16-bit numbers split into high and low bytes: {0, 12, 1, 2} is
        // record 12 and offset 0x0102.
        navigator.GoToRecordOffset(static_cast<std::uint16_t>(place->book << 8 | place->chapter),
                                   static_cast<std::uint16_t>(place->verse << 8 | place->fourth),
                                   -1);
    } else if (place->book != 0) {
        navigator.GoToVerse(place->book, place->chapter, place->verse);
    }
}

std::string BookmarkFileTitle(std::string_view fileName) {
    std::string_view name = WithoutBookmarkPrefix(BaseNameOfPath(fileName));
    // The length limit comes before the cut at the dot, so thirty letters and ".pdb" give 25
    // letters with no dot left to cut at.
    name = name.substr(0, bookmark_menu::kMaxTitleName);
    return std::string(CutAtLastDot(name));
}

void BookmarkMenu(BookmarkFile& bookmarks, BookmarkMenuHost& host, const UserFileServices& engine) {
    using namespace bookmark_menu;
    std::vector<std::string> lines;
    // Listing comes before the library scan because it can create the default file, which then
    // appears in the sub-menu.
    bookmarks.ListBookmarks(lines);
    const bool hasBookmark = bookmarks.HasBookmark(CurrentBookmarkPlace(engine.panes));

    // Declared before the main menu so that it is destroyed after it, as AppendSubmenu requires.
    const std::unique_ptr<PopupMenuTarget> files = host.NewMenu();
    files->AppendItem("New Bookmark File", kNewFile);
    const std::vector<std::string> libraryFiles = LibraryBookmarkFiles();
    for (std::size_t i = 0; i < libraryFiles.size(); ++i) {
        files->AppendItem(WithoutBookmarkPrefix(libraryFiles[i]), kFirstFile + static_cast<int>(i));
    }

    const std::unique_ptr<PopupMenuTarget> menu = host.NewMenu();
    menu->AppendItem(hasBookmark ? "Delete Bookmark" : "Add Bookmark", kAddOrDelete);
    menu->AppendItem("Edit Bookmarks", kEditBookmarks);
    const auto document = engine.panes.PaneDocument(-1);
    if (!(document && document->pagedEBook)) {
        menu->AppendSubmenu("File: " + BookmarkFileTitle(bookmarks.FileName()), *files);
    }
    menu->AppendSeparator();
    for (std::size_t k = 0; k < lines.size(); ++k) {
        menu->AppendItem(lines[k], kFirstBookmark + static_cast<int>(k));
    }
    // The height counts only once every row is in. Six rows of 19 pixels on a 300-pixel panel open
    // at 186; a menu taller than the panel opens at 0.
    menu->SetPosition(kMenuX, std::max(0, host.MainPanelHeight() - menu->EstimatedHeight()));
    const int choice = menu->Track();

    if (choice == kAddOrDelete) {
        if (hasBookmark) {
            DeleteCurrentBookmark(bookmarks, engine.panes);
        } else {
            AddCurrentBookmark(bookmarks, engine.panes);
        }
    } else if (choice == kEditBookmarks) {
        OutOfFullScreen(host, [&] {
            host.RunBookmarksDialog();
            return true;
        });
    } else if (choice == kNewFile) {
        // File ids are also above kFirstBookmark, so this range has to be tested before the
        // bookmarks' range.
        NewBookmarkFile(bookmarks, host, engine);
    } else if (choice >= kFirstFile) {
        const auto i = static_cast<std::size_t>(choice - kFirstFile);
        if (i < libraryFiles.size() && SetBookmarkFileName(libraryFiles[i], engine)) {
            bookmarks.SetFileName(engine.userData.SelectedFilePath());
        }
    } else if (choice >= kFirstBookmark) {
        ShowBookmark(bookmarks, static_cast<std::size_t>(choice - kFirstBookmark),
                     engine.navigator);
    }
}

}  // namespace kel
