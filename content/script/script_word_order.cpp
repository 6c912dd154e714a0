/*
 * Compares dictionary words letter by letter, ranking each letter by its position in an alphabet
 * string instead of its character code. Both public comparisons end in CompareInOrder; Greek words
 * reach it as given, Hebrew words after ReducedHebrewWord has put them in reading order and folded
 * their letter forms. Nothing is kept between calls.
 */
#include "content/script/script_word_order.h"

#include <algorithm>
#include <string>

#include "content/script/hebrew_text.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr int kNotALetter = -1;

// The place of a byte in the order, folding A-Z to lower case; kNotALetter outside it.
int PlaceInOrder(std::string_view order, char c) {
    const std::size_t place = order.find(ToLowerChar(c));
    return place == std::string_view::npos ? kNotALetter : static_cast<int>(place);
}

// The index of the first letter at or after from, or the size of the word.
std::size_t NextLetter(std::string_view order, std::string_view word, std::size_t from) {
    while (from < word.size() && PlaceInOrder(order, word[from]) == kNotALetter) {
        ++from;
    }
    return from;
}

int CompareInOrder(std::string_view a, std::string_view b, std::string_view order,
                   bool sigmaForms) {
    const auto isSigma = [](char c) { return c == 's' || c == 'S' || c == '"'; };
    // i and j stand just past the last letter matched in each word; they move separately because
    // the words may have different numbers of skipped bytes.
    std::size_t i = 0;
    std::size_t j = 0;
    for (;;) {
        const std::size_t letterA = NextLetter(order, a, i);
        const std::size_t letterB = NextLetter(order, b, j);
        const bool aHas = letterA < a.size();
        const bool bHas = letterB < b.size();
        if (!aHas && !bHas) {
            // The same letters: the runs after the last letter decide.
            return CompareNoCase(a.substr(i), b.substr(j));
        }
        if (!aHas || !bHas) {
            return aHas ? 1 : -1;
        }
        const int placeA = PlaceInOrder(order, a[letterA]);
        const int placeB = PlaceInOrder(order, b[letterB]);
        // The double quote is at place 17 and "s" at 18, so without this exception logo" would
        // sort before logos; with it the walk goes on to the next letters.
        if (placeA != placeB && !(sigmaForms && isSigma(a[letterA]) && isSigma(b[letterB]))) {
            return placeA - placeB;
        }
        i = letterA + 1;
        j = letterB + 1;
    }
}

// Folds forms that the lower-casing in PlaceInOrder cannot: e, i and u are not in the Hebrew order
// and would be skipped, and J would become j, another letter.
char FoldHebrewLetter(char c) {
    switch (c) {
        case 'A':
            return 'a';
        case 'D':
            return 'd';
        case 'G':
            return 'g';
        case 'E':
        case 'e':
        case 'I':
        case 'i':
        case 'K':
            return 'k';
        case 'O':
            return 'l';
        case 'u':
            return 'o';
        case 'J':
            return 'x';
        default:
            return c;
    }
}

std::string ReducedHebrewWord(std::string_view word) {
    // The cut comes before the points are removed, so points use up part of the limit.
    std::string reduced = CopyReversedWord(word, kHebrewCompareLimit);
    reduced.erase(std::remove_if(reduced.begin(), reduced.end(), IsHebrewPoint), reduced.end());
    std::transform(reduced.begin(), reduced.end(), reduced.begin(), FoldHebrewLetter);
    return reduced;
}

}  // namespace

int CompareGreekWords(std::string_view a, std::string_view b) {
    return CompareInOrder(a, b, kGreekAlphabetOrder, true);
}

int CompareHebrewWords(std::string_view a, std::string_view b) {
    return CompareInOrder(ReducedHebrewWord(a), ReducedHebrewWord(b), kHebrewAlphabetOrder, false);
}

ScriptWordOrder ScriptAlphabetOrders() {
    return ScriptWordOrder{CompareGreekWords, CompareHebrewWords};
}

}  // namespace kel
