// Record 0 of a content module, byte by byte: the version-11 layout (a fixed part of 552 bytes,
// then typed blocks) and the layout of versions 8 to 10 (768 bytes). All numbers are big-endian
// and every byte not listed is 0. ModuleHeader (store/module_header.h) decodes it for the reader;
// the module builder's ModuleHeaderBuilder and the e-book header of the search results document
// encode it. tools/FORMATS.md says what each field means to the reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "store/byte_io.h"

namespace kel::format::record0 {

// ---- Database versions ---------------------------------------------------------------------

inline constexpr std::uint16_t kFirstVersion = 8;
// The one old layout that stores its first and last books.
inline constexpr std::uint16_t kFirstLastVersion = 10;
inline constexpr std::uint16_t kCurrentVersion = 11;
// Read as kCurrentVersion.
inline constexpr std::uint16_t kNewestVersion = 12;

// Versions 8 to 10 have the old layout.
constexpr bool IsOldLayout(std::uint16_t version) {
    return version >= kFirstVersion && version < kCurrentVersion;
}

// ---- Version 11: the fixed part --------------------------------------------------------------

// Each field's offset; the comment gives its width in bytes.
inline constexpr std::size_t kCode1 = 0;                   // 4  "Wick"
inline constexpr std::size_t kVersion = 4;                 // 2
inline constexpr std::size_t kSubVersion = 6;              // 2
inline constexpr std::size_t kCode2 = 8;                   // 4  "Tama"
inline constexpr std::size_t kFeatureFlags = 12;           // 4
inline constexpr std::size_t kSecondFlags = 20;            // 2
inline constexpr std::size_t kCompression = 76;            // 2
inline constexpr std::size_t kDocumentId = 78;             // 2
inline constexpr std::size_t kIndexRecordCount = 80;       // 2
inline constexpr std::size_t kWordListRecord = 82;         // 2
inline constexpr std::size_t kKeyIndexRecord = 84;         // 2
inline constexpr std::size_t kStrongsKeyIndexRecord = 86;  // 2
inline constexpr std::size_t kFirstDictionaryRecord = 88;  // 2
inline constexpr std::size_t kWordIndexLow = 90;           // 2  the parameter's low 12 bits
inline constexpr std::size_t kWordIndexHigh = 92;          // 2  the parameter >> 12
inline constexpr std::size_t kTextRecordCount = 94;        // 2
inline constexpr std::size_t kFirstTextRecord = 96;        // 2
inline constexpr std::size_t kOverlapSwitch = 98;          // 2
inline constexpr std::size_t kScriptCode = 102;            // 2
inline constexpr std::size_t kTypeText = 266;              // 12 NUL-padded, not read
inline constexpr std::size_t kTitle = 278;                 // 40 NUL-padded, not read
inline constexpr std::size_t kName = 320;                  // 32 NUL-padded
inline constexpr std::size_t kMainFlags = 352;             // 2
inline constexpr std::size_t kTextEncoding = 354;          // 2
inline constexpr std::size_t kKeyIndexRecordCount = 356;   // 2
inline constexpr std::size_t kTocRecordCount = 358;        // 2
inline constexpr std::size_t kFirstBook = 360;             // 2
inline constexpr std::size_t kLastBook = 362;              // 2
inline constexpr std::size_t kBookRangeMode = 364;         // 2
inline constexpr std::size_t kTitleRecordCount = 366;      // 2
inline constexpr std::size_t kBlockCount = 550;            // 2
// The fixed part ends here; the blocks follow.
inline constexpr std::size_t kBlocks = 552;

inline constexpr std::size_t kCodeWidth = 4;
inline constexpr std::size_t kTypeTextWidth = 12;
inline constexpr std::size_t kTitleWidth = 40;
inline constexpr std::size_t kNameWidth = 32;

inline constexpr std::string_view kCode1Text = "Wick";
inline constexpr std::string_view kCode2Text = "Tama";
// Of the two codes only bytes 2-3 ("ck") and 8-9 ("Ta") are compared.
inline constexpr std::size_t kCode1Compared = 2;
inline constexpr std::size_t kCode2Compared = 0;
inline constexpr std::size_t kCodeBytesCompared = 2;

inline constexpr unsigned kWordIndexHighShift = 12;
inline constexpr std::uint32_t kWordIndexLowMask = (1u << kWordIndexHighShift) - 1;
// Key-index and TOC counts stored as this read as 0.
inline constexpr std::uint16_t kUnsetCount = 0xCCCC;
// A sub-version from this on needs a newer reader.
inline constexpr std::uint16_t kFirstUnknownSubVersion = 11;
// Sub-versions from this on lay the TOC out in indexed form.
inline constexpr std::uint16_t kIndexedTocSubVersion = 8;
// The title-record count of sub-version 8, which does not store it.
inline constexpr std::uint16_t kSubVersion8TitleRecords = 10;

using Code = std::array<std::uint8_t, kCodeWidth>;

// The fixed part's fields as stored.
struct Fields {
    Code code1{};
    std::uint16_t version = 0;
    std::uint16_t subVersion = 0;
    Code code2{};
    std::uint32_t featureFlags = 0;
    std::uint16_t secondFlags = 0;
    std::uint16_t compression = 0;
    std::uint16_t documentId = 0;
    std::uint16_t indexRecordCount = 0;
    std::uint16_t wordListRecord = 0;
    std::uint16_t keyIndexRecord = 0;
    std::uint16_t strongsKeyIndexRecord = 0;
    std::uint16_t firstDictionaryRecord = 0;
    std::uint32_t wordIndexParameter = 0;  // split at bit 12 over kWordIndexHigh and kWordIndexLow
    std::uint16_t textRecordCount = 0;
    std::uint16_t firstTextRecord = 0;
    std::uint16_t overlapSwitch = 0;
    std::uint16_t scriptCode = 0;
    std::string typeText;  // cut to its field
    std::string title;
    std::string name;
    std::uint16_t mainFlags = 0;
    std::uint16_t textEncoding = 0;
    std::uint16_t keyIndexRecordCount = 0;
    std::uint16_t tocRecordCount = 0;
    std::uint16_t firstBook = 0;
    std::uint16_t lastBook = 0;
    std::uint16_t bookRangeMode = 0;
    std::uint16_t titleRecordCount = 0;
    std::uint16_t blockCount = 0;

