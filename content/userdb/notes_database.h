// The user's notes databases: the personal notes of verses, the notes of one e-book (attached to
// its module), and, through HighlightsDatabase, the highlights of one module's text. Each is a
// Palm database of type "DATA":
//
// - record 0: the UserDatabaseHeader;
// - one chapter record for every Bible chapter (the Bible layout: 1762 chapter slots, records 1
//   to 1762), or one for every record of the e-book and 20 more (a module's notes file); a
//   chapter record is an array of NoteIndexEntry entries;
// - the note texts, one record each (the text and a NUL), appended behind them.
//
// A new file has its records laid out as the reader has always made them: behind the record list
// one padding byte, then record 0 and every chapter record as a single "." (0x2E); record 0 has
// the attributes/unique-id word 0x406F8000, record i the word i + 18.
//
// Every change goes through an update of the database (PdbFile::BeginUpdate), committed once at
// the end of the operation: the file holds the notes as they were before the operation or as
// they are after it, whatever fails or stops on the way. A file that exists is never created
// over: one that cannot be opened, or is not a user database, is left alone and the operation
// fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/userdb/note_index_entry.h"
#include "content/userdb/user_database_header.h"
#include "content/userdb/user_database_services.h"
#include "store/module_category.h"
#include "store/pane_place.h"
#include "store/pdb_file.h"

namespace kel {

// A note's place: book, chapter, verse and sub-key; in a module's notes file the high and low
// bytes of the e-book record and of the note's key.
struct NotePlace {
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t subKey = 0;
    bool operator==(const NotePlace&) const = default;
};

// What FillNoteList fills (the notes dialog's combo box).
class NoteListTarget {
public:
    virtual ~NoteListTarget() = default;
    virtual void AddLine(std::string_view line) = 0;
};

class NotesDatabase : public PdbFile {
public:
    static constexpr std::uint32_t kNotesCreator = FourCharCode("BIBB");
    static constexpr std::uint32_t kHighlightsCreator = FourCharCode("BIHI");
    static constexpr std::uint32_t kNoteChangesCreator = FourCharCode("B209");

    static constexpr std::uint32_t kBibleChapterSlots = 1762;
    // A module's notes file has this many chapter slots more than the module has records.
    static constexpr std::uint32_t kModuleSpareSlots = 20;
    static constexpr std::uint32_t kNoteChangesRecords = 4;
    // The unique id of record i of a new file is i + kFirstUniqueIdOffset.
    static constexpr std::uint32_t kFirstUniqueIdOffset = 18;
    // Book 0 (and everything before Genesis) has record 5; from record 6 on each book owns a
    // block of its chapter count + kSpareChapters records, chapter c being record c of its block
    // (so Genesis 54 is record 60 and Exodus 1 record 61).
    static constexpr std::uint32_t kBookZeroRecord = 5;
    static constexpr std::uint32_t kFirstBlockRecord = 6;
    static constexpr std::uint16_t kSpareChapters = 4;

    static constexpr std::size_t kMaxFileName = 250;
    // A module's notes file is named after at most this many characters of the module's name.
    static constexpr std::size_t kMaxModuleBaseName = 14;
    static constexpr std::string_view kNotesBaseName = "note_Kelvorander";
    static constexpr std::string_view kHighlightsSuffix = "-High";
    static constexpr std::string_view kModuleNotesSuffix = "-Notes";
    static constexpr std::string_view kNoteChangesName = "KelvoranderPocketPCNotesChanges";
    static constexpr std::string_view kPdbExtension = ".pdb";
    // The text a deleted note keeps.
    static constexpr std::string_view kDeletedText = "   ";
    // The marker the display shows for each note of an e-book record; a note's key counts it.
    static constexpr std::uint16_t kNoteMarkerLength = 21;
    static constexpr std::uint16_t kNoKey = 0xFFFF;
    // The read slot ReadNote leaves the text in.
    static constexpr int kNoteSlot = read_slots::kText;
    // A note longer than this could not be read back whole.
    static constexpr std::size_t kMaxNoteText = PdbFile::kMaxSlotRecord - 1;
    static constexpr int kCurrentPane = -1;

    explicit NotesDatabase(const UserDatabaseServices& services);
    ~NotesDatabase() override;

