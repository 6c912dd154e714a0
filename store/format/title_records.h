// The records behind a module's table of contents, titles and dictionary word list, as the
// document reads them: TocEntry (the program's value for one TOC entry) and the parsing of a TOC
// entry's text, the heading records and the position-title records that follow the text
// records, and the chunks of the word list. All numbers are big-endian; tools/FORMATS.md
// ("Table of contents, titles and word list") gives every byte.
//
// Each entry is read with its Read and written (by the module builder) with its Write, side by
// side here. Every count is checked against the record it is read from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/byte_io.h"
#include "store/format/index_records.h"

namespace kel {

// ---- TocEntry -------------------------------------------------------------------------------

// One entry of the table of contents as the document chooser shows it. The three texts are
// stored fields of 10, 16 and 55 bytes with a terminator, so they keep at most 9, 15 and 54
// characters.
struct TocEntry {
    static constexpr std::size_t kFirstLabelSize = 10;
    static constexpr std::size_t kSecondLabelSize = 16;
    static constexpr std::size_t kTitleSize = 55;

    std::uint16_t level = 0;
    std::string firstLabel;
    std::string secondLabel;
    std::string title;
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    // The entry's index among its siblings and the index of its top-level entry.
    std::uint16_t siblingIndex = 0;
    std::uint16_t topIndex = 0;
    std::uint16_t childCount = 0;

    bool operator==(const TocEntry&) const = default;
};

// A TOC entry's text: "lead|lead|first label|second label|title>".
inline constexpr std::string_view kTocTextSeparator = "|";
inline constexpr std::string_view kTocTitleEnd = ">";

// Fills the three texts from a TOC text: past the first '|' (looked for within 40 characters),
// past the next one (within 40), then the first label up to '|', the second label up to '|' and
// the title up to '>', each cut to its field. A stored text ends at its first NUL.
void ParseTocEntry(TocEntry& entry, std::string_view text);
// The text of an entry with the three texts, its two leading fields "0".
std::string EncodeTocText(std::string_view firstLabel, std::string_view secondLabel,
                          std::string_view title);
// Every value back to 0 and every text empty.
void ClearTocEntry(TocEntry& entry);
// The one text in all three fields, each cut to its field.
void SetTocEntryTitles(TocEntry& entry, std::string_view text);

// ---- Heading records ------------------------------------------------------------------------

// An 18-byte entry of the heading records (right after the text records): the position a
// heading starts at and its text.
struct HeadingEntry {
    static constexpr std::size_t kSize = 18;
    static constexpr std::size_t kTextSize = 12;  // NUL-terminated when shorter
    // Bit 15 of the record marks a heading of the second kind.
    static constexpr std::uint16_t kSecondKind = 0x8000;

    std::uint16_t record = 0;  // as stored, bit 15 included
    std::uint16_t value = 0;   // kept, not used
    std::uint16_t offset = 0;
    std::string text;

    bool IsSecondKind() const { return (record & kSecondKind) != 0; }
    std::uint32_t Position() const {
        return PackPosition(static_cast<std::uint16_t>(record & ~kSecondKind), offset);
    }

    bool operator==(const HeadingEntry&) const = default;

    static HeadingEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The whole entries of a record, in order (a trailing partial entry is not an entry).
    static std::vector<HeadingEntry> ReadAll(ByteSpan record);
};

// ---- Position-title records -------------------------------------------------------------------

// A 72-byte entry of the position-title records (after the heading records): the range of
// positions a title covers and the title.
struct PositionTitleEntry {
    static constexpr std::size_t kSize = 72;
    static constexpr std::size_t kTitleSize = 64;  // NUL-terminated when shorter

    std::uint16_t startRecord = 0;
    std::uint16_t startOffset = 0;
    std::uint16_t endRecord = 0;
    std::uint16_t endOffset = 0;
    std::string title;

    // Start and end included.
    bool Covers(std::uint32_t position) const {
        return PackPosition(startRecord, startOffset) <= position &&
               position <= PackPosition(endRecord, endOffset);
    }

    bool operator==(const PositionTitleEntry&) const = default;

    static PositionTitleEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    static std::vector<PositionTitleEntry> ReadAll(ByteSpan record);
};

// ---- Word list ----------------------------------------------------------------------------------

// One record of the dictionary word list: the first starts with the u32 total byte count of the
// list and the u16 byte count of its own chunk, each later one with its u16 chunk count; the
// chunk's bytes follow. Words are ended by kWordEnd; kWordSkipped at the start of a word marks a
// continuation that is not listed.
struct WordListChunk {
    static constexpr std::size_t kMaxRecords = 4;
    static constexpr std::size_t kFirstHeaderSize = 6;
    static constexpr std::size_t kLaterHeaderSize = 2;
    static constexpr std::uint8_t kWordEnd = 1;
    static constexpr std::uint8_t kWordSkipped = 2;

    std::optional<std::uint32_t> total;  // first record only
    ByteSpan data;                       // inside the record given to Parse

    // Nullopt when the record is shorter than its header or its chunk count runs past it.
    static std::optional<WordListChunk> Parse(ByteSpan record, bool first);
    // The total when there is one, the chunk count and the chunk.
    void Write(ByteWriter& out) const;
};

}  // namespace kel
