/*
 * Checks BookmarkFile against the raw bytes on disk as well as through its own calls.
 * BookmarkFileBytes builds the expected file by hand, and Entries reads record 1 directly so that
 * free entries show too. Some tests write a file in an older layout, or one of another kind,
 * before the first bookmark call and watch what opening does to it. The last fixture puts a module
 * in the pane, where places mean records and offsets and the bookmarks go to a file of the
 * module's own.
 */
#include "content/userdb/bookmark_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/userdb/tests/user_database_fixture.h"
#include "content/userdb/user_database_header.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

constexpr std::string_view kPath = "\\My Documents\\Bible\\bkm_Kelvorander.pdb";
constexpr std::string_view kHeader = "BB BB BB 00 15 00 00 00 03 00 00 00 00 00 00 00";

// A bookmark file of four records as the reader makes it, record 1 as given.
std::string BookmarkFileBytes(std::string_view record1) {
    std::string bytes("bkm_Kelvorander");
    // The name field is 32 bytes. With the 46 bytes up to and including the record count the fixed
    // header comes to 78, and four list entries of 8 bytes bring it to 110, where record 0 starts.
    bytes.resize(32, '\0');
    bytes += Hex("00 08 00 02 06 D1 44 AE 06 D1 44 AE");
    bytes += std::string(16, '\0');
    bytes += "DATABIBK";
    bytes += std::string(8, '\0');
    bytes += Hex("00 04");
    const std::uint32_t r1 = 110 + 16;
    const std::uint32_t r2 = r1 + static_cast<std::uint32_t>(record1.size());
    // Each list entry is a record's offset and a second word. With a record 1 of two blanks the
    // offsets are 110, 126, 128 and 130.
    bytes += Be32(110) + Be32(0x406F8000) + Be32(r1) + Be32(0x406F8001) + Be32(r2) +
             Be32(0x406F8002) + Be32(r2 + 2) + Be32(0x406F8003);
    bytes += Hex(kHeader);
    bytes += record1;
    bytes += "    ";
    return bytes;
}

PanePlace P(std::uint16_t b, std::uint16_t c, std::uint16_t v, std::uint16_t f = 0) {
    return PanePlace{b, c, v, f};
}

bool SamePlace(const std::optional<PanePlace>& a, const PanePlace& b) {
    return a && a->book == b.book && a->chapter == b.chapter && a->verse == b.verse &&
           a->fourth == b.fourth;
}

class BookmarkFileTest : public UserDatabaseTest {
protected:
    // The bookmarks as (book, chapter, verse) of every entry, free ones as 0 0 0.
    std::vector<std::string> Entries() {
        std::vector<std::string> out;
        // LastPath is where the last bookmark call went, so one must come before this. Free
        // entries keep their position in the result, which is how the tests tell a filled gap from
        // an appended entry.
        const auto record = RecordOf(bookmarks.LastPath(), 1);
        if (!record) {
            return out;
        }
        for (const BookmarkEntry& e : BookmarkEntry::ReadList(AsBytes(*record))) {
            out.push_back(std::to_string(e.place[0]) + " " + std::to_string(e.place[1]) + " " +
                          std::to_string(e.place[2]) + " " + std::to_string(e.place[3]));
        }
        return out;
    }
    BookmarkFile bookmarks{Databases()};
};

TEST_F(BookmarkFileTest, NewFileAndTheFirstBookmarkByteForByte) {
    // Counting opens the file, and opening makes a missing one, so the bytes can be compared right
    // after.
    EXPECT_EQ(bookmarks.CountBookmarks(), 0u);
    EXPECT_EQ(bookmarks.FileName(), kPath);
    EXPECT_EQ(FileBytes(kPath), BookmarkFileBytes("  "));
    // Record 1 of two blanks holds no whole entry: the bookmark and 10 free entries follow.
    ASSERT_TRUE(bookmarks.AddBookmark(P(1, 1, 1)));
    // One used entry of 8 bytes and 10 free ones of zeros make 88 bytes, so records 2 and 3 now
    // start at 214 and 216.
    std::string record1 = Hex("01 01 01 00 00 00 00 00");
    record1 += std::string(80, '\0');
    EXPECT_EQ(FileBytes(kPath), BookmarkFileBytes(record1));
}

