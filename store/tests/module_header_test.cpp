/*
 * Builds module header records field by field, parses them back and compares the result, which
 * pins down the value rules and failure cases of ModuleHeader::Parse. Data runs from a
 * ModuleHeaderBuilder through Build() into a byte vector, sometimes resized or cut, and from there
 * into a ModuleHeader. Two results are checked apart: the Status tells whether the record could be
 * read, and IsAccepted() whether its codes, version, compression and document pass. A header can
 * therefore parse with kOk and still be refused. Versions 11 and 12 share one set of rules, while
 * 8 to 10 follow older ones.
 */
#include "store/module_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/module_builder/module_header_builder.h"

namespace kel {
namespace {

using builder::ModuleHeaderBuilder;
using builder::RawBlock;
using Status = ModuleHeader::Status;

// An unexpected status is recorded without ending the test, because the fatal ASSERT macros cannot
// be used in a function that returns a value. The header comes back either way, so the caller's
// own checks still run.
ModuleHeader Parsed(const std::vector<std::uint8_t>& record, Status expected = Status::kOk) {
    ModuleHeader header;
    EXPECT_EQ(ModuleHeader::Parse(record, header), expected);
    return header;
}

ModuleHeaderBuilder Old(std::uint16_t version) {
    ModuleHeaderBuilder h;
    h.version = version;
    return h;
}

TEST(ModuleHeader, TakesEveryFieldOfAVersion11Header) {
    ModuleHeaderBuilder b;
    b.subVersion = 9;
    b.featureFlags = 0x12345678;
    b.secondFlags = 0x00B8;
    b.compression = 8;
    b.documentId = 51;
    b.indexRecordCount = 7;
    b.wordListRecord = 9;
    b.keyIndexRecord = 11;
    b.strongsKeyIndexRecord = 13;
    b.firstDictionaryRecord = 15;
    // The value is (0x3456 << 12) | 0x789: the upper 16 bits and the lower 12 bits are stored in
    // separate places.
    b.wordIndexParameter = 0x3456789;  // 0x3456 at 92, 0x789 at 90
    b.textRecordCount = 17;
    b.firstTextRecord = 19;
    b.overlapSwitch = 1;
    b.scriptCode = 4;
    // Exactly 32 characters, so a reader that gave up the last one for a terminating zero would
    // fail the comparison below.
    b.name = "A module name of thirty-two char";
    b.mainFlags = 0x3FFF;
    b.textEncoding = 3;
    b.keyIndexRecordCount = 6;
    b.tocRecordCount = 2;
    b.firstBook = 40;
    b.lastBook = 70;  // taken as stored
    b.bookRangeMode = 2;
    b.titleRecordCount = 4;
    // Entries are numbered upwards from the second argument: book 40 gets 5 and book 41 gets 6,
    // which is the 6 expected in chapterTable[1].
    b.chapterTable = builder::OneEntryPerBook({40, 41}, 5);
    b.chapterList = {1, 2, 0};
    b.sectionRows = {{19, 0x01020304}, {25, 7}};

    const ModuleHeader h = Parsed(b.Build());
    EXPECT_EQ(h.databaseVersion, 11);
    EXPECT_EQ(h.subVersion, 9);
    EXPECT_TRUE(h.indexedToc);
    EXPECT_EQ(h.featureFlags, 0x12345678u);
    EXPECT_EQ(h.secondFlags, 0x00B8);
    EXPECT_EQ(h.compression, ModuleCompression::kWordIndex);
    EXPECT_EQ(h.documentId, 51u);
    // The test never sets this field. A version 11 header reads as document version 10, which also
    // decides the document 16 case in the acceptance test.
    EXPECT_EQ(h.documentVersion, 10u);
    EXPECT_EQ(h.indexRecordCount, 7);
    EXPECT_EQ(h.wordListRecord, 9);
    EXPECT_EQ(h.keyIndexRecord, 11);
    EXPECT_EQ(h.strongsKeyIndexRecord, 13);
    EXPECT_EQ(h.firstDictionaryRecord, 15);
    EXPECT_EQ(h.wordIndexParameter, 0x3456789u);
    EXPECT_EQ(h.textRecordCount, 17);
    EXPECT_EQ(h.firstTextRecord, 19);
    EXPECT_EQ(h.overlapSwitch, 1);
    EXPECT_EQ(h.scriptCode, 4);
    EXPECT_EQ(h.name, "A module name of thirty-two char");
    EXPECT_EQ(h.mainFlags, 0x3FFF);
    EXPECT_EQ(h.textEncoding, 3);
    EXPECT_EQ(h.keyIndexRecordCount, 6);
    EXPECT_EQ(h.tocRecordCount, 2);
    EXPECT_EQ(h.firstBook, 40);
    EXPECT_EQ(h.lastBook, 70);
    EXPECT_EQ(h.bookRangeMode, 2);
    EXPECT_EQ(h.titleRecordCountRead, 4);
    EXPECT_EQ(h.titleRecordCountUsed, 4);
    EXPECT_EQ(h.adjustedKeyIndexCount, 0);  // 6 - 4 - 2
    EXPECT_EQ(h.chapterTable[1], (ChapterTableEntry{6, 41, 1}));
    EXPECT_EQ(h.chapterList, (std::vector<std::uint8_t>{1, 2, 0}));
    EXPECT_EQ(h.sectionRows, (std::vector<SectionRow>{{19, 0x01020304}, {25, 7}}));
    // The raw copy belongs to the old layouts; a version 11 header leaves it empty.
    EXPECT_TRUE(h.oldHeader.empty());
    EXPECT_FALSE(h.HasBookTable());
    EXPECT_TRUE(h.IsAccepted());
}

// The stored 12 is normalised, so code that compares databaseVersion sees the single value 11 for
// both versions.
TEST(ModuleHeader, Version12IsReadAsVersion11) {
    ModuleHeaderBuilder b;
    b.version = 12;
    b.name = "Twelve";
    const ModuleHeader h = Parsed(b.Build());
    EXPECT_EQ(h.databaseVersion, 11);
    EXPECT_EQ(h.name, "Twelve");
    EXPECT_TRUE(h.IsAccepted());
}

// A wrong code is not a parse error: Parse still returns kOk and leaves databaseVersion at 0,
// which IsAccepted() refuses. The four pairs each spoil one significant byte, at offsets 2, 3, 8
// and 9 in turn, and the last two show that case matters.
TEST(ModuleHeader, FormatCodesMustMatch) {
    for (const auto& [code1, code2] : std::vector<std::pair<std::string, std::string>>{
             {"Wiqk", "Tama"}, {"Wicj", "Tama"}, {"Wick", "tama"}, {"Wick", "TAma"}}) {
        ModuleHeaderBuilder b;
        b.code1 = code1;
        b.code2 = code2;
        const ModuleHeader h = Parsed(b.Build());
        EXPECT_EQ(h.databaseVersion, 0) << code1 << " " << code2;
        EXPECT_FALSE(h.IsAccepted());
    }
    ModuleHeaderBuilder b;
    b.code1 = "xxck";  // only bytes 2-3 and 8-9 count
    b.code2 = "Taxx";
    EXPECT_TRUE(Parsed(b.Build()).IsAccepted());
}

// Acceptance needs a known version, one of the compressions 4, 5, 6 or 8, and a permitted
// document. Document 11 is refused here, while document 16 depends on its document version: 2 is
// too low and 3 is enough. A stored 187 counts as 0 and so fails the same test.
TEST(ModuleHeader, AcceptsFourCompressionsAndRefusesSomeDocuments) {
    struct Case {
        std::uint16_t version;
        std::uint16_t compression;
        std::uint16_t documentId;
        std::uint8_t documentVersion;
        bool accepted;
    };
    const Case cases[] = {
        {11, 4, 1, 0, true},   {11, 5, 1, 0, true},   {11, 6, 1, 0, true},
        {11, 8, 1, 0, true},   {11, 7, 1, 0, false},  {11, 0, 1, 0, false},
        {11, 9, 1, 0, false},  {11, 4, 11, 0, false}, {11, 4, 16, 0, true},  // read as version 10
        {10, 4, 16, 2, false}, {10, 4, 16, 3, true},  {10, 4, 16, 187, false},  // 187 reads as 0
        {8, 4, 1, 0, true},    {9, 6, 1, 0, true},    {10, 7, 1, 0, false},
        {7, 4, 1, 0, false},   {13, 4, 1, 0, false},
    };
    for (const Case& c : cases) {
        ModuleHeaderBuilder b;
        b.version = c.version;
        b.compression = c.compression;
        b.documentId = c.documentId;
        b.documentVersion = c.documentVersion;
        std::vector<std::uint8_t> bytes = b.Build();
        // An unknown version in a record too short for the old layout is malformed. Giving these
        // two records the full old size lets the version number itself be the reason for the
        // refusal.
        if (c.version == 7 || c.version == 13) {
            bytes.resize(format::record0::old::kSize);  // the old layout is assumed
        }
        ModuleHeader h;
        ModuleHeader::Parse(bytes, h);
        EXPECT_EQ(h.IsAccepted(), c.accepted)
            << "version " << c.version << " compression " << c.compression << " id " << c.documentId
            << " document version " << int{c.documentVersion};
    }
}

TEST(ModuleHeader, OldHeadersKeepTheirFirst768Bytes) {
    ModuleHeaderBuilder b = Old(10);
    b.compression = 4;
    b.documentId = 22;
    b.documentVersion = 187;
    b.firstBook = 40;
    b.lastBook = 66;
    // The entries are stored as 0x1001, 0x1002 and 0x1003; without their high bits they read as 1,
    // 2 and 3.
    b.chapterTable = builder::OneEntryPerBook({40, 41, 42}, 0x1001);  // high bits dropped
    b.substitutionCount = 1;
    b.substitutions = {{'a', 20}};
    std::vector<std::uint8_t> bytes = b.Build();
    bytes.resize(800, 0xEE);  // bytes past 768 are not kept

    const ModuleHeader h = Parsed(bytes);
    EXPECT_EQ(h.databaseVersion, 10);
    EXPECT_EQ(h.compression, ModuleCompression::kZlib);
    EXPECT_EQ(h.documentId, 22u);
    EXPECT_EQ(h.documentVersion, 0u);
    EXPECT_EQ(h.firstBook, 40);
    EXPECT_EQ(h.lastBook, 66);
    EXPECT_EQ(h.chapterTable[0], (ChapterTableEntry{1, 40, 1}));
    EXPECT_EQ(h.chapterTable[2], (ChapterTableEntry{3, 42, 1}));
    // This has to stop the test on failure: the lines below walk the whole copy alongside the
    // source bytes and index offset 685, which a wrong size could carry out of bounds.
    ASSERT_EQ(h.oldHeader.size(), 768u);
    EXPECT_TRUE(std::equal(h.oldHeader.begin(), h.oldHeader.end(), bytes.begin()));
    EXPECT_EQ(h.oldHeader[685], 1);    // the substitution pair count, as stored
    EXPECT_EQ(h.firstTextRecord, 38);  // version-11 fields keep their defaults
    EXPECT_TRUE(h.IsAccepted());
}

// Version 10 keeps the stored pairs 1 to 39, 40 to 66 and 1 to 85; the other pairs tried, such as
// 5 to 70, fall back to 1 to 66. Versions 8 and 9 give 1 to 66 even for a pair that version 10
// would keep, as 40 to 66 or 1 to 85 would be. Version 11 differs again and does not correct the
// range.
TEST(ModuleHeader, OldFirstAndLastBooks) {
    struct Case {
        std::uint16_t version;
        std::uint16_t first;
        std::uint16_t last;
        std::uint16_t wantFirst;
        std::uint16_t wantLast;
    };
    const Case cases[] = {
        {10, 5, 70, 1, 66}, {10, 40, 66, 40, 66}, {10, 1, 39, 1, 39},
        {10, 1, 85, 1, 85}, {10, 0, 0, 1, 66},    {9, 40, 39, 1, 66},  // 8 and 9: 1 to 66
        {8, 40, 85, 1, 66},
    };
    for (const Case& c : cases) {
        ModuleHeaderBuilder b = Old(c.version);
        b.firstBook = c.first;
        b.lastBook = c.last;
        const ModuleHeader h = Parsed(b.Build());
        EXPECT_EQ(h.firstBook, c.wantFirst) << c.version << ": " << c.first << ".." << c.last;
        EXPECT_EQ(h.lastBook, c.wantLast) << c.version << ": " << c.first << ".." << c.last;
    }
}

// 0xCCCC marks a count that was not set. Sub-version 8 would normally bring 10 title records, but
// that rule applies only when the key or TOC count is non-zero, so the unset values must be turned
// into 0 first.
TEST(ModuleHeader, UnsetCountsReadAsZero) {
    ModuleHeaderBuilder b;
    b.keyIndexRecordCount = 0xCCCC;
    b.tocRecordCount = 0xCCCC;
    b.subVersion = 8;
    const ModuleHeader h = Parsed(b.Build());
    EXPECT_EQ(h.keyIndexRecordCount, 0);
    EXPECT_EQ(h.tocRecordCount, 0);
    EXPECT_EQ(h.titleRecordCountRead, 0);  // both counts 0
    EXPECT_EQ(h.adjustedKeyIndexCount, 0);
}

// From sub-version 8 on, the adjusted count is keys minus titles minus TOC records: 30 - 10 - 2 =
// 18 for sub-version 8 and 30 - 4 - 2 = 24 for 9. The subtraction is skipped when the titles are
// not below the keys, so 4 keys with 4 titles stay 4. Otherwise it must stop at 0, since 5 - 4 - 3
// would wrap to 65534 in 16 bits. A non-zero TOC count alone is enough for titles to be read.
TEST(ModuleHeader, TitleRecordsAndTheAdjustedKeyIndexCount) {
    struct Case {
        std::uint16_t subVersion;
        std::uint16_t keys;
        std::uint16_t toc;
        std::uint16_t titlesStored;
        std::uint16_t wantRead;
        std::uint16_t wantUsed;
        std::uint16_t wantAdjusted;
    };
    const Case cases[] = {
        {7, 30, 2, 4, 0, 0, 30},    // below 8: no titles, no indexed TOC
        {8, 30, 2, 4, 10, 10, 18},  // sub-version 8 has 10 title records
        {9, 30, 2, 4, 4, 4, 24},    // above 8: as stored
        {9, 4, 2, 4, 4, 4, 4},      // titles not below the key count: the key count
        {9, 5, 3, 4, 4, 4, 0},      // 5 - 4 - 3 stops at 0
        {9, 0, 2, 4, 4, 4, 0},     {9, 0, 0, 4, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ModuleHeaderBuilder b;
        b.subVersion = c.subVersion;
        b.keyIndexRecordCount = c.keys;
        b.tocRecordCount = c.toc;
        b.titleRecordCount = c.titlesStored;
        const ModuleHeader h = Parsed(b.Build());
        EXPECT_EQ(h.titleRecordCountRead, c.wantRead) << c.subVersion << " " << c.keys;
        EXPECT_EQ(h.titleRecordCountUsed, c.wantUsed) << c.subVersion << " " << c.keys;
        EXPECT_EQ(h.adjustedKeyIndexCount, c.wantAdjusted) << c.subVersion << " " << c.keys;
    }
}

// Sub-version 0 makes the parser ignore the blocks even though the builder was given two tables.
// The parse still succeeds, and the tables keep their default state.
TEST(ModuleHeader, BlocksAreReadOnlyAfterSubVersion0) {
    ModuleHeaderBuilder b;
    b.subVersion = 0;
    b.chapterTable = builder::OneEntryPerBook({1}, 5);
    b.bookTable = builder::BookTableOf({1, 2});
    const ModuleHeader h = Parsed(b.Build());
    EXPECT_EQ(h.chapterTable[0], ChapterTableEntry{});
    EXPECT_FALSE(h.HasBookTable());
}

TEST(ModuleHeader, KeepsTheBookTableAndSkipsOtherBlocks) {
    ModuleHeaderBuilder b;
    // Type 1 is the chapter table. With length 0 it is accepted and leaves the default table,
    // whereas a length of 4 is malformed.
    b.extraBlocks = {RawBlock{3, 2, {9, 9}}, RawBlock{1, 0, {}}};  // unknown type; empty table
    b.bookTable = builder::BookTableOf({40, 41});
    const ModuleHeader h = Parsed(b.Build());
    std::vector<std::uint8_t> want = b.bookTable;
    want.insert(want.end(), {0, 0});  // two zero bytes behind the table
    EXPECT_EQ(h.bookTable, want);
    EXPECT_EQ(h.chapterTable[0], ChapterTableEntry{});
}

TEST(ModuleHeader, SectionRowsCountTwoBytesMore) {
    // (length + 2) / 6 rows: 10 bytes give two rows, the missing bytes read as zeros.
    ModuleHeaderBuilder b;
    // A row is a two-byte number followed by a four-byte one, high byte first. Bytes 0 5 and 0 0 0
    // 9 give {5, 9}; 0 7 and 0x11 0x22 plus two zeros give {7, 0x11220000}. Plain 10 / 6 would
    // lose the second row.
    b.extraBlocks = {RawBlock{8, 10, {0, 5, 0, 0, 0, 9, 0, 7, 0x11, 0x22}}};
    const ModuleHeader h = Parsed(b.Build());
    EXPECT_EQ(h.sectionRows, (std::vector<SectionRow>{{5, 9}, {7, 0x11220000}}));
}

TEST(ModuleHeader, RefusesMalformedRecords) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    // Starts from the builder's defaults and applies one change, so a case differs from them in
    // one respect. The change must take its argument by reference, or it would alter a copy and
    // Build() would not see it.
    const auto current = [](auto change) {
        ModuleHeaderBuilder b;
        change(b);
        return b.Build();
    };
    // Takes the bytes by value, so shortening them leaves the caller's vector, such as tabled,
    // intact.
    const auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    ModuleHeaderBuilder withTable;
    withTable.chapterTable = ChapterTable{};
    const std::vector<std::uint8_t> tabled = withTable.Build();
    std::vector<Case> cases = {
        {"empty", {}},
        {"no version", {0, 0, 'c', 'k', 0}},
        {"version 11 shorter than 552", cut(current([](auto&) {}), 551)},
        {"version 11 of the codes only", cut(current([](auto&) {}), 12)},
        {"old header shorter than its fields", cut(Old(10).Build(), 687)},
        {"old header shorter than its chapter table", cut(Old(8).Build(), 100)},
        {"unknown version in a short record", current([](auto& b) { b.version = 3; })},
        {"chapter table block cut short", cut(tabled, tabled.size() - 1)},
        {"block count past the record", current([](auto& b) { b.blockCount = 1; })},
        {"block count past the blocks", current([](auto& b) {
             b.bookTable = builder::BookTableOf({1});
             b.blockCount = 2;
         })},
        {"block past the record", current([](auto& b) {
             // The second value is the length announced in the block header and the third the
             // bytes present: 10 are promised and 3 follow.
             b.extraBlocks = {RawBlock{7, 10, {1, 2, 3}}};
         })},
        {"block header past the record", current([](auto& b) {
             b.extraBlocks = {RawBlock{7, 0, {}}};
             b.blockCount = 3;
         })},
        {"chapter table block too short", current([](auto& b) {
             // Here the announced length matches the data, so the block fails only because four
             // bytes cannot hold a chapter table.
             b.extraBlocks = {RawBlock{1, 4, {0, 1, 0, 2}}};
         })},
    };
    for (const Case& c : cases) {
        ModuleHeader h;
        EXPECT_EQ(ModuleHeader::Parse(c.bytes, h), Status::kMalformed) << c.what;
    }
}

// Sub-version 10 is the last one this reader takes. 0xFFFF guards against a signed comparison, in
// which it would be -1 and pass as old.
TEST(ModuleHeader, NewerSubVersionsNeedANewerReader) {
    for (const std::uint16_t subVersion :
         {std::uint16_t{11}, std::uint16_t{12}, std::uint16_t{0xFFFF}}) {
        ModuleHeaderBuilder b;
        b.subVersion = subVersion;
        ModuleHeader h;
        // Checked before the length: a newer layout may be shorter.
        EXPECT_EQ(ModuleHeader::Parse(b.Build(), h), Status::kNeedsNewerReader);
        std::vector<std::uint8_t> bytes = b.Build();
        // Ten bytes would otherwise be malformed, so the status shows which check came first.
        bytes.resize(10);
        EXPECT_EQ(ModuleHeader::Parse(bytes, h), Status::kNeedsNewerReader);
    }
    ModuleHeaderBuilder b;
    b.subVersion = 10;
    EXPECT_EQ(Parsed(b.Build()).subVersion, 10);
}

}  // namespace
}  // namespace kel
