// The text of zlib Bible modules: lines, each ended by a line feed. A book line, "bb " and the
// book (two digits) and its first chapter (three digits), comes before a book's first verse
// ("bb 43001"); a verse line is the verse tag "<vB.C.V>" and the verse's text
// ("<v43.3.16>For God so loved the world, ..."). The text reader (store/module_document_text.cpp,
// VerseRef::ParseMarkupCode) reads these lines; the module builder's BibleBuilder writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kel::format::text_lines {

inline constexpr std::string_view kVerseTagStart = "<v";
inline constexpr char kVerseTagEnd = '>';
inline constexpr std::string_view kBookLineStart = "bb";

// A verse line's chapter and verse are below these; the reader takes larger ones as 1.
inline constexpr std::uint16_t kFirstInvalidChapter = 155;
inline constexpr std::uint16_t kFirstInvalidVerse = 201;

// Whether a text starts with a verse tag or a book line.
constexpr bool StartsVerseOrBookLine(std::string_view text) {
    return text.starts_with(kVerseTagStart) || text.starts_with(kBookLineStart);
}
constexpr bool IsBookLine(std::string_view text) { return text.starts_with(kBookLineStart); }

// "<vB.C.V>", the text and the line feed.
std::string VerseLine(std::uint32_t book, std::uint32_t chapter, std::uint32_t verse,
                      std::string_view text);
// "bb BBCCC" and the line feed.
std::string BookLine(std::uint32_t book, std::uint32_t chapter);

}  // namespace kel::format::text_lines
