// The layouts of store/format read back what they write: every entry and header decodes to the
// values it was encoded from, at its stated size, including the fields the reader does not take.
#include <gtest/gtest.h>

#include <vector>

#include "store/format/article_records.h"
#include "store/format/book_table.h"
#include "store/format/index_records.h"
#include "store/format/picture.h"
#include "store/format/record0.h"
#include "store/format/title_records.h"
#include "store/format/word_index.h"

namespace kel {
namespace {

namespace record0 = format::record0;
namespace word_index = format::word_index;

// Collects the bytes of a single entry in a fresh writer, so the length of the result is exactly
// what Write put out and can be compared with kSize.
template <typename Entry>
std::vector<std::uint8_t> Encoded(const Entry& entry) {
    ByteWriter out;
    entry.Write(out);
    return out.Take();
}

// ---- Fixed-size entries: every field distinct, so that a swapped or short field shows --------

template <typename Entry>
Entry Sample();
// The general Sample is only declared. A type added to FixedEntries therefore needs its own
// specialisation here, or the tests do not link.
template <>
LocationIndexEntry Sample() {
    // Values such as 0x0102 have two different bytes, so a field cut to one byte would come back
    // as 0x02 and fail the comparison.
    return {"43.3.16", 0x0102, 0x0304};
}
template <>
KeyStreamEntry Sample() {
    return {7, 9, 0x0A0B};
}
template <>
TocRecordEntry Sample() {
    return {0x0102, 0x0304, 5, 6, 7, 8, 0x090A, 0x0B0C};
}
template <>
JumpTableEntry Sample() {
    return {0x0102, 0x0304, 0x0506, 0x0708};
}
template <>
TocTitleEntry Sample() {
    // 0x8102 has the top bit of its 16 bits set. A Read that masked this bit off would return
    // 0x0102 and fail.
    return {0x8102, 0x0304, 0x0506, 0x0708};
}
template <>
TocPositionEntry Sample() {
    return {0x0102, 0x0304, 0x0506, 0x0708};
}
template <>
StrongsKeyEntry Sample() {
    return {'G', 0x01020304, 0x0506, 0x0708};
}
template <>
HeadingEntry Sample() {
    // Combines a number with its top bit set with a text. The text has to come back without any
    // filling that brings the entry to kSize.
    return {0x8102, 0x0304, 0x0506, "Heading"};
}
template <>
PositionTitleEntry Sample() {
    return {0x0102, 0x0304, 0x0506, 0x0708, "A title"};
}
template <>
TopicKeyPair Sample() {
    return {0x0102, 0x0304};
}
template <>
CharacterTable::Entry Sample() {
    // The Greek capital delta needs more than one byte: a field cut to its low byte would give
    // 0x94.
    return {1, 2, u'\u0394'};
}
template <>
record0::SectionRow Sample() {
    // The second field needs four bytes; cut to two it would come back as 0x0506.
    return {0x0102, 0x03040506};
}
template <>
format::book_table::Entry Sample() {
    return {43, 21, 0x0102};
}
template <>
format::book_table::Chapter Sample() {
    return {231, 17};
}
template <>
word_index::ChapterIndexEntry Sample() {
    return {43, 3, 0x0102};
}
template <>
word_index::DictionaryRange Sample() {
    return {0x0102, 0x0304, 0x0506};
}
template <>
word_index::VerseMarker Sample() {
    return {43, 3, 16};
}

// Has no state of its own. It exists so that the typed test below runs once for each type in
// FixedEntries.
template <typename Entry>
class FixedEntryTest : public ::testing::Test {};

using FixedEntries =
    ::testing::Types<LocationIndexEntry, KeyStreamEntry, TocRecordEntry, JumpTableEntry,
                     TocTitleEntry, TocPositionEntry, StrongsKeyEntry, HeadingEntry,
                     PositionTitleEntry, TopicKeyPair, CharacterTable::Entry, record0::SectionRow,
                     format::book_table::Entry, format::book_table::Chapter,
                     word_index::ChapterIndexEntry, word_index::DictionaryRange,
                     word_index::VerseMarker>;
TYPED_TEST_SUITE(FixedEntryTest, FixedEntries);

TYPED_TEST(FixedEntryTest, ReadsBackWhatItWritesAtItsSize) {
    const TypeParam entry = Sample<TypeParam>();
    const std::vector<std::uint8_t> bytes = Encoded(entry);
    // Stops the test here when the size is wrong, because the shortened record below is cut
    // relative to this size.
    ASSERT_EQ(bytes.size(), TypeParam::kSize);
    ByteReader in{ByteSpan(bytes)};
    EXPECT_EQ(TypeParam::Read(in), entry);
    EXPECT_TRUE(in.Ok());
    // Equal values alone would not show that Read left bytes behind. In a record of many entries
    // such a remainder would shift every entry after it.
    EXPECT_EQ(in.Remaining(), 0u);

    // One byte less than an entry has to put the reader into the failed state. The value returned
    // by Read is ignored, since callers must look at the reader to learn of a short record.
    ByteReader shortRecord{ByteSpan(bytes).first(bytes.size() - 1)};
    TypeParam::Read(shortRecord);
    EXPECT_TRUE(shortRecord.Failed());
}

// ---- Record 0 ----------------------------------------------------------------------------------

TEST(FormatRoundTrip, Record0FieldsOfBothLayouts) {
    record0::Fields f;
    // The two codes are not free samples: together with code2 this has to be a pair that
    // CodesMatch accepts below.
    f.code1 = record0::CodeOf("Wick");
    f.version = 11;
    f.subVersion = 9;
    f.code2 = record0::CodeOf("Tama");
    f.featureFlags = 0x01020304;
    f.secondFlags = 0x0506;
    f.compression = 8;
    f.documentId = 51;
    f.indexRecordCount = 3;
    f.wordListRecord = 4;
    f.keyIndexRecord = 5;
    f.strongsKeyIndexRecord = 6;
    f.firstDictionaryRecord = 7;
    f.wordIndexParameter = 0x0ABCDEF;
    f.textRecordCount = 9;
    f.firstTextRecord = 10;
    f.overlapSwitch = 11;
    f.scriptCode = 12;
    f.typeText = "Type text";
    f.title = "A title of the module";
    // Exactly 32 characters long. A field that kept one of 32 places for a terminator would lose
    // the last letter.
    f.name = "A module name of thirty-two char";
    f.mainFlags = 13;
    f.textEncoding = 3;
    f.keyIndexRecordCount = 14;
    f.tocRecordCount = 15;
    f.firstBook = 16;
    f.lastBook = 17;
    f.bookRangeMode = 2;
    f.titleRecordCount = 18;
    f.blockCount = 19;
    ByteWriter out;
    record0::Encode(out, f);
    // Encode ends where the blocks begin, although blockCount is 19: it writes the fixed fields
    // and the count, while the blocks have to be added after it.
    ASSERT_EQ(out.Position(), record0::kBlocks);
    EXPECT_EQ(record0::Decode(ByteSpan(out.Data())), f);
    EXPECT_TRUE(record0::CodesMatch(f));

    record0::old::Fields old;
    old.documentVersion = 3;
    old.version = 10;
    old.compression = 4;
    old.firstBook = 40;
    old.lastBook = 66;
    old.documentId = 21;
    // Fills two entries far apart, 0 and 163, and leaves those between at their defaults. A wrong
    // entry size would move the second one and show in the comparison.
    old.chapterTable[0] = {5, 40, 1};
    old.chapterTable[163] = {0x0FFF, 66, 22};
    // The count is a field of its own and is set by hand to the two characters that each list
    // holds.
    old.substitutionCount = 2;
    old.replacements = {'a', 'b'};
    old.replaced = {'x', 'y'};
    ByteWriter oldOut;
    record0::old::Encode(oldOut, old);
    ASSERT_EQ(oldOut.Position(), record0::old::kSize);
    EXPECT_EQ(record0::old::Decode(ByteSpan(oldOut.Data())), old);
}

// ---- Word-index dictionaries and text ----------------------------------------------------------

TEST(FormatRoundTrip, DictionaryHeadersOfBothCompressions) {
    // The same header is written in both forms. The flag is not taken from the header: Write and
    // ReadRest are both told which form is meant and have to be given the same value.
    for (const bool indexed : {false, true}) {
        word_index::DictionaryHeader h;
        h.kind = indexed ? 9 : 5;
        h.dictionaryCount = 3;
        h.chapterIndex = {{1, 1, 5}, {1, 10, 6}, {word_index::ChapterIndexEntry::kNotABook, 2, 7}};
        // Has to agree with the three entries of chapterIndex, one of which carries kNotABook in
        // place of a book number.
        h.chapterEntries = 3;
        h.tableOffset = 0x10;
        h.wordStartOffset = 0x80;
        h.noVerseNumbers = word_index::DictionaryHeader::kNoVerseNumbers;
        h.substitutions = {{'~', 0xE9}, {'^', 0xFC}};
        h.digraphs = {'t', 'h', 'e', 'r'};
        // Counts pairs, not characters: the four letters form "th" and "er".
        h.digraphCount = 2;
        if (indexed) {
            // Set only for the indexed form. In the other form they keep their defaults, so that
            // the header read back still compares equal.
            h.ranges = {{0, 0, 4}, {3, 5, 9}};
            h.wordCount = 1234;
        }
        ByteWriter out;
        h.Write(out, indexed);
        // One byte beyond the header. That exactly this byte remains at the end shows that reading
        // stopped where the header ends.
        out.U8(0xFF);  // the word data
        ByteReader in{ByteSpan(out.Data())};
        // Reading takes two steps on one reader: ReadLead makes the header from its first part,
        // and ReadRest continues from there and fills in the rest.
        word_index::DictionaryHeader read = word_index::DictionaryHeader::ReadLead(in);
        read.ReadRest(in, indexed);
        EXPECT_TRUE(in.Ok()) << indexed;
        EXPECT_EQ(read, h) << indexed;
        EXPECT_EQ(in.Remaining(), 1u) << indexed;
    }
}

TEST(FormatRoundTrip, TextItemsOfBothCompressions) {
    // Codes as the numbering gives them: outside 256 mode 1 to 127 in one byte and from 32769 in
    // two, in 256 mode from 258 in two.
    for (const bool mode256 : {false, true}) {
        const std::uint16_t low = mode256 ? 258 : 1;
        const std::uint16_t below128 = mode256 ? 300 : 127;
        // Mixes markers with the lowest and highest codes. A marker starts with a 0 byte, and
        // neither 1 nor 258 (0x0102) contains one, so the first byte tells the two kinds of item
        // apart.
        const std::vector<word_index::ScannedItem> items = {
            {true, {40, 1, 1}, 0}, {false, {}, low},      {false, {}, below128},
            {false, {}, 32769},    {true, {40, 1, 2}, 0}, {false, {}, 0xFFFE}};
        ByteWriter out;
        for (const auto& item : items) {
            if (item.marker) {
                item.verse.Write(out);
            } else {
                word_index::WriteScannedCode(out, item.code, mode256);
            }
        }
        ByteReader in{ByteSpan(out.Data())};
        std::vector<word_index::ScannedItem> read;
        while (const auto item = word_index::ReadScannedItem(in, mode256)) {
            read.push_back(*item);
        }
        EXPECT_EQ(read, items) << mode256;
        // The loop also ends at an item that cannot be read. Nothing remaining shows that it ended
        // because the text was used up.
        EXPECT_EQ(in.Remaining(), 0u) << mode256;
    }

    ByteWriter out;
    word_index::WriteIndexedMarker(out, 43, 3, 16);
    // The last argument says whether a blank follows the word. It is stored with the code, and
    // Code has to return 300 without it.
    word_index::WriteIndexedCode(out, 300, true);
    word_index::WriteIndexedCode(out, 301, false);
    word_index::WriteIndexedMarker(out, word_index::kNoBook, word_index::kNoChapter,
                                   word_index::kNoVerse);
    ByteReader in{ByteSpan(out.Data())};
    const auto marker = word_index::ReadIndexedItem(in);
    ASSERT_TRUE(marker && marker->marker);
    EXPECT_EQ((std::array<std::uint16_t, 3>{marker->book, marker->chapter, marker->verse}),
              (std::array<std::uint16_t, 3>{43, 3, 16}));
    const auto blank = word_index::ReadIndexedItem(in);
    ASSERT_TRUE(blank && !blank->marker);
    EXPECT_EQ(blank->Code(true), 300);
    EXPECT_TRUE(blank->BlankFollows(true));
    const auto plain = word_index::ReadIndexedItem(in);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Code(true), 301);
    EXPECT_FALSE(plain->BlankFollows(true));
    const auto none = word_index::ReadIndexedItem(in);
    ASSERT_TRUE(none && none->marker);
    // The three fields are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(none->book + none->chapter + none->verse, 0);  // the none values read as 0
    EXPECT_FALSE(word_index::ReadIndexedItem(in));
}

// A code or marker cut short by the end of the text is no item, and nothing of it is taken.
TEST(FormatRoundTrip, TextItemsCutShort) {
    // Outside 256 mode a first byte with the top bit set begins a two-byte code, and the second
    // byte is not there.
    const std::uint8_t twoByteCode[] = {0x81};
    ByteReader code{ByteSpan(twoByteCode)};
    EXPECT_FALSE(word_index::ReadScannedItem(code, false));
    EXPECT_EQ(code.Position(), 0u);
    // The 0 opens a marker, followed by book 40 and chapter 1. The verse number is cut off.
    const std::uint8_t marker[] = {0, 40, 1};
    ByteReader verse{ByteSpan(marker)};
    EXPECT_FALSE(word_index::ReadScannedItem(verse, false));
    EXPECT_EQ(verse.Position(), 0u);
    // An item of the indexed form takes more than one byte, so a single byte gives no item.
    const std::uint8_t unit[] = {1};
    ByteReader half{ByteSpan(unit)};
    EXPECT_FALSE(word_index::ReadIndexedItem(half));
}

// ---- Pictures ----------------------------------------------------------------------------------

TEST(FormatRoundTrip, BmpHeaders) {
    format::bmp::Headers h;
    h.fileSize = 0x01020304;
    h.dataOffset = 62;
    h.width = 13;
    // A negative height is valid in a BMP and means that the rows run from top to bottom, so the
    // sign has to survive the round trip.
    h.height = -7;
    h.bitCount = 4;
    // Fits the size above: 13 pixels of 4 bits are 52 bits or 7 bytes, filled up to 8 for a row,
    // and 7 rows of 8 bytes make 56.
    h.imageSize = 56;
    h.xResolution = 3780;
    h.yResolution = 2835;
    h.coloursUsed = 16;
    h.coloursImportant = 2;
    ByteWriter out;
    h.Write(out);
    ASSERT_EQ(out.Position(), format::bmp::kFileHeaderSize + format::bmp::kInfoHeaderSize);
    EXPECT_EQ(format::bmp::Headers::Read(out.Data()), h);
    // With one byte less than both headers, Read gives no value at all instead of headers that are
    // partly filled.
    EXPECT_FALSE(format::bmp::Headers::Read(ByteSpan(out.Data()).first(out.Position() - 1)));
}

}  // namespace
}  // namespace kel
