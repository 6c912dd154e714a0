/*
 * Links key codes to command lines in a fixed table. The constructor fills in codes and names with
 * empty lines, Bind finds entries by name and stores a line, and RunKey finds one by code and
 * passes it to the interpreter. Entries are not added or removed later, so binding a key again
 * just replaces its line.
 */
#include "core/engine/key_binding_table.h"

#include "core/engine/command_interpreter.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::string_view kFunctionNames[] = {
    "f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",  "f9",  "f10", "f11", "f12",
    "f13", "f14", "f15", "f16", "f17", "f18", "f19", "f20", "f21", "f22", "f23"};
constexpr std::string_view kDigitNames[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::string_view kLetterNames[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                             "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                             "S", "T", "U", "V", "W", "X", "Y", "Z"};
constexpr std::string_view kNumPadNames[] = {"NumPad0", "NumPad1", "NumPad2", "NumPad3",
                                             "NumPad4", "NumPad5", "NumPad6", "NumPad7",
                                             "NumPad8", "NumPad9"};

}  // namespace

// Codes run on from the first of each group: f5 is 112 + 4 = 116, "C" is 65 + 2 = 67. The
// additions must come to exactly kEntries: one too many makes at() throw, one too few leaves a
// blank entry.
KeyBindingTable::KeyBindingTable() {
    std::size_t n = 0;
    const auto add = [&](std::uint32_t code, std::string_view name) {
        entries_.at(n++) = Entry{code, name, std::string()};
    };
    for (std::uint32_t i = 0; i < std::size(kFunctionNames); ++i) {
        add(112 + i, kFunctionNames[i]);
    }
    add(134, "action");
    add(135, "f24");
    for (std::uint32_t i = 0; i < std::size(kDigitNames); ++i) {
        add(48 + i, kDigitNames[i]);
    }
    for (std::uint32_t i = 0; i < std::size(kLetterNames); ++i) {
        add(65 + i, kLetterNames[i]);
    }
    add(35, "end");
    add(36, "home");
    add(37, "left");
    add(38, "up");
    add(39, "right");
    add(40, "down");
    add(45, "insert");
    add(46, "delete");
    for (std::uint32_t i = 0; i < std::size(kNumPadNames); ++i) {
        add(96 + i, kNumPadNames[i]);
    }
    add(106, "Mul");
    add(107, "Add");
    add(108, "Sep");
    add(109, "Sub");
    add(110, "Dec");
    add(111, "Div");
}

void KeyBindingTable::Bind(std::string_view argument) {
    std::string name(argument);
    // Cuts name down to the key's name and returns the rest as the line. A name that matches no
    // entry is dropped silently.
    const std::optional<std::string> line = SplitCommandLine(name, " ");
    if (!line) {
        return;
    }
    for (Entry& entry : entries_) {
        if (CompareNoCase(entry.name, name) == 0) {
            entry.line = *line;
        }
    }
}

// A known key with nothing bound gives an empty line, not null. The pointer leads into the table,
// so a later Bind changes the text behind it.
const std::string* KeyBindingTable::LineForKey(std::uint32_t code) const {
    for (const Entry& entry : entries_) {
        if (entry.code == code) {
            return &entry.line;
        }
    }
    return nullptr;
}

bool KeyBindingTable::RunKey(std::uint32_t code, CommandInterpreter& interpreter) const {
    const std::string* line = LineForKey(code);
    if (line == nullptr || line->size() < 2) {
        return false;
    }
    // substr makes a copy, so a command that binds this same key again does not alter the text
    // being run.
    interpreter.Execute(line->substr(0, kMaxRunLength));
    return true;
}

}  // namespace kel
