// modbuild: makes module files in the program's formats for tests and the sample library.
//
//   modbuild pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME] RECORDFILE...
//       a Palm database whose records are the given files' bytes, in order.
//   modbuild module --out FILE.pdb [OPTION VALUE]...
//       a content module: record 0 (the header, version 11 unless --version says 8, 9 or 10),
//       record 1 the copyright text, then empty text records up to --records in all. Options
//       (numbers decimal or 0x hexadecimal): --version --sub-version --compression --id --name
//       --first-book --last-book --books (comma-separated: a book table of one chapter each)
//       --feature-flags --second-flags --main-flags --first-text-record --records --copyright
//       --type --creator (default TEXT and BIBK).
//
// Each verb lives in a file of its own and registers itself. Errors go to standard error with exit
// status 1.
#include <string>
#include <vector>

#include "tools/module_builder/command_line.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kel::builder::RunVerb("modbuild", "VERB ARGS...", kel::builder::RegisteredVerbs(), args);
}
