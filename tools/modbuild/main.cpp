// modbuild: makes module files in the program's formats for tests and the sample library.
//
//   modbuild pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME] RECORDFILE...
//       a Palm database whose records are the given files' bytes, in order.
//   modbuild module --out FILE.pdb [OPTION VALUE]...
//       a content module: record 0 (the header, version 11 unless --version says 8, 9 or 10),
//       record 1 the copyright text, then empty text records up to --records in all. Options
//       (numbers decimal or 0x hexadecimal): --version --sub-version --compression --id --name
//       --first-book --last-book --books (comma-separated: a book table of one chapter each)
//       --feature-flags --second-flags --main-flags --first-text-record --records --copyright
//       --type --creator (default TEXT and BIBK).
//   modbuild bible --in FILE.tsv --out FILE.pdb [--name NAME] [--layout table|list|both]
//                  [--encoding cp1252|utf8] [--record-size N] [--copyright TEXT]
//       a zlib Bible module (version 11) of the verses of a table, one a line: book (number or
//       English name), chapter, verse and text (UTF-8), tab-separated; '#' starts a comment
//       line. The text is stored as Windows-1252 unless --encoding utf8. --layout chooses the
//       chapter locations of record 0 (default both); --record-size the characters of text in
//       each text record (default and most 16379).
//
// Each verb is one entry of the verb table. Errors go to standard error with exit status 1.
#include <charconv>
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

#include "store/module_document.h"
#include "store/pdb_file.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/command_line.h"
#include "tools/module_builder/host_file.h"
#include "tools/module_builder/module_header_builder.h"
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

// A number option: decimal, or hexadecimal after "0x"; nullopt when not a number up to max.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t max) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value > max) {
        return std::nullopt;
    }
    return value;
}

// A comma-separated list of book numbers 1 to 255.
std::optional<std::vector<std::uint8_t>> BookList(std::string_view text) {
    std::vector<std::uint8_t> books;
    while (true) {
        const std::size_t comma = text.find(',');
        const auto book = Number(text.substr(0, comma), 255);
        if (!book || *book == 0) {
            return std::nullopt;
        }
        books.push_back(static_cast<std::uint8_t>(*book));
        if (comma == std::string_view::npos) {
            return books;
        }
        text.remove_prefix(comma + 1);
    }
}

int RunModule(Args args) {
    kel::builder::ModuleHeaderBuilder header;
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
        const std::string& value = args[++i];
        const auto number16 = [&](std::uint16_t& field) {
            const auto n = Number(value, 0xFFFF);
            if (n) {
                field = static_cast<std::uint16_t>(*n);
            }
            return n.has_value();
        };
        bool ok = true;
        if (arg == "--out") {
            out = value;
        } else if (arg == "--type") {
            type = value;
        } else if (arg == "--creator") {
            creator = value;
        } else if (arg == "--name") {
            header.name = value;
        } else if (arg == "--copyright") {
            copyright = value;
        } else if (arg == "--version") {
            ok = number16(header.version);
        } else if (arg == "--sub-version") {
            ok = number16(header.subVersion);
        } else if (arg == "--compression") {
            ok = number16(header.compression);
        } else if (arg == "--id") {
            ok = number16(header.documentId);
        } else if (arg == "--first-book") {
            ok = number16(header.firstBook);
        } else if (arg == "--last-book") {
            ok = number16(header.lastBook);
        } else if (arg == "--second-flags") {
            ok = number16(header.secondFlags);
        } else if (arg == "--main-flags") {
            ok = number16(header.mainFlags);
        } else if (arg == "--first-text-record") {
            ok = number16(header.firstTextRecord);
        } else if (arg == "--feature-flags") {
            const auto n = Number(value, 0xFFFFFFFF);
            ok = n.has_value();
            header.featureFlags = n.value_or(0);
        } else if (arg == "--records") {
            const auto n = Number(value, kel::kPdbMaxRecords);
            ok = n.has_value();
            records = n.value_or(0);
        } else if (arg == "--books") {
            const auto books = BookList(value);
            ok = books.has_value();
            if (books) {
                header.bookTable = kel::builder::BookTableOf(*books);
            }
        } else {
            return Fail("unknown option " + arg);
        }
        if (!ok) {
            return Fail("bad value for " + arg + ": " + value);
        }
    }
    if (out.empty()) {
        return Fail("module needs --out FILE");
    }
    const auto typeCode = FourChars(type);
    const auto creatorCode = FourChars(creator);
    if (!typeCode || !creatorCode) {
        return Fail("--type and --creator take four characters each");
    }
    kel::builder::PdbBuilder pdb(*typeCode, *creatorCode);
    pdb.AddRecord(header.Build());
    pdb.AddRecord(std::string_view(copyright));
    while (pdb.RecordCount() < records) {
        pdb.AddRecord(std::string_view());
    }
    if (!pdb.Write(kel::builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

int RunBible(Args args) {
    std::string in;
    std::string out;
    bool utf8 = false;
    kel::builder::BibleBuilder bible;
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
                bible.layout = kel::builder::ChapterLayout::kTable;
            } else if (value == "list") {
                bible.layout = kel::builder::ChapterLayout::kList;
            } else if (value == "both") {
                bible.layout = kel::builder::ChapterLayout::kBoth;
            } else {
                return Fail("--layout takes table, list or both");
            }
        } else if (arg == "--encoding") {
            if (value != "cp1252" && value != "utf8") {
                return Fail("--encoding takes cp1252 or utf8");
            }
            utf8 = value == "utf8";
        } else if (arg == "--record-size") {
            const auto n = Number(value, kel::builder::kMaxRecordText);
            if (!n || *n == 0) {
                return Fail("--record-size takes 1 to " +
                            std::to_string(kel::builder::kMaxRecordText));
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
        bible.header.textEncoding = kel::ModuleDocument::kUtf8Encoding;
    }
    std::string error;
    std::vector<std::string> notes;
    const std::string_view text(reinterpret_cast<const char*>(table->data()), table->size());
    if (!kel::builder::AddVerseTable(bible, text, utf8, error, notes)) {
        return Fail(in + ": " + error);
    }
    for (const std::string& note : notes) {
        std::cerr << "modbuild: " << note << '\n';
    }
    const auto pdb = bible.Build(error);
    if (!pdb) {
        return Fail(in + ": " + error);
    }
    if (!pdb->Write(kel::builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

constexpr Verb kVerbs[] = {
    {"pdb", "pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME] RECORDFILE...", RunPdb},
    {"module", "module --out FILE.pdb [OPTION VALUE]...", RunModule},
    {"bible",
     "bible --in FILE.tsv --out FILE.pdb [--name NAME] [--layout table|list|both] "
     "[--encoding cp1252|utf8] [--record-size N] [--copyright TEXT]",
     RunBible},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kel::builder::RunVerb("modbuild", "VERB ARGS...", kVerbs, args);
}
