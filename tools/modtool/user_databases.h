// What the notes and bookmarks verbs share: the --module flag, verse places and the header lines
// of a user database.
#pragma once

#include <cstdint>
#include <string>

#include "store/pdb_file.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {

// FILE and an optional --module in front of it: whether --module was given; the FILE in file
// (empty when there is none).
bool TakeModuleFlag(Args args, std::string& file);
// The short verse reference of a book 1 to 85, else "B C:V".
std::string VerseText(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                      VerseRefOwner& owner);
// Opens a user database for reading and prints its "kind:" and "value:" lines; false, with the
// error shown, when it is none.
bool OpenUserDatabase(PdbFile& db, const std::string& file);

}  // namespace kel::modtool
