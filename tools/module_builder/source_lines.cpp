/*
 * Splits a source text into lines, then picks out the entries, which keep their line numbers in
 * the whole text.
 */
#include "tools/module_builder/source_lines.h"

#include <algorithm>

namespace kel::builder {

std::vector<std::string> SourceLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // At equality one more, empty line is added: "a\n" gives "a" and "", and an empty text gives
    // one empty line.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string line(text.substr(at, end - at));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

std::vector<SourceLine> EntryLines(std::string_view text) {
    std::vector<SourceLine> lines;
    std::size_t number = 0;
    for (std::string& line : SourceLines(text)) {
        // Counted before the test, so skipped lines still advance the number.
        ++number;
        if (!line.empty() && line[0] != '#') {
            lines.push_back({number, std::move(line)});
        }
    }
    return lines;
}

}  // namespace kel::builder
