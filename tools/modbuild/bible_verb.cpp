// modbuild bible --in FILE.tsv --out FILE.pdb [--name NAME] [--layout table|list|both]
//                [--encoding cp1252|utf8] [--record-size N] [--copyright TEXT]
//     a zlib Bible module (version 11) of the verses of a table, one a line: book (number or
//     English name), chapter, verse and text (UTF-8), tab-separated; '#' starts a comment line.
//     The text is stored as Windows-1252 unless --encoding utf8. --layout chooses the chapter
//     locations of record 0 (default both); --record-size the characters of text in each text
//     record (default and most 16379). Books left out are named on standard error.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "store/module_document.h"
#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/host_file.h"

namespace kel::modbuild {
namespace {

int RunBible(Args args) {
    std::string in;
    std::string out;
    bool utf8 = false;
    builder::BibleBuilder bible;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--")) {
            return Fail("bible takes options only, not " + arg);
        }
        if (i + 1 >= args.size()) {
            return Fail(arg + " needs a value");
        }
        const std::string& value = args[++i];
        if (arg == "--in") {
            in = value;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--name") {
            bible.header.name = value;
        } else if (arg == "--copyright") {
            bible.copyright = value;
        } else if (arg == "--layout") {
            if (value == "table") {
                bible.layout = builder::ChapterLayout::kTable;
            } else if (value == "list") {
                bible.layout = builder::ChapterLayout::kList;
            } else if (value == "both") {
                bible.layout = builder::ChapterLayout::kBoth;
            } else {
                return Fail("--layout takes table, list or both");
            }
        } else if (arg == "--encoding") {
            if (value != "cp1252" && value != "utf8") {
                return Fail("--encoding takes cp1252 or utf8");
            }
            utf8 = value == "utf8";
        } else if (arg == "--record-size") {
            const auto n = Number(value, builder::kMaxRecordText);
            if (!n || *n == 0) {
                return Fail("--record-size takes 1 to " + std::to_string(builder::kMaxRecordText));
            }
            bible.recordTextSize = *n;
        } else {
            return Fail("unknown option " + arg);
        }
    }
    if (in.empty() || out.empty()) {
        return Fail("bible needs --in FILE.tsv and --out FILE.pdb");
    }
    const auto table = ReadHostFile(in);
    if (!table) {
        return Fail("cannot read " + in);
    }
    if (utf8) {
        bible.header.textEncoding = ModuleDocument::kUtf8Encoding;
    }
    std::string error;
    std::vector<std::string> notes;
    const std::string_view text(reinterpret_cast<const char*>(table->data()), table->size());
    if (!builder::AddVerseTable(bible, text, utf8, error, notes)) {
        return Fail(in + ": " + error);
    }
    for (const std::string& note : notes) {
        std::cerr << "modbuild: " << note << '\n';
    }
    const auto pdb = bible.Build(error);
    if (!pdb) {
        return Fail(in + ": " + error);
    }
    if (!pdb->Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

const VerbRegistration kRegistration(
    {"bible",
     "bible --in FILE.tsv --out FILE.pdb [--name NAME] [--layout table|list|both] "
     "[--encoding cp1252|utf8] [--record-size N] [--copyright TEXT]",
     RunBible});

}  // namespace
}  // namespace kel::modbuild
