// Builds the records behind a module's table of contents, titles, word list and keyed articles,
// and the side tables of record 2 (store/format/title_records.h, store/format/article_records.h):
// a TOC tree laid out as the TOC info record and one block of records per top-level entry (in
// the TOC group of e-books or the key group of verse-indexed Bibles), the title group, heading
// and position-title records, the word list, the topic-key index, the private character table
// and the map descriptor. Each structure is written with the ByteWriter calls that mirror the
// reader's ByteReader calls; tools/FORMATS.md gives the bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/byte_io.h"
#include "store/format/article_records.h"
#include "store/format/map_records.h"
#include "store/format/index_records.h"
#include "store/format/title_records.h"
#include "tools/module_builder/module_index_builder.h"

namespace kel::builder {

// ---- The TOC tree
// ---------------------------------------------------------------------------------

// One entry of the TOC and the entries below it. The builder sets the level (1 for top-level
// entries, one more for each level down), the child count and the text offset; the entry's text
// is written in the usual five fields unless all three texts are empty.
struct TocNode {
    TocRecordEntry entry;  // record, offset, book, chapter, verse
    std::string firstLabel;
    std::string secondLabel;
    std::string title;
    std::vector<TocNode> children;
};

// An entry as written in its block: the record of the group it is in and its text's offset there
// (0: no text).
struct PlacedTocEntry {
    TocRecordEntry entry;
    std::uint32_t record = 0;
};

// The TOC as the reader's TOC look-ups take it: the info record (the chooser counts, R, an
// optional jump table and the top-level entries from entry 80) and R - 1 empty records, then per
// top-level entry t the R records from first + (t + 1) * R, holding the entry itself and every
// entry below it in tree order, spread over them.
struct TocTreeBuilder {
    std::array<std::uint16_t, 4> counts{};
    std::uint16_t recordsPerBlock = 1;
    // One jump-table entry per top-level entry: the first record of its block, its book and the
    // chapter of its first child.
    bool jumpTable = false;
    std::vector<TocNode> top;

    // firstRecord: the record the group starts at. placed receives the entries of the blocks in
    // order.
    std::vector<IndexRecord> Build(std::uint32_t firstRecord,
                                   std::vector<PlacedTocEntry>* placed = nullptr) const;
    std::size_t RecordCount() const;
};

// The title group (group C) of the entries with a text, in position order: perHalf title records
// whose last one stays empty (the reader never reads it), then perHalf position records likewise.
std::vector<IndexRecord> BuildTitleGroup(const std::vector<PlacedTocEntry>& entries,
                                         std::size_t perHalf = 2);

// Heading and position-title records: the entries spread over count records (the title group's
// half each).
std::vector<IndexRecord> BuildHeadingRecords(const std::vector<HeadingEntry>& entries,
                                             std::size_t count);
std::vector<IndexRecord> BuildPositionTitleRecords(const std::vector<PositionTitleEntry>& entries,
                                                   std::size_t count);

// ---- Word list
// ------------------------------------------------------------------------------------

struct WordListWord {
    std::string text;
    // Written after a byte 2: a continuation, counted but not listed.
    bool continuation = false;
};

struct WordListBuilder {
    std::vector<WordListWord> words;
    // The text before the first word, which the reader passes over.
    std::string leading;
    // Bytes of the list a record holds.
    std::size_t chunkSize = 16000;
    // The list also serves as the article titles of a keyed work, which count their texts from
    // the record's third byte: the leading text is padded so that bytes 2 to 5 of the first
    // record hold no byte 1.
    bool articleTitles = false;
    // The total written; by default the list's size.
    std::optional<std::uint32_t> total;

    // Nullopt when the list needs more than four records.
    std::optional<std::vector<IndexRecord>> Build() const;
};

// ---- Keyed works, character tables, map descriptors -------------------------------------------

// The pair count and the pairs.
IndexRecord BuildTopicKeyIndex(const std::vector<TopicKeyPair>& pairs);

// Signature, version, id, the entry count (by default the entries'), the entries from byte 76,
// zeros up to size bytes.
IndexRecord BuildCharacterTable(std::uint16_t tableId,
                                const std::vector<CharacterTable::Entry>& entries,
                                std::optional<std::uint16_t> count = std::nullopt,
                                std::size_t size = CharacterTable::kMinimumSize);

// The format word, the map data record count, from byte 16 one 464-byte entry per value (the
// value at its bytes 2-3), zeros up to size bytes.
IndexRecord BuildMapDescriptor(std::uint16_t formatWord, std::uint16_t dataRecordCount,
                               const std::vector<std::uint16_t>& entryValues,
                               std::size_t size = MapRecordHeader::kMinimumSize);

}  // namespace kel::builder
