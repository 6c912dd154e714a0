#include "content/script/hebrew_text.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

char B(unsigned value) { return static_cast<char>(value); }

TEST(ConvertHebrewFontText, ConvertsStoredTextToItsDisplayForm) {
    struct Case {
        std::string_view text;
        std::string_view display;
    };
    const Case cases[] = {
        // Word-start letters (the end of a word stored right to left) become final forms.
        {"Kab", "iab"},
        {"Mab Nab_Pab Xab", "<ab /ab-[ab Jab"},
        {"aK aM", "aK aM"},  // elsewhere they stay
        {"_K", "-i"},
        {"o{a}_", "u,a,-"},
        {"a\xA5\xA8\xB6\xA9\xAD\xB3\xB9\xB7\xB8\xAA\xBA\xC7", "a^*#@!)%&$(=?"},
        // The dagesh is taken out and makes the letter before it upper case where it can.
        {"d\x9F"
         "a",
         "Da"},
        {"b\x9F"
         "a",
         "ba"},
        {"K\x9F", "I"},
        {"ab\x9F\x9F", "ab"},
        {"\x9F"
         "a",
         "-a"},  // at the first position it stays a point
        // Points without a display form.
        {"a\xC5"
         "b\xA0\xFF",
         "a-b\xA0-"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        ConvertHebrewFontText(text);
        EXPECT_EQ(text, c.display) << c.text;
    }
}

TEST(HebrewText, PointsAndTheirAsciiSubstitutes) {
    EXPECT_FALSE(IsHebrewPoint('a'));
    EXPECT_FALSE(IsHebrewPoint(B(128)));
    EXPECT_TRUE(IsHebrewPoint(B(129)));
    EXPECT_FALSE(IsHebrewPoint(B(160)));
    EXPECT_TRUE(IsHebrewPoint(B(0x9F)));

    const std::pair<unsigned, unsigned> cases[] = {
        {0xA5, '^'},  {0xA8, '*'}, {0xA9, '@'},  {0xAA, '('},        {0xAD, '!'},
        {0xB3, ')'},  {0xB6, '#'}, {0xB7, '&'},  {0xB8, '$'},        {0xB9, '%'},
        {0xBA, '='},  {'{', '{'},  {'}', '}'},   {0xA0, 0xA0},       {0xC6, 0xC6},
        {0xC7, 0xC7}, {'a', 'a'},  {0x80, 0x80}, {0x81, 0x81 - 100}, {0xFF, 0xFF - 100},
    };
    for (const auto& [from, to] : cases) {
        EXPECT_EQ(HebrewPointToAscii(B(from)), B(to)) << from;
    }
}

}  // namespace
}  // namespace kel
