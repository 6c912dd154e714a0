/*
 * Turns the dialog's commands into changes of the bookmark file and then rebuilds the whole list
 * from it, so the lines shown follow the file's own order. The chosen index is remembered between
 * commands, and the rebuild puts the highlight back on it.
 */
#include "content/ui_logic/bookmarks_dialog.h"

#include <string>
#include <vector>

#include "content/ui_logic/bookmark_menu.h"
#include "content/ui_logic/user_file_confirmations.h"
#include "store/roles/pane_documents.h"
#include "store/roles/user_data.h"

namespace kel {

// The services are copied into the dialog, but the bookmark file, view and host are held by
// reference and must outlive it.
BookmarksDialog::BookmarksDialog(BookmarkFile& bookmarks, BookmarksDialogView& view,
                                 BookmarkMenuHost& host, const UserFileServices& engine)
    : bookmarks_(bookmarks), view_(view), host_(host), engine_(engine) {}

void BookmarksDialog::OnInitDialog() {
    Refill();
    const auto document = engine_.panes.PaneDocument(-1);
    view_.EnableFileButton(!(document && document->pagedEBook));
}

void BookmarksDialog::Refill() {
    std::vector<std::string> lines;
    bookmarks_.ListBookmarks(lines);
    lineCount_ = lines.size();
    view_.ResetList();
    for (const std::string& line : lines) {
        view_.AddLine(line);
    }
    // Selecting comes after the lines are added, as the index refers to them. After the last line
    // is deleted the index is past the end and nothing is selected.
    view_.SetSelection(selected_);
}

void BookmarksDialog::TakeSelection() {
    // With nothing selected the earlier index stays.
    if (const auto selection = view_.Selection()) {
        selected_ = *selection;
    }
}

bool BookmarksDialog::OnCommand(int id) {
    switch (id) {
        case kGo:
            Go();
            return true;
        case kAdd:
            // Taken only to keep the highlight; the add is given no index.
            TakeSelection();
            AddCurrentBookmark(bookmarks_, engine_.panes);
            Refill();
            return true;
        case kDelete:
            Delete();
            return true;
        case kUp:
            Move(true);
            return true;
        case kDown:
            Move(false);
            return true;
        case kFile:
            ChooseFile();
            return true;
        case kSort:
            Sort();
            return true;
        default:
            return false;
    }
}

void BookmarksDialog::Go() {
    const auto selection = view_.Selection();
    if (!selection) {
        return;
    }
    selected_ = *selection;
    ShowBookmark(bookmarks_, *selection, engine_.navigator);
    view_.EndDialog(true);
}

void BookmarksDialog::Delete() {
    TakeSelection();
    // The view is asked again because selected_ may be left from an earlier command, and that
    // bookmark must not be deleted.
    if (view_.Selection()) {
        if (const auto place = bookmarks_.GetBookmark(selected_)) {
            bookmarks_.DeleteBookmark(*place);
        }
    }
    Refill();
}

void BookmarksDialog::Move(bool up) {
    TakeSelection();
    // Moving compares the bookmark as stored.
    const auto place = view_.Selection() ? bookmarks_.GetStoredBookmark(selected_) : std::nullopt;
    // The place was fetched with the old index; now the highlight follows the moved line, from 2
    // to 1, and stays at 0 on the first.
    if (up) {
        selected_ = selected_ > 0 ? selected_ - 1 : 0;
    }
    if (place) {
        bookmarks_.MoveBookmark(*place, up);
    }
    // A move leaves the count unchanged, so the last Refill's count still bounds the step: of
    // three lines, index 2 stays.
    if (!up && selected_ + 1 < lineCount_) {
        ++selected_;
    }
    Refill();
}

void BookmarksDialog::ChooseFile() {
    TakeSelection();
    // The file manager works from the shared path and mode, so both are set before it opens. The
    // list is refilled afterwards because another file may have been chosen.
    engine_.userData.SetSelectedFilePath(bookmarks_.FileName());
    engine_.userData.SetUserFileMode(kUserFileModeBookmarks);
    host_.RunFileManager();
    Refill();
}

void BookmarksDialog::Sort() {
    TakeSelection();
    bookmarks_.SortBookmarks();
    Refill();
}

}  // namespace kel
