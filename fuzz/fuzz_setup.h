// What every fuzz target shares: a device root in a temporary folder, a clock that does not
// really wait, and reader services that swallow their reports.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kel::fuzz {

// Writes the bytes as a file of the fuzzing device root and returns its device path.
std::string_view WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size);

}  // namespace kel::fuzz
