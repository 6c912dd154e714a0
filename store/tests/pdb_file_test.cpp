/*
 * Checks PdbFile and the free functions beside it against images put together byte by byte. Most
 * tests write an image to a temporary device root, change or read it through a PdbFile, then
 * compare the file's bytes, the object's view of its records, or both. Structural edits are also
 * run beside PdbImageModel, and updates are followed through their working copy to commit or
 * abandonment. The later tests cover the search for module paths, decompression, and the direct
 * readers, which take a path instead of an open database and report failures through the services.
 */
#include "store/pdb_file.h"

#define ZLIB_CONST
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/device_file.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/testing/fake_services.h"
#include "store/testing/pdb_image_model.h"
#include "store/testing/test_bytes.h"

namespace kel {
namespace {

// Turns bytes into hex text, 16 to a line, so that a failed comparison shows which bytes differ.
// "AB" gives "41 42".
std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Without the unsigned cast a byte from 0x80 up could be negative, and the shift below
        // would index in front of kDigits.
        const auto c = static_cast<unsigned char>(bytes[i]);
        out += i % 16 == 0 ? (i == 0 ? "" : "\n") : " ";
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

// The header a new database gets, with the count as given.
std::string NewHeader(std::string_view name, std::string_view type, std::string_view creator,
                      std::uint16_t count) {
    // The fields lie at fixed offsets that the tests below use directly: name at 0, attributes at
    // 32, type at 60, creator at 64 and record count at 76, 78 bytes in all.
    std::string h(name);
    // Pads a short name with zeros and cuts a long one, so the fields behind it keep their
    // offsets.
    h.resize(32, '\0');
    h += Hex("00 00 00 02 06 D1 44 AE 06 D1 44 AE");
    h += std::string(16, '\0');
    h += type;
    h += creator;
    h += std::string(8, '\0');
    // The count is stored high byte first. A count of 259 gives the bytes 1 and 3 at offsets 76
    // and 77.
    h += static_cast<char>(count >> 8);
    h += static_cast<char>(count);
    return h;
}

// A database image: the header, the record list, gap bytes, then the records back to back.
std::string Image(const std::vector<std::string>& records, std::string_view gap = {},
                  std::uint32_t firstWord = kPdbFirstUniqueId) {
    std::string out = NewHeader("Test", "TEXT", "BIBK", static_cast<std::uint16_t>(records.size()));
    // The first record begins behind the header, 8 bytes of list for each record, and the gap. Two
    // records without a gap start at 78 + 16 = 94.
    std::uint32_t at = static_cast<std::uint32_t>(78 + 8 * records.size() + gap.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        // An entry holds an offset and a word that counts up from firstWord. No size is stored, so
        // an empty record simply has the same offset as the one after it.
        out += Be32(at) + Be32(firstWord + static_cast<std::uint32_t>(i));
        at += static_cast<std::uint32_t>(records[i].size());
    }
    out += gap;
    for (const std::string& r : records) {
        out += r;
    }
    return out;
}

// The fixture for the tests that need files. The module folder and path lists are singletons, so
// they are emptied before and after each test. Otherwise folders added by one test would change
// the candidates found in the next.
class PdbFileTest : public ::testing::Test {
protected:
    PdbFileTest() {
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
    }
    ~PdbFileTest() override {
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
    }

    // Opens \db.pdb holding the image for reading and writing.
    void OpenImage(PdbFile& db, const std::string& image, PdbMode mode = PdbMode::kReadWrite) {
        // Replaces whatever an earlier step left in db.pdb, so a test can start again from a known
        // image.
        root.WriteFile("db.pdb", image);
        ASSERT_TRUE(db.Open("\\db.pdb", mode));
    }
    // Reads the file itself, even while a PdbFile has it open, so it shows what has reached the
    // file and not what the object still holds back.
    std::string File() const { return root.ReadFile("db.pdb"); }

