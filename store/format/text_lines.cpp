/*
 * Builds the book and verse lines of a module's text, each with its line feed, so results can be
 * joined as they are.
 */
#include "store/format/text_lines.h"

#include <cstdio>

#include "store/format/index_records.h"

namespace kel::format::text_lines {

std::string VerseLine(std::uint32_t book, std::uint32_t chapter, std::uint32_t verse,
                      std::string_view text) {
    std::string line(kVerseTagStart);
    line += VerseKey(book, chapter, verse);
    line += kVerseTagEnd;
    line += text;
    line += '\n';
    return line;
}

std::string BookLine(std::uint32_t book, std::uint32_t chapter) {
    char line[16];
    // A string_view need not end in a NUL, so its length is passed as the precision.
    std::snprintf(line, sizeof line, "%.*s %02u%03u\n", static_cast<int>(kBookLineStart.size()),
                  kBookLineStart.data(), book, chapter);
    return line;
}

}  // namespace kel::format::text_lines
