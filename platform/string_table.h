// The program's string resources: numbered UTF-16 texts. The program installs its table at
// start-up; lookups of a missing id give nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kel::platform {

class StringTable {
public:
    StringTable() = default;
    StringTable(std::initializer_list<std::pair<const std::uint32_t, std::u16string>> entries)
        : texts_(entries) {}

    std::optional<std::u16string_view> Find(std::uint32_t id) const;

private:
    std::map<std::uint32_t, std::u16string> texts_;
};

// The table of the process: empty until one is set. The caller keeps it alive while it is set.
const StringTable& CurrentStringTable();
void SetStringTable(const StringTable* table);

}  // namespace kel::platform
