// modtool: prints what the store reads from a module file, one plain line per value.
//
//   modtool [--root DIR] VERB ARGS...
//
// FILE is a file of the host (the device root becomes its folder), or with --root a device path
// inside that root.
//
//   modtool library ROOT  the sorted library list of a device root: one
//                         "FLAGS<TAB>NAME<TAB>SHORT NAME" line per entry (FLAGS: category bits)
//   modtool ref [--canon] TEXT...  each TEXT as a typed verse reference:
//                         "TEXT -> book chapter verse | formatted", or "TEXT -> none"
//   modtool pdb FILE   the database header ("key: value" lines), then one line per record:
//                      "record N offset O size S uid U" (U: the attributes/unique-id word)
//   modtool info FILE  the module's record-0 values and features as the reader takes them
//                      ("key: value" lines; the book list space-separated; predicates yes/no)
//   modtool verse FILE REF    the text the reader reads for the verse (one line, its verse
//                             marker included, trailing blanks trimmed)
//   modtool chapter FILE REF  every verse of REF's chapter: "book.chapter.verse<TAB>text" lines
//                             (the text without its verse marker)
//   modtool record FILE N     the decoded text of record N as the e-book reader reads it
//
// Module text is printed as UTF-8, converted from Windows-1252 unless the module's header says
// its text is UTF-8. REF is a typed reference such as "John 3:16" (for chapter also "Psalm 23").
//
// Numbers are decimal; type and creator are their four characters (bytes outside printable
// ASCII as \xNN). Each verb is one entry of the verb table. Errors go to standard error with
// exit status 1.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"
#include "platform/device_root.h"
#include "store/module_document.h"
#include "store/module_file_enumerator.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/pdb_file.h"
#include "store/reader_services.h"
#include "store/verse_ref.h"
#include "tools/module_builder/command_line.h"
#include "tools/module_builder/host_file.h"

namespace {

using kel::builder::Args;
using kel::builder::Verb;

// Set by --root: FILE arguments are device paths inside that root.
bool gDevicePaths = false;

// The device path under which a FILE argument is opened.
std::string DevicePathOf(const std::string& file) {
    return gDevicePaths ? file : kel::builder::UseHostFile(file);
}

int Fail(std::string_view message) { return kel::builder::Fail("modtool", message); }

// Control characters and '\' as \xNN; with asciiOnly also the bytes from 0x80 on.
std::string Escaped(std::string_view text, bool asciiOnly) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == '\\' || (asciiOnly && b >= 0x80)) {
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string FourChars(std::uint32_t code) {
    const std::string text = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                              static_cast<char>(code >> 8), static_cast<char>(code)};
    return Escaped(text, true);
}

int RunPdb(Args args) {
    if (args.size() != 1) {
        return Fail("pdb takes one FILE");
    }
    kel::PdbFile db;
    if (!db.Open(DevicePathOf(args[0]), kel::PdbMode::kRead)) {
        return Fail("cannot open " + args[0] + " as a Palm database");
    }
    const kel::PdbHeader& header = db.Header();
    std::cout << "name: " << Escaped(kel::platform::Cp1252ToUtf8(header.Name()), false) << '\n'
              << "attributes: " << header.attributes << '\n'
              << "version: " << header.version << '\n'
              << "type: " << FourChars(header.type) << '\n'
              << "creator: " << FourChars(header.creator) << '\n'
              << "records: " << db.RecordCount() << '\n';
    for (std::uint32_t i = 0; i < db.RecordCount(); ++i) {
        const kel::PdbRecordEntry entry = *db.RecordEntry(i);
        std::cout << "record " << i << " offset " << entry.offset << " size " << *db.RecordSize(i)
                  << " uid " << entry.attributes << '\n';
    }
    return 0;
}

