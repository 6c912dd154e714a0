/*
 * Checks the table of Bible book names in both directions: a book number and a column give a
 * stored name, and typed text gives a book number, with 0 for no match. The built-in chapter
 * counts are checked by the same numbers, which run from 1 to kBookCount. MatchBook upper-cases
 * the string it is given, so the tests hand over copies and keep the typed spelling for the
 * failure message. The lookup results depend on the order in which the kinds of name are tried.
 */
#include "store/book_name_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kel {
namespace {

// Copies the view into a string of its own for the lookup to work on, and asks a fresh table, so
// no held name carries over from one case to the next.
std::uint16_t Find(std::string_view typed) {
    std::string text(typed);
    return BookNameTable().FindBook(text);
}

TEST(BookNameTable, GivesEachColumnOfAnEntryAndEmptyTextsForWhatIsMissing) {
    BookNameTable table;
    EXPECT_EQ(table.ShortName(1), "Gen");
    EXPECT_EQ(table.FullName(1), "Genesis");
    EXPECT_EQ(table.FirstAltName(1), "Ge");
    EXPECT_EQ(table.SecondAltName(1), "Gn");
    EXPECT_EQ(table.FullName(22), "Song of Solomon");
    EXPECT_EQ(table.SecondAltName(22), "Can");
    // Book 85 keeps its long name in the first alternative column; the full-name column holds only
    // "ADan".
    EXPECT_EQ(table.ShortName(85), "ADa");
    EXPECT_EQ(table.FullName(85), "ADan");
    EXPECT_EQ(table.FirstAltName(85), "Additions to Daniel");
    EXPECT_EQ(table.LoadName(42, BookNameTable::kThirdAltColumn), "Lk");

    // The stored spellings are the program's own.
    EXPECT_EQ(table.FullName(51), "Colosians");
    EXPECT_EQ(table.FullName(69), "Additions to Ester");
    EXPECT_EQ(table.FullName(75), "Suzanna");
    EXPECT_EQ(table.FullName(76), "Bell and the Dragon");

    // 86 is one past the last book and 0 one before the first; both give an empty text.
    EXPECT_EQ(table.ShortName(86), "");
    EXPECT_EQ(table.FullName(0), "");
    EXPECT_EQ(table.FirstAltName(6), "");   // Joshua has no alternatives ...
    EXPECT_EQ(table.SecondAltName(6), "");  // ... and none is taken from Judges' entry
    EXPECT_EQ(table.SecondAltName(85), "");
    // A column outside the table, here 5 or -1, is answered with an empty text as well.
    EXPECT_EQ(table.LoadName(1, 5), "");
    EXPECT_EQ(table.LoadName(1, -1), "");

    // A name asked for again comes from the held buffer; a name already returned is a copy.
    const std::string genesis = table.FullName(1);
    EXPECT_EQ(table.FullName(2), "Exodus");
    EXPECT_EQ(table.FullName(2), "Exodus");
    EXPECT_EQ(genesis, "Genesis");
}

TEST(BookNameTable, EveryBookHasADistinctShortNameAndAFullName) {
    BookNameTable table;
    std::set<std::string> shortNames;
    for (std::uint16_t book = 1; book <= BookNameTable::kBookCount; ++book) {
        const std::string shortName = table.ShortName(book);
        EXPECT_FALSE(shortName.empty()) << book;
        EXPECT_FALSE(table.FullName(book).empty()) << book;
        EXPECT_LE(table.FullName(book).size(), BookNameTable::kMaxName);
        shortNames.insert(shortName);
    }
    // The set drops duplicates, so it reaches kBookCount only if no two books share a short name.
    // It compares case, which the lookup does not.
    EXPECT_EQ(shortNames.size(), BookNameTable::kBookCount);
}

TEST(BookNameTable, FindsEveryStoredShortFullAndMatchedAlternativeNameAsItsOwnBook) {
    BookNameTable table;
    for (std::uint16_t book = 1; book <= BookNameTable::kBookCount; ++book) {
        for (const std::int32_t column :
             {BookNameTable::kShortColumn, BookNameTable::kFullColumn,
              BookNameTable::kFirstAltColumn, BookNameTable::kSecondAltColumn}) {
            // The third alternative column is left out because the lookup does not match it. Empty
            // columns are skipped: an empty text finds book 0, not the book it was loaded for.
            std::string name = table.LoadName(book, column);
            if (!name.empty()) {
                const std::string typed = name;
                EXPECT_EQ(table.FindBook(name), book) << typed;
            }
        }
    }
}

// A stored name matches when it begins the typed text, so "Matt2" finds 40, while "1" finds 0.
// Where several names begin the same text, the order of the tests decides: "Phile" comes before
// "Phil", so "Philemon" gives 57 and "Philippians" 50.
TEST(BookNameTable, FindBookFollowsTheOrderOfItsTests) {
    struct Case {
        std::string_view typed;
        std::uint16_t book;
    };
    // One more letter can change the book: "Ti" gives 56 but "Tim" 54, and "Jo" gives 43 but "Jon"
    // 32.
    const Case cases[] = {
        // Short names, any case, and anything after a matching name.
        {"Genesis", 1},
        {"gen", 1},
        {"GN", 1},
        {"Matt2", 40},
        {"rev", 66},
        {"1jo", 62},
        {"Colossians", 51},  // the short name "Col" covers the usual spelling too
        {"Colosians", 51},
        // Alternatives when no short name is a prefix.
        {"Ps", 19},
        {"Song", 22},
        {"Jo", 43},
        {"Jon", 32},
        {"Es", 17},
        {"Ti", 56},
        {"iiSam", 10},
        {"1Cor", 46},
        {"2Peter", 61},
        {"3J", 64},
        {"Ju", 65},
        // Philemon before Philippians' short name.
        {"Philemon", 57},
        {"phile", 57},
        {"Phil", 50},
        {"Philippians", 50},
        // The fixed prefixes.
        {"Samuel", 9},
        {"Kings", 11},
        {"2Kgs", 12},
        {"Chronicles", 13},
        {"Canticles", 22},
        {"Corinthians", 46},
        {"Phlm", 57},
        {"Thess", 52},
        {"Tim", 54},
        {"Peter", 60},
        // Tried last.
        {"Mr", 41},
        {"mr", 41},
        // Full names of the other books, with the stored spellings.
        {"Additions to Ester", 69},
        {"Bell and the Dragon", 76},
        {"Suzanna", 75},
        {"Psalm 151", 81},
        {"Additions to Daniel", 85},
        {"ADan", 85},
        // The third alternative is stored but never matched.
        {"Lk", 0},
        {"Jd", 0},
        {"iiiJ", 0},
        {"Xyz", 0},
        {"", 0},
        {"1", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.typed), c.book) << c.typed;
    }
}