    bool operator==(const Fields&) const = default;
};

// A code of four characters (cut or NUL-padded).
Code CodeOf(std::string_view text);
// Bytes 2-3 of code 1 and 0-1 of code 2 are those of "Wick" and "Tama".
bool CodesMatch(const Fields& fields);

// The fields of a record; a field the record does not hold whole reads as 0 (a text as empty).
Fields Decode(ByteSpan record);
// The kBlocks bytes of the fixed part, as the start of the writer's output.
void Encode(ByteWriter& out, const Fields& fields);

// ---- Blocks ----------------------------------------------------------------------------------

// Each block: u16 type, u16 length, then length bytes; the next block follows directly.
inline constexpr std::size_t kBlockHeaderSize = 4;
inline constexpr std::uint16_t kChapterTableBlock = 1;
inline constexpr std::uint16_t kBookTableBlock = 2;
inline constexpr std::uint16_t kChapterListBlock = 7;
inline constexpr std::uint16_t kSectionRowsBlock = 8;

struct Block {
    std::uint16_t type = 0;
    std::uint16_t length = 0;
    ByteSpan data;  // empty, and Failed on the reader, when the length runs past the record
};
Block ReadBlock(ByteReader& in);
// The header as given (the length need not be that of the data, to build malformed records),
// then the data.
void WriteBlock(ByteWriter& out, std::uint16_t type, std::uint16_t length, ByteSpan data);
void WriteBlock(ByteWriter& out, std::uint16_t type, ByteSpan data);

// ---- The chapter table (block 1; bytes 28 to 683 of the old layout) ---------------------------

// 164 u16 record words (the record is the low 12 bits), then 164 book bytes, then 164 first
// chapters.
inline constexpr std::size_t kChapterTableEntries = 164;
inline constexpr std::size_t kChapterTableSize = kChapterTableEntries * 4;
inline constexpr std::uint16_t kChapterRecordMask = 0x0FFF;
// A book's first entry serves its chapters below this one; later entries the chapters from it on.
inline constexpr std::uint16_t kFirstIndexedChapter = 10;

// One entry: the text record where the book's chapters from firstChapter on start. Entries of one
// book are consecutive, in ascending chapter order.
struct ChapterTableEntry {
    std::uint16_t record = 0;
    std::uint8_t book = 0;
    std::uint8_t firstChapter = 0;