    platform::TempDeviceRoot root;
    FakeServices services;
    // Not passed to any PdbFile. The tests read from it how long a database waited before
    // reopening its file.
    platform::FakeClock clock;
};

// ---- writer, byte for byte ----

TEST_F(PdbFileTest, CreateWritesTheEmptyHeader) {
    root.MakeFolder("Data");
    PdbFile db;
    // Create takes the creator before the type, while the header stores the type first. Swapping
    // the two would show up in the byte comparison below.
    ASSERT_TRUE(db.Create("\\Data\\Genesis.PDB", FourCharCode("BIBK"), FourCharCode("TEXT")));
    // Create leaves the object closed, so the new database must be opened before records can be
    // added.
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(ToHex(root.ReadFile("Data/Genesis.PDB")),
              ToHex(NewHeader("Genesis", "TEXT", "BIBK", 0)));

    ASSERT_TRUE(db.Open("\\Data\\Genesis.PDB", PdbMode::kReadWrite));
    EXPECT_EQ(db.RecordCount(), 0u);
    EXPECT_EQ(db.Header().Name(), "Genesis");
}

TEST_F(PdbFileTest, CreateFailsWhereNoFileCanBeMade) {
    PdbFile db;
    EXPECT_FALSE(db.Create("\\Missing\\x.pdb", 1, 2));
    // This path comes to 305 characters and is refused for its length.
    EXPECT_FALSE(db.Create("\\" + std::string(300, 'a') + ".pdb", 1, 2));
}

TEST(PdbFileName, FromPath) {
    struct Case {
        std::string_view path;
        std::string_view name;
    };
    // The name starts behind the last '\' and is cut to 31 characters. An extension goes only if
    // the first dot begins it with "pdb" in either case: ".pdbx" is dropped from "Notes.pdbx", but
    // in "a.b.pdb" the first dot begins ".b", so the whole name stays.
    const Case cases[] = {
        {"\\Data\\Genesis.PDB", "Genesis"},
        {"\\Data\\Genesis.pdb", "Genesis"},
        {"\\Data\\a.b.pdb", "a.b.pdb"},  // only the first dot counts
        {"\\Data\\Notes.pdbx", "Notes"},
        {"\\Data\\Notes", "Notes"},
        {"Genesis.pdb", ""},        // no '\'
        {"/Data/Genesis.pdb", ""},  // '/' does not count
        {"\\Data\\", ""},
        {"\\123456789012345678901234567890123.pdb", "1234567890123456789012345678901"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PdbFile::NameFromPath(c.path), c.name) << c.path;
    }
}

TEST_F(PdbFileTest, FirstRecordGoesBehindItsEntry) {
    PdbFile db;
    OpenImage(db, NewHeader("Test", "TEXT", "BIBK", 0));
    EXPECT_EQ(db.AddRecord(AsBytes("hello"), 7), 0);  // any index appends to an empty database
    EXPECT_EQ(db.RecordCount(), 1u);
    // The offset 0x56 is 86, the 78-byte header plus the one new entry. The count in the header
    // goes up to 1 in the same step.
    EXPECT_EQ(ToHex(File()), ToHex(NewHeader("Test", "TEXT", "BIBK", 1) +
                                   Hex("00 00 00 56 40 6F 80 00") + "hello"));
    // The first argument is the slot whose buffer receives the record, the second the record's
    // index.
    const auto read = db.ReadRecord(0, 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(AsString(*read), "hello");
}

TEST_F(PdbFileTest, AppendMovesEveryRecordUpByEight) {
    PdbFile db;
    OpenImage(db, Image({"ab", "cde"}, {}, 0x40000010));
    // The list grows from 16 to 24 bytes, so the records move from 94 and 96 to 102 and 104, and
    // the new one lands at 107 (0x6B). Its word goes on from the last entry's 0x40000011 and does
    // not start again at kPdbFirstUniqueId.
    EXPECT_EQ(db.AddRecord(AsBytes("XYZW")), 2);
    const std::string expected = NewHeader("Test", "TEXT", "BIBK", 3) +
                                 Hex("00 00 00 66 40 00 00 10  00 00 00 68 40 00 00 11"
                                     "00 00 00 6B 40 00 00 12") +
                                 "abcdeXYZW";
    EXPECT_EQ(ToHex(File()), ToHex(expected));
    EXPECT_EQ(db.RecordEntry(2)->attributes, 0x40000012u);
    EXPECT_EQ(db.RecordSize(2), 4u);
}

TEST_F(PdbFileTest, InsertInTheMiddleMovesLaterRecordsBySizePlusEight) {
    PdbFile db;
    OpenImage(db, Image({"aaaa", "bb", "cccccc"}));
    // Before: records at 102, 106, 108.
    EXPECT_EQ(db.AddRecord(AsBytes("NEW"), 1), 1);
    // Record 0 moves by the new entry alone, from 102 to 110. The later ones also make room for
    // the three bytes of "NEW": 106 becomes 117 and 108 becomes 119. The new entry gets the next
    // unused word, ending in 03, so the words no longer follow the order of the list.
    const std::string expected = NewHeader("Test", "TEXT", "BIBK", 4) +
                                 Hex("00 00 00 6E 40 6F 80 00  00 00 00 72 40 6F 80 03"
                                     "00 00 00 75 40 6F 80 01  00 00 00 77 40 6F 80 02") +
                                 "aaaaNEWbbcccccc";
    EXPECT_EQ(ToHex(File()), ToHex(expected));
    EXPECT_EQ(db.RecordEntry(1)->offset, 106u + 8u);  // the old record 1's offset plus 8
    const auto last = db.ReadRecord(2, 3);
    ASSERT_TRUE(last);
    EXPECT_EQ(AsString(*last), "cccccc");
}

TEST_F(PdbFileTest, InsertAtZeroMovesEverythingBySizePlusEight) {
    PdbFile db;
    OpenImage(db, Image({"a", "b"}));             // records at 94 and 95
    EXPECT_EQ(db.AddRecord(AsBytes("Z"), 0), 0);  // a valid index 0, not a failure
    // The list now ends at 102, where "Z" goes. "a" moves from 94 to 103, by eight for the entry
    // and one for the data.
    EXPECT_EQ(ToHex(File()), ToHex(NewHeader("Test", "TEXT", "BIBK", 3) +
                                   Hex("00 00 00 66 40 6F 80 02  00 00 00 67 40 6F 80 00"
                                       "00 00 00 68 40 6F 80 01") +
                                   "Zab"));
}

TEST_F(PdbFileTest, ResizeGrowsWithZerosAndMovesOnlyLaterRecords) {
    PdbFile db;
    OpenImage(db, Image({"aa", "bb", "cc"}));
    // The records start at 102, 104 and 106. Growing record 1 from two bytes to five moves only
    // record 2, to 109 (0x6D), and the three added bytes must be zeros rather than old data.
    ASSERT_TRUE(db.ResizeRecord(1, 5));
    EXPECT_EQ(ToHex(File()), ToHex(NewHeader("Test", "TEXT", "BIBK", 3) +
                                   Hex("00 00 00 66 40 6F 80 00  00 00 00 68 40 6F 80 01"
                                       "00 00 00 6D 40 6F 80 02") +
                                   "aabb" + std::string(3, '\0') + "cc"));
    ASSERT_TRUE(db.ResizeRecord(2, 4));  // the last record: nothing moves
    EXPECT_EQ(File().substr(78), Hex("00 00 00 66 40 6F 80 00  00 00 00 68 40 6F 80 01"
                                     "00 00 00 6D 40 6F 80 02") +
                                     "aabb" + std::string(3, '\0') + "cc" + std::string(2, '\0'));
    EXPECT_EQ(db.RecordSize(2), 4u);
}

TEST_F(PdbFileTest, ResizeShrinksKeepingTheFirstBytes) {
    PdbFile db;
    OpenImage(db, Image({"aa", "bbbbb", "cc"}));
    ASSERT_TRUE(db.ResizeRecord(1, 2));
    // Equal to an image built from scratch, so shrinking closes the space up and leaves no spare
    // bytes behind the record.
    EXPECT_EQ(ToHex(File()), ToHex(Image({"aa", "bb", "cc"})));
    // Size 0 is allowed. The record keeps its entry and reads as empty, which is not the same as
    // deleting it.
    ASSERT_TRUE(db.ResizeRecord(1, 0));
    EXPECT_EQ(ToHex(File()), ToHex(Image({"aa", "", "cc"})));
    EXPECT_EQ(AsString(*db.ReadRecord(0, 1)), "");
}

TEST_F(PdbFileTest, DeleteMovesLaterRecordsDownAndKeepsTheOldLastEntryAsGap) {
    PdbFile db;
    OpenImage(db, Image({"aa", "bbb", "c"}));
    // The data begins at 102 and stays there, though two entries need only 94 bytes. "c" moves
    // down from 107 to 104, and the eight bytes of the old third entry become a gap.
    ASSERT_TRUE(db.DeleteRecord(1));
    // The data stays where the longer list put it: the old last entry remains in front of it.
    EXPECT_EQ(ToHex(File()), ToHex(NewHeader("Test", "TEXT", "BIBK", 2) +
                                   Hex("00 00 00 66 40 6F 80 00  00 00 00 68 40 6F 80 02"
                                       "00 00 00 6B 40 6F 80 02") +
                                   "aac"));
    EXPECT_EQ(AsString(*db.ReadRecord(0, 1)), "c");
    ASSERT_TRUE(db.DeleteRecord(1));
    ASSERT_TRUE(db.DeleteRecord(0));
    EXPECT_EQ(db.RecordCount(), 0u);
    EXPECT_EQ(File().size(), 102u);  // cut where the first record began
    db.Close();
    // A count of zero with 24 leftover bytes behind the header is still a valid database.
    ASSERT_TRUE(db.Open("\\db.pdb", PdbMode::kReadWrite));
    EXPECT_EQ(db.RecordCount(), 0u);
}

TEST_F(PdbFileTest, BatchAppendEqualsAppendingOneByOne) {
    // The empty record in the middle makes two neighbouring entries share an offset, which the
    // batch must reproduce.
    const std::vector<std::string> added = {"x", "", "yy", "zzzzzzzzzz", "w"};
    std::vector<ByteSpan> spans;
    for (const std::string& r : added) {
        // The spans only point into added, which therefore has to outlive both databases' use of
        // them.
        spans.push_back(AsBytes(r));
    }
    // Run once from a bare header and once from a database with a 13-byte gap before its data, as
    // the gap is where the two ways of appending could place data differently.
    for (const std::string& start :
         {NewHeader("Test", "TEXT", "BIBK", 0), Image({"abc"}, "GAPGAPGAPGAPG")}) {
        PdbFile one;
        OpenImage(one, start);
        for (const ByteSpan r : spans) {
            ASSERT_GE(one.AddRecord(r), 0);
        }
        const std::string oneByOne = File();
        // Closed before the same path is rewritten for the batch run.
        one.Close();

        PdbFile batch;
        OpenImage(batch, start);
        ASSERT_TRUE(batch.AddRecords(spans));
        EXPECT_EQ(ToHex(File()), ToHex(oneByOne));
        // A start of 78 bytes is the bare header and ends with the five added records. The other
        // start already holds one.
        EXPECT_EQ(batch.RecordCount(), start.size() == 78 ? 5u : 6u);
    }
}

// The writer's results match an in-place writer's on files with gaps, short data and junk.
TEST_F(PdbFileTest, EditsMatchTheInPlaceWriter) {
    struct Case {
        const char* what;
        std::string image;
    };
    // Each image puts something else between the list and the data: nothing, a gap shorter or
    // longer than one entry, or junk behind an empty database. Growing the list by eight bytes
    // meets a different layout each time.
    const Case cases[] = {
        {"contiguous", Image({"first record", "2", "third"})},
        {"two-byte gap", Image({"first record", "2", "third"}, "\xAA\xBB")},
        {"long gap", Image({"abcdefghijkl", "mn"}, "0123456789ABCDEFGHIJ")},
        {"short data", Image({"ab", "c"}, "GAPGAPGAPGA")},
        {"empty records", Image({"", "", "xyz"}, "gg")},
        {"empty with junk", NewHeader("Test", "TEXT", "BIBK", 0) + "junk bytes behind the header"},
        {"empty with little junk", NewHeader("Test", "TEXT", "BIBK", 0) + "jk"},
    };
    const std::string longRecord(300, 'L');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PdbImageModel model(std::vector<std::uint8_t>(c.image.begin(), c.image.end()));
        PdbFile db;
        OpenImage(db, c.image);
        // Called after each edit, so a failure points to the first step at which the file and the
        // model part.
        const auto same = [&] {
            const std::string want(model.Image().begin(), model.Image().end());
            EXPECT_EQ(ToHex(File()), ToHex(want));
            EXPECT_EQ(db.RecordCount(), model.Count());
        };
        model.Append(AsBytes("A1"));
        ASSERT_GE(db.AddRecord(AsBytes("A1")), 0);
        same();
        model.Insert(0, AsBytes("I0"));
        ASSERT_EQ(db.AddRecord(AsBytes("I0"), 0), 0);
        same();
        model.Insert(1, AsBytes(longRecord));
        ASSERT_EQ(db.AddRecord(AsBytes(longRecord), 1), 1);
        same();
        // Grows the 300-byte record by ten, while the next resize shrinks record 0 from two bytes
        // to one.
        model.Resize(1, 310);
        ASSERT_TRUE(db.ResizeRecord(1, 310));
        same();
        model.Resize(0, 1);
        ASSERT_TRUE(db.ResizeRecord(0, 1));
        same();
        model.Delete(1);
        ASSERT_TRUE(db.DeleteRecord(1));
        same();
        // Both sides delete their own last record, the case in which no later record has to move.
        model.Delete(model.Count() - 1);
        ASSERT_TRUE(db.DeleteRecord(db.RecordCount() - 1));
        same();
        // Empties the database from the front. Whatever the edits left behind the header is then
        // in place when "again" is appended, which must come back as index 0.
        while (model.Count() > 0) {
            model.Delete(0);
            ASSERT_TRUE(db.DeleteRecord(0));
            same();
        }
        model.Append(AsBytes("again"));
        ASSERT_EQ(db.AddRecord(AsBytes("again")), 0);
        same();
        // The object's records and a fresh open agree with the file.
        db.Close();
        ASSERT_TRUE(db.Open("\\db.pdb", PdbMode::kRead));
        EXPECT_EQ(AsString(*db.ReadRecord(0, 0)), "again");
    }
}

TEST_F(PdbFileTest, WriteRecordOverwritesInPlaceAndRefusesMoreThanTheRecord) {
    PdbFile db;
    OpenImage(db, Image({"aaaa", "bbbb"}));
    // Two bytes written to a four-byte record leave its other two as they were, giving "XYaa".
    // WriteRecord does not change a record's size, so five bytes are refused, as is index 2, which
    // equals the count.
    EXPECT_TRUE(db.WriteRecord(AsBytes("XY"), 0));
    EXPECT_TRUE(db.WriteRecord(AsBytes("WXYZ"), 1));
    EXPECT_FALSE(db.WriteRecord(AsBytes("12345"), 1));
    EXPECT_FALSE(db.WriteRecord(AsBytes("1"), 2));
    EXPECT_EQ(ToHex(File()), ToHex(Image({"XYaa", "WXYZ"})));
}

TEST_F(PdbFileTest, HeaderChangesAreWrittenByClose) {
    PdbFile db;
    OpenImage(db, Image({"a"}));
    db.SetBackupBit();
    db.SetName("Renamed");
    // The object answers with the new attributes at once, while the file's two bytes at offset 32
    // stay zero until Close.
    EXPECT_EQ(db.GetAttributes(), kPdbBackupAttribute);
    EXPECT_EQ(File().substr(32, 2), Hex("00 00"));  // not yet
    db.Close();
    const std::string file = File();
    // The name field must be ended by a NUL after the new name, and the attributes at 32 are
    // stored high byte first.
    EXPECT_EQ(file.substr(0, 8), std::string("Renamed") + '\0');
    EXPECT_EQ(file.substr(32, 2), Hex("00 08"));
    EXPECT_EQ(db.GetPath(), "");
}

TEST_F(PdbFileTest, ReadOnlyDatabasesRefuseEveryChange) {
    PdbFile db;
    const std::string image = Image({"a", "b"});
    OpenImage(db, image, PdbMode::kRead);
    // AddRecord reports failure as -1 because 0 is a valid index. A caller testing for zero would
    // misread an insert at the front.
    EXPECT_EQ(db.AddRecord(AsBytes("x")), -1);
    EXPECT_EQ(db.AddRecord(AsBytes("x"), 0), -1);
    EXPECT_FALSE(db.WriteRecord(AsBytes("x"), 0));
    EXPECT_FALSE(db.ResizeRecord(0, 4));
    EXPECT_FALSE(db.DeleteRecord(0));
    EXPECT_EQ(File(), image);
}

TEST_F(PdbFileTest, WriteModeOpensForWritingToo) {
    PdbFile db;
    // kWrite allows reading as well, as the ReadRecord below shows.
    OpenImage(db, Image({"a"}), PdbMode::kWrite);
    EXPECT_EQ(db.AddRecord(AsBytes("b")), 1);
    EXPECT_EQ(AsString(*db.ReadRecord(0, 1)), "b");
}

TEST_F(PdbFileTest, AFullDatabaseRefusesAnotherRecord) {
    PdbFile db;
    // 65535 empty records keep the image down to a header and a list. The count field has 16 bits,
    // so one more record would wrap it to 0. Append, insert and batch must each refuse.
    OpenImage(db, Image(std::vector<std::string>(kPdbMaxRecords)));
    EXPECT_EQ(db.RecordCount(), 65535u);
    EXPECT_EQ(db.AddRecord(AsBytes("x")), -1);
    EXPECT_EQ(db.AddRecord(AsBytes("x"), 3), -1);
    const ByteSpan one[] = {AsBytes("x")};
    EXPECT_FALSE(db.AddRecords(one));
    EXPECT_EQ(db.RecordCount(), 65535u);
}

// A structural change that fails leaves the file and the object as they were.
TEST_F(PdbFileTest, AFailedChangeLeavesTheDatabaseAsItWas) {
    const std::string image = Image({"one", "two", "three"});
    PdbFile db;
    OpenImage(db, image);
    // Structural changes write a temporary file beside the database first. A folder of that name
    // keeps it from being made, so each change below fails before it can touch the database.
    root.MakeFolder("db.pdb.tmp");  // in the way of the temporary file
    EXPECT_EQ(db.AddRecord(AsBytes("x")), -1);
    EXPECT_EQ(db.AddRecord(AsBytes("x"), 1), -1);
    const ByteSpan two[] = {AsBytes("x"), AsBytes("y")};
    EXPECT_FALSE(db.AddRecords(two));
    EXPECT_FALSE(db.ResizeRecord(1, 10));
    EXPECT_FALSE(db.ResizeRecord(1, 1));
    EXPECT_FALSE(db.DeleteRecord(0));
    EXPECT_EQ(File(), image);
    EXPECT_EQ(db.RecordCount(), 3u);
    EXPECT_EQ(AsString(*db.ReadRecord(0, 2)), "three");

    std::filesystem::remove(root.HostPath("db.pdb.tmp"));
    // Index 3 shows that the failed calls did not raise the object's own count.
    EXPECT_EQ(db.AddRecord(AsBytes("four")), 3);  // the object still works
    db.Close();
    ASSERT_TRUE(db.Open("\\db.pdb", PdbMode::kRead));
    EXPECT_EQ(db.RecordCount(), 4u);
    EXPECT_EQ(AsString(*db.ReadRecord(0, 0)), "one");
    // A change that succeeds must not leave its temporary file behind.
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("db.pdb.tmp")));
}

