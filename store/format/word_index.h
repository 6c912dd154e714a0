// The dictionaries and text records of word-compressed modules: compression 5 (scanned
// dictionaries) and compression 8 (word-indexed dictionaries with a word index). All numbers are
// big-endian. The search engine (content/search/search_engine.h) decodes them; the module
// builder's word_index_builder encodes them.
//
// - Codes. Dictionary words are numbered in stored order. In a scanned dictionary the count
//   starts at 0, or at 257 for the kinds of 256 mode (5 and 6); each word adds 1, a value whose
//   low byte would be 0 is passed over, and outside 256 mode 128 becomes 32769. So the first word
//   is 1 (258 in 256 mode), codes 1 to 127 take one byte and no code byte is 0. In a word-indexed
//   dictionary the words are NUL-terminated, counted up by one from 258, and code c is entry
//   c - 258 of the word offset table.
// - Compression-5 text: a verse marker is the bytes 0, book, chapter, verse; a code is one byte
//   below 128 outside 256 mode, else two bytes, high byte first.
// - Compression-8 text: u16 units; a unit with high byte 0 opens a verse marker (low byte the
//   book; the next unit chapter and verse), any other unit is a code. For kinds 9 and 10 bit 15
//   of a code means that a blank follows the word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/byte_io.h"

namespace kel::format::word_index {

// ---- Dictionary kinds ------------------------------------------------------------------------

// Kinds 3 to 6 are read in either compression, 8 to 10 in compression 8 only.
constexpr bool IsKnownKind(std::uint8_t kind) {
    return (kind >= 3 && kind <= 6) || (kind >= 8 && kind <= 10);
}
constexpr bool IsIndexedOnlyKind(std::uint8_t kind) { return kind >= 8; }
constexpr bool Is256Mode(std::uint8_t kind) { return kind == 5 || kind == 6; }
constexpr bool HasBlankBit(std::uint8_t kind) { return kind == 9 || kind == 10; }

// ---- Codes ------------------------------------------------------------------------------------

inline constexpr std::uint32_t kMaxCode = 0xFFFF;
// The count a scanned dictionary of 256 mode starts at (0 outside it).
inline constexpr std::uint32_t kStart256 = 257;
// Outside 256 mode the 128th code is this one.
inline constexpr std::uint32_t kCode128 = 128;
inline constexpr std::uint32_t kCode128Replacement = 32769;
// The first code of a word-indexed dictionary.
inline constexpr std::uint32_t kFirstIndexedCode = 258;
// Kinds with the blank bit: bit 15 of a code, so codes go up to kMaxBlankBitCode.
inline constexpr std::uint16_t kBlankBit = 0x8000;
inline constexpr std::uint16_t kMaxBlankBitCode = 0x7FFF;

constexpr std::uint32_t FirstScannedCount(bool mode256) { return mode256 ? kStart256 : 0; }
// The code a scanned dictionary gives the word after the one numbered count.
constexpr std::uint32_t NextScannedCode(std::uint32_t count, bool mode256) {
    std::uint32_t next = count + 1;
    if ((next & 0xFF) == 0) {
        ++next;
    }
    if (!mode256 && next == kCode128) {
        next = kCode128Replacement;
    }
    return next;
}

// ---- Dictionary records ------------------------------------------------------------------------

// Limits of what is read (and so of what the builder writes).
inline constexpr std::size_t kMaxDictionaries = 5;
inline constexpr std::size_t kMaxRanges = 200;
inline constexpr std::size_t kMaxDigraphs = 25;
// A stored word is read up to this many bytes after its first.
inline constexpr std::size_t kMaxWordBytes = 96;

// The first dictionary record of verse modules; a module's dictionaries follow its first one,
// record 4 passed over.
inline constexpr std::uint16_t kVerseDictionaryRecord = 3;
inline constexpr std::uint32_t kPassedOverRecord = 4;
constexpr std::uint32_t NextDictionaryRecord(std::uint32_t record) {
    return record + 1 == kPassedOverRecord ? record + 2 : record + 1;
}

// A stored word of a scanned dictionary starts with a byte that has this bit (the word-start
// offset added to its first character); the bytes after it lie below it.
inline constexpr std::uint8_t kWordStartBit = 0x80;

// One 6-byte entry of the chapter index: the first text record of a chapter, two bytes kept.
// Book 154 marks entries that do not end a book.
struct ChapterIndexEntry {
    static constexpr std::size_t kSize = 6;
    static constexpr std::uint8_t kNotABook = 154;

    std::uint8_t book = 0;
    std::uint8_t chapter = 0;
    std::uint16_t record = 0;

    bool operator==(const ChapterIndexEntry&) const = default;

    static ChapterIndexEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// One 8-byte entry of the range table of a compression-8 module: the text records firstIndex
// to lastIndex (counted from the first text record) use the dictionaries whose first record
// lies recordOffset records after the module's first dictionary record; two bytes kept.
struct DictionaryRange {
    static constexpr std::size_t kSize = 8;

    std::uint16_t recordOffset = 0;
    std::uint16_t firstIndex = 0;
    std::uint16_t lastIndex = 0;

    bool operator==(const DictionaryRange&) const = default;

