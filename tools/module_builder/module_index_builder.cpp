/*
 * Serialises index structures into records and numbers them within a whole module. Entry lists are
 * cut into chunks, each written as one record; TOC entries are written first and their text
 * offsets patched in once the texts have a place. The module builder takes finished groups,
 * derives the header's record numbers from the group sizes and joins the groups in that same
 * order. A verse index names records by absolute number, so the location index must be complete
 * before GroupAFirst is asked where group A starts.
 */
#include "tools/module_builder/module_index_builder.h"

#include <algorithm>

#include "store/format/title_records.h"
#include "store/module_category.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {
namespace {

// Splits items into consecutive runs of at most perRecord (at least one run).
template <typename T>
std::vector<std::vector<T>> Chunks(const std::vector<T>& items, std::size_t perRecord) {
    std::vector<std::vector<T>> chunks;
    // A perRecord of 0 counts as 1; otherwise the loop would never advance.
    const std::size_t size = std::max<std::size_t>(perRecord, 1);
    for (std::size_t i = 0; i < items.size(); i += size) {
        chunks.emplace_back(
            items.begin() + static_cast<std::ptrdiff_t>(i),
            items.begin() + static_cast<std::ptrdiff_t>(std::min(i + size, items.size())));
    }
    // An empty list still gives one empty run, so the callers write a record for it rather than
    // none.
    if (chunks.empty()) {
        chunks.emplace_back();
    }
    return chunks;
}

// The entries, an ending entry and the texts, from the writer's position; text offsets count
// from the start of the record.
void AppendTocEntries(ByteWriter& out, const std::vector<TocItem>& items) {
    // Where entry 0 lies, which is not at 0 in the TOC info record; the patching below needs it to
    // find the field of entry i.
    const std::size_t entries = out.Position();
    for (const TocItem& item : items) {
        item.entry.Write(out);
    }
    TocRecordEntry{}.Write(out);
    // The texts follow all the entries, so their offsets are known only now. An item without text
    // keeps the offset its entry came with.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].text.empty()) {
            continue;
        }
        const std::size_t textOffsetField =
            entries + i * TocRecordEntry::kSize + TocRecordEntry::kTextOffsetField;
        out.PatchU16(textOffsetField, static_cast<std::uint16_t>(out.Position()));
        out.Bytes(items[i].text).U8(0);
    }
}

}  // namespace

// ---- Location index -----------------------------------------------------------------------------

std::vector<IndexRecord> BuildLocationIndex(const std::vector<LocationIndexEntry>& entries,
                                            std::size_t perRecord) {
    std::vector<IndexRecord> records;
    for (const auto& chunk : Chunks(entries, perRecord)) {
        records.push_back(WholeEntryBytes(chunk));
    }
    return records;
}

// ---- Key-index stream ---------------------------------------------------------------------------

std::vector<IndexRecord> BuildKeyIndexStream(const std::vector<KeyStreamVerse>& verses,
                                             std::size_t perRecord) {
    std::vector<IndexRecord> records;
    for (const auto& chunk : Chunks(verses, perRecord)) {
        ByteWriter out;
        // Both are forgotten at the start of each record, so a record can be read without the one
        // before it. Two verses of the same book and text record make four entries: set book, set
        // record, verse, verse.
        std::optional<std::uint16_t> book;
        std::optional<std::uint16_t> record;
        for (const KeyStreamVerse& verse : chunk) {
            if (book != verse.book) {
                // Chapter 0 marks a set entry and the verse field says what is set, which is why
                // the chapter of a verse must not be 0.
                KeyStreamEntry{0, KeyStreamEntry::kSetBook, verse.book}.Write(out);
                book = verse.book;
            }
            if (record != verse.record) {
                KeyStreamEntry{0, KeyStreamEntry::kSetRecord, verse.record}.Write(out);
                record = verse.record;
            }
            KeyStreamEntry{verse.chapter, verse.verse, verse.offset}.Write(out);
        }
        records.push_back(out.Take());
    }
    return records;
}

// ---- TOC records --------------------------------------------------------------------------------

