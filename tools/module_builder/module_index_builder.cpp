#include "tools/module_builder/module_index_builder.h"

#include <algorithm>

#include "store/module_category.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {
namespace {

// Splits items into consecutive runs of at most perRecord (at least one run).
template <typename T>
std::vector<std::vector<T>> Chunks(const std::vector<T>& items, std::size_t perRecord) {
    std::vector<std::vector<T>> chunks;
    const std::size_t size = std::max<std::size_t>(perRecord, 1);
    for (std::size_t i = 0; i < items.size(); i += size) {
        chunks.emplace_back(
            items.begin() + static_cast<std::ptrdiff_t>(i),
            items.begin() + static_cast<std::ptrdiff_t>(std::min(i + size, items.size())));
    }
    if (chunks.empty()) {
        chunks.emplace_back();
    }
    return chunks;
}

// The entries, an ending entry and the texts, from the writer's position; text offsets count
// from the start of the record.
void AppendTocEntries(ByteWriter& out, const std::vector<TocItem>& items) {
    const std::size_t entries = out.Position();
    for (const TocItem& item : items) {
        WriteTocRecordEntry(out, item.entry);
    }
    WriteTocRecordEntry(out, TocRecordEntry{});
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].text.empty()) {
            continue;
        }
        const std::size_t textOffsetField = entries + i * TocRecordEntry::kSize + 8;
        out.PatchU16(textOffsetField, static_cast<std::uint16_t>(out.Position()));
        out.Bytes(items[i].text).U8(0);
    }
}

// Pads with zeros up to an offset (nothing when the writer is already past it).
void ZerosTo(ByteWriter& out, std::size_t offset) {
    if (out.Position() < offset) {
        out.Zeros(offset - out.Position());
    }
}

}  // namespace

// ---- One entry of each structure ----------------------------------------------------------------

void WriteLocationIndexEntry(ByteWriter& out, const LocationIndexEntry& entry) {
    out.Text(entry.key, LocationIndexEntry::kKeySize).U16(entry.record).U16(entry.offset);
}

void WriteKeyStreamEntry(ByteWriter& out, const KeyStreamEntry& entry) {
    out.U8(entry.chapter).U8(entry.verse).U16(entry.value);
}

void WriteTocRecordEntry(ByteWriter& out, const TocRecordEntry& entry) {
    out.U16(entry.record)
        .U16(entry.offset)
        .U8(entry.level)
        .U8(entry.book)
        .U8(entry.chapter)
        .U8(entry.verse)
        .U16(entry.textOffset)
        .U16(entry.childCount);
}

void WriteJumpTableEntry(ByteWriter& out, const JumpTableEntry& entry) {
    out.U16(entry.record).U16(entry.book).U16(entry.chapter).U16(entry.reserved);
}

void WriteTocTitleEntry(ByteWriter& out, const TocTitleEntry& entry) {
    out.U16(entry.record).U16(entry.offset).U16(entry.textRecord).U16(entry.textOffset);
}

void WriteTocPositionEntry(ByteWriter& out, const TocPositionEntry& entry) {
    out.U16(entry.record).U16(entry.offset).U16(entry.value1).U16(entry.value2);
}

void WriteStrongsKeyEntry(ByteWriter& out, const StrongsKeyEntry& entry) {
    out.U8(static_cast<std::uint8_t>(entry.letter))
        .U32(entry.number)
        .U16(entry.record)
        .U16(entry.offset);
}

// ---- Location index -----------------------------------------------------------------------------

std::vector<IndexRecord> BuildLocationIndex(const std::vector<LocationIndexEntry>& entries,
                                            std::size_t perRecord) {
    std::vector<IndexRecord> records;
    for (const auto& chunk : Chunks(entries, perRecord)) {
        ByteWriter out;
        for (const LocationIndexEntry& entry : chunk) {
            WriteLocationIndexEntry(out, entry);
        }
        records.push_back(out.Take());
    }
    return records;
}

// ---- Key-index stream ---------------------------------------------------------------------------

std::vector<IndexRecord> BuildKeyIndexStream(const std::vector<KeyStreamVerse>& verses,
                                             std::size_t perRecord) {
    std::vector<IndexRecord> records;
    for (const auto& chunk : Chunks(verses, perRecord)) {
        ByteWriter out;
        std::optional<std::uint16_t> book;
        std::optional<std::uint16_t> record;
        for (const KeyStreamVerse& verse : chunk) {
            if (book != verse.book) {
                WriteKeyStreamEntry(out, {0, KeyStreamEntry::kSetBook, verse.book});
                book = verse.book;
            }
            if (record != verse.record) {
                WriteKeyStreamEntry(out, {0, KeyStreamEntry::kSetRecord, verse.record});
                record = verse.record;
            }
            WriteKeyStreamEntry(out, {verse.chapter, verse.verse, verse.offset});
        }
        records.push_back(out.Take());
    }
    return records;
}

