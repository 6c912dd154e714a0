/*
 * Reads the start of a command file through the engine and cuts it into lines ready for the
 * interpreter, stopping at a zero byte.
 */
#include "shell_ppc/command_file.h"

#include <algorithm>
#include <cstring>

#include "core/engine/command_interpreter.h"

namespace kel::shell {

std::vector<std::string> SplitCommandFileText(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (end > at) {
            lines.emplace_back(text.substr(at, end - at));
        }
        // One break character is stepped over at a time: in "a\r\n\nb" the two line feeds give
        // empty stretches that the test above drops, leaving "a" and "b".
        at = end + 1;
    }
    return lines;
}

std::optional<std::vector<std::string>> ReadCommandFileLines(ReaderEngine& engine,
                                                               std::string_view path) {
    std::vector<char> buffer;
    std::size_t read = 0;
    if (!ReadFileInto(engine, path, buffer, kCommandFileLimit, 0, true, &read)) {
        return std::nullopt;
    }
    // The text ends at the first terminator, as the reader's buffer does.
    const std::string_view text(buffer.data(), std::min(read, std::strlen(buffer.data())));
    return SplitCommandFileText(text);
}

}  // namespace kel::shell
