/*
 * Converts record 0 between bytes and structs, for the current layout and, in the namespace old,
 * for the earlier one. Decoding looks up fixed offsets and turns what a short record lacks into
 * zeros, while encoding writes in ascending offset order and pads the gaps. The blocks, chapter
 * table, chapter list and section rows are instead read in sequence from a caller's ByteReader,
 * whose position and failure state carry from one call to the next. Values are passed on as
 * stored, so versions, codes and unset markers are for the caller to judge.
 */
#include "store/format/record0.h"

#include <algorithm>

namespace kel::format::record0 {
namespace {

// A missing field and a stored 0 look the same to the caller, so a record's size must be tested
// separately where that matters.
std::uint16_t U16At(ByteSpan record, std::size_t offset) {
    return ByteReader::U16At(record, offset).value_or(0);
}

Code CodeAt(ByteSpan record, std::size_t offset) {
    Code code{};
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Each byte falls back to 0 on its own, so a code cut by the record's end keeps the bytes
        // that are there.
        code[i] = ByteReader::U8At(record, offset + i).value_or(0);
    }
    return code;
}

std::string TextAt(ByteSpan record, std::size_t offset, std::size_t width) {
    return ByteReader(record, offset).Text(width);
}

}  // namespace

Code CodeOf(std::string_view text) {
    Code code{};
    for (std::size_t i = 0; i < code.size() && i < text.size(); ++i) {
        // Bytes past a shorter text stay 0 from the initialisation above.
        code[i] = static_cast<Code::value_type>(text[i]);
    }
    return code;
}

bool CodesMatch(const Fields& fields) {
    const auto matches = [](const Code& code, std::size_t at, std::string_view wanted) {
        // The same position is used in both the stored and the wanted code, so the other two bytes
        // are free: "Rock" passes as code 1 and "Tall" as code 2.
        return std::equal(code.begin() + static_cast<std::ptrdiff_t>(at),
                          code.begin() + static_cast<std::ptrdiff_t>(at + kCodeBytesCompared),
                          wanted.begin() + static_cast<std::ptrdiff_t>(at));
    };
    return matches(fields.code1, kCode1Compared, kCode1Text) &&
           matches(fields.code2, kCode2Compared, kCode2Text);
}

Fields Decode(ByteSpan record) {
    Fields f;
    f.code1 = CodeAt(record, kCode1);
    f.version = U16At(record, kVersion);
    f.subVersion = U16At(record, kSubVersion);
    f.code2 = CodeAt(record, kCode2);
    f.featureFlags = ByteReader::U32At(record, kFeatureFlags).value_or(0);
    f.secondFlags = U16At(record, kSecondFlags);
    f.compression = U16At(record, kCompression);
    f.documentId = U16At(record, kDocumentId);
    f.indexRecordCount = U16At(record, kIndexRecordCount);
    f.wordListRecord = U16At(record, kWordListRecord);
    f.keyIndexRecord = U16At(record, kKeyIndexRecord);
    f.strongsKeyIndexRecord = U16At(record, kStrongsKeyIndexRecord);
    f.firstDictionaryRecord = U16At(record, kFirstDictionaryRecord);
    // The high word is widened before the shift so that no bits are lost. High 4 and low 3616 give
    // 4 x 4096 + 3616 = 20000. The low word is added unmasked, so a stored low word of 4096 or
    // more carries into the high part.
    f.wordIndexParameter = (std::uint32_t{U16At(record, kWordIndexHigh)} << kWordIndexHighShift) +
                           U16At(record, kWordIndexLow);
    f.textRecordCount = U16At(record, kTextRecordCount);
    f.firstTextRecord = U16At(record, kFirstTextRecord);
    f.overlapSwitch = U16At(record, kOverlapSwitch);
    f.scriptCode = U16At(record, kScriptCode);
    f.typeText = TextAt(record, kTypeText, kTypeTextWidth);
    f.title = TextAt(record, kTitle, kTitleWidth);
    f.name = TextAt(record, kName, kNameWidth);
    f.mainFlags = U16At(record, kMainFlags);
    f.textEncoding = U16At(record, kTextEncoding);
    f.keyIndexRecordCount = U16At(record, kKeyIndexRecordCount);
    f.tocRecordCount = U16At(record, kTocRecordCount);
    f.firstBook = U16At(record, kFirstBook);
    f.lastBook = U16At(record, kLastBook);
    f.bookRangeMode = U16At(record, kBookRangeMode);
    f.titleRecordCount = U16At(record, kTitleRecordCount);
    f.blockCount = U16At(record, kBlockCount);
    return f;
}

