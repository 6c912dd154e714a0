// modbuild bible --out FILE.pdb --in FILE.tsv [--compression 4|5|8] [OPTION VALUE]...
//     a Bible from a source of one verse a line ("BOOK<TAB>CHAPTER<TAB>VERSE<TAB>TEXT", UTF-8;
//     lines starting with '#' ignored; BOOK a name or a number): zlib-compressed (4, the default)
//     or word-compressed (5 or 8). --source is the same as --in.
//     Options of zlib Bibles: --layout table|list|both (the chapter locations of record 0,
//     default both), --encoding cp1252|utf8 (the text as stored, default cp1252), --record-size
//     (characters of text a record, 1 to 16379, the default); and for texts that carry stored
//     codes behind their words --main-flags (record 0's main flags: bits 0-2 Strong's numbers,
//     3 Hebrew and Greek Strong's codes, 4 note links, 6 morphology codes, 8 Hebrew Old
//     Testament, 11 key-word links), --id (the document id, 12 for publisher's notes) and
//     --script (the script code, 3 Greek, 4 Hebrew).
//     Options of every Bible: --creator (the database's four-character creator, default KB00, a
//     Bible creator; "KJV3" makes a verse-keyed commentary of a file whose name holds "Comment").
// modbuild ebook --out FILE.pdb --in FILE.txt --compression 4|8 [OPTION VALUE]...
//     an e-book: compression 8 a word-compressed e-book holding the text of a file (UTF-8);
//     compression 4 a zlib e-book with a table of contents from an outline file (its format in
//     tools/FORMATS.md; its options --name, --copyright and --record-size, 16 to 16379
//     characters of text a record, 16000 by default; --picture FILE, a JPEG or BMP stored behind
//     the text records, whose first record it prints for the text's picture tag to name).
// Options of both word-compressed verbs (numbers decimal or 0x hexadecimal): --name --copyright
// --kind (dictionary kind 3 to 10) --word-start-offset --table-offset --digraphs (0 to 25)
// --record-size (16 to 65000) --words-per-dictionary --records-per-range (compression 8)
// --no-verse-numbers 0|1.
#include <iostream>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "store/module_document.h"
#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/ebook_builder.h"
#include "tools/module_builder/host_file.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/picture_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel::modbuild {
namespace {

// A zlib e-book with a TOC from an outline source.
int WriteOutlineEBook(const std::string& source, const std::string& name,
                      const std::string& copyright, std::optional<std::uint32_t> recordSize,
                      const std::string& picture, const std::string& out) {
    builder::ZlibEBookBuilder ebook;
    if (recordSize) {
        if (*recordSize < 16 || *recordSize > builder::kMaxRecordText) {
            return Fail("bad value for --record-size: " + std::to_string(*recordSize));
        }
        ebook.recordTextSize = *recordSize;
    } else {
        ebook.recordTextSize = 16000;
    }
    auto sections = ReadSource(source, builder::ReadOutline);
    if (!sections) {
        return 1;
    }
    ebook.name = name;
    ebook.copyright = copyright;
    ebook.sections = std::move(*sections);
    builder::PdbBuilder pdb = ebook.Build();
    if (!picture.empty()) {
        const auto bytes = ReadHostFile(picture);
        if (!bytes) {
            return Fail("cannot read " + picture);
        }
        std::cout << "picture record " << builder::AddPicture(pdb, ByteSpan(*bytes)) << '\n';
    }
    if (!pdb.Write(builder::UseHostFile(out))) {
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
    // What only zlib Bibles take, and what only word-compressed modules take.
    builder::BibleBuilder zlib;
    bool utf8 = false;
    bool zlibOption = false;
    bool wordOption = false;
    std::optional<std::uint32_t> recordSize;
    std::string picture;
    std::uint32_t creator = FourChars(bible ? "KB00" : "EBOK").value();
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
        } else if (arg == "--source" || arg == "--in") {
            source = value;
        } else if (!bible && arg == "--picture") {
            picture = value;
        } else if (bible && arg == "--layout") {
            zlibOption = true;
            if (value == "table") {
                zlib.layout = builder::ChapterLayout::kTable;
            } else if (value == "list") {
                zlib.layout = builder::ChapterLayout::kList;
            } else if (value == "both") {
                zlib.layout = builder::ChapterLayout::kBoth;
            } else {
                return Fail("--layout takes table, list or both");
            }
        } else if (bible && arg == "--encoding") {
            zlibOption = true;
            if (value != "cp1252" && value != "utf8") {
                return Fail("--encoding takes cp1252 or utf8");
            }
            utf8 = value == "utf8";
        } else if (bible && arg == "--creator") {
            const auto code = FourChars(value);
            if (!code) {
                return Fail("--creator takes four characters, not " + value);
            }
            creator = *code;
        } else if (arg == "--name") {
            name = value;
        } else if (arg == "--copyright") {
            copyright = value;
        } else if ((n = number(0xFFFFFF)); !n) {
            return Fail("bad value for " + arg + ": " + value);
        } else if (arg == "--compression" && (*n == 5 || *n == 8 || *n == 4)) {
            options.compression = static_cast<std::uint16_t>(*n);
        } else if (arg == "--record-size") {
            recordSize = *n;
        } else if (bible && (arg == "--main-flags" || arg == "--id" || arg == "--script")) {
            zlibOption = true;
            if (*n > 0xFFFF) {
                return Fail("bad value for " + arg + ": " + value);
            }
            const auto field = static_cast<std::uint16_t>(*n);
            (arg == "--main-flags" ? zlib.header.mainFlags
             : arg == "--id"       ? zlib.header.documentId
                                   : zlib.header.scriptCode) = field;
        } else {
            wordOption = true;
            if (arg == "--kind" && *n <= 10) {
                options.kind = static_cast<std::uint8_t>(*n);
            } else if (arg == "--word-start-offset" && *n <= 255) {
                options.wordStartOffset = static_cast<std::uint8_t>(*n);
            } else if (arg == "--table-offset" && *n <= 255) {
                options.tableOffset = static_cast<std::uint8_t>(*n);
            } else if (arg == "--digraphs" && *n <= 25) {
                options.digraphCount = *n;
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
    }
    if (out.empty() || source.empty()) {
        return Fail("needs --out FILE and --in FILE");
    }
    if (bible && options.compression == 0) {
        options.compression = static_cast<std::uint16_t>(ModuleCompression::kZlib);
    }
    if (options.compression == 0 || (!bible && options.compression == 5)) {
        return Fail(bible ? "bible writes --compression 4, 5 or 8"
                          : "ebook writes --compression 4 or 8");
    }
    if (!bible && options.compression == 4) {
        if (wordOption) {
            return Fail("--kind, --digraphs and the like are options of word-compressed modules");
        }
        return WriteOutlineEBook(source, name, copyright, recordSize, picture, out);
    }
    if (!picture.empty()) {
        return Fail("--picture is an option of zlib e-books (compression 4)");
    }
    const bool zlibBible = options.compression == 4;
    if (zlibBible ? wordOption : zlibOption) {
        return Fail(zlibBible
                        ? "--kind, --digraphs and the like are options of word-compressed modules"
                        : "--layout, --encoding, --main-flags, --id and --script are options "
                          "of zlib Bibles (compression 4)");
    }
    if (recordSize) {
        const bool fits = zlibBible ? *recordSize >= 1 && *recordSize <= builder::kMaxRecordText
                                    : *recordSize >= 16 && *recordSize <= 65000;
        if (!fits) {
            return Fail("bad value for --record-size: " + std::to_string(*recordSize));
        }
        zlib.recordTextSize = *recordSize;
        options.recordSize = *recordSize;
    }
    const auto bytes = ReadHostFile(source);
    if (!bytes) {
        return Fail("cannot read " + source);
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    std::string error;
    if (zlibBible) {
        const auto verses = builder::ReadBibleSource(text, error, utf8);
        if (!verses) {
            return Fail(source + ": " + error);
        }
        zlib.header.name = name;
        zlib.creator = creator;
        zlib.header.textEncoding = utf8 ? ModuleDocument::kUtf8Encoding : 0;
        zlib.copyright = copyright;
        for (const builder::BibleVerse& verse : *verses) {
            zlib.AddVerse(verse);
        }
        const auto pdb = zlib.Build(error);
        if (!pdb) {
            return Fail(source + ": " + error);
        }
        if (!pdb->Write(builder::UseHostFile(out))) {
            return Fail("cannot write " + out);
        }
        return 0;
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
    // Creators the library lists: a Bible creator (or the one given), or the e-book creator.
    builder::PdbBuilder pdb(FourChars(bible ? "TEXT" : "BOOK").value(), creator);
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
                               "bible --out FILE.pdb --in FILE.tsv [--compression 4|5|8] "
                               "[OPTION VALUE]...",
                               RunBible});
const VerbRegistration kEBook({"ebook",
                               "ebook --out FILE.pdb --in FILE.txt --compression 4|8 "
                               "[OPTION VALUE]...",
                               RunEBook});

}  // namespace
}  // namespace kel::modbuild
