// The title a module file is shown with, and small helpers on module names: the base name of a
// path, the screen size of a screen module of the multimedia line and the book group of a notes
// module split by book ranges.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

// The display title of a module file (a Windows-1252 name or path): the name without folder and
// extension, made readable by the rules for translations, the multimedia line, daily readings
// and Greek texts, and never longer than maxLength.
std::string ModuleDisplayName(std::string_view fileName, std::size_t maxLength);

// False unless the name is a screen module of the multimedia line (it contains "Glim_Screen").
// Then true, and the asked sizes are set to 240 by 268 for a "PPC" name and 320 by 320 for a
// "PALM" name; other screen modules leave them as they are. Either out may be null.
bool GetScreenModuleSize(std::string_view name, int* width, int* height);

// The file group (0 to 13) of a notes module split by book ranges that holds the book; -1 for
// book 0 (and anything below).
int NoteFileGroupForBook(int book);

// The part of the path after its last '\' or '/', or the whole path.
std::string_view BaseNameOfPath(std::string_view path);

// A module name that module data, links or settings may name: not empty, without '\' or '/' and
// without "..", so that it is only ever looked for inside the module folders.
bool IsBareModuleName(std::string_view name);

}  // namespace kel
