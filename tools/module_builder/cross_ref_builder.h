// Builds cross-reference text files, the files companion look-ups read their entries from
// (notes files, lexicons, dictionaries): record 0 with the file's index, then text records of
// entries, each RefId="KEY"> followed by its text and "</Record>" (store/format/cross_ref_file.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/format/cross_ref_file.h"

namespace kel::builder {

struct CrossRefEntry {
    std::string key;
    std::string text;
};

// The text of one record: each entry on a line of its own.
std::string CrossRefRecordText(const std::vector<CrossRefEntry>& entries);

// The entries of a source file (UTF-8): one "KEY<TAB>TEXT" line an entry, the text as it stands
// up to the line's end, converted to Windows-1252; empty lines and lines starting with '#' are
// passed over. Nullopt with the reason in error for a line without a key or a tab, or no entry.
std::optional<std::vector<CrossRefEntry>> ReadCrossRefSource(std::string_view source,
                                                             std::string& error);

struct CrossRefFileBuilder {
    // 41: entries keyed by reference (record 0 holds one packed key per text record, the last
    // key the record may hold); 13, 14, 15, 17, 18 or 19: keyed by number (record 0 holds the
    // first key number of each record).
    static constexpr std::uint16_t kReferenceKeyed = format::cross_ref::kReferenceKeyed;
    static constexpr std::uint16_t kNumberKeyed = format::cross_ref::kNumberKeyed.front();

    std::uint16_t documentId = kReferenceKeyed;
    std::uint16_t version = 1;
    // 0: plain text; 4: each text record one zlib stream.
    std::uint16_t compression = 0;
    // The text records in order, their entries in order.
    std::vector<std::vector<CrossRefEntry>> records;
    // Number-keyed files: the record the text starts at (7 for version 10, else 1).
    std::optional<std::uint16_t> firstTextRecord;
    // Id 41: the index count written (by default one per text record), to build malformed files.
    std::optional<std::uint16_t> indexCount;
    // Record 0 cut to this many bytes, to build malformed files.
    std::optional<std::size_t> record0Size;
    // Records written as they are in place of the text record of that index (from 0).
    std::vector<std::pair<std::size_t, std::vector<std::uint8_t>>> rawRecords;

    // The record the text starts at.
    std::uint16_t FirstTextRecord() const;
    // Whether the reader finds every entry where the file puts it: false, with the reason in
    // error, for a text record longer than the reader's lookup buffer takes, a number-keyed file
    // with more text records than its key table has entries, or a key number the table cannot
    // hold.
    bool CheckLimits(std::string& error) const;
    std::vector<std::vector<std::uint8_t>> Build() const;
    // Writes the file (type "DATA", creator "BIBK") at a device path whose folder exists.
    bool Write(std::string_view devicePath) const;
};

}  // namespace kel::builder
