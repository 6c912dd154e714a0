// modbuild map --in FILE --out FILE.pdb
//     a map module from a plain text description of its box, layers, shapes in degrees and
//     places (UTF-8; its format in tools/FORMATS.md, "Map modules").
#include <string>

#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/host_file.h"
#include "tools/module_builder/map_builder.h"

namespace kel::modbuild {
namespace {

int RunMap(Args args) {
    std::string out;
    std::string source;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--") || i + 1 >= args.size()) {
            return Fail(arg.starts_with("--") ? arg + " needs a value" : "unexpected " + arg);
        }
        const std::string& value = args[++i];
        if (arg == "--out") {
            out = value;
        } else if (arg == "--in") {
            source = value;
        } else {
            return Fail("unknown option " + arg);
        }
    }
    if (out.empty() || source.empty()) {
        return Fail("needs --in FILE and --out FILE");
    }
    const auto map = ReadSource(source, builder::ReadMapSource);
    if (!map) {
        return 1;
    }
    std::string error;
    const auto pdb = builder::BuildMapModule(*map, error);
    if (!pdb) {
        return Fail(source + ": " + error);
    }
    if (!pdb->Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

const VerbRegistration kRegistration({"map", "map --in FILE --out FILE.pdb", RunMap});

}  // namespace
}  // namespace kel::modbuild