TEST_F(BookmarkFileTest, AddingWhatIsThereChangesNothing) {
    ASSERT_TRUE(bookmarks.AddBookmark(P(1, 1, 1)));
    ASSERT_TRUE(bookmarks.AddBookmark(P(2, 1, 1)));
    // Entry 0 is free now and (2, 1, 1) sits in entry 1. A search that stopped at the first free
    // entry would store it a second time there.
    ASSERT_TRUE(bookmarks.DeleteBookmark(P(1, 1, 1)));
    // A free entry before the bookmark must not take it a second time.
    const auto before = FileBytes(kPath);
    EXPECT_TRUE(bookmarks.AddBookmark(P(2, 1, 1)));
    EXPECT_EQ(FileBytes(kPath), before);
    EXPECT_EQ(bookmarks.CountBookmarks(), 1u);
    // A user file does not look at the fourth number.
    EXPECT_TRUE(bookmarks.AddBookmark(P(2, 1, 1, 7)));
    EXPECT_EQ(bookmarks.CountBookmarks(), 1u);
    EXPECT_TRUE(bookmarks.HasBookmark(P(2, 1, 1, 9)));
}

TEST_F(BookmarkFileTest, AddingChecksThePlace) {
    // Books run from 1 to 85, so 0 and 86 are refused. A chapter or verse of 0 is raised to 1: (3,
    // 0, 0) is stored as (3, 1, 1).
    EXPECT_FALSE(bookmarks.AddBookmark(P(0, 1, 1)));
    EXPECT_FALSE(bookmarks.AddBookmark(P(86, 1, 1)));
    ASSERT_TRUE(bookmarks.AddBookmark(P(3, 0, 0)));
    EXPECT_TRUE(SamePlace(bookmarks.GetBookmark(0), P(3, 1, 1)));
    EXPECT_FALSE(bookmarks.GetBookmark(1));
}

TEST_F(BookmarkFileTest, DeletedEntryIsFilledByTheNextBookmark) {
    for (const PanePlace& p : {P(1, 1, 1), P(2, 2, 2), P(3, 3, 3)}) {
        ASSERT_TRUE(bookmarks.AddBookmark(p));
    }
    ASSERT_TRUE(bookmarks.DeleteBookmark(P(2, 2, 2)));
    EXPECT_FALSE(bookmarks.DeleteBookmark(P(2, 2, 2)));
    EXPECT_EQ(bookmarks.CountBookmarks(), 2u);
    ASSERT_TRUE(bookmarks.AddBookmark(P(4, 4, 4)));
    const auto entries = Entries();
    // The first add made 11 entries, one used and 10 free, and the later ones took free entries.
    // (4, 4, 4) landed in the gap at index 1, not after the last bookmark.
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(std::vector<std::string>(entries.begin(), entries.begin() + 4),
              (std::vector<std::string>{"1 1 1 0", "4 4 4 0", "3 3 3 0", "0 0 0 0"}));
}

