// PanePlace: a place in a pane, as the engine hands it to the lower layers: book, chapter, verse
// and a fourth number (the sub-position word; for an e-book the four numbers pack its record
// and offset).
#pragma once

#include <cstdint>

namespace kel {

struct PanePlace {
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t fourth = 0;
};

}  // namespace kel