    static DictionaryRange Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// The header of a first dictionary record, in order:
//   1 kind, 1 zero, 2 kept, 1 chapter-index count E, 1 dictionary count (1 to 5),
//   6E chapter index, 1 table offset, 1 word-start offset, 1 no-verse-numbers (1), 5 kept,
//   1 substitution count P, 1 kept, 2P substitution pairs (stored, shown), 1 digraph count D,
//   1 digraph width (2), D x width digraph bytes (each its character plus the table offset),
//   2 kept, 1 mark 'o', 4 kept;
//   word-indexed dictionaries: 3 kept, 1 range count R, 1 kept, 8R ranges, 2 word count W,
//   then the word offset table (2W bytes) and the words.
// The word data follows: the word stream (compression 5) or the word offset table.
struct DictionaryHeader {
    static constexpr std::uint8_t kNoVerseNumbers = 1;
    static constexpr std::uint8_t kDigraphWidth = 2;
    static constexpr std::uint8_t kMark = 'o';

    std::uint8_t kind = 0;
    std::uint8_t zero = 0;
    std::uint8_t chapterEntries = 0;  // E as read; Encode writes the index's size
    std::uint8_t dictionaryCount = 0;
    std::vector<ChapterIndexEntry> chapterIndex;
    std::uint8_t tableOffset = 0;
    std::uint8_t wordStartOffset = 0;
    std::uint8_t noVerseNumbers = 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> substitutions;  // stored, shown
    std::uint8_t digraphCount = 0;  // D as read; Encode writes the digraphs' count
    std::uint8_t digraphWidth = kDigraphWidth;
    // The digraph table less the table offset: digraph n (from 1) is the characters at
    // 2(n - 1) and 2n - 1.
    std::vector<std::uint8_t> digraphs;
    std::uint8_t mark = kMark;
    std::vector<DictionaryRange> ranges;  // word-indexed only
    std::uint16_t wordCount = 0;          // word-indexed only

    bool operator==(const DictionaryHeader&) const = default;

    // The first six bytes: the kind, the zero byte and the two counts.
    static DictionaryHeader ReadLead(ByteReader& in);
    // The rest of the header, through the word count of a word-indexed one; Failed on the reader
    // when the record ends inside it. The reader is then at the word data.
    void ReadRest(ByteReader& in, bool indexed);
    void Write(ByteWriter& out, bool indexed) const;
};

// A further dictionary record (dictionaries 2 to 5): "ol", kept bytes, the u16 first code at
// byte 9, the words from byte 11.
inline constexpr std::string_view kFurtherMark = "ol";
inline constexpr std::size_t kFurtherFirstCode = 9;
inline constexpr std::size_t kFurtherWords = 11;
// The first code of a further dictionary record; nullopt when the record is shorter than its
// header or lacks the mark.
std::optional<std::uint16_t> FurtherFirstCode(ByteSpan record);
void WriteFurtherHeader(ByteWriter& out, std::uint16_t firstCode);

// ---- Words of scanned dictionaries -------------------------------------------------------------

// The word with every shown character of a substitution pair put back to its stored one.
std::string UndoSubstitutions(std::string_view word,
                              std::span<const std::pair<std::uint8_t, std::uint8_t>> pairs);
// The word with its character pairs replaced by digraph numbers, greedily from the left.
std::string CompressDigraphs(std::string_view word, std::span<const std::uint8_t> digraphs);

// ---- Compression-5 text ------------------------------------------------------------------------

// A verse marker: 0, book, chapter, verse.
struct VerseMarker {
    static constexpr std::size_t kSize = 4;
    static constexpr std::uint8_t kLead = 0;

    std::uint8_t book = 0;
    std::uint8_t chapter = 0;
    std::uint8_t verse = 0;

    bool operator==(const VerseMarker&) const = default;

    // The four bytes, whatever the first one holds.
    static VerseMarker Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// One item of a compression-5 text: a verse marker (its first byte 0) or a code.
struct ScannedItem {
    bool marker = false;
    VerseMarker verse;
    std::uint16_t code = 0;

    bool operator==(const ScannedItem&) const = default;
};
// The next item; nullopt, with nothing taken, when the text ends inside it.
std::optional<ScannedItem> ReadScannedItem(ByteReader& in, bool mode256);
void WriteScannedCode(ByteWriter& out, std::uint16_t code, bool mode256);
// The bytes of the code whose first byte is lead.
constexpr std::size_t ScannedCodeLength(std::uint8_t lead, bool mode256) {
    return mode256 || lead >= kCode128 ? 2 : 1;
}

// ---- Compression-8 text ------------------------------------------------------------------------

// Marker values that mean none: the reader takes them as 0.
inline constexpr std::uint16_t kNoBook = 89;
inline constexpr std::uint16_t kNoChapter = 155;
inline constexpr std::uint16_t kNoVerse = 203;
inline constexpr std::size_t kUnitSize = 2;

// One item of a compression-8 text: a verse marker, which takes two units (chapter and verse 0
// when the text ends after its first), or a code.
struct IndexedItem {
    std::uint16_t unit = 0;  // the first unit as stored
    bool marker = false;
    std::uint16_t book = 0;  // none values read as 0
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;

    // The word code without the blank bit of kinds that have one.
    std::uint16_t Code(bool blankBit) const {
        return blankBit ? static_cast<std::uint16_t>(unit & kMaxBlankBitCode) : unit;
    }
    bool BlankFollows(bool blankBit) const { return blankBit && (unit & kBlankBit) != 0; }
};
// The next item; nullopt, with nothing taken, when fewer than two bytes are left.
std::optional<IndexedItem> ReadIndexedItem(ByteReader& in);
void WriteIndexedMarker(ByteWriter& out, std::uint8_t book, std::uint8_t chapter,
                        std::uint8_t verse);
void WriteIndexedCode(ByteWriter& out, std::uint16_t code, bool blankFollows);

}  // namespace kel::format::word_index
