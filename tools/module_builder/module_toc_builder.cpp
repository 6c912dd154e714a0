/*
 * Turns higher-level descriptions into index-area records: a TOC tree into blocks of records,
 * placed entries into a title group, words into a chunked word list, and a few small tables. The
 * tree is flattened parent first, spread over the records of its blocks and written, and the
 * written entries can be handed back with the records they landed in. The title group is made from
 * those placed entries, so the tree has to be built first, with the record number it will really
 * start at.
 */
#include "tools/module_builder/module_toc_builder.h"

#include <algorithm>

namespace kel::builder {
namespace {

// The entries of a TOC tree in tree order with their levels and child counts set.
void Flatten(const TocNode& node, std::uint8_t level, std::vector<TocItem>& out) {
    TocRecordEntry entry = node.entry;
    entry.level = level;
    entry.childCount = static_cast<std::uint16_t>(node.children.size());
    // Writing the record sets the offset of an entry that has text. One without text keeps this 0,
    // which BuildTitleGroup takes as having no title.
    entry.textOffset = 0;
    if (node.firstLabel.empty() && node.secondLabel.empty() && node.title.empty()) {
        out.push_back({entry, {}});
    } else {
        out.push_back(MakeTocItem(entry, node.firstLabel, node.secondLabel, node.title));
    }
    // Children follow their parent directly, each with its whole subtree, so levels and child
    // counts are enough to rebuild the tree.
    for (const TocNode& child : node.children) {
        Flatten(child, static_cast<std::uint8_t>(level + 1), out);
    }
}

// The items spread over count runs, in order (runs past the items stay empty).
std::vector<std::vector<TocItem>> Spread(const std::vector<TocItem>& items, std::size_t count) {
    std::vector<std::vector<TocItem>> runs(std::max<std::size_t>(count, 1));
    // Rounded up so that the run index below stays in range: 5 items over 3 runs go 2, 2 and 1,
    // and 4 items go 2, 2 and 0.
    const std::size_t each = (items.size() + runs.size() - 1) / runs.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        runs[i / std::max<std::size_t>(each, 1)].push_back(items[i]);
    }
    return runs;
}

// Splits as Spread does, but writes the entries straight into the records; those past the last
// entry stay empty.
template <typename Entry>
std::vector<IndexRecord> SpreadRecords(const std::vector<Entry>& entries, std::size_t count) {
    std::vector<IndexRecord> records(std::max<std::size_t>(count, 1));
    const std::size_t each = (entries.size() + records.size() - 1) / records.size();
    for (std::size_t r = 0; r < records.size(); ++r) {
        ByteWriter out(records[r]);
        for (std::size_t i = r * each; i < std::min(entries.size(), (r + 1) * each); ++i) {
            entries[i].Write(out);
        }
    }
    return records;
}

}  // namespace

// ---- The TOC tree
// ---------------------------------------------------------------------------------

std::size_t TocTreeBuilder::RecordCount() const {
    return std::size_t{std::max<std::uint16_t>(recordsPerBlock, 1)} * (top.size() + 1);
}

// Writes an info block and then one block per top-level node, all of the same number of records.
// Entries written to the nodes' blocks are appended to placed; the copies of top-level entries in
// the info record are not.
std::vector<IndexRecord> TocTreeBuilder::Build(std::uint32_t firstRecord,
                                               std::vector<PlacedTocEntry>* placed) const {
    const std::size_t perBlock = std::max<std::uint16_t>(recordsPerBlock, 1);
    TocInfoBuilder info;
    info.counts = counts;
    info.recordsPerBlock = static_cast<std::uint16_t>(perBlock);
    std::vector<std::vector<TocItem>> blocks;
    for (std::size_t t = 0; t < top.size(); ++t) {
        std::vector<TocItem> items;
        Flatten(top[t], 1, items);
        // Flatten puts the node itself first, so a top-level entry stands both in the info record
        // and at the head of its own block.
        info.topEntries.push_back(items.front());
        if (jumpTable) {
            const std::uint8_t chapter =
                top[t].children.empty() ? std::uint8_t{0} : top[t].children[0].entry.chapter;
            // With firstRecord 20 and 3 records per block, the first node's block starts at 23,
            // after the info block, and the second's at 26.
            info.jumpTable.push_back({static_cast<std::uint16_t>(firstRecord + (t + 1) * perBlock),
                                      top[t].entry.book, chapter, 0});
        }
        blocks.push_back(std::move(items));
    }
    std::vector<IndexRecord> records;
    records.push_back(info.Build());
    while (records.size() < perBlock) {
        records.push_back(BuildTocRecord({}));
    }
    for (const auto& block : blocks) {
        for (const auto& run : Spread(block, perBlock)) {
            records.push_back(BuildTocRecord(run));
            if (placed != nullptr) {
                // The text offsets as they were written.
                ByteReader in(records.back());
                // Counting the run's items keeps the ending entry behind them from being read as
                // an entry.
                for (std::size_t i = 0; i < run.size(); ++i) {
                    placed->push_back(
                        {TocRecordEntry::Read(in),
                         firstRecord + static_cast<std::uint32_t>(records.size() - 1)});
                }
            }
        }
    }
    return records;
}

