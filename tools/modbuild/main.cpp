// modbuild: makes module files in the program's formats for tests and the sample library.
//
//   modbuild pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME] RECORDFILE...
//       a Palm database whose records are the given files' bytes, in order.
//
// Each verb is one entry of the verb table. Errors go to standard error with exit status 1.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/module_builder/command_line.h"
#include "tools/module_builder/host_file.h"
#include "tools/module_builder/pdb_builder.h"

namespace {

using kel::builder::Args;
using kel::builder::Verb;

int Fail(std::string_view message) { return kel::builder::Fail("modbuild", message); }

// A type or creator code: exactly four characters.
std::optional<std::uint32_t> FourChars(std::string_view text) {
    if (text.size() != 4) {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    for (const char c : text) {
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    return code;
}

std::optional<std::vector<std::uint8_t>> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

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
    kel::builder::PdbBuilder builder(*typeCode, *creatorCode);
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
    if (!builder.Write(kel::builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

constexpr Verb kVerbs[] = {
    {"pdb", "pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME] RECORDFILE...", RunPdb},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kel::builder::RunVerb("modbuild", "VERB ARGS...", kVerbs, args);
}
