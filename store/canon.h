// The program's book numbering, which modules, references and the user's files share: books 1
// to 39 are the Old Testament, 40 to 66 the New Testament and 67 to 85 the deuterocanonical and
// apocryphal books.
#pragma once

#include <cstdint>

namespace kel::canon {

inline constexpr std::uint16_t kFirstBook = 1;
inline constexpr std::uint16_t kOldTestamentLastBook = 39;
inline constexpr std::uint16_t kNewTestamentFirstBook = 40;
inline constexpr std::uint16_t kNewTestamentLastBook = 66;
inline constexpr std::uint16_t kFirstDeuterocanonicalBook = 67;
inline constexpr std::uint16_t kLastBook = 85;
inline constexpr std::uint16_t kBookCount = kLastBook;

constexpr bool IsBook(std::uint32_t book) { return book >= kFirstBook && book <= kLastBook; }

// Books whose chapters are numbered apart: chapters 101 to 106 of Esther, the Additions to Esther
// and the Additions to Daniel are its lettered additions A to F; chapter 101 of Sirach is its
// prologue.
inline constexpr std::uint16_t kEsther = 17;
inline constexpr std::uint16_t kAdditionsToEsther = 69;
inline constexpr std::uint16_t kSirach = 71;
inline constexpr std::uint16_t kAdditionsToDaniel = 85;
inline constexpr std::uint16_t kFirstAdditionChapter = 101;
inline constexpr std::uint16_t kLastAdditionChapter = 106;
inline constexpr std::uint16_t kSirachPrologueChapter = 101;

// The letter of a lettered chapter: chapter 101 is 'A', each chapter after it the next letter.
constexpr char AdditionLetter(std::uint16_t chapter) {
    return static_cast<char>('A' + (chapter - kFirstAdditionChapter));
}

}  // namespace kel::canon
