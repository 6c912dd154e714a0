/*
 * Checks NotesDatabase against the raw records on disk. In a file kept by verse, record 0 is the
 * header, records 7 to 1762 hold the entries of one chapter each, and texts are added from 1763
 * on; an entry names its text by record number. The tests write, delete and list notes through the
 * database, then read the records directly. For a module the chapter slots stand for the module's
 * records instead, and a note is keyed by its offset, which moves as notes before it come and go.
 */
#include "content/userdb/notes_database.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/userdb/pane_document_facts.h"
#include "content/userdb/tests/user_database_fixture.h"
#include "store/byte_io.h"
#include "store/module_document.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

constexpr std::string_view kNotesPath = "\\My Documents\\Bible\\note_Kelvorander.pdb";

// A new notes-layout file as the reader has always made it: the record list, one padding byte,
// record 0 and count - 1 records of one ".".
std::string NewLayoutFile(std::string_view name, std::string_view creator, std::uint16_t count,
                          std::string_view record0) {
    std::string bytes(name);
    bytes.resize(32, '\0');
    bytes += Hex("00 08 00 02 06 D1 44 AE 06 D1 44 AE");
    bytes += std::string(16, '\0');
    bytes += "DATA";
    bytes += creator;
    bytes += std::string(8, '\0');
    bytes += Be16(count);
    // 78 fixed bytes, 8 for each record and the padding byte: 14183 for the 1763 records of a
    // notes file, 111 for a file of four.
    const std::uint32_t first = 78 + 8u * count + 1;
    bytes += Be32(first) + Be32(0x406F8000);
    for (std::uint32_t i = 1; i < count; ++i) {
        // Record 0 takes 16 bytes and each later one a single byte, so record 1 starts at first +
        // 16 and record 2 one byte further. The second word is not the plain index: record 1 has
        // 19.
        bytes += Be32(first + 16 + (i - 1)) + Be32(i + 18);
    }
    bytes += '\0';
    bytes += record0;
    bytes += std::string(count - 1u, '.');
    return bytes;
}

class NotesDatabaseTest : public UserDatabaseTest {
protected:
    NotePlace Gen(std::uint16_t chapter, std::uint16_t verse, std::uint16_t sub = 0) {
        return NotePlace{1, chapter, verse, sub};
    }
    NotesDatabase notes{Databases()};
};

TEST_F(NotesDatabaseTest, NewNotesFileIsLaidOutByteForByte) {
    ASSERT_TRUE(notes.Open(UserDatabaseKind::kNotes, true, -1));
    EXPECT_EQ(notes.GetPath(), kNotesPath);
    notes.Close();
    const auto bytes = FileBytes(kNotesPath);
    ASSERT_TRUE(bytes);
    // The 1763 records, 0 to 1762, end with the last chapter slot, so the first text written gets
    // number 1763.
    EXPECT_EQ(*bytes, NewLayoutFile("note_Kelvorander", "BIBB", 1763,
                                    Hex("BB BB BB 00 15 00 2E 00 01 00 00 00 00 00 00 00")));
}

TEST_F(NotesDatabaseTest, NewHighlightsAndNoteChangesFiles) {
    // The kinds differ in the creator and in byte 8 of record 0: 01 for notes, 02 for highlights
    // and 04 for note changes.
    ShowModule("\\Storage Card\\kjv.pdb");
    ASSERT_TRUE(notes.Open(UserDatabaseKind::kHighlights, true, 0));
    EXPECT_EQ(notes.GetPath(), "\\My Documents\\Bible\\kjv-High.pdb");
    notes.Close();
    EXPECT_EQ(FileBytes("\\My Documents\\Bible\\kjv-High.pdb"),
              NewLayoutFile("kjv-High", "BIHI", 1763,
                            Hex("BB BB BB 00 15 00 2E 00 02 00 00 00 00 00 00 00")));

    // The note-changes name is a bare name: made where the module folders end, at a path of '/'
    // separators, so the header's name stays empty.
    ASSERT_TRUE(notes.Open(UserDatabaseKind::kNoteChanges, true, 0));
    const std::string path = notes.GetPath();
    notes.Close();
    EXPECT_EQ(FileBytes(path),
              NewLayoutFile("", "B209", 4, Hex("BB BB BB 00 15 00 2E 00 04 00 00 00 00 00 00 00")));
    EXPECT_TRUE(notes.Open(UserDatabaseKind::kNoteChanges, false, 0));
}

