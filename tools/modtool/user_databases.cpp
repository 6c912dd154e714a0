/*
 * Helpers for verbs that print user databases: they split the flag from the file name, name verse
 * places, and check a file's first record before a verb reads on.
 */
#include "tools/modtool/user_databases.h"

#include <iostream>

#include "content/userdb/user_database_header.h"
#include "store/canon.h"
#include "store/verse_ref.h"

namespace kel::modtool {

bool TakeModuleFlag(Args args, std::string& file) {
    bool module = false;
    // Clearing first makes an empty name mean that no file was given; with several names the last
    // one wins.
    file.clear();
    for (const std::string& arg : args) {
        if (arg == "--module") {
            module = true;
        } else {
            file = arg;
        }
    }
    return module;
}

std::string VerseText(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                      VerseRefOwner& owner) {
    // A number that is no book still prints, as plain numbers: book 90, chapter 3, verse 16 gives
    // "90 3:16".
    if (canon::IsBook(book)) {
        VerseRef ref(book, chapter, verse);
        ref.SetOwner(&owner);
        return Printable(ref.Format(VerseRef::kStyleShort));
    }
    return std::to_string(book) + " " + std::to_string(chapter) + ":" + std::to_string(verse);
}

bool OpenUserDatabase(PdbFile& db, const std::string& file) {
    if (!db.Open(DevicePathOf(file), PdbMode::kRead)) {
        Fail("cannot open " + file + " as a Palm database");
        return false;
    }
    const auto record0 = db.ReadRecord(read_slots::kLookup, 0);
    // A record 0 that cannot be read and one that does not parse are refused alike.
    const auto header = record0 ? UserDatabaseHeader::Parse(*record0) : std::nullopt;
    if (!header) {
        Fail(file + " is no user database");
        return false;
    }
    std::cout << "kind: " << header->kind << '\n' << "value: " << header->value << '\n';
    return true;
}

}  // namespace kel::modtool
