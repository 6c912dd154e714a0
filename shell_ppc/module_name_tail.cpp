/*
 * Cuts a module name at its last separator and reads a verse out of the part behind it; neither
 * function keeps state, and malformed text ends in defaults instead of an error.
 */
#include "shell_ppc/module_name_tail.h"

#include <algorithm>

namespace kel::shell {

ModuleNameTail SplitModuleName(std::string_view name) {
    const std::size_t at = name.find_last_of("@#");
    if (at == std::string_view::npos) {
        return ModuleNameTail{std::string(name), '\0', {}};
    }
    return ModuleNameTail{std::string(name.substr(0, at)), name[at], std::string(name.substr(at + 1))};
}

std::array<std::uint16_t, 3> VerseOfTail(std::string_view tail) {
    constexpr std::uint32_t kFieldLimit = 0xFFFF;
    std::array<std::uint32_t, 3> fields{};
    std::size_t closed = 0;
    // The terminator closes the last field as any other character does.
    for (std::size_t i = 0; i <= tail.size() && closed < fields.size(); ++i) {
        const char c = i < tail.size() ? tail[i] : '\0';
        if (c >= '0' && c <= '9') {
            // Clamping at each digit keeps the next product within 32 bits and the later narrowing
            // to 16 bits exact.
            fields[closed] = std::min(fields[closed] * 10 + static_cast<std::uint32_t>(c - '0'),
                                      kFieldLimit);
        } else {
            ++closed;
        }
    }
    // A field left at 0 or out of range keeps its 1: "43::16" gives 43, 1, 16, and an empty tail
    // gives 1, 1, 1.
    std::array<std::uint16_t, 3> verse{1, 1, 1};
    if (closed >= 1 && fields[0] >= 2 && fields[0] <= 84) {
        verse[0] = static_cast<std::uint16_t>(fields[0]);
    }
    if (closed >= 2 && fields[1] > 0) {
        verse[1] = static_cast<std::uint16_t>(fields[1]);
    }
    if (closed >= 3 && fields[2] > 0) {
        verse[2] = static_cast<std::uint16_t>(fields[2]);
    }
    return verse;
}

}  // namespace kel::shell
