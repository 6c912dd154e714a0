/*
 * Turns the bytes of record 0 into a ModuleHeader and judges whether the module can be read. Parse
 * clears the header, reads the version and hands the record to ParseCurrent for 11 and 12 or to
 * ParseOld for any other number; ParseCurrent ends in ParseBlocks when the sub-version is not 0. A
 * status of kOk says only that the bytes could be read: unknown versions and mismatched codes also
 * return it, so callers need IsAccepted afterwards.
 */
#include "store/module_header.h"

#include <algorithm>

#include "store/canon.h"

namespace kel {
namespace {

namespace record0 = format::record0;

constexpr std::uint32_t kMinimumVersionOfId16 = 3;
// Version 11 has no document version of its own.
constexpr std::uint32_t kCurrentDocumentVersion = 10;

// Versions other than 11: a fixed layout, the first 768 bytes kept.
ModuleHeader::Status ParseOld(ByteSpan record, ModuleHeader& h) {
    if (record.size() < record0::old::kMinimumSize) {
        return ModuleHeader::Status::kMalformed;
    }
    // Filled with zeros at full size first, so a record between kMinimumSize and kSize still gives
    // Decode a whole layout, its missing tail reading as zeros.
    h.oldHeader.assign(record0::old::kSize, 0);
    std::copy_n(record.begin(), std::min(record.size(), record0::old::kSize), h.oldHeader.begin());
    const record0::old::Fields f = record0::old::Decode(ByteSpan(h.oldHeader));
    h.documentVersion =
        f.documentVersion == record0::old::kUnsetDocumentVersion ? 0u : f.documentVersion;
    h.compression = static_cast<ModuleCompression>(f.compression);
    h.documentId = f.documentId;
    // Just this one version takes its book range from the header; the others get the first book
    // through the end of the New Testament.
    if (h.databaseVersion == record0::kFirstLastVersion) {
        h.firstBook = f.firstBook;
        h.lastBook = f.lastBook;
    } else {
        h.firstBook = canon::kFirstBook;
        h.lastBook = canon::kNewTestamentLastBook;
    }
    // A range may start only where a testament starts; any other value falls back to the first
    // book.
    if (h.firstBook != canon::kFirstBook && h.firstBook != canon::kNewTestamentFirstBook) {
        h.firstBook = canon::kFirstBook;
    }
    if (h.lastBook != canon::kOldTestamentLastBook && h.lastBook != canon::kNewTestamentLastBook &&
        h.lastBook != canon::kLastBook) {
        h.lastBook = canon::kNewTestamentLastBook;
    }
    h.chapterTable = f.chapterTable;
    return ModuleHeader::Status::kOk;
}

// The blocks of a version-11 header from byte 552: u16 type, u16 length, length bytes.
ModuleHeader::Status ParseBlocks(ByteSpan record, std::uint16_t count, ModuleHeader& h) {
    ByteReader in(record, record0::kBlocks);
    for (std::uint32_t i = 0; i < count; ++i) {
        const record0::Block block = record0::ReadBlock(in);
        // Checked before the block's data is used. Blocks stored by earlier rounds stay in the
        // header when a later one fails.
        if (in.Failed()) {
            return ModuleHeader::Status::kMalformed;
        }
        const ByteSpan data = block.data;
        switch (block.type) {
            case record0::kChapterTableBlock:
                // An empty block is allowed and leaves the chapter table as it was.
                if (block.length > 0) {
                    ByteReader table(data);
                    record0::ReadChapterTable(table, h.chapterTable);
                    if (table.Failed()) {
                        return ModuleHeader::Status::kMalformed;
                    }
                }
                break;
            case record0::kBookTableBlock:
                // The table and two zero bytes behind it, never bytes from outside the block.
                h.bookTable.assign(data.begin(), data.end());
                h.bookTable.resize(data.size() + 2, 0);
                break;
            case record0::kChapterListBlock:
                h.chapterList.assign(data.begin(), data.end());
                break;
            case record0::kSectionRowsBlock: {
                // (length + 2) / 6 rows; the bytes of a last row that the block does not hold read
                // as zeros.
                std::vector<std::uint8_t> rows(data.begin(), data.end());
                // With 6-byte rows, a length of 16 gives 18 / 6 = 3 rows and the resize adds two
                // zero bytes; a length of 9 gives 11 / 6 = 1 row and the resize cuts the three
                // bytes left over.
                const std::size_t rowCount = (std::size_t{block.length} + 2) / SectionRow::kSize;
                rows.resize(rowCount * SectionRow::kSize, 0);
                h.sectionRows = ReadWholeEntries<SectionRow>(ByteSpan(rows));
                break;
            }
            // An unknown block type is passed over without an error.
            default:
                break;
        }
    }
    return ModuleHeader::Status::kOk;
}

// The codes and the sub-version are judged before the length, so a short record can come back as
// kOk with version 0, or as kNeedsNewerReader, instead of kMalformed.
ModuleHeader::Status ParseCurrent(ByteSpan record, ModuleHeader& h) {
    const record0::Fields f = record0::Decode(record);
    h.compression = static_cast<ModuleCompression>(f.compression);
    if (!record0::CodesMatch(f)) {
        // Not a version-11 header after all: refused with the versions not accepted.
        h.databaseVersion = 0;
        return ModuleHeader::Status::kOk;
    }
    h.subVersion = f.subVersion;
    h.indexedToc = h.subVersion >= record0::kIndexedTocSubVersion;
    if (h.subVersion >= record0::kFirstUnknownSubVersion) {
        return ModuleHeader::Status::kNeedsNewerReader;
    }
    // The fixed part must be complete before its remaining fields are stored and before
    // ParseBlocks starts reading at kBlocks.
    if (record.size() < record0::kBlocks) {
        return ModuleHeader::Status::kMalformed;
    }
    h.featureFlags = f.featureFlags;
    h.secondFlags = f.secondFlags;
    h.documentId = f.documentId;
    h.documentVersion = kCurrentDocumentVersion;
    h.indexRecordCount = f.indexRecordCount;
    h.wordListRecord = f.wordListRecord;
    h.keyIndexRecord = f.keyIndexRecord;
    h.strongsKeyIndexRecord = f.strongsKeyIndexRecord;
    h.firstDictionaryRecord = f.firstDictionaryRecord;
    h.wordIndexParameter = f.wordIndexParameter;
    h.textRecordCount = f.textRecordCount;
    h.firstTextRecord = f.firstTextRecord;
    h.overlapSwitch = f.overlapSwitch;
    h.scriptCode = f.scriptCode;
    h.name = f.name;
    h.mainFlags = f.mainFlags;
    h.textEncoding = f.textEncoding;
    // The unset marker becomes 0, so the tests and subtractions below never take it for a real
    // count.
    const auto count = [](std::uint16_t value) {
        return value == record0::kUnsetCount ? std::uint16_t{0} : value;
    };
    h.keyIndexRecordCount = count(f.keyIndexRecordCount);
    h.tocRecordCount = count(f.tocRecordCount);
    h.firstBook = f.firstBook;
    h.lastBook = f.lastBook;
    h.bookRangeMode = f.bookRangeMode;

    // Sub-versions below kIndexedTocSubVersion match no branch when a count is present and keep
    // the default of 0.
    if (h.keyIndexRecordCount == 0 && h.tocRecordCount == 0) {
        h.titleRecordCountRead = 0;
    } else if (h.subVersion == record0::kIndexedTocSubVersion) {
        h.titleRecordCountRead = record0::kSubVersion8TitleRecords;
    } else if (h.subVersion > record0::kIndexedTocSubVersion) {
        h.titleRecordCountRead = f.titleRecordCount;
    }
    h.titleRecordCountUsed = h.indexedToc ? h.titleRecordCountRead : std::uint16_t{0};
    // The title and TOC groups lie inside the key-index group; a count that does not fit
    // leaves an empty key index, never a wrapped one.
    const std::uint32_t keys = h.keyIndexRecordCount;
    const std::uint32_t titles = h.titleRecordCountUsed;
    // With 10 keys, 2 titles and 3 TOC records, 5 are taken and 5 remain; with 4 keys the same 5
    // exceed them and the result is 0. The 32-bit values keep the sums from wrapping at 16 bits.
    if (titles >= 1 && titles + 1 <= keys) {
        const std::uint32_t taken = titles + h.tocRecordCount;
        h.adjustedKeyIndexCount = static_cast<std::uint16_t>(keys > taken ? keys - taken : 0);
    } else {
        // Without titles the TOC count is not subtracted: 10 keys and 3 TOC records stay 10.
        h.adjustedKeyIndexCount = h.keyIndexRecordCount;
    }

    // Sub-version 0 ignores the block count, so the tables keep their defaults.
    if (h.subVersion != 0) {
        return ParseBlocks(record, f.blockCount, h);
    }
    return ModuleHeader::Status::kOk;
}

}  // namespace

// The value is cast straight from the record and may match no enumerator; such a value passes
// through the switch to the final false.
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
    // Clearing first keeps values of an earlier parse out of a reused header, also when this one
    // fails.
    header = ModuleHeader{};
    const auto version = ByteReader::U16At(record, record0::kVersion);
    if (!version) {
        return Status::kMalformed;
    }
    header.databaseVersion =
        *version == record0::kNewestVersion ? record0::kCurrentVersion : *version;
    if (header.databaseVersion == record0::kCurrentVersion) {
        return ParseCurrent(record, header);
    }
    // Unsupported version numbers come here too; their number is kept for IsAccepted to refuse.
    return ParseOld(record, header);
}

// A header that was never parsed has version 0 and is refused. For id 16, document version 2 is
// refused and 3 passes; an old header with the unset marker counts as 0 and is refused as well.
bool ModuleHeader::IsAccepted() const {
    return databaseVersion >= record0::kFirstVersion &&
           databaseVersion <= record0::kCurrentVersion && IsAcceptedCompression(compression) &&
           documentId != document_ids::kRefused &&
           !(documentId == document_ids::kGreekTextVersioned &&
             documentVersion < kMinimumVersionOfId16);
}

}  // namespace kel