// ---- updates ----

TEST_F(PdbFileTest, AnUpdateReachesTheFileWholeWhenCommitted) {
    const std::string image = Image({"one", "two"});
    // What the same changes make of the file when made directly.
    PdbFile direct;
    OpenImage(direct, image);
    ASSERT_EQ(direct.AddRecord(AsBytes("three")), 2);
    // ReplaceRecord changes the size along with the content, here from 3 bytes to 12, which
    // WriteRecord would refuse.
    ASSERT_TRUE(direct.ReplaceRecord(AsBytes("a longer two"), 1));
    ASSERT_TRUE(direct.WriteRecord(AsBytes("ONE"), 0));
    direct.SetBackupBit();
    // Close writes the backup bit into the header, so the expected image may be read only after
    // it.
    direct.Close();
    const std::string expected = File();

    // A database opened for reading is updated through a working copy beside it.
    PdbFile db;
    OpenImage(db, image, PdbMode::kRead);
    // From here on changes are accepted although the database was opened with kRead, because they
    // go to the working copy.
    ASSERT_TRUE(db.BeginUpdate());
    EXPECT_TRUE(db.Updating());
    // Updates do not nest. A second begin is refused and the one in progress goes on.
    EXPECT_FALSE(db.BeginUpdate());
    ASSERT_EQ(db.AddRecord(AsBytes("three")), 2);
    ASSERT_TRUE(db.ReplaceRecord(AsBytes("a longer two"), 1));
    ASSERT_TRUE(db.WriteRecord(AsBytes("ONE"), 0));
    db.SetBackupBit();
    // The file keeps its old bytes during the update, while reads through the object already see
    // the new records.
    EXPECT_EQ(File(), image);
    EXPECT_EQ(AsString(*db.ReadRecord(0, 1)), "a longer two");
    ASSERT_TRUE(db.CommitUpdate());
    EXPECT_FALSE(db.Updating());
    EXPECT_EQ(ToHex(File()), ToHex(expected));
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("db.pdb.new")));
    // Still open, in the mode it was opened in.
    EXPECT_EQ(AsString(*db.ReadRecord(0, 2)), "three");
    // The permission to write ended with the commit, so the database refuses changes again, and
    // there is no update left to commit.
    EXPECT_EQ(db.AddRecord(AsBytes("x")), -1);
    EXPECT_FALSE(db.CommitUpdate());
}