TEST_F(BookmarkFileTest, FullRecordTakesNoMore) {
    // Appending stops once the record holds more than 976 entries.
    std::vector<BookmarkEntry> entries(977);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // The places must differ and fit a byte: entry 0 is 1 1, entry 250 is 2 1 and entry 976 is
        // 4 227. None of them is the 10 1 1 added below.
        entries[i].place = {static_cast<std::uint8_t>(1 + i / 250),
                            static_cast<std::uint8_t>(1 + i % 250), 1, 0};
    }
    // Makes the file, which the PdbFile below then changes directly. The inner scope ends that
    // access before the next bookmark call.
    ASSERT_EQ(bookmarks.CountBookmarks(), 0u);
    {
        PdbFile db;
        ASSERT_TRUE(db.Open(kPath, PdbMode::kReadWrite));
        ASSERT_TRUE(db.ReplaceRecord(BookmarkEntry::ListBytes(entries), 1));
    }
    EXPECT_FALSE(bookmarks.AddBookmark(P(10, 1, 1)));
    // With 976 used entries one more append is allowed: the bookmark and 10 free entries bring the
    // record to 987.
    entries.pop_back();
    {
        PdbFile db;
        ASSERT_TRUE(db.Open(kPath, PdbMode::kReadWrite));
        ASSERT_TRUE(db.ReplaceRecord(BookmarkEntry::ListBytes(entries), 1));
    }
    ASSERT_TRUE(bookmarks.AddBookmark(P(10, 1, 1)));
    EXPECT_EQ(RecordOf(kPath, 1)->size(), 987u * 8);
}

TEST_F(BookmarkFileTest, MoveAndSort) {
    for (const PanePlace& p : {P(3, 1, 1), P(1, 2, 1), P(9, 9, 9), P(2, 1, 1)}) {
        ASSERT_TRUE(bookmarks.AddBookmark(p));
    }
    ASSERT_TRUE(bookmarks.DeleteBookmark(P(9, 9, 9)));
    const std::vector<std::string> start{"3 1 1 0", "1 2 1 0", "0 0 0 0", "2 1 1 0"};
    auto firstFour = [&] {
        const auto e = Entries();
        return std::vector<std::string>(e.begin(), e.begin() + 4);
    };
    ASSERT_EQ(firstFour(), start);

    // The first one up changes nothing; the count of entries comes back.
    EXPECT_EQ(bookmarks.MoveBookmark(P(3, 1, 1), true), 11u);
    EXPECT_EQ(firstFour(), start);
    // Moving up passes over the free entry.
    bookmarks.MoveBookmark(P(2, 1, 1), true);
    // (2, 1, 1) at index 3 changes places with (1, 2, 1) at index 1, while the free entry at index
    // 2 stays. Moving it down is the same exchange the other way, which restores the start.
    EXPECT_EQ(firstFour(), (std::vector<std::string>{"3 1 1 0", "2 1 1 0", "0 0 0 0", "1 2 1 0"}));
    bookmarks.MoveBookmark(P(2, 1, 1), false);
    EXPECT_EQ(firstFour(), start);
    // The last bookmark down has nothing after it.
    bookmarks.MoveBookmark(P(2, 1, 1), false);
    EXPECT_EQ(firstFour(), start);

    // Sorting keeps free entries where they are: runs between them sort on their own.
    ASSERT_TRUE(bookmarks.SortBookmarks());
    // The run of 3 1 1 and 1 2 1 is put in order. 2 1 1 is alone in its run and stays last,
    // although by value it belongs between them.
    EXPECT_EQ(firstFour(), (std::vector<std::string>{"1 2 1 0", "3 1 1 0", "0 0 0 0", "2 1 1 0"}));
}

TEST_F(BookmarkFileTest, ListLines) {
    ASSERT_TRUE(bookmarks.AddBookmark(P(1, 1, 1)));
    ASSERT_TRUE(bookmarks.AddBookmark(P(43, 3, 16)));
    std::vector<std::string> lines{"earlier"};
    EXPECT_EQ(bookmarks.ListBookmarks(lines), 3u);
    EXPECT_EQ(lines, (std::vector<std::string>{"earlier", "Gen 1:1", "Jn 3:16"}));
    std::vector<std::string> full(BookmarkFile::kMaxLines);
    EXPECT_EQ(bookmarks.ListBookmarks(full), BookmarkFile::kMaxLines);
}

