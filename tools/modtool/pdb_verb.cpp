/*
 * Lists a Palm database's header fields, then one line per record; a wrong argument count or a
 * failed open returns before any field is printed.
 */
#include <cstdint>
#include <iostream>
#include <string>

#include "store/pdb_file.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// Unpacks the code from its high byte down, so 0x54455874 gives "TEXt"; the list always makes four
// characters, zero bytes included, before escaping.
std::string FourChars(std::uint32_t code) {
    const std::string text = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                              static_cast<char>(code >> 8), static_cast<char>(code)};
    return Escaped(text, true);
}

int RunPdb(Args args, ToolServices&) {
    if (args.size() != 1) {
        return Fail("pdb takes one FILE");
    }
    PdbFile db;
    if (!db.Open(DevicePathOf(args[0]), PdbMode::kRead)) {
        return Fail("cannot open " + args[0] + " as a Palm database");
    }
    const PdbHeader& header = db.Header();
    std::cout << "name: " << Printable(header.Name()) << '\n'
              << "attributes: " << header.attributes << '\n'
              << "version: " << header.version << '\n'
              << "type: " << FourChars(header.type) << '\n'
              << "creator: " << FourChars(header.creator) << '\n'
              << "records: " << db.RecordCount() << '\n';
    for (std::uint32_t i = 0; i < db.RecordCount(); ++i) {
        // Dereferenced without a test, as is the size below, so i must stay under RecordCount().
        const PdbRecordEntry entry = *db.RecordEntry(i);
        std::cout << "record " << i << " offset " << entry.offset << " size " << *db.RecordSize(i)
                  << " uid " << entry.attributes << '\n';
    }
    return 0;
}

// Constructed during static initialization, which hands over RunPdb with its name and usage.
const VerbRegistration kRegistration({"pdb", "pdb FILE", RunPdb});

}  // namespace
}  // namespace kel::modtool