    bool operator==(const ChapterTableEntry&) const = default;
};
using ChapterTable = std::array<ChapterTableEntry, kChapterTableEntries>;

// Failed on the reader when fewer than kChapterTableSize bytes are left.
void ReadChapterTable(ByteReader& in, ChapterTable& table);
void WriteChapterTable(ByteWriter& out, const ChapterTable& table);

// ---- The chapter list (block 7) ----------------------------------------------------------------

// Each chapter in order: {chapter, n}, or at a book's first chapter {255, book, chapter, n}; a 0
// byte ends the list. n is one more than the number of records from the previous entry's record
// (from record 0 for the first entry) to the chapter's.
namespace chapter_list {

inline constexpr std::uint8_t kNewBook = 255;
inline constexpr std::uint8_t kEnd = 0;
// n - 1 at the most: n is one byte.
inline constexpr std::size_t kMaxStep = 254;

struct Entry {
    bool newBook = false;
    std::uint8_t book = 0;  // read and written at a new book only
    std::uint8_t chapter = 0;
    std::uint8_t n = 0;
};

// The next entry; nullopt at the end byte or when the list ends inside an entry.
std::optional<Entry> Read(ByteReader& in);
void Write(ByteWriter& out, const Entry& entry);
void WriteEnd(ByteWriter& out);

}  // namespace chapter_list

// ---- Section rows (block 8) ------------------------------------------------------------------

struct SectionRow {
    static constexpr std::size_t kSize = 6;

    std::uint16_t firstRecord = 0;
    std::uint32_t value = 0;

    bool operator==(const SectionRow&) const = default;

    static SectionRow Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// ---- Versions 8 to 10 --------------------------------------------------------------------------

namespace old {

// Each field's offset; the comment gives its width in bytes.
inline constexpr std::size_t kDocumentVersion = 3;      // 1
inline constexpr std::size_t kVersion = 4;              // 2
inline constexpr std::size_t kCompression = 6;          // 2
inline constexpr std::size_t kFirstBook = 14;           // 1  version 10 only
inline constexpr std::size_t kLastBook = 15;            // 1  version 10 only
inline constexpr std::size_t kDocumentId = 18;          // 2
inline constexpr std::size_t kChapterTable = 28;        // 656
inline constexpr std::size_t kSubstitutionCount = 684;  // 2, then 2 kept but not used
inline constexpr std::size_t kReplacements = 688;       // 32 replacement characters
inline constexpr std::size_t kReplaced = 720;           // 32 characters replaced
inline constexpr std::size_t kSize = 768;
// A record must hold its fields through the two words at 684.
inline constexpr std::size_t kMinimumSize = 688;
inline constexpr std::size_t kSubstitutionPairs = 32;
// A document version stored as this reads as 0.
inline constexpr std::uint8_t kUnsetDocumentVersion = 187;

struct Fields {
    std::uint8_t documentVersion = 0;
    std::uint16_t version = 0;
    std::uint16_t compression = 0;
    std::uint8_t firstBook = 0;
    std::uint8_t lastBook = 0;
    std::uint16_t documentId = 0;
    ChapterTable chapterTable{};
    std::uint16_t substitutionCount = 0;
    std::array<std::uint8_t, kSubstitutionPairs> replacements{};
    std::array<std::uint8_t, kSubstitutionPairs> replaced{};

    bool operator==(const Fields&) const = default;
};

// The fields of the first kSize bytes of a record (zeros past a shorter one).
Fields Decode(ByteSpan record);
// The kSize bytes of the record, as the start of the writer's output.
void Encode(ByteWriter& out, const Fields& fields);

}  // namespace old

}  // namespace kel::format::record0
