// EBookHeaderRecord: the 560-byte record 0 that makes a database of plain-text records an
// e-book module the reader opens (the search results document, and the plain e-book form): the
// fixed part of a version-11 record 0 (store/format/record0.h) with no blocks, 8 bytes more, and
// an optional payload from byte 558. It sets the codes, the versions, the feature flags
// (0x00040008 results, 0x00080000 plain e-book), the compression, the document id (51), the
// index records, the first text record, the type text (11 characters), the title (39) and the
// searched document's name (31); every other byte is 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/byte_io.h"
#include "store/format/record0.h"

namespace kel {

class PdbFile;

struct EBookHeaderRecord {
    static constexpr std::size_t kSize = 560;
    static constexpr std::size_t kPayloadOffset = 558;
    static constexpr std::uint32_t kResultsFlags = 0x00040008;
    static constexpr std::uint32_t kPlainEBookFlags = 0x00080000;
    static constexpr std::uint16_t kPlainTextCompression = 6;
    static constexpr std::size_t kMaxType = 11;
    static constexpr std::size_t kMaxTitle = 39;
    static constexpr std::size_t kMaxName = 31;

    std::uint16_t version = 11;
    std::uint16_t subVersion = 0;
    std::uint32_t featureFlags = 0;
    std::uint16_t compression = 4;
    std::uint16_t documentId = 51;
    std::uint16_t indexRecordCount = 20;
    std::uint16_t wordListRecord = 22;
    std::uint16_t keyIndexRecord = 30;
    std::uint16_t strongsKeyIndexRecord = 34;
    std::uint16_t firstTextRecord = 38;
    std::string type;
    std::string title;
    std::string name;

    // The record's bytes: 560, or with a payload 560 + its length with the payload at byte 558.
    std::vector<std::uint8_t> Build(ByteSpan payload = {}) const;
    // Adds the record as record 0 of the database; false when it cannot be written.
    bool WriteRecord(PdbFile& database, ByteSpan payload = {}) const;
};

}  // namespace kel
