// modbuild crossref --out FILE.pdb [--id ID] [--version N] [--compression 0|4]
//                   [--per-record N] (KEY=TEXT... | --in FILE.tsv)
//     a cross-reference file (a notes file, lexicon or dictionary that companion look-ups read):
//     the entries in order, N to a text record (default 10). Id 41 (the default) keys entries by
//     reference ("1.1.1.3", "grace"), ids 13, 14, 15, 17, 18 and 19 by number ("H430"). In TEXT,
//     "\n" stands for a line feed. The entries come from the arguments as they are, or from a
//     source of "KEY<TAB>TEXT" lines (UTF-8, stored in Windows-1252, the text as it stands). A
//     file the reader would not find every entry of (a record too long, too many records for the
//     key table) is not written.
#include <cstdint>
#include <string>
#include <string_view>

#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/cross_ref_builder.h"
#include "tools/module_builder/host_file.h"

namespace kel::modbuild {
namespace {

std::string WithLineFeeds(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

int RunCrossRef(Args args) {
    builder::CrossRefFileBuilder file;
    std::string out;
    std::string source;
    std::uint32_t perRecord = 10;
    std::vector<builder::CrossRefEntry> entries;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            const std::size_t equals = arg.find('=');
            if (equals == std::string::npos || equals == 0) {
                return Fail("an entry is KEY=TEXT, not " + arg);
            }
            entries.push_back({arg.substr(0, equals), WithLineFeeds(arg.substr(equals + 1))});
            continue;
        }
        if (i + 1 >= args.size()) {
            return Fail(arg + " needs a value");
        }
        const std::string& value = args[++i];
        std::optional<std::uint32_t> number;
        if (arg == "--out" || arg == "--in") {
            (arg == "--out" ? out : source) = value;
            continue;
        }
        if (arg == "--id" || arg == "--version") {
            number = Number(value, 0xFFFF);
            if (number) {
                (arg == "--id" ? file.documentId : file.version) =
                    static_cast<std::uint16_t>(*number);
            }
        } else if (arg == "--compression") {
            number = Number(value, 4);
            if (number && *number != 0 && *number != 4) {
                number.reset();
            }
            file.compression = static_cast<std::uint16_t>(number.value_or(0));
        } else if (arg == "--per-record") {
            number = Number(value, 1000);
            if (number && *number == 0) {
                number.reset();
            }
            perRecord = number.value_or(1);
        } else {
            return Fail("unknown option " + arg);
        }
        if (!number) {
            return Fail("bad value for " + arg + ": " + value);
        }
    }
    if (out.empty()) {
        return Fail("crossref needs --out FILE");
    }
    if (!source.empty()) {
        if (!entries.empty()) {
            return Fail("the entries come from --in FILE or from KEY=TEXT arguments, not both");
        }
        auto read = ReadSource(source, builder::ReadCrossRefSource);
        if (!read) {
            return 1;
        }
        entries = std::move(*read);
    }
    for (std::size_t i = 0; i < entries.size(); i += perRecord) {
        const auto end = entries.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(
                                               i + perRecord, entries.size()));
        file.records.emplace_back(entries.begin() + static_cast<std::ptrdiff_t>(i), end);
    }
    if (std::string error; !file.CheckLimits(error)) {
        return Fail(error);
    }
    if (!file.Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

const VerbRegistration kRegistration(
    {"crossref",
     "crossref --out FILE.pdb [--id ID] [--version N] [--compression 0|4] [--per-record N] "
     "(KEY=TEXT... | --in FILE.tsv)",
     RunCrossRef});

}  // namespace
}  // namespace kel::modbuild
