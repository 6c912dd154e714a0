/*
 * Reads numeric arguments strictly and reports failures on standard error, returning 1 so that a
 * caller can pass the result on as its exit status.
 */
#include "tools/module_builder/command_line.h"

#include <charconv>
#include <iostream>

namespace kel::builder {

std::optional<std::uint32_t> WholeNumber(std::string_view text, std::uint32_t max, int base) {
    std::uint32_t value = 0;
    const char* const end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, base);
    // from_chars stops at the first character that is no digit of the base, so "12a" parses as 12
    // and only the stop != end test turns it down.
    if (text.empty() || error != std::errc() || stop != end || value > max) {
        return std::nullopt;
    }
    return value;
}

int Fail(std::string_view program, std::string_view message) {
    std::cerr << program << ": " << message << '\n';
    return 1;
}

int ShowUsage(std::string_view program, std::string_view synopsis,
              std::span<const std::string_view> usages) {
    std::cerr << "usage: " << program << ' ' << synopsis << '\n';
    for (const std::string_view usage : usages) {
        std::cerr << "  " << program << ' ' << usage << '\n';
    }
    return 1;
}

}  // namespace kel::builder
