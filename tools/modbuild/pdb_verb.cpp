#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/pdb_file.h"
#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/host_file.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::modbuild {
namespace {

int RunPdb(Args args) {
    std::string out;
    std::string type;
    std::string creator;
    std::optional<std::string> name;
    std::vector<std::string> recordFiles;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue =
            arg == "--out" || arg == "--type" || arg == "--creator" || arg == "--name";
        if (takesValue) {
            if (i + 1 >= args.size()) {
                return Fail(arg + " needs a value");
            }
            const std::string& value = args[++i];
            if (arg == "--out")
                out = value;
            if (arg == "--type")
                type = value;
            if (arg == "--creator")
                creator = value;
            if (arg == "--name")
                name = value;
        } else if (arg.starts_with("--")) {
            return Fail("unknown option " + arg);
        } else {
            recordFiles.push_back(arg);
        }
    }
    if (out.empty()) {
        return Fail("pdb needs --out FILE");
    }
    const auto typeCode = FourChars(type);
    const auto creatorCode = FourChars(creator);
    if (!typeCode || !creatorCode) {
        return Fail("--type and --creator take four characters each");
    }
    builder::PdbBuilder builder(*typeCode, *creatorCode);
    if (name) {
        builder.SetName(*name);
    }
    for (const std::string& file : recordFiles) {
        auto bytes = ReadHostFile(file);
        if (!bytes) {
            return Fail("cannot read " + file);
        }
        builder.AddRecord(std::move(*bytes));
    }
    if (!builder.Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

const VerbRegistration kRegistration(
    {"pdb", "pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME] RECORDFILE...",
     RunPdb});

}  // namespace
}  // namespace kel::modbuild
