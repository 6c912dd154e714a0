// modbuild: makes module files in the program's formats for tests and the sample library.
//
//   modbuild VERB ARGS...     (without arguments: the list of verbs)
//
// Each verb lives in a file of its own (*_verb.cpp), described there, and registers itself.
// Errors go to standard error with exit status 1.
#include <string>
#include <vector>

#include "tools/module_builder/command_line.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kel::builder::RunVerb("modbuild", "VERB ARGS...", kel::builder::RegisteredVerbs(), args);
}
