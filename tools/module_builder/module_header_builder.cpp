/*
 * Turns the fields of a header builder into the bytes of record 0. The version picks one of two
 * paths: the old layout fills one fixed set of fields and encodes it, while the other first
 * collects its optional blocks in a separate buffer, then encodes the fixed fields and appends the
 * blocks. Counts set by the caller are written as given, even when they disagree with the data.
 * Two free helpers make small book and chapter tables to put in the builder.
 */
#include "tools/module_builder/module_header_builder.h"

#include <cstddef>

namespace kel::builder {
namespace {

namespace record0 = format::record0;

constexpr std::uint8_t kVersesEach = 10;

std::vector<std::uint8_t> BuildOld(const ModuleHeaderBuilder& h) {
    record0::old::Fields f;
    f.documentVersion = h.documentVersion;
    f.version = h.version;
    f.compression = h.compression;
    f.firstBook = static_cast<std::uint8_t>(h.firstBook);
    f.lastBook = static_cast<std::uint8_t>(h.lastBook);
    f.documentId = h.documentId;
    f.chapterTable = h.chapterTable.value_or(ChapterTable{});
    f.substitutionCount = h.substitutionCount;
    // The two arrays are filled in step, a replacement at the same index as the byte it replaces.
    // Pairs beyond the arrays' size are dropped, while substitutionCount is written as given.
    for (std::size_t i = 0; i < h.substitutions.size() && i < f.replacements.size(); ++i) {
        f.replacements[i] = h.substitutions[i].first;
        f.replaced[i] = h.substitutions[i].second;
    }
    ByteWriter out;
    record0::old::Encode(out, f);
    return out.Take();
}

// The blocks are written before the fields because their number is one of the fields. An empty
// source is neither written nor counted: a chapter table and a book table alone give a count of 2.
std::vector<std::uint8_t> BuildCurrent(const ModuleHeaderBuilder& h) {
    ByteWriter blocks;
    std::uint16_t written = 0;
    if (h.chapterTable) {
        ByteWriter table;
        record0::WriteChapterTable(table, *h.chapterTable);
        record0::WriteBlock(blocks, record0::kChapterTableBlock, ByteSpan(table.Data()));
        ++written;
    }
    if (!h.bookTable.empty()) {
        record0::WriteBlock(blocks, record0::kBookTableBlock, ByteSpan(h.bookTable));
        ++written;
    }
    if (!h.chapterList.empty()) {
        record0::WriteBlock(blocks, record0::kChapterListBlock, ByteSpan(h.chapterList));
        ++written;
    }
    if (!h.sectionRows.empty()) {
        record0::WriteBlock(blocks, record0::kSectionRowsBlock,
                            ByteSpan(WholeEntryBytes(h.sectionRows)));
        ++written;
    }
    for (const RawBlock& block : h.extraBlocks) {
        record0::WriteBlock(blocks, block.type, block.length, ByteSpan(block.data));
        ++written;
    }

    record0::Fields f;
    f.code1 = record0::CodeOf(h.code1);
    f.version = h.version;
    f.subVersion = h.subVersion;
    f.code2 = record0::CodeOf(h.code2);
    f.featureFlags = h.featureFlags;
    f.secondFlags = h.secondFlags;
    f.compression = h.compression;
    f.documentId = h.documentId;
    f.indexRecordCount = h.indexRecordCount;
    f.wordListRecord = h.wordListRecord;
    f.keyIndexRecord = h.keyIndexRecord;
    f.strongsKeyIndexRecord = h.strongsKeyIndexRecord;
    f.firstDictionaryRecord = h.firstDictionaryRecord;
    f.wordIndexParameter = h.wordIndexParameter;
    f.textRecordCount = h.textRecordCount;
    f.firstTextRecord = h.firstTextRecord;
    f.overlapSwitch = h.overlapSwitch;
    f.scriptCode = h.scriptCode;
    f.name = h.name;
    f.mainFlags = h.mainFlags;
    f.textEncoding = h.textEncoding;
    f.keyIndexRecordCount = h.keyIndexRecordCount;
    f.tocRecordCount = h.tocRecordCount;
    f.firstBook = h.firstBook;
    f.lastBook = h.lastBook;
    f.bookRangeMode = h.bookRangeMode;
    f.titleRecordCount = h.titleRecordCount;
    f.blockCount = h.blockCount.value_or(written);

    ByteWriter out;
    record0::Encode(out, f);
    out.Bytes(ByteSpan(blocks.Data()));
    return out.Take();
}

}  // namespace

std::vector<std::uint8_t> BookTableOf(const std::vector<std::uint8_t>& books,
                                      std::uint8_t chaptersEach) {
    std::vector<format::book_table::Book> table;
    for (const std::uint8_t number : books) {
        format::book_table::Book book{number, {}};
        // The counter is a byte, so after chapter 255 it wraps to 0; the test for 0 ends the loop
        // there instead of letting it run forever.
        for (std::uint8_t c = 1; c <= chaptersEach && c != 0; ++c) {
            book.chapters.push_back({c, kVersesEach});
        }
        table.push_back(std::move(book));
    }
    return format::book_table::Encode(table);
}

ChapterTable OneEntryPerBook(const std::vector<std::uint8_t>& books, std::uint16_t firstRecord) {
    ChapterTable table{};
    // The record goes up by one with each book: with firstRecord 38, books 40 and 41 start at
    // records 38 and 39. Books beyond the table's size are left out.
    for (std::size_t i = 0; i < books.size() && i < table.size(); ++i) {
        table[i] = ChapterTableEntry{static_cast<std::uint16_t>(firstRecord + i), books[i], 1};
    }
    return table;
}

std::vector<std::uint8_t> ModuleHeaderBuilder::Build() const {
    return record0::IsOldLayout(version) ? BuildOld(*this) : BuildCurrent(*this);
}

}  // namespace kel::builder
