/*
 * Keeps notes in a record file whose front holds one index record per chapter and whose later
 * records hold the texts. Reading, writing, deleting and listing first choose a file from the kind
 * and pane, then find the chapter record and work on a decoded copy of its entries, which is
 * written back whole. Changes run inside an update that lasts only if committed; closing earlier
 * drops it. Choosing the file also settles whether the pane shows a paged e-book, which decides
 * how places map to records and whether keys shift, so a chapter record must not be worked out
 * before the file is opened.
 */
#include "content/userdb/notes_database.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "content/userdb/new_user_database.h"
#include "content/userdb/user_file_paths.h"
#include "platform/code_page.h"
#include "platform/device_file.h"
#include "store/canon.h"
#include "store/module_display_name.h"
#include "store/roles/pane_documents.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"
#include "store/text_helpers.h"
#include "store/verse_ref.h"

namespace kel {
namespace {

// The chapter counts of books 1 to 85.
constexpr std::array<std::uint16_t, 85> kChapters{
    // books 1 to 39
    50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8, 66, 52,
    5, 48, 12, 14, 3, 9, 1, 4, 7, 3, 3, 3, 2, 14, 4,
    // books 40 to 66
    28, 16, 24, 21, 28, 16, 16, 13, 6, 6, 4, 4, 5, 3, 6, 4, 3, 1, 13, 5, 5, 3, 5, 1, 1, 1, 22,
    // books 67 to 84
    14, 16, 15, 19, 51, 5, 1, 1, 1, 1, 16, 15, 9, 1, 1, 7, 16, 18,
    // book 85: the chapters that fill its block up to the last chapter slot
    20};

// Where each book's chapters are counted from (its chapter c is record start + c):
// kFirstBlockRecord + the blocks before it.
constexpr std::array<std::uint32_t, 86> MakeBlockStarts() {
    // Index 0 stays unused, as books count from 1. Book 1 is counted from 6 and has 50 chapters
    // and 4 spare ones, so book 2 is counted from 60 and its chapter 1 is record 61.
    std::array<std::uint32_t, 86> starts{};
    std::uint32_t at = NotesDatabase::kFirstBlockRecord;
    for (std::size_t book = canon::kFirstBook; book <= canon::kLastBook; ++book) {
        starts[book] = at;
        at += kChapters[book - 1] + NotesDatabase::kSpareChapters;
    }
    return starts;
}
constexpr std::array<std::uint32_t, 86> kBlockStarts = MakeBlockStarts();
// Existing files rely on these record numbers. A changed chapter count would move the books after
// it and make their notes turn up under other chapters; these sums stop the build instead. The
// last one gives 1738 + 20 + 4 = 1762 slots.
static_assert(kBlockStarts[1] + 1 == 7, "Genesis 1 is record 7");
static_assert(kBlockStarts[1] + kChapters[0] + NotesDatabase::kSpareChapters == 60,
              "Genesis 54 is record 60");
static_assert(kBlockStarts[85] == 1738, "book 85 is counted from record 1738");
static_assert(kBlockStarts[85] + kChapters[84] + NotesDatabase::kSpareChapters ==
                  NotesDatabase::kBibleChapterSlots,
              "book 85's block ends at the last chapter slot");

std::uint32_t CreatorOf(UserDatabaseKind kind) {
    switch (kind) {
        case UserDatabaseKind::kHighlights:
            return NotesDatabase::kHighlightsCreator;
        case UserDatabaseKind::kNoteChanges:
            return NotesDatabase::kNoteChangesCreator;
        case UserDatabaseKind::kNotes:
        case UserDatabaseKind::kBookmarks:
            break;
    }
    return NotesDatabase::kNotesCreator;
}

// The kind field of a new file: 1 for notes, 4 for note changes, else 2.
UserDatabaseKind HeaderKindOf(UserDatabaseKind kind) {
    return kind == UserDatabaseKind::kNotes || kind == UserDatabaseKind::kNoteChanges
               ? kind
               : UserDatabaseKind::kHighlights;
}

// The stored text is one byte longer than the note; readers cut it at the first zero byte.
std::vector<std::uint8_t> TextWithNul(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

}  // namespace

NotesDatabase::NotesDatabase(const UserDatabaseServices& services)
    : PdbFile(services.folders), services_(services) {}

NotesDatabase::~NotesDatabase() = default;

void NotesDatabase::SetFileName(std::string_view name) { fileName_ = name.substr(0, kMaxFileName); }

void NotesDatabase::MakeFileName(UserDatabaseKind kind) {
    // A name given earlier wins over the default. Kinds without a branch below leave the name
    // empty.
    if (HasFileName()) {
        return;
    }
    if (kind == UserDatabaseKind::kNotes) {
        SetFileName(JoinDevicePath(UserDataFolder(services_.folders),
                                   std::string(kNotesBaseName) + std::string(kPdbExtension)));
    } else if (kind == UserDatabaseKind::kNoteChanges) {
        SetFileName(kNoteChangesName);
    }
}

// The deletion works on the open database, so it comes before the close; with nothing open the
// request to delete has no effect.
void NotesDatabase::Close(bool deleteFile) {
    if (deleteFile && IsOpen()) {
        DeleteFile();
    }
    PdbFile::Close();
}

void NotesDatabase::ReportWriteFailure(std::string_view path) const {
    if (reportErrors_) {
        services_.reporter.ShowNotice(
            platform::CharToWide("[e0008] cannot write file: '" + std::string(path) + "'"));
    }
}

// ---- opening and creating -------------------------------------------------------------------

std::optional<NotesDatabase::FileChoice> NotesDatabase::ChooseFile(UserDatabaseKind kind,
                                                                   int pane) {
    // Besides the path, this settles the state that later calls depend on: the remembered pane,
    // the e-book mode and the number of chapter slots. It also closes the file open before, so a
    // failed choice leaves nothing open.
    if (pane >= 0) {
        pane_ = pane;
    }
    // Highlights go by the remembered pane. The other kinds look up the pane exactly as passed,
    // even when it is negative.
    const int documentPane = kind == UserDatabaseKind::kHighlights ? pane_ : pane;
    const std::optional<PaneDocumentFacts> document = services_.panes.PaneDocument(documentPane);
    Close();
    FileChoice choice;
    if (document && document->pagedEBook) {
        moduleAttached_ = true;
        // A new file has one record more than its slots, for the header, so the cap keeps the
        // total within kPdbMaxRecords.
        chapterSlots_ =
            std::min<std::uint32_t>(document->recordCount + kModuleSpareSlots, kPdbMaxRecords - 1);
        const std::string_view base =
            CutAtFirstDot(BaseNameOfPath(document->fileName).substr(0, kMaxModuleBaseName));
        if (base.empty()) {
            return std::nullopt;  // a document without a file name
        }
        const std::string name = std::string(base) + std::string(kModuleNotesSuffix);
        choice.exists = ModuleFileExists(name);
        choice.path = choice.exists ? GetPath()
                                    : JoinDevicePath(services_.folders.DatabaseDir(),
                                                     name + std::string(kPdbExtension));
        // Notes and highlights of an e-book share this file, so the kind asked for is replaced
        // here, and a file made for a highlight still gets the header and creator of a notes file.
        choice.kind = UserDatabaseKind::kNotes;
        choice.value = document->notesValue;
        return choice;
    }
    moduleAttached_ = false;
    chapterSlots_ = kBibleChapterSlots;
    choice.kind = kind;
    switch (kind) {
        case UserDatabaseKind::kNotes:
            MakeFileName(kind);
            choice.path = fileName_;
            break;
        case UserDatabaseKind::kNoteChanges:
            choice.path = kNoteChangesName;
            break;
        case UserDatabaseKind::kHighlights:
            // A pane without a document has no highlights file.
            if (!document || document->fileName.empty()) {
                return std::nullopt;
            }
            // The document's name loses its folder and everything from its first dot, so "abc.pdb"
            // contributes "abc" before the suffix and extension are added.
            choice.path =
                JoinDevicePath(UserDataFolder(services_.folders),
                               std::string(CutAtFirstDot(BaseNameOfPath(document->fileName))) +
                                   std::string(kHighlightsSuffix) + std::string(kPdbExtension));
            break;
        case UserDatabaseKind::kBookmarks:
            return std::nullopt;
    }
    if (choice.path.empty()) {
        return std::nullopt;
    }
    choice.exists = ModuleFileExists(choice.path);
    if (choice.exists) {
        choice.path = GetPath();
    } else if (choice.path.find_first_of("\\/") == std::string::npos) {
        // A bare name is made where the module folders would have found it last.
        const std::string name = choice.path;
        // The name is passed as a copy because choice.path receives the result.
        ResolveModulePath(choice.path, name, "");
    }
    return choice;
}

// A file counts as open only when its record 0 parses as a user database header; otherwise it is
// closed again. It is opened for reading, and a change needs BeginUpdate on top. A failure is
// reported only when a change was wanted.
bool NotesDatabase::OpenExisting(std::string_view path, bool forChange) {
    const std::string resolved(path);
    const auto record0 =
        PdbFile::Open(resolved, PdbMode::kRead) ? ReadRecord(read_slots::kLookup, 0) : std::nullopt;
    if (!record0 || !UserDatabaseHeader::Parse(*record0)) {
        PdbFile::Close();
        if (forChange) {
            ReportWriteFailure(resolved);  // an existing file is never made over
        }
        return false;
    }
    // An e-book's slot count came from the document as it is now, while the file may have been
    // made with fewer. The other files have a fixed count.
    if (moduleAttached_) {
        BoundSlotsByFile();
    }
    return true;
}

// The create flag has a second effect: it makes a failure to open an existing file visible to the
// user, while a plain read fails silently.
bool NotesDatabase::Open(UserDatabaseKind kind, bool create, int pane) {
    const auto choice = ChooseFile(kind, pane);
    if (!choice) {
        return false;
    }
    if (choice->exists) {
        return OpenExisting(choice->path, create);
    }
    return create && CreateFile(choice->path, choice->kind, choice->value);
}

// Success leaves an update pending, which the caller must end with Commit or drop with Close.
// Unlike Open with create, this does not put an empty file on the disk first.
bool NotesDatabase::OpenForUpdate(UserDatabaseKind kind, int pane) {
    const auto choice = ChooseFile(kind, pane);
    if (!choice) {
        return false;
    }
    if (choice->exists) {
        if (!OpenExisting(choice->path, true)) {
            return false;
        }
        if (!BeginUpdate()) {
            ReportWriteFailure(choice->path);
            Close();
            return false;
        }
        return true;
    }
    // A new file appears with the operation's change or not at all.
    const auto image = NewImage(choice->path, choice->kind, choice->value);
    if (!image || !BeginUpdateOfNewDatabase(choice->path, *image)) {
        ReportWriteFailure(choice->path);
        return false;
    }
    return true;
}

std::optional<std::vector<std::uint8_t>> NotesDatabase::NewImage(std::string_view path,
                                                                 UserDatabaseKind kind,
                                                                 std::uint32_t value) const {
    // Record 0 is the header, so a file with 1762 slots has 1763 records. Each slot starts as a
    // single ".", shorter than one entry, and so reads as an empty list.
    const std::uint32_t count =
        kind == UserDatabaseKind::kNoteChanges ? kNoteChangesRecords : chapterSlots_ + 1;
    const auto header = UserDatabaseHeader::ForKind(HeaderKindOf(kind), value).Bytes();
    // The records below hold spans, not bytes, so this array and the header must outlive the call
    // that builds the image.
    static constexpr std::uint8_t kDot[] = {'.'};
    std::vector<NewDatabaseRecord> records;
    records.reserve(count);
    records.push_back(NewDatabaseRecord{ByteSpan(header), kPdbFirstUniqueId});
    // The id follows from the slot number, and BoundSlotsByFile later recognises the slots by that
    // pattern, so the two must agree.
    for (std::uint32_t i = 1; i < count; ++i) {
        records.push_back(NewDatabaseRecord{ByteSpan(kDot), i + kFirstUniqueIdOffset});
    }
    return NewUserDatabaseImage(path, CreatorOf(kind), records, 1);
}

bool NotesDatabase::CreateFile(std::string_view path, UserDatabaseKind kind, std::uint32_t value) {
    Close();
    const std::string target(path);
    const auto image = NewImage(target, kind, value);
    // The steps run in order and stop at the first failure: the file is opened only after it was
    // written whole. It stays on the disk even if no note is ever added.
    if (!image || !platform::WriteFileReplacing(target, *image) ||
        !PdbFile::Open(target, PdbMode::kRead)) {
        ReportWriteFailure(target);
        return false;
    }
    return true;
}

bool NotesDatabase::CreateEmpty(std::string_view path, UserDatabaseKind kind, std::uint32_t value) {
    const bool made = CreateFile(path, kind, value);
    Close();
    return made;
}

// Counts the records from 1 on whose ids follow the pattern NewImage gives to slots, and stops at
// the first that does not. If the document suggests 300 slots but the file was made with 250, the
// count becomes 250, and the text records behind them are not taken for chapters.
void NotesDatabase::BoundSlotsByFile() {
    std::uint32_t made = 0;
    while (made + 1 < RecordCount() &&
           RecordEntry(made + 1)->attributes == made + 1 + kFirstUniqueIdOffset) {
        ++made;
    }
    // When not even record 1 fits the pattern, the ids say nothing about the slots and the
    // document's count stands.
    if (made > 0) {
        chapterSlots_ = std::min(chapterSlots_, made);
    }
}

// ---- chapter records ------------------------------------------------------------------------

std::uint16_t NotesDatabase::ChaptersInBook(std::uint16_t book) {
    return canon::IsBook(book) ? kChapters[book - 1u] : 0;
}

std::optional<std::uint32_t> NotesDatabase::BibleChapterRecord(std::uint16_t book,
                                                               std::uint16_t chapter) {
    // Book 0 has a single record, whatever the chapter.
    if (book == 0) {
        return kBookZeroRecord;
    }
    // A book above 85 counts as 85 and chapter 0 as 1, so only a chapter that is too high finds no
    // record.
    book = std::min(book, canon::kLastBook);
    chapter = std::max<std::uint16_t>(chapter, 1);
    // Book 1 reaches up to chapter 54, record 60. Without this limit chapter 55 would give record
    // 61, which is chapter 1 of book 2.
    if (chapter > ChaptersInBook(book) + kSpareChapters) {
        return std::nullopt;
    }
    return kBlockStarts[book] + chapter;
}

std::optional<NotePlace> NotesDatabase::BibleBookChapterOfRecord(std::uint32_t record) {
    if (record == kBookZeroRecord) {
        return NotePlace{0, 1, 0, 0};
    }
    for (std::uint16_t book = canon::kFirstBook; book <= canon::kLastBook; ++book) {
        const std::uint32_t start = kBlockStarts[book];
        // The start itself is left out because chapters count from 1: record 60 is still the last
        // slot of book 1, and 61 the first of book 2.
        if (record > start && record <= start + ChaptersInBook(book) + kSpareChapters) {
            return NotePlace{book, static_cast<std::uint16_t>(record - start), 0, 0};
        }
    }
    return std::nullopt;
}

std::uint32_t NotesDatabase::LastChapterRecord() const {
    // The zero test comes first because the unsigned count less one would wrap. Taking the smaller
    // value keeps a file with fewer records than slots from being read past its end.
    return RecordCount() == 0 ? 0 : std::min(chapterSlots_, RecordCount() - 1);
}

std::optional<std::uint32_t> NotesDatabase::ChapterRecord(std::uint16_t book,
                                                          std::uint16_t chapter) const {
    std::optional<std::uint32_t> record;
    if (moduleAttached_) {
        // In an e-book, book and chapter are the high and low parts of a record number: book 1,
        // chapter 44 is record 300, and BookChapterOfRecord splits it again. Number 0 is refused,
        // since record 0 is the header.
        const std::uint32_t packed = std::uint32_t{book} * 256 + chapter;
        if (packed != 0) {
            record = packed;
        }
    } else {
        record = BibleChapterRecord(book, chapter);
    }
    // This bound keeps a text record from being read or overwritten as a chapter.
    if (record && *record > LastChapterRecord()) {
        return std::nullopt;
    }
    return record;
}

std::optional<NotePlace> NotesDatabase::BookChapterOfRecord(std::uint32_t record) const {
    if (moduleAttached_) {
        return NotePlace{static_cast<std::uint16_t>(record / 256),
                         static_cast<std::uint16_t>(record % 256), 0, 0};
    }
    return BibleBookChapterOfRecord(record);
}

// Returns a decoded copy, so a change to it reaches the file only through WriteChapter. None means
// the record could not be read; an empty list is a chapter without entries.
std::optional<std::vector<NoteIndexEntry>> NotesDatabase::ReadChapter(std::uint32_t record) {
    const auto bytes = ReadRecord(read_slots::kLookup, record);
    if (!bytes) {
        return std::nullopt;
    }
    return NoteIndexEntry::ReadList(*bytes);
}

bool NotesDatabase::WriteChapter(std::uint32_t record, const std::vector<NoteIndexEntry>& entries) {
    const auto size = RecordSize(record);
    // ReadChapter takes at most 790 entries, so writing back a record that was larger would lose
    // the ones it left out. Such a record is refused.
    if (!size || *size > NoteIndexEntry::kMaxChapterBytes ||
        entries.size() > NoteIndexEntry::kMaxEntries) {
        return false;
    }
    return ReplaceRecord(NoteIndexEntry::ListBytes(entries), record);
}

bool NotesDatabase::Commit() {
    // The bit is set before the commit so that it is stored together with the change.
    SetBackupBit();
    if (!CommitUpdate()) {
        ReportWriteFailure(GetPath());
        return false;
    }
    return true;
}

bool NotesDatabase::IsTextRecord(std::uint32_t record) const {
    // Texts lie behind the last chapter slot. An entry that points at a slot or past the end
    // therefore counts as having lost its text.
    return record > chapterSlots_ && record < RecordCount();
}

// ---- notes ----------------------------------------------------------------------------------

std::optional<std::size_t> NotesDatabase::FindEntry(const std::vector<NoteIndexEntry>& entries,
                                                    std::uint16_t verse, std::uint16_t subKey) {
    // Deleted notes match as well, which lets StoreNote bring one back; a caller that wants live
    // notes must test InUse itself. The first match wins.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const NoteIndexEntry& e = entries[i];
        if (e.IsNote() && e.verse == verse && e.second == subKey) {
            return i;
        }
    }
    return std::nullopt;
}

void NotesDatabase::ShiftKeysAbove(std::vector<NoteIndexEntry>& entries, std::uint16_t key,
                                   int delta) const {
    // Only e-book keys move when a note is added or removed. In the other files the two bytes are
    // verse and sub-key and stay as they are.
    if (!moduleAttached_) {
        return;
    }
    for (NoteIndexEntry& e : entries) {
        // Deleted notes move along with live ones, so they keep their place among them. The note
        // at the key itself does not move.
        if (e.IsNote() && e.Key() > key) {
            // The sum is taken as an int and held within 0 to 65535, as wrapping would throw a key
            // to the other end of the range.
            e.SetKey(static_cast<std::uint16_t>(std::clamp(e.Key() + delta, 0, 0xFFFF)));
        }
    }
}

std::uint32_t NotesDatabase::FindNoteRecord(const NotePlace& place) {
    // Clearing this first makes an early return mean no note. Zero can serve for that because
    // record 0 is the header.
    lastNoteRecord_ = 0;
    const auto record = ChapterRecord(place.book, place.chapter);
    // An entry keeps verse and sub-key in one byte each, so larger values cannot match and must
    // not be cut down to fit.
    if (!record || place.verse > 0xFF || place.subKey > 0xFF) {
        return 0;
    }
    const auto entries = ReadChapter(*record);
    if (!entries) {
        return 0;
    }
    const auto found = FindEntry(*entries, place.verse, place.subKey);
    if (found && (*entries)[*found].InUse() && IsTextRecord((*entries)[*found].textRecord)) {
        lastNoteRecord_ = (*entries)[*found].textRecord;
    }
    return lastNoteRecord_;
}

bool NotesDatabase::HasNote(const NotePlace& place, int pane) {
    return OpenNotes(false, pane) && FindNoteRecord(place) != 0;
}

// The result is a view into the record held in kNoteSlot, not a copy, and ReleaseNote gives that
// slot up. The file stays open after the call.
std::optional<std::string_view> NotesDatabase::ReadNote(const NotePlace& place, int pane) {
    if (!OpenNotes(false, pane) || FindNoteRecord(place) == 0) {
        return std::nullopt;
    }
    const auto bytes = ReadRecord(kNoteSlot, lastNoteRecord_);
    if (!bytes) {
        return std::nullopt;
    }
    return TextBeforeNul(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void NotesDatabase::ReleaseNote() { ReleaseRecord(kNoteSlot); }

// Runs inside an update that the caller has begun and will commit. When it returns false, records
// may already have been added, so the caller must drop the update. A true result with changed
// still false means the same text was already stored.
bool NotesDatabase::StoreNote(std::uint32_t chapterRecord, const NotePlace& place,
                              std::string_view text, bool& changed) {
    changed = false;
    auto entries = ReadChapter(chapterRecord);
    if (!entries) {
        return false;
    }
    const std::uint16_t key = static_cast<std::uint16_t>(place.verse << 8 | place.subKey);
    const std::vector<std::uint8_t> textBytes = TextWithNul(text);
    const auto found = FindEntry(*entries, place.verse, place.subKey);
    if (!found) {
        // A new entry, with its text appended as a record of its own.
        if (entries->size() >= NoteIndexEntry::kMaxEntries) {
            return false;
        }
        ShiftKeysAbove(*entries, key, kNoteMarkerLength);
        // The text goes in first because the entry needs its record number; a negative number
        // means it could not be added.
        const int textRecord = AddRecord(textBytes);
        if (textRecord < 0) {
            return false;
        }
        NoteIndexEntry entry;
        entry.verse = static_cast<std::uint8_t>(place.verse);
        entry.second = static_cast<std::uint8_t>(place.subKey);
        entry.textRecord = static_cast<std::uint16_t>(textRecord);
        entry.state = NoteIndexEntry::kInUse;
        entries->push_back(entry);
        lastNoteRecord_ = 0;  // the text is stored with the entry
        changed = true;
        return WriteChapter(chapterRecord, *entries);
    }
    NoteIndexEntry& entry = (*entries)[*found];
    bool chapterChanged = false;
    if (!entry.InUse()) {
        // A deleted note comes back with its entry and its text record.
        entry.state = NoteIndexEntry::kInUse;
        // Deleting moved the later keys down by the same length, so bringing the note back moves
        // them up again.
        ShiftKeysAbove(*entries, key, kNoteMarkerLength);
        chapterChanged = true;
    }
    lastNoteRecord_ = entry.textRecord;
    // A record number outside the text range is handled like a record that cannot be read;
    // following it could overwrite a chapter slot.
    const auto stored = IsTextRecord(entry.textRecord)
                            ? ReadRecord(read_slots::kLookup, entry.textRecord)
                            : std::nullopt;
    if (!stored) {
        // The entry's text is lost: the text gets a record of its own and the entry points at
        // it, so that the note is kept.
        const int textRecord = AddRecord(textBytes);
        if (textRecord < 0) {
            return false;
        }
        entry.textRecord = static_cast<std::uint16_t>(textRecord);
        lastNoteRecord_ = entry.textRecord;
        changed = true;
        return WriteChapter(chapterRecord, *entries);
    }
    const std::string_view storedText = TextBeforeNul(
        std::string_view(reinterpret_cast<const char*>(stored->data()), stored->size()));
    // Equal text is not written again. When only the text differs, the chapter record stays
    // untouched, since the entry still points at the same record.
    if (storedText != text) {
        if (!ReplaceRecord(textBytes, entry.textRecord)) {
            return false;
        }
        changed = true;
    }
    if (chapterChanged) {
        changed = true;
        return WriteChapter(chapterRecord, *entries);
    }
    return true;
}

bool NotesDatabase::WriteNote(std::string_view text, const NotePlace& place, int pane) {
    // Storage ends a text at its first zero byte, so it is cut there before the length is judged;
    // a text that starts with a zero byte counts as empty and is refused.
    text = TextBeforeNul(text);
    if (text.empty() || text.size() > kMaxNoteText ||
        !OpenForUpdate(UserDatabaseKind::kNotes, pane)) {
        return false;
    }
    // This must follow the opening, which sets the e-book mode and the slot count that the lookup
    // uses.
    const auto record = ChapterRecord(place.book, place.chapter);
    // Outside e-books, book, chapter and verse must all be set. In an e-book a zero part can be
    // valid: book 0, chapter 5 is record 5.
    if ((!moduleAttached_ && (place.book == 0 || place.chapter == 0 || place.verse == 0)) ||
        !record || place.verse > 0xFF || place.subKey > 0xFF) {
        Close();  // the update is dropped; a file it was to make never appears
        return false;
    }
    bool changed = false;
    const bool stored = StoreNote(*record, place, text, changed);
    // Storing the same text again succeeds without a commit; the close then drops the empty update
    // and the pane is not rebuilt.
    const bool committed = stored && (!changed || Commit());
    Close();
    if (committed && changed) {
        services_.navigator.ResetPaneContent(true);
    }
    return committed;
}

bool NotesDatabase::DeleteNote(const NotePlace& place, int pane) {
    // Only a note in use is deleted: deleting nothing adds nothing to the file.
    const auto record =
        OpenNotes(false, pane) ? ChapterRecord(place.book, place.chapter) : std::nullopt;
    const auto before = record ? ReadChapter(*record) : std::nullopt;
    const auto entry = before && place.verse <= 0xFF && place.subKey <= 0xFF
                           ? FindEntry(*before, place.verse, place.subKey)
                           : std::nullopt;
    if (!entry || !(*before)[*entry].InUse()) {
        Close();
        return false;
    }
    bool changed = false;
    // The note's text is first replaced by kDeletedText in the way a note is written. Its text
    // record remains, so writing at this place later can use it again.
    bool done = BeginUpdate() && StoreNote(*record, place, kDeletedText, changed);
    if (done) {
        // The entries are read again because StoreNote may have given the note a new text record;
        // writing back the earlier copy would undo that.
        auto entries = ReadChapter(*record);
        const auto found = entries ? FindEntry(*entries, place.verse, place.subKey) : std::nullopt;
        done = found.has_value();
        if (done) {
            (*entries)[*found].state = NoteIndexEntry::kDeleted;
            // The later keys move down by what adding the note moved them up. The deleted entry
            // keeps its key, so it can be found again.
            ShiftKeysAbove(*entries, (*entries)[*found].Key(), -kNoteMarkerLength);
            done = WriteChapter(*record, *entries) && Commit();
        }
    }
    // If a step failed, this also drops the pending update, so the note keeps its old text and
    // state.
    Close();
    if (done) {
        services_.navigator.ResetPaneContent(true);
    }
    return done;
}

// Needs an open file. Visits live notes by record and then by position within it, until visit
// returns false. New entries are appended, so the notes of a chapter need not come in verse order.
template <typename Visit>
void NotesDatabase::ForEachNote(Visit visit) {
    const std::uint32_t last = LastChapterRecord();
    for (std::uint32_t record = kBookZeroRecord; record <= last; ++record) {
        const auto entries = ReadChapter(record);
        if (!entries) {
            continue;
        }
        for (const NoteIndexEntry& e : *entries) {
            if (!e.IsNote() || !e.InUse()) {
                continue;
            }
            const auto bookChapter = BookChapterOfRecord(record);
            // Record numbers that belong to no book's block have no place to report, so notes
            // found there are passed over.
            if (!bookChapter) {
                continue;
            }
            const NotePlace place{bookChapter->book, bookChapter->chapter, e.verse, e.second};
            if (!visit(place)) {
                return;
            }
        }
    }
}

std::uint32_t NotesDatabase::CountNotes(int pane) {
    std::uint32_t count = 0;
    if (OpenNotes(true, pane)) {
        ForEachNote([&](const NotePlace&) {
            ++count;
            return true;
        });
    }
    Close();
    return count;
}

// Counts from 0 in the order of ForEachNote, which CountNotes and FillNoteList also follow, so a
// line number of the list finds its note here while the file is unchanged.
std::optional<NotePlace> NotesDatabase::NoteAt(std::uint32_t n, int pane) {
    std::optional<NotePlace> result;
    if (OpenNotes(true, pane)) {
        std::uint32_t i = 0;
        ForEachNote([&](const NotePlace& place) {
            if (i++ == n) {
                result = place;
                return false;
            }
            return true;
        });
    }
    Close();
    return result;
}

NotesDatabase::NoteList NotesDatabase::FillNoteList(NoteListTarget* list, int pane,
                                                    std::optional<NotePlace> target) {
    // Without a given target, the pane's present location is used. If that is missing too, the
    // notes are still counted and listed, but no index is set.
    if (!target) {
        if (const auto location = services_.panes.NoteLocation(pane)) {
            target =
                NotePlace{location->book, location->chapter, location->verse, location->fourth};
        }
    }
    NoteList result;
    if (OpenNotes(true, pane)) {
        ForEachNote([&](const NotePlace& place) {
            // A null list skips the formatting and still yields the count and the index.
            if (list != nullptr) {
                if (moduleAttached_) {
                    list->AddLine(services_.panes.FormatLocation(
                        pane, PanePlace{place.book, place.chapter, place.verse, place.subKey}));
                } else {
                    VerseRef ref(place.book, place.chapter, place.verse);
                    ref.SetOwner(&services_.verseOwner);
                    list->AddLine(ref.Format(VerseRef::kStyleShort));
                }
            }
            // Outside e-books the sub-key is ignored. In an e-book it may be off by 2: for a
            // target of 40, sub-key 42 matches and 43 does not. A later match replaces an earlier
            // one, so the index is that of the last.
            if (target && place.book == target->book && place.chapter == target->chapter &&
                place.verse == target->verse &&
                (!moduleAttached_ || std::abs(place.subKey - target->subKey) <= 2)) {
                result.index = result.count;
            }
            ++result.count;
            return true;
        });
    }
    Close();
    return result;
}

bool NotesDatabase::RenumberNoteKey(std::uint32_t chapterRecord, std::uint16_t oldKey,
                                    std::uint16_t newKey) {
    // Works on the file that is already open and chooses none itself, so the caller must have
    // opened it. Record 0 is refused because it is the header.
    if (!IsOpen() || chapterRecord == 0 || chapterRecord > LastChapterRecord()) {
        return false;
    }
    auto entries = ReadChapter(chapterRecord);
    if (!entries) {
        return false;
    }
    bool changed = false;
    for (NoteIndexEntry& e : *entries) {
        // Deleted notes with the old key are renumbered too. Equal keys count as no change and
        // give false.
        if (e.IsNote() && e.Key() == oldKey && oldKey != newKey) {
            e.SetKey(newKey);
            changed = true;
        }
    }
    if (!changed) {
        return false;
    }
    // The update begins only once there is something to write, so a key that is not found leaves
    // the file alone.
    if (!BeginUpdate()) {
        ReportWriteFailure(GetPath());
        return false;
    }
    if (!WriteChapter(chapterRecord, *entries)) {
        // Drop the update: the file stays as it was, and is open again for the caller.
        const std::string path = GetPath();
        // Closing is what discards the update, and the path was copied beforehand because the
        // reopening needs it.
        PdbFile::Close();
        PdbFile::Open(path, PdbMode::kRead);
        return false;
    }
    if (!CommitUpdate()) {
        ReportWriteFailure(GetPath());
        return false;
    }
    return true;
}

std::uint16_t NotesDatabase::NextNoteKey(std::uint32_t chapterRecord, std::uint16_t lowest) {
    if (!IsOpen() || chapterRecord == 0 || chapterRecord > LastChapterRecord()) {
        return kNoKey;
    }
    const auto entries = ReadChapter(chapterRecord);
    if (!entries) {
        return kNoKey;
    }
    std::uint16_t next = kNoKey;
    for (const NoteIndexEntry& e : *entries) {
        // The whole list is searched for the smallest key because entries are not kept in key
        // order: with keys 90, 30 and 50 and a lowest of 40, the result is 50. A note exactly at
        // the lowest key counts.
        if (e.IsNote() && e.InUse() && e.Key() >= lowest) {
            next = std::min(next, e.Key());
        }
    }
    return next;
}

}  // namespace kel
