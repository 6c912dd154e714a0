// The bookmark menu of the command bar and the menus of the content services.
#include "content/ui_logic/bookmark_menu.h"
#include "core/engine/popup_menu_adapter.h"
#include "core/engine/reader_engine.h"

namespace kel {

std::unique_ptr<PopupMenuTarget> ReaderEngine::NewPopupMenu() const {
    return std::make_unique<PopupMenuAdapter>(menuHost_);
}

void ReaderEngine::ShowBookmarkMenu(BookmarkMenuHost& host) {
    if (!CanBookmark()) {
        ShowMessage(0, "Bookmarks are not supported for this database.", "");
        return;
    }
    const UserFileServices services{*this, *this, *this, *this, *this};
    BookmarkMenu(bookmarks_, host, services);
}

}  // namespace kel