TEST_F(PdbFileTest, AnUpdateNotCommittedLeavesTheFile) {
    const std::string image = Image({"one", "two"});
    PdbFile db;
    OpenImage(db, image);
    ASSERT_TRUE(db.BeginUpdate());
    ASSERT_TRUE(db.DeleteRecord(0));
    // After the delete "two" is record 0, so this writes over its first byte.
    ASSERT_TRUE(db.WriteRecord(AsBytes("T"), 0));
    // Closing with an update open drops the working copy and all the changes in it.
    db.Close();
    EXPECT_EQ(File(), image);
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("db.pdb.new")));

    // A commit whose rename fails closes the object and leaves the file.
    ASSERT_TRUE(db.Open("\\db.pdb", PdbMode::kReadWrite));
    ASSERT_TRUE(db.BeginUpdate());
    ASSERT_TRUE(db.WriteRecord(AsBytes("T"), 1));
    // The third file operation of the commit is made to fail. The number depends on the order of
    // operations in CommitUpdate, so adding or removing one there means changing it here, or the
    // fault hits another step.
    platform::SetFileFault(3, false);  // header write, flush, rename
    EXPECT_FALSE(db.CommitUpdate());
    // Cleared before the checks, which use files themselves.
    platform::ClearFileFault();
    EXPECT_FALSE(db.IsOpen());
    EXPECT_EQ(File(), image);
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("db.pdb.new")));
}

TEST_F(PdbFileTest, ANewDatabaseAppearsOnlyWithItsCommit) {
    const std::string image = Image({"one"});
    PdbFile db;
    // The database starts from an image in memory, and only the working copy exists on disk until
    // the commit.
    ASSERT_TRUE(db.BeginUpdateOfNewDatabase("\\new.pdb", AsBytes(image)));
    ASSERT_EQ(db.AddRecord(AsBytes("two")), 1);
    // GetPath gives the name the database will have, not that of its working copy.
    EXPECT_EQ(db.GetPath(), "\\new.pdb");
    db.Close();
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("new.pdb")));
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("new.pdb.new")));

    // The same object and path can be used again after an abandoned update.
    ASSERT_TRUE(db.BeginUpdateOfNewDatabase("\\new.pdb", AsBytes(image)));
    ASSERT_EQ(db.AddRecord(AsBytes("two")), 1);
    ASSERT_TRUE(db.CommitUpdate());
    db.Close();
    EXPECT_EQ(ToHex(root.ReadFile("new.pdb")), ToHex(Image({"one", "two"})));
    // Bytes that do not form a database are refused, and the refusal must not leave a working
    // copy.
    EXPECT_FALSE(db.BeginUpdateOfNewDatabase("\\bad.pdb", AsBytes("not a database")));
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("bad.pdb.new")));
}

