// modtool notes [--module] FILE: a notes or highlights database: "kind:", "value:" and
// "records:" lines, then one line per note or mark of the chapter records, in record order:
// "note PLACE sub S: TEXT", "deleted note PLACE sub S", "mark PLACE offset O colour C[ NAME]".
// PLACE is the short verse reference (numbers past the book names), or with --module (an e-book's
// "-Notes" file) "record R key K".
#include <algorithm>
#include <iostream>
#include <set>
#include <string>

#include "content/userdb/highlights_database.h"
#include "content/userdb/note_index_entry.h"
#include "content/userdb/notes_database.h"
#include "store/byte_io.h"
#include "tools/modtool/user_databases.h"

namespace kel::modtool {
namespace {

int RunNotes(Args args, ToolServices& services) {
    std::string file;
    const bool module = TakeModuleFlag(args, file);
    if (file.empty() || args.size() > 2) {
        return Fail("notes takes [--module] FILE");
    }
    PdbFile db;
    if (!OpenUserDatabase(db, file)) {
        return 1;
    }
    std::cout << "records: " << db.RecordCount() << '\n';
    // Note texts follow the chapter records: a record an entry names is a text.
    const std::uint32_t last =
        module ? db.RecordCount() - 1
               : std::min(NotesDatabase::kBibleChapterSlots, db.RecordCount() - 1);
    std::set<std::uint32_t> texts;
    for (std::uint32_t record = 1; record <= last; ++record) {
        if (texts.count(record) != 0) {
            continue;
        }
        const auto bytes = db.ReadRecord(read_slots::kLookup, record);
        if (!bytes) {
            continue;
        }
        const auto bookChapter = NotesDatabase::BibleBookChapterOfRecord(record);
        for (const NoteIndexEntry& e : NoteIndexEntry::ReadList(*bytes)) {
            if (e.state != NoteIndexEntry::kInUse && e.state != NoteIndexEntry::kDeleted) {
                continue;
            }
            std::string place;
            if (module) {
                place = "record " + std::to_string(record) + " key " + std::to_string(e.Key());
            } else if (bookChapter) {
                place = VerseText(bookChapter->book, bookChapter->chapter, e.verse,
                                  services.VerseOwner());
            } else {
                place = "record " + std::to_string(record) + " verse " + std::to_string(e.verse);
            }
            if (!e.IsNote()) {
                if (e.InUse()) {
                    std::cout << "mark " << place << " offset " << int{e.second} << " colour "
                              << int{e.code};
                    if (e.code >= 1 && e.code <= HighlightsDatabase::kColorCount) {
                        std::cout << ' ' << HighlightsDatabase::ColorAt(e.code - 1).name;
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
            const auto text = e.textRecord < db.RecordCount()
                                  ? db.ReadRecord(read_slots::kText, e.textRecord)
                                  : std::nullopt;
            const std::string shown = text ? ByteReader(*text).Text(text->size()) : std::string();
            std::cout << "note " << place << sub << ": "
                      << (text ? Printable(shown) : std::string("(no text)")) << '\n';
        }
    }
    return 0;
}

const VerbRegistration kRegistration({"notes", "notes [--module] FILE", RunNotes});

}  // namespace
}  // namespace kel::modtool
