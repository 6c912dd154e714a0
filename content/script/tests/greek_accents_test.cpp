/*
 * Checks the conversions between the accent bytes of the Greek font and their one-character
 * substitutes, and the functions that remove, fix, spell out or count them. Several substitutes
 * may share a font byte, so going to the byte and back can change the character.
 * GreekFontToMarkNotation uses a separate notation in which one byte may become two characters.
 */
#include "content/script/greek_accents.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

// A plain char may be signed, and would then not compare equal to an int such as 0xA6 without this
// cast.
char B(unsigned value) { return static_cast<char>(value); }

TEST(GreekAccents, ALookUpFromAFontByteTakesTheFirstPair) {
    EXPECT_EQ(GreekMarkToFontByte('!'), B(0xA6));
    EXPECT_EQ(GreekFontByteToMark(B(0xA6)), '[');
    const std::pair<unsigned, char> firsts[] = {
        {0xA3, ']'}, {0xA5, '\\'}, {0xA2, '{'}, {0xA4, '}'},  {0xB0, '|'}, {0xEF, '&'}, {0xEE, '*'},
        {0xAF, '/'}, {0xAE, 'J'},  {0xCE, 'j'}, {0xDA, '\''}, {0x93, 'v'}, {0xC0, 'V'},
    };
    for (const auto& [font, mark] : firsts) {
        EXPECT_EQ(GreekFontByteToMark(B(font)), mark) << font;
    }
    // Every substitute, aliases too, has a font byte that leads back to a substitute of it.
    for (const GreekAccentPair& pair : kGreekAccentPairs) {
        EXPECT_EQ(GreekMarkToFontByte(pair.substitute), B(pair.fontByte)) << pair.substitute;
    }
    // A zero character means that no pair was found.
    EXPECT_EQ(GreekMarkToFontByte('a'), '\0');
    EXPECT_EQ(GreekMarkToFontByte('\0'), '\0');
    EXPECT_EQ(GreekFontByteToMark('a'), '\0');
    EXPECT_EQ(GreekFontByteToMark(B(0xA0)), '\0');
}

TEST(GreekAccents, TextConvertsBothWaysInPlace) {
    std::string text = "a/b!c^d";
    GreekMarksToFontBytes(text);
    // The literals are split because b, c and d are hex digits and would otherwise be taken into
    // the escape before them.
    EXPECT_EQ(text,
              "a\xAF"
              "b\xA6"
              "c\xA5"
              "d");
    GreekFontBytesToMarks(text);
    EXPECT_EQ(text, "a/b[c\\d");  // the aliases come back as the first substitutes
    std::string plain = "logos \xA0\xFF";
    GreekFontBytesToMarks(plain);
    EXPECT_EQ(plain, "logos \xA0\xFF");
}

// This test is wider than the pair table: 0xFF is an accent here, yet GreekFontBytesToMarks leaves
// it as it is.
TEST(GreekAccents, AccentsAreTheBytesAbove128Except160) {
    EXPECT_FALSE(IsGreekAccent('a'));
    EXPECT_FALSE(IsGreekAccent(B(128)));
    EXPECT_TRUE(IsGreekAccent(B(129)));
    EXPECT_FALSE(IsGreekAccent(B(160)));
    EXPECT_TRUE(IsGreekAccent(B(255)));
}

TEST(GreekAccents, RemovingFontBytesOrSubstitutesClosesUpTheText) {
    std::string text =
        "a\xAF"
        "b\x93"
        "c\xA0\xC5";
    RemoveGreekFontBytes(text);
    EXPECT_EQ(text, "abc\xA0\xC5");  // A0 and C5 are not in the pair table
    std::string marks = "lo/go!s%, ok";
    RemoveGreekSubstitutes(marks);
    EXPECT_EQ(marks, "logos, ok");
}

TEST(GreekAccents, SubstituteFix) {
    EXPECT_EQ(GreekSubstituteFix('"', false), B(0xA7));
    EXPECT_EQ(GreekSubstituteFix('"', true), B(0xA7));
    EXPECT_EQ(GreekSubstituteFix(B(0xAE), false), B(0xAE));
    // With the flag set some answers differ from GreekFontByteToMark: 0x93 gives / here and v
    // there, 0xDA gives v here and ' there.
    const std::pair<unsigned, char> fixes[] = {
        {0xAE, 'J'},  {0xCE, 'j'}, {0xDA, 'v'},     {0x93, '/'},
        {0xC0, '\\'}, {'a', 'a'},  {0xA6, B(0xA6)},
    };
    for (const auto& [from, to] : fixes) {
        EXPECT_EQ(GreekSubstituteFix(B(from), true), to) << from;
    }
}

// 0xA6 becomes *v and 0xA2 becomes Jv, while 0x93 gives a single v and 0xCE a single *.
TEST(GreekFontToMarkNotation, SpellsCombinedMarksOut) {
    std::string text =
        "a\xEF"
        "b\xA6"
        "c\xCE"
        "d\xA5"
        "e\xA2"
        "f\x93";
    GreekFontToMarkNotation(text, 100);
    EXPECT_EQ(text, "aJb*vc*d*'eJvfv");
}

std::string Repeat(std::string_view piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) {
        s += piece;
    }
    return s;
}

// The notation may be twice as long as the text: it never grows past the room it is given.
TEST(GreekFontToMarkNotation, StaysWithinTheGivenLength) {
    struct Case {
        std::string text;
        std::size_t maxLength;
        std::string result;
    };
    // The limit counts characters read, not written, so 80 accents give two characters for each of
    // the first kMarkNotationLimit. For these cases to hold the constant must lie between 40 and
    // 80.
    const Case cases[] = {
        {Repeat("\xA6", 40), 200, Repeat("*v", 40)},
        {Repeat("\xA6", 40), 79, Repeat("*v", 39) + "*"},  // cut inside an expansion
        {"a\xA6"
         "b",
         0, ""},
        // Only the first kMarkNotationLimit characters are converted.
        {Repeat("a", 100), 200, Repeat("a", kMarkNotationLimit)},
        {Repeat("\xA5", 80), 1000, Repeat("*'", kMarkNotationLimit)},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        GreekFontToMarkNotation(text, c.maxLength);
        EXPECT_EQ(text, c.result) << c.maxLength;
        EXPECT_LE(text.size(), c.maxLength);
    }
}

TEST(CountAccentsNotAfterBlank, CountsOnlyAccentsThatFollowSomethingElse) {
    // The first position counts although nothing precedes it; position 4 follows a blank, and 0xA0
    // at position 7 is no accent. A length past the end counts the whole text.
    const std::string text =
        "\x93"
        "a\x93 \x93"
        "b\x93\xA0";
    EXPECT_EQ(CountAccentsNotAfterBlank(text, text.size()), 3u);  // positions 0, 2 and 6
    EXPECT_EQ(CountAccentsNotAfterBlank(text, 3), 2u);
    EXPECT_EQ(CountAccentsNotAfterBlank(text, 0), 0u);
    EXPECT_EQ(CountAccentsNotAfterBlank(text, 1000), 3u);
}

}  // namespace
}  // namespace kel
