// One 8-byte entry of record 1 of a bookmark file.
//
//   byte  user file                   per-module file (an e-book's bookmarks)
//   0     book (1-85)                 record number, high byte
//   1     chapter                     record number, low byte
//   2     verse                       offset, high byte
//   3     fourth number (0 for verses) offset, low byte
//   4-7   u32 0                       u32 0
//
// Files of an older layout hold 12-byte entries: bytes 0 and 1 a blank or 0, bytes 2 and 3 zero,
// byte 4 book (1-85), byte 5 chapter, byte 6 verse (both non-zero), byte 7 zero, bytes 8-11 zero;
// book, chapter and verse 0 make an empty entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/byte_io.h"

namespace kel {

struct BookmarkEntry {
    static constexpr std::size_t kSize = 8;
    static constexpr std::size_t kOldSize = 12;
    // Record 1 is worked on in 7900 bytes: at most 987 entries (7896 bytes).
    static constexpr std::size_t kMaxRecordBytes = 7900;
    static constexpr std::size_t kMaxEntries = kMaxRecordBytes / kSize;

    std::array<std::uint8_t, 4> place{};
    std::uint32_t rest = 0;

    // Bytes 0 to 2 zero (in a per-module file byte 3 too): the entry can take a bookmark.
    bool IsFree(bool perModule) const;
    // Byte 0 non-zero (in a per-module file byte 0 or 1): the entry holds a bookmark.
    bool IsUsed(bool perModule) const;
    // Bytes 0 to 2 (in a per-module file byte 3 too) equal those of the place.
    bool Matches(const std::array<std::uint8_t, 4>& other, bool perModule) const;
    // Sorting: this entry belongs after the other one. Never for an entry whose bytes 0 and 1
    // are both 0 (a free one), on either side; else bytes 0 to 3 compare in turn.
    bool SortsAfter(const BookmarkEntry& other) const;

    static BookmarkEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The entries of a record 1: its first kMaxEntries whole entries.
    static std::vector<BookmarkEntry> ReadList(ByteSpan record);
    static std::vector<std::uint8_t> ListBytes(const std::vector<BookmarkEntry>& entries);

    // The entry of an older 12-byte one (empty ones give a free entry); none when the bytes are
    // no such entry.
    static std::optional<BookmarkEntry> FromOldEntry(ByteSpan old);
    // The entries of a record of the older layout: whole 12-byte entries only, at least one;
    // none when the record is not of that layout.
    static std::optional<std::vector<BookmarkEntry>> ReadOldList(ByteSpan record);
    // Cuts converted entries of a user file to the first kMaxEntries, all that record 1 holds;
    // the number of bookmarks (used entries) cut off.
    static std::size_t KeepWhatTheRecordHolds(std::vector<BookmarkEntry>& entries);
};

}  // namespace kel
