// Builds Palm databases for tests, tools and the sample library: header values and records in
// order, written through PdbFile's writer. Content formats build their records and hand them to
// a PdbBuilder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/byte_io.h"

namespace kel::builder {

class PdbBuilder {
public:
    PdbBuilder(std::uint32_t type, std::uint32_t creator) : type_(type), creator_(creator) {}

    // The header's name (at most 31 characters are kept); without one the name comes from the
    // file name as PdbFile::Create makes it.
    PdbBuilder& SetName(std::string_view name);
    PdbBuilder& SetAttributes(std::uint16_t attributes);

    // Appends a record; its index.
    std::size_t AddRecord(ByteSpan bytes);
    std::size_t AddRecord(std::vector<std::uint8_t> bytes);
    std::size_t AddRecord(std::string_view bytes);

    std::size_t RecordCount() const { return records_.size(); }
    ByteSpan Record(std::size_t index) const { return records_.at(index); }

    // Writes the database at a device path whose folder exists, replacing any file there; false
    // when it cannot be written or holds more records than a database can.
    bool Write(std::string_view devicePath) const;

private:
    std::uint32_t type_;
    std::uint32_t creator_;
    std::optional<std::string> name_;
    std::optional<std::uint16_t> attributes_;
    std::vector<std::vector<std::uint8_t>> records_;
};

}  // namespace kel::builder
