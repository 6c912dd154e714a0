/*
 * Keeps the bookmarks of the current pane's file, choosing that file anew at each opening. Reading
 * operations go through LoadEntries, which opens, reads and closes; changing ones call
 * OpenBookmarks(true), alter the entry list in memory, and end in WriteEntries or Finish before
 * Close. Opening sets perModule_, pending_ and oldEntries_, on which the later steps depend, so
 * places must not be converted or entries compared before it. An update that does not reach a
 * commit in Finish is dropped by Close, leaving the file as it was.
 */
#include "content/userdb/bookmark_file.h"

#include <algorithm>

#include "content/userdb/new_user_database.h"
#include "content/userdb/user_database_header.h"
#include "content/userdb/user_file_paths.h"
#include "platform/device_file.h"
#include "store/canon.h"
#include "store/module_display_name.h"
#include "store/roles/display_settings.h"
#include "store/roles/pane_documents.h"
#include "store/roles/reporter.h"
#include "store/verse_ref.h"

namespace kel {
namespace {

// Joins two stored bytes into a 16-bit number, high byte first: 1 and 44 give 300.
std::uint16_t Packed(std::uint8_t high, std::uint8_t low) {
    return static_cast<std::uint16_t>(high << 8 | low);
}

}  // namespace

BookmarkFile::BookmarkFile(const UserDatabaseServices& services)
    : PdbFile(services.folders), services_(services) {}

BookmarkFile::~BookmarkFile() = default;

void BookmarkFile::SetFileName(std::string_view name) { fileName_ = name.substr(0, kMaxFileName); }

// Runs at every opening, so a change of pane can change both the file and the meaning of the
// entries. The per-module branch leaves fileName_ alone, and the user file chosen earlier is used
// again once the pane no longer shows such an e-book.
std::string BookmarkFile::MakeFileName() {
    const auto document = services_.panes.PaneDocument(-1);
    perModule_ = document && document->pagedEBook;
    if (perModule_) {
        std::string path =
            JoinDevicePath(UserDataFolder(services_.folders),
                           std::string(CutAtFirstDot(BaseNameOfPath(document->fileName))) +
                               std::string(kModuleSuffix) + ".pdb");
        return path.substr(0, kMaxFileName);
    }
    if (fileName_.size() < 3) {
        SetFileName(JoinDevicePath(UserDataFolder(services_.folders), kDefaultName));
    }
    return fileName_;
}

// The two blanks in record 1 are less than one 8-byte entry, so a new file reads as having no
// entries, and they are no multiple of 12, so it is not taken for the older layout. The first
// bookmark makes the record grow.
std::optional<std::vector<std::uint8_t>> BookmarkFile::NewImage(std::string_view path) {
    const auto header = UserDatabaseHeader::ForKind(UserDatabaseKind::kBookmarks).Bytes();
    static constexpr std::uint8_t kTwoBlanks[] = {' ', ' '};
    std::vector<NewDatabaseRecord> records;
    for (std::uint32_t i = 0; i < kRecordCount; ++i) {
        records.push_back(NewDatabaseRecord{i == 0 ? ByteSpan(header) : ByteSpan(kTwoBlanks),
                                            kPdbFirstUniqueId + i});
    }
    return NewUserDatabaseImage(path, kCreator, records, 0);
}

bool BookmarkFile::OpenOrCreate() { return OpenBookmarks(false); }

bool BookmarkFile::OpenBookmarks(bool forUpdate) {
    // The object is reused for one operation after another, so whatever the previous opening left
    // is cleared before a file is chosen.
    Close();
    pending_ = false;
    oldEntries_.reset();
    lastPath_ = MakeFileName();
    if (lastPath_.empty() || lastPath_.size() > kPdbMaxPath) {
        return false;
    }
    if (!ModuleFileExists(lastPath_)) {
        std::string path = lastPath_;
        // A bare name has no folder to create the file in, so it is resolved to a path first.
        if (path.find_first_of("\\/") == std::string::npos) {
            ResolveModulePath(path, lastPath_, "");
        }
        const auto image = NewImage(path);
        if (!image) {
            return false;
        }
        // With an update the new file waits for Finish, and pending_ makes even Finish(false)
        // commit it. Without one there is no later commit, so the file is written at once and then
        // opened for reading.
        if (forUpdate) {
            // The new file appears with the operation's change or not at all.
            pending_ = BeginUpdateOfNewDatabase(path, *image);
            return pending_;
        }
        return platform::WriteFileReplacing(path, *image) && PdbFile::Open(path, PdbMode::kRead);
    }
    // An existing file is used only when it is a bookmark database; it is never made over.
    const std::string resolved = GetPath();
    const auto record0 =
        PdbFile::Open(resolved, PdbMode::kRead) ? ReadRecord(read_slots::kLookup, 0) : std::nullopt;
    // The order of these tests matters: the database is checked before an update begins, and the
    // update begins before the conversion, so that ConvertOldLayout finds it under way and joins
    // it. Per-module files skip the conversion.
    if (!record0 || !UserDatabaseHeader::Parse(*record0) || RecordCount() <= kBookmarkRecord ||
        (forUpdate && !BeginUpdate()) || (!perModule_ && !ConvertOldLayout())) {
        Close();
        return false;
    }
    return true;
}

// True means that the entries can be read, whether or not anything was converted; false makes
// OpenBookmarks close the file and fail.
bool BookmarkFile::ConvertOldLayout() {
    const auto record = ReadRecord(read_slots::kLookup, kBookmarkRecord);
    if (!record) {
        return false;
    }
    auto entries = BookmarkEntry::ReadOldList(*record);
    if (!entries) {
        return true;  // not of the older layout
    }
    // The newer layout holds fewer entries: free ones past them may go without a word.
    if (const std::size_t dropped = BookmarkEntry::KeepWhatTheRecordHolds(*entries); dropped > 0) {
        ReportDroppedBookmarks(dropped);
        if (!Updating()) {
            oldEntries_ = std::move(entries);  // read as converted; the file stays as it is
            return true;
        }
        // Converted in the user's change, and written only when that change is.
        return ReplaceRecord(BookmarkEntry::ListBytes(*entries), kBookmarkRecord);
    }
    // In the update under way, else in one of its own.
    const bool own = !Updating();
    if ((own && !BeginUpdate()) ||
        !ReplaceRecord(BookmarkEntry::ListBytes(*entries), kBookmarkRecord)) {
        return false;
    }
    // Set so that Finish commits the conversion even if the operation itself changes nothing. An
    // update started here is finished at once; one started by the caller is left for the caller to
    // finish.
    pending_ = true;
    return !own || Finish(false);
}

void BookmarkFile::ReportDroppedBookmarks(std::size_t dropped) {
    // One path is remembered, so going to a second such file and back brings the message for the
    // first one again.
    if (droppedReportedFor_ == GetPath()) {
        return;  // told once: every operation opens the file again
    }
    droppedReportedFor_ = GetPath();
    services_.reporter.ShowMessage(
        0,
        std::to_string(dropped) + " bookmarks after the first " +
            std::to_string(BookmarkEntry::kMaxEntries) +
            " of this file cannot be kept. They stay in the file until the bookmarks are changed.",
        GetPath());
}

bool BookmarkFile::Finish(bool changed) {
    if (!changed && !pending_) {
        return true;  // Close drops the update
    }
    // The bit is set before the commit so that it is written in the same update as the change.
    SetBackupBit();
    pending_ = false;
    return CommitUpdate();
}

std::optional<std::vector<BookmarkEntry>> BookmarkFile::ReadEntries() {
    // Set when an old file was too full to convert without loss; record 1 on disk still has
    // 12-byte entries then and must not be read as 8-byte ones.
    if (oldEntries_) {
        return oldEntries_;
    }
    const auto record = ReadRecord(read_slots::kLookup, kBookmarkRecord);
    if (!record) {
        return std::nullopt;
    }
    return BookmarkEntry::ReadList(*record);
}

// The steps are chained so that the first failure skips Finish, and the caller's Close then drops
// the partly written update.
bool BookmarkFile::WriteEntries(const std::vector<BookmarkEntry>& entries) {
    const std::vector<std::uint8_t> bytes = BookmarkEntry::ListBytes(entries);
    const auto size = RecordSize(kBookmarkRecord);
    return size &&
           (bytes.size() <= *size ||
            ResizeRecord(kBookmarkRecord, static_cast<std::uint32_t>(bytes.size()))) &&
           WriteRecord(bytes, kBookmarkRecord) && Finish(true);
}

// The count is taken in the current pane at the given record and offset. User files get 0 because
// their bytes are verses, not offsets into a text.
int BookmarkFile::MarkersBefore(const std::array<std::uint8_t, 4>& place) const {
    if (!perModule_ || !services_.display.SupportNotesIndicator()) {
        return 0;
    }
    return services_.panes.CountNoteMarkersBefore(Packed(place[0], place[1]),
                                                  Packed(place[2], place[3]), -1);
}

// Turns a displayed place into stored bytes. With 2 markers before it, offset 300 becomes 300 - 42
// = 258, stored as 1 and 2; a result below 0 is held at 0. In a user file the bytes pass through
// unchanged.
std::array<std::uint8_t, 4> BookmarkFile::StoredPlace(const PanePlace& place) const {
    std::array<std::uint8_t, 4> bytes{
        static_cast<std::uint8_t>(place.book), static_cast<std::uint8_t>(place.chapter),
        static_cast<std::uint8_t>(place.verse), static_cast<std::uint8_t>(place.fourth)};
    const int markers = MarkersBefore(bytes);
    if (markers > 0) {
        const int offset = std::max(0, Packed(bytes[2], bytes[3]) - kNoteMarkerLength * markers);
        bytes[2] = static_cast<std::uint8_t>(offset >> 8);
        bytes[3] = static_cast<std::uint8_t>(offset);
    }
    return bytes;
}

// The way back from StoredPlace: stored offset 258 with 2 markers before it gives 300, returned as
// verse 1 and fourth 44. The sum is held at 0xFFFF so that it still fits two bytes.
PanePlace BookmarkFile::DisplayPlace(const BookmarkEntry& entry) const {
    PanePlace place{entry.place[0], entry.place[1], entry.place[2], entry.place[3]};
    const int markers = MarkersBefore(entry.place);
    if (markers > 0) {
        const int offset =
            std::min(0xFFFF, Packed(entry.place[2], entry.place[3]) + kNoteMarkerLength * markers);
        place.verse = static_cast<std::uint16_t>(offset >> 8);
        place.fourth = static_cast<std::uint16_t>(offset & 0xFF);
    }
    return place;
}

std::optional<std::size_t> BookmarkFile::UsedEntry(const std::vector<BookmarkEntry>& entries,
                                                   std::size_t n) const {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // n goes down only at used entries, since the left test comes first. With used, free, used
        // and n = 1, the result is index 2.
        if (entries[i].IsUsed(perModule_) && n-- == 0) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<BookmarkEntry>> BookmarkFile::LoadEntries() {
    auto entries = OpenOrCreate() ? ReadEntries() : std::nullopt;
    // Closes after a failed opening as well; the entries are a list of their own and outlive the
    // file.
    Close();
    return entries;
}

bool BookmarkFile::HasBookmark(const PanePlace& place) {
    const auto entries = LoadEntries();
    if (!entries) {
        return false;
    }
    // Has to follow LoadEntries, because the opening sets perModule_, which decides whether marker
    // lengths are taken off.
    const auto stored = StoredPlace(place);
    return std::any_of(entries->begin(), entries->end(),
                       [&](const BookmarkEntry& e) { return e.Matches(stored, perModule_); });
}

std::optional<PanePlace> BookmarkFile::GetBookmark(std::size_t n) {
    const auto entries = LoadEntries();
    const auto i = entries ? UsedEntry(*entries, n) : std::nullopt;
    return i ? std::optional<PanePlace>(DisplayPlace((*entries)[*i])) : std::nullopt;
}

// Leaves out the marker correction, which makes the result fit for MoveBookmark, where places are
// compared as stored.
std::optional<PanePlace> BookmarkFile::GetStoredBookmark(std::size_t n) {
    const auto entries = LoadEntries();
    const auto i = entries ? UsedEntry(*entries, n) : std::nullopt;
    if (!i) {
        return std::nullopt;
    }
    const auto& p = (*entries)[*i].place;
    return PanePlace{p[0], p[1], p[2], p[3]};
}

std::size_t BookmarkFile::CountBookmarks() {
    const auto entries = LoadEntries();
    if (!entries) {
        // A file that cannot be opened or read gives the same 0 as one without bookmarks.
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(entries->begin(), entries->end(),
                      [&](const BookmarkEntry& e) { return e.IsUsed(perModule_); }));
}

std::size_t BookmarkFile::ListBookmarks(std::vector<std::string>& lines) {
    const auto entries = LoadEntries();
    if (!entries) {
        return lines.size();
    }
    for (const BookmarkEntry& e : *entries) {
        // Lines the caller already had in the list count towards the limit too.
        if (lines.size() >= kMaxLines) {
            break;
        }
        if (!e.IsUsed(perModule_)) {
            continue;
        }
        const auto& p = e.place;
        std::string line;
        if (perModule_) {
            line = services_.panes.FormatLocation(-1, PanePlace{p[0], p[1], p[2], p[3]});
        } else if (p[0] <= canon::kLastBook) {
            VerseRef ref(p[0], p[1], p[2]);
            ref.SetOwner(&services_.verseOwner);
            line = ref.Format(VerseRef::kStyleShort);
        } else {
            // Every bookmark gets a line, so that line k is bookmark k.
            line = std::to_string(p[0]) + " " + std::to_string(p[1]) + ":" + std::to_string(p[2]);
        }
        lines.push_back(line.substr(0, kMaxLineLength));
    }
    return lines.size();
}

bool BookmarkFile::AddBookmark(const PanePlace& given) {
    if (!OpenBookmarks(true)) {
        Close();
        return false;
    }
    PanePlace place = given;
    if (perModule_) {
        // Such an entry would have bytes 0 and 1 zero and so would not count as used.
        if (place.book == 0 && place.chapter == 0) {
            Close();
            return false;
        }
    } else {
        // Checked before StoredPlace narrows the number to a byte, where a book of 257 would turn
        // into 1.
        if (place.book == 0 || place.book > canon::kLastBook) {
            Close();
            return false;
        }
        // Raised before the search for duplicates, so book 1 with chapter and verse 0 is looked up
        // and stored as 1, 1, 1.
        place.chapter = std::max<std::uint16_t>(place.chapter, 1);
        place.verse = std::max<std::uint16_t>(place.verse, 1);
    }
    const auto stored = StoredPlace(place);
    auto entries = ReadEntries();
    bool done = false;
    if (entries) {
        // The same place is never stored twice: look for it before taking a free entry.
        if (std::any_of(entries->begin(), entries->end(),
                        [&](const BookmarkEntry& e) { return e.Matches(stored, perModule_); })) {
            // The bookmark is there already, which counts as success; a file just made or
            // converted is still committed.
            done = Finish(false);
        } else {
            BookmarkEntry added;
            added.place = stored;
            const auto free = std::find_if(entries->begin(), entries->end(),
                                           [&](const auto& e) { return e.IsFree(perModule_); });
            if (free != entries->end()) {
                *free = added;
                done = WriteEntries(*entries);
            } else if (entries->size() <= kAppendLimit) {
                entries->push_back(added);
                // The spare free entries let the next ten bookmarks go in without resizing the
                // record: 20 full entries become 31. At the limit of 976 the list reaches 976 + 1
                // + 10 = 987, exactly BookmarkEntry::kMaxEntries, so that reading cuts nothing
                // off.
                entries->resize(entries->size() + kGrowth);
                done = WriteEntries(*entries);
            } else {
                // No room is left, so done stays false, but a pending conversion is still
                // committed.
                Finish(false);
            }
        }
    }
    Close();
    return done;
}

bool BookmarkFile::DeleteBookmark(const PanePlace& place) {
    bool done = false;
    if (OpenBookmarks(true)) {
        const auto stored = StoredPlace(place);
        if (auto entries = ReadEntries()) {
            const auto found =
                std::find_if(entries->begin(), entries->end(),
                             [&](const BookmarkEntry& e) { return e.Matches(stored, perModule_); });
            if (found != entries->end()) {
                // The entry is emptied in place: those after it keep their positions, the record
                // does not shrink, and AddBookmark can fill the gap.
                found->place = {};
                done = WriteEntries(*entries);
            } else {
                Finish(false);
            }
        }
    }
    Close();
    return done;
}

std::size_t BookmarkFile::MoveBookmark(const PanePlace& place, bool up) {
    std::size_t count = 0;
    if (OpenBookmarks(true)) {
        if (auto entries = ReadEntries()) {
            count = entries->size();
            // StoredPlace is deliberately not used: the place is expected as GetStoredBookmark
            // gives it, and a correction would shift it away from its entry.
            const std::array<std::uint8_t, 4> stored{
                static_cast<std::uint8_t>(place.book), static_cast<std::uint8_t>(place.chapter),
                static_cast<std::uint8_t>(place.verse), static_cast<std::uint8_t>(place.fourth)};
            const auto found =
                std::find_if(entries->begin(), entries->end(),
                             [&](const BookmarkEntry& e) { return e.Matches(stored, perModule_); });
            std::optional<std::size_t> other;
            if (found != entries->end()) {
                const std::size_t i = static_cast<std::size_t>(found - entries->begin());
                if (up) {
                    // The test lowers j before the body runs, so the search starts at i - 1 and
                    // does not run at all for i = 0.
                    for (std::size_t j = i; j-- > 0;) {
                        if ((*entries)[j].IsUsed(perModule_)) {
                            other = j;
                            break;
                        }
                    }
                } else {
                    for (std::size_t j = i + 1; j < entries->size(); ++j) {
                        if ((*entries)[j].IsUsed(perModule_)) {
                            other = j;
                            break;
                        }
                    }
                }
                if (other) {
                    // Free entries between the two stay where they are, since the places are
                    // exchanged directly. For used, free, used, moving the last one up swaps the
                    // first and third.
                    std::swap((*entries)[i].place, (*entries)[*other].place);
                }
            }
            if (other) {
                WriteEntries(*entries);
            } else {
                Finish(false);
            }
        }
    }
    Close();
    // The count does not tell whether anything moved: it is the same when no neighbour was found
    // or the write failed.
    return count;
}

bool BookmarkFile::SortBookmarks() {
    bool done = false;
    if (OpenBookmarks(true)) {
        if (auto entries = ReadEntries()) {
            bool changed = false;
            const std::size_t n = entries->size();
            // Neighbours are exchanged until the runs are in order; n passes are enough for the
            // longest run. SortsAfter is false beside a free entry, so nothing crosses one: 5, 2,
            // free, 1 becomes 2, 5, free, 1. The bound i + 1 < n also covers an empty list.
            for (std::size_t pass = 0; pass < n; ++pass) {
                for (std::size_t i = 0; i + 1 < n; ++i) {
                    if ((*entries)[i].SortsAfter((*entries)[i + 1])) {
                        std::swap((*entries)[i].place, (*entries)[i + 1].place);
                        changed = true;
                    }
                }
            }
            // A list already in order is not rewritten; Finish(false) then commits only a new or
            // converted file.
            done = changed ? WriteEntries(*entries) : Finish(false);
        }
    }
    Close();
    return done;
}

bool BookmarkFile::OpenCurrent() {
    // Finish(true) commits although no entry changed, which is what gets the backup bit into the
    // file.
    const bool done = OpenBookmarks(true) && Finish(true);
    Close();
    return done;
}

bool BookmarkFile::CopyTo(std::string_view fileName) {
    if (!OpenOrCreate()) {
        Close();
        return false;
    }
    const auto record = ReadRecord(read_slots::kLookup, kBookmarkRecord);
    // The bytes are copied out because the source is closed before the target is opened with this
    // same object. They are taken raw, not as entries, so a source still in the older layout is
    // passed on unconverted.
    const std::vector<std::uint8_t> data =
        record ? std::vector<std::uint8_t>(record->begin(), record->end())
               : std::vector<std::uint8_t>();
    const std::string from = GetPath();
    Close();
    if (!record) {
        return false;
    }
    const std::string previous = fileName_;
    // While the pane shows an e-book with its own file, MakeFileName ignores this name; the same
    // file opens again, its path equals from, and no record is replaced.
    SetFileName(fileName);
    if (!OpenBookmarks(true)) {
        Close();
        SetFileName(previous);  // a file that cannot take the copy does not become the current one
        return false;
    }
    // A file is its own copy already.
    const bool done =
        GetPath() == from ? Finish(false) : ReplaceRecord(data, kBookmarkRecord) && Finish(true);
    Close();
    return done;
}

}  // namespace kel