TEST_F(PdbFileTest, DeleteFileClosesAndRemoves) {
    PdbFile db;
    OpenImage(db, Image({"a"}));
    EXPECT_TRUE(db.DeleteFile());
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(root.HostPath("db.pdb")));
    // Nothing is open any more, so a second call has no file to delete and fails.
    EXPECT_FALSE(db.DeleteFile());
}

// ---- opening ----

TEST_F(PdbFileTest, MalformedFilesAreRefused) {
    // A list of two entries takes 16 bytes. Cut to 12, it ends inside the second entry.
    const std::string list2 = Be32(94) + Be32(0) + Be32(96) + Be32(0);
    struct Case {
        const char* what;
        std::string bytes;
        bool opens;
    };
    std::string countTooLarge = Image({"ab"});
    countTooLarge[77] = 3;  // three entries need 102 bytes; the file has 88
    std::string bigCount = Image({});
    bigCount[76] = '\xFF';
    bigCount[77] = '\xFF';
    // A database opens only if its offsets start no earlier than the end of the list, do not
    // decrease, and do not pass the end of the file. With two records the list ends at 94, so an
    // offset of 90 is refused. In a 96-byte file 99 is refused, while 96 is accepted as an empty
    // last record.
    const Case cases[] = {
        {"empty file", "", false},
        {"header cut short", NewHeader("Test", "TEXT", "BIBK", 0).substr(0, 77), false},
        {"count larger than the file allows", countTooLarge, false},
        {"count of 65535 in a bare header", bigCount, false},
        {"record list cut short", NewHeader("T", "TEXT", "BIBK", 2) + list2.substr(0, 12), false},
        {"offsets out of order",
         NewHeader("T", "TEXT", "BIBK", 2) + Be32(96) + Be32(0) + Be32(94) + Be32(0) + "abcd",
         false},
        {"offset inside the header", NewHeader("T", "TEXT", "BIBK", 1) + Be32(40) + Be32(0) + "ab",
         false},
        {"offset inside the record list",
         NewHeader("T", "TEXT", "BIBK", 2) + Be32(90) + Be32(0) + Be32(96) + Be32(0) + "ab", false},
        {"offset past the end",
         NewHeader("T", "TEXT", "BIBK", 2) + Be32(94) + Be32(0) + Be32(99) + Be32(0) + "ab", false},
        {"huge offset", NewHeader("T", "TEXT", "BIBK", 1) + Be32(0xFFFFFFF0) + Be32(0) + "ab",
         false},
        {"equal offsets: empty records",
         NewHeader("T", "TEXT", "BIBK", 2) + Be32(94) + Be32(0) + Be32(94) + Be32(0) + "ab", true},
        {"last record empty at the end",
         NewHeader("T", "TEXT", "BIBK", 2) + Be32(94) + Be32(0) + Be32(96) + Be32(0) + "ab", true},
        {"a gap before the data",
         NewHeader("T", "TEXT", "BIBK", 1) + Be32(88) + Be32(0) + std::string("\0\0ab", 4), true},
        {"empty database", NewHeader("T", "TEXT", "BIBK", 0), true},
    };
    for (const Case& c : cases) {
        root.WriteFile("bad.pdb", c.bytes);
        PdbFile db;
        EXPECT_EQ(db.Open("\\bad.pdb", PdbMode::kRead), c.opens) << c.what;
        EXPECT_EQ(db.IsOpen(), c.opens) << c.what;
        // After a refused open the object acts as an empty, closed database, so the calls below
        // must fail cleanly instead of using half-read entries.
        if (!c.opens) {
            EXPECT_EQ(db.RecordCount(), 0u) << c.what;
            EXPECT_FALSE(db.ReadRecord(0, 0)) << c.what;
        }
    }
    EXPECT_TRUE(services.reporter.notices.empty());
}

TEST_F(PdbFileTest, RecordSizesComeFromTheOffsets) {
    PdbFile db;
    OpenImage(db, NewHeader("T", "TEXT", "BIBK", 3) + Be32(102) + Be32(1) + Be32(102) + Be32(2) +
                      Be32(104) + Be32(3) + "abcde");
    // A record's size is the next offset less its own: 102 to 102 gives 0 and 102 to 104 gives 2.
    // The last record runs to the end of the 107-byte file, so it has 3 bytes.
    EXPECT_EQ(db.RecordSize(0), 0u);
    EXPECT_EQ(db.RecordSize(1), 2u);
    EXPECT_EQ(db.RecordSize(2), 3u);
    EXPECT_EQ(AsString(*db.ReadRecord(0, 2)), "cde");
    EXPECT_FALSE(db.RecordSize(3));
}

TEST_F(PdbFileTest, OpenMissingFileFailsQuietly) {
    PdbFile db;
    // A full path with no file, a bare name with no module folder to find it in, and a path of 271
    // characters all fail through the return value alone. Showing a message is left to the caller.
    EXPECT_FALSE(db.Open("\\nothing.pdb", PdbMode::kRead));
    EXPECT_FALSE(db.Open("nothing", PdbMode::kRead));
    EXPECT_FALSE(db.Open("\\" + std::string(270, 'a'), PdbMode::kRead));
    EXPECT_TRUE(services.reporter.notices.empty());
    EXPECT_TRUE(services.reporter.messages.empty());
}

// ---- reading ----

TEST_F(PdbFileTest, ReadRecordEdges) {
    const std::string big(PdbFile::kMaxSlotRecord, 'B');
    PdbFile db;
    // Record 2 is exactly as large as a slot can hold and record 3 one byte larger, so both sides
    // of the limit are tried.
    OpenImage(db, Image({"", "abc", big, big + "!"}));
    EXPECT_FALSE(db.ReadRecord(0, 4));  // index = count
    EXPECT_EQ(db.SlotByteCount(0), 0u);
    // Slots run from 0 to 6: slot 6 is used below, while 7 and -1 are refused.
    EXPECT_FALSE(db.ReadRecord(7, 1));
    EXPECT_FALSE(db.ReadRecord(-1, 1));

    const auto empty = db.ReadRecord(1, 0);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(empty->data()[0], 0);  // the NUL behind the data

    const auto abc = db.ReadRecord(6, 1);
    ASSERT_TRUE(abc);
    EXPECT_EQ(AsString(*abc), "abc");
    EXPECT_EQ(abc->data()[3], 0);
    EXPECT_TRUE(db.IsSlotLoaded(6));
    EXPECT_EQ(db.SlotByteCount(6), 3u);

    const auto full =
        db.ReadRecord(2, 2);  // the largest record a slot holds, sizes above 65535 whole
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), PdbFile::kMaxSlotRecord);
    // The NUL fits behind even the largest record, so a slot needs kMaxSlotRecord + 1 bytes.
    EXPECT_EQ(full->data()[PdbFile::kMaxSlotRecord], 0);

    EXPECT_FALSE(db.ReadRecord(2, 3));  // one byte more does not fit
    // Slot 2 held record 2 until now. A failed read empties the slot, so the old record cannot be
    // taken for the one asked for.
    EXPECT_EQ(db.SlotByteCount(2), 0u);

    const std::uint8_t* buffer = abc->data();
    db.ReleaseRecord(6);
    EXPECT_FALSE(db.IsSlotLoaded(6));
    EXPECT_EQ(buffer[0], 0);  // the first byte cleared, the buffer kept
    // The slot's buffer is used again after a release. A span kept from an earlier read therefore
    // shows whatever the slot was given last.
    EXPECT_EQ(db.ReadRecord(6, 1)->data(), buffer);

    db.Close();
    EXPECT_FALSE(db.ReadRecord(6, 1));
}