// ---- TOC records --------------------------------------------------------------------------------

TocItem MakeTocItem(const TocRecordEntry& entry, std::string_view firstLabel,
                    std::string_view secondLabel, std::string_view title) {
    return {entry, "0|0|" + std::string(firstLabel) + "|" + std::string(secondLabel) + "|" +
                       std::string(title) + ">"};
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
    WriteTocRecordEntry(out,
                        {0, k, 0, 0, TocInfoRecord::kMarkByte6, TocInfoRecord::kMarkByte7, 0, 0});
    for (std::size_t i = 0; i < counts.size(); ++i) {
        ZerosTo(out, TocInfoRecord::kCountOffsets[i]);
        out.U16(counts[i]);
    }
    ZerosTo(out, TocInfoRecord::kRecordsPerBlockOffset);
    out.U16(recordsPerBlock);
    ZerosTo(out, TocInfoRecord::kJumpMarkOffset);
    if (!jumpTable.empty()) {
        out.U16(TocInfoRecord::kJumpMark1).U16(TocInfoRecord::kJumpMark2);
        ZerosTo(out, TocInfoRecord::kJumpCountOffset);
        out.U16(jumpCount.value_or(static_cast<std::uint16_t>(jumpTable.size())));
        ZerosTo(out, TocInfoRecord::kJumpTableOffset);
        for (const JumpTableEntry& entry : jumpTable) {
            WriteJumpTableEntry(out, entry);
        }
    }
    // A jump table of more than 109 entries pushes the top-level entries back.
    ZerosTo(out, TocInfoRecord::kFirstTopEntry * TocRecordEntry::kSize);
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
    TocInfoBuilder infoRecord = info;
    for (std::size_t t = 0; t < books.size(); ++t) {
        const VerseIndexBook& book = books[t];
        infoRecord.topEntries.push_back(book.top);
        if (jumpTable) {
            const std::uint8_t chapter = book.entries.empty() ? 0 : book.entries[0].entry.chapter;
            infoRecord.jumpTable.push_back(
                {static_cast<std::uint16_t>(firstRecord + (t + 1) * perBlock), book.top.entry.book,
                 chapter, 0});
        }
    }
    std::vector<IndexRecord> records;
    records.push_back(infoRecord.Build());
    while (records.size() < perBlock) {
        records.push_back(BuildTocRecord({}));
    }
    for (const VerseIndexBook& book : books) {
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
    ByteWriter out;
    for (const TocTitleEntry& entry : entries) {
        WriteTocTitleEntry(out, entry);
    }
    return out.Take();
}

IndexRecord BuildPositionRecord(const std::vector<TocPositionEntry>& entries) {
    ByteWriter out;
    for (const TocPositionEntry& entry : entries) {
        WriteTocPositionEntry(out, entry);
    }
    return out.Take();
}

// ---- Strong's key index -------------------------------------------------------------------------

std::vector<IndexRecord> BuildStrongsKeyIndex(const std::vector<StrongsKeyEntry>& entries,
                                              std::size_t perRecord,
                                              std::optional<std::uint32_t> total) {
    std::vector<IndexRecord> records;
    for (const auto& chunk : Chunks(entries, perRecord)) {
        ByteWriter out;
        if (records.empty()) {
            out.U32(total.value_or(static_cast<std::uint32_t>(entries.size())));
        }
        out.U16(static_cast<std::uint16_t>(chunk.size()));
        for (const StrongsKeyEntry& entry : chunk) {
            WriteStrongsKeyEntry(out, entry);
        }
        records.push_back(out.Take());
    }
    return records;
}

// ---- A module with an index area ----------------------------------------------------------------

std::uint32_t IndexedModuleBuilder::GroupAFirst() const {
    return 2 + static_cast<std::uint32_t>(locationIndex.size());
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
    std::uint16_t next = static_cast<std::uint16_t>(2 + area);
    if (!wordList.empty()) {
        h.wordListRecord = next;
        next = static_cast<std::uint16_t>(next + wordList.size());
    }
    if (topicKeyIndex) {
        h.keyIndexRecord = next++;
    }
    h.strongsKeyIndexRecord = next;
    h.firstTextRecord = static_cast<std::uint16_t>(h.strongsKeyIndexRecord + strongsIndex.size());
    h.textRecordCount = count(textRecords);
    return h;
}

std::vector<IndexRecord> IndexedModuleBuilder::Build() const {
    std::vector<IndexRecord> records;
    records.push_back(LaidOutHeader().Build());
    records.emplace_back(copyright.begin(), copyright.end());
    for (const auto* group : {&locationIndex, &groupA, &groupB, &groupC, &wordList}) {
        records.insert(records.end(), group->begin(), group->end());
    }
    if (topicKeyIndex) {
        records.push_back(*topicKeyIndex);
    }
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
