/*
 * Finds texts by number and holds one process-wide pointer to a table it does not own, with a
 * shared empty table in its place while none is set.
 */
#include "platform/string_table.h"

namespace kel::platform {
namespace {

const StringTable*& TableSlot() {
    static const StringTable* table = nullptr;
    return table;
}

}  // namespace

std::optional<std::u16string_view> StringTable::Find(std::uint32_t id) const {
    const auto it = texts_.find(id);
    if (it == texts_.end()) {
        return std::nullopt;
    }
    // The view points into the table's own string, so it must not outlive the table.
    return std::u16string_view(it->second);
}

const StringTable& CurrentStringTable() {
    static const StringTable empty;
    const StringTable* table = TableSlot();
    return table != nullptr ? *table : empty;
}

void SetStringTable(const StringTable* table) { TableSlot() = table; }

}  // namespace kel::platform
