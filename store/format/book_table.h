// Block 2 of record 0, the module's book table: u16 N, then N entries of 4 bytes (book number,
// chapter count, u16 offset of the book's chapter list from the table's start), then the chapter
// lists, 2 bytes a chapter (chapter code, verse count). VerseRef reads it; the module builder
// writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/byte_io.h"

namespace kel::format::book_table {

inline constexpr std::size_t kCount = 0;
inline constexpr std::size_t kFirstEntry = 2;

// Chapter codes that are not the chapter number: chapter 101 of Sirach (book 71), its prologue,
// and chapters 101 to 106 of the books with lettered additions (17, 69 and 85).
inline constexpr std::uint8_t kSirachPrologueCode = 230;
inline constexpr std::uint8_t kFirstAdditionCode = 231;
inline constexpr std::uint8_t kLastAdditionCode = 236;

struct Entry {
    static constexpr std::size_t kSize = 4;

    std::uint8_t book = 0;
    std::uint8_t chapterCount = 0;
    std::uint16_t chapterList = 0;  // from the table's start

    bool operator==(const Entry&) const = default;

    static Entry Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// The offset of entry index (from 1).
constexpr std::size_t EntryOffset(std::size_t index) {
    return kFirstEntry + (index - 1) * Entry::kSize;
}

struct Chapter {
    static constexpr std::size_t kSize = 2;

    std::uint8_t code = 0;
    std::uint8_t verses = 0;

    bool operator==(const Chapter&) const = default;

    static Chapter Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// One book of a table as written: its number and its chapters.
struct Book {
    std::uint8_t book = 0;
    std::vector<Chapter> chapters;
};

// The count, the entries, then each book's chapter list in the order of the books.
std::vector<std::uint8_t> Encode(const std::vector<Book>& books);

}  // namespace kel::format::book_table
