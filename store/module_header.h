// Record 0 of a content module (ModuleHeader): the values the reader takes from it, and the
// parser of its two layouts.
//
// Version 11 (12 is read as 11) is a 552-byte fixed part followed by typed blocks (chapter table,
// book table, chapter list, section rows). Versions 8 to 10 are an older fixed layout whose first
// 768 bytes are kept. store/format/record0.h defines the bytes of both.
//
// Every count, offset and length is checked against the record: a header too short for the
// fields of its layout, or with a block that runs past the record, is malformed, and the parser
// never reads outside the bytes it is given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "store/byte_io.h"
#include "store/format/record0.h"

namespace kel {

// How the text records are stored. Every other value is refused.
enum class ModuleCompression : std::uint32_t {
    kNone = 0,            // no header read yet
    kZlib = 4,            // each text record is one zlib stream
    kWordDictionary = 5,  // word-dictionary compression
    kPlainText = 6,       // records stored as plain text
    kWordIndex = 8,       // word-dictionary compression with a word index
};

bool IsAcceptedCompression(ModuleCompression compression);

// The script a module's text is written in: it selects the Greek and Hebrew fonts and the font
// tags of search results.
enum class TextScript : std::uint32_t {
    kDefault = 1,
    kGreek = 3,
    kHebrew = 4,
    kScript6 = 6,  // the script of document id 26
    kScript7 = 7,  // the script of document id 21
};

// The book-range kind that old modules get from their file names.
enum class BookRangeKind : std::uint32_t {
    kNone = 0,
    kOldTestament = 21,
    kNewTestament = 22,
    kDeuterocanonical = 23,
    kBothTestaments = 24,
    kAll = 25,
};

using format::record0::ChapterTable;
using format::record0::ChapterTableEntry;
using format::record0::kChapterTableEntries;
// A section row of block 8: the first record of a section and its 32-bit value.
using format::record0::SectionRow;

// Bits of the feature flags (record 0 bytes 12-15).
namespace feature_flags {
inline constexpr std::uint32_t kVerseKeyedPositions = 0x1;  // positions of a word-indexed module
                                                            // are verse references
inline constexpr std::uint32_t kEBook = 0x8;
inline constexpr std::uint32_t kDated = 0x20;
inline constexpr std::uint32_t kVerseNavigable = 0x2000;  // with compression 8
inline constexpr std::uint32_t kPartFiles = 0x20000;      // stored as several part files
}  // namespace feature_flags

// Bits of the second flag word (record 0 bytes 20-21).
namespace second_flags {
inline constexpr std::uint16_t kDated = 1u << 3;
// Bit 4: a location index, and the word list lists the words from the typed prefix on.
inline constexpr std::uint16_t kWordsFromPrefix = 1u << 4;
inline constexpr std::uint16_t kLocationIndex = kWordsFromPrefix | (1u << 7);  // either bit
inline constexpr std::uint16_t kKeyedWork = 1u << 5;
}  // namespace second_flags

// Bits of the main flags (record 0 bytes 352-353).
namespace main_flags {
inline constexpr std::uint16_t kStrongsKind1 = 1u << 0;
inline constexpr std::uint16_t kStrongsKind2 = 1u << 1;
inline constexpr std::uint16_t kStrongsKind3 = 1u << 2;
inline constexpr std::uint16_t kStrongsHebrew = 1u << 3;
inline constexpr std::uint16_t kNoteLinks = 1u << 4;
inline constexpr std::uint16_t kInterlinear = 1u << 5;
inline constexpr std::uint16_t kMorphologyTags = 1u << 6;
inline constexpr std::uint16_t kHebrewOldTestament = 1u << 8;
inline constexpr std::uint16_t kSeptuagint = 1u << 9;
inline constexpr std::uint16_t kGreekNewTestament = 1u << 10;
inline constexpr std::uint16_t kKeywordLinks = 1u << 11;
inline constexpr std::uint16_t kDeuterocanonical = 1u << 12;  // the 73-book canon
inline constexpr std::uint16_t kVerseNavigable = 1u << 13;
}  // namespace main_flags

// Document ids with a meaning to the reader.
namespace document_ids {
inline constexpr std::uint32_t kGreekText = 10;
inline constexpr std::uint32_t kRefused = 11;
inline constexpr std::uint32_t kNoteLayout = 12;
inline constexpr std::uint32_t kGreekTextVersioned = 16;  // refused below document version 3
inline constexpr std::uint32_t kScript7Text = 21;
inline constexpr std::uint32_t kHebrewText = 22;
inline constexpr std::uint32_t kScript6Text = 26;
inline constexpr std::uint32_t kEBook = 51;
inline constexpr std::uint32_t kDatedEBook = 52;
inline constexpr std::uint32_t kMap = 58;
}  // namespace document_ids

// The values of record 0. The defaults are the values of a document before any header is read.
struct ModuleHeader {
    enum class Status {
        kOk,
        // Version 11 with a sub-version of record0::kFirstUnknownSubVersion or more.
        kNeedsNewerReader,
        // Too short for its layout, or a block runs past the record.
        kMalformed,
    };

