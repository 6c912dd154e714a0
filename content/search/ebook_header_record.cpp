/*
 * Builds record 0 of a plain-text e-book database from the struct's fields and adds it to the
 * database, with an optional payload near its end.
 */
#include "content/search/ebook_header_record.h"

#include <algorithm>

#include "store/pdb_file.h"

namespace kel {

std::vector<std::uint8_t> EBookHeaderRecord::Build(ByteSpan payload) const {
    namespace record0 = format::record0;
    record0::Fields f;
    f.code1 = record0::CodeOf(record0::kCode1Text);
    f.version = version;
    f.subVersion = subVersion;
    f.code2 = record0::CodeOf(record0::kCode2Text);
    f.featureFlags = featureFlags;
    f.compression = compression;
    f.documentId = documentId;
    f.indexRecordCount = indexRecordCount;
    f.wordListRecord = wordListRecord;
    f.keyIndexRecord = keyIndexRecord;
    f.strongsKeyIndexRecord = strongsKeyIndexRecord;
    f.firstTextRecord = firstTextRecord;
    // Each text is cut to its limit, counted in bytes; a shorter one is taken whole.
    f.typeText = std::string_view(type).substr(0, kMaxType);
    f.title = std::string_view(title).substr(0, kMaxTitle);
    f.name = std::string_view(name).substr(0, kMaxName);
    ByteWriter out;
    record0::Encode(out, f);
    // Zeros fill the record from the end of the encoded fields to byte 560.
    out.Zeros(kSize - out.Position());
    std::vector<std::uint8_t> bytes = out.Take();
    if (!payload.empty()) {
        // The payload covers the last two of the 560 bytes, so two zeros remain behind it: 10
        // bytes make a record of 570, with the payload at 558 to 567.
        bytes.resize(kSize + payload.size(), 0);
        std::copy(payload.begin(), payload.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(kPayloadOffset));
    }
    return bytes;
}

bool EBookHeaderRecord::WriteRecord(PdbFile& database, ByteSpan payload) const {
    const std::vector<std::uint8_t> bytes = Build(payload);
    return database.AddRecord(ByteSpan(bytes), 0) == 0;
}

}  // namespace kel
