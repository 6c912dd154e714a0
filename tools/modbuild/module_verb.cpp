// modbuild module --out FILE.pdb [OPTION VALUE]...
//     a content module: record 0 (the header, version 11 unless --version says 8, 9 or 10),
//     record 1 the copyright text, then empty text records up to --records in all. Options
//     (numbers decimal or 0x hexadecimal): --version --sub-version --compression --id --name
//     --first-book --last-book --books (comma-separated: a book table of one chapter each)
//     --feature-flags --second-flags --main-flags --first-text-record --records --copyright
//     --type --creator (default TEXT and BIBK).
#include <algorithm>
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

// A comma-separated list of book numbers 1 to 255.
std::optional<std::vector<std::uint8_t>> BookList(std::string_view text) {
    // NumberList has already refused anything outside 0 to 255, so only zero is left to rule out
    // here: "19,40" gives two books, while "19,0" gives nullopt for the whole list, not a list
    // with the zero dropped.
    auto books = NumberList(text);
    if (books && std::ranges::find(*books, 0) != books->end()) {
        return std::nullopt;
    }
    return books;
}

// The 16-bit header fields, each set by its option.
struct HeaderField {
    // The option as typed, dashes included, since RunModule compares it with the whole argument.
    std::string_view option;
    // A pointer to member, so one lookup in the table serves every row and RunModule writes
    // through it into its own header.
    std::uint16_t builder::ModuleHeaderBuilder::*field;
};
// A new 16-bit option needs only a row here. Options that need more than 16 bits or their own
// parsing, such as --feature-flags and --books, have branches in RunModule instead.
constexpr HeaderField kHeaderFields[] = {
    {"--version", &builder::ModuleHeaderBuilder::version},
    {"--sub-version", &builder::ModuleHeaderBuilder::subVersion},
    {"--compression", &builder::ModuleHeaderBuilder::compression},
    {"--id", &builder::ModuleHeaderBuilder::documentId},
    {"--first-book", &builder::ModuleHeaderBuilder::firstBook},
    {"--last-book", &builder::ModuleHeaderBuilder::lastBook},
    {"--second-flags", &builder::ModuleHeaderBuilder::secondFlags},
    {"--main-flags", &builder::ModuleHeaderBuilder::mainFlags},
    {"--first-text-record", &builder::ModuleHeaderBuilder::firstTextRecord},
};

// Reads all options first and builds the records afterwards, so a bad option ends the verb before
// any output is written. An option given twice keeps its last value.
int RunModule(Args args) {
    builder::ModuleHeaderBuilder header;
    std::string out;
    std::string type = "TEXT";
    std::string creator = "BIBK";
    std::string copyright = "Copyright";
    std::uint32_t records = 2;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            return Fail("module takes options only, not " + arg);
        }
        if (i + 1 >= args.size()) {
            return Fail(arg + " needs a value");
        }
        // Stepping i here makes the loop skip the value. The value is not examined for dashes, so
        // "--name --x" sets the name to "--x".
        const std::string& value = args[++i];
        // The projection compares arg with the option of each row. A miss gives the end of the
        // table and leads on to the named branches below.
        const auto field16 = std::ranges::find(kHeaderFields, arg, &HeaderField::option);
        bool ok = true;
        if (field16 != std::end(kHeaderFields)) {
            const auto n = Number(value, 0xFFFF);
            ok = n.has_value();
            // The limit of 0xFFFF makes the cast lossless. A failed parse stores 0, but the check
            // of ok below returns before the header is used.
            header.*field16->field = static_cast<std::uint16_t>(n.value_or(0));
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--type") {
            type = value;
        } else if (arg == "--creator") {
            creator = value;
        } else if (arg == "--name") {
            header.name = value;
        } else if (arg == "--copyright") {
            copyright = value;
        } else if (arg == "--feature-flags") {
            const auto n = Number(value, 0xFFFFFFFF);
            ok = n.has_value();
            header.featureFlags = n.value_or(0);
        } else if (arg == "--records") {
            const auto n = Number(value, kPdbMaxRecords);
            ok = n.has_value();
            records = n.value_or(0);
        } else if (arg == "--books") {
            const auto books = BookList(value);
            ok = books.has_value();
            // The table is made only from a parsed list, as an empty optional must not be
            // dereferenced.
            if (books) {
                header.bookTable = builder::BookTableOf(*books);
            }
        } else {
            return Fail("unknown option " + arg);
        }
        // The shared exit for the branches that parse their value; those that take plain text
        // leave ok true.
        if (!ok) {
            return Fail("bad value for " + arg + ": " + value);
        }
    }
    if (out.empty()) {
        return Fail("module needs --out FILE");
    }
    // The codes are checked after the loop so that defaults and given values take the same path.
    const auto typeCode = FourChars(type);
    const auto creatorCode = FourChars(creator);
    if (!typeCode || !creatorCode) {
        return Fail("--type and --creator take four characters each");
    }
    builder::PdbBuilder pdb(*typeCode, *creatorCode);
    pdb.AddRecord(header.Build());
    pdb.AddRecord(std::string_view(copyright));
    // With --records 5 this adds three empty records. With 0, 1 or 2 the count is already reached
    // and it adds none.
    while (pdb.RecordCount() < records) {
        pdb.AddRecord(std::string_view());
    }
    if (!pdb.Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

// Constructing this object at namespace scope registers the verb, so no other code here has to
// call RunModule.
const VerbRegistration kRegistration({"module", "module --out FILE.pdb [OPTION VALUE]...",
                                      RunModule});

}  // namespace
}  // namespace kel::modbuild
