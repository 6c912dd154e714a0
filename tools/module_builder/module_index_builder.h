// Builds the index area of a content module (the structures of store/format/index_records.h):
// the location index, the key-index stream, TOC records and the TOC info record with its jump
// table, the verse index of indexed-TOC documents, the title group and the Strong's key index,
// and lays a whole module out around them. Each entry is written with the Write beside its Read
// in store/format/index_records.h.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/byte_io.h"
#include "store/format/index_records.h"
#include "tools/module_builder/module_header_builder.h"

namespace kel::builder {

using IndexRecord = std::vector<std::uint8_t>;

// ---- Location index ----------------------------------------------------------------------------

// The entries in order, at most perRecord in a record.
std::vector<IndexRecord> BuildLocationIndex(const std::vector<LocationIndexEntry>& entries,
                                            std::size_t perRecord = 100);

// ---- Key-index stream --------------------------------------------------------------------------

// A verse of the key-index stream: its reference and the position it starts at.
struct KeyStreamVerse {
    std::uint16_t book = 0;
    std::uint8_t chapter = 1;  // not 0
    std::uint8_t verse = 1;
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
};

// The verses in order, at most perRecord in a record. Every record starts by setting the book
// and the text record; a set entry follows wherever either changes.
std::vector<IndexRecord> BuildKeyIndexStream(const std::vector<KeyStreamVerse>& verses,
                                             std::size_t perRecord = 200);

// ---- TOC records -------------------------------------------------------------------------------

// A TOC entry and its text ("lead|lead|first label|second label|title>"; empty: none).
struct TocItem {
    TocRecordEntry entry;
    std::string text;
};

// A TOC entry whose text is written in the usual five fields.
TocItem MakeTocItem(const TocRecordEntry& entry, std::string_view firstLabel,
                    std::string_view secondLabel, std::string_view title);

// The entries, an ending entry (record and offset 0), then the texts, each NUL-terminated; the
// text offsets are set to where the texts land.
IndexRecord BuildTocRecord(const std::vector<TocItem>& items);

// The TOC info record.
struct TocInfoBuilder {
    std::array<std::uint16_t, 4> counts{};
    std::uint16_t recordsPerBlock = 1;
    // k, the header entries; by default 80 and the top-level entries (which start at entry
    // 80), so that no entry of the info record follows its header.
    std::optional<std::uint16_t> headerEntries;
    // Written, with its mark, when not empty.
    std::vector<JumpTableEntry> jumpTable;
    // The count written for the jump table; by default its size.
    std::optional<std::uint16_t> jumpCount;
    // From entry 80 on, followed by an ending entry and the texts.
    std::vector<TocItem> topEntries;

    IndexRecord Build() const;
};

// ---- Verse index of indexed-TOC documents ------------------------------------------------------

// One top-level block: the book's top-level entry and the entries of its block.
struct VerseIndexBook {
    TocItem top;
    std::vector<TocItem> entries;
};

// The TOC group of an indexed-TOC document (its key group): the info record, the rest of the
// info block, then R records per top-level block, the block's entries spread over them.
struct VerseIndexBuilder {
    TocInfoBuilder info;  // its top-level entries and jump table are filled from books
    std::vector<VerseIndexBook> books;
    // Writes a jump table with one entry per book.
    bool jumpTable = true;

    // firstRecord: the record the group will start at (the jump table names records).
    std::vector<IndexRecord> Build(std::uint32_t firstRecord) const;
    // The number of records Build writes.
    std::size_t RecordCount() const;
};

// ---- Title group -------------------------------------------------------------------------------

IndexRecord BuildTitleRecord(const std::vector<TocTitleEntry>& entries);
IndexRecord BuildPositionRecord(const std::vector<TocPositionEntry>& entries);

// ---- Strong's key index ------------------------------------------------------------------------

// The entries in order, at most perRecord in a record; the first record starts with the total
// (by default the number of entries).
std::vector<IndexRecord> BuildStrongsKeyIndex(const std::vector<StrongsKeyEntry>& entries,
                                              std::size_t perRecord = 100,
                                              std::optional<std::uint32_t> total = std::nullopt);

// ---- A module with an index area ---------------------------------------------------------------

// Record 0, the copyright record 1, the index area from record 2 (the location-index records,
// then groups A, B and C), the word list, the topic-key index, the Strong's key index, the text
// records, then the heading and position-title records.
struct IndexedModuleBuilder {
    ModuleHeaderBuilder header;
    std::string copyright = "Copyright";
    std::vector<IndexRecord> locationIndex;
    std::vector<IndexRecord> groupA;  // the key-index stream or the verse index
    std::vector<IndexRecord> groupB;  // the TOC of documents without the indexed TOC
    std::vector<IndexRecord> groupC;  // title records, then as many position records
    // At most four records; the header's word-list record names the first when there is one.
    std::vector<IndexRecord> wordList;
    // The header's key-index record names it when there is one.
    std::optional<IndexRecord> topicKeyIndex;
    std::vector<IndexRecord> strongsIndex;
    std::vector<IndexRecord> textRecords;
    // C / 2 records each (C = groupC's size) after the text records.
    std::vector<IndexRecord> headingRecords;
    std::vector<IndexRecord> positionTitleRecords;

    // The record group A starts at.
    std::uint32_t GroupAFirst() const;
    // The header with the index fields set from the groups: the index record count, the key-
    // index, TOC and title record counts (the key-index count takes in groups B and C when there
    // is a title group), the word-list and key-index records when they are written, the Strong's
    // key index record, the first text record and the text record count. The sub-version must store
    // the title count (9 or 10) when groupC is used.
    ModuleHeaderBuilder LaidOutHeader() const;
    std::vector<IndexRecord> Build() const;
    // Writes the module (type "TEXT", creator "BIBK") at a device path.
    bool Write(std::string_view devicePath) const;
};

}  // namespace kel::builder
