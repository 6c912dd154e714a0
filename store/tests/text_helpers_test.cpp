/*
 * Pins down the edge rules of the text helpers, mostly through tables of inputs and expected
 * results. Several helpers do nearly the same job under different rules for case, sign, blanks or
 * length, and the rows show where they part, so one cannot simply replace another. Most are plain
 * functions without state. TokenSplitter keeps a position between calls, and the resource loaders
 * read a process-wide string table that a fixture installs and removes.
 */
#include "store/text_helpers.h"

#include <climits>

#include <gtest/gtest.h>

#include "platform/string_table.h"

namespace kel {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// ---- Copying into fixed fields -------------------------------------------------------------

TEST(CopyStringPadded, ZeroFillsShortTextsAndLeavesFullOnesUnterminated) {
    struct Case {
        std::string_view src;
        std::size_t n;
        std::string_view field;  // the first n bytes afterwards
    };
    // The field follows the rule of strncpy: "ab" in 5 bytes gets three zeros, while "abcde" fills
    // the field and gets no terminator. A reader of such a field must go by its width and not look
    // for a zero.
    const Case cases[] = {
        {"ab", 5, std::string_view("ab\0\0\0", 5)},
        {"abcde", 5, "abcde"},
        {"abcdefg", 5, "abcde"},
        {"abc", 0, ""},
    };
    for (const Case& c : cases) {
        // Filled with a marker character so that a write outside the first n bytes shows up.
        std::string buffer(8, '#');
        CopyStringPadded(std::span(buffer).first(c.n), c.src);
        EXPECT_EQ(std::string_view(buffer).substr(0, c.n), c.field) << c.src << " " << c.n;
        EXPECT_EQ(buffer.substr(c.n), std::string(8 - c.n, '#'));  // nothing past n written
    }
}

// Two limits apply, n characters of the source and the room in the field. With "ab" in a field of
// 6, one byte is kept for the terminator, so 6 - 1 - 2 = 3 characters fit and the result is
// "abcde" even though n is 10.
TEST(AppendStringN, AppendsAtMostNAndAlwaysTerminatesInsideTheField) {
    struct Case {
        std::string_view src;
        std::size_t n;
        std::size_t fieldSize;
        std::string_view result;
    };
    const Case cases[] = {
        {"cdef", 2, 8, "abcd"},       {"cd", 10, 8, "abcd"},
        {"cdefghij", 10, 6, "abcde"},  // cut to the room left before the terminator
        {"cd", 0, 8, "ab"},           {"cd", 5, 3, "ab"},  // a full field stays as it is
    };
    for (const Case& c : cases) {
        // The explicit length is needed because the literal has a zero inside; without it the
        // string would end after "ab".
        std::string buffer("ab\0#######", 10);
        AppendStringN(std::span(buffer).first(c.fieldSize), c.src, c.n);
        EXPECT_EQ(std::string_view(buffer.c_str()), c.result) << c.src << " " << c.n;
        EXPECT_EQ(buffer.substr(c.fieldSize), std::string(10 - c.fieldSize, '#'));
    }

    // No zero inside the field means no end to append at, so the bytes stay untouched and no
    // terminator is forced in.
    std::string unterminated = "abcd";
    AppendStringN(std::span(unterminated), "xy", 2);
    EXPECT_EQ(unterminated, "abcd");
    AppendStringN(std::span<char>(), "xy", 2);  // no destination: nothing happens
}

// A word ends at a blank or after n characters, whichever comes first, and is then reversed:
// "abcdef" with 4 gives "dcba". Leading blanks are not skipped, so " abc" has an empty first word.
TEST(CopyReversedWord, ReversesTheFirstWordUpToN) {
    EXPECT_EQ(CopyReversedWord("abc def", 10), "cba");
    EXPECT_EQ(CopyReversedWord("abcdef", 4), "dcba");
    EXPECT_EQ(CopyReversedWord(" abc", 5), "");
    EXPECT_EQ(CopyReversedWord("abc", 0), "");
}

// ---- Comparing -----------------------------------------------------------------------------

TEST(CompareStrings, DifferenceOfTheFirstDifferingUnsignedBytes) {
    struct Case {
        std::string_view a;
        std::string_view b;
        int result;
    };
    // The end of a text compares as a zero byte, so "ab" against "abc" gives 0 - 'c'. Callers may
    // rely on the sign; the size is just the byte difference.
    const Case cases[] = {
        {"abc", "abc", 0},
        {"abc", "abd", -1},
        {"ab", "abc", -'c'},
        {"abc", "ab", 'c'},
        {"\xE9", "a", 0xE9 - 'a'},  // unsigned: accented letters sort after
                                    // ASCII
        {"", "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareStrings(c.a, c.b), c.result) << c.a << " / " << c.b;
    }
    // The differing character is the fourth, so a limit of 3 hides it and 4 reveals it. Ending
    // before the limit still counts as a difference, as "ab" against "abc" shows.
    EXPECT_EQ(CompareStringsN("abcx", "abcy", 3), 0);
    EXPECT_LT(CompareStringsN("abcx", "abcy", 4), 0);
    EXPECT_LT(CompareStringsN("ab", "abc", 3), 0);
    EXPECT_EQ(CompareStringsN("a", "b", 0), 0);
}

TEST(CompareNoCase, UpperCasesButDoesNotBitFold) {
    EXPECT_EQ(CompareNoCase("Genesis", "GENESIS"), 0);
    EXPECT_LT(CompareNoCase("gen", "GENESIS"), 0);
    // These two characters differ in the bit 0x20 alone, as a capital and its small letter do.
    // Changing letters only keeps them apart; CompareNoCaseN below treats them as equal.
    EXPECT_NE(CompareNoCase("[", "{"), 0);
    EXPECT_NE(CompareNoCase("\xE9", "\xC9"), 0);  // only ASCII letters change case
}

TEST(NoCaseTests, FileNamePartsIgnoreAsciiCaseOnly) {
    EXPECT_TRUE(EqualsNoCase("Sermon.WMV", "sermon.wmv"));
    EXPECT_FALSE(EqualsNoCase("[a", "{a"));  // no bit folding
    EXPECT_FALSE(EqualsNoCase("ab", "abc"));
    EXPECT_TRUE(StartsWithNoCase("NOTE_kelvorander", "note_"));
    EXPECT_FALSE(StartsWithNoCase("no", "note_"));
    EXPECT_TRUE(EndsWithNoCase("Intro.Wmv", ".wmv"));
    // A suffix longer than the text has to be refused before any position is worked out, since the
    // subtraction of the sizes would wrap.
    EXPECT_FALSE(EndsWithNoCase("wmv", ".wmv"));
    EXPECT_EQ(FindNoCase("My-NOTES", "-note"), 2u);
    EXPECT_EQ(FindNoCase("abc", ""), 0u);
    EXPECT_EQ(FindNoCase("ab", "abc"), std::string_view::npos);
    EXPECT_TRUE(ContainsNoCase("the Daily Bread", "DAILY"));
}

TEST(CompareNoCase, LongTextsCompareOverTheirFirst239Characters) {
    // One character short of the limit, so the next one is the last that is compared: x and X
    // match there, and the A and b behind it are never reached. A result of 0 therefore does not
    // prove that long texts are equal, and even lengths of 5000 and 300 can give it.
    const std::string base(kNoCaseCompareLimit - 1, 'a');
    EXPECT_EQ(CompareNoCase(base + "xA", base + "Xb"), 0);  // differ only at character 240
    EXPECT_NE(CompareNoCase(base + "a", base + "b"), 0);    // differ at character 239
    EXPECT_EQ(CompareNoCase(std::string(5000, 'q'), std::string(300, 'Q')), 0);
}

// Unlike CompareStrings, the result is just -1, 0 or 1. If one text ends within n, the shorter
// sorts lower: "Ge" against "GEN" is -1 at 3, but they would match at 2.
TEST(CompareNoCaseN, BitFoldsAndOrdersTheLongerTextHigher) {
    struct Case {
        std::string_view a;
        std::string_view b;
        std::size_t n;
        int result;
    };
    const Case cases[] = {
        {"Gen", "GENESIS", 3, 0}, {"Ge", "GEN", 3, -1},
        {"GEN", "Ge", 3, 1},      {"Gen", "Gen", 10, 0},  // both end together
        {"abc", "ABD", 2, 0},     {"abc", "ABD", 3, -1},
        {"b", "A", 1, 1},         {"[", "{", 1, 0},  // bit folding makes these equal
        {"\xE9", "a", 1, 1},                         // unsigned bytes
        {"x", "y", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareNoCaseN(c.a, c.b, c.n), c.result) << c.a << " / " << c.b << " " << c.n;
    }
}

// As a signed byte 0xE9 is -23 and sorts below 'a', where CompareNoCaseN puts it above. Data
// ordered by one of the two must not be searched with the other. The count is exact too: neither a
// zero nor the end of a text stops the comparison early.
TEST(CompareBytesNoCase, ExactlyNFoldedSignedBytes) {
    struct Case {
        std::string_view a;
        std::string_view b;
        std::size_t n;
        int result;
    };
    const Case cases[] = {
        {"[x", "{X", 2, 0},
        {"abc", "ABD", 3, -1},
        {"abd", "ABC", 3, 1},
        {"\xE9", "a", 1, -1},  // signed: high bytes sort below ASCII
        {"ab", "ab ", 3, 0},   // the byte past the end is a zero, which folds to a blank
        {std::string_view("a\0b", 3), std::string_view("a\0c", 3), 3, -1},  // zeros not special
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareBytesNoCase(c.a, c.b, c.n), c.result) << c.a << " / " << c.b;
    }
    // Equality without folding: case matters, and a text shorter than n is read as if zeros
    // followed, so "ab" equals "ab" plus a zero but not "abc".
    EXPECT_FALSE(BytesDiffer("abcx", "abcy", 3));
    EXPECT_TRUE(BytesDiffer("abc", "abC", 3));
    EXPECT_TRUE(BytesDiffer("ab", "abc", 3));
    EXPECT_FALSE(BytesDiffer("ab", std::string_view("ab\0", 3), 3));
}

// ---- Searching -----------------------------------------------------------------------------

TEST(FindString, EmptyTextAndEmptyPatternRules) {
    struct Case {
        std::string_view text;
        std::string_view pattern;
        std::size_t exact;
        std::size_t noCase;
    };
    // An empty text is settled before an empty pattern, so nothing is found in "" while "" is
    // found at 0 in "abc". The case-blind search folds bits, which is why "[B" matches "{b" at
    // index 1.
    const Case cases[] = {
        {"", "", npos, npos},
        {"", "a", npos, npos},
        {"abc", "", 0, 0},
        {"In the Beginning", "begin", npos, 7},
        {"In the Beginning", "Begin", 7, 7},
        {"ab", "abc", npos, npos},
        {"ab", "ab ", npos, npos},  // a match may not run into the end of the text
        {"a{b", "[B", npos, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindString(c.text, c.pattern), c.exact) << c.text << " / " << c.pattern;
        EXPECT_EQ(FindStringNoCase(c.text, c.pattern), c.noCase) << c.text << " / " << c.pattern;
    }
    EXPECT_EQ(FindChar("a:b:c", ':'), 1u);
    EXPECT_EQ(FindChar("abc", 'x'), npos);
    // The view does hold a zero at index 2, yet it is not reported: zero can't be searched for.
    EXPECT_EQ(FindChar(std::string_view("ab\0", 3), '\0'), npos);
}

// ---- Editing in place ----------------------------------------------------------------------

TEST(TrimBlanks, LeadingRunsOf200OrMoreAndBlankTextsStay) {
    struct Case {
        std::string text;
        std::string leading;
        std::string trailing;
    };
    // The two trims are not mirror images. The leading one gives up at 200 blanks and on a text
    // made of blanks alone; the trailing one empties such a text. So 199 blanks before x go, and
    // 200 stay.
    const Case cases[] = {
        {"  ab  ", "ab  ", "  ab"},
        {"ab", "ab", "ab"},
        {"    ", "    ", ""},
        {"", "", ""},
        {std::string(199, ' ') + "x", "x", std::string(199, ' ') + "x"},
        {std::string(200, ' ') + "x", std::string(200, ' ') + "x", std::string(200, ' ') + "x"},
        {std::string(250, ' ') + "x ", std::string(250, ' ') + "x ", std::string(250, ' ') + "x"},
    };
    for (const Case& c : cases) {
        // Both functions edit their argument, so each works on a fresh copy of the case.
        std::string leading = c.text;
        TrimLeadingBlanks(leading);
        EXPECT_EQ(leading, c.leading) << c.text.size();
        std::string trailing = c.text;
        TrimTrailingBlanks(trailing);
        EXPECT_EQ(trailing, c.trailing) << c.text.size();
    }
}

TEST(EditInPlace, RemoveCharAndCaseChanges) {
    std::string text = "a,b,c,d";
    // The number is a limit on removals: 2 takes the first two commas and leaves the third. The
    // later call allows 5 and simply finds one.
    RemoveChar(text, ',', 2);
    EXPECT_EQ(text, "abc,d");
    RemoveChar(text, ',', 5);
    EXPECT_EQ(text, "abcd");

    // The two high bytes are a small and a capital accented letter in Latin-1; they must pass
    // through both conversions unchanged.
    std::string mixed = "abc-XYZ\xE9\xC9";
    ToUpperString(mixed);
    EXPECT_EQ(mixed, "ABC-XYZ\xE9\xC9");
    ToLowerString(mixed);
    EXPECT_EQ(mixed, "abc-xyz\xE9\xC9");

    // Holds all eight characters that the punctuation test further down accepts. They vanish
    // without leaving a blank, so the numbers of 1:1+2-3 run together as 1123, while real blanks
    // stay.
    std::string query = "In [the] beginning, God: 1:1+2-3;x.";
    UpperCaseDropPunctuation(query);
    EXPECT_EQ(query, "IN THE BEGINNING GOD 1123X");
}

// After a replacement the search goes on one character past the start of the match. In "a   b" the
// first two blanks become one, giving "a  b", and the search resumes at index 2, where " b" holds
// no pair. The loop also ends once the count is no smaller than the length still ahead: in "a,,,,"
// two replacements leave two characters, so the last commas stay.
TEST(ReplaceSubstring, ResumesInsideTheReplacementAndStopsByTheRemainingLength) {
    struct Case {
        std::string text;
        std::string_view pattern;
        std::string_view replacement;
        std::string result;
        std::size_t count;
    };
    // A count of 0 covers both a pattern that was not found and a request that was refused, so it
    // does not tell the two apart.
    const Case cases[] = {
        {"a   b", "  ", " ", "a  b", 1},   // three blanks become two
        {"a    b", "  ", " ", "a  b", 2},  // four blanks too: the count met the rest
        {"x, y, z", ", ", ",", "x,y,z", 2},
        {"a,,,,", ",", ";", "a;;,,", 2},    // stops once the count reaches the rest's length
        {"a,,bcde", ",", "", "a,bcde", 1},  // the resumed search skips the next character
        {"a,", ",", "", "a", 1},            // resuming past the end stops cleanly
        {"abc", "b", "b", "abc", 0},        // equal pattern and replacement
        {"", "a", "", "", 0},
        {"abc", "x", "", "abc", 0},
        {"abc", "b", "xyz", "abc", 0},  // a longer replacement is refused
        {"abc", "", "", "abc", 0},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(ReplaceSubstring(text, c.pattern, c.replacement), c.count) << c.text;
        EXPECT_EQ(text, c.result) << c.text;
    }

    // A single pass does not collapse a run of blanks: three become two, and another pass is
    // needed to reach one.
    std::string twice = "a   b";
    ReplaceSubstring(twice, "  ", " ");
    ReplaceSubstring(twice, "  ", " ");
    EXPECT_EQ(twice, "a b");
}

TEST(SqueezeBlanksBeforeNumber, RemovesBlanksUpToTheFirstNumber) {
    struct Case {
        std::string text;
        std::string result;
    };
    // Blanks go until a digit is met at index 2 or later, with indexes counted in the already
    // shortened text. In "Gen 1 2" the 1 lands at index 3 and ends the walk, so the blank after it
    // stays. The cut to 50 comes before the squeezing: "Gen 1" plus 45 x is 50 characters, and
    // losing one blank leaves 49.
    const Case cases[] = {
        {"1 John 3:16", "1John3:16"},
        {"Song of Songs 2", "SongofSongs2"},
        {"Gen 1 2", "Gen1 2"},
        {"1 2 3", "123"},  // digits before index 2 do not stop the walk
        {"  ", ""},
        {"", ""},
        // The walk ends at index 30; later blanks stay.
        {std::string(29, 'a') + " b c", std::string(29, 'a') + "b c"},
        // The text is cut to 50 characters.
        {"Gen 1" + std::string(60, 'x'), "Gen1" + std::string(45, 'x')},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        SqueezeBlanksBeforeNumber(text);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

// ---- Character classes ---------------------------------------------------------------------

TEST(CharacterClasses, DelimitersAndPunctuation) {
    for (const char c : std::string_view(" !()+,-.:;?[]")) {
        EXPECT_TRUE(IsDelimiterChar(c)) << c;
    }
    // A subset of the delimiters above: blank, question mark, exclamation mark and round brackets
    // separate words but are not punctuation here.
    for (const char c : std::string_view("+,-.:;[]")) {
        EXPECT_TRUE(IsPunctuationChar(c)) << c;
    }
    for (const char c : std::string_view("a0{}'\"/\t")) {
        EXPECT_FALSE(IsDelimiterChar(c)) << c;
        EXPECT_FALSE(IsPunctuationChar(c)) << c;
    }
    // Zero needs its own check, because a lookup with strchr in a list of characters would match
    // the list's terminator.
    EXPECT_FALSE(IsDelimiterChar('\0'));
    EXPECT_FALSE(IsPunctuationChar('\0'));
    EXPECT_FALSE(IsPunctuationChar('?'));
    EXPECT_FALSE(IsPunctuationChar(' '));
    EXPECT_EQ(ToUpperChar('q'), 'Q');
    // '{' comes right after 'z', and '@' right before 'A', so these catch a range test that is off
    // by one.
    EXPECT_EQ(ToUpperChar('{'), '{');
    EXPECT_EQ(ToLowerChar('Q'), 'q');
    EXPECT_EQ(ToLowerChar('@'), '@');
}

TEST(CharacterClasses, TextTests) {
    struct Case {
        std::string_view text;
        bool startsWithDigit;
        bool digitsAndBlanks;
        bool containsDigit;
        bool allDigits;
    };
    // An empty text passes both "all" tests, since no character breaks them; a caller that needs a
    // number must also ask for a digit. Blanks are not skipped at the start, so " 12" does not
    // start with a digit.
    const Case cases[] = {
        {"", false, true, false, true},       {"123", true, true, true, true},
        {"1 2", true, true, true, false},     {" 12", false, true, true, false},
        {"Gen 1", false, false, true, false}, {"abc", false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StartsWithDigit(c.text), c.startsWithDigit) << c.text;
        EXPECT_EQ(IsDigitsAndBlanks(c.text), c.digitsAndBlanks) << c.text;
        EXPECT_EQ(ContainsDigit(c.text), c.containsDigit) << c.text;
        EXPECT_EQ(IsAllDigits(c.text), c.allDigits) << c.text;
    }
}

// ---- Numbers -------------------------------------------------------------------------------

TEST(ParseDecimal, SkipsBlanksOnlyAndReportsWhetherADigitWasRead) {
    struct Case {
        std::string_view text;
        std::uint32_t value;
        bool ok;
    };
    // Reading stops at the first character that is no digit, so "42abc" is 42. Tabs and signs are
    // not skipped and make the text fail. Values above the 32-bit range stay at the maximum and
    // still count as read.
    const Case cases[] = {
        {" 42abc", 42, true},
        {"x42", 0, false},
        {"", 0, false},
        {"   ", 0, false},
        {"\t7", 0, false},
        {"-5", 0, false},
        {"0", 0, true},
        {"4294967295", UINT32_MAX, true},
        {"4294967296", UINT32_MAX, true},  // an overlong number does not wrap to a small one
        {"99999999999", UINT32_MAX, true},
    };
    for (const Case& c : cases) {
        // Starts as the opposite of the expected answer, so the check fails if the function leaves
        // it unwritten.
        bool ok = !c.ok;
        EXPECT_EQ(ParseDecimal(c.text, &ok), c.value) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
    EXPECT_EQ(ParseDecimal("12"), 12u);  // ok is optional
}

TEST(ParseDecimal, TrimmedFormEditsTheText) {
    std::string text = "  42  ";
    bool ok = false;
    EXPECT_EQ(ParseDecimalTrimmed(text, &ok), 42u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(text, "42");

    // The text is trimmed even when no number can be read from it.
    std::string word = " x1 ";
    EXPECT_EQ(ParseDecimalTrimmed(word, &ok), 0u);
    EXPECT_FALSE(ok);
    EXPECT_EQ(word, "x1");
}

// A run worth zero is passed over: "a00b7" skips 00 and gives 7. A result of 0 thus means either
// no digits or nothing but zeros.
TEST(ParseFirstNumber, FirstRunOfDigitsThatIsNotZero) {
    struct Case {
        std::string_view text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"x42", 42}, {"Gen 3:16", 3}, {"a00b7", 7}, {"007", 7}, {"none", 0}, {"0 0", 0}, {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseFirstNumber(c.text), c.value) << c.text;
    }
}

TEST(ParseDottedTriple, SplitsAtTheFirstTwoDotsWithinThirtyCharacters) {
    using Triple = std::array<std::uint32_t, 3>;
    struct Case {
        std::string text;
        Triple value;
    };
    // A missing or empty part is 0 and the rest still counts, as in "..5". A first or second part
    // with foreign characters, even a trailing blank, voids the whole triple, whereas the last
    // part may have text after its digits. In the long case the second dot is at index 30, just
    // outside the first 30 characters, so the 5 is lost.
    const Case cases[] = {
        {"43.3.16", {43, 3, 16}},
        {"1.2.3.4", {1, 2, 3}},
        {"1.2.3abc", {1, 2, 3}},
        {"12", {12, 0, 0}},
        {"..5", {0, 0, 5}},
        {"a.1.2", {0, 0, 0}},
        {"1.x.2", {0, 0, 0}},
        {"1 .2.3", {0, 0, 0}},
        {"1." + std::string(28, '0') + ".5", {1, 0, 0}},  // the second dot lies past 30
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDottedTriple(c.text), c.value) << c.text;
    }
}

TEST(ParsePackedNumber, DottedNumbersDecimalsOrFourCharacters) {
    struct Case {
        std::string_view text;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"1.2.3.4", 16909060},
        {"1.2", 0x01020000},
        {"1..3", 0x01000300},
        {"1.2.3.4.5", 0x01020304},
        {"2.300", (2u * 256 + 300) * 65536},  // the arithmetic packing, as note keys rely on
        {"1234", 1234},
        {"BIBL", 0x6269626C},  // 'b' 'i' 'b' 'l'
        {"Ab", 0x61620000},
        {"notes", 0x6E6F7465},
        {"", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParsePackedNumber(c.text), c.value) << c.text;
    }
}

TEST(FormatInteger, SignedDecimal) {
    EXPECT_EQ(FormatInteger(0), "0");
    EXPECT_EQ(FormatInteger(-5), "-5");
    EXPECT_EQ(FormatInteger(INT_MAX), "2147483647");
    // The smallest int has no positive counterpart, so a conversion that first negates the value
    // would overflow here.
    EXPECT_EQ(FormatInteger(INT_MIN), "-2147483648");
}

// ---- Splitting -----------------------------------------------------------------------------

std::vector<std::string> AllPieces(TokenSplitter& splitter, std::string_view separator) {
    std::vector<std::string> pieces;
    // The loop ends on an empty optional, not on an empty piece; pieces of length zero are
    // collected like others.
    while (const auto piece = splitter.Next(separator)) {
        pieces.emplace_back(*piece);
    }
    return pieces;
}

TEST(TokenSplitter, PiecesAtAWholeSeparatorString) {
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        std::string_view separator;
        Pieces pieces;
    };
    // Separators split even where nothing stands between or after them, so "a." gives a second,
    // empty piece and "" gives one empty piece. In the long case 100 characters and the blank
    // leave room for 19 of the 30 y.
    const Case cases[] = {
        {"1.2..3", ".", {"1", "2", "", "3"}},
        {"a, b,c", ", ", {"a", "b,c"}},
        {"a.", ".", {"a", ""}},
        {"", ".", {""}},
        {"a.b", "", {"a.b"}},  // an empty separator does not split
        {std::string(100, 'x') + " " + std::string(30, 'y'),
         " ",
         {std::string(100, 'x'), std::string(19, 'y')}},  // the copy holds 120 characters
    };
    for (const Case& c : cases) {
        TokenSplitter splitter(c.text);
        EXPECT_EQ(AllPieces(splitter, c.separator), c.pieces) << c.text;
        EXPECT_FALSE(splitter.Next(c.separator));  // stays finished
    }
}

TEST(TokenSplitter, SplittersAreIndependentAndRestartable) {
    // Without a text the splitter is already finished, which differs from a splitter on "", whose
    // first piece is empty.
    TokenSplitter none;
    EXPECT_FALSE(none.Next(" "));

    // Advanced in turns to prove that each keeps its own position; with the shared position of
    // strtok the inner split would break the outer one.
    TokenSplitter outer("a b c");
    TokenSplitter inner("1.2");
    EXPECT_EQ(outer.Next(" "), "a");
    EXPECT_EQ(inner.Next("."), "1");
    EXPECT_EQ(outer.Next(" "), "b");
    EXPECT_EQ(inner.Next("."), "2");
    EXPECT_EQ(outer.Next(" "), "c");

    // Start gives a finished splitter a new text and clears its finished state.
    outer.Start("x|y");
    EXPECT_EQ(outer.Next("|"), "x");
    EXPECT_EQ(outer.Next(" "), "y");  // each call names its separator
    EXPECT_FALSE(outer.Next("|"));
}

// ---- String resources ----------------------------------------------------------------------

class ResourceStrings : public ::testing::Test {
protected:
    // The table is installed by address and is a member of the fixture, so TearDown has to take it
    // out before the fixture is destroyed.
    void SetUp() override { platform::SetStringTable(&table_); }
    void TearDown() override { platform::SetStringTable(nullptr); }

