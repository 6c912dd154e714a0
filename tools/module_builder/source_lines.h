// The lines of a builder's source file (verse tables, outlines, dictionaries, lexicons).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kel::builder {

// The lines of text, each without its line feed and a carriage return before it; the text after
// the last line feed is the last line (empty when the text ends with one).
std::vector<std::string> SourceLines(std::string_view text);

// A line of a source and its number (from 1).
struct SourceLine {
    std::size_t number = 0;
    std::string text;
};
// The lines of a source of entries: SourceLines without the empty ones and those starting with
// '#' (comments).
std::vector<SourceLine> EntryLines(std::string_view text);

}  // namespace kel::builder
