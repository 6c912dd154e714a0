// One 10-byte entry of a chapter record of the notes and highlights databases. A chapter record
// is an array of them (its size a multiple of 10; the single "." of a new file holds none).
//
//   0    verse; in a module's notes file the high byte of the note's key
//   1    notes: sub-key (several notes per verse); highlights: start offset in the verse text;
//        in a module's notes file the low byte of the key
//   2    0
//   3-4  0
//   5    highlights: colour code (0 ends a run, 1-8 the colours, 238, 239)
//   6-7  notes: record number of the note's text, big-endian; 0 in highlight entries
//   8    state: 0 free, 1 in use, 2 deleted
//   9    0
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/byte_io.h"

namespace kel {

struct NoteIndexEntry {
    static constexpr std::size_t kSize = 10;
    // A chapter record is worked on in 7900 bytes: at most 790 entries are read, and none is
    // added past them.
    static constexpr std::size_t kMaxChapterBytes = 7900;
    static constexpr std::size_t kMaxEntries = kMaxChapterBytes / kSize;

    static constexpr std::uint8_t kFree = 0;
    static constexpr std::uint8_t kInUse = 1;
    static constexpr std::uint8_t kDeleted = 2;

    std::uint8_t verse = 0;
    std::uint8_t second = 0;  // sub-key, highlight start or low byte of the key
    std::uint8_t byte2 = 0;
    std::uint16_t bytes3to4 = 0;
    std::uint8_t code = 0;
    std::uint16_t textRecord = 0;
    std::uint8_t state = kFree;
    std::uint8_t byte9 = 0;

    // The 16-bit key of a module's notes file: byte 0 high, byte 1 low.
    std::uint16_t Key() const { return static_cast<std::uint16_t>(verse << 8 | second); }
    void SetKey(std::uint16_t key);
    bool InUse() const { return state == kInUse; }
    // Notes point at their text; highlight runs do not. A module's notes file holds both kinds,
    // and each operation looks only at its own.
    bool IsNote() const { return textRecord != 0; }

    static NoteIndexEntry Read(ByteReader& in);
    void Write(ByteWriter& out) const;

    // The entries of a chapter record: its first kMaxEntries whole entries.
    static std::vector<NoteIndexEntry> ReadList(ByteSpan record);
    static std::vector<std::uint8_t> ListBytes(const std::vector<NoteIndexEntry>& entries);
};

}  // namespace kel
