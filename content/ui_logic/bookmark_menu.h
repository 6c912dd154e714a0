// The bookmark popup menu and the operations it shares with the bookmarks dialog: add or delete
// the bookmark of the current place, go to a bookmark, switch to or make a bookmark file.
//
// The menu: "Add Bookmark" or "Delete Bookmark" (id 1), "Edit Bookmarks" (2), unless the current
// pane shows an e-book whose positions are records a sub-menu "File: " and the current file's
// name ("New Bookmark File" (3), then the library's bookmark files, ids 10000 + i), a separator,
// and one item per bookmark (ids 1000 + k).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "content/ui_logic/bookmark_menu_host.h"
#include "content/ui_logic/user_file_confirmations.h"
#include "content/userdb/bookmark_file.h"

namespace kel {

namespace bookmark_menu {
inline constexpr int kAddOrDelete = 1;
inline constexpr int kEditBookmarks = 2;
inline constexpr int kNewFile = 3;
inline constexpr int kFirstBookmark = 1000;
inline constexpr int kFirstFile = 10000;
// The menu opens this far from the left, its bottom on the main panel's.
inline constexpr int kMenuX = 40;
// The file name in the sub-menu's title is at most this long.
inline constexpr std::size_t kMaxTitleName = 25;
}  // namespace bookmark_menu

// The current pane's place (book, chapter and verse 1 when it has none, and the sub-position
// the engine gives with it).
PanePlace CurrentBookmarkPlace(PaneDocuments& panes);
bool AddCurrentBookmark(BookmarkFile& bookmarks, PaneDocuments& panes);
bool DeleteCurrentBookmark(BookmarkFile& bookmarks, PaneDocuments& panes);
// Shows bookmark k: a record and offset of a per-module file's e-book, else its verse.
void ShowBookmark(BookmarkFile& bookmarks, std::size_t k, PaneNavigator& navigator);
// The name the menu shows for a bookmark file: after the last '\' or '/', without a leading
// "bkm_" (any case), at most 25 characters, cut at the last '.'.
std::string BookmarkFileTitle(std::string_view fileName);
// Builds, shows and acts on the bookmark menu.
void BookmarkMenu(BookmarkFile& bookmarks, BookmarkMenuHost& host, const UserFileServices& engine);

}  // namespace kel
