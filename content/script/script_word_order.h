// The alphabet orders of the sorted word lists of Greek and Hebrew dictionaries, over font
// text (ASCII letters for the Greek or Hebrew letters, accent and point bytes between them).
#pragma once

#include <cstddef>
#include <string_view>

#include "store/document_services.h"

namespace kel {

// Greek letters in order as the font writes them; the double quote is the final sigma, which
// sorts with "s".
inline constexpr std::string_view kGreekAlphabetOrder = "abgdezhqiklmnxopr\"stufcyw";
// Hebrew letters in order as the font writes them ("c" and "v" are sin and shin), then the
// maqaf "-".
inline constexpr std::string_view kHebrewAlphabetOrder = "abgdhwzjfyklmnsopxqrcvt-";
// A Hebrew word is compared over at most this many bytes of its stored form.
inline constexpr std::size_t kHebrewCompareLimit = 19;

// Negative, 0 or positive. The letters of the two words (bytes whose lower-case form, folding
// A-Z only, is in the alphabet order; other bytes are skipped) are compared by their places in
// the order, the two sigma forms counting as one letter. A word whose letters run out first
// sorts first. Words with the same letters are ordered by what follows their last letter,
// without regard to case (CompareNoCase), which sets apart words that differ only in their
// closing accents.
int CompareGreekWords(std::string_view a, std::string_view b);

// The same walk in the Hebrew order, without the sigma rule, over each word reduced first: the
// part before the first blank, its first kHebrewCompareLimit bytes reversed (the font stores a
// word right to left), points removed, and the letter forms folded: A a to a; D d to d; G g to
// g; E e I i K k to k; O l to l; o u to o; J x to x.
int CompareHebrewWords(std::string_view a, std::string_view b);

// The two orders, for the documents' word lists (ContentHooks::wordOrder).
ScriptWordOrder ScriptAlphabetOrders();

}  // namespace kel