TEST_F(NotesDatabaseTest, NewEmptyFileReplacesAndCloseCanDelete) {
    ASSERT_TRUE(notes.WriteNote("old", Gen(1, 1), -1));
    // The file manager's "New" (after its question) makes the file afresh.
    ASSERT_TRUE(notes.CreateEmpty(kNotesPath, UserDatabaseKind::kNotes, 0));
    EXPECT_FALSE(notes.IsOpen());
    EXPECT_EQ(notes.CountNotes(-1), 0u);
    ASSERT_TRUE(notes.Open(UserDatabaseKind::kNotes, false, -1));
    notes.Close(true);
    EXPECT_FALSE(FileBytes(kNotesPath));
}

TEST_F(NotesDatabaseTest, DefaultNameJoinsTheDataFolderWithASeparator) {
    services.folders.dataFolder = "\\Notes";
    root.MakeFolder("Notes");
    notes.MakeFileName(UserDatabaseKind::kNotes);
    EXPECT_EQ(notes.FileName(), "\\Notes\\note_Kelvorander.pdb");
    NotesDatabase other{Databases()};
    services.folders.dataFolder.clear();
    other.MakeFileName(UserDatabaseKind::kNotes);
    EXPECT_EQ(other.FileName(), "\\note_Kelvorander.pdb");
}

TEST(NotesChapterRecordTest, BibleLayout) {
    struct Case {
        std::uint16_t book, chapter;
        std::optional<std::uint32_t> record;
    };
    // A record is 6, plus chapters + 4 for each book before, plus the chapter. Genesis has 50
    // chapters, so its block is 7 to 60 and Exodus 1 is 61. Book 0 gives 5 whatever the chapter,
    // chapter 0 gives the record of chapter 1, and a book above 85 counts as 85.
    const Case cases[] = {
        {1, 1, 7},
        {2, 1, 61},
        {0, 0, 5},
        {0, 40, 5},
        {1, 0, 7},
        {1, 50, 56},
        {1, 53, 59},
        {1, 54, 60},  // Genesis's spare chapters
        {1, 55, {}},
        {19, 150, 6 + 550 + 150},  // past the block: no record
        {19, 154, 6 + 550 + 154},  // Psalm 154
        {19, 155, {}},
        {84, 18, 1738 - 4},
        {84, 22, 1738},
        {85, 1, 1739},
        {85, 24, 1762},
        {85, 25, {}},
        {86, 1, 1739},
        {200, 24, 1762},
    };
    // Psalms: the blocks of Genesis to Job, each chapters + 4.
    std::uint32_t before = 0;
    for (std::uint16_t b = 1; b < 19; ++b) {
        before += NotesDatabase::ChaptersInBook(b) + 4u;
    }
    ASSERT_EQ(before, 550u);
    for (const Case& c : cases) {
        EXPECT_EQ(NotesDatabase::BibleChapterRecord(c.book, c.chapter), c.record)
            << c.book << ":" << c.chapter;
    }
    // A book's block runs 4 records past its last chapter, up to the next book's chapter 1.
    EXPECT_EQ(NotesDatabase::BibleChapterRecord(66, 26).value_or(0) + 1,
              NotesDatabase::BibleChapterRecord(67, 1));
}

