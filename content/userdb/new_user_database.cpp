/*
 * Builds the image in one forward pass, working out each record's offset from the sizes alone
 * before any record bytes are written.
 */
#include "content/userdb/new_user_database.h"

#include <vector>

#include "store/module_category.h"
#include "store/pdb_file.h"

namespace kel {

std::optional<std::vector<std::uint8_t>> NewUserDatabaseImage(
    std::string_view path, std::uint32_t creator, std::span<const NewDatabaseRecord> records,
    std::size_t padding) {
    if (path.size() > kPdbMaxPath || records.size() > kPdbMaxRecords) {
        return std::nullopt;
    }
    PdbHeader header = PdbHeader::ForNewDatabase(path, creator, FourCharCode("DATA"));
    header.attributes = kPdbBackupAttribute;
    header.recordCount = static_cast<std::uint16_t>(records.size());
    std::vector<std::uint8_t> bytes;
    ByteWriter out(bytes);
    header.Write(out);
    // The first record lies behind the whole entry list and the padding. With records of 60 and 1
    // bytes, the second starts 60 further on and the third 61.
    std::uint64_t at = kPdbHeaderSize + records.size() * kPdbRecordEntrySize + padding;
    for (const NewDatabaseRecord& record : records) {
        out.U32(static_cast<std::uint32_t>(at)).U32(record.attributes);
        at += record.bytes.size();
    }
    // The sum is kept in 64 bits, so an image whose offsets were cut to 32 bits above is noticed
    // and discarded.
    if (at > UINT32_MAX) {
        return std::nullopt;
    }
    out.Zeros(padding);
    for (const NewDatabaseRecord& record : records) {
        out.Bytes(record.bytes);
    }
    return bytes;
}

}  // namespace kel