TocItem MakeTocItem(const TocRecordEntry& entry, std::string_view firstLabel,
                    std::string_view secondLabel, std::string_view title) {
    return {entry, EncodeTocText(firstLabel, secondLabel, title)};
}

IndexRecord BuildTocRecord(const std::vector<TocItem>& items) {
    ByteWriter out;
    AppendTocEntries(out, items);
    return out.Take();
}

IndexRecord TocInfoBuilder::Build() const {
    ByteWriter out;
    const auto k = headerEntries.value_or(
        static_cast<std::uint16_t>(TocInfoRecord::kFirstTopEntry + topEntries.size()));
    // The first entry's offset is the header count, its chapter and verse the mark.
    TocRecordEntry{0, k, 0, 0, TocInfoRecord::kMarkByte6, TocInfoRecord::kMarkByte7, 0, 0}.Write(
        out);
    // Each field is reached by padding up to its offset, so the fields must be written in the
    // order they lie in the record.
    for (std::size_t i = 0; i < counts.size(); ++i) {
        out.PadTo(TocInfoRecord::kCountOffsets[i]);
        out.U16(counts[i]);
    }
    out.PadTo(TocInfoRecord::kRecordsPerBlockOffset);
    out.U16(recordsPerBlock);
    out.PadTo(TocInfoRecord::kJumpMarkOffset);
    if (!jumpTable.empty()) {
        out.U16(TocInfoRecord::kJumpMark1).U16(TocInfoRecord::kJumpMark2);
        out.PadTo(TocInfoRecord::kJumpCountOffset);
        out.U16(jumpCount.value_or(static_cast<std::uint16_t>(jumpTable.size())));
        out.PadTo(TocInfoRecord::kJumpTableOffset);
        for (const JumpTableEntry& entry : jumpTable) {
            entry.Write(out);
        }
    }
    // A jump table of more than 109 entries pushes the top-level entries back.
    out.PadTo(TocInfoRecord::kFirstTopEntry * TocRecordEntry::kSize);
    AppendTocEntries(out, topEntries);
    return out.Take();
}

// ---- Verse index --------------------------------------------------------------------------------

std::size_t VerseIndexBuilder::RecordCount() const {
    const std::size_t perBlock = std::max<std::uint16_t>(info.recordsPerBlock, 1);
    return perBlock * (books.size() + 1);
}

std::vector<IndexRecord> VerseIndexBuilder::Build(std::uint32_t firstRecord) const {
    const std::size_t perBlock = std::max<std::uint16_t>(info.recordsPerBlock, 1);
    // The tables are filled in a copy, so a second call does not add the books again.
    TocInfoBuilder infoRecord = info;
    for (std::size_t t = 0; t < books.size(); ++t) {
        const VerseIndexBook& book = books[t];
        infoRecord.topEntries.push_back(book.top);
        if (jumpTable) {
            const std::uint8_t chapter = book.entries.empty() ? 0 : book.entries[0].entry.chapter;
            // The info block comes first, so book t starts t + 1 blocks in: with firstRecord 10
            // and 2 records per block, book 0 is at 12 and book 1 at 14.
            infoRecord.jumpTable.push_back(
                {static_cast<std::uint16_t>(firstRecord + (t + 1) * perBlock), book.top.entry.book,
                 chapter, 0});
        }
    }
    std::vector<IndexRecord> records;
    records.push_back(infoRecord.Build());
    // The info record takes only the first record of its block. Records with just an ending entry
    // fill the rest, or the jump table's record numbers would be too high.
    while (records.size() < perBlock) {
        records.push_back(BuildTocRecord({}));
    }
    for (const VerseIndexBook& book : books) {
        // Rounded up so that the chunks never outnumber the block's records and the resize only
        // adds empty ones. Four entries over 3 records give 2 each: chunks of 2, 2 and 0.
        const std::size_t each = (book.entries.size() + perBlock - 1) / perBlock;
        auto chunks = Chunks(book.entries, each);
        chunks.resize(perBlock);
        for (const auto& chunk : chunks) {
            records.push_back(BuildTocRecord(chunk));
        }
    }
    return records;
}

// ---- Title group --------------------------------------------------------------------------------

IndexRecord BuildTitleRecord(const std::vector<TocTitleEntry>& entries) {
    return WholeEntryBytes(entries);
}