// When a read fails the file is reopened, in the database's own mode, after a wait.
TEST_F(PdbFileTest, AFailedReadReopensTheFile) {
    const std::string image = Image({"hello", "world"});
    PdbFile db;
    OpenImage(db, image);
    // The open handle's file loses its records; a complete one takes its name.
    std::filesystem::rename(root.HostPath("db.pdb"), root.HostPath("old.pdb"));
    // The data starts at 94, so "hello" ends at 99 and only one byte of "world" is left at a
    // length of 100. The open handle follows the renamed file and cannot read the record whole.
    std::filesystem::resize_file(root.HostPath("old.pdb"), 100);
    root.WriteFile("db.pdb", image);

    // This call still fails. It only reopens the path, where the complete file now lies, and the
    // next read finds the record.
    EXPECT_FALSE(db.ReadRecord(0, 1));
    EXPECT_EQ(clock.Slept(), PdbFile::kReopenWaitMs);
    EXPECT_EQ(AsString(*db.ReadRecord(0, 1)), "world");
    EXPECT_TRUE(db.WriteRecord(AsBytes("WORLD"), 1));  // reopened for writing, not read-only
    EXPECT_EQ(File(), Image({"hello", "WORLD"}));
}

// Records read as one run lie in the buffer as in the file; the buffer grows but is not
// shrunk, and a run that cannot be read whole gives nothing (and does not reopen the file).
TEST_F(PdbFileTest, ARunOfRecordsIsReadInOneRead) {
    PdbFile db;
    OpenImage(db, Image({"one", "", "three", "four"}), PdbMode::kRead);
    std::vector<std::uint8_t> buffer;
    // A run is given by its first and last index, both included. The empty record 1 adds nothing,
    // so the 3 + 0 + 5 + 4 bytes come out joined.
    EXPECT_EQ(AsString(*db.ReadRecordRun(0, 3, buffer)), "onethreefour");
    EXPECT_EQ(buffer.size(), 12u);
    // The returned span, not the buffer's size, tells how long the run is: five bytes here, while
    // the buffer stays at twelve.
    EXPECT_EQ(AsString(*db.ReadRecordRun(1, 2, buffer)), "three");
    EXPECT_EQ(AsString(*db.ReadRecordRun(3, 3, buffer)), "four");
    // A run of empty records gives an empty span, which differs from the missing result of a
    // failure.
    EXPECT_EQ(AsString(*db.ReadRecordRun(1, 1, buffer)), "");
    EXPECT_EQ(buffer.size(), 12u);
    // A last index before the first is refused, and so is one equal to the count.
    EXPECT_FALSE(db.ReadRecordRun(2, 1, buffer));
    EXPECT_FALSE(db.ReadRecordRun(3, 4, buffer));

    const std::string big(PdbFile::kMaxSlotRecord + 1, 'x');
    PdbFile large;
    root.WriteFile("large.pdb", Image({"a", big}));
    ASSERT_TRUE(large.Open("\\large.pdb", PdbMode::kRead));
    EXPECT_EQ(AsString(*large.ReadRecordRun(0, 0, buffer)), "a");
    // Record 1 is one byte over kMaxSlotRecord, so runs are bound by a limit too, although they do
    // not use the slots.
    EXPECT_FALSE(large.ReadRecordRun(0, 1, buffer));

    // The data starts at 110, and the ten bytes kept end after "onethreefo". The run of all four
    // records needs twelve bytes and fails, while records 0 and 1 need only three.
    std::filesystem::resize_file(root.HostPath("db.pdb"), 78 + 8 * 4 + 10);
    EXPECT_FALSE(db.ReadRecordRun(0, 3, buffer));
    EXPECT_EQ(AsString(*db.ReadRecordRun(0, 1, buffer)), "one");
    // No wait means no reopening, unlike a failed ReadRecord.
    EXPECT_EQ(clock.Slept(), 0u);
}

// ---- module paths ----

TEST_F(PdbFileTest, CandidatesInOrder) {
    services.folders.databaseDir = "\\Modules\\";
    root.MakeFolder("Storage Card");
    root.MakeFolder("Storage Card2");
    root.WriteFile("Storage Card2/BiblePath.ini", "Bible");
    // The scan has to follow the making of the card folders and BiblePath.ini, since it records
    // what it finds at that moment.
    ModulePathList::Instance().ScanStorageCards();
    ModuleFolderList::Instance().Add("\\Bible\\");
    // Without a leading '\' and with a doubled one inside. The candidates show it joined to each
    // card with single separators, and kept relative in its plain form.
    ModuleFolderList::Instance().Add("Extra\\\\Sub");

    // The database folder comes first, then "\My Documents\Bible\". After these each module folder
    // in turn gives its copies on the cards and then itself. The card paths use '\' and the others
    // '/'.
    EXPECT_EQ(PdbFile::ModulePathCandidates("Genesis", "", services.folders.databaseDir),
              (std::vector<std::string>{
                  "/Modules/Genesis.pdb",
                  "/My Documents/Bible/Genesis.pdb",
                  "\\Storage Card\\Bible\\Genesis.pdb",
                  // "\Storage Card2\Bible\" is named by that card's BiblePath.ini: skipped
                  "/Bible/Genesis.pdb",
                  "\\Storage Card\\Extra\\Sub\\Genesis.pdb",
                  "\\Storage Card2\\Extra\\Sub\\Genesis.pdb",
                  "Extra/Sub/Genesis.pdb",
              }));
}

TEST_F(PdbFileTest, CandidateSuffixRules) {
    ModuleFolderList::Instance().Add("\\Bible\\");
    root.MakeFolder("Storage Card");
    ModulePathList::Instance().ScanStorageCards();
    struct Case {
        std::string_view name;
        std::string_view suffix;
        std::string_view plain;  // the "\Bible\" candidate
        std::string_view card;   // the storage card's copy of it
    };
    // ".pdb" is added unless the name with its suffix already ends in a known extension. ".PDB"
    // counts as one but ".Wav" does not, and "songogg" has no dot, so it gets ".pdb". "Clip.wav"
    // stays as it is in the plain folder, while its card copy becomes "Clip.wav.pdb".
    const Case cases[] = {
        {"Clip.wav", "", "/Bible/Clip.wav", "\\Storage Card\\Bible\\Clip.wav.pdb"},
        {"Song.ogg", "", "/Bible/Song.ogg", "\\Storage Card\\Bible\\Song.ogg"},
        {"Song", ".ogg", "/Bible/Song.ogg", "\\Storage Card\\Bible\\Song.ogg"},
        {"Book.PDB", "", "/Bible/Book.PDB", "\\Storage Card\\Bible\\Book.PDB"},
        {"Tool.prc", "", "/Bible/Tool.prc", "\\Storage Card\\Bible\\Tool.prc"},
        {"Book", "_1", "/Bible/Book_1.pdb", "\\Storage Card\\Bible\\Book_1.pdb"},
        {"songogg", "", "/Bible/songogg.pdb", "\\Storage Card\\Bible\\songogg.pdb"},
        {"Clip.Wav", "", "/Bible/Clip.Wav.pdb", "\\Storage Card\\Bible\\Clip.Wav.pdb"},
    };
    for (const Case& c : cases) {
        const auto candidates =
            PdbFile::ModulePathCandidates(c.name, c.suffix, services.folders.databaseDir);
        // The database folder, "\My Documents\Bible\", the card's copy and the plain folder, which
        // puts the last two at the indexes checked below.
        ASSERT_EQ(candidates.size(), 4u);
        EXPECT_EQ(candidates[2], c.card) << c.name;
        EXPECT_EQ(candidates[3], c.plain) << c.name;
    }
}

