/*
 * Reads and writes the fixed fields of record 0 and builds the text of entries. Header::Encode
 * must run first on an output, followed by the index encoder that suits the file's keying, because
 * each pads forward to fixed offsets.
 */
#include "store/format/cross_ref_file.h"

namespace kel::format::cross_ref {

Header Header::Decode(ByteSpan record0) {
    Header h;
    h.version = ByteReader::U16At(record0, kVersion).value_or(0);
    h.compression = ByteReader::U16At(record0, kCompression).value_or(0);
    h.documentId = ByteReader::U16At(record0, kDocumentId).value_or(0);
    return h;
}

void Header::Encode(ByteWriter& out) const {
    out.PadTo(kVersion).U16(version).U16(compression).PadTo(kDocumentId).U16(documentId);
}

void EncodeReferenceIndex(ByteWriter& out, std::uint16_t count,
                          std::span<const std::uint32_t> lastKeys) {
    // The count ends at byte 28, which is kIndex, so the keys follow it without padding. Their
    // number comes from lastKeys, not from count.
    out.PadTo(kIndexCount).U16(count);
    for (const std::uint32_t key : lastKeys) {
        out.U32(key);
    }
}

void EncodeKeyTable(ByteWriter& out, std::span<const std::uint16_t, kKeyTableEntries> firstKeys) {
    out.PadTo(kKeyTable);
    for (const std::uint16_t key : firstKeys) {
        out.U16(key);
    }
}

std::string EntryTag(std::string_view key) {
    std::string tag(kEntryOpen);
    return tag.append(key).append(kEntryOpenEnd);
}

std::string EntryLine(std::string_view key, std::string_view text) {
    return EntryTag(key).append(text).append(kEntryEnd).append(1, '\n');
}

}  // namespace kel::format::cross_ref