TEST(NotesChapterRecordTest, InverseOfEveryChapter) {
    // The spare chapters are included, so the borders between blocks are tried as well: 60 must
    // come back as Genesis 54 and 61 as Exodus 1.
    for (std::uint16_t book = 1; book <= 85; ++book) {
        for (std::uint16_t chapter = 1;
             chapter <= NotesDatabase::ChaptersInBook(book) + NotesDatabase::kSpareChapters;
             ++chapter) {
            const auto record = NotesDatabase::BibleChapterRecord(book, chapter);
            ASSERT_TRUE(record) << book << ":" << chapter;
            const auto back = NotesDatabase::BibleBookChapterOfRecord(*record);
            ASSERT_TRUE(back);
            EXPECT_EQ(back->book, book);
            EXPECT_EQ(back->chapter, chapter);
        }
    }
    EXPECT_EQ(NotesDatabase::BibleBookChapterOfRecord(5), (NotePlace{0, 1, 0, 0}));
    EXPECT_EQ(NotesDatabase::BibleBookChapterOfRecord(60), (NotePlace{1, 54, 0, 0}));
    // Record 6 lies between the one for book 0 and that of Genesis 1 and belongs to neither; 1763
    // is past the last chapter slot.
    for (const std::uint32_t none : {0u, 4u, 6u, 1763u}) {
        EXPECT_FALSE(NotesDatabase::BibleBookChapterOfRecord(none)) << none;
    }
}

TEST_F(NotesDatabaseTest, WriteReadAndRewrite) {
    EXPECT_FALSE(notes.HasNote(Gen(1, 1), -1));  // no file yet, and none made
    EXPECT_FALSE(FileBytes(kNotesPath));
    ASSERT_TRUE(notes.WriteNote("In the beginning", Gen(1, 1), -1));
    EXPECT_EQ(services.navigator.paneContentResets, std::vector<bool>{true});
    EXPECT_TRUE(notes.HasNote(Gen(1, 1), -1));
    // The HasNote that found the note leaves its text record here, the first one after the chapter
    // slots.
    EXPECT_EQ(notes.LastNoteRecord(), 1763u);
    EXPECT_EQ(notes.ReadNote(Gen(1, 1), -1), "In the beginning");
    notes.ReleaseNote();
    EXPECT_FALSE(notes.HasNote(Gen(1, 2), -1));
    EXPECT_FALSE(notes.HasNote(Gen(1, 1, 1), -1));
    notes.Close();
    // Verse 1, sub-key 0, four zeros, the text record 0x06E3 = 1763 with its high byte first, then
    // state 1. The text itself is stored with a closing zero byte.
    EXPECT_EQ(RecordOf(kNotesPath, 7), Hex("01 00 00 00 00 00 06 E3 01 00"));
    EXPECT_EQ(RecordOf(kNotesPath, 1763), std::string("In the beginning") + '\0');

    // The same text again writes nothing.
    const auto before = FileBytes(kNotesPath);
    ASSERT_TRUE(notes.WriteNote("In the beginning", Gen(1, 1), -1));
    EXPECT_EQ(FileBytes(kNotesPath), before);
    EXPECT_EQ(services.navigator.paneContentResets.size(), 1u);

    // Another text takes the same record, at its own length.
    ASSERT_TRUE(notes.WriteNote("Light", Gen(1, 1), -1));
    // The shorter text leaves nothing of the longer one behind, and the count of 1764 shows that
    // no second text record was added.
    EXPECT_EQ(RecordOf(kNotesPath, 1763), std::string("Light") + '\0');
    EXPECT_EQ(RecordCountOf(kNotesPath), 1764u);
}

