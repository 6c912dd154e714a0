/*
 * Keeps reading places in the settings' parallel arrays, where one index ties together a name, its
 * record, its offset and its last use. Remember, Recall and Holds cut the file down to the same
 * key and look it up through Find. Remember and Recall also stamp the entry as used; Holds leaves
 * the order alone.
 */
#include "core/engine/ebook_position_table.h"

#include <algorithm>

#include "store/module_display_name.h"

namespace kel {

// "LongBookTitle" becomes "LongBookTitl", so files alike in their first twelve characters share
// one entry.
std::string_view EBookPositionTable::KeyOf(std::string_view file) {
    return BaseNameOfPath(file).substr(0, kNameLength);
}

int EBookPositionTable::Find(std::string_view key) const {
    for (std::size_t i = 0; i < EBookPositions::kEntries; ++i) {
        if (!key.empty() && std::string_view(table_.names[i]).substr(0, kNameLength) == key) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool EBookPositionTable::Holds(std::string_view file) const { return Find(KeyOf(file)) >= 0; }

void EBookPositionTable::Remember(std::string_view file, std::uint16_t record, std::uint16_t offset) {
    const std::string_view key = KeyOf(file);
    if (key.empty()) {
        return;
    }
    int at = Find(key);
    if (at < 0) {
        const auto free = std::find_if(table_.names.begin(), table_.names.end(),
                                       [](const std::string& name) { return name.empty(); });
        if (free != table_.names.end()) {
            at = static_cast<int>(free - table_.names.begin());
        } else {
            // On a tie the lowest index goes, so unused entries from the settings are replaced in
            // table order.
            at = static_cast<int>(std::min_element(uses_.begin(), uses_.end()) - uses_.begin());
        }
        table_.names[static_cast<std::size_t>(at)] = std::string(key);
    }
    const auto i = static_cast<std::size_t>(at);
    table_.records[i] = record;
    table_.offsets[i] = offset;
    uses_[i] = ++clock_;
}

EBookPositionTable::Place EBookPositionTable::Recall(std::string_view file) {
    const int at = Find(KeyOf(file));
    if (at < 0) {
        return {};
    }
    const auto i = static_cast<std::size_t>(at);
    uses_[i] = ++clock_;
    return {table_.records[i], table_.offsets[i]};
}

}  // namespace kel
