// The index structures a content module carries between its copyright record and its text
// records, as the location look-ups of ModuleDocument read them: the location index, the
// key-index stream, the table-of-contents (TOC) records with their info record and jump table,
// the title and position entries of the title group, and the Strong's key index. All numbers
// are big-endian; tools/FORMATS.md ("Index area") gives every byte.
//
// Each entry is read with its Read and written (by the module builder) with its Write, side by
// side here. The parsers check every count, offset and length against the record they read from
// and refuse a record that does not hold what it claims.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/byte_io.h"

namespace kel {

// The index area starts at this record: record 0 is the header, record 1 the copyright text.
inline constexpr std::uint32_t kFirstIndexRecord = 2;

// A text position compares as record * 65536 + offset.
constexpr std::uint32_t PackPosition(std::uint16_t record, std::uint16_t offset) {
    return (std::uint32_t{record} << 16) | offset;
}

// ---- Location index ------------------------------------------------------------------------

// One entry of a location-index record: a key text and the position it names.
struct LocationIndexEntry {
    static constexpr std::size_t kSize = 36;
    static constexpr std::size_t kKeySize = 32;  // NUL-terminated when shorter

    std::string key;
    std::uint16_t record = 0;
    std::uint16_t offset = 0;

    std::uint32_t Position() const { return PackPosition(record, offset); }
    bool operator==(const LocationIndexEntry&) const = default;

    // The next entry; Failed on the reader when fewer than kSize bytes are left.
    static LocationIndexEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The whole entries of a record, in order (a trailing partial entry is not an entry).
    static std::vector<LocationIndexEntry> ReadAll(ByteSpan record);
};

// The key of article n of a keyed work, which is also the label of word n in the word slots:
// "LR_" and the number.
inline constexpr std::string_view kArticleKeyPrefix = "LR_";
inline std::string ArticleKey(std::uint32_t n) {
    return std::string(kArticleKeyPrefix) + std::to_string(n);
}

// The key of a verse: "book.chapter.verse" in decimal ("43.3.16").
inline std::string VerseKey(std::uint32_t book, std::uint32_t chapter, std::uint32_t verse) {
    return std::to_string(book) + "." + std::to_string(chapter) + "." + std::to_string(verse);
}

// The key test of verse entries: digits and exactly two dots, within the first 32 characters.
bool IsVerseKeyText(std::string_view key);
// A date key: "date_", four digits (month, day) and optionally 'a' or 'p', nothing else.
bool ParseDateRecordName(std::string_view key, int& month, int& day);

// ---- Key-index stream ----------------------------------------------------------------------

// One 4-byte entry of the key-index stream.
struct KeyStreamEntry {
    static constexpr std::size_t kSize = 4;
    // Byte 1 of an entry whose byte 0 is 0.
    static constexpr std::uint8_t kSetBook = 1;
    static constexpr std::uint8_t kSetRecord = 2;

    std::uint8_t chapter = 0;  // 0: a set entry, byte 1 says which
    std::uint8_t verse = 0;    // or the kind of a set entry
    std::uint16_t value = 0;   // the verse's offset, or the book or record set

    bool operator==(const KeyStreamEntry&) const = default;

    static KeyStreamEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// A record of the group that holds the key-index stream ends the stream when its byte 6 is the
// first byte of the TOC info record's mark: it is the TOC info record.
bool EndsKeyStream(ByteSpan record);

// ---- Table of contents ---------------------------------------------------------------------

// One 12-byte entry of a TOC record.
struct TocRecordEntry {
    static constexpr std::size_t kSize = 12;
    // Where textOffset lies in an entry.
    static constexpr std::size_t kTextOffsetField = 8;
    // A chapter byte that marks an entry to pass over.
    static constexpr std::uint8_t kSkippedChapter = 153;
    // The chapter byte of the first entry of a TOC info record.
    static constexpr std::uint8_t kHeaderChapter = 154;

    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    std::uint8_t level = 0;
    std::uint8_t book = 0;
    std::uint8_t chapter = 0;
    std::uint8_t verse = 0;
    std::uint16_t textOffset = 0;  // of the entry's text inside the same record; 0 = none
    std::uint16_t childCount = 0;

    std::uint32_t Position() const { return PackPosition(record, offset); }
    // Record and offset both 0 end a record's entries.
    bool EndsRecord() const { return record == 0 && offset == 0; }
    bool IsSkipped() const { return chapter == kSkippedChapter; }
    bool operator==(const TocRecordEntry&) const = default;