TEST_F(NotesDatabaseTest, DeleteThenWriteReusesTheEntryAndItsRecord) {
    ASSERT_TRUE(notes.WriteNote("first", Gen(1, 1), -1));
    ASSERT_TRUE(notes.WriteNote("second", Gen(1, 1, 1), -1));
    ASSERT_TRUE(notes.DeleteNote(Gen(1, 1), -1));
    EXPECT_FALSE(notes.HasNote(Gen(1, 1), -1));
    EXPECT_TRUE(notes.HasNote(Gen(1, 1, 1), -1));
    notes.Close();
    // Deleting blanks the text and sets the entry's state to 2, but the entry and its record
    // number stay. That is what lets the next note at this place take both again.
    EXPECT_EQ(RecordOf(kNotesPath, 1763), std::string("   ") + '\0');
    EXPECT_EQ(RecordOf(kNotesPath, 7),
              Hex("01 00 00 00 00 00 06 E3 02 00  01 01 00 00 00 00 06 E4 01 00"));

    ASSERT_TRUE(notes.WriteNote("again", Gen(1, 1), -1));
    EXPECT_EQ(notes.ReadNote(Gen(1, 1), -1), "again");
    notes.Close();
    // 1763 records and two texts: the new note went back into record 1763 instead of adding record
    // 1765.
    EXPECT_EQ(RecordCountOf(kNotesPath), 1765u);
    EXPECT_EQ(RecordOf(kNotesPath, 7),
              Hex("01 00 00 00 00 00 06 E3 01 00  01 01 00 00 00 00 06 E4 01 00"));

    // Deleting a note that is not there adds nothing.
    const auto before = FileBytes(kNotesPath);
    // Chapter 2 has no entries at all, while chapter 1 has some but none with sub-key 5. Neither
    // case may write to the file.
    EXPECT_FALSE(notes.DeleteNote(Gen(2, 2), -1));
    EXPECT_FALSE(notes.DeleteNote(Gen(1, 1, 5), -1));
    EXPECT_EQ(FileBytes(kNotesPath), before);
}

TEST_F(NotesDatabaseTest, PlacesWithoutARecordAreRefused) {
    ASSERT_TRUE(notes.WriteNote("kept", Gen(1, 1), -1));
    const auto before = FileBytes(kNotesPath);
    // A note needs a book, chapter and verse of at least 1 here, although BibleChapterRecord does
    // give a record for book 0 and for chapter 0. An empty text is refused as well.
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{0, 1, 1, 0}, -1));
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{1, 0, 1, 0}, -1));
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{1, 1, 0, 0}, -1));
    EXPECT_FALSE(notes.WriteNote("", Gen(1, 2), -1));
    // Genesis 55 would be Exodus's chapter 1; Additions to Daniel 25 would be past the file.
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{1, 55, 1, 0}, -1));
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{85, 25, 1, 0}, -1));
    // The entry keeps the verse in one byte, where 256 would turn into 0.
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{1, 1, 256, 0}, -1));
    // A note too long to be read back is refused.
    EXPECT_FALSE(notes.WriteNote(std::string(NotesDatabase::kMaxNoteText + 1, 'x'), Gen(1, 3), -1));
    EXPECT_EQ(FileBytes(kNotesPath), before);
    EXPECT_TRUE(notes.WriteNote("last slot", NotePlace{85, 24, 1, 0}, -1));
    EXPECT_EQ(notes.NoteAt(1, -1), (NotePlace{85, 24, 1, 0}));
}

// Every chapter of a book's block takes notes, up to 4 past its last chapter, and they are listed
// from the records they were stored in.
TEST_F(NotesDatabaseTest, NotesOnTheSpareChaptersOfABlock) {
    struct Case {
        NotePlace place;
        std::uint32_t record;
    };
    // Listed in rising record order, because NoteAt(i) is compared with case i.
    const Case cases[] = {
        {Gen(53, 1), 59},
        {Gen(54, 2), 60},
        {NotePlace{19, 154, 3, 0}, 6 + 550 + 154},
        {NotePlace{85, 24, 4, 0}, 1762},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(notes.WriteNote("spare", c.place, -1)) << c.record;
    }
    EXPECT_EQ(notes.CountNotes(-1), std::size(cases));
    for (std::uint32_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(notes.NoteAt(i, -1), cases[i].place) << cases[i].record;
        // Reads the stored record itself, where byte 0 of the first entry is the verse. Writing
        // and listing could share a wrong record number and still agree with each other.
        const auto record = RecordOf(kNotesPath, cases[i].record);
        ASSERT_TRUE(record && !record->empty()) << cases[i].record;
        EXPECT_EQ(static_cast<std::uint16_t>((*record)[0]), cases[i].place.verse);
    }
}

