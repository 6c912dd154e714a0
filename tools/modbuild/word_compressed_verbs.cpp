// modbuild bible --out FILE.pdb --source FILE.tsv --compression 5|8 [OPTION VALUE]...
//     a word-compressed Bible from a source of one verse a line ("BOOK<TAB>CHAPTER<TAB>VERSE<TAB>
//     TEXT", UTF-8; lines starting with '#' ignored).
// modbuild ebook --out FILE.pdb --source FILE.txt --compression 4|8 [OPTION VALUE]...
//     an e-book: compression 8 a word-compressed e-book holding the text of a file (UTF-8);
//     compression 4 a zlib e-book with a table of contents from an outline file (its format in
//     tools/FORMATS.md; of the options only --name, --copyright and --record-size apply).
// Options of both (numbers decimal or 0x hexadecimal): --name --copyright --kind (dictionary
// kind 3 to 10) --word-start-offset --table-offset --digraphs (0 to 25) --record-size
// --words-per-dictionary --records-per-range (compression 8) --no-verse-numbers 0|1.
#include <algorithm>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/ebook_builder.h"
#include "tools/module_builder/host_file.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel::modbuild {
namespace {

// A zlib e-book with a TOC from an outline source.
int WriteOutlineEBook(std::string_view text, const std::string& name, const std::string& copyright,
                      std::size_t recordSize, const std::string& source, const std::string& out) {
    std::string error;
    auto sections = builder::ReadOutline(text, error);
    if (!sections) {
        return Fail(source + ": " + error);
    }
    builder::ZlibEBookBuilder ebook;
    ebook.name = name;
    ebook.copyright = copyright;
    ebook.sections = std::move(*sections);
    ebook.recordTextSize = std::min<std::size_t>(recordSize, builder::kMaxEBookRecordText);
    if (!ebook.Build().Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

int Build(Args args, bool bible) {
    builder::WordIndexOptions options;
    options.compression = 0;
    std::string out;
    std::string source;
    std::string name = bible ? "Bible" : "E-book";
    std::string copyright = "Copyright";
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!arg.starts_with("--") || i + 1 >= args.size()) {
            return Fail(arg.starts_with("--") ? arg + " needs a value" : "unexpected " + arg);
        }
        const std::string& value = args[++i];
        const auto number = [&](std::uint32_t max) { return Number(value, max); };
        std::optional<std::uint32_t> n;
        if (arg == "--out") {
            out = value;
        } else if (arg == "--source") {
            source = value;
        } else if (arg == "--name") {
            name = value;
        } else if (arg == "--copyright") {
            copyright = value;
        } else if ((n = number(0xFFFFFF)); !n) {
            return Fail("bad value for " + arg + ": " + value);
        } else if (arg == "--compression" && (*n == 5 || *n == 8 || (!bible && *n == 4))) {
            options.compression = static_cast<std::uint16_t>(*n);
        } else if (arg == "--kind" && *n <= 10) {
            options.kind = static_cast<std::uint8_t>(*n);
        } else if (arg == "--word-start-offset" && *n <= 255) {
            options.wordStartOffset = static_cast<std::uint8_t>(*n);
        } else if (arg == "--table-offset" && *n <= 255) {
            options.tableOffset = static_cast<std::uint8_t>(*n);
        } else if (arg == "--digraphs" && *n <= 25) {
            options.digraphCount = *n;
        } else if (arg == "--record-size" && *n >= 16 && *n <= 65000) {
            options.recordSize = *n;
        } else if (arg == "--words-per-dictionary") {
            options.wordsPerDictionary = *n;
        } else if (arg == "--records-per-range") {
            options.recordsPerRange = *n;
        } else if (arg == "--no-verse-numbers" && *n <= 1) {
            options.noVerseNumbers = *n == 1;
        } else {
            return Fail("unknown option or bad value: " + arg + " " + value);
        }
    }
    if (out.empty() || source.empty()) {
        return Fail("needs --out FILE and --source FILE");
    }
    if (options.compression == 0 || (!bible && options.compression == 5)) {
        return Fail(bible ? "bible writes --compression 5 or 8"
                          : "ebook writes --compression 4 or 8");
    }
    const auto bytes = ReadHostFile(source);
    if (!bytes) {
        return Fail("cannot read " + source);
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::string error;
    if (options.compression == 4) {
        return WriteOutlineEBook(text, name, copyright, options.recordSize, source, out);
    }
    std::optional<std::vector<builder::BibleVerse>> verses;
    std::optional<builder::WordIndexedRecords> records;
    if (bible) {
        verses = builder::ReadBibleSource(text, error);
        if (verses) {
            records = builder::BuildWordIndexedBible(*verses, options, error);
        }
    } else {
        records = builder::BuildWordIndexedEBook(platform::Utf8ToCp1252(text), options, error);
    }
    if (!records) {
        return Fail(source + ": " + error);
    }
    builder::ModuleHeaderBuilder header =
        builder::WordIndexedHeader(*records, options, verses ? &*verses : nullptr);
    header.name = name;
    builder::PdbBuilder pdb(bible ? FourChars("TEXT").value() : FourChars("BOOK").value(),
                            FourChars("BIBK").value());
    pdb.SetName(name);
    for (auto& record : builder::WordIndexedModule(header, copyright, *records)) {
        pdb.AddRecord(std::move(record));
    }
    if (!pdb.Write(builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

int RunBible(Args args) { return Build(args, true); }
int RunEBook(Args args) { return Build(args, false); }

const VerbRegistration kBible({"bible",
                               "bible --out FILE.pdb --source FILE.tsv --compression 5|8 "
                               "[OPTION VALUE]...",
                               RunBible});
const VerbRegistration kEBook({"ebook",
                               "ebook --out FILE.pdb --source FILE.txt --compression 8 "
                               "[OPTION VALUE]...",
                               RunEBook});

}  // namespace
}  // namespace kel::modbuild
