/*
 * Holds the built-in texts by number and looks a number up in two steps: the currently installed
 * table first, then the built-in one. Callers that must work before a table is installed go
 * through ProgramString.
 */
#include "store/program_string_table.h"

namespace kel {

// Built on the first call and kept until the program ends, so the returned reference can be held.
const platform::StringTable& ProgramStringTable() {
    static const platform::StringTable table{
        {program_strings::kInvalidTestNumber, u"Invalid test number."},
        {program_strings::kCannotDeleteFile, u"Cannot delete the file "},
        {program_strings::kFileDoesNotExist, u"File does not exist "},
        {program_strings::kFileNameTooShort, u"The file name is too short."},
        {program_strings::kFileNameTooLong, u"The file name is too long."},
        {program_strings::kFirstRedLetterColorName, u"Red"},
        {program_strings::kFirstRedLetterColorName + 1, u"Disabled"},
        {program_strings::kFirstRedLetterColorName + 2, u"Light Red"},
        {program_strings::kFirstRedLetterColorName + 3, u"Dark Red"},
        {program_strings::kFirstRedLetterColorName + 4, u"White"},
        {program_strings::kFirstRedLetterColorName + 5, u"Black"},
        {program_strings::kFirstRedLetterColorName + 6, u"Blue"},
        {program_strings::kFirstRedLetterColorName + 7, u"Green"},
        {program_strings::kHighlightingNotSupported,
         u"Highlighting not currently supported in eBooks or reference material."},
        {program_strings::kHighlightingCaption, u"Highlighting..."},
    };
    return table;
}

std::u16string ProgramString(std::uint32_t id) {
    std::optional<std::u16string_view> text = platform::CurrentStringTable().Find(id);
    // An empty installed text counts as missing, so it cannot blank out a built-in one.
    if (!text || text->empty()) {
        text = ProgramStringTable().Find(id);
    }
    // The view is copied into a string, so the result does not depend on either table afterwards.
    return text ? std::u16string(*text) : std::u16string();
}

}  // namespace kel