TEST_F(BookmarkFileTest, OldLayoutIsConvertedOnFirstOpening) {
    builder::PdbBuilder old(FourCharCode("DATA"), BookmarkFile::kCreator);
    old.AddRecord(Hex(kHeader));
    // Three groups of 12 bytes, each an entry of 8 behind a prefix of 4. The prefixes begin 20 20,
    // 00 00 and 00 20; converting drops them and leaves 24 bytes, with the free middle entry still
    // in its place.
    old.AddRecord(
        Hex("20 20 00 00 01 01 01 00 00 00 00 00"
            "00 00 00 00 00 00 00 00 00 00 00 00"
            "00 20 00 00 2B 03 10 00 00 00 00 00"));
    old.AddRecord("  ");
    old.AddRecord("  ");
    ASSERT_TRUE(old.Write(kPath));
    EXPECT_EQ(bookmarks.CountBookmarks(), 2u);
    EXPECT_EQ(RecordOf(kPath, 1), Hex("01 01 01 00 00 00 00 00  00 00 00 00 00 00 00 00"
                                      "2B 03 10 00 00 00 00 00"));
    EXPECT_TRUE(SamePlace(bookmarks.GetBookmark(1), P(43, 3, 16)));
    // The next bookmark fills the free entry.
    ASSERT_TRUE(bookmarks.AddBookmark(P(5, 5, 5)));
    // The index counts bookmarks, not entries: (5, 5, 5) took the free entry ahead of (43, 3, 16)
    // and so pushed that one to index 2.
    EXPECT_TRUE(SamePlace(bookmarks.GetBookmark(1), P(5, 5, 5)));
}

// An older record 1 may hold more entries than the newer layout's 987: free ones past them go
// without a word; bookmarks past them cannot be kept, which the user is told once, and the file
// keeps them until the user changes the bookmarks.
TEST_F(BookmarkFileTest, OldLayoutOfMoreEntriesThanTheRecordHolds) {
    struct Case {
        const char* name;
        std::size_t used, free;
        bool dropped;
    };
    const Case cases[] = {
        {"free entries past the limit", 987, 13, false},
        {"bookmarks past the limit", 990, 0, true},
        {"bookmarks and free entries past it", 1000, 5, true},
    };
    // Walks through the books first: 0 is 1 1 1, 84 is 85 1 1, 85 is 1 2 1 and 986 is 52 12 1. The
    // places differ, and none is the 85 20 20 tried below.
    const auto OldPlace = [](std::size_t i) {
        return P(static_cast<std::uint16_t>(1 + i % 85), static_cast<std::uint16_t>(1 + i / 85), 1);
    };
    for (const Case& c : cases) {
        std::string record1;
        for (std::size_t i = 0; i < c.used + c.free; ++i) {
            const PanePlace p = i < c.used ? OldPlace(i) : P(0, 0, 0);
            record1 += Hex("20 20 00 00");
            record1 += static_cast<char>(p.book);
            record1 += static_cast<char>(p.chapter);
            record1 += static_cast<char>(p.verse);
            record1 += std::string(5, '\0');
        }
        builder::PdbBuilder old(FourCharCode("DATA"), BookmarkFile::kCreator);
        old.AddRecord(Hex(kHeader));
        old.AddRecord(record1);
        old.AddRecord("  ");
        old.AddRecord("  ");
        ASSERT_TRUE(old.Write(kPath));
        services.reporter.messages.clear();
        BookmarkFile file{Databases()};
        const auto before = FileBytes(kPath);

        EXPECT_EQ(file.CountBookmarks(), std::min<std::size_t>(c.used, 987)) << c.name;
        EXPECT_TRUE(SamePlace(file.GetBookmark(986), OldPlace(986))) << c.name;
        EXPECT_FALSE(file.GetBookmark(987)) << c.name;
        if (!c.dropped) {
            // Converted on the first opening, as every older file is.
            EXPECT_TRUE(services.reporter.messages.empty()) << c.name;
            EXPECT_EQ(RecordOf(kPath, 1)->size(), 987u * 8) << c.name;
            continue;
        }
        ASSERT_EQ(services.reporter.messages.size(), 1u)
            << c.name;  // once, though every call opens it
        // 990 bookmarks give 3 that cannot be kept and 1000 give 13; the 5 free entries of the
        // last case are not counted.
        EXPECT_EQ(services.reporter.messages[0].text,
                  std::to_string(c.used - 987) +
                      " bookmarks after the first 987 of this file cannot be kept. They stay in "
                      "the file until the bookmarks are changed.")
            << c.name;
        EXPECT_EQ(services.reporter.messages[0].caption, kPath) << c.name;
        EXPECT_EQ(FileBytes(kPath), before) << c.name;
        // A change that changes nothing writes nothing; the next one converts the file.
        EXPECT_FALSE(file.AddBookmark(P(85, 20, 20))) << c.name;
        EXPECT_EQ(FileBytes(kPath), before) << c.name;
        // The delete is the first real change: the first 987 entries are written in the newer
        // layout with entry 0 freed, so the old second bookmark becomes the first. The bookmarks
        // past the limit leave the file here.
        ASSERT_TRUE(file.DeleteBookmark(OldPlace(0))) << c.name;
        EXPECT_EQ(RecordOf(kPath, 1)->size(), 987u * 8) << c.name;
        EXPECT_EQ(file.CountBookmarks(), 986u) << c.name;
        EXPECT_TRUE(SamePlace(file.GetBookmark(0), OldPlace(1))) << c.name;
        EXPECT_EQ(services.reporter.messages.size(), 1u) << c.name;
    }
}

