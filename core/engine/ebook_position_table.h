// EBookPositionTable: the last place read in twelve e-books, kept in the settings' table
// (eBook01Name .. eBook12Name, their records and offsets). Names are base file names, compared
// on their first twelve characters. A new book takes a free entry, else the entry used longest
// ago: each use takes the next value of a 64-bit clock, so the order of uses never wraps.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "core/engine/engine_options.h"

namespace kel {

class EBookPositionTable {
public:
    static constexpr std::size_t kNameLength = 12;

    explicit EBookPositionTable(EBookPositions& table) : table_(table) {}

    // Stores the place for the file (a path or a name); updates its entry or takes one.
    void Remember(std::string_view file, std::uint16_t record, std::uint16_t offset);
    // The place stored for the file (its use refreshed); 0, 0 when none is.
    struct Place {
        std::uint16_t record = 0;
        std::uint16_t offset = 0;
    };
    Place Recall(std::string_view file);
    // Whether an entry holds the file.
    bool Holds(std::string_view file) const;

private:
    static std::string_view KeyOf(std::string_view file);
    int Find(std::string_view key) const;

    EBookPositions& table_;
    // When each entry was last used; 0 never (entries read from the settings count as oldest).
    std::array<std::uint64_t, EBookPositions::kEntries> uses_{};
    std::uint64_t clock_ = 0;
};

}  // namespace kel
