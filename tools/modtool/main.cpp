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
//   modtool notes [--module] FILE  a notes or highlights database: "kind:", "value:" and
//                      "records:" lines, then one line per note or mark of the chapter records:
//                      "note PLACE sub S: TEXT", "deleted note PLACE sub S",
//                      "mark PLACE offset O colour C[ NAME]". PLACE is the short verse reference
//                      (book, chapter and verse numbers past the names), or with --module (an
//                      e-book's "-Notes" file) "record R key K"
//   modtool bookmarks [--module] FILE  a bookmark file: "kind:" and "layout:" lines, then one
//                      line per bookmark: "bookmark PLACE (B C V F)" with the four stored
//                      numbers; with --module (an e-book's "-Book" file) PLACE is
//                      "record R offset O". A file of the older layout is shown as the reader
//                      converts it, and left as it is
//
// Numbers are decimal; type and creator are their four characters (bytes outside printable
// ASCII as \xNN). Each verb is one entry of the verb table. Errors go to standard error with
// exit status 1.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/bookmark_entry.h"
#include "content/highlights_database.h"
#include "content/note_index_entry.h"
#include "content/notes_database.h"
#include "content/user_database_header.h"
#include "platform/code_page.h"
#include "platform/device_root.h"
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

// FILE and an optional --module in front of it.
bool TakeModuleFlag(Args args, std::string& file) {
    bool module = false;
    for (const std::string& arg : args) {
        if (arg == "--module") {
            module = true;
        } else {
            file = arg;
        }
    }
    return module;
}

std::string VerseText(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    if (book >= 1 && book <= kel::VerseRef::kLastBook) {
        kel::VerseRef ref(book, chapter, verse);
        ref.SetOwner(&kel::ReaderServices::Current());
        return kel::platform::Cp1252ToUtf8(ref.Format(kel::VerseRef::kStyleShort));
    }
    return std::to_string(book) + " " + std::to_string(chapter) + ":" + std::to_string(verse);
}

// Opens a user database and prints its header lines; false (with the message) when it is none.
bool OpenUserDatabase(kel::PdbFile& db, const std::string& file) {
    if (!db.Open(DevicePathOf(file), kel::PdbMode::kRead)) {
        Fail("cannot open " + file + " as a Palm database");
        return false;
    }
    const auto record0 = db.ReadRecord(0, 0);
    const auto header = record0 ? kel::UserDatabaseHeader::Parse(*record0) : std::nullopt;
    if (!header) {
        Fail(file + " is no user database");
        return false;
    }
    std::cout << "kind: " << header->kind << '\n' << "value: " << header->value << '\n';
    return true;
}

int RunNotes(Args args) {
    std::string file;
    const bool module = TakeModuleFlag(args, file);
    if (file.empty() || args.size() > 2) {
        return Fail("notes takes [--module] FILE");
    }
    kel::PdbFile db;
    if (!OpenUserDatabase(db, file)) {
        return 1;
    }
    std::cout << "records: " << db.RecordCount() << '\n';
    // Note texts follow the chapter records: every record an entry names is a text.
    const std::uint32_t last =
        module ? db.RecordCount() - 1
               : std::min(kel::NotesDatabase::kBibleChapterSlots, db.RecordCount() - 1);
    std::set<std::uint32_t> texts;
    for (std::uint32_t record = 1; record <= last; ++record) {
        if (texts.count(record) != 0) {
            continue;
        }
        const auto bytes = db.ReadRecord(0, record);
        if (!bytes) {
            continue;
        }
        const auto bookChapter = kel::NotesDatabase::BibleBookChapterOfRecord(record);
        for (const kel::NoteIndexEntry& e : kel::NoteIndexEntry::ReadList(*bytes)) {
            if (e.state != kel::NoteIndexEntry::kInUse &&
                e.state != kel::NoteIndexEntry::kDeleted) {
                continue;
            }
            std::string place;
            if (module) {
                place = "record " + std::to_string(record) + " key " + std::to_string(e.Key());
            } else if (bookChapter) {
                place = VerseText(bookChapter->book, bookChapter->chapter, e.verse);
            } else {
                place = "record " + std::to_string(record) + " verse " + std::to_string(e.verse);
            }
            if (!e.IsNote()) {
                if (e.InUse()) {
                    std::cout << "mark " << place << " offset " << int{e.second} << " colour "
                              << int{e.code};
                    if (e.code >= 1 && e.code <= kel::HighlightsDatabase::kColorCount) {
                        std::cout << ' ' << kel::HighlightsDatabase::ColorAt(e.code - 1).name;
                    }
                    std::cout << '\n';
                }
                continue;
            }
            texts.insert(e.textRecord);
            const std::string sub = module ? "" : " sub " + std::to_string(e.second);
            if (!e.InUse()) {
                std::cout << "deleted note " << place << sub << '\n';
                continue;
            }
            const auto text =
                e.textRecord < db.RecordCount() ? db.ReadRecord(1, e.textRecord) : std::nullopt;
            std::string shown;
            if (text) {
                shown.assign(reinterpret_cast<const char*>(text->data()), text->size());
                shown = shown.substr(0, shown.find('\0'));
            }
            std::cout << "note " << place << sub << ": "
                      << (text ? Escaped(kel::platform::Cp1252ToUtf8(shown), false)
                               : std::string("(no text)"))
                      << '\n';
        }
    }
    return 0;
}

int RunBookmarks(Args args) {
    std::string file;
    const bool module = TakeModuleFlag(args, file);
    if (file.empty() || args.size() > 2) {
        return Fail("bookmarks takes [--module] FILE");
    }
    kel::PdbFile db;
    if (!OpenUserDatabase(db, file)) {
        return 1;
    }
    const auto record = db.ReadRecord(0, 1);
    if (!record) {
        return Fail(file + " has no bookmark record");
    }
    const auto old = module ? std::nullopt : kel::BookmarkEntry::ReadOldList(*record);
    std::cout << "layout: " << (old ? "12-byte entries (older)" : "8-byte entries") << '\n';
    const std::vector<kel::BookmarkEntry> entries =
        old ? *old
            : kel::BookmarkEntry::ReadList(
                  record->first(std::min(record->size(), kel::BookmarkEntry::kMaxRecordBytes)));
    for (const kel::BookmarkEntry& e : entries) {
        if (!e.IsUsed(module)) {
            continue;
        }
        const auto& p = e.place;
        std::cout << "bookmark ";
        if (module) {
            std::cout << "record " << (p[0] << 8 | p[1]) << " offset " << (p[2] << 8 | p[3]);
        } else {
            std::cout << VerseText(p[0], p[1], p[2]);
        }
        std::cout << " (" << int{p[0]} << ' ' << int{p[1]} << ' ' << int{p[2]} << ' ' << int{p[3]}
                  << ")\n";
    }
    return 0;
}

constexpr Verb kVerbs[] = {
    {"pdb", "pdb FILE", RunPdb},
    {"notes", "notes [--module] FILE", RunNotes},
    {"bookmarks", "bookmarks [--module] FILE", RunBookmarks},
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
