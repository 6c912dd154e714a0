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

}  // namespace kel::canon
