// Builds daily-reading modules: a reading plan of twelve months, stored as a cross-reference
// text file whose entries are keyed by number (store/format/cross_ref_file.h), the month's entry
// holding the month's tagged plan text (content/sources/daily_reading.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "store/format/cross_ref_file.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {

// The month of m is the entry keyed m in record kFirstMonthRecord + m - 1.
inline constexpr std::uint16_t kFirstMonthRecord = 5;

// Record 0 of a cross-reference text file keyed by number.
struct NumberKeyedHeaderBuilder {
    std::uint16_t version = 11;
    std::uint16_t compression = format::cross_ref::kPlainText;
    std::uint16_t documentId = format::cross_ref::kNumberKeyed.front();
    // Entry i (index i - 1): the first key number of record i; records 1 to 4 hold no text.
    std::array<std::uint16_t, format::cross_ref::kKeyTableEntries> firstKeys{};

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
