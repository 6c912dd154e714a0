// The lines of a command file as the main frame runs them: at most the first 3000 bytes, split
// at every run of carriage returns and line feeds, empty lines dropped.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {
class ReaderEngine;
}

namespace kel::shell {

inline constexpr std::size_t kCommandFileLimit = 3000;

std::vector<std::string> SplitCommandFileText(std::string_view text);

// The file's lines (a device path); none when it cannot be opened. A failed read has been
// reported by the file reader.
std::optional<std::vector<std::string>> ReadCommandFileLines(ReaderEngine& engine,
                                                               std::string_view path);

}  // namespace kel::shell