    static TocRecordEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// The entries of one TOC record as the look-ups take them: the header entries of an info
// record passed over, chapter-153 entries skipped, up to the first entry that ends the record.
// Nullopt when the record is malformed: an info record whose header count runs past its
// entries, or an entry whose text offset lies outside the record.
std::optional<std::vector<TocRecordEntry>> ReadTocEntries(ByteSpan record);

// The text of an entry (up to a NUL or the end of the record): two leading fields, the first
// label and the second label, each ended by '|', then the title ended by '>'. Nullopt when the
// entry has no text or its offset lies outside the record.
std::optional<std::string_view> TocEntryText(ByteSpan record, const TocRecordEntry& entry);

// One 8-byte entry of the jump table: where a book's entries begin among the TOC records.
struct JumpTableEntry {
    static constexpr std::size_t kSize = 8;

    std::uint16_t record = 0;  // the TOC record of the book's first entries
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t reserved = 0;

    bool operator==(const JumpTableEntry&) const = default;

    static JumpTableEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// The TOC info record: the first record of the TOC group, marked by bytes 6-7 (the chapter and
// verse of its first entry, whose offset field holds the header count).
struct TocInfoRecord {
    static constexpr std::size_t kMarkOffset = 6;
    static constexpr std::uint8_t kMarkByte6 = 154;
    static constexpr std::uint8_t kMarkByte7 = 1;
    static constexpr std::size_t kHeaderCountOffset = 2;  // k, the header entries
    static constexpr std::array<std::size_t, 4> kCountOffsets = {14, 26, 38, 50};
    static constexpr std::size_t kRecordsPerBlockOffset = 62;
    static constexpr std::size_t kJumpMarkOffset = 72;
    static constexpr std::uint16_t kJumpMark1 = 4969;
    static constexpr std::uint16_t kJumpMark2 = 9473;
    static constexpr std::size_t kJumpCountOffset = 80;
    static constexpr std::size_t kJumpTableOffset = 84;
    static constexpr std::uint16_t kMaxJumpEntries = 90;
    // The top-level TOC entries start at entry 80.
    static constexpr std::size_t kFirstTopEntry = 80;
    // The fields up to R.
    static constexpr std::size_t kMinimumSize = kRecordsPerBlockOffset + 2;

    // The four counts of the document chooser (all 0: no chooser).
    std::array<std::uint16_t, 4> counts{};
    std::uint16_t recordsPerBlock = 1;
    std::uint16_t headerEntries = 0;
    // Empty when the record holds no jump table, one of more than kMaxJumpEntries entries or
    // one that runs past the record.
    std::vector<JumpTableEntry> jumpTable;
    // The top-level entries (from entry kFirstTopEntry, as ReadTocEntries takes them).
    std::vector<TocRecordEntry> topEntries;

    // Whether the record carries the info record's mark.
    static bool IsMarked(ByteSpan record);
    // Nullopt when the record is not marked, is shorter than kMinimumSize, states a header of
    // no entries or more entries than it holds, a zero R, or holds a malformed top-level entry.
    static std::optional<TocInfoRecord> Parse(ByteSpan record);
};

// ---- Title group ---------------------------------------------------------------------------

// An 8-byte title entry of the first half of the title group.
struct TocTitleEntry {
    static constexpr std::size_t kSize = 8;
    // Bit 15 of the record marks a title of the second kind.
    static constexpr std::uint16_t kSecondKind = 0x8000;

    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    std::uint16_t textRecord = 0;
    std::uint16_t textOffset = 0;

    bool operator==(const TocTitleEntry&) const = default;

    static TocTitleEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// An 8-byte position entry of the second half of the title group.
struct TocPositionEntry {
    static constexpr std::size_t kSize = 8;

    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    std::uint16_t value1 = 0;
    std::uint16_t value2 = 0;

    std::uint32_t Position() const { return PackPosition(record, offset); }

    bool operator==(const TocPositionEntry&) const = default;

    static TocPositionEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The whole entries of a record, in order.
    static std::vector<TocPositionEntry> ReadAll(ByteSpan record);
};

// ---- Strong's key index --------------------------------------------------------------------

// One 9-byte entry of the Strong's key index.
struct StrongsKeyEntry {
    static constexpr std::size_t kSize = 9;

    char letter = 'H';  // 'H' or 'G'
    std::uint32_t number = 0;
    std::uint16_t record = 0;
    std::uint16_t offset = 0;

    bool operator==(const StrongsKeyEntry&) const = default;

    static StrongsKeyEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// One record of the Strong's key index: the first starts with the u32 total entry count, every
// one then holds a u16 entry count and the entries.
struct StrongsKeyRecord {
    // Every index record is longer than 5 bytes.
    static constexpr std::size_t kMinimumSize = 6;

    std::optional<std::uint32_t> total;  // first record only
    std::vector<StrongsKeyEntry> entries;

    // Nullopt when the record is too short or its entry count runs past it.
    static std::optional<StrongsKeyRecord> Parse(ByteSpan record, bool first);
    // The total when there is one, the entry count and the entries.
    void Write(ByteWriter& out) const;
};

}  // namespace kel
