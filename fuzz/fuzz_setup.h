// What every fuzz target shares: a device root in a temporary folder, a clock that does not
// really wait, and the services of the readers (reports kept only for the current input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "content/search/search_engine.h"
#include "store/testing/fake_services.h"

namespace kel::fuzz {

// Writes the bytes as a file of the fuzzing device root and returns its device path; the
// reports of the input before are forgotten.
std::string_view WriteInput(std::string_view name, const std::uint8_t* data, std::size_t size);

// The services every document of a target is made with: notes shown on every odd verse, so that
// the readers mark verse lines; the search results document goes to the root. The search
// engines are attached by the targets that read word-compressed text through the documents.
FakeServices& Services();
SearchEngines& Engines();

}  // namespace kel::fuzz