TEST_F(PdbFileTest, ResolveFindsTheFirstExistingCandidate) {
    services.folders.databaseDir = "\\Modules";
    root.WriteFile("My Documents/Bible/Genesis.pdb", Image({"a"}));
    std::string path;
    // Only in "\My Documents\Bible\": the second candidate, with '/' and ".pdb".
    EXPECT_TRUE(PdbFile::ResolveModulePath(path, "Genesis", "", services.folders.databaseDir));
    EXPECT_EQ(path, "/My Documents/Bible/Genesis.pdb");
    // The DbDir folder comes first, and was put in the empty module folder list.
    EXPECT_EQ(ModuleFolderList::Instance().Folders(), std::vector<std::string>{"\\Modules"});
    // Written in another case on purpose, since the look-up of "/Modules/Genesis.pdb" must find it
    // all the same.
    root.WriteFile("modules/genesis.PDB", Image({"b"}));
    EXPECT_TRUE(PdbFile::ResolveModulePath(path, "Genesis", "", services.folders.databaseDir));
    EXPECT_EQ(path, "/Modules/Genesis.pdb");

    // A card's copy of a module folder.
    ModuleFolderList::Instance().Add("\\Library\\");
    root.WriteFile("Storage Card/Library/Exodus.pdb", Image({"c"}));
    // Writing the file created the card's folder, so the scan can only find the card now.
    ModulePathList::Instance().ScanStorageCards();
    EXPECT_TRUE(PdbFile::ResolveModulePath(path, "Exodus", "", services.folders.databaseDir));
    EXPECT_EQ(path, "\\Storage Card\\Library\\Exodus.pdb");

    // Not found: the last candidate.
    EXPECT_FALSE(PdbFile::ResolveModulePath(path, "Missing", ".pdb", services.folders.databaseDir));
    EXPECT_EQ(path, "/Library/Missing.pdb");
}

TEST_F(PdbFileTest, BareNamesOpenThroughTheModuleFolders) {
    services.folders.databaseDir = "\\Modules\\";
    root.WriteFile("Modules/Psalms.pdb", Image({"song"}));
    // A bare name can only be looked up with the folders given here. The default-constructed
    // objects in other tests are used with full paths.
    PdbFile db(services.folders);
    EXPECT_TRUE(db.ModuleFileExists("Psalms"));
    // The check stores the path it found in the closed object, and does so for a failed search
    // too.
    EXPECT_EQ(db.GetPath(), "/Modules/Psalms.pdb");
    EXPECT_FALSE(db.ModuleFileExists("Proverbs"));
    EXPECT_EQ(db.GetPath(), "/Modules/Proverbs.pdb");  // the path tried
    ASSERT_TRUE(db.Open("Psalms", PdbMode::kRead));
    EXPECT_EQ(AsString(*db.ReadRecord(0, 0)), "song");
    EXPECT_FALSE(db.ModuleFileExists("Proverbs"));
    EXPECT_EQ(db.GetPath(), "/Modules/Psalms.pdb");  // an open database keeps its path

    // Create resolves a bare name to the last candidate when it finds no file.
    db.Close();
    // The first search put the database folder in the empty folder list, so it is also the last
    // candidate and the new file is made there.
    ASSERT_TRUE(db.Create("Proverbs", 1, 2));
    EXPECT_TRUE(std::filesystem::exists(root.HostPath("Modules/Proverbs.pdb")));
    // The resolved path uses '/', and the header name is taken from behind a '\', so the name
    // field stays empty.
    EXPECT_EQ(root.ReadFile("Modules/Proverbs.pdb").substr(0, 4),
              std::string(4, '\0'));  // '/' paths name no file
}

// ---- inflate ----

