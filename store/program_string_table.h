// The reader program's string resources that the lower layers load by number
// (LoadResourceString). The program installs the table at start-up (platform::SetStringTable);
// until then the numbers load as empty texts. Layers add their resources here as they need them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/string_table.h"

namespace kel {

namespace program_strings {
// The "test" keyword's answer to a name that is no test's.
inline constexpr std::uint32_t kInvalidTestNumber = 9575;
// The user-file confirmations shared by the bookmark menu and the file manager.
inline constexpr std::uint32_t kCannotDeleteFile = 9586;
inline constexpr std::uint32_t kFileDoesNotExist = 9587;
inline constexpr std::uint32_t kFileNameTooShort = 9588;
inline constexpr std::uint32_t kFileNameTooLong = 9589;
// The names of the red-letter colour choices, "Red" to "Green".
inline constexpr std::uint32_t kFirstRedLetterColorName = 9546;
// Highlighting outside a verse pane.
inline constexpr std::uint32_t kHighlightingNotSupported = 9570;
inline constexpr std::uint32_t kHighlightingCaption = 9571;
}  // namespace program_strings

// The table of the program's string resources, made once.
const platform::StringTable& ProgramStringTable();

// A resource of the installed table, or the program's own text of that number when the installed
// table has none (before start-up installs it, in tools and tests); empty when neither has it.
std::u16string ProgramString(std::uint32_t id);

}  // namespace kel
