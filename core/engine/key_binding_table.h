// KeyBindingTable: the 85 named hardware keys, each with the command line a "key" line bound to
// it. Filled only by the command language; not saved by the program itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

class CommandInterpreter;

class KeyBindingTable {
public:
    static constexpr std::size_t kEntries = 85;
    // A bound line runs with at most this many characters.
    static constexpr std::size_t kMaxRunLength = 200;

    struct Entry {
        std::uint32_t code;
        std::string_view name;
        std::string line;
    };

    KeyBindingTable();

    // The argument of a "key" line: the key name, blanks, the command line. Every entry of that
    // name (without regard to case) takes the line; without a line nothing happens.
    void Bind(std::string_view argument);
    // The line of the first entry with the code; null when no entry has it.
    const std::string* LineForKey(std::uint32_t code) const;
    // Runs the key's line through the interpreter when it has 2 or more characters: true then.
    bool RunKey(std::uint32_t code, CommandInterpreter& interpreter) const;

    const std::array<Entry, kEntries>& Entries() const { return entries_; }

private:
    std::array<Entry, kEntries> entries_;
};

}  // namespace kel