TEST_F(BookmarkFileTest, RecordWithAnyOtherGroupIsLeftAlone) {
    builder::PdbBuilder file(FourCharCode("DATA"), BookmarkFile::kCreator);
    file.AddRecord(Hex(kHeader));
    // The second group begins 01 02 03, which is no older prefix, so the record is read as 8-byte
    // entries. It holds three, and the last two begin with a zero place, which gives the count of
    // 1.
    const std::string record1 =
        Hex("20 20 00 00 01 01 01 00 00 00 00 00"
            "01 02 03 00 00 00 00 00 00 00 00 00");
    file.AddRecord(record1);
    file.AddRecord("  ");
    file.AddRecord("  ");
    ASSERT_TRUE(file.Write(kPath));
    EXPECT_EQ(bookmarks.CountBookmarks(), 1u);
    EXPECT_EQ(RecordOf(kPath, 1), record1);
}

TEST_F(BookmarkFileTest, AFileThatIsNoBookmarkDatabaseIsNeverMadeOver) {
    root.WriteFile("My Documents/Bible/bkm_Kelvorander.pdb", "not a database");
    EXPECT_FALSE(bookmarks.AddBookmark(P(1, 1, 1)));
    EXPECT_FALSE(bookmarks.OpenCurrent());
    EXPECT_EQ(root.ReadFile("My Documents/Bible/bkm_Kelvorander.pdb"), "not a database");
    builder::PdbBuilder module(FourCharCode("TEXT"), FourCharCode("BIBK"));
    module.AddRecord("record zero of a module");
    module.AddRecord("text");
    ASSERT_TRUE(module.Write(kPath));
    const auto before = FileBytes(kPath);
    EXPECT_FALSE(bookmarks.AddBookmark(P(1, 1, 1)));
    EXPECT_EQ(FileBytes(kPath), before);
}

