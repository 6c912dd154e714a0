// What the engine's module tests share: the verses of the sample Bible (the project's own verse
// table, read once; empty when it is missing) and the verse of a link target.
#pragma once

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "store/link_target.h"
#include "tools/module_builder/bible_builder.h"

namespace kel::testing_verses {

inline const std::vector<builder::BibleVerse>& SampleVerses() {
    static const std::vector<builder::BibleVerse> verses = [] {
        std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
        const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string error;
        return builder::ReadBibleSource(table, error).value_or(std::vector<builder::BibleVerse>{});
    }();
    return verses;
}

// Book, chapter and verse of a verse target; zeros for any other.
inline std::array<std::uint16_t, 3> VerseOf(const LinkTarget& target) {
    std::array<std::uint16_t, 3> verse{};
    target.GetVerse(verse[0], verse[1], verse[2]);
    return verse;
}

}  // namespace kel::testing_verses
