// A new user database file whole: header, record list and records as one image, which goes to
// the disk in one step (platform::WriteFileReplacing, or a new database's update), so the path
// never holds half a database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "store/byte_io.h"

namespace kel {

struct NewDatabaseRecord {
    ByteSpan bytes;
    std::uint32_t attributes = 0;  // the attributes/unique-id word of its entry
};

// The bytes of a new database for the path: the header of a new database
// (PdbHeader::ForNewDatabase) of the creator and type "DATA" with the backup bit set, the record
// list, padding zero bytes, then the records back to back. None for a path longer than
// kPdbMaxPath or more records or bytes than a database holds.
std::optional<std::vector<std::uint8_t>> NewUserDatabaseImage(
    std::string_view path, std::uint32_t creator, std::span<const NewDatabaseRecord> records,
    std::size_t padding);

}  // namespace kel