    // Opens the file of the kind for the pane (-1: the current pane; for highlights the pane the
    // database was last used for); with create, makes it when it does not exist. A pane showing
    // an e-book whose positions are records (PaneDocumentFacts::pagedEBook) uses the module's
    // "-Notes" file whatever the kind. The file is opened for reading; changes go through an
    // update.
    bool Open(UserDatabaseKind kind, bool create, int pane);
    // Makes a new file of the kind at the path (replacing one there) and opens it. Shows
    // "[e0008] cannot write file: '%s'" when it cannot be written and errors are reported.
    bool CreateFile(std::string_view path, UserDatabaseKind kind, std::uint32_t value);
    // CreateFile, then closed at once (the file manager's "New").
    bool CreateEmpty(std::string_view path, UserDatabaseKind kind, std::uint32_t value);
    // When the file name has fewer than 3 characters: notes get the default name (data folder +
    // "note_Kelvorander.pdb"), note changes the note-changes name.
    void MakeFileName(UserDatabaseKind kind);
    bool HasFileName() const { return fileName_.size() >= 3; }
    const std::string& FileName() const { return fileName_; }
    // At most kMaxFileName characters are kept.
    void SetFileName(std::string_view name);
    // Closes the database, deleting its file when asked.
    void Close(bool deleteFile = false);

    // Whether errors are shown ("[e0008]"); on at construction.
    void SetReportErrors(bool on) { reportErrors_ = on; }

    // ---- Notes ----------------------------------------------------------------------------------

    // HasNote and ReadNote open the personal notes (never creating them) and leave them open.
    bool HasNote(const NotePlace& place, int pane);
    // The text of the note, valid until ReleaseNote or the next read; none without a note.
    std::optional<std::string_view> ReadNote(const NotePlace& place, int pane);
    void ReleaseNote();
    // Stores the text (up to a NUL; at most kMaxNoteText characters) as the note of the place,
    // creating the notes file when needed; writes nothing when the note already holds that text.
    // Outside a module's notes file book, chapter and verse must not be 0. Every pane reads its
    // text again afterwards. False when nothing was stored.
    bool WriteNote(std::string_view text, const NotePlace& place, int pane);
    // The note's text becomes three blanks and its entry deleted; a module's notes file moves the
    // keys above it back by 21. False when there was no note.
    bool DeleteNote(const NotePlace& place, int pane);

    // The notes in chapter-record order (records 5 up to the chapter records' end, entries in
    // record order). Each opens (creating the file) and closes the database.
    std::uint32_t CountNotes(int pane);
    // The n-th note (from 0); none when there are fewer.
    std::optional<NotePlace> NoteAt(std::uint32_t n, int pane);
    struct NoteList {
        std::uint32_t count = 0;
        // The note at the target place (the last such); none when no note is there.
        std::optional<std::uint32_t> index;
    };
    // One line per note into the list (none when null): the short verse reference, or in a
    // module's notes file the engine's text of the place. The target is the given place or,
    // without one, the pane's note location; a note matches it by book, chapter and verse (in a
    // module's notes file also a sub-key within 2).
    NoteList FillNoteList(NoteListTarget* list, int pane,
                          std::optional<NotePlace> target = std::nullopt);

    // On the open file: every note entry of the chapter record with the old key gets the new one
    // (the change is committed at once). False when nothing changed.
    bool RenumberNoteKey(std::uint32_t chapterRecord, std::uint16_t oldKey, std::uint16_t newKey);
    // On the open file: the smallest key of a note in use that is at least lowest; kNoKey when
    // there is none or the record cannot be read.
    std::uint16_t NextNoteKey(std::uint32_t chapterRecord, std::uint16_t lowest);

    // ---- Chapter records ------------------------------------------------------------------------

    // The chapter counts of books 1 to 85 (book 85 is given the 20 chapters that make its block
    // end at the last chapter slot); 0 for other books.
    static std::uint16_t ChaptersInBook(std::uint16_t book);
    // The chapter record of the Bible layout: book 0 record 5, books above 85 count as 85, a
    // chapter of 0 as 1, otherwise 6 + the blocks of the books before + chapter. A chapter beyond
    // its book's block (chapters + 4) has none, so that no chapter reaches another book's records
    // or past the last slot.
    static std::optional<std::uint32_t> BibleChapterRecord(std::uint16_t book,
                                                           std::uint16_t chapter);
    // The inverse: book 0 chapter 1 for record 5; none for a record that is no chapter's.
    static std::optional<NotePlace> BibleBookChapterOfRecord(std::uint32_t record);
    // The chapter record of this database: in a module's notes file book x 256 + chapter (never
    // record 0), else the Bible layout; none past the chapter slots or the file.
    std::optional<std::uint32_t> ChapterRecord(std::uint16_t book, std::uint16_t chapter) const;
    std::optional<NotePlace> BookChapterOfRecord(std::uint32_t record) const;

