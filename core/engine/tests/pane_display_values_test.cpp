/*
 * Checks how a pane's stored display texts become numbers: colour triplets, font texts with their
 * limits and slot defaults, and the red-letter choices. The parsers are called directly, with no
 * engine or pane behind them. Font quality is passed in by reference and starts at 5, so a test
 * can tell a parsed quality from one left alone.
 */
#include "core/engine/pane_display_values.h"

#include <gtest/gtest.h>

#include "core/engine/red_letter_colors.h"

namespace kel {
namespace {

TEST(PaneDisplayValuesTest, ColourTriplets) {
    struct Case {
        const char* text;
        std::uint32_t rgb;
    };
    // The first number lands in the lowest byte, so 10,20,30 gives 0x1E140A. Parts keep their low
    // eight bits: 256, 257 and 511 become 0, 1 and 255. A part that is no number counts as 0, but
    // a missing part makes the whole colour 0.
    for (const Case& c :
         {Case{"10,20,30", 0x1E140A}, Case{"256,257,511", 0xFF0100}, Case{" 1, 2, 3", 0x030201},
          Case{"1,2", 0}, Case{"", 0}, Case{"x,2,3", 0x030200}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseColorTriplet(c.text), c.rgb);
    }
}

TEST(PaneDisplayValuesTest, EqualOrEmptyColoursAreBlackOnWhite) {
    std::uint16_t quality = 5;
    for (const auto& [text, back] : {std::pair{"", ""}, std::pair{"7,7,7", "7,7,7"}}) {
        PaneDisplayTexts texts;
        texts.textColor = text;
        texts.backColor = back;
        const PaneDisplayValues values = PaneDisplayValues::Parse(texts, quality);
        EXPECT_EQ(values.textColor, 0U);
        EXPECT_EQ(values.backColor, 0xFFFFFFU);
    }
}

TEST(PaneDisplayValuesTest, FontTextsAndTheSlotDefaults) {
    PaneDisplayTexts texts;
    texts.fonts[PaneDisplayValues::kMainFont] = "Times New Roman,4,20.5";
    texts.fonts[PaneDisplayValues::kArabicFont] = "Tahm,3,90";  // a four-letter face is no face
    texts.fonts[PaneDisplayValues::kRussianFont] = "Courier New,9,2";
    std::uint16_t quality = 5;
    const PaneDisplayValues values = PaneDisplayValues::Parse(texts, quality);
    const auto& fonts = values.fonts;
    EXPECT_EQ(fonts[0].face, "Times New Roman");
    EXPECT_EQ(fonts[0].style, 4U);
    EXPECT_EQ(fonts[0].size, 20U);
    // The rejected face gives way to the slot's default, while the style and size from the same
    // text still count.
    EXPECT_EQ(fonts[1].face, "USAMA NASKH");
    EXPECT_EQ(fonts[1].style, 3U);
    // Sizes are held between 8 and 80: 90 becomes 80 here, and the 2 given for Courier New becomes
    // 8.
    EXPECT_EQ(fonts[1].size, 80U);
    EXPECT_EQ(fonts[2].face, "mingliu");
    EXPECT_EQ(fonts[3].face, "Courier New");
    EXPECT_EQ(fonts[3].style, 0U);  // styles above 8 are none
    EXPECT_EQ(fonts[3].size, 8U);
    EXPECT_EQ(fonts[4].face, "Angsana New");
    EXPECT_EQ(fonts[4].size, 16U);
    EXPECT_EQ(quality, 5);  // the program's own texts carry the quality behind a point
}

TEST(PaneDisplayValuesTest, AFourthPartSetsTheFontQualityUpToSix) {
    // 258 is cut to a byte before the limit applies, giving 2; limiting first would give 6.
    for (const auto& [text, expected] : {std::pair{"Arial,0,16,3", 3}, std::pair{"Arial,0,16,9", 6},
                                         std::pair{"Arial,0,16,258", 2}}) {
        SCOPED_TRACE(text);
        PaneDisplayTexts texts;
        texts.fonts[PaneDisplayValues::kThaiFont] = text;
        std::uint16_t quality = 5;
        PaneDisplayValues::Parse(texts, quality);
        EXPECT_EQ(quality, expected);
    }
}

TEST(RedLetterColorsTest, EightChoicesAndRedForOthers) {
    struct Case {
        int index;
        const char* name;
        std::uint16_t red, green, blue;
    };
    // The parts of "Disabled" are 1000, which no real colour part can reach. Indexes outside the
    // table, 9 and -1, fall back to the first entry.
    for (const Case& c : {Case{0, "Red", 255, 0, 0}, Case{1, "Disabled", 1000, 1000, 1000},
                          Case{3, "Dark Red", 200, 0, 0}, Case{7, "Green", 0, 255, 0},
                          Case{9, "Red", 255, 0, 0}, Case{-1, "Red", 255, 0, 0}}) {
        SCOPED_TRACE(c.index);
        const RedLetterColorChoice choice = GetRedLetterColorChoice(c.index);
        EXPECT_EQ(choice.name, c.name);
        EXPECT_EQ(choice.count, 8);
        EXPECT_EQ(choice.red, c.red);
        EXPECT_EQ(choice.green, c.green);
        EXPECT_EQ(choice.blue, c.blue);
    }
}

}  // namespace
}  // namespace kel
