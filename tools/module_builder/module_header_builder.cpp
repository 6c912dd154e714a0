#include "tools/module_builder/module_header_builder.h"

#include <cassert>
#include <cstddef>

namespace kel::builder {
namespace {

constexpr std::uint8_t kVersesEach = 10;
constexpr std::size_t kOldSubstitutionPairs = 32;
constexpr unsigned kWordIndexHighShift = 12;
constexpr std::uint32_t kWordIndexLowMask = (1u << kWordIndexHighShift) - 1;

void WriteChapterTable(ByteWriter& out, const ChapterTable& table) {
    for (const ChapterTableEntry& entry : table) {
        out.U16(entry.record);
    }
    for (const ChapterTableEntry& entry : table) {
        out.U8(entry.book);
    }
    for (const ChapterTableEntry& entry : table) {
        out.U8(entry.firstChapter);
    }
}

void WriteBlock(ByteWriter& out, std::uint16_t type, ByteSpan data) {
    out.U16(type).U16(static_cast<std::uint16_t>(data.size())).Bytes(data);
}

std::vector<std::uint8_t> BuildOld(const ModuleHeaderBuilder& h) {
    ByteWriter out;
    out.Zeros(3)
        .U8(h.documentVersion)
        .U16(h.version)
        .U16(h.compression)
        .Zeros(6)  // 8-13, bytes 12-13 kept but not used
        .U8(static_cast<std::uint8_t>(h.firstBook))
        .U8(static_cast<std::uint8_t>(h.lastBook))
        .Zeros(2)
        .U16(h.documentId)
        .Zeros(8);
    assert(out.Position() == ModuleHeader::kOldChapterTable);
    WriteChapterTable(out, h.chapterTable.value_or(ChapterTable{}));
    out.U16(h.substitutionCount).U16(0);
    std::vector<std::uint8_t> replacements(kOldSubstitutionPairs, 0);
    std::vector<std::uint8_t> originals(kOldSubstitutionPairs, 0);
    for (std::size_t i = 0; i < h.substitutions.size() && i < kOldSubstitutionPairs; ++i) {
        replacements[i] = h.substitutions[i].first;
        originals[i] = h.substitutions[i].second;
    }
    out.Bytes(ByteSpan(replacements)).Bytes(ByteSpan(originals));
    out.Zeros(ModuleHeader::kOldCopySize - out.Position());
    return out.Take();
}

std::vector<std::uint8_t> BuildCurrent(const ModuleHeaderBuilder& h) {
    ByteWriter blocks;
    std::uint16_t written = 0;
    if (h.chapterTable) {
        ByteWriter table;
        WriteChapterTable(table, *h.chapterTable);
        WriteBlock(blocks, ModuleHeader::kChapterTableBlock, ByteSpan(table.Data()));
        ++written;
    }
    if (!h.bookTable.empty()) {
        WriteBlock(blocks, ModuleHeader::kBookTableBlock, ByteSpan(h.bookTable));
        ++written;
    }
    if (!h.chapterList.empty()) {
        WriteBlock(blocks, ModuleHeader::kChapterListBlock, ByteSpan(h.chapterList));
        ++written;
    }
    if (!h.sectionRows.empty()) {
        ByteWriter rows;
        for (const SectionRow& row : h.sectionRows) {
            rows.U16(row.firstRecord).U32(row.value);
        }
        WriteBlock(blocks, ModuleHeader::kSectionRowsBlock, ByteSpan(rows.Data()));
        ++written;
    }
    for (const RawBlock& block : h.extraBlocks) {
        blocks.U16(block.type).U16(block.length).Bytes(ByteSpan(block.data));
        ++written;
    }

    ByteWriter out;
    out.Text(h.code1, 4)
        .U16(h.version)
        .U16(h.subVersion)
        .Text(h.code2, 4)
        .U32(h.featureFlags)
        .Zeros(4)
        .U16(h.secondFlags)
        .Zeros(54);
    assert(out.Position() == 76);
    out.U16(h.compression)
        .U16(h.documentId)
        .U16(h.indexRecordCount)
        .U16(h.wordListRecord)
        .U16(h.keyIndexRecord)
        .U16(h.strongsKeyIndexRecord)
        .U16(h.firstDictionaryRecord)
        .U16(static_cast<std::uint16_t>(h.wordIndexParameter & kWordIndexLowMask))
        .U16(static_cast<std::uint16_t>(h.wordIndexParameter >> kWordIndexHighShift))
        .U16(h.textRecordCount)
        .U16(h.firstTextRecord)
        .U16(h.overlapSwitch)
        .Zeros(2)
        .U16(h.scriptCode);
    assert(out.Position() == 104);
    out.Zeros(320 - out.Position()).Text(h.name, ModuleHeader::kNameSize);
    out.U16(h.mainFlags)
        .U16(h.textEncoding)
        .U16(h.keyIndexRecordCount)
        .U16(h.tocRecordCount)
        .U16(h.firstBook)
        .U16(h.lastBook)
        .U16(h.bookRangeMode)
        .U16(h.titleRecordCount);
    assert(out.Position() == 368);
    out.Zeros(ModuleHeader::kBlockCountOffset - out.Position());
    out.U16(h.blockCount.value_or(written));
    assert(out.Position() == ModuleHeader::kBlocksOffset);
    out.Bytes(ByteSpan(blocks.Data()));
    return out.Take();
}

}  // namespace

std::vector<std::uint8_t> BuildBookTable(const std::vector<BookTableBook>& books) {
    ByteWriter out;
    out.U16(static_cast<std::uint16_t>(books.size()));
    std::size_t listOffset = 2 + 4 * books.size();
    for (const BookTableBook& book : books) {
        out.U8(book.book)
            .U8(static_cast<std::uint8_t>(book.chapters.size()))
            .U16(static_cast<std::uint16_t>(listOffset));
        listOffset += 2 * book.chapters.size();
    }
    for (const BookTableBook& book : books) {
        for (const auto& [code, verses] : book.chapters) {
            out.U8(code).U8(verses);
        }
    }
    return out.Take();
}

std::vector<std::uint8_t> BookTableOf(const std::vector<std::uint8_t>& books,
                                      std::uint8_t chaptersEach) {
    std::vector<BookTableBook> table;
    for (const std::uint8_t number : books) {
        BookTableBook book{number, {}};
        for (std::uint8_t c = 1; c <= chaptersEach && c != 0; ++c) {
            book.chapters.emplace_back(c, kVersesEach);
        }
        table.push_back(std::move(book));
    }
    return BuildBookTable(table);
}

ChapterTable OneEntryPerBook(const std::vector<std::uint8_t>& books, std::uint16_t firstRecord) {
    ChapterTable table{};
    for (std::size_t i = 0; i < books.size() && i < table.size(); ++i) {
        table[i] = ChapterTableEntry{static_cast<std::uint16_t>(firstRecord + i), books[i], 1};
    }
    return table;
}

std::vector<std::uint8_t> ModuleHeaderBuilder::Build() const {
    return version >= 8 && version <= 10 ? BuildOld(*this) : BuildCurrent(*this);
}

}  // namespace kel::builder
