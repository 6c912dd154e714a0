// Builds daily-reading modules: a reading plan of twelve months, stored as a cross-reference
// text file whose entries are keyed by number, the month's entry holding the month's tagged
// plan text (content/daily_reading.h). tools/FORMATS.md gives the byte layout.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {

// The layout of a cross-reference text file keyed by number, as its reader takes it.
namespace number_keyed {
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr std::size_t kDocumentIdOffset = 18;
// Entry i (from 1) of the table is the first key number of record i.
inline constexpr std::size_t kTableOffset = 30;
inline constexpr std::size_t kTableEntries = 163;
inline constexpr std::size_t kHeaderSize = kTableOffset + 2 * kTableEntries;
inline constexpr std::uint16_t kFirstTextRecord = 5;
inline constexpr std::uint16_t kDocumentId = 13;
inline constexpr std::uint16_t kPlainText = 0;
// The table value of records that hold no keys.
inline constexpr std::uint16_t kNoKeys = 0xFFFF;
// An entry: the opening up to its key, the key, the closing of the opening, the text, the end.
inline constexpr std::string_view kEntryOpen = "RefId=\"";
inline constexpr std::string_view kEntryOpenEnd = "\">";
inline constexpr std::string_view kEntryEnd = "</Record>";
}  // namespace number_keyed

// Record 0 of a cross-reference text file keyed by number.
struct NumberKeyedHeaderBuilder {
    std::uint16_t version = 11;
    std::uint16_t compression = number_keyed::kPlainText;
    std::uint16_t documentId = number_keyed::kDocumentId;
    // Entry i (index i - 1): the first key number of record i; records 1 to 4 hold no text.
    std::array<std::uint16_t, number_keyed::kTableEntries> firstKeys{};

    std::vector<std::uint8_t> Build() const;
};

struct DailyReadingEntry {
    std::uint16_t day = 0;
    std::string passage;
};

struct DailyReadingMonth {
    std::string subtitle;
    std::vector<DailyReadingEntry> entries;
};

// The tagged plan text of a month: the subtitle, then the entries, on one line.
std::string DailyReadingText(const DailyReadingMonth& month);

// The daily-reading module of a plan (months[0] is January): record 0 the number-keyed header,
// record 1 the copyright text, records 2 to 4 empty, then record 4 + m the entry keyed m, the
// plan of month m (an empty plan for a month without entries or subtitle). Type "TEXT",
// creator "EBOK".
PdbBuilder DailyReadingModule(const std::array<DailyReadingMonth, 12>& months,
                              std::string_view name, std::string_view copyright);

}  // namespace kel::builder
