// A module name as the "load" command and the Bible list give it: a base name, optionally
// followed by '@' and an entry name, or by '#' and up to three numbers (book, chapter, verse)
// separated by any other character.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel::shell {

struct ModuleNameTail {
    std::string base;
    char separator = '\0';  // '@', '#' or none
    std::string tail;
};

// Split at the last '@' or '#'.
ModuleNameTail SplitModuleName(std::string_view name);

// The verse a '#' tail asks for: each run of digits fills the current field and every other
// character (the end too) closes it. Book 1, chapter 1, verse 1, then the book when at least one
// field was closed and it lies in 2..84, the chapter when two were and it is above 0, the verse
// when three were and it is above 0.
std::array<std::uint16_t, 3> VerseOfTail(std::string_view tail);

}  // namespace kel::shell