void Encode(ByteWriter& out, const Fields& f) {
    // Fields that touch are chained without padding, so their order and widths here set their
    // offsets; PadTo is needed only before a gap. A field added or moved must keep both in step
    // with the offset constants.
    out.Bytes(ByteSpan(f.code1)).U16(f.version).U16(f.subVersion).Bytes(ByteSpan(f.code2));
    out.U32(f.featureFlags);
    out.PadTo(kSecondFlags);
    out.U16(f.secondFlags);
    out.PadTo(kCompression);
    // Twelve words fill bytes 76 to 99. The word-index parameter goes out low part first: 20000
    // becomes 3616, then 4. It must be below 2^28, or the high part does not fit its 16 bits.
    out.U16(f.compression)
        .U16(f.documentId)
        .U16(f.indexRecordCount)
        .U16(f.wordListRecord)
        .U16(f.keyIndexRecord)
        .U16(f.strongsKeyIndexRecord)
        .U16(f.firstDictionaryRecord)
        .U16(static_cast<std::uint16_t>(f.wordIndexParameter & kWordIndexLowMask))
        .U16(static_cast<std::uint16_t>(f.wordIndexParameter >> kWordIndexHighShift))
        .U16(f.textRecordCount)
        .U16(f.firstTextRecord)
        .U16(f.overlapSwitch);
    out.PadTo(kScriptCode);
    out.U16(f.scriptCode);
    out.PadTo(kTypeText);
    // The type text ends at 266 + 12 = 278, just where the title starts; the title ends at 318,
    // two bytes before the name.
    out.Text(f.typeText, kTypeTextWidth).Text(f.title, kTitleWidth);
    out.PadTo(kName);
    out.Text(f.name, kNameWidth)
        .U16(f.mainFlags)
        .U16(f.textEncoding)
        .U16(f.keyIndexRecordCount)
        .U16(f.tocRecordCount)
        .U16(f.firstBook)
        .U16(f.lastBook)
        .U16(f.bookRangeMode)
        .U16(f.titleRecordCount);
    out.PadTo(kBlockCount);
    out.U16(f.blockCount);
}

// ---- Blocks ------------------------------------------------------------------------------------

Block ReadBlock(ByteReader& in) {
    Block block;
    block.type = in.U16();
    block.length = in.U16();
    // The data is a span, not a copy, so the record's bytes must outlive the block. Reading it
    // also moves the reader to the next block's header.
    block.data = in.Bytes(block.length);
    return block;
}

void WriteBlock(ByteWriter& out, std::uint16_t type, std::uint16_t length, ByteSpan data) {
    out.U16(type).U16(length).Bytes(data);
}

void WriteBlock(ByteWriter& out, std::uint16_t type, ByteSpan data) {
    // The length field has 16 bits, so data must be at most 65535 bytes long.
    WriteBlock(out, type, static_cast<std::uint16_t>(data.size()), data);
}

// ---- The chapter table -------------------------------------------------------------------------

void ReadChapterTable(ByteReader& in, ChapterTable& table) {
    // The table is stored by column, so it takes three passes: records in bytes 0-327, books in
    // 328-491, first chapters in 492-655. Entry 5 is thus gathered from bytes 10-11, 333 and 497.
    for (ChapterTableEntry& entry : table) {
        // The top four bits are dropped: 0x1234 reads as record 0x234.
        entry.record = static_cast<std::uint16_t>(in.U16() & kChapterRecordMask);
    }
    for (ChapterTableEntry& entry : table) {
        entry.book = in.U8();
    }
    for (ChapterTableEntry& entry : table) {
        entry.firstChapter = in.U8();
    }
}