// The module as a ModuleDocument opens it; the document reports its own errors.
int RunInfo(Args args) {
    if (args.size() != 1) {
        return Fail("info takes one FILE");
    }
    kel::ModuleDocument doc;
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    const auto yesNo = [](bool value) { return value ? "yes" : "no"; };
    std::string books;
    const std::uint16_t count = doc.BookCount();
    for (std::uint32_t i = 1; i <= count; ++i) {
        books += (i > 1 ? " " : "") + std::to_string(doc.BookAt(static_cast<std::uint16_t>(i)));
    }
    std::cout << "name: " << Escaped(kel::platform::Cp1252ToUtf8(doc.ModuleName()), false) << '\n'
              << "database version: " << doc.DatabaseVersion() << '\n'
              << "sub-version: " << doc.SubVersion() << '\n'
              << "compression: " << static_cast<std::uint32_t>(doc.Compression()) << '\n'
              << "document id: " << doc.DocumentId() << '\n'
              << "document version: " << doc.DocumentVersion() << '\n'
              << "first book: " << doc.FirstBook() << '\n'
              << "last book: " << doc.LastBook() << '\n'
              << "books: " << books << '\n'
              << "record count: " << doc.OpenRecordCount() << '\n'
              << "first text record: " << doc.HeaderValues().firstTextRecord << '\n'
              << "bible text: " << yesNo(doc.IsBibleText()) << '\n'
              << "e-book: " << yesNo(doc.IsEBook()) << '\n'
              << "keyed work: " << yesNo(doc.IsKeyedWork()) << '\n'
              << "dated: " << yesNo(doc.IsDatedModule()) << '\n'
              << "word compressed: " << yesNo(doc.IsWordCompressed()) << '\n'
              << "strong's numbers: " << yesNo(doc.HasStrongsNumbers()) << '\n';
    return 0;
}

// A buffer that holds the longest verse line of the sample Bible.
constexpr std::size_t kTextBufferSize = 65536;

// Module text as UTF-8.
std::string ModuleTextToUtf8(const kel::ModuleDocument& doc, std::string_view text) {
    return doc.TextEncoding() == kel::ModuleDocument::kUtf8Encoding
               ? std::string(text)
               : kel::platform::Cp1252ToUtf8(text);
}

std::string_view TextOf(const std::vector<char>& buffer) {
    return std::string_view(buffer.data(), strnlen(buffer.data(), buffer.size()));
}

std::string_view TrimTrailingBlanks(std::string_view text) {
    const std::size_t end = text.find_last_not_of(" \t");
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

// Opens FILE as a module and parses REF in its book list; the error status when either fails.
int OpenWithReference(const std::string& file, const std::string& text, kel::ModuleDocument& doc,
                      kel::VerseRef& ref, bool verseNeeded) {
    if (!doc.Open(DevicePathOf(file))) {
        return Fail("cannot open " + file + " as a module");
    }
    ref = doc.BookList();
    ref.SetOwner(&kel::ReaderServices::Current());
    const bool parsed = ref.Parse(kel::platform::Utf8ToCp1252(text));
    if (!(parsed || (!verseNeeded && ref.Book() != 0 && ref.Chapter() != 0))) {
        return Fail("not a verse reference: " + text);
    }
    return 0;
}

// A failed read: the reader's own text when it wrote one.
int FailRead(const kel::ModuleDocument& doc, const std::vector<char>& buffer,
             std::string_view what) {
    const std::string_view text = TrimTrailingBlanks(TextOf(buffer));
    return Fail(text.empty() ? "cannot read " + std::string(what) : ModuleTextToUtf8(doc, text));
}

int RunVerse(Args args) {
    if (args.size() != 2) {
        return Fail("verse takes FILE and REF");
    }
    kel::ModuleDocument doc;
    kel::VerseRef ref;
    if (const int status = OpenWithReference(args[0], args[1], doc, ref, true); status != 0) {
        return status;
    }
    doc.SetReference(ref.Book(), ref.Chapter(), ref.Verse());
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    if (!doc.ReadText(kel::ModuleDocument::kReadCurrentVerse, buffer, length)) {
        return FailRead(doc, buffer, args[1]);
    }
    std::cout << ModuleTextToUtf8(doc, TrimTrailingBlanks(TextOf(buffer))) << '\n';
    return 0;
}

int RunChapter(Args args) {
    if (args.size() != 2) {
        return Fail("chapter takes FILE and REF");
    }
    kel::ModuleDocument doc;
    kel::VerseRef ref;
    if (const int status = OpenWithReference(args[0], args[1], doc, ref, false); status != 0) {
        return status;
    }
    const std::uint16_t book = ref.Book();
    const std::uint16_t chapter = ref.Chapter();
    doc.SetReference(book, chapter, 1);
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    int mode = kel::ModuleDocument::kReadCurrentVerse;
    int printed = 0;
    // A chapter has at most 200 verses; the bound only guards against a module that repeats.
    for (int reads = 0; reads <= 255; ++reads) {
        if (!doc.ReadText(mode, buffer, length)) {
            if (printed == 0) {
                return FailRead(doc, buffer, args[1]);
            }
            break;
        }
        if (doc.SecondBook() != book || doc.SecondChapter() != chapter) {
            break;
        }
        std::string_view text = TrimTrailingBlanks(TextOf(buffer));
        if (text.starts_with("<v")) {
            const std::size_t end = text.find('>');
            text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        }
        std::cout << book << '.' << chapter << '.' << doc.SecondVerse() << '\t'
                  << ModuleTextToUtf8(doc, text) << '\n';
        ++printed;
        mode = kel::ModuleDocument::kReadNextVerse;
    }
    if (printed == 0) {
        return Fail("no verse of " + args[1] + "'s chapter");
    }
    return 0;
}

int RunRecord(Args args) {
    if (args.size() != 2) {
        return Fail("record takes FILE and N");
    }
    std::uint32_t index = 0;
    const std::string& number = args[1];
    const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), index);
    if (number.empty() || failure != std::errc() || end != number.data() + number.size() ||
        index > 0xFFFF) {
        return Fail("not a record number: " + number);
    }
    kel::ModuleDocument doc;
    if (!doc.Open(DevicePathOf(args[0]))) {
        return Fail("cannot open " + args[0] + " as a module");
    }
    std::vector<char> buffer(kTextBufferSize);
    std::size_t length = 0;
    bool overflow = false;
    if (!doc.ReadEBookRecord(static_cast<std::uint16_t>(index), buffer, length, true, overflow)) {
        return FailRead(doc, buffer, "record " + number);
    }
    const std::string text = ModuleTextToUtf8(doc, TextOf(buffer));
    std::cout << text;
    if (!text.empty() && text.back() != '\n') {
        std::cout << '\n';
    }
    return 0;
}