    // Number 99 is left out on purpose and stands for a missing resource in the tests.
    platform::StringTable table_{
        {1, u"Small|Medium|Large"},     {2, u""},      {3, u"Caf\u00E9 \u05D0"},
        {4, std::u16string(300, u'z')}, {5, u"a||b|"},
    };
};

TEST_F(ResourceStrings, LoadsTextsAndConvertsThemTo8Bit) {
    EXPECT_EQ(LoadResourceString(1), u"Small|Medium|Large");
    EXPECT_EQ(LoadResourceString(99), u"");
    // The accented letter has an 8-bit code, 0xE9; the Hebrew letter has none and becomes a
    // question mark.
    EXPECT_EQ(LoadResourceStringMultiByte(3), "Caf\xE9 ?");
    // The stored text of 300 characters is longer than the limit, so it is cut without an error.
    EXPECT_EQ(LoadResourceStringMultiByte(4), std::string(kResourceMultiByteLimit, 'z'));
    EXPECT_EQ(LoadResourceStringMultiByte(99), "");
}

TEST_F(ResourceStrings, ListsSplitAtBarsIntoSlotsOfAWidth) {
    using Items = std::vector<std::u16string>;
    struct Case {
        std::uint32_t id;
        std::size_t count;
        std::size_t width;
        Items items;
    };
    // The width includes a terminator: 4 keeps three characters of each item and 1 keeps none,
    // though the items still exist. The count caps the number of items but does not pad, so
    // "a||b|" gives four when nine are allowed. A missing or empty resource yields one empty item,
    // while a zero count or width yields no items.
    const Case cases[] = {
        {1, 3, 4, {u"Sma", u"Med", u"Lar"}},
        {1, 3, 20, {u"Small", u"Medium", u"Large"}},
        {1, 2, 20, {u"Small", u"Medium"}},
        {1, 3, 1, {u"", u"", u""}},
        {2, 3, 4, {u""}},
        {99, 3, 4, {u""}},
        {5, 9, 4, {u"a", u"", u"b", u""}},
        {1, 0, 4, {}},
        {1, 3, 0, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadResourceStringList(c.id, c.count, c.width), c.items)
            << c.id << " " << c.count << " " << c.width;
    }
}

// ---- Dates ---------------------------------------------------------------------------------

TEST(FormatMonthDay, MonthNameBlankAndDay) {
    struct Case {
        int month;
        int day;
        bool withDay;
        std::string_view text;
    };
    // The blank is written in all cases, so "Mar " ends with one when the day is left out. A month
    // outside 1 to 12 has an empty name and is not an error, which leaves " 2".
    const Case cases[] = {
        {1, 5, true, "Jan 5"}, {12, 31, true, "Dec 31"}, {3, 7, false, "Mar "},
        {0, 2, true, " 2"},    {13, 2, false, " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatMonthDay(c.month, c.day, c.withDay), c.text) << c.month << " " << c.day;
    }
}

}  // namespace
}  // namespace kel