void WriteChapterTable(ByteWriter& out, const ChapterTable& table) {
    // The passes must match those of ReadChapterTable. Records go out unmasked, so one above
    // 0x0FFF comes back changed.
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

// ---- The chapter list --------------------------------------------------------------------------

namespace chapter_list {

// The bytes 255, 1, 1, 3, 2, 2, 0 give book 1 chapter 1 with n 3 (record 2), then chapter 2 with n
// 2 (record 3), then the end. An entry without newBook has book 0, so the caller must remember the
// book. After nullopt, Failed on the reader tells a cut list from one that reached its end byte.
std::optional<Entry> Read(ByteReader& in) {
    Entry entry;
    const std::uint8_t first = in.U8();
    if (in.Failed() || first == kEnd) {
        return std::nullopt;
    }
    entry.chapter = first;
    if (first == kNewBook) {
        entry.newBook = true;
        entry.book = in.U8();
        entry.chapter = in.U8();
    }
    entry.n = in.U8();
    // This catches a cut at the book, chapter or n byte, so a partly read entry is not returned.
    if (in.Failed()) {
        return std::nullopt;
    }
    return entry;
}

// Without newBook the chapter must be 1 to 254, since Read takes a leading 0 as the end and 255 as
// a new book.
void Write(ByteWriter& out, const Entry& entry) {
    if (entry.newBook) {
        out.U8(kNewBook).U8(entry.book);
    }
    out.U8(entry.chapter).U8(entry.n);
}

void WriteEnd(ByteWriter& out) { out.U8(kEnd); }

}  // namespace chapter_list

// ---- Section rows ------------------------------------------------------------------------------

SectionRow SectionRow::Read(ByteReader& in) {
    SectionRow row;
    // Separate statements fix the read order. A short row shows only as Failed on the reader,
    // which the caller must check.
    row.firstRecord = in.U16();
    row.value = in.U32();
    return row;
}

void SectionRow::Write(ByteWriter& out) const { out.U16(firstRecord).U32(value); }

// ---- Versions 8 to 10 --------------------------------------------------------------------------

namespace old {

Fields Decode(ByteSpan record) {
    Fields f;
    f.documentVersion = ByteReader::U8At(record, kDocumentVersion).value_or(0);
    f.version = U16At(record, kVersion);
    f.compression = U16At(record, kCompression);
    f.firstBook = ByteReader::U8At(record, kFirstBook).value_or(0);
    f.lastBook = ByteReader::U8At(record, kLastBook).value_or(0);
    f.documentId = U16At(record, kDocumentId);
    ByteReader table(record, kChapterTable);
    ReadChapterTable(table, f.chapterTable);
    if (table.Failed()) {
        // A record ending before byte 684 (28 + 656) may have filled some columns and not others;
        // clearing the table keeps such mixed entries from being used.
        f.chapterTable = {};
    }
    f.substitutionCount = U16At(record, kSubstitutionCount);
    // All 32 pairs are read whatever the count says. Pair i is split over bytes 688 + i and 720 +
    // i, so a 700-byte record gives 12 replacements and no replaced characters.
    for (std::size_t i = 0; i < kSubstitutionPairs; ++i) {
        f.replacements[i] = ByteReader::U8At(record, kReplacements + i).value_or(0);
        f.replaced[i] = ByteReader::U8At(record, kReplaced + i).value_or(0);
    }
    return f;
}

void Encode(ByteWriter& out, const Fields& f) {
    out.PadTo(kDocumentVersion);
    out.U8(f.documentVersion).U16(f.version).U16(f.compression);
    out.PadTo(kFirstBook);
    out.U8(f.firstBook).U8(f.lastBook);
    out.PadTo(kDocumentId);
    out.U16(f.documentId);
    out.PadTo(kChapterTable);
    // The table ends exactly at 684, so the count follows without padding.
    WriteChapterTable(out, f.chapterTable);
    out.U16(f.substitutionCount);
    out.PadTo(kReplacements);
    out.Bytes(ByteSpan(f.replacements)).Bytes(ByteSpan(f.replaced));
    // The two character arrays end at 752; the padding brings the record to its full 768 bytes.
    out.PadTo(kSize);
}

}  // namespace old

}  // namespace kel::format::record0