    bool ModuleAttached() const { return moduleAttached_; }
    std::uint32_t ChapterSlots() const { return chapterSlots_; }
    int Pane() const { return pane_; }
    void SetPane(int pane) { pane_ = pane; }
    // The text record found by the last HasNote, ReadNote or WriteNote (0: none).
    std::uint32_t LastNoteRecord() const { return lastNoteRecord_; }

protected:
    // The entries of a chapter record of the open file; none when it cannot be read.
    std::optional<std::vector<NoteIndexEntry>> ReadChapter(std::uint32_t record);
    // Writes the entries as the whole chapter record, during an update. A chapter record longer
    // than NoteIndexEntry::kMaxChapterBytes is never rewritten: only its first entries are read.
    bool WriteChapter(std::uint32_t record, const std::vector<NoteIndexEntry>& entries);
    // Sets the backup bit and commits the update; reports a failure.
    bool Commit();
    // Shows "[e0008] cannot write file: '%s'" when errors are reported.
    void ReportWriteFailure(std::string_view path) const;

    // Opens the file of the kind for the pane and starts an update of it; a missing file is
    // made by the update, so that it appears with the operation's change or not at all.
    bool OpenForUpdate(UserDatabaseKind kind, int pane);

    // What the database asks of the engine.
    const UserDatabaseServices& Services() const { return services_; }

private:
    struct FileChoice {
        std::string path;
        bool exists = false;
        UserDatabaseKind kind = UserDatabaseKind::kNotes;  // of a new file
        std::uint32_t value = 0;                           // of a new file's header
    };
    // Closes the database and chooses the file of the kind for the pane: module-attached or
    // not, chapter slots, the path (an existing file's as found).
    std::optional<FileChoice> ChooseFile(UserDatabaseKind kind, int pane);
    // Opens an existing user database for reading; forChange reports a file that is none.
    bool OpenExisting(std::string_view path, bool forChange);
    // The bytes of a new file of the kind with the current chapter slots.
    std::optional<std::vector<std::uint8_t>> NewImage(std::string_view path, UserDatabaseKind kind,
                                                      std::uint32_t value) const;
    // The last chapter record of the open file: the chapter slots, bounded by the file.
    std::uint32_t LastChapterRecord() const;
    // In a module's notes file, the chapter records a file made here has (records 1 to n with
    // the unique ids i + 18): they bound the chapter slots, so that a module grown since the file
    // was made can never take a note text for a chapter record.
    void BoundSlotsByFile();
    bool IsTextRecord(std::uint32_t record) const;
    // The first note entry of (verse, sub-key) in any state; none when there is none.
    static std::optional<std::size_t> FindEntry(const std::vector<NoteIndexEntry>& entries,
                                                std::uint16_t verse, std::uint16_t subKey);
    // In a module's notes file, every note key above the key moves by delta (kept within 16 bits).
    void ShiftKeysAbove(std::vector<NoteIndexEntry>& entries, std::uint16_t key, int delta) const;
    // Stores the text as the note of (verse, sub-key) in the chapter record, during an update.
    // changed tells whether anything was written.
    bool StoreNote(std::uint32_t chapterRecord, const NotePlace& place, std::string_view text,
                   bool& changed);
    // The text record of a note in use; 0 when there is none.
    std::uint32_t FindNoteRecord(const NotePlace& place);
    // Calls visit (place, entry) for every note in use, in order, until it returns false.
    template <typename Visit>
    void ForEachNote(Visit visit);
    bool OpenNotes(bool create, int pane) { return Open(UserDatabaseKind::kNotes, create, pane); }

    UserDatabaseServices services_;
    std::string fileName_;
    bool moduleAttached_ = false;
    std::uint32_t chapterSlots_ = kBibleChapterSlots;
    int pane_ = 0;
    std::uint32_t lastNoteRecord_ = 0;
    bool reportErrors_ = true;
};

}  // namespace kel