std::string Deflate(std::string_view text, int windowBits) {
    // windowBits is the base-two logarithm of the window size, so 14 means 16 KB and 15 means 32
    // KB. It is a parameter so that the test can make a stream with too large a window.
    z_stream s{};
    EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // The 64 spare bytes cover the zlib header, the checksum and text that does not shrink, so a
    // single deflate call can finish the stream.
    std::string out(text.size() + 64, '\0');
    s.next_in = reinterpret_cast<const Bytef*>(text.data());
    s.avail_in = static_cast<uInt>(text.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

TEST_F(PdbFileTest, InflateRecord) {
    const std::string text = "In the beginning was the Word, and the Word was with God.";
    // Filled with 'x' so that the string comparison passes only if InflateRecord writes the
    // closing NUL itself.
    std::vector<char> out(100, 'x');
    std::size_t produced = 0;
    // A failure leaves its text in the owner's text buffer.
    std::span<char> errors(services.buffers.text);
    EXPECT_EQ(InflateRecord(AsBytes(Deflate(text, 14)), out, 90, errors, &produced), 0);
    EXPECT_EQ(produced, text.size());
    EXPECT_STREQ(out.data(), text.c_str());

    const auto textBuffer = [&] { return std::string(services.buffers.text.data()); };
    EXPECT_LT(InflateRecord(AsBytes("not a zlib stream"), out, 90, errors), 0);
    EXPECT_EQ(textBuffer(), "de-comp error");

    // Emptied so that the next check cannot pass on the text left by the failure before it.
    services.buffers.text[0] = '\0';
    EXPECT_EQ(InflateRecord(AsBytes(Deflate(text, 14)), out, 10, errors), Z_BUF_ERROR);  // no room
    EXPECT_EQ(textBuffer(), "de-comp error");

    const std::string cut = Deflate(text, 14);
    // Half a stream runs out of input before its end, which gives the same code as running out of
    // room.
    EXPECT_EQ(InflateRecord(AsBytes(cut.substr(0, cut.size() / 2)), out, 90, errors), Z_BUF_ERROR);
    // The stream's header declares its window size, and one above what the inflater was set up for
    // is an error even when the text is short.
    EXPECT_LT(InflateRecord(AsBytes(Deflate(text, 15)), out, 90, errors), 0);  // too large a window

    // The NUL always fits: a capacity beyond the destination is cut to it.
    std::vector<char> small(text.size() + 1);
    EXPECT_EQ(InflateRecord(AsBytes(Deflate(text, 14)), small, 16380, errors), 0);
    EXPECT_EQ(small.back(), '\0');
    std::vector<char> tooSmall(text.size());
    EXPECT_EQ(InflateRecord(AsBytes(Deflate(text, 14)), tooSmall, 16380, errors), Z_BUF_ERROR);
}

// ---- direct readers ----

TEST_F(PdbFileTest, TypeAndCreatorFromTheHeader) {
    root.WriteFile("db.pdb", Image({"a"}));
    std::uint32_t type = 7;
    // The creator is the return value and the type comes back through the reference.
    EXPECT_EQ(ReadPdbTypeAndCreator("\\db.pdb", type), FourCharCode("BIBK"));
    EXPECT_EQ(type, FourCharCode("TEXT"));
    // The type field covers bytes 60 to 63, so a file of 62 bytes supplies half of it. The creator
    // lies wholly past the end, which makes the result 0 although type has been set.
    root.WriteFile("short.pdb", std::string(62, 'x'));
    EXPECT_EQ(ReadPdbTypeAndCreator("\\short.pdb", type), 0u);
    EXPECT_EQ(type, 0x78780000u);  // bytes past the end read as zeros
    type = 7;
    EXPECT_EQ(ReadPdbTypeAndCreator("\\missing.pdb", type), 0u);
    // A file that cannot be opened leaves type alone, so a caller should check the result before
    // using it.
    EXPECT_EQ(type, 7u);
}

TEST_F(PdbFileTest, RecordCountDirect) {
    root.WriteFile("db.pdb", Image({"a", "b", "c"}));
    EXPECT_EQ(ReadPdbRecordCountDirect("\\db.pdb", services), 3u);
    EXPECT_TRUE(services.reporter.notices.empty());

    EXPECT_EQ(ReadPdbRecordCountDirect("\\missing.pdb", services), 0u);
    root.WriteFile("short.pdb", std::string(50, 'x'));
    EXPECT_EQ(ReadPdbRecordCountDirect("\\short.pdb", services), 0u);
    std::string tooMany = Image({"a"});
    // Nine entries would end at 150, but the file has 87 bytes. The count is checked against the
    // file before it is returned.
    tooMany[77] = 9;
    root.WriteFile("many.pdb", tooMany);
    EXPECT_EQ(ReadPdbRecordCountDirect("\\many.pdb", services), 0u);
    EXPECT_EQ(services.reporter.notices,
              (std::vector<std::string>{
                  "[e0005] Cannot open file: \\missing.pdb \nCheck for new files "
                  "at: \n\nhttps://downloads.test/modules",
                  "[e0006] Cannot read file: \\short.pdb",
                  "[e0006] Cannot read file: \\many.pdb",
              }));

    services.reporter.notices.clear();
    // Quiet look-ups silence both the open and the read failure here, while ReadPdbRecordDirect
    // silences only the open failure.
    services.panes.lookupQuiet = true;
    EXPECT_EQ(ReadPdbRecordCountDirect("\\missing.pdb", services), 0u);
    EXPECT_EQ(ReadPdbRecordCountDirect("\\short.pdb", services), 0u);
    EXPECT_TRUE(services.reporter.notices.empty());
}

TEST_F(PdbFileTest, RecordDirect) {
    const std::string big(20000, 'G');
    root.WriteFile("db.pdb", Image({"first", "", big, "last"}));
    auto read = ReadPdbRecordDirect("\\db.pdb", true, 0, services);
    ASSERT_TRUE(read);
    EXPECT_EQ(AsString(*read), "first");
    // The result lies in the services' shared record buffer, so the next direct read overwrites
    // it. A caller that needs two records must copy the first.
    EXPECT_EQ(read->data(), services.buffers.record.data());
    EXPECT_TRUE(ReadPdbRecordDirect("\\db.pdb", true, 1, services)->empty());
    // A record longer than the limit is cut without a failure or a notice, so the caller gets a
    // size of 16380 instead of 20000.
    EXPECT_EQ(ReadPdbRecordDirect("\\db.pdb", true, 2, services)->size(),
              16380u);  // at most 16380 bytes
    EXPECT_EQ(AsString(*ReadPdbRecordDirect("\\db.pdb", true, 3, services)), "last");
    EXPECT_TRUE(services.reporter.notices.empty());

    // A next offset of 0 means "to the end of the file".
    std::string zeroNext = Image({"ab", "cd"});
    // Offset 86 is the start of the second entry, 78 + 8. Its offset field becomes 0, and record 0
    // then runs from 94 to the end of the file.
    zeroNext.replace(86, 4, std::string(4, '\0'));
    root.WriteFile("zero.pdb", zeroNext);
    EXPECT_EQ(AsString(*ReadPdbRecordDirect("\\zero.pdb", true, 0, services)), "abcd");
}

TEST_F(PdbFileTest, RecordDirectReportsFailures) {
    root.WriteFile("db.pdb", Image({"a", "b"}));
    root.WriteFile("short.pdb", std::string(40, 'x'));
    std::string badOffset = Image({"a", "b"});
    // Record 0 is to end and record 1 to begin at 5000, far past the end of the file, so neither
    // can be read.
    badOffset.replace(86, 4, Be32(5000));
    root.WriteFile("bad.pdb", badOffset);

    EXPECT_FALSE(ReadPdbRecordDirect("\\missing.pdb", true, 0, services));
    EXPECT_FALSE(ReadPdbRecordDirect("\\db.pdb", true, 2, services));  // index = count
    EXPECT_FALSE(ReadPdbRecordDirect("\\short.pdb", true, 0, services));
    EXPECT_FALSE(
        ReadPdbRecordDirect("\\bad.pdb", true, 0, services));  // its end lies past the file
    EXPECT_FALSE(ReadPdbRecordDirect("\\bad.pdb", true, 1, services));
    // One notice for each failed call, in the order of the calls. A file that cannot be opened
    // gets another code and text than one that opens but cannot be read.
    EXPECT_EQ(services.reporter.notices,
              (std::vector<std::string>{
                  "[e0007] Cannot open file: '\\missing.pdb' \n\nCheck for new "
                  "files at: \nhttps://downloads.test/modules",
                  "[e0008] cannot read file: '\\db.pdb'",
                  "[e0008] cannot read file: '\\short.pdb'",
                  "[e0008] cannot read file: '\\bad.pdb'",
                  "[e0008] cannot read file: '\\bad.pdb'",
              }));

    // Without show-errors nothing is shown.
    services.reporter.notices.clear();
    EXPECT_FALSE(ReadPdbRecordDirect("\\missing.pdb", false, 0, services));
    EXPECT_FALSE(ReadPdbRecordDirect("\\db.pdb", false, 5, services));
    EXPECT_TRUE(services.reporter.notices.empty());

    // Quiet look-ups silence the open failure only.
    services.panes.lookupQuiet = true;
    EXPECT_FALSE(ReadPdbRecordDirect("\\missing.pdb", true, 0, services));
    EXPECT_TRUE(services.reporter.notices.empty());
    services.panes.lookupQuiet = false;

    // A script that suppresses messages silences failed record reads, not a bad header.
    services.reporter.scriptSuppresses = true;
    EXPECT_FALSE(ReadPdbRecordDirect("\\db.pdb", true, 9, services));
    EXPECT_FALSE(ReadPdbRecordDirect("\\bad.pdb", true, 0, services));
    EXPECT_TRUE(services.reporter.notices.empty());
    // The same switch does not cover a file too short for its header, so this failure is still
    // shown.
    EXPECT_FALSE(ReadPdbRecordDirect("\\short.pdb", true, 0, services));
    EXPECT_EQ(services.reporter.notices,
              std::vector<std::string>{"[e0008] cannot read file: '\\short.pdb'"});
}

}  // namespace
}  // namespace kel
