// Record 0 of the user's databases (notes, highlights, bookmarks, note changes): 16 bytes, the
// one structure of the stored files whose numbers are little-endian.
//
//   0  3  BB BB BB        signature
//   3  1  00
//   4  2  21 (0x15)
//   6  2  46 in notes, highlights and note-changes files made here; 0 in bookmark files
//   8  2  kind: 1 notes, 2 highlights, 3 bookmarks, 4 note changes
//  10  2  0
//  12  4  value: the module's record-0 value (bytes 546-549) in a module's notes file, else 0
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "store/byte_io.h"

namespace kel {

enum class UserDatabaseKind : std::uint16_t {
    kNotes = 1,
    kHighlights = 2,
    kBookmarks = 3,
    kNoteChanges = 4,
};

struct UserDatabaseHeader {
    static constexpr std::size_t kSize = 16;
    static constexpr std::uint16_t kFixedWord = 21;
    static constexpr std::uint16_t kNotesVersion = 46;

    std::uint16_t fixedWord = kFixedWord;  // bytes 4-5
    std::uint16_t version = 0;             // bytes 6-7
    std::uint16_t kind = 0;                // bytes 8-9
    std::uint16_t reserved = 0;            // bytes 10-11
    std::uint32_t value = 0;               // bytes 12-15

    // The header of a new file of the kind: notes, highlights and note changes carry 46 at
    // offset 6, bookmark files 0.
    static UserDatabaseHeader ForKind(UserDatabaseKind kind, std::uint32_t value = 0);
    // The first 16 bytes of record 0; none when they are fewer or the signature (BB BB BB 00)
    // is missing: the file is then no user database.
    static std::optional<UserDatabaseHeader> Parse(ByteSpan record);
    std::array<std::uint8_t, kSize> Bytes() const;
};

}  // namespace kel
