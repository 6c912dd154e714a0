// modtool: prints what the store reads from a module file, one plain line per value.
//
//   modtool [--root DIR] VERB ARGS...
//
// FILE is a file of the host (the device root becomes its folder), or with --root a device path
// inside that root.
//
//   modtool library ROOT  the sorted library list of a device root: one
//                         "FLAGS<TAB>NAME<TAB>SHORT NAME" line per entry (FLAGS: category bits)
//   modtool ref [--canon] TEXT...  each TEXT as a typed verse reference:
//                         "TEXT -> book chapter verse | formatted", or "TEXT -> none"
//   modtool pdb FILE   the database header ("key: value" lines), then one line per record:
//                      "record N offset O size S uid U" (U: the attributes/unique-id word)
//   modtool info FILE  the module's record-0 values and features as the reader takes them
//                      ("key: value" lines; the book list space-separated; predicates yes/no)
//   modtool morph greek|hebrew CODE  the description of a morphology code, as the parsing
//                      page of a word shows it
//
// Numbers are decimal; type and creator are their four characters (bytes outside printable
// ASCII as \xNN). Each verb lives in a file of its own and registers itself. Errors go to standard
// error with exit status 1.
#include <string>
#include <vector>

#include "platform/device_root.h"
#include "tools/modtool/modtool.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto root = kel::platform::TakeRootOption(args)) {
        kel::platform::SetDeviceRoot(*root);
        kel::modtool::UseDevicePaths();
    }
    const std::vector<kel::builder::Verb> verbs = kel::builder::RegisteredVerbs();
    return kel::builder::RunVerb("modtool", "[--root DIR] VERB ARGS...", verbs, args);
}
