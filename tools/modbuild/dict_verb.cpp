// modbuild dict --out FILE.pdb --in FILE.tsv [--name NAME] [--copyright TEXT]
//     [--record-size N]
//     a keyed dictionary (a zlib e-book whose articles are reached by topic keys and words) from
//     a source of one "WORD<TAB>ARTICLE[<TAB>TOPIC]" line an entry (UTF-8; its format in
//     tools/FORMATS.md).
#include <algorithm>
#include <string>

#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/ebook_builder.h"
#include "tools/module_builder/host_file.h"

namespace kel::modbuild {
namespace {

int RunDict(Args args) {
    builder::KeyedDictionaryBuilder dictionary;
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
        } else if (arg == "--in" || arg == "--source") {
            source = value;
        } else if (arg == "--name") {
            dictionary.name = value;
        } else if (arg == "--copyright") {
            dictionary.copyright = value;
        } else if (arg == "--record-size") {
            const auto size = Number(value, 64, static_cast<int>(builder::kMaxRecordText));
            if (!size) {
                return Fail("bad value for --record-size: " + value);
            }
            dictionary.recordTextSize = static_cast<std::size_t>(*size);
        } else {
            return Fail("unknown option " + arg);
        }
    }
    if (out.empty() || source.empty()) {
        return Fail("needs --out FILE and --in FILE");
    }
    auto entries = ReadSource(source, builder::ReadDictionarySource);
    if (!entries) {
        return 1;
    }
    dictionary.entries = std::move(*entries);
    const auto pdb = dictionary.Build();
    if (!pdb) {
        return Fail(source + ": the word list does not fit four records");
    }
    if (!pdb->Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

const VerbRegistration kRegistration(
    {"dict", "dict --out FILE.pdb --in FILE.tsv [--name NAME] [--copyright TEXT] [--record-size N]",
     RunDict});

}  // namespace
}  // namespace kel::modbuild
