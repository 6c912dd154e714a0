/*
 * Converts bookmark entries between record bytes and memory and holds the rules for telling free,
 * used and equal entries apart. The perModule flag decides how many place bytes count, because a
 * user file stores verses and a per-module file stores 16-bit record numbers and offsets. Records
 * of the older layout are recognised by their content, converted entry by entry, and then cut to
 * what the newer record can hold.
 */
#include "content/userdb/bookmark_entry.h"

#include <algorithm>

#include "store/canon.h"

namespace kel {

// Not the exact opposite of IsUsed: in a user file the place 0, 5, 0, 0 is neither free nor used,
// so it is not counted and not overwritten by a new bookmark.
bool BookmarkEntry::IsFree(bool perModule) const {
    return place[0] == 0 && place[1] == 0 && place[2] == 0 && (!perModule || place[3] == 0);
}

bool BookmarkEntry::IsUsed(bool perModule) const {
    return place[0] != 0 || (perModule && place[1] != 0);
}

bool BookmarkEntry::Matches(const std::array<std::uint8_t, 4>& other, bool perModule) const {
    return place[0] == other[0] && place[1] == other[1] && place[2] == other[2] &&
           (!perModule || place[3] == other[3]);
}

bool BookmarkEntry::SortsAfter(const BookmarkEntry& other) const {
    const auto free = [](const BookmarkEntry& e) { return e.place[0] == 0 && e.place[1] == 0; };
    if (free(*this) || free(other)) {
        return false;
    }
    // Arrays compare from byte 0 on, so 1, 2, 3, 0 sorts after 1, 1, 9, 0; high bytes come first,
    // which also orders record numbers and offsets correctly.
    return place > other.place;
}

BookmarkEntry BookmarkEntry::Read(ByteReader& in) {
    BookmarkEntry e;
    for (std::uint8_t& b : e.place) {
        b = in.U8();
    }
    e.rest = in.U32();
    return e;
}

void BookmarkEntry::Write(ByteWriter& out) const { out.Bytes(ByteSpan(place)).U32(rest); }

std::vector<BookmarkEntry> BookmarkEntry::ReadList(ByteSpan record) {
    return ReadWholeEntries<BookmarkEntry>(record, 0, kMaxEntries);
}

std::vector<std::uint8_t> BookmarkEntry::ListBytes(const std::vector<BookmarkEntry>& entries) {
    return WholeEntryBytes(entries);
}

std::optional<BookmarkEntry> BookmarkEntry::FromOldEntry(ByteSpan old) {
    ByteReader in(old);
    const std::uint8_t lead0 = in.U8();
    const std::uint8_t lead1 = in.U8();
    const std::uint16_t zero2 = in.U16();
    const std::uint8_t book = in.U8();
    const std::uint8_t chapter = in.U8();
    const std::uint8_t verse = in.U8();
    const std::uint8_t zero7 = in.U8();
    const std::uint32_t zero8 = in.U32();
    const auto blankOrZero = [](std::uint8_t b) { return b == ' ' || b == 0; };
    // A read past the end shows up in Failed, so the fields can all be read first and checked
    // together.
    if (in.Failed() || !blankOrZero(lead0) || !blankOrZero(lead1) || zero2 != 0 || zero7 != 0 ||
        zero8 != 0) {
        return std::nullopt;
    }
    const bool empty = book == 0 && chapter == 0 && verse == 0;
    if (!empty && (!canon::IsBook(book) || chapter == 0 || verse == 0)) {
        return std::nullopt;
    }
    BookmarkEntry e;
    e.place = {book, chapter, verse, 0};
    return e;
}

std::optional<std::vector<BookmarkEntry>> BookmarkEntry::ReadOldList(ByteSpan record) {
    // Size alone does not settle the layout: 24 bytes are two old entries or three new ones. One
    // entry that does not fit therefore rejects the whole record.
    if (record.empty() || record.size() % kOldSize != 0) {
        return std::nullopt;
    }
    std::vector<BookmarkEntry> entries;
    entries.reserve(record.size() / kOldSize);
    for (std::size_t at = 0; at < record.size(); at += kOldSize) {
        const auto entry = FromOldEntry(record.subspan(at, kOldSize));
        if (!entry) {
            return std::nullopt;
        }
        entries.push_back(*entry);
    }
    return entries;
}

std::size_t BookmarkEntry::KeepWhatTheRecordHolds(std::vector<BookmarkEntry>& entries) {
    if (entries.size() <= kMaxEntries) {
        return 0;
    }
    // With 1000 entries the last 13 go, and those among them that hold a bookmark are counted;
    // false fits because the entries are a user file's.
    const auto cut = entries.begin() + static_cast<std::ptrdiff_t>(kMaxEntries);
    const auto dropped = static_cast<std::size_t>(
        std::count_if(cut, entries.end(), [](const BookmarkEntry& e) { return e.IsUsed(false); }));
    entries.erase(cut, entries.end());
    return dropped;
}

}  // namespace kel
