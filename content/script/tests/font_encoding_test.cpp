#include "content/script/font_encoding.h"

#include <gtest/gtest.h>

#include "content/script/greek_accents.h"
#include "content/script/hebrew_text.h"
#include "content/script/script_word_order.h"

namespace kel {
namespace {

constexpr FontEncoding kGreekFaces[] = {FontEncoding::kGreek, FontEncoding::kSpGreek,
                                        FontEncoding::kEzGreek};
constexpr FontEncoding kHebrewFaces[] = {FontEncoding::kHebrew, FontEncoding::kSpHebrew,
                                         FontEncoding::kEzHebrew};

TEST(FontTextToUnicode, GreekLetters) {
    for (const FontEncoding face : kGreekFaces) {
        EXPECT_EQ(FontTextToUnicode(face, kGreekAlphabetOrder), u"αβγδεζηθικλμνξοπρςστυφχψω");
        EXPECT_EQ(FontTextToUnicode(face, "ABGDEZHQIKLMNXOPRSTUFCYW"), u"ΑΒΓΔΕΖΗΘΙΚΛΜΝΞΟΠΡΣΤΥΦΧΨΩ");
        EXPECT_EQ(FontTextToUnicode(face, "logo\xA7, 12.;"), u"λογος, 12.;");
    }
}

TEST(FontTextToUnicode, GreekAccentsAfterALetterCombineWithIt) {
    struct Case {
        std::string_view text;
        std::u16string_view unicode;
    };
    const Case cases[] = {
        {"lo\x93gos", u"λο\u0301γοσ"},  // "s" is the medial sigma
        {"a\xA6", u"α\u0313\u0301"},
        {"a\xA2n", u"α\u0314\u0301ν"},
        {"w\xDA\xB0", u"ω\u0342\u0345"},  // marks after marks stay on the letter
        {"e\xC0", u"ε\u0300"},
        {" \xAE"
         "A",
         u" \u1FFEΑ"},  // before a capital: a spacing breathing
        {"\xEE", u"\u1FBF"},
        {"\x93", u"\u1FFD"},
        {"\xE9", u"é"},  // a byte without a Greek meaning
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontTextToUnicode(FontEncoding::kSpGreek, c.text), c.unicode) << c.text;
    }
}

// A substitute means what its font byte means, so text maps the same before and after
// GreekFontBytesToMarks.
TEST(FontTextToUnicode, GreekSubstitutesMeanTheirFontBytes) {
    for (const GreekAccentPair& pair : kGreekAccentPairs) {
        const std::string withFontByte = {'a', static_cast<char>(pair.fontByte)};
        const std::string withSubstitute = {'a', pair.substitute};
        const std::u16string unicode = FontTextToUnicode(FontEncoding::kSpGreek, withFontByte);
        EXPECT_GT(unicode.size(), 1u) << pair.substitute;
        EXPECT_EQ(unicode.substr(0, 1), u"α");
        EXPECT_GE(unicode[1], 0x0300) << pair.substitute;  // combining marks
        EXPECT_LE(unicode[1], 0x036F) << pair.substitute;
        EXPECT_EQ(FontTextToUnicode(FontEncoding::kGreek, withSubstitute), unicode)
            << pair.substitute;
    }
    std::string stored = "a\xA6nqrwpo\x93s";
    const std::u16string before = FontTextToUnicode(FontEncoding::kGreek, stored);
    GreekFontBytesToMarks(stored);
    EXPECT_EQ(FontTextToUnicode(FontEncoding::kGreek, stored), before);
}

TEST(FontTextToUnicode, HebrewLetters) {
    for (const FontEncoding face : kHebrewFaces) {
        EXPECT_EQ(FontTextToUnicode(face, "abgdhwzjfyklmnsuopxqrt"), u"אבגדהוזחטיכלמנסעעפצקרת");
        EXPECT_EQ(FontTextToUnicode(face, "cv"), u"ש\u05C2ש\u05C1");
        EXPECT_EQ(FontTextToUnicode(face, "i</[J"), u"ךםןףץ");  // the final letters
        EXPECT_EQ(FontTextToUnicode(face, "BKTI"), u"ב\u05BCכ\u05BCת\u05BCך\u05BC");
        EXPECT_EQ(FontTextToUnicode(face, "a-b"), u"א\u05BEב");
    }
}

TEST(FontTextToUnicode, HebrewPointsFollowTheirLetter) {
    // The display substitutes and the point bytes of stored text give the same marks.
    const std::string substitutes = "!@#$%^&*()=?";
    const std::string bytes = "\xAD\xA9\xB6\xB8\xB9\xA5\xB7\xA8\xAA\xB3\xBA\xC7";
    const std::u16string marks =
        u"\u05B0\u05B1\u05B2\u05B3\u05B4\u05B5\u05B6\u05B7\u05B8\u05B9"
        u"\u05BB\u05BD";
    EXPECT_EQ(FontTextToUnicode(FontEncoding::kSpHebrew, "b" + substitutes), u"ב" + marks);
    EXPECT_EQ(FontTextToUnicode(FontEncoding::kSpHebrew, "b" + bytes), u"ב" + marks);
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {  // C7 becomes "?" only for display
        EXPECT_EQ(HebrewPointToAscii(bytes[i]), substitutes[i]) << i;
    }
    EXPECT_EQ(FontTextToUnicode(FontEncoding::kSpHebrew, "d\x9F"), u"ד\u05BC");
    EXPECT_EQ(FontTextToUnicode(FontEncoding::kSpHebrew, "d\xC5\xA0"), u"ד\u00A0");
}

// A stored word goes through the display conversion and keeps the font's visual order:
// shalom, stored right to left.
TEST(FontTextToUnicode, HebrewDisplayFormOfAStoredWord) {
    std::string text = "Mw\xB3lv\xAA";
    ConvertHebrewFontText(text);
    EXPECT_EQ(text, "<w)lv(");
    EXPECT_EQ(FontTextToUnicode(FontEncoding::kEzHebrew, text), u"םו\u05B9לש\u05C1\u05B8");
}

TEST(FontTextToUnicode, TransliterationIsWindows1252) {
    EXPECT_EQ(FontTextToUnicode(FontEncoding::kSpTrans, "sh\xE2l\xF4m \x80\x93"),
              u"sh\u00E2l\u00F4m \u20AC\u201C");
}

}  // namespace
}  // namespace kel