TEST_F(BookmarkFileTest, ChosenFileNameAndCopy) {
    ASSERT_TRUE(bookmarks.AddBookmark(P(1, 1, 1)));
    bookmarks.SetFileName("\\My Documents\\Bible\\bkm_Other.pdb");
    EXPECT_EQ(bookmarks.CountBookmarks(), 0u);
    bookmarks.SetFileName(kPath);
    ASSERT_TRUE(bookmarks.CopyTo("\\My Documents\\Bible\\bkm_Copy.pdb"));
    // Copying also makes the copy the current file, so HasBookmark below asks the copy. Copying a
    // file onto itself succeeds. A target that is no database is left as it is, and the current
    // name stays.
    EXPECT_EQ(bookmarks.FileName(), "\\My Documents\\Bible\\bkm_Copy.pdb");
    EXPECT_EQ(RecordOf("\\My Documents\\Bible\\bkm_Copy.pdb", 1), RecordOf(kPath, 1));
    EXPECT_TRUE(bookmarks.HasBookmark(P(1, 1, 1)));
    EXPECT_TRUE(bookmarks.CopyTo("\\My Documents\\Bible\\bkm_Copy.pdb"));
    root.WriteFile("My Documents/Bible/bkm_Text.pdb", "text");
    EXPECT_FALSE(bookmarks.CopyTo("\\My Documents\\Bible\\bkm_Text.pdb"));
    EXPECT_EQ(bookmarks.FileName(), "\\My Documents\\Bible\\bkm_Copy.pdb");
    EXPECT_EQ(root.ReadFile("My Documents/Bible/bkm_Text.pdb"), "text");
}

TEST_F(BookmarkFileTest, DefaultNameJoinsTheDataFolderWithASeparator) {
    services.folders.dataFolder = "\\Mine";
    root.MakeFolder("Mine");
    EXPECT_EQ(bookmarks.MakeFileName(), "\\Mine\\bkm_Kelvorander.pdb");
}

class ModuleBookmarksTest : public BookmarkFileTest {
protected:
    ModuleBookmarksTest() { ShowModule("\\Books\\Tale.v1.pdb", true, 100); }
    static constexpr std::string_view kModulePath = "\\My Documents\\Bible\\Tale-Book.pdb";
};

TEST_F(ModuleBookmarksTest, RecordsAndOffsetsOfTheModule) {
    // Record 0x0102, offset 0x0304.
    ASSERT_TRUE(bookmarks.AddBookmark(P(1, 2, 3, 4)));
    EXPECT_TRUE(bookmarks.PerModule());
    EXPECT_EQ(bookmarks.LastPath(), kModulePath);
    EXPECT_FALSE(FileBytes(kPath));
    // The fourth number counts; record 0 offset 0 is no place.
    EXPECT_FALSE(bookmarks.HasBookmark(P(1, 2, 3, 5)));
    // Record 0 is refused even at offset 0x0304, while record 5 at offset 0 is taken.
    EXPECT_FALSE(bookmarks.AddBookmark(P(0, 0, 3, 4)));
    ASSERT_TRUE(bookmarks.AddBookmark(P(0, 5, 0, 0)));
    EXPECT_EQ(bookmarks.CountBookmarks(), 2u);
    std::vector<std::string> lines;
    bookmarks.ListBookmarks(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"@1.2.3.4", "@0.5.0.0"}));
}

TEST_F(ModuleBookmarksTest, OffsetsAreCorrectedForNoteMarkers) {
    services.display.supportNotesIndicator = true;
    // Each marker takes 21 positions of the displayed text: 80 - 2 * 21 = 38. The file keeps 38,
    // the other calls convert to and from it, and GetStoredBookmark returns it as it is kept.
    services.panes.noteMarkers = {10, 20};
    // Display offset 0x0050 (80) after two markers is plain offset 38.
    ASSERT_TRUE(bookmarks.AddBookmark(P(0, 7, 0, 80)));
    EXPECT_EQ(Entries()[0], "0 7 0 38");
    EXPECT_TRUE(SamePlace(bookmarks.GetBookmark(0), P(0, 7, 0, 80)));
    EXPECT_TRUE(SamePlace(bookmarks.GetStoredBookmark(0), P(0, 7, 0, 38)));
    EXPECT_TRUE(bookmarks.HasBookmark(P(0, 7, 0, 80)));
    ASSERT_TRUE(bookmarks.DeleteBookmark(P(0, 7, 0, 80)));
    EXPECT_EQ(bookmarks.CountBookmarks(), 0u);
}

}  // namespace
}  // namespace kel