TEST_F(NotesDatabaseTest, ListsNotesInRecordOrder) {
    // The list follows the chapter records, not the order of writing: Genesis 1 is record 7 and
    // Exodus 3 is 60 + 3 = 63. Within a chapter the entries come as they are stored, and the
    // deleted note is passed over.
    ASSERT_TRUE(notes.WriteNote("b", NotePlace{2, 3, 4, 0}, -1));
    ASSERT_TRUE(notes.WriteNote("a", Gen(1, 1), -1));
    ASSERT_TRUE(notes.WriteNote("c", Gen(1, 1, 2), -1));
    ASSERT_TRUE(notes.WriteNote("d", Gen(1, 5), -1));
    ASSERT_TRUE(notes.DeleteNote(Gen(1, 5), -1));
    EXPECT_EQ(notes.CountNotes(-1), 3u);
    EXPECT_EQ(notes.NoteAt(0, -1), Gen(1, 1));
    EXPECT_EQ(notes.NoteAt(1, -1), Gen(1, 1, 2));
    EXPECT_EQ(notes.NoteAt(2, -1), (NotePlace{2, 3, 4, 0}));
    EXPECT_FALSE(notes.NoteAt(3, -1));

    struct Lines : NoteListTarget {
        void AddLine(std::string_view line) override { lines.emplace_back(line); }
        std::vector<std::string> lines;
    } list;
    const auto result = notes.FillNoteList(&list, -1, NotePlace{2, 3, 4, 0});
    EXPECT_EQ(result.count, 3u);
    EXPECT_EQ(result.index, 2u);
    EXPECT_EQ(list.lines, (std::vector<std::string>{"Gen 1:1", "Gen 1:1", "Exo 3:4"}));
    // Without a target the pane's note location is the target.
    services.panes.noteLocations[0] = PanePlace{1, 1, 1, 0};
    // Both notes on Genesis 1:1 match, and the index is that of the later one. Without a match, as
    // for 1 9 9 below, there is no index.
    EXPECT_EQ(notes.FillNoteList(nullptr, -1).index, 1u);
    services.panes.noteLocations[0] = PanePlace{1, 9, 9, 0};
    EXPECT_FALSE(notes.FillNoteList(nullptr, -1).index);
}

TEST_F(NotesDatabaseTest, AnEntryWhoseTextIsLostGetsANewRecord) {
    ASSERT_TRUE(notes.WriteNote("first", Gen(1, 1), -1));
    notes.Close();
    {
        // The entry points into the chapter records: never a text record.
        PdbFile db;
        ASSERT_TRUE(db.Open(kNotesPath, PdbMode::kReadWrite));
        // The entry now names record 8, which holds the entries of Genesis 2. Reading refuses it,
        // and writing must not put a text there, or the notes of that chapter would be lost.
        // Record 1763 still exists, so the new text gets 1764, 06 E4 in the entry.
        ASSERT_TRUE(db.WriteRecord(AsBytes(Hex("01 00 00 00 00 00 00 08 01 00")), 7));
    }
    const auto genesis2 = RecordOf(kNotesPath, 8);
    EXPECT_FALSE(notes.ReadNote(Gen(1, 1), -1));
    ASSERT_TRUE(notes.WriteNote("rescued", Gen(1, 1), -1));
    EXPECT_EQ(notes.ReadNote(Gen(1, 1), -1), "rescued");
    notes.Close();
    EXPECT_EQ(RecordOf(kNotesPath, 8), genesis2);
    EXPECT_EQ(RecordOf(kNotesPath, 7), Hex("01 00 00 00 00 00 06 E4 01 00"));
}

