/*
 * Writes small module files into a temporary device root, opens them with a ModuleDocument, and
 * checks how references, words, dates and text positions are turned into each other. The builder
 * functions supply three layouts: a key-index stream with a location index, a location index
 * alone, and an indexed TOC with a verse index and title group. The fixture writes and opens a
 * module, and the tests then call the document with tables of cases. Some tests zero records of
 * the open file to show which answers come from a cache, and others plant wrong counts or cut
 * records, for which a look-up must give "not found" or ignore the damaged part.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "store/text_helpers.h"
#include "tools/module_builder/module_index_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::BuildKeyIndexStream;
using builder::BuildLocationIndex;
using builder::IndexedModuleBuilder;
using builder::MakeTocItem;
using builder::ModuleHeaderBuilder;
using builder::TocItem;
using builder::VerseIndexBook;
using builder::VerseIndexBuilder;
using KeyStep = ModuleDocument::KeyStep;
using PositionMode = ModuleDocument::PositionMode;
using PositionReference = ModuleDocument::PositionReference;

// Bit 4 of the header's secondFlags. WithLocationIndex sets it beside the index records it adds,
// so the modules made there announce their location index in the header.
constexpr std::uint16_t kLocationIndexFlag = 1u << 4;

// Personal notes for the tests: a note record per verse; records 0 and 5 hold no note.
class FakeNotes : public NoteLookup {
public:
    // The pane is noted and the database marked open even when available is false, so a test can
    // make the opening fail and still see that it was tried.
    bool OpenNotes(int pane) override {
        openedPane = pane;
        open = true;
        return available;
    }
    // A verse without an entry in the map gives record 0, which means "no note" just as a stored 5
    // does. Tests therefore list only the verses they care about.
    std::uint16_t NoteRecord(std::uint16_t book, std::uint16_t chapter,
                             std::uint16_t verse) override {
        const auto found = records.find({book, chapter, verse});
        return found != records.end() ? found->second : std::uint16_t{0};
    }
    void CloseNotes() override { open = false; }

    std::map<std::tuple<int, int, int>, std::uint16_t> records;
    bool available = true;
    bool open = false;
    // Starts at -2, a pane that none of the tests passes, so a look-up that forgot to open the
    // notes cannot match the expected pane by chance.
    int openedPane = -2;
};

class NotesServices : public FakeServices {
public:
    // userData belongs to the base class and keeps a plain pointer to the member below. Members
    // are constructed before this body runs, and the pointer holds as long as this object stays
    // where it is.
    NotesServices() { userData.notes = &notes; }
    FakeNotes notes;
};

// Measures word offsets as a fixed character count and records what it was asked.
class FakeSearchEngine : public ModuleSearchEngine {
public:
    void UnloadDictionaries() override {}
    std::optional<std::size_t> MeasureRecordText(std::uint16_t record, std::uint16_t textIndex,
                                                 std::size_t byteLimit) override {
        calls.push_back({record, textIndex, byteLimit});
        return result;
    }
    std::vector<std::tuple<std::uint16_t, std::uint16_t, std::size_t>> calls;
    // What the next measurement answers. Setting it to nullopt plays an engine that cannot measure
    // the text, for which the document is expected to give offset 0.
    std::optional<std::size_t> result = 123;
};

// The arguments put the reference first and the position last, while the entry itself stores
// record and offset first. Verse(1, 1, 2, 40, 30) is verse 1.1.2 at record 40, offset 30.
TocRecordEntry Verse(std::uint8_t book, std::uint8_t chapter, std::uint8_t verse,
                     std::uint16_t record, std::uint16_t offset) {
    return {record, offset, 3, book, chapter, verse, 0, 0};
}

TocItem Item(const TocRecordEntry& entry) { return {entry, {}}; }

// A module with a location index of these entries, two a record, and no key stream.
IndexedModuleBuilder WithLocationIndex(const std::vector<LocationIndexEntry>& entries) {
    // The module gets a single text record of one byte, so positions such as record 40 name
    // records that the file does not have. That is enough here, because the look-ups return stored
    // positions and do not read the text there.
    IndexedModuleBuilder module;
    module.header.secondFlags = kLocationIndexFlag;
    // Two entries a record make even these short indexes span several records: five entries fill
    // three records, so a scan has to carry what it found across record borders.
    module.locationIndex = BuildLocationIndex(entries, 2);
    module.textRecords = {{'t'}};
    return module;
}

// A Bible whose group A is a key-index stream (three verses a record), with a location index.
IndexedModuleBuilder KeyStreamBible() {
    // The location index lists fewer verses than the stream on purpose. A hit for 1.1.2 can come
    // only from the stream, and a hit for "grace" only from the location index, so the tests can
    // tell which of the two answered.
    IndexedModuleBuilder module =
        WithLocationIndex({{"1.1.1", 40, 0}, {"grace", 43, 10}, {"2.1.1", 42, 0}});
    // Three verses a record split the seven into 1.1.1 to 1.1.3, then 1.2.1, 1.2.2 and 2.1.1, then
    // 2.1.2 alone. Book 2 thus crosses a record border, and the last record is only partly filled.
    module.groupA = BuildKeyIndexStream({{1, 1, 1, 40, 0},
                                         {1, 1, 2, 40, 50},
                                         {1, 1, 3, 40, 90},
                                         {1, 2, 1, 41, 0},
                                         {1, 2, 2, 41, 40},
                                         {2, 1, 1, 42, 0},
                                         {2, 1, 2, 42, 30}},
                                        3);
    return module;
}

// A module with a location index only (no key stream): verse entries with a word entry among
// them.
IndexedModuleBuilder LocationIndexModule() {
    // At two entries a record, "intro" opens the second index record, after 1.1.1 and 1.1.2 in the
    // first. A search for a position past offset 70 of record 40 must remember 1.1.2 while it
    // reads on.
    return WithLocationIndex({{"1.1.1", 40, 0},
                              {"1.1.2", 40, 50},
                              {"intro", 40, 70},
                              {"1.2.1", 41, 0},
                              {"2.1.1", 42, 0}});
}

// The verse index of an indexed-TOC document: two books, two records per block, a jump table.
VerseIndexBuilder TwoBookVerseIndex() {
    VerseIndexBuilder index;
    // The 7 equals the entries that are not skipped: five in book 1 and two in book 2. Keep it in
    // step with the lists below, since several tests expect these counts back.
    index.info.counts = {2, 7, 0, 0};
    index.info.recordsPerBlock = 2;
    // Built as verse 9 and then given the skipped chapter mark. It lies at offset 35, between
    // 1.1.2 at 30 and 1.1.4 at 80, so a look-up that failed to skip it would answer with 35.
    TocRecordEntry skipped = Verse(1, 1, 9, 40, 35);
    skipped.chapter = TocRecordEntry::kSkippedChapter;
    index.books.push_back(
        {MakeTocItem({40, 0, 1, 1, 0, 0, 0, 2}, "Gen", "Genesis", "The first book"),
         {Item(Verse(1, 1, 1, 40, 0)), Item(Verse(1, 1, 2, 40, 30)), Item(skipped),
          Item(Verse(1, 1, 4, 40, 80)), Item(Verse(1, 2, 1, 41, 0)),
          Item(Verse(1, 2, 2, 41, 20))}});
    index.books.push_back({MakeTocItem({42, 0, 1, 2, 0, 0, 0, 1}, "Exo", "Exodus", "The second"),
                           {Item(Verse(2, 1, 1, 42, 0)), Item(Verse(2, 1, 2, 42, 40))}});
    return index;
}

// An indexed-TOC document (sub-version 9): group A the verse index, group C two title records
// and two position records (the last of which the look-ups never read).
IndexedModuleBuilder IndexedTocModule(const VerseIndexBuilder& index = TwoBookVerseIndex()) {
    // No location index flag is set and no location index is added, so a verse found in this
    // module must have come from the verse index in group A.
    IndexedModuleBuilder module;
    module.header.subVersion = 9;
    module.groupA = index.Build(module.GroupAFirst());
    module.groupC = {builder::BuildTitleRecord({{40, 0, 44, 0}}), builder::BuildTitleRecord({}),
                     builder::BuildPositionRecord({{40, 0}, {40, 30}, {41, 0}, {42, 0}}),
                     builder::BuildPositionRecord({{50, 0}})};
    module.textRecords = {{'t'}};
    return module;
}

// A reference to look up, and where a look-up finds it.
struct LocateCase {
    // For cases with found set to false the record and offset are placeholders of zero and are not
    // compared.
    std::uint16_t book, chapter, verse;
    bool found;
    std::uint16_t record, offset;
};

using Locate = bool (ModuleDocument::*)(std::uint16_t, std::uint16_t, std::uint16_t,
                                        LocationIndexEntry&);

// Takes the look-up as a member pointer so that the key stream and the verse index run through the
// same loop. Each case starts from a fresh entry, and EXPECT lets the later cases run after one
// has failed.
void ExpectLocated(ModuleDocument& doc, Locate locate, std::span<const LocateCase> cases) {
    for (const LocateCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.book) + ":" + std::to_string(c.chapter) + ":" +
                     std::to_string(c.verse));
        LocationIndexEntry entry;
        EXPECT_EQ((doc.*locate)(c.book, c.chapter, c.verse, entry), c.found);
        if (c.found) {
            EXPECT_EQ(entry.record, c.record);
            EXPECT_EQ(entry.offset, c.offset);
        }
    }
}

// The members at the end depend on their order. The document holds a reference to the services, so
// it comes after them, and because destruction runs backwards the document goes first, then the
// services, and the temporary root last.
class ModuleLocationsTest : public ::testing::Test {
protected:
    // Writes the module at "\<name>" and opens it.
    void Open(const IndexedModuleBuilder& module, std::string_view name = "Locations.pdb") {
        // A test that opens several modules gives each its own name, because the document may
        // still have the earlier file open while the next one is written. A failed ASSERT here
        // ends this helper but not the test that called it.
        path_ = Concat({"\\", name});
        ASSERT_TRUE(module.Write(path_));
        ASSERT_TRUE(doc_.Open(path_)) << services_.reporter.messages.size();
    }
    // Writes the module's records with record 0 replaced by the header given, and opens it.
    void OpenWithHeader(const IndexedModuleBuilder& module, const ModuleHeaderBuilder& header,
                        std::string_view name) {
        // The builder would lay out a header that fits its records. Swapping record 0 afterwards
        // lets a test state counts that disagree with the records that follow it.
        std::vector<builder::IndexRecord> records = module.Build();
        records[0] = header.Build();
        builder::PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
        for (auto& record : records) {
            pdb.AddRecord(std::move(record));
        }
        path_ = Concat({"\\", name});
        ASSERT_TRUE(pdb.Write(path_));
        ASSERT_TRUE(doc_.Open(path_));
    }
    // Overwrites a record of the open document's file with zeros, in place, so that only what
    // the document cached still answers from the old bytes.
    void ZeroRecord(std::uint32_t index) {
        // A second PdbFile finds where the record lies in the file and how long it is. It is
        // closed before the same file is opened for writing, and the document under test keeps its
        // own file open throughout.
        PdbFile file;
        ASSERT_TRUE(file.Open(path_, PdbMode::kRead));
        const auto entry = file.RecordEntry(index);
        const auto size = file.RecordSize(index);
        ASSERT_TRUE(entry && size);
        file.Close();
        // Opening for both input and output keeps the file's contents, where output alone would
        // cut it to nothing. HostPath is given the path without its leading backslash, and binary
        // mode writes the zeros unchanged.
        std::fstream out(root_.HostPath(path_.substr(1)),
                         std::ios::in | std::ios::out | std::ios::binary);
        out.seekp(entry->offset);
        const std::string zeros(*size, '\0');
        out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
        ASSERT_TRUE(out.good());
    }

    platform::TempDeviceRoot root_;
    NotesServices services_;
    ModuleDocument doc_{services_};
    std::string path_;
};

// ---- Keys and dates -----------------------------------------------------------------------------

TEST(ModuleLocationKeys, FormatRecordKeyWritesTheNoChapterAndNoVerseMarksAsZero) {
    // 155 in the chapter and 203 in the verse are the marks for "none". Each is replaced on its
    // own, as the last case shows: chapter 155 with verse 7 becomes "40,0.7". Note the comma after
    // the book, which the dotted verse keys do not have.
    EXPECT_EQ(ModuleDocument::FormatRecordKey(5, 155, 203), "5,0.0");
    EXPECT_EQ(ModuleDocument::FormatRecordKey(66, 155, 203), "66,0.0");
    EXPECT_EQ(ModuleDocument::FormatRecordKey(1, 2, 3), "1,2.3");
    EXPECT_EQ(ModuleDocument::FormatRecordKey(40, 155, 7), "40,0.7");
}

TEST(ModuleLocationKeys, DateKeys) {
    struct Case {
        std::string_view key;
        bool accepted;
        int month;
        int day;
    };
    // An accepted key is "date_" in lower case, four digits for month and day, and at most one
    // closing "a" or "p". February 29 passes because the key has no year to check it against. A
    // letter among the digits or a second closing letter spoils the key.
    const Case cases[] = {
        {"date_0229p", true, 2, 29}, {"date_1231a", true, 12, 31}, {"date_0101", true, 1, 1},
        {"date_02", false, 0, 0},    {"date_0229x", false, 0, 0},  {"date_0229pa", false, 0, 0},
        {"date_02a9", false, 0, 0},  {"Date_0229", false, 0, 0},   {"date_", false, 0, 0},
        {"1.2.3", false, 0, 0},
    };
    for (const Case& c : cases) {
        int month = 0;
        int day = 0;
        EXPECT_EQ(ParseDateRecordName(c.key, month, day), c.accepted) << c.key;
        if (c.accepted) {
            EXPECT_EQ(month, c.month) << c.key;
            EXPECT_EQ(day, c.day) << c.key;
        }
    }
}

// A verse key is three runs of digits parted by two dots, with nothing after them. In the last
// case 28 ones and ".2.3" make exactly 32 characters, so the "x" is the 33rd and is not looked at.
TEST(ModuleLocationKeys, VerseKeyTest) {
    EXPECT_TRUE(IsVerseKeyText("1.2.3"));
    EXPECT_TRUE(IsVerseKeyText("12.150.176"));
    EXPECT_FALSE(IsVerseKeyText("1.2"));
    EXPECT_FALSE(IsVerseKeyText("1.2.3.4"));
    EXPECT_FALSE(IsVerseKeyText("1.2.3a"));
    EXPECT_FALSE(IsVerseKeyText("date_0101"));
    EXPECT_FALSE(IsVerseKeyText(""));
    // Only the first 32 characters count.
    EXPECT_TRUE(IsVerseKeyText(std::string(28, '1') + ".2.3x"));
}

// ---- Index records ------------------------------------------------------------------------------

TEST(ModuleIndexRecords, TocInfoRecordReadsCountsRAndTheJumpTable) {
    builder::TocInfoBuilder info;
    info.counts = {1, 2, 3, 4};
    info.recordsPerBlock = 3;
    info.jumpTable = {{7, 1, 1, 0}, {9, 2, 1, 0}};
    info.topEntries = {MakeTocItem({40, 0, 1, 1, 0, 0, 0, 0}, "a", "b", "c")};
    const auto record = info.Build();
    const auto parsed = TocInfoRecord::Parse(record);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->counts, (std::array<std::uint16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(parsed->recordsPerBlock, 3);
    EXPECT_EQ(parsed->headerEntries, 81);  // the header takes in the top-level entries
    EXPECT_EQ(parsed->jumpTable, info.jumpTable);
    ASSERT_EQ(parsed->topEntries.size(), 1u);
    // An entry carries only the place of its text, so the record's bytes must be passed in with
    // it. The three strings come back joined by bars after two leading numbers.
    EXPECT_EQ(TocEntryText(record, parsed->topEntries[0]), "0|0|a|b|c>");
}

TEST(ModuleIndexRecords, AJumpTableOfMoreThan90EntriesOrPastTheRecordReadsAsNone) {
    for (const std::size_t entries : {90u, 91u}) {
        builder::TocInfoBuilder info;
        info.jumpTable.assign(entries, JumpTableEntry{5, 1, 1, 0});
        const auto parsed = TocInfoRecord::Parse(info.Build());
        ASSERT_TRUE(parsed);
        // With 91 entries the record still parses and just reports an empty table. A reader must
        // therefore take an empty table as "scan from the start" and not as an error.
        EXPECT_EQ(parsed->jumpTable.size(), entries == 90 ? 90u : 0u);
    }
    // A count of 60 in a record cut short after 120 bytes.
    builder::TocInfoBuilder info;
    // Lowered so that the shortened record still passes the check on its header entries. The
    // stated jump count is then the one thing that does not fit, and it costs the table but not
    // the whole record.
    info.headerEntries = 10;
    info.jumpTable = {{5, 1, 1, 0}};
    info.jumpCount = 60;
    auto record = info.Build();
    record.resize(120);
    const auto parsed = TocInfoRecord::Parse(record);
    ASSERT_TRUE(parsed);
    EXPECT_TRUE(parsed->jumpTable.empty());
}

TEST(ModuleIndexRecords, MalformedTocRecordsAreRefused) {
    // Begins with a record that parses, then spoils one field at a time, so each refusal has a
    // single cause.
    builder::TocInfoBuilder info;
    EXPECT_TRUE(TocInfoRecord::Parse(info.Build()));
    info.headerEntries = 0;
    EXPECT_FALSE(TocInfoRecord::Parse(info.Build()));
    info.headerEntries = 500;  // past the record's entries
    EXPECT_FALSE(TocInfoRecord::Parse(info.Build()));
    EXPECT_FALSE(ReadTocEntries(info.Build()));
    // Hands the header count back to the builder before the next field is spoiled; otherwise the
    // bad 500 would still explain the refusal.
    info.headerEntries.reset();
    info.recordsPerBlock = 0;
    EXPECT_FALSE(TocInfoRecord::Parse(info.Build()));
    // Not marked: not an info record.
    EXPECT_FALSE(TocInfoRecord::Parse(builder::BuildTocRecord({Item(Verse(1, 1, 1, 40, 0))})));

    TocRecordEntry outside = Verse(1, 1, 1, 40, 0);
    // Lies far beyond the end of this small record. One such entry makes ReadTocEntries refuse the
    // whole record, the good first entry included, so callers get no partial list.
    outside.textOffset = 5000;
    const auto record = builder::BuildTocRecord({Item(Verse(1, 1, 1, 40, 0)), Item(outside)});
    EXPECT_FALSE(ReadTocEntries(record));
    EXPECT_FALSE(TocEntryText(record, outside));
}

// Three entries go in and two come out: the skipped one is left out without ending the list, so
// 1.1.3 behind it is still read. The builder's ending entry is not returned either.
TEST(ModuleIndexRecords, TocEntriesStopAtTheEndingEntryAndSkipChapter153) {
    TocRecordEntry skipped = Verse(1, 1, 2, 40, 10);
    skipped.chapter = TocRecordEntry::kSkippedChapter;
    const auto record =
        builder::BuildTocRecord({MakeTocItem(Verse(1, 1, 1, 40, 0), "1", "One", "Title"),
                                 Item(skipped), Item(Verse(1, 1, 3, 40, 20))});
    const auto entries = ReadTocEntries(record);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[1], Verse(1, 1, 3, 40, 20));
    EXPECT_EQ(TocEntryText(record, (*entries)[0]), "0|0|1|One|Title>");
}

TEST(ModuleIndexRecords, StrongsRecordsWhoseCountRunsPastThemAreRefused) {
    auto records = builder::BuildStrongsKeyIndex({{'H', 1, 50, 1}, {'H', 2, 50, 2}});
    ASSERT_EQ(records.size(), 1u);
    const auto parsed = StrongsKeyRecord::Parse(records[0], true);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->total, 2u);
    EXPECT_EQ(parsed->entries.size(), 2u);
    // Losing one byte leaves the second entry incomplete while the count still says 2. The record
    // is refused as a whole, so even the intact first entry is not returned.
    records[0].pop_back();
    EXPECT_FALSE(StrongsKeyRecord::Parse(records[0], true));
    EXPECT_FALSE(StrongsKeyRecord::Parse(std::vector<std::uint8_t>{0, 0, 0, 0, 0}, false));
}

// ---- Key-index stream ---------------------------------------------------------------------------

TEST_F(ModuleLocationsTest, LocateInLocationIndexFollowsTheKeyStream) {
    Open(KeyStreamBible());
    // A missing verse falls back only while a later verse of the same book follows. For 1.1.5 the
    // stream goes from 1.1.3 at offset 90 to 1.2.1, so 1.1.3 is the answer. For 1.9.1 the next
    // entry belongs to book 2, so nothing is found. Verse 0 is allowed, but book 0 and chapter 0
    // are refused.
    const LocateCase cases[] = {
        {1, 1, 2, true, 40, 50},  // exact
        {1, 2, 2, true, 41, 40},  // exact, in the second record
        {1, 1, 5, true, 40, 90},  // missing verse: the verse before the next one
        {2, 1, 0, true, 42, 0},   // before the book's first verse: that verse
        {2, 1, 2, true, 42, 30},  // exact, in the third record
        {1, 9, 1, false, 0, 0},   // after the book's last verse
        {3, 1, 1, false, 0, 0},   // book absent
        {0, 1, 1, false, 0, 0},   // no book
        {1, 0, 1, false, 0, 0},   // no chapter
    };
    ExpectLocated(doc_, &ModuleDocument::LocateInLocationIndex, cases);
}

TEST_F(ModuleLocationsTest, LocateReferenceTriesTheKeyStreamThenTheLocationIndex) {
    Open(KeyStreamBible());
    LocationIndexEntry entry;
    // With an empty text the three numbers are the reference; with a text, as in the next call,
    // the numbers are passed as zeros and the text decides. The key comes back in dotted form
    // either way.
    ASSERT_TRUE(doc_.LocateReference({}, 1, 1, 2, entry));
    EXPECT_EQ(entry, (LocationIndexEntry{"1.1.2", 40, 50}));
    ASSERT_TRUE(doc_.LocateReference("1.2.2", 0, 0, 0, entry));
    EXPECT_EQ(entry, (LocationIndexEntry{"1.2.2", 41, 40}));
    // A word is matched byte for byte in the location index.
    ASSERT_TRUE(doc_.LocateReference("grace", 0, 0, 0, entry));
    EXPECT_EQ(entry, (LocationIndexEntry{"grace", 43, 10}));
    EXPECT_FALSE(doc_.LocateReference("Grace", 0, 0, 0, entry));
    // Book 5 is in neither index. The check after it shows that a miss is an ordinary answer and
    // puts no message in the reporter.
    EXPECT_FALSE(doc_.LocateReference({}, 5, 1, 1, entry));
    EXPECT_TRUE(services_.reporter.messages.empty());
}

TEST_F(ModuleLocationsTest, ReferenceKeyAtPositionInTheKeyStream) {
    Open(KeyStreamBible());
    struct Case {
        std::uint16_t record, offset;
        KeyStep step;
        bool found;
        std::string key;
        std::uint16_t movedRecord, movedOffset;
    };
    // Without a step the position stays and the key names the verse it lies in. A step moves the
    // position to the start of the verse it finds: going back from 40,60 stops at 1.1.2 itself, at
    // offset 50, while going back from exactly 40,50 reaches 1.1.1. When there is no such verse,
    // position and key stay as they were.
    const Case cases[] = {
        {40, 50, KeyStep::kNone, true, "1,1.2", 40, 50},
        {40, 60, KeyStep::kNone, true, "1,1.2", 40, 60},  // between verses: the one before
        {41, 45, KeyStep::kNone, true, "1,2.2", 41, 45},
        {39, 0, KeyStep::kNone, false, "", 39, 0},
        {40, 50, KeyStep::kPrevious, true, "1,1.1", 40, 0},
        {40, 60, KeyStep::kPrevious, true, "1,1.2", 40, 50},
        {40, 0, KeyStep::kPrevious, false, "", 40, 0},
        {40, 50, KeyStep::kNext, true, "1,1.3", 40, 90},
        {40, 95, KeyStep::kNext, true, "1,2.1", 41, 0},
        {42, 30, KeyStep::kNext, false, "", 42, 30},
    };
    for (const Case& c : cases) {
        ModuleDocument::PositionKey position;
        position.record = c.record;
        position.offset = c.offset;
        EXPECT_EQ(doc_.ReferenceKeyAtPosition(position, c.step), c.found)
            << c.record << "," << c.offset;
        EXPECT_EQ(position.key, c.key) << c.record << "," << c.offset;
        EXPECT_EQ(position.record, c.movedRecord);
        EXPECT_EQ(position.offset, c.movedOffset);
    }
    ModuleDocument::PositionKey position;
    position.record = 41;
    position.offset = 45;
    // The position lies five past the start of verse 1.2.2, so verseOffset gives 40 where the
    // caller asked about 45.
    ASSERT_TRUE(doc_.ReferenceKeyAtPosition(position, KeyStep::kNone, true));
    EXPECT_EQ(position.verseOffset, 40);
    EXPECT_EQ(std::tie(position.book, position.chapter, position.verse), std::make_tuple(1, 2, 2));
    // The read slot is state of the document that other reads share, so a look-up has to leave it
    // as it was.
    EXPECT_EQ(doc_.ReadSlot(), ModuleDocument::kDefaultReadSlot);
}

TEST_F(ModuleLocationsTest, PositionsOfAKeyStreamDocumentGiveTheirVerse) {
    Open(KeyStreamBible());
    std::string key;
    ASSERT_TRUE(doc_.FindKeyForPosition(41, 10, key));
    // The key has a comma after the book because it comes from the key stream. In a document with
    // only a location index the same call gives the dotted form, "1.2.1", so callers must not
    // compare the two kinds directly.
    EXPECT_EQ(key, "1,2.1");
    std::uint16_t book = 0, chapter = 0, verse = 0;
    ASSERT_TRUE(doc_.ReferenceForPosition(42, 35, book, chapter, verse));
    EXPECT_EQ(std::tie(book, chapter, verse), std::make_tuple(2, 1, 2));
}

TEST_F(ModuleLocationsTest, TheTocInfoRecordEndsTheKeyStream) {
    // Book 3 is put behind the info record. Its entries are well formed, so only the rule that the
    // info record closes the stream keeps 3.1.1 from being found, while 2.1.2 in front of it still
    // is.
    IndexedModuleBuilder module = KeyStreamBible();
    module.groupA.push_back(builder::TocInfoBuilder{}.Build());
    const auto more = BuildKeyIndexStream({{3, 1, 1, 44, 0}});
    module.groupA.insert(module.groupA.end(), more.begin(), more.end());
    Open(module);
    LocationIndexEntry entry;
    EXPECT_TRUE(doc_.LocateInLocationIndex(2, 1, 2, entry));
    EXPECT_FALSE(doc_.LocateInLocationIndex(3, 1, 1, entry));
}

TEST_F(ModuleLocationsTest, AnnotatedVersesOfTheKeyStream) {
    Open(KeyStreamBible());
    services_.notes.records[{1, 1, 2}] = 7;
    services_.notes.records[{1, 1, 3}] = 9;
    services_.notes.records[{1, 1, 1}] = 5;  // record 5 holds no note
    services_.notes.records[{1, 2, 1}] = 8;  // in another record
    std::array<std::uint16_t, 4> positions{};
    // The call returns false although it fills two slots, so false does not mean "no notes" here.
    // The verse 1.1.1 is passed over and does not count in n: 1.1.2 gives 0 * 21 + 5 + 50 + 4 =
    // 59, and 1.1.3 gives 1 * 21 + 5 + 90 + 4 = 120. Slots left over hold 0xFFFF.
    EXPECT_FALSE(doc_.CollectAnnotatedVerses(40, positions, false, 3));
    // n * 21 + length of "1.1.2" + the verse's offset + 4.
    EXPECT_EQ(positions, (std::array<std::uint16_t, 4>{59, 120, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(services_.notes.openedPane, 3);
    // The notes opened for the scan are closed again before the call returns.
    EXPECT_FALSE(services_.notes.open);

    std::array<std::uint16_t, 1> one{};
    EXPECT_TRUE(doc_.CollectAnnotatedVerses(40, one, true, 0));
    EXPECT_EQ(one[0], 59);
    EXPECT_EQ(doc_.ReadSlot(), ModuleDocument::kDefaultReadSlot);

    // The array still holds 59 from the call above. Reading 0xFFFF afterwards shows that the slots
    // are cleared even when the notes cannot be opened.
    services_.notes.available = false;
    EXPECT_FALSE(doc_.CollectAnnotatedVerses(40, positions, false, 0));
    EXPECT_EQ(positions[0], 0xFFFF);
}

TEST(ModuleLocationNotes, UserDataWithoutANotesDatabaseHasNoNotes) {
    UserData userData;
    // Notes() can be called without checking first whether a database is set. What it then gives
    // refuses to open and answers record 0 for the verse.
    EXPECT_FALSE(userData.Notes().OpenNotes(0));
    EXPECT_EQ(userData.Notes().NoteRecord(1, 1, 1), 0);
}

// ---- Location index -----------------------------------------------------------------------------

TEST_F(ModuleLocationsTest, FindLocationEntryBeforeAndAfterAPosition) {
    Open(LocationIndexModule());
    struct Case {
        std::uint16_t record, offset;
        bool after;
        std::string key;  // empty: none
    };
    // An entry exactly at the position counts as after it: at 42,0 "before" gives 1.2.1 and
    // "after" gives 2.1.1. The first entry is the exception and counts as before, so at 40,0 the
    // answers are 1.1.1 and 1.1.2. Past the last entry both directions fail, even though entries
    // lie before the position.
    const Case cases[] = {
        {39, 0, false, ""},  // the first entry lies after the position: none before it
        {39, 0, true, "1.1.1"},   {40, 0, false, "1.1.1"}, {40, 0, true, "1.1.2"},
        {40, 60, false, "1.1.2"}, {40, 60, true, "1.2.1"},  // the word entry is no verse entry
        {42, 0, false, "1.2.1"},  {42, 0, true, "2.1.1"},  {50, 0, false, ""},  // after all entries
        {50, 0, true, ""},
    };
    for (const Case& c : cases) {
        // The entry is both question and answer: it goes in with the position and comes out
        // overwritten by the entry found, so it is made anew for each case.
        LocationIndexEntry entry{{}, c.record, c.offset};
        EXPECT_EQ(doc_.FindLocationEntry(entry, c.after), !c.key.empty())
            << c.record << "," << c.offset << (c.after ? " after" : " before");
        if (!c.key.empty()) {
            EXPECT_EQ(entry.key, c.key) << c.record << "," << c.offset;
        }
    }
    PositionReference reference;
    ASSERT_TRUE(doc_.ReferenceAtPosition(40, 60, reference, false));
    EXPECT_EQ(reference, (PositionReference{1, 1, 2, 40, 50}));
    ASSERT_TRUE(doc_.ReferenceAtPosition(40, 60, reference, true));
    EXPECT_EQ(reference, (PositionReference{1, 2, 1, 41, 0}));
    EXPECT_FALSE(doc_.ReferenceAtPosition(39, 0, reference, false));
}

// ReferenceAtPosition reads the verse entries once and answers as FindLocationEntry's walk of the
// index does, whether the entries ascend (a tie at the first entry included) or not.
TEST_F(ModuleLocationsTest, ReferenceAtPositionAnswersAsTheWalkOfTheIndex) {
    // The first index ascends, the second has three verses at the same position, and the third is
    // out of order. A shortcut that relies on sorted positions would give other answers than the
    // walk on the third, and a careless one on the ties of the second.
    const std::vector<std::vector<LocationIndexEntry>> indexes = {
        {{"1.1.1", 40, 0}, {"1.1.2", 40, 50}, {"intro", 40, 70}, {"1.2.1", 41, 0}},
        {{"1.1.1", 40, 0}, {"1.1.2", 40, 0}, {"1.1.3", 40, 0}, {"1.2.1", 41, 10}},
        {{"1.2.1", 41, 0}, {"1.1.1", 40, 0}, {"1.1.9", 43, 5}, {"1.1.2", 40, 50}},
    };
    for (std::size_t n = 0; n < indexes.size(); ++n) {
        Open(WithLocationIndex(indexes[n]), "Walk" + std::to_string(n) + ".pdb");
        // The records run from one before the first entry to one past the last. The offsets hit
        // entries exactly (10 for 41,10, 5 for 43,5, 50 for 40,50) and fall just beside them at 49
        // and 51, where an off-by-one error would show.
        for (std::uint16_t record = 39; record <= 44; ++record) {
            for (const std::uint16_t offset : std::array<std::uint16_t, 6>{0, 5, 10, 49, 50, 51}) {
                for (const bool after : {false, true}) {
                    SCOPED_TRACE("index " + std::to_string(n) + " at " + std::to_string(record) +
                                 "," + std::to_string(offset) + (after ? " after" : " before"));
                    LocationIndexEntry entry{{}, record, offset};
                    const bool walked = doc_.FindLocationEntry(entry, after);
                    PositionReference reference;
                    // Stops here on a mismatch, because comparing fields means nothing when one of
                    // the two found an entry and the other did not.
                    ASSERT_EQ(doc_.ReferenceAtPosition(record, offset, reference, after), walked);
                    if (walked) {
                        EXPECT_EQ(VerseKey(reference.book, reference.chapter, reference.verse),
                                  entry.key);
                        EXPECT_EQ(reference.record, entry.record);
                        EXPECT_EQ(reference.offset, entry.offset);
                    }
                }
            }
        }
    }
}

TEST_F(ModuleLocationsTest, FindKeyForPositionCarriesEntriesAcrossRecords) {
    Open(LocationIndexModule());
    // Here an entry exactly at the position is the answer, and positions past the last entry still
    // give that entry: 60,0 gives 2.1.1. FindLocationEntry differs on both points. For 40,99 the
    // answer 1.1.2 comes from the first index record, although the scan has already gone on to
    // "intro" in the second.
    const std::pair<std::pair<std::uint16_t, std::uint16_t>, std::string> cases[] = {
        {{39, 0}, ""},      {{40, 20}, "1.1.1"}, {{40, 50}, "1.1.2"}, {{40, 99}, "1.1.2"},
        {{41, 5}, "1.2.1"}, {{42, 0}, "2.1.1"},  {{60, 0}, "2.1.1"},
    };
    for (const auto& [position, expected] : cases) {
        std::string key;
        EXPECT_EQ(doc_.FindKeyForPosition(position.first, position.second, key), !expected.empty())
            << position.first << "," << position.second;
        EXPECT_EQ(key, expected) << position.first << "," << position.second;
    }
    std::uint16_t book = 0, chapter = 0, verse = 0;
    ASSERT_TRUE(doc_.ReferenceForPosition(41, 5, book, chapter, verse));
    EXPECT_EQ(std::tie(book, chapter, verse), std::make_tuple(1, 2, 1));
}

TEST_F(ModuleLocationsTest, LocateReferenceWithoutAKeyStreamReadsTheLocationIndex) {
    Open(LocationIndexModule());
    LocationIndexEntry entry;
    ASSERT_TRUE(doc_.LocateReference({}, 1, 2, 1, entry));
    EXPECT_EQ(entry, (LocationIndexEntry{"1.2.1", 41, 0}));
    ASSERT_TRUE(doc_.LocateReference("intro", 0, 0, 0, entry));
    EXPECT_EQ(entry.record, 40);
    EXPECT_EQ(entry.offset, 70);
    // The location index is matched exactly. Unlike the key stream, it offers no neighbouring
    // verse when 1.2.2 is missing.
    EXPECT_FALSE(doc_.LocateReference("1.2.2", 0, 0, 0, entry));
}

TEST_F(ModuleLocationsTest, FindDateEntry) {
    Open(WithLocationIndex({{"date_0101", 10, 0},
                            {"note", 10, 50},
                            {"date_0102a", 10, 100},
                            {"date_0102p", 11, 0},
                            {"date_0229p", 12, 0},
                            {"date_02", 12, 50}}));
    struct Case {
        std::uint16_t record, offset;
        bool found;
        int month, day;
    };
    // The answer is the last date at or before the position, and other keys are passed over: at
    // 10,60 the nearest entry is "note" at 50, so January 1 from offset 0 stands. The closing "a"
    // or "p" makes no difference to the day, so 10,100 and 11,5 both give January 2.
    const Case cases[] = {
        {9, 0, false, 0, 0}, {10, 0, true, 1, 1},  {10, 60, true, 1, 1},  {10, 100, true, 1, 2},
        {11, 5, true, 1, 2}, {12, 0, true, 2, 29}, {12, 60, true, 2, 29},  // "date_02" is no date
                                                                           // key
    };
    for (const Case& c : cases) {
        int month = 0;
        int day = 0;
        EXPECT_EQ(doc_.FindDateEntry(c.record, c.offset, month, day), c.found)
            << c.record << "," << c.offset;
        EXPECT_EQ(std::tie(month, day), std::tie(c.month, c.day)) << c.record << "," << c.offset;
    }
}

// ---- Strong's key index -------------------------------------------------------------------------

TEST_F(ModuleLocationsTest, StrongsKeysAreFoundInTheStrongsKeyIndex) {
    IndexedModuleBuilder module;
    module.header.mainFlags = main_flags::kStrongsHebrew;
    // Two entries a record put H1 and H2 in the first record and G3 in the second, so finding G3
    // shows that the scan goes on past the first record.
    module.strongsIndex =
        builder::BuildStrongsKeyIndex({{'H', 1, 50, 1}, {'H', 2, 50, 2}, {'G', 3, 51, 3}}, 2);
    module.textRecords = {{'t'}};
    Open(module);
    LocationIndexEntry entry;
    ASSERT_TRUE(doc_.LocateReference("G3", 0, 0, 0, entry));
    EXPECT_EQ(entry, (LocationIndexEntry{"G3", 51, 3}));
    // Spaces inside and after the key do not matter. Letter and number must both match, which is
    // why G1 below fails although H1 exists.
    ASSERT_TRUE(doc_.LocateReference("H 2 ", 0, 0, 0, entry));
    EXPECT_EQ(entry.record, 50);
    EXPECT_EQ(entry.offset, 2);
    EXPECT_FALSE(doc_.LocateReference("H9", 0, 0, 0, entry));
    EXPECT_FALSE(doc_.LocateReference("G1", 0, 0, 0, entry));
    EXPECT_FALSE(doc_.LocateReference("X3", 0, 0, 0, entry));
}

TEST_F(ModuleLocationsTest, TheStrongsTotalAndEntryCountsBoundTheScan) {
    IndexedModuleBuilder module;
    module.header.mainFlags = main_flags::kStrongsHebrew;
    // The last argument states a total of 2 for an index that holds three entries. The scan trusts
    // the stated total and stops after H2, before it gets to G3.
    module.strongsIndex =
        builder::BuildStrongsKeyIndex({{'H', 1, 50, 1}, {'H', 2, 50, 2}, {'G', 3, 51, 3}}, 2, 2);
    module.textRecords = {{'t'}};
    Open(module, "Total.pdb");
    LocationIndexEntry entry;
    EXPECT_TRUE(doc_.LocateReference("H2", 0, 0, 0, entry));
    EXPECT_FALSE(doc_.LocateReference("G3", 0, 0, 0, entry));  // past the total

    // A record that states more entries than it holds is refused, not read past.
    module.strongsIndex = builder::BuildStrongsKeyIndex({{'H', 1, 50, 1}, {'H', 2, 50, 2}}, 5);
    // Cuts nine bytes from the end while the count still says 2. H1 is the first entry, yet it is
    // not found either, because the record is refused as a whole.
    module.strongsIndex[0].resize(module.strongsIndex[0].size() - 9);
    Open(module, "Cut.pdb");
    EXPECT_FALSE(doc_.LocateReference("H1", 0, 0, 0, entry));
}

// The index records are written as in the tests above, but the header flag is left unset. The flag
// decides whether the index is consulted, not the presence of the records.
TEST_F(ModuleLocationsTest, StrongsKeysNeedTheHebrewStrongsFlag) {
    IndexedModuleBuilder module;
    module.strongsIndex = builder::BuildStrongsKeyIndex({{'H', 1, 50, 1}});
    module.textRecords = {{'t'}};
    Open(module);
    LocationIndexEntry entry;
    EXPECT_FALSE(doc_.LocateReference("H1", 0, 0, 0, entry));
}

// ---- Indexed TOC --------------------------------------------------------------------------------

TEST_F(ModuleLocationsTest, TocCountsOfAnIndexedTocDocument) {
    Open(IndexedTocModule());
    // A range is the first record and the one past the last. The verse index takes records 2 to 7,
    // with the info record at 2; the other group is empty, so its range starts and ends at 8.
    EXPECT_EQ(doc_.GetTrailingRecordRange(true), (ModuleDocument::RecordRange{2, 8}));
    EXPECT_EQ(doc_.GetTrailingRecordRange(false), (ModuleDocument::RecordRange{8, 8}));
    std::array<std::uint16_t, 4> counts{};
    ASSERT_TRUE(doc_.GetTocCounts(counts));
    EXPECT_EQ(counts, (std::array<std::uint16_t, 4>{2, 7, 0, 0}));
    // Read once: the counts stay when the info record changes under the open document.
    ZeroRecord(2);
    // Cleared so that the values left by the first call cannot satisfy the second check.
    counts = {};
    ASSERT_TRUE(doc_.GetTocCounts(counts));
    EXPECT_EQ(counts, (std::array<std::uint16_t, 4>{2, 7, 0, 0}));
}

TEST_F(ModuleLocationsTest, LocateInVerseIndexCandidates) {
    Open(IndexedTocModule());
    // The fallback is wider than in the key stream. A reference past the end of its book still
    // gets the book's last entry: 1.3.5 gives 1.2.2 at 41,20, where the key stream finds nothing
    // for 1.9.1. Candidates must still be of the book asked for, so book 3 fails.
    const LocateCase cases[] = {
        {1, 1, 2, true, 40, 30},  // exact
        {1, 2, 2, true, 41, 20},  // exact, in the block's second record
        {1, 1, 3, true, 40, 30},  // missing verse: the verse below it
        {1, 1, 9, true, 40, 80},  // the skipped entry (chapter 153) is no candidate
        {1, 3, 5, true, 41, 20},  // missing chapter: the last entry of the chapter below
        {1, 1, 0, true, 40, 0},   // before the book's first entry: that entry
        {2, 1, 2, true, 42, 40},  // through the jump table
        {3, 1, 1, false, 0, 0},   // book absent
        {0, 1, 1, false, 0, 0},  {1, 0, 1, false, 0, 0},
    };
    ExpectLocated(doc_, &ModuleDocument::LocateInVerseIndex, cases);
    LocationIndexEntry entry;
    ASSERT_TRUE(doc_.LocateReference("1.1.4", 0, 0, 0, entry));
    EXPECT_EQ(entry, (LocationIndexEntry{"1.1.4", 40, 80}));
}

TEST_F(ModuleLocationsTest, TheVerseIndexCacheAnswersTheLastReferenceAgain) {
    Open(IndexedTocModule());
    LocationIndexEntry entry;
    // Fills the cache. The verse is missing, so the answer kept for 1.1.3 is the place of 1.1.2,
    // at 40,30.
    ASSERT_TRUE(doc_.LocateInVerseIndex(1, 1, 3, entry));
    // Erases the verse entries in records 4 to 7 and leaves the info record at 2 alone, so from
    // here on a fresh scan finds no verse.
    for (std::uint32_t record = 4; record < 8; ++record) {
        ZeroRecord(record);
    }
    ASSERT_TRUE(doc_.LocateInVerseIndex(1, 1, 3, entry));
    EXPECT_EQ(entry.record, 40);
    EXPECT_EQ(entry.offset, 30);
    // The cache goes by the reference asked for, not by the verse found. 1.1.2 lies at the very
    // place just returned, but it was not the question, so it needs a scan and fails.
    EXPECT_FALSE(doc_.LocateInVerseIndex(1, 1, 2, entry));
    // Closing forgets it.
    doc_.Close();
    EXPECT_FALSE(doc_.LocateInVerseIndex(1, 1, 3, entry));
}

TEST_F(ModuleLocationsTest, ReferenceAtPositionIndexedModes) {
    Open(IndexedTocModule());
    struct Case {
        std::uint16_t record, offset;
        PositionMode mode;
        bool found;
        PositionReference reference;
    };
    // Plain takes the entry at or before the position, before takes one strictly earlier, and
    // after takes one strictly later. The ends differ: after the last entry, kAfter repeats that
    // last entry, while kBefore at the first entry fails. A caller stepping forward must compare
    // positions to notice the end.
    const Case cases[] = {
        {40, 30, PositionMode::kPlain, true, {1, 1, 2, 40, 30}},
        {40, 50, PositionMode::kPlain, true, {1, 1, 2, 40, 30}},
        {40, 30, PositionMode::kBefore, true, {1, 1, 1, 40, 0}},
        {40, 30, PositionMode::kAfter, true, {1, 1, 4, 40, 80}},
        {41, 20, PositionMode::kAfter, true, {2, 1, 1, 42, 0}},   // into the next book
        {42, 0, PositionMode::kBefore, true, {1, 2, 2, 41, 20}},  // back into the book before
        {42, 40, PositionMode::kAfter, true, {2, 1, 2, 42, 40}},  // past the last: the last
        {45, 0, PositionMode::kPlain, true, {2, 1, 2, 42, 40}},
        {39, 0, PositionMode::kBefore, false, {}},
        {39, 0, PositionMode::kPlain, false, {}},
        {39, 0, PositionMode::kAfter, true, {1, 1, 1, 40, 0}},
        {40, 0, PositionMode::kBefore, false, {}},
    };
    for (const Case& c : cases) {
        PositionReference reference;
        EXPECT_EQ(doc_.ReferenceAtPositionIndexed(c.record, c.offset, reference, c.mode), c.found)
            << c.record << "," << c.offset << " mode " << static_cast<int>(c.mode);
        if (c.found) {
            EXPECT_EQ(reference, c.reference) << c.record << "," << c.offset;
        }
    }
    PositionReference reference;
    // On a document with an indexed TOC the general call gives the same answers as the indexed
    // one; its true flag corresponds to kAfter here.
    ASSERT_TRUE(doc_.ReferenceAtPosition(40, 30, reference, true));
    EXPECT_EQ(reference, (PositionReference{1, 1, 4, 40, 80}));
    std::uint16_t book = 0, chapter = 0, verse = 0;
    ASSERT_TRUE(doc_.ReferenceForPosition(41, 10, book, chapter, verse));
    EXPECT_EQ(std::tie(book, chapter, verse), std::make_tuple(1, 2, 1));
}

TEST_F(ModuleLocationsTest, TheIndexedReferenceCacheAnswersItsPositionInPlainMode) {
    Open(IndexedTocModule());
    PositionReference reference;
    // Asks about a position inside verse 1.1.2, which starts at offset 30. What is kept is that
    // start, so the question at offset 30 succeeds later and the same question at 50 does not.
    ASSERT_TRUE(doc_.ReferenceAtPositionIndexed(40, 50, reference, PositionMode::kPlain));
    for (std::uint32_t record = 4; record < 8; ++record) {
        ZeroRecord(record);
    }
    // The cache holds the entry found, by its own position.
    ASSERT_TRUE(doc_.ReferenceAtPositionIndexed(40, 30, reference, PositionMode::kPlain));
    EXPECT_EQ(reference, (PositionReference{1, 1, 2, 40, 30}));
    // The entry is cached and the position matches, but the other modes need its neighbours. They
    // go back to the records, which are zeros by now.
    EXPECT_FALSE(doc_.ReferenceAtPositionIndexed(40, 30, reference, PositionMode::kBefore));
    EXPECT_FALSE(doc_.ReferenceAtPositionIndexed(40, 50, reference, PositionMode::kPlain));
}

TEST_F(ModuleLocationsTest, PositionEntriesOfTheTitleGroup) {
    Open(IndexedTocModule());
    struct Case {
        std::uint16_t record, offset;
        KeyStep step;
        bool found;
        std::uint16_t toRecord, toOffset;
    };
    // The two title records before the position records do not disturb the scan. A step from
    // 40,10, between two entries, goes to the nearest one on that side, and from an exact match to
    // the neighbour.
    const Case cases[] = {
        {41, 0, KeyStep::kPrevious, true, 40, 30},
        {40, 10, KeyStep::kPrevious, true, 40, 0},
        {40, 0, KeyStep::kPrevious, false, 40, 0},  // at the record's first entry
        {40, 30, KeyStep::kNext, true, 41, 0},      // after an exact match
        {40, 10, KeyStep::kNext, true, 40, 30},
        {42, 0, KeyStep::kNext, false, 42, 0},  // the group's last record is not read
        {40, 10, KeyStep::kNone, false, 40, 10},
    };
    for (const Case& c : cases) {
        // Record and offset are both input and output, so each case works on copies. They must
        // come back unchanged when the step fails.
        std::uint16_t record = c.record;
        std::uint16_t offset = c.offset;
        EXPECT_EQ(doc_.ScanLocationRecords(record, offset, c.step), c.found)
            << c.record << "," << c.offset;
        EXPECT_EQ(record, c.toRecord);
        EXPECT_EQ(offset, c.toOffset);
    }

    std::uint16_t record = 40;
    std::uint16_t offset = 30;
    std::string text;
    // The key is made from the numbers passed in, here 7, 8 and 9, and not from whatever lies at
    // the new position. Only record and offset are looked up.
    EXPECT_TRUE(doc_.FormatLocationKey(record, offset, text, KeyStep::kNext, 7, 8, 9));
    EXPECT_EQ(text, "7.8.9");
    EXPECT_EQ(record, 41);
    EXPECT_EQ(doc_.ReadSlot(), ModuleDocument::kDefaultReadSlot);

    ModuleDocument::PositionKey position;
    position.record = 41;
    position.offset = 0;
    EXPECT_FALSE(doc_.ReferenceKeyAtPosition(position, KeyStep::kNone));
    // For this kind of document the caller supplies the reference and the call supplies the move.
    // The key becomes "1.2.1" although the position steps back to 40,30, where verse 1.1.2 starts,
    // so the key does not describe the new position.
    position.book = 1;
    position.chapter = 2;
    position.verse = 1;
    ASSERT_TRUE(doc_.ReferenceKeyAtPosition(position, KeyStep::kPrevious));
    EXPECT_EQ(position.key, "1.2.1");
    EXPECT_EQ(position.record, 40);
    EXPECT_EQ(position.offset, 30);
}

TEST_F(ModuleLocationsTest, AnnotatedVersesOfTheVerseIndex) {
    Open(IndexedTocModule());
    // Works as for the key stream: 1.1.2 at offset 30 gives 0 * 21 + 5 + 30 + 4 = 39, and 1.1.4 at
    // offset 80 gives 1 * 21 + 5 + 80 + 4 = 110.
    services_.notes.records[{1, 1, 2}] = 7;
    services_.notes.records[{1, 1, 4}] = 9;
    services_.notes.records[{1, 2, 1}] = 8;  // in record 41
    services_.notes.records[{1, 0, 0}] = 6;  // the top-level entries are no verses
    std::array<std::uint16_t, 3> positions{};
    EXPECT_FALSE(doc_.CollectAnnotatedVerses(40, positions, false, 1));
    EXPECT_EQ(positions, (std::array<std::uint16_t, 3>{39, 110, 0xFFFF}));
}

TEST_F(ModuleLocationsTest, TheJumpTableStartsTheScanAtTheBooksBlock) {
    // Book 1's block holds an entry whose text lies outside its record: a scan through it is
    // refused, so book 2 is found only through the jump table.
    VerseIndexBuilder index = TwoBookVerseIndex();
    TocRecordEntry bad = Verse(1, 1, 3, 40, 60);
    bad.textOffset = 4000;
    // Placed second, directly behind 1.1.1. Since a bad entry spoils its whole record, even 1.1.1
    // in front of it cannot be found.
    index.books[0].entries.insert(index.books[0].entries.begin() + 1, Item(bad));
    struct Case {
        bool jumpTable;
        std::size_t fillers;  // entries added to the jump table
        bool found;
    };
    // The builder's table has two entries, one for each book. With 88 fillers it reaches the limit
    // of 90 and is used; with 89 it has 91, reads as empty, and the scan starts at book 1 and
    // meets the bad entry, just as it does with no table at all.
    const Case cases[] = {{true, 0, true}, {true, 88, true}, {true, 89, false}, {false, 0, false}};
    int n = 0;
    for (const Case& c : cases) {
        VerseIndexBuilder variant = index;
        variant.jumpTable = c.jumpTable;
        IndexedModuleBuilder module = IndexedTocModule(variant);
        if (c.fillers > 0) {
            builder::TocInfoBuilder info = variant.info;
            // The real jump entries are taken from the record already built, so the fillers come
            // behind them and book 2 keeps its true record number.
            const auto parsed = TocInfoRecord::Parse(module.groupA[0]);
            ASSERT_TRUE(parsed);
            info.jumpTable = parsed->jumpTable;
            info.jumpTable.resize(info.jumpTable.size() + c.fillers, JumpTableEntry{});
            // The info record is rebuilt from scratch, so the top-level entries have to be added
            // again; the plain info settings do not contain them.
            for (const VerseIndexBook& book : variant.books) {
                info.topEntries.push_back(book.top);
            }
            module.groupA[0] = info.Build();
        }
        doc_.Close();
        Open(module, "Jump" + std::to_string(n++) + ".pdb");
        LocationIndexEntry entry;
        EXPECT_EQ(doc_.LocateInVerseIndex(2, 1, 2, entry), c.found)
            << c.jumpTable << " " << c.fillers;
        EXPECT_FALSE(doc_.LocateInVerseIndex(1, 1, 1, entry));
        std::array<std::uint16_t, 4> counts{};
        // The counts come from the info record, so they stay readable even where the scan for
        // verses is refused.
        EXPECT_TRUE(doc_.GetTocCounts(counts));
        EXPECT_EQ(counts[1], 7);
    }
}

// ---- Malformed indexes --------------------------------------------------------------------------

TEST_F(ModuleLocationsTest, GroupCountsPastTheIndexAreaStopAtZero) {
    IndexedModuleBuilder module = KeyStreamBible();
    ModuleHeaderBuilder header = module.LaidOutHeader();
    // The area has 2 records and ends at 4, but the groups claim 5 + 2 = 7. Counting back from the
    // end gives 4 - 2 = 2, and taking off another 5 would fall below zero, so the start is held at
    // 0. Such a range begins with the header record, and the look-ups below must find nothing in
    // it.
    header.indexRecordCount = 2;  // end0 = 4
    header.keyIndexRecordCount = 5;
    header.tocRecordCount = 2;
    OpenWithHeader(module, header, "Counts.pdb");
    EXPECT_EQ(doc_.GetTrailingRecordRange(true), (ModuleDocument::RecordRange{0, 2}));
    EXPECT_EQ(doc_.GetTrailingRecordRange(false), (ModuleDocument::RecordRange{0, 2}));
    LocationIndexEntry entry;
    EXPECT_FALSE(doc_.LocateInLocationIndex(1, 1, 1, entry));
    // Filled with nines to show that a failed call sets the counts to zero and does not leave the
    // caller's old values.
    std::array<std::uint16_t, 4> counts{9, 9, 9, 9};
    EXPECT_FALSE(doc_.GetTocCounts(counts));
    EXPECT_EQ(counts, (std::array<std::uint16_t, 4>{}));
    ModuleDocument::PositionKey position;
    EXPECT_FALSE(doc_.ReferenceKeyAtPosition(position, KeyStep::kNone));
    std::array<std::uint16_t, 2> positions{};
    EXPECT_FALSE(doc_.CollectAnnotatedVerses(40, positions, false, 0));
}

TEST_F(ModuleLocationsTest, AnIndexAreaPastTheFileIsNotFound) {
    IndexedModuleBuilder module = KeyStreamBible();
    ModuleHeaderBuilder header = module.LaidOutHeader();
    header.indexRecordCount = 400;  // the key group lies far past the last record
    OpenWithHeader(module, header, "Past.pdb");
    LocationIndexEntry entry;
    // The document opened without complaint, so the wrong layout first shows here, as an ordinary
    // miss.
    EXPECT_FALSE(doc_.LocateInLocationIndex(1, 1, 1, entry));
    EXPECT_FALSE(doc_.LocateReference("nothing", 0, 0, 0, entry));
    std::string key;
    EXPECT_FALSE(doc_.FindKeyForPosition(60, 0, key));  // the scan reaches the missing records
}

TEST_F(ModuleLocationsTest, AMalformedInfoRecordGivesNoTocAndNoVerses) {
    VerseIndexBuilder index = TwoBookVerseIndex();
    IndexedModuleBuilder module = IndexedTocModule(index);
    builder::TocInfoBuilder info = index.info;
    // The counts, the verse look-up and the position look-up all depend on the info record. Once
    // it is refused, there is no second attempt that scans the verse entries without it.
    info.headerEntries = 900;  // more header entries than the record holds
    module.groupA[0] = info.Build();
    Open(module);
    std::array<std::uint16_t, 4> counts{};
    EXPECT_FALSE(doc_.GetTocCounts(counts));
    EXPECT_EQ(counts, (std::array<std::uint16_t, 4>{}));
    LocationIndexEntry entry;
    EXPECT_FALSE(doc_.LocateInVerseIndex(1, 1, 1, entry));
    PositionReference reference;
    EXPECT_FALSE(doc_.ReferenceAtPositionIndexed(40, 0, reference, PositionMode::kPlain));
}

TEST_F(ModuleLocationsTest, AJumpTableRecordOutsideTheVerseIndexIsNotFound) {
    VerseIndexBuilder index = TwoBookVerseIndex();
    IndexedModuleBuilder module = IndexedTocModule(index);
    builder::TocInfoBuilder info = index.info;
    // Sends book 2 to a record far outside the index. The look-up trusts the table and does not
    // start over from the beginning, so 2.1.1 is lost, while book 1 has no table entry and is
    // found by the ordinary scan.
    info.jumpTable = {{900, 2, 1, 0}};
    for (const VerseIndexBook& book : index.books) {
        info.topEntries.push_back(book.top);
    }
    module.groupA[0] = info.Build();
    Open(module);
    LocationIndexEntry entry;
    EXPECT_FALSE(doc_.LocateInVerseIndex(2, 1, 1, entry));
    EXPECT_TRUE(doc_.LocateInVerseIndex(1, 1, 1, entry));
}

TEST_F(ModuleLocationsTest, APartialLocationEntryIsNotRead) {
    IndexedModuleBuilder module = LocationIndexModule();
    // Adds 20 bytes, too few for another entry. They are digits, so a reader that took them in
    // would see something like a key; position 60,0 lies past every entry, so the scan has to go
    // right up to this tail.
    module.locationIndex.back().resize(module.locationIndex.back().size() + 20, '9');
    Open(module);
    std::string key;
    ASSERT_TRUE(doc_.FindKeyForPosition(60, 0, key));
    EXPECT_EQ(key, "2.1.1");
}

// ---- Word offsets -------------------------------------------------------------------------------

TEST_F(ModuleLocationsTest, TextOffsetInRecordGoesThroughTheSearchEngine) {
    IndexedModuleBuilder module = KeyStreamBible();
    // Makes the module word-indexed: its reads then go through kWordIndexReadSlot from the moment
    // it is opened, and text offsets are counted in words.
    module.header.compression = 8;
    module.textRecords.resize(4, {0, 1});
    Open(module);
    EXPECT_EQ(doc_.ReadSlot(), ModuleDocument::kWordIndexReadSlot);
    const std::uint16_t first = doc_.HeaderValues().firstTextRecord;
    // Without an engine a word offset cannot be turned into a text offset, so the answer is 0 and
    // not the 5 passed in.
    EXPECT_EQ(doc_.TextOffsetInRecord(first + 2, 5), 0u);  // no search engine yet

    auto engine = std::make_unique<FakeSearchEngine>();
    // The document takes over the engine in the next statement. This plain pointer lets the test
    // look at the calls and change the result for as long as the document keeps the engine.
    FakeSearchEngine* fake = engine.get();
    doc_.SetSearchEngine(std::move(engine));
    EXPECT_EQ(doc_.TextOffsetInRecord(first + 2, 5), 123u);
    ASSERT_EQ(fake->calls.size(), 1u);
    // The engine gets the record number, its index counted from the first text record (2), and a
    // limit in bytes: 5 words at two bytes each make 10.
    EXPECT_EQ(fake->calls[0],
              std::make_tuple(std::uint16_t(first + 2), std::uint16_t{2}, std::size_t{10}));
    // The engine would still answer 123, so the 0 shows that word offset 0 does not use its
    // result.
    EXPECT_EQ(doc_.TextOffsetInRecord(first + 2, 0), 0u);
    fake->result = std::nullopt;
    EXPECT_EQ(doc_.TextOffsetInRecord(first, 1), 0u);

    // The index look-ups of a word-indexed module read through slot 1.
    LocationIndexEntry entry;
    EXPECT_TRUE(doc_.LocateInLocationIndex(1, 1, 2, entry));
    EXPECT_EQ(doc_.ReadSlot(), ModuleDocument::kWordIndexReadSlot);
}

TEST_F(ModuleLocationsTest, TextOffsetInRecordKeepsTheOffsetOfOtherDocuments) {
    Open(KeyStreamBible());
    // Offsets in this module already count text, so 77 comes back unchanged and no search engine
    // is needed.
    EXPECT_EQ(doc_.TextOffsetInRecord(10, 77), 77u);
}

}  // namespace
}  // namespace kel
