/*
 * Checks that the text functions choose Greek or Hebrew handling by language number, leaving text
 * of the other languages tried unchanged, and checks the digit label table.
 */
#include "content/script/script_text.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(ConvertFontText, ConvertsByLanguage) {
    struct Case {
        int language;
        std::string_view text;
        std::string_view result;
    };
    const Case cases[] = {
        {kLanguageGreek, "lo\x93gos", "lovgos"},
        {kLanguageHebrew, "Mo\xA5", "<u^"},
        {1, "lo\x93gos", "lo\x93gos"},
        {0, "Mo\xA5", "Mo\xA5"},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        ConvertFontText(text, c.language);
        EXPECT_EQ(text, c.result) << c.language;
    }
}

// Greek needs both steps: 0xC5 is an accent byte with no substitute, and / is a substitute but no
// accent byte. Hebrew drops the points alone, so its / stays.
TEST(StripDiacritics, RemovesAccentsOrPointsByLanguage) {
    struct Case {
        int language;
        std::string_view text;
        std::string_view result;
    };
    const Case cases[] = {
        // Greek: the substitutes (among them the letters j, J, v and V), then the accent bytes.
        {kLanguageGreek, "lo/go\x93s\xC5 kai!", "logos kai"},
        {kLanguageGreek, "jJvVa\xA0", "a\xA0"},
        {kLanguageHebrew,
         "b\xA5r\xAA"
         "a/\xA0",
         "bra/\xA0"},
        {1, "lo/go\x93s", "lo/go\x93s"},
    };
    for (const Case& c : cases) {
        std::string text(c.text);
        StripDiacritics(text, c.language);
        EXPECT_EQ(text, c.result) << c.text;
    }
}

// A letter label is worth its character code plus 36, so A gives 65 + 36 = 101, well above the
// label 10. The last entry is 15; past it the label is empty and the value 0.
TEST(DigitLabels, LabelsAndValuesStopAtTheTableEnd) {
    struct Case {
        std::size_t n;
        std::string_view label;
        int value;
    };
    const Case cases[] = {
        {0, "A", 'A' + 36}, {1, "1", 1},         {3, "3", 3}, {4, "B", 'B' + 36}, {13, "9", 9},
        {14, "10", 10},     {15, "F", 'F' + 36}, {16, "", 0}, {1000, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DigitLabel(c.n), c.label) << c.n;
        EXPECT_EQ(DigitValue(c.n), c.value) << c.n;
    }
}

}  // namespace
}  // namespace kel