TEST_F(NotesDatabaseTest, AFileThatIsNoDatabaseIsNeverMadeOver) {
    root.WriteFile("My Documents/Bible/note_Kelvorander.pdb", "my own text, not a database");
    EXPECT_FALSE(notes.WriteNote("x", Gen(1, 1), -1));
    EXPECT_EQ(root.ReadFile("My Documents/Bible/note_Kelvorander.pdb"),
              "my own text, not a database");
    ASSERT_EQ(services.reporter.notices.size(), 1u);
    EXPECT_EQ(services.reporter.notices[0],
              "[e0008] cannot write file: '" + std::string(kNotesPath) + "'");
    // A reporting database can stay quiet.
    notes.SetReportErrors(false);
    // The write fails as before but adds no notice, and counting gives 0 for such a file.
    EXPECT_FALSE(notes.WriteNote("x", Gen(1, 1), -1));
    EXPECT_EQ(services.reporter.notices.size(), 1u);
    EXPECT_EQ(notes.CountNotes(-1), 0u);
}

TEST_F(NotesDatabaseTest, FullChapterTakesNoMoreNotes) {
    ASSERT_TRUE(notes.Open(UserDatabaseKind::kNotes, true, -1));
    notes.Close();
    {
        std::vector<NoteIndexEntry> entries(NoteIndexEntry::kMaxEntries);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Entry 0 is verse 1 with sub-key 1 and entry 200 is verse 1 with sub-key 2, so no key
            // repeats, and verse 250 is not among them.
            entries[i].verse = static_cast<std::uint8_t>(1 + i % 200);
            entries[i].second = static_cast<std::uint8_t>(1 + i / 200);
            entries[i].textRecord = 7;  // a lost text: a deleted entry never reads it
            entries[i].state = NoteIndexEntry::kDeleted;
        }
        PdbFile db;
        ASSERT_TRUE(db.Open(kNotesPath, PdbMode::kReadWrite));
        ASSERT_TRUE(db.ReplaceRecord(NoteIndexEntry::ListBytes(entries), 8));
    }
    EXPECT_FALSE(notes.WriteNote("x", Gen(2, 250), -1));
    EXPECT_TRUE(notes.WriteNote("x", Gen(2, 1, 1), -1));  // an entry that is there comes back
}

// ---- a module's notes --------------------------------------------------------------------------

class ModuleNotesTest : public NotesDatabaseTest {
protected:
    ModuleNotesTest() {
        services.folders.databaseDir = "\\Books";
        root.MakeFolder("Books");
        // A module of 40 records gets 60 chapter slots, 20 more than it has records. The value
        // 0x01020304 ends up in record 0 with its low byte first, 04 03 02 01.
        ShowModule("\\Books\\A Long Book Name.v2.pdb", true, 40, 0x01020304);
    }
    // Record 7 of the e-book; the key is the note's offset in it.
    static NotePlace At(std::uint16_t key) {
        // The key is split over two bytes of the entry: 300 is 0x012C, so verse 1 and sub-key 44.
        return NotePlace{0, 7, static_cast<std::uint16_t>(key >> 8),
                         static_cast<std::uint16_t>(key & 0xFF)};
    }
    // The module's name is cut to its first 14 characters before -Notes is added.
    static constexpr std::string_view kPath = "\\Books\\A Long Book Na-Notes.pdb";
};

