#include "store/program_string_table.h"

namespace kel {

const platform::StringTable& ProgramStringTable() {
    static const platform::StringTable table{
        {program_strings::kInvalidTestNumber, u"Invalid test number."},
        {program_strings::kCannotDeleteFile, u"Cannot delete the file "},
        {program_strings::kFileDoesNotExist, u"File does not exist "},
        {program_strings::kFileNameTooShort, u"The file name is too short."},
        {program_strings::kFileNameTooLong, u"The file name is too long."},
    };
    return table;
}

}  // namespace kel