IndexRecord BuildPositionRecord(const std::vector<TocPositionEntry>& entries) {
    return WholeEntryBytes(entries);
}

// ---- Strong's key index -------------------------------------------------------------------------

std::vector<IndexRecord> BuildStrongsKeyIndex(const std::vector<StrongsKeyEntry>& entries,
                                              std::size_t perRecord,
                                              std::optional<std::uint32_t> total) {
    std::vector<IndexRecord> records;
    for (auto& chunk : Chunks(entries, perRecord)) {
        StrongsKeyRecord record;
        // The total goes into the first record only and counts the entries of all the records, not
        // of this chunk.
        if (records.empty()) {
            record.total = total.value_or(static_cast<std::uint32_t>(entries.size()));
        }
        record.entries = std::move(chunk);
        ByteWriter out;
        record.Write(out);
        records.push_back(out.Take());
    }
    return records;
}

// ---- A module with an index area ----------------------------------------------------------------

std::uint32_t IndexedModuleBuilder::GroupAFirst() const {
    // The value to pass to VerseIndexBuilder::Build when its records become group A: 5 with three
    // location-index records.
    return kFirstIndexRecord + static_cast<std::uint32_t>(locationIndex.size());
}

ModuleHeaderBuilder IndexedModuleBuilder::LaidOutHeader() const {
    ModuleHeaderBuilder h = header;
    const auto count = [](const std::vector<IndexRecord>& group) {
        return static_cast<std::uint16_t>(group.size());
    };
    const std::uint16_t a = count(groupA);
    const std::uint16_t b = count(groupB);
    const std::uint16_t c = count(groupC);
    const std::uint16_t area = static_cast<std::uint16_t>(count(locationIndex) + a + b + c);
    h.indexRecordCount = area;
    h.keyIndexRecordCount = c > 0 ? static_cast<std::uint16_t>(a + b + c) : a;
    h.tocRecordCount = b;
    h.titleRecordCount = c;
    // From here on, next is the first record not yet assigned. An index area of 10 records puts a
    // word list of 2 records at 12, the topic-key index at 14 and the Strong's key index at 15; if
    // that has 4 records, the text starts at 19.
    std::uint16_t next = static_cast<std::uint16_t>(kFirstIndexRecord + area);
    // Without a word list the header keeps the word-list record it came with; the same holds for
    // the key-index record without a topic-key index.
    if (!wordList.empty()) {
        h.wordListRecord = next;
        next = static_cast<std::uint16_t>(next + wordList.size());
    }
    if (topicKeyIndex) {
        h.keyIndexRecord = next++;
    }
    // Set even when there are no Strong's records; it then equals the first text record.
    h.strongsKeyIndexRecord = next;
    h.firstTextRecord = static_cast<std::uint16_t>(h.strongsKeyIndexRecord + strongsIndex.size());
    h.textRecordCount = count(textRecords);
    return h;
}

std::vector<IndexRecord> IndexedModuleBuilder::Build() const {
    std::vector<IndexRecord> records;
    records.push_back(LaidOutHeader().Build());
    records.emplace_back(copyright.begin(), copyright.end());
    // The order of the groups here and below must match the counting in LaidOutHeader, or the
    // header would name the wrong records.
    for (const auto* group : {&locationIndex, &groupA, &groupB, &groupC, &wordList}) {
        records.insert(records.end(), group->begin(), group->end());
    }
    if (topicKeyIndex) {
        records.push_back(*topicKeyIndex);
    }
    // The heading and position-title records come last, so they shift none of the record numbers
    // in the header.
    for (const auto* group :
         {&strongsIndex, &textRecords, &headingRecords, &positionTitleRecords}) {
        records.insert(records.end(), group->begin(), group->end());
    }
    return records;
}

bool IndexedModuleBuilder::Write(std::string_view devicePath) const {
    PdbBuilder pdb(FourCharCode("TEXT"), FourCharCode("BIBK"));
    for (IndexRecord& record : Build()) {
        pdb.AddRecord(std::move(record));
    }
    return pdb.Write(devicePath);
}

}  // namespace kel::builder