TEST_F(ModuleNotesTest, MadeInTheModuleFolder) {
    ASSERT_TRUE(notes.WriteNote("note", At(5), -1));
    EXPECT_TRUE(notes.ModuleAttached());
    EXPECT_EQ(notes.ChapterSlots(), 60u);
    notes.Close();
    // Record 0, 60 slots and one text make 62; the text is record 61, which is the 3D in the
    // entry.
    EXPECT_EQ(RecordCountOf(kPath), 62u);
    EXPECT_EQ(RecordOf(kPath, 0), Hex("BB BB BB 00 15 00 2E 00 01 00 00 00 04 03 02 01"));
    EXPECT_EQ(RecordOf(kPath, 7), Hex("00 05 00 00 00 00 00 3D 01 00"));
    // Record 0 is never a chapter record.
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{0, 0, 0, 1}, -1));
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{0, 61, 0, 1}, -1));
    EXPECT_EQ(notes.CountNotes(-1), 1u);
}

TEST_F(ModuleNotesTest, InsertingAndDeletingMoveTheKeysAbove) {
    // A new note moves the keys above it in the same record up by 21, so inserting at 100 turns
    // 300 into 321. Deleting it takes the key back to 300.
    ASSERT_TRUE(notes.WriteNote("later", At(300), -1));
    ASSERT_TRUE(notes.WriteNote("earlier", At(100), -1));
    EXPECT_FALSE(notes.HasNote(At(300), -1));
    EXPECT_EQ(notes.ReadNote(At(321), -1), "later");
    EXPECT_EQ(notes.ReadNote(At(100), -1), "earlier");
    ASSERT_TRUE(notes.Open(UserDatabaseKind::kNotes, false, -1));
    EXPECT_EQ(notes.NextNoteKey(7, 0), 100);
    // A walk through the notes of a record goes on from the last key plus one: 0 finds 100, 101
    // finds 321 and 322 finds none.
    EXPECT_EQ(notes.NextNoteKey(7, 101), 321);
    EXPECT_EQ(notes.NextNoteKey(7, 322), NotesDatabase::kNoKey);
    EXPECT_EQ(notes.NextNoteKey(8, 0), NotesDatabase::kNoKey);
    ASSERT_TRUE(notes.DeleteNote(At(100), -1));
    EXPECT_EQ(notes.ReadNote(At(300), -1), "later");
    // A note written again where a deleted one was moves the keys above once more.
    ASSERT_TRUE(notes.WriteNote("back", At(100), -1));
    EXPECT_EQ(notes.ReadNote(At(321), -1), "later");
}

TEST_F(ModuleNotesTest, RenumberOnTheOpenFile) {
    ASSERT_TRUE(notes.WriteNote("note", At(50), -1));
    // WriteNote has closed the file, and renumbering needs an open one. It leaves the file open,
    // and key 50 is gone afterwards, so a second move from 50 fails.
    EXPECT_FALSE(notes.RenumberNoteKey(7, 50, 60));  // closed
    ASSERT_TRUE(notes.Open(UserDatabaseKind::kNotes, false, -1));
    EXPECT_TRUE(notes.RenumberNoteKey(7, 50, 60));
    EXPECT_TRUE(notes.IsOpen());
    EXPECT_EQ(notes.NextNoteKey(7, 0), 60);
    EXPECT_FALSE(notes.RenumberNoteKey(7, 50, 70));
    notes.Close();
    EXPECT_EQ(notes.ReadNote(At(60), -1), "note");
}

TEST_F(ModuleNotesTest, ListLinesComeFromTheEngine) {
    // The notes are written in rising order so that neither key moves. The other way round 0x0110
    // (272) would become 293.
    ASSERT_TRUE(notes.WriteNote("a", At(0x0102), -1));
    ASSERT_TRUE(notes.WriteNote("b", At(0x0110), -1));
    struct Lines : NoteListTarget {
        void AddLine(std::string_view line) override { lines.emplace_back(line); }
        std::vector<std::string> lines;
    } list;
    // Sub-keys within 2 of the target's match.
    const auto result = notes.FillNoteList(&list, -1, NotePlace{0, 7, 1, 0x04});
    EXPECT_EQ(list.lines, (std::vector<std::string>{"@0.7.1.2", "@0.7.1.16"}));
    // Sub-key 4 of the target is 2 away from the first note's and 12 from the second's, so the
    // first is the match.
    EXPECT_EQ(result.index, 0u);
}

