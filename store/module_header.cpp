#include "store/module_header.h"

#include <algorithm>

namespace kel {
namespace {

constexpr std::uint16_t kFirstVersion = 8;
constexpr std::uint16_t kCurrentVersion = 11;
constexpr std::uint16_t kNewestVersionRead = 12;  // read as kCurrentVersion
constexpr std::uint16_t kOldFirstLastVersion = 10;

// Version-11 offsets.
constexpr std::size_t kVersionOffset = 4;
constexpr std::size_t kSubVersionOffset = 6;
constexpr std::size_t kFeatureFlagsOffset = 12;
constexpr std::size_t kSecondFlagsOffset = 20;
constexpr std::size_t kCompressionOffset = 76;
constexpr std::size_t kDocumentIdOffset = 78;
constexpr std::size_t kIndexRecordCountOffset = 80;
constexpr std::size_t kWordListRecordOffset = 82;
constexpr std::size_t kKeyIndexRecordOffset = 84;
constexpr std::size_t kStrongsKeyIndexOffset = 86;
constexpr std::size_t kFirstDictionaryRecordOffset = 88;
constexpr std::size_t kWordIndexLowOffset = 90;
constexpr std::size_t kWordIndexHighOffset = 92;
constexpr std::size_t kTextRecordCountOffset = 94;
constexpr std::size_t kFirstTextRecordOffset = 96;
constexpr std::size_t kOverlapSwitchOffset = 98;
constexpr std::size_t kScriptCodeOffset = 102;
constexpr std::size_t kNameOffset = 320;
constexpr std::size_t kMainFlagsOffset = 352;
constexpr std::size_t kTextEncodingOffset = 354;
constexpr std::size_t kKeyIndexCountOffset = 356;
constexpr std::size_t kTocCountOffset = 358;
constexpr std::size_t kFirstBookOffset = 360;
constexpr std::size_t kLastBookOffset = 362;
constexpr std::size_t kBookRangeModeOffset = 364;
constexpr std::size_t kTitleRecordCountOffset = 366;
constexpr unsigned kWordIndexHighShift = 12;

// Old-header offsets.
constexpr std::size_t kOldDocumentVersionOffset = 3;
constexpr std::size_t kOldCompressionOffset = 6;
constexpr std::size_t kOldFirstBookOffset = 14;
constexpr std::size_t kOldLastBookOffset = 15;
constexpr std::size_t kOldDocumentIdOffset = 18;

constexpr std::uint16_t kDefaultFirstBook = 1;
constexpr std::uint16_t kDefaultLastBook = 66;
constexpr std::uint16_t kNewTestamentFirstBook = 40;
constexpr std::uint16_t kOldTestamentLastBook = 39;
constexpr std::uint16_t kLastDeuterocanonicalBook = 85;
constexpr std::uint32_t kMinimumVersionOfId16 = 3;
// The version-11 format codes: bytes 2-3 of "Wick" and bytes 8-9 of "Tama".
constexpr std::uint8_t kCode1[] = {'c', 'k'};
constexpr std::uint8_t kCode2[] = {'T', 'a'};
constexpr std::size_t kCode1Offset = 2;
constexpr std::size_t kCode2Offset = 8;

// Reads the chapter table: 164 record words, then 164 book bytes, then 164 first chapters.
void ReadChapterTable(ByteReader& in, ChapterTable& table) {
    for (ChapterTableEntry& entry : table) {
        entry.record = static_cast<std::uint16_t>(in.U16() & ModuleHeader::kChapterRecordMask);
    }
    for (ChapterTableEntry& entry : table) {
        entry.book = in.U8();
    }
    for (ChapterTableEntry& entry : table) {
        entry.firstChapter = in.U8();
    }
}

std::uint16_t U16At(ByteSpan record, std::size_t offset) {
    return ByteReader::U16At(record, offset).value_or(0);
}

bool CodesMatch(ByteSpan record) {
    const auto matches = [&](std::size_t offset, const std::uint8_t(&code)[2]) {
        return ByteReader::U8At(record, offset) == code[0] &&
               ByteReader::U8At(record, offset + 1) == code[1];
    };
    return matches(kCode1Offset, kCode1) && matches(kCode2Offset, kCode2);
}

// Versions other than 11: a fixed layout, the first 768 bytes kept.
ModuleHeader::Status ParseOld(ByteSpan record, ModuleHeader& h) {
    if (record.size() < ModuleHeader::kOldMinimumSize) {
        return ModuleHeader::Status::kMalformed;
    }
    h.oldHeader.assign(ModuleHeader::kOldCopySize, 0);
    std::copy_n(record.begin(), std::min(record.size(), ModuleHeader::kOldCopySize),
                h.oldHeader.begin());
    const std::uint8_t documentVersion = record[kOldDocumentVersionOffset];
    h.documentVersion =
        documentVersion == ModuleHeader::kUnsetDocumentVersion ? 0u : documentVersion;
    h.compression = static_cast<ModuleCompression>(U16At(record, kOldCompressionOffset));
    h.documentId = U16At(record, kOldDocumentIdOffset);
    if (h.databaseVersion == kOldFirstLastVersion) {
        h.firstBook = record[kOldFirstBookOffset];
        h.lastBook = record[kOldLastBookOffset];
    } else {
        h.firstBook = kDefaultFirstBook;
        h.lastBook = kDefaultLastBook;
    }
    if (h.firstBook != kDefaultFirstBook && h.firstBook != kNewTestamentFirstBook) {
        h.firstBook = kDefaultFirstBook;
    }
    if (h.lastBook != kOldTestamentLastBook && h.lastBook != kDefaultLastBook &&
        h.lastBook != kLastDeuterocanonicalBook) {
        h.lastBook = kDefaultLastBook;
    }
    ByteReader in(record, ModuleHeader::kOldChapterTable);
    ReadChapterTable(in, h.chapterTable);
    return in.Ok() ? ModuleHeader::Status::kOk : ModuleHeader::Status::kMalformed;
}

// The blocks of a version-11 header from byte 552: u16 type, u16 length, length bytes.
ModuleHeader::Status ParseBlocks(ByteSpan record, ModuleHeader& h) {
    const std::uint16_t count = U16At(record, ModuleHeader::kBlockCountOffset);
    ByteReader in(record, ModuleHeader::kBlocksOffset);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint16_t type = in.U16();
        const std::uint16_t length = in.U16();
        const ByteSpan data = in.Bytes(length);
        if (in.Failed()) {
            return ModuleHeader::Status::kMalformed;
        }
        switch (type) {
            case ModuleHeader::kChapterTableBlock:
                if (length > 0) {
                    ByteReader table(data);
                    ReadChapterTable(table, h.chapterTable);
                    if (table.Failed()) {
                        return ModuleHeader::Status::kMalformed;
                    }
                }
                break;
            case ModuleHeader::kBookTableBlock:
                // The table and two zero bytes behind it, never bytes from outside the block.
                h.bookTable.assign(data.begin(), data.end());
                h.bookTable.resize(data.size() + 2, 0);
                break;
            case ModuleHeader::kChapterListBlock:
                h.chapterList.assign(data.begin(), data.end());
                break;
            case ModuleHeader::kSectionRowsBlock: {
                // (length + 2) / 6 rows; the bytes of a last row that the block does not hold read
                // as zeros.
                std::vector<std::uint8_t> rows(data.begin(), data.end());
                const std::size_t rowCount =
                    (std::size_t{length} + 2) / ModuleHeader::kSectionRowSize;
                rows.resize(rowCount * ModuleHeader::kSectionRowSize, 0);
                ByteReader rowIn{ByteSpan(rows)};
                h.sectionRows.resize(rowCount);
                for (SectionRow& row : h.sectionRows) {
                    row.firstRecord = rowIn.U16();
                    row.value = rowIn.U32();
                }
                break;
            }
            default:
                break;
        }
    }
    return ModuleHeader::Status::kOk;
}

ModuleHeader::Status ParseCurrent(ByteSpan record, ModuleHeader& h) {
    h.compression = static_cast<ModuleCompression>(U16At(record, kCompressionOffset));
    if (!CodesMatch(record)) {
        // Not a version-11 header after all: refused with the versions not accepted.
        h.databaseVersion = 0;
        return ModuleHeader::Status::kOk;
    }
    h.subVersion = U16At(record, kSubVersionOffset);
    h.indexedToc = h.subVersion >= ModuleHeader::kIndexedTocSubVersion;
    if (h.subVersion >= ModuleHeader::kFirstUnknownSubVersion) {
        return ModuleHeader::Status::kNeedsNewerReader;
    }
    if (record.size() < ModuleHeader::kBlocksOffset) {
        return ModuleHeader::Status::kMalformed;
    }
    h.featureFlags = *ByteReader::U32At(record, kFeatureFlagsOffset);
    h.secondFlags = U16At(record, kSecondFlagsOffset);
    h.documentId = U16At(record, kDocumentIdOffset);
    h.documentVersion = 10;
    h.indexRecordCount = U16At(record, kIndexRecordCountOffset);
    h.wordListRecord = U16At(record, kWordListRecordOffset);
    h.keyIndexRecord = U16At(record, kKeyIndexRecordOffset);
    h.strongsKeyIndexRecord = U16At(record, kStrongsKeyIndexOffset);
    h.firstDictionaryRecord = U16At(record, kFirstDictionaryRecordOffset);
    h.wordIndexParameter =
        (std::uint32_t{U16At(record, kWordIndexHighOffset)} << kWordIndexHighShift) +
        U16At(record, kWordIndexLowOffset);
    h.textRecordCount = U16At(record, kTextRecordCountOffset);
    h.firstTextRecord = U16At(record, kFirstTextRecordOffset);
    h.overlapSwitch = U16At(record, kOverlapSwitchOffset);
    h.scriptCode = U16At(record, kScriptCodeOffset);
    h.name = ByteReader(record, kNameOffset).Text(ModuleHeader::kNameSize);
    h.mainFlags = U16At(record, kMainFlagsOffset);
    h.textEncoding = U16At(record, kTextEncodingOffset);
    const auto count = [&](std::size_t offset) {
        const std::uint16_t value = U16At(record, offset);
        return value == ModuleHeader::kUnsetCount ? std::uint16_t{0} : value;
    };
    h.keyIndexRecordCount = count(kKeyIndexCountOffset);
    h.tocRecordCount = count(kTocCountOffset);
    h.firstBook = U16At(record, kFirstBookOffset);
    h.lastBook = U16At(record, kLastBookOffset);
    h.bookRangeMode = U16At(record, kBookRangeModeOffset);

    if (h.keyIndexRecordCount == 0 && h.tocRecordCount == 0) {
        h.titleRecordCountRead = 0;
    } else if (h.subVersion == ModuleHeader::kIndexedTocSubVersion) {
        h.titleRecordCountRead = ModuleHeader::kSubVersion8TitleRecords;
    } else if (h.subVersion > ModuleHeader::kIndexedTocSubVersion) {
        h.titleRecordCountRead = U16At(record, kTitleRecordCountOffset);
    }
    h.titleRecordCountUsed = h.indexedToc ? h.titleRecordCountRead : std::uint16_t{0};
    // The title and TOC groups lie inside the key-index group; a count that does not fit
    // leaves an empty key index, never a wrapped one.
    const std::uint32_t keys = h.keyIndexRecordCount;
    const std::uint32_t titles = h.titleRecordCountUsed;
    if (titles >= 1 && titles + 1 <= keys) {
        const std::uint32_t taken = titles + h.tocRecordCount;
        h.adjustedKeyIndexCount = static_cast<std::uint16_t>(keys > taken ? keys - taken : 0);
    } else {
        h.adjustedKeyIndexCount = h.keyIndexRecordCount;
    }

    if (h.subVersion != 0) {
        return ParseBlocks(record, h);
    }
    return ModuleHeader::Status::kOk;
}

}  // namespace

bool IsAcceptedCompression(ModuleCompression compression) {
    switch (compression) {
        case ModuleCompression::kZlib:
        case ModuleCompression::kWordDictionary:
        case ModuleCompression::kPlainText:
        case ModuleCompression::kWordIndex:
            return true;
        case ModuleCompression::kNone:
            break;
    }
    return false;
}

ModuleHeader::Status ModuleHeader::Parse(ByteSpan record, ModuleHeader& header) {
    header = ModuleHeader{};
    const auto version = ByteReader::U16At(record, kVersionOffset);
    if (!version) {
        return Status::kMalformed;
    }
    header.databaseVersion = *version == kNewestVersionRead ? kCurrentVersion : *version;
    if (header.databaseVersion == kCurrentVersion) {
        return ParseCurrent(record, header);
    }
    return ParseOld(record, header);
}

bool ModuleHeader::IsAccepted() const {
    return databaseVersion >= kFirstVersion && databaseVersion <= kCurrentVersion &&
           IsAcceptedCompression(compression) && documentId != document_ids::kRefused &&
           !(documentId == document_ids::kGreekTextVersioned &&
             documentVersion < kMinimumVersionOfId16);
}

}  // namespace kel
