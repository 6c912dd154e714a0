// modtool bookmarks [--module] FILE: a bookmark file: "kind:", "value:" and "layout:" lines, then
// one line per bookmark: "bookmark PLACE (B C V F)" with the four stored numbers. PLACE is the
// short verse reference, or with --module (an e-book's "-Book" file) "record R offset O". A file
// of the older 12-byte layout is shown as the reader converts it, and left as it is; of more
// entries than the newer layout holds, only the first 987, after a "not kept: N bookmarks after
// the first 987" line counting the bookmarks past them.
#include <iostream>
#include <string>
#include <vector>

#include "content/userdb/bookmark_entry.h"
#include "content/userdb/bookmark_file.h"
#include "tools/modtool/user_databases.h"

namespace kel::modtool {
namespace {

int RunBookmarks(Args args, ToolServices& services) {
    std::string file;
    const bool module = TakeModuleFlag(args, file);
    if (file.empty() || args.size() > 2) {
        return Fail("bookmarks takes [--module] FILE");
    }
    PdbFile db;
    if (!OpenUserDatabase(db, file)) {
        return 1;
    }
    const auto record = db.ReadRecord(read_slots::kLookup, BookmarkFile::kBookmarkRecord);
    if (!record) {
        return Fail(file + " has no bookmark record");
    }
    auto old = module ? std::nullopt : BookmarkEntry::ReadOldList(*record);
    std::cout << "layout: " << (old ? "12-byte entries (older)" : "8-byte entries") << '\n';
    if (old) {
        if (const std::size_t dropped = BookmarkEntry::KeepWhatTheRecordHolds(*old)) {
            std::cout << "not kept: " << dropped << " bookmarks after the first "
                      << BookmarkEntry::kMaxEntries << '\n';
        }
    }
    const std::vector<BookmarkEntry> entries = old ? *old : BookmarkEntry::ReadList(*record);
    for (const BookmarkEntry& e : entries) {
        if (!e.IsUsed(module)) {
            continue;
        }
        const auto& p = e.place;
        std::cout << "bookmark ";
        if (module) {
            std::cout << "record " << (p[0] << 8 | p[1]) << " offset " << (p[2] << 8 | p[3]);
        } else {
            std::cout << VerseText(p[0], p[1], p[2], services.VerseOwner());
        }
        std::cout << " (" << int{p[0]} << ' ' << int{p[1]} << ' ' << int{p[2]} << ' ' << int{p[3]}
                  << ")\n";
    }
    return 0;
}

const VerbRegistration kRegistration({"bookmarks", "bookmarks [--module] FILE", RunBookmarks});

}  // namespace
}  // namespace kel::modtool