TEST_F(ModuleNotesTest, ChapterSlotsEndAtTheFilesOwnChapterRecords) {
    ASSERT_TRUE(notes.WriteNote("first", At(1), -1));  // file of 61 chapter slots + a text
    ASSERT_TRUE(notes.WriteNote("second", NotePlace{0, 8, 0, 1}, -1));
    // The module has grown since: record 61 is a note's text now, never a chapter record.
    ShowModule("\\Books\\A Long Book Name.v2.pdb", true, 45, 0x01020304);
    // 45 records would give 65 slots, but the file was made for 40 and keeps its 60. Taking 61 for
    // a slot would write entries over the text of the first note.
    EXPECT_FALSE(notes.WriteNote("x", NotePlace{0, 61, 0, 1}, -1));
    EXPECT_EQ(notes.ChapterSlots(), 60u);
    EXPECT_EQ(notes.ReadNote(At(1), -1), "first");
    EXPECT_EQ(notes.ReadNote(NotePlace{0, 8, 0, 1}, -1), "second");
}

TEST_F(ModuleNotesTest, TheFactsOfAnOpenModule) {
    const auto write = [&](std::string_view name, std::uint16_t compression,
                           std::uint32_t features) {
        builder::ModuleHeaderBuilder header;
        header.compression = compression;
        header.documentId = 51;
        header.featureFlags = features;
        std::vector<std::uint8_t> record0 = header.Build();
        const std::uint8_t value[] = {0xCA, 0xFE, 0x00, 0x01};
        // The value goes into the module header high byte first, is read back as 0xCAFE0001, and
        // ends record 0 of the notes file low byte first, 01 00 FE CA.
        std::copy(std::begin(value), std::end(value), record0.begin() + kNotesValueOffset);
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("EBOK"));
        pdb.AddRecord(record0);
        for (int i = 0; i < 9; ++i) {
            pdb.AddRecord(std::string_view("text"));
        }
        EXPECT_TRUE(pdb.Write(std::string("\\Books\\") + std::string(name)));
        return std::string("\\Books\\") + std::string(name);
    };
    ModuleDocument paged{services};
    ASSERT_TRUE(paged.Open(write("Story.pdb", 4, 0)));
    const PaneDocumentFacts facts = PaneDocumentFactsOf(paged);
    EXPECT_EQ(facts.fileName, "\\Books\\Story.pdb");
    EXPECT_TRUE(facts.pagedEBook);
    EXPECT_EQ(facts.recordCount, 10u);
    EXPECT_EQ(facts.notesValue, 0xCAFE0001u);
    // A word-indexed e-book whose positions are verse references keeps its notes by verse.
    ModuleDocument verses{services};
    ASSERT_TRUE(verses.Open(write("Verses.pdb", 8, 0x1)));
    EXPECT_FALSE(PaneDocumentFactsOf(verses).pagedEBook);

    // The facts of the opened document now stand for pane 0, so the name and the size of the notes
    // file come from them.
    services.panes.paneDocuments[0] = facts;
    ASSERT_TRUE(notes.WriteNote("note", At(5), 0));
    notes.Close();
    // Record 0, 10 + 20 chapter slots and one text make 32.
    EXPECT_EQ(RecordCountOf("\\Books\\Story-Notes.pdb"), 10u + 21 + 1);
    EXPECT_EQ(RecordOf("\\Books\\Story-Notes.pdb", 0),
              Hex("BB BB BB 00 15 00 2E 00 01 00 00 00 01 00 FE CA"));
}

}  // namespace
}  // namespace kel
