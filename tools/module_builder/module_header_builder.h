// Builds record 0 of a content module (the layouts ModuleHeader reads, store/format/record0.h):
// version 11 with its blocks, or the old layout of versions 8 to 10. Every field the reader takes
// is a member with the value of a plain, valid module by default; tests change what they look at.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/byte_io.h"
#include "store/canon.h"
#include "store/format/book_table.h"
#include "store/module_header.h"

namespace kel::builder {

// A book table of the given books, each with the given number of chapters of 10 verses.
std::vector<std::uint8_t> BookTableOf(const std::vector<std::uint8_t>& books,
                                      std::uint8_t chaptersEach = 1);

// A block written as given: type, the length field and the data (the length need not match the
// data, to build malformed headers).
struct RawBlock {
    std::uint16_t type = 0;
    std::uint16_t length = 0;
    std::vector<std::uint8_t> data;
};

struct ModuleHeaderBuilder {
    // 8, 9 or 10: the old layout; anything else is written in the version-11 layout.
    std::uint16_t version = 11;
    std::uint16_t subVersion = 1;
    // The format codes at bytes 0 and 8 of the version-11 layout.
    std::string code1{format::record0::kCode1Text};
    std::string code2{format::record0::kCode2Text};
    std::uint32_t featureFlags = 0;
    std::uint16_t secondFlags = 0;
    std::uint16_t compression = 4;
    std::uint16_t documentId = 1;
    // Old layout only (byte 3); version 11 reads as 10.
    std::uint8_t documentVersion = 3;
    std::uint16_t indexRecordCount = 20;
    std::uint16_t wordListRecord = 22;
    std::uint16_t keyIndexRecord = 30;
    std::uint16_t strongsKeyIndexRecord = 34;
    std::uint16_t firstDictionaryRecord = 0;
    std::uint32_t wordIndexParameter = 0;  // split at bit 12 into bytes 92 and 90
    std::uint16_t textRecordCount = 0;
    std::uint16_t firstTextRecord = 38;
    std::uint16_t overlapSwitch = 0;
    std::uint16_t scriptCode = 0;
    std::string name;
    std::uint16_t mainFlags = 0;
    std::uint16_t textEncoding = 0;
    std::uint16_t keyIndexRecordCount = 0;
    std::uint16_t tocRecordCount = 0;
    std::uint16_t firstBook = canon::kFirstBook;
    std::uint16_t lastBook =
        canon::kNewTestamentLastBook;  // old layout: version 10 only, a byte each
    std::uint16_t bookRangeMode = 0;
    std::uint16_t titleRecordCount = 0;

    // Version 11: block 1 (old layout: bytes 28 to 683, always written).
    std::optional<ChapterTable> chapterTable;
    // Block 2, written when not empty.
    std::vector<std::uint8_t> bookTable;
    // Block 7, written when not empty.
    std::vector<std::uint8_t> chapterList;
    // Block 8, written when not empty: 6 bytes a row.
    std::vector<SectionRow> sectionRows;
    // Written after the other blocks.
    std::vector<RawBlock> extraBlocks;
    // The block count field; by default the number of blocks written.
    std::optional<std::uint16_t> blockCount;

    // Old layout: the font substitution of bytes 684 to 751 (at most 32 pairs are written).
    std::uint16_t substitutionCount = 0;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> substitutions;  // replacement, original

    std::vector<std::uint8_t> Build() const;
};

// A chapter table with one entry per book of books, each starting at the given record and
// chapter 1; the other entries stay empty.
ChapterTable OneEntryPerBook(const std::vector<std::uint8_t>& books, std::uint16_t firstRecord);

}  // namespace kel::builder