// The library as the reader lists it: the module folders are the data folder and the root, as
// the library set-up gives them, with the storage cards and their BiblePath.ini folders.
int RunLibrary(Args args) {
    if (args.size() != 1) {
        return Fail("library takes one ROOT");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(args[0], ec)) {
        return Fail("no device root at " + args[0]);
    }
    kel::platform::SetDeviceRoot(args[0]);
    kel::ModuleFolderList& folders = kel::ModuleFolderList::Instance();
    folders.AddIfMissing(kel::ReaderServices::Current().DataFolder());
    folders.AddIfMissing("\\");
    kel::ModulePathList::Instance().ScanStorageCards();
    kel::FileEnumerator& library = kel::ModuleFileEnumerator::Shared();
    library.Clear();
    while (const kel::FileEntry* entry = library.NextEntry()) {
        std::cout << entry->flags << '\t'
                  << Escaped(kel::platform::Cp1252ToUtf8(entry->name), false) << '\t'
                  << Escaped(kel::platform::Cp1252ToUtf8(entry->shortName), false) << '\n';
    }
    return 0;
}

// Each TEXT parsed as a typed reference over the built-in 66 books (--canon: the 73-book canon):
// "TEXT -> book chapter verse | formatted", the formatted text in the short-name style.
int RunRef(Args args) {
    bool canon = false;
    std::vector<std::string> texts;
    for (const std::string& arg : args) {
        if (arg == "--canon") {
            canon = true;
        } else {
            texts.push_back(arg);
        }
    }
    if (texts.empty()) {
        return Fail("ref takes one or more TEXTs");
    }
    for (const std::string& text : texts) {
        kel::VerseRef ref;
        ref.SetOwner(&kel::ReaderServices::Current());
        if (canon) {
            ref.UseBuiltInCanon();
        }
        std::cout << text << " -> ";
        if (!ref.Parse(kel::platform::Utf8ToCp1252(text))) {
            std::cout << "none\n";
            continue;
        }
        std::cout << ref.Book() << ' ' << ref.Chapter() << ' ' << ref.Verse() << " | "
                  << kel::platform::Cp1252ToUtf8(ref.Format(kel::VerseRef::kStyleShort)) << '\n';
    }
    return 0;
}

constexpr Verb kVerbs[] = {
    {"pdb", "pdb FILE", RunPdb},
    {"info", "info FILE", RunInfo},
    {"verse", "verse FILE REF", RunVerse},
    {"chapter", "chapter FILE REF", RunChapter},
    {"record", "record FILE N", RunRecord},
    {"library", "library ROOT", RunLibrary},
    {"ref", "ref [--canon] TEXT...", RunRef},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto root = kel::platform::TakeRootOption(args)) {
        kel::platform::SetDeviceRoot(*root);
        gDevicePaths = true;
    }
    return kel::builder::RunVerb("modtool", "[--root DIR] VERB ARGS...", kVerbs, args);
}