TEST(BookNameTable, AWholeNameWinsBeforeAShortNameThatBeginsIt) {
    // "Jud" (Jude) begins "Judith"; the whole name is Judith's.
    EXPECT_EQ(Find("Judith"), 68);
    EXPECT_EQ(Find("JUDITH"), 68);
    EXPECT_EQ(Find("Jdt"), 68);
    // Without a whole name, prefixes decide as before.
    EXPECT_EQ(Find("Judit"), 65);
    EXPECT_EQ(Find("Jude"), 65);
    // "Judges" begins with "Jud" too, yet it goes to 7 and not to Jude's 65.
    EXPECT_EQ(Find("Judges"), 7);
}

// The length is that of the name which matched, not of the word typed: "gen1" gives 3 and leaves
// "1", but "Thess2" matches on two letters and leaves "ESS2". A whole name counts in full, so
// "Genesis" gives 7 rather than the 3 of "Gen".
TEST(BookNameTable, MatchBookUpperCasesTheTextAndTellsTheLengthOfTheName) {
    struct Case {
        std::string_view typed;
        std::uint16_t book;
        std::size_t length;
    };
    const Case cases[] = {
        {"gen1", 1, 3},    {"Genesis", 1, 7}, {"judith", 68, 6}, {"Philemon2", 57, 5},
        {"Thess2", 52, 2}, {"Mr", 41, 2},     {"Ps23", 19, 2},   {"xyz", 0, 0},
    };
    const BookNameTable table;
    for (const Case& c : cases) {
        std::string text(c.typed);
        const BookNameTable::BookMatch match = table.MatchBook(text);
        EXPECT_EQ(match.book, c.book) << c.typed;
        EXPECT_EQ(match.length, c.length) << c.typed;
        std::string upper(c.typed);
        for (char& ch : upper) {
            ch = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
        }
        // The text is upper-cased even when nothing matches, as "xyz" shows.
        EXPECT_EQ(text, upper);
    }
}

TEST(BookNameTable, HoldsTheBuiltInChapterCounts) {
    // Books 1-66: the Protestant canon; 67-85 as the program has always counted them.
    constexpr std::uint16_t kChapters[] = {
        50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
        66, 52, 5,  48, 12, 14, 3,  9, 1,  4,  7,  3,  3,  3,  2,  14, 4,  28, 16,  24, 21, 28,
        16, 16, 13, 6,  6,  4,  4,  5, 3,  6,  4,  3,  1,  13, 5,  5,  3,  5,  1,   1,  1,  22,
        14, 16, 15, 19, 51, 5,  1,  1, 1,  1,  16, 15, 9,  1,  1,  7,  16, 18, 3};
    // A count left out or added by mistake stops the build here, before it could shift the books
    // after it.
    static_assert(std::size(kChapters) == BookNameTable::kBookCount);
    const BookNameTable table;
    int protestant = 0;
    for (std::uint16_t book = 1; book <= BookNameTable::kBookCount; ++book) {
        // Books count from 1 and the array from 0, so book 19 is compared with kChapters[18],
        // which is 150.
        EXPECT_EQ(table.ChaptersInBook(book), kChapters[book - 1]) << book;
        if (book <= 66) {
            protestant += table.ChaptersInBook(book);
        }
    }
    EXPECT_EQ(protestant, 1189);
    EXPECT_EQ(table.ChaptersInBook(19), 150);
    EXPECT_EQ(table.ChaptersInBook(72), 5);
    EXPECT_EQ(table.ChaptersInBook(85), 3);
    EXPECT_EQ(table.ChaptersInBook(86), 0);
    EXPECT_EQ(table.ChaptersInBook(0), 0);
}

}  // namespace
}  // namespace kel