    // Database version 8 to 11 (12 is stored as 11); 0 when the version-11 codes do not match.
    std::uint16_t databaseVersion = 0;
    std::uint16_t subVersion = 0;
    bool indexedToc = false;  // sub-version record0::kIndexedTocSubVersion or more
    std::uint32_t documentId = 0;
    std::uint32_t documentVersion = 0;
    ModuleCompression compression = ModuleCompression::kNone;
    std::uint16_t firstBook = 0;
    std::uint16_t lastBook = 0;
    std::uint32_t featureFlags = 0;
    std::uint16_t secondFlags = 0;
    std::uint16_t scriptCode = 0;  // used for fonts when not 0
    std::string name;              // the module name, NUL-padded in the record
    std::uint16_t mainFlags = 0;
    std::uint16_t textEncoding = 0;  // 3 = UTF-8
    std::uint16_t keyIndexRecordCount = 0;
    std::uint16_t tocRecordCount = 0;
    std::uint16_t bookRangeMode = 0;  // 2: the book list is a fixed range

    // The index area.
    std::uint16_t indexRecordCount = 20;
    std::uint16_t adjustedKeyIndexCount = 0;
    std::uint16_t titleRecordCountUsed = 0;
    std::uint16_t titleRecordCountRead = 0;
    std::uint16_t wordListRecord = 22;
    std::uint16_t keyIndexRecord = 30;
    std::uint16_t strongsKeyIndexRecord = 34;
    std::uint16_t firstTextRecord = 38;
    std::uint16_t textRecordCount = 0;
    std::uint32_t wordIndexParameter = 0;
    std::uint16_t firstDictionaryRecord = 0;
    // 0: the pane's scroll overlap is applied at the first read.
    std::uint16_t overlapSwitch = 0;

    // The chapter table (version 11: block 1; old headers: bytes 28 to 683).
    ChapterTable chapterTable{};
    // Block 2: the module's book table (its bytes and two zero bytes); empty when absent.
    std::vector<std::uint8_t> bookTable;
    // Block 7: the chapter list; empty when absent.
    std::vector<std::uint8_t> chapterList;
    // Block 8: the section rows.
    std::vector<SectionRow> sectionRows;
    // The first record0::old::kSize bytes of an old header as stored (zeros past a shorter
    // record); empty for version 11.
    std::vector<std::uint8_t> oldHeader;

    // Parses record 0 into header; on kMalformed or kNeedsNewerReader the header holds what
    // was read up to the failure.
    static Status Parse(ByteSpan record, ModuleHeader& header);

    // Version 8 to 11, an accepted compression, a document id other than 11, and not id 16
    // below document version 3.
    bool IsAccepted() const;
    bool HasBookTable() const { return !bookTable.empty(); }
};

}  // namespace kel