// Gives two halves of equal length, titles and then positions, each closed by an empty record.
// With perHalf 3 that is 2 title records, an empty one, 2 position records and an empty one.
std::vector<IndexRecord> BuildTitleGroup(const std::vector<PlacedTocEntry>& entries,
                                         std::size_t perHalf) {
    std::vector<PlacedTocEntry> sorted = entries;
    // Both halves are ordered by position; entries at the same position keep the order they came
    // in.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const PlacedTocEntry& a, const PlacedTocEntry& b) {
                         return a.entry.Position() < b.entry.Position();
                     });
    std::vector<TocTitleEntry> titles;
    std::vector<TocPositionEntry> positions;
    for (const PlacedTocEntry& placed : sorted) {
        positions.push_back({placed.entry.record, placed.entry.offset, 0, 0});
        if (placed.entry.textOffset != 0) {
            titles.push_back({placed.entry.record, placed.entry.offset,
                              static_cast<std::uint16_t>(placed.record), placed.entry.textOffset});
        }
    }
    // At least 2, to leave room for one record of entries before the empty one.
    const std::size_t half = std::max<std::size_t>(perHalf, 2);
    std::vector<IndexRecord> group;
    for (auto& record : SpreadRecords(titles, half - 1)) {
        group.push_back(std::move(record));
    }
    group.emplace_back();
    for (auto& record : SpreadRecords(positions, half - 1)) {
        group.push_back(std::move(record));
    }
    group.emplace_back();
    return group;
}

std::vector<IndexRecord> BuildHeadingRecords(const std::vector<HeadingEntry>& entries,
                                             std::size_t count) {
    return SpreadRecords(entries, count);
}

std::vector<IndexRecord> BuildPositionTitleRecords(const std::vector<PositionTitleEntry>& entries,
                                                   std::size_t count) {
    return SpreadRecords(entries, count);
}

// ---- Word list
// ------------------------------------------------------------------------------------

std::optional<std::vector<IndexRecord>> WordListBuilder::Build() const {
    std::vector<std::uint8_t> stored;
    for (const WordListWord& word : words) {
        // The skip byte goes in front of a continuation's text, inside the same end-terminated
        // word.
        if (word.continuation) {
            stored.push_back(WordListChunk::kWordSkipped);
        }
        stored.insert(stored.end(), word.text.begin(), word.text.end());
        stored.push_back(WordListChunk::kWordEnd);
    }
    const std::size_t chunk = std::max<std::size_t>(std::min<std::size_t>(chunkSize, 0xFFFF), 1);
    // Tries 0, 1, 2 and more spaces after the leading word until the first header suits article
    // titles. Each space lengthens the data and so changes the default total stored in that
    // header. The search ends at the latest when the data needs too many records.
    for (std::size_t pad = 0;; ++pad) {
        std::vector<std::uint8_t> data(leading.begin(), leading.end());
        data.insert(data.end(), pad, ' ');
        data.push_back(WordListChunk::kWordEnd);
        data.insert(data.end(), stored.begin(), stored.end());
        std::vector<IndexRecord> records;
        for (std::size_t at = 0; at < data.size() || records.empty(); at += chunk) {
            const std::size_t n = std::min(chunk, data.size() - std::min(at, data.size()));
            WordListChunk part;
            if (records.empty()) {
                // The default total is in bytes, with the leading word, padding and end bytes
                // included; it is not a number of words.
                part.total = total.value_or(static_cast<std::uint32_t>(data.size()));
            }
            part.data = ByteSpan(data).subspan(std::min(at, data.size()), n);
            ByteWriter out;
            part.Write(out);
            records.push_back(out.Take());
        }
        if (records.size() > WordListChunk::kMaxRecords) {
            return std::nullopt;
        }
        // Article text 0 starts inside the first chunk's header.
        const auto header = ByteSpan(records.front())
                                .subspan(ArticleTexts::kFirstText, WordListChunk::kFirstHeaderSize -
                                                                       ArticleTexts::kFirstText);
        // Without article titles the first, unpadded attempt is returned. With them, an end byte
        // in this part of the header would end article text 0 before the leading word.
        if (!articleTitles ||
            std::find(header.begin(), header.end(), WordListChunk::kWordEnd) == header.end()) {
            return records;
        }
    }
}

// ---- Keyed works, character tables, map descriptors -------------------------------------------

IndexRecord BuildTopicKeyIndex(const std::vector<TopicKeyPair>& pairs) {
    return TopicKeyPair::RecordBytes(pairs);
}

IndexRecord BuildCharacterTable(std::uint16_t tableId,
                                const std::vector<CharacterTable::Entry>& entries,
                                std::optional<std::uint16_t> count, std::size_t size) {
    ByteWriter out;
    CharacterTable::WriteHeader(out, tableId,
                                count.value_or(static_cast<std::uint16_t>(entries.size())));
    out.Bytes(ByteSpan(WholeEntryBytes(entries)));
    // The size is a minimum, not a limit: 20 bytes with a size of 32 get 12 zeros, while a longer
    // table is kept whole.
    if (out.Position() < size) {
        out.Zeros(size - out.Position());
    }
    return out.Take();
}

IndexRecord BuildMapDescriptor(std::uint16_t formatWord, std::uint16_t dataRecordCount,
                               const std::vector<std::uint16_t>& entryValues, std::size_t size) {
    ByteWriter out;
    MapRecordHeader{formatWord, dataRecordCount}.WriteHeader(out);
    for (const std::uint16_t value : entryValues) {
        MapRecordHeader::WriteEntry(out, value);
    }
    // Pads up to size as the character table does and never cuts; the data record count in the
    // header is written as given.
    if (out.Position() < size) {
        out.Zeros(size - out.Position());
    }
    return out.Take();
}

}  // namespace kel::builder
