// The "Bookmarks" dialog (resource 7805) as logic over its controls: the list of bookmarks and
// the buttons Go, Add, Del, Up, Dn, File and Sort. The shell's dialog implements the view and
// passes its commands on; tests drive it headless.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "content/ui_logic/bookmark_menu_host.h"
#include "content/ui_logic/user_file_confirmations.h"
#include "content/userdb/bookmark_file.h"

namespace kel {

// The dialog's controls as the logic uses them.
class BookmarksDialogView {
public:
    virtual ~BookmarksDialogView() = default;
    virtual void ResetList() = 0;
    virtual void AddLine(std::string_view line) = 0;
    // Selects a line; an index past the lines selects none.
    virtual void SetSelection(std::size_t index) = 0;
    // The first selected line; none when nothing is selected.
    virtual std::optional<std::size_t> Selection() const = 0;
    virtual void EnableFileButton(bool enable) = 0;
    virtual void EndDialog(bool ok) = 0;
};

class BookmarksDialog {
public:
    static constexpr int kDialogResource = 7805;
    static constexpr int kList = 3056;
    static constexpr int kGo = 3058;
    static constexpr int kAdd = 201;
    static constexpr int kDelete = 205;
    static constexpr int kUp = 3059;
    static constexpr int kDown = 3060;
    static constexpr int kFile = 203;
    static constexpr int kSort = 3061;
    static constexpr int kTabs = 3239;  // not used by the handlers

    BookmarksDialog(BookmarkFile& bookmarks, BookmarksDialogView& view, BookmarkMenuHost& host,
                    const UserFileServices& engine);

    // Fills the list; "File" is enabled unless the current pane shows an e-book whose positions
    // are records.
    void OnInitDialog();
    // A button's command; false for an id that is none of them.
    bool OnCommand(int id);
    // A double click on the list acts as Go.
    void OnListDoubleClick() { Go(); }

    std::size_t Selected() const { return selected_; }
    std::size_t LineCount() const { return lineCount_; }

private:
    void Refill();
    void TakeSelection();
    void Go();
    void Delete();
    void Move(bool up);
    void ChooseFile();
    void Sort();

    BookmarkFile& bookmarks_;
    BookmarksDialogView& view_;
    BookmarkMenuHost& host_;
    UserFileServices engine_;
    std::size_t selected_ = 0;
    std::size_t lineCount_ = 0;
};

}  // namespace kel
