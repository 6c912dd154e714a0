// modbuild pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME]
//              [--record-size N] (RECORDFILE | --picture PICTUREFILE)...
//     a Palm database whose records are the given files' bytes, in order; a picture is split
//     into records of at most N bytes (default 16000) behind its 4-byte total length.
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
#include "tools/module_builder/picture_builder.h"

namespace kel::modbuild {
namespace {

int RunPdb(Args args) {
    std::string out;
    std::string type;
    std::string creator;
    // Optional so that a name that was not given can be told from an empty one; SetName is called
    // only for a given name.
    std::optional<std::string> name;
    std::size_t recordSize = builder::kDefaultPictureRecordSize;
    // One list holds both kinds of input, because their order on the command line becomes the
    // order of the records. Two separate lists would lose how "a.bin --picture b.jpg c.bin"
    // interleaves.
    struct Input {
        std::string file;
        bool picture;
    };
    std::vector<Input> inputs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Decided before the branches so that the check for a missing value is written once. An
        // argument that is neither one of these nor starts with "--" is a record file.
        const bool takesValue = arg == "--out" || arg == "--type" || arg == "--creator" ||
                                arg == "--name" || arg == "--record-size" || arg == "--picture";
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
            if (arg == "--picture")
                inputs.push_back({value, true});
            if (arg == "--record-size") {
                // The casts to int select the overload with a lower bound, which refuses 0 and
                // takes decimal numbers only.
                const auto size = Number(value, 1, static_cast<int>(PdbFile::kMaxSlotRecord));
                if (!size) {
                    return Fail("--record-size takes a number from 1 to " +
                                std::to_string(PdbFile::kMaxSlotRecord));
                }
                // The size is used only after the loop, so it holds for every picture, even those
                // named before --record-size, and the last one given wins.
                recordSize = static_cast<std::size_t>(*size);
            }
        } else if (arg.starts_with("--")) {
            return Fail("unknown option " + arg);
        } else {
            inputs.push_back({arg, false});
        }
    }
    if (out.empty()) {
        return Fail("pdb needs --out FILE");
    }
    // Neither code has a default here, so leaving out an option leaves an empty string, which
    // fails the test for four characters.
    const auto typeCode = FourChars(type);
    const auto creatorCode = FourChars(creator);
    if (!typeCode || !creatorCode) {
        return Fail("--type and --creator take four characters each");
    }
    builder::PdbBuilder builder(*typeCode, *creatorCode);
    if (name) {
        builder.SetName(*name);
    }
    // Files are read only once the options have passed, and a file that cannot be read returns
    // before Write, so no partial database is written.
    for (const Input& input : inputs) {
        auto bytes = ReadHostFile(input.file);
        if (!bytes) {
            return Fail("cannot read " + input.file);
        }
        // A picture may take several records, so the record number of a later file can be higher
        // than its place on the command line. A plain file is always one record.
        if (input.picture) {
            builder::AddPicture(builder, *bytes, recordSize);
        } else {
            // The bytes are not needed again, so they are moved to spare a copy; this is why bytes
            // is not const.
            builder.AddRecord(std::move(*bytes));
        }
    }
    if (!builder.Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

const VerbRegistration kRegistration({"pdb",
                                      "pdb --out FILE.pdb --type TYPE --creator CREATOR [--name "
                                      "NAME] [--record-size N] (RECORDFILE | --picture FILE)...",
                                      RunPdb});

}  // namespace
}  // namespace kel::modbuild
