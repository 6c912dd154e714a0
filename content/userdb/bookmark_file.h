// The user's bookmarks: a Palm database (creator "BIBK", type "DATA") whose record 0 is a
// UserDatabaseHeader of kind 3, record 1 an array of BookmarkEntry entries, records 2 and 3
// unused (two blanks each when made).
//
// Which file: the user file (the file name set, else the data folder's "bkm_Kelvorander.pdb"),
// or, while the current pane shows an e-book whose positions are records, that module's own
// "-Book" file in the data folder, whose entries hold records and offsets. Offsets in a per-module
// file are those of the plain text: while the display shows note markers they are corrected by 21
// for each marker before them.
//
// Every operation opens the file (making it when it does not exist; converting a file of the
// older 12-byte layout) and closes it again. Every change goes through one update of the
// database (PdbFile::BeginUpdate), so a file holds the bookmarks of before or after the
// operation, whatever fails or stops on the way. A file that exists but cannot be opened, or is
// no bookmark database, is never made over: every operation then does nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/userdb/bookmark_entry.h"
#include "content/userdb/user_database_services.h"
#include "store/module_category.h"
#include "store/pane_place.h"
#include "store/pdb_file.h"

namespace kel {

class BookmarkFile : public PdbFile {
public:
    static constexpr std::uint32_t kCreator = FourCharCode("BIBK");
    static constexpr std::uint32_t kBookmarkRecord = 1;
    static constexpr std::uint32_t kRecordCount = 4;
    static constexpr std::size_t kMaxFileName = 250;
    static constexpr std::string_view kDefaultName = "bkm_Kelvorander.pdb";
    static constexpr std::string_view kModuleSuffix = "-Book";
    // ListBookmarks makes at most this many lines of at most kMaxLineLength characters.
    static constexpr std::size_t kMaxLines = 600;
    static constexpr std::size_t kMaxLineLength = 19;
    // A record 1 of more entries than this takes no new one.
    static constexpr std::size_t kAppendLimit = 976;
    // A full record 1 grows by the new entry and this many free ones.
    static constexpr std::size_t kGrowth = 10;
    static constexpr std::uint16_t kNoteMarkerLength = 21;

    explicit BookmarkFile(const UserDatabaseServices& services);
    ~BookmarkFile() override;

    // Opens the file of MakeFileName, making it when it does not exist.
    bool OpenOrCreate();
    // The path of the bookmarks for the current pane; sets the per-module flag and, for the user
    // file, makes the default file name when the name has fewer than 3 characters.
    std::string MakeFileName();

    const std::string& FileName() const { return fileName_; }
    // At most kMaxFileName characters are kept.
    void SetFileName(std::string_view name);
    bool PerModule() const { return perModule_; }
    // The path OpenOrCreate opened last.
    const std::string& LastPath() const { return lastPath_; }

    // A bookmark at the place: bytes 0 to 2 (in a per-module file also byte 3).
    bool HasBookmark(const PanePlace& place);
    // The n-th bookmark (from 0), its offset corrected for the display; none when there are
    // fewer.
    std::optional<PanePlace> GetBookmark(std::size_t n);
    // The n-th bookmark as stored.
    std::optional<PanePlace> GetStoredBookmark(std::size_t n);
    std::size_t CountBookmarks();
    // One line per bookmark, appended to lines while they are fewer than kMaxLines: the short
    // verse reference, or in a per-module file the engine's text of the place; each at most
    // kMaxLineLength characters. Returns the number of lines then.
    std::size_t ListBookmarks(std::vector<std::string>& lines);

    // Adds the bookmark unless it is there already: into the first free entry, else appended
    // with 10 free entries after it (never past kAppendLimit entries). A user file takes books
    // 1 to 85 (chapter and verse 0 count as 1); a per-module file no record 0. True when the
    // bookmark is in the file afterwards.
    bool AddBookmark(const PanePlace& place);
    // Frees the first entry with the place; false when there is none.
    bool DeleteBookmark(const PanePlace& place);
    // Exchanges the entry with the place (as stored, no correction) with the nearest bookmark
    // before it (up) or after it. Returns the number of entries.
    std::size_t MoveBookmark(const PanePlace& place, bool up);
    // Sorts the bookmarks within each run between free entries (which never move).
    bool SortBookmarks();

    // Opens (making it when needed) the current file, sets its backup bit and closes it.
    bool OpenCurrent();
    // Copies record 1 of the current file into the named file, which becomes the current one
    // (unless it cannot be opened or made).
    bool CopyTo(std::string_view fileName);

private:
    // OpenOrCreate; forUpdate starts an update as well, in which a missing file is made and an
    // older layout converted, so that the operation's change comes with them or none does.
    bool OpenBookmarks(bool forUpdate);
    static std::optional<std::vector<std::uint8_t>> NewImage(std::string_view path);
    std::optional<std::vector<BookmarkEntry>> ReadEntries();
    // OpenOrCreate, ReadEntries and Close: the bookmarks of the current file.
    std::optional<std::vector<BookmarkEntry>> LoadEntries();
    // Record 1 becomes the entries (it grows when they need more room; a longer record keeps the
    // bytes past them), and the update is committed.
    bool WriteEntries(const std::vector<BookmarkEntry>& entries);
    // A user file of the older layout gets 8-byte entries: in the update under way, else in one
    // of its own. A file of more bookmarks than record 1 holds is different: its first
    // BookmarkEntry::kMaxEntries entries are read, the user is told that the others cannot be
    // kept, and it is converted only with a change the user makes.
    bool ConvertOldLayout();
    void ReportDroppedBookmarks(std::size_t dropped);
    // Commits the update, with the backup bit, when it changed the file or made or converted
    // it; else it is left for Close to drop.
    bool Finish(bool changed);
    std::array<std::uint8_t, 4> StoredPlace(const PanePlace& place) const;
    PanePlace DisplayPlace(const BookmarkEntry& entry) const;
    std::optional<std::size_t> UsedEntry(const std::vector<BookmarkEntry>& entries,
                                         std::size_t n) const;
    int MarkersBefore(const std::array<std::uint8_t, 4>& place) const;

    UserDatabaseServices services_;
    bool perModule_ = false;
    // The update under way holds a new file or a converted layout.
    bool pending_ = false;
    // The entries of a record 1 of the older layout that is left as it is while it is read.
    std::optional<std::vector<BookmarkEntry>> oldEntries_;
    // The file whose dropped bookmarks the user was told of.
    std::string droppedReportedFor_;
    std::string fileName_;
    std::string lastPath_;
};

}  // namespace kel
