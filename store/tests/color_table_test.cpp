/*
 * Checks a grid of display colours, the colour arithmetic behind it and the display kind derived
 * from the screen depth. Colours go in through SetColor or SetColorDistinct in stored form, whose
 * lowest byte is a pad, and come out of DisplayColor in device form, with red in the lowest byte.
 * Column 0 of a row holds the text colour and the others its backgrounds; a background too close
 * to the text colour is replaced by a contrast computed from that text colour. Resize has to come
 * first, because a new table has no cells.
 */
#include "store/color_table.h"

#include <gtest/gtest.h>

#include "platform/system_info.h"

namespace kel {
namespace {

// Both build a colour from red, green and blue, but in different layouts: the setters take the
// first, and DisplayColor is compared with the second.
constexpr auto Stored = ColorTable::StoredColor;
constexpr auto Device = ColorTable::DeviceColor;

TEST(ColorTable, StartsWithoutAGridAndWithTheReferenceColours) {
    ColorTable table;
    EXPECT_EQ(table.Rows(), 0);
    EXPECT_EQ(table.Columns(), 0);
    // With no cells, reading gives white and setting is refused.
    EXPECT_EQ(table.DisplayColor(0, 0), 0xFFFFFFu);
    EXPECT_FALSE(table.SetColor(Stored(1, 2, 3), 0, 0));
    EXPECT_EQ(table.White(), 0xFFFFFFu);
    EXPECT_EQ(table.Black(), 0u);
    EXPECT_EQ(table.LightGrey(), 0xDDDDDDu);
    EXPECT_EQ(table.Grey(), 0xAAAAAAu);
    EXPECT_EQ(table.Accent(), 0xFF1414u);
}

TEST(ColorTable, ResizeToZeroGivesTheDefaultSixByTwoGrid) {
    ColorTable table;
    ASSERT_TRUE(table.Resize(0, 0));
    EXPECT_EQ(table.Rows(), 6);
    EXPECT_EQ(table.Columns(), 2);
    EXPECT_TRUE(table.GridSet());
    const std::uint32_t expected[6][2] = {
        {0, 0xFFFFFF},        {0, 0xFFCC99},        {0, 0xCCFFFF},
        {0x003300, 0xAAAAAA}, {0x003300, 0xAAAAAA}, {0x003300, 0xAAAAAA},
    };
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 2; ++column) {
            EXPECT_EQ(table.DisplayColor(row, column), expected[row][column])
                << row << "," << column;
        }
    }
}

TEST(ColorTable, SameSizeKeepsSetColoursAndANewSizeStartsFromTheDefaults) {
    ColorTable table;
    ASSERT_TRUE(table.Resize(0, 0));
    ASSERT_TRUE(table.SetColor(Stored(1, 2, 3), 2, 1));
    // Zero by zero stands for the default six by two, so neither this call nor the explicit one
    // below changes the size, and the set colour stays.
    ASSERT_TRUE(table.Resize(0, 0));
    ASSERT_TRUE(table.Resize(6, 2));
    EXPECT_EQ(table.DisplayColor(2, 1), Device(1, 2, 3));
    // Going to three columns and back changes the size twice, which refills the grid and loses the
    // colour set above.
    ASSERT_TRUE(table.Resize(6, 3));
    ASSERT_TRUE(table.Resize(6, 2));
    EXPECT_EQ(table.DisplayColor(2, 1), 0xCCFFFFu);
}

TEST(ColorTable, DefaultsAreTakenInRowOrderForAnyShape) {
    ColorTable table;
    ASSERT_TRUE(table.Resize(3, 5));
    // The replacement comes from the text colour, not from the refused background. In row 1 the
    // distance from (170, 170, 170) to (255, 255, 204) is 85² + 85² + 34² = 15606, too small, so
    // the cell takes (255, 255, 204) less 106 in each part: (149, 149, 98), in device form
    // 0x629595.
    const std::uint32_t expected[3][5] = {
        // The black of columns 2 and 4 is too close to column 0's: it takes the contrast.
        {0, 0xFFFFFF, 0x6A6A6A, 0xFFCC99, 0x6A6A6A},
        // (170, 170, 170) lies too close to (255, 255, 204).
        {0xCCFFFF, 0x003300, 0x629595, 0x003300, 0x629595},
        // The 15th cell is past the built-in values: white, as every further column there.
        {0x003300, 0xAAAAAA, 0x6A9D6A, 0xAAAAAA, 0xFFFFFF},
    };
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 5; ++column) {
            EXPECT_EQ(table.DisplayColor(row, column), expected[row][column])
                << row << "," << column;
        }
    }

    // Rows past the built-in values hold black on white.
    ASSERT_TRUE(table.Resize(9, 2));
    // The 14 built-in values fill seven rows of two, so row 6 is the last to get one.
    EXPECT_EQ(table.DisplayColor(6, 0), 0x003300u);
    EXPECT_EQ(table.DisplayColor(6, 1), 0xAAAAAAu);
    for (int row = 7; row < 9; ++row) {
        EXPECT_EQ(table.DisplayColor(row, 0), 0u);
        EXPECT_EQ(table.DisplayColor(row, 1), 0xFFFFFFu);
    }

    ASSERT_TRUE(table.Resize(255, 255));
    EXPECT_EQ(table.DisplayColor(254, 254), 0xFFFFFFu);
    EXPECT_EQ(table.DisplayColor(254, 0), 0u);
}

TEST(ColorTable, ABackgroundTooCloseToItsTextColourTakesTheContrast) {
    ColorTable table;
    ASSERT_TRUE(table.Resize(0, 0));
    ASSERT_TRUE(table.SetColor(Stored(0, 0, 0), 1, 0));
    // The last argument is the column to compare with, in the same row. 3 × 100² = 30000 is too
    // close to black, so the cell gets black's contrast, 106 in each part; 3 × 110² = 36300 below
    // is far enough and is kept.
    ASSERT_TRUE(table.SetColorDistinct(Stored(100, 100, 100), 1, 1, 0));  // distance 30000
    EXPECT_EQ(table.DisplayColor(1, 1), Device(106, 106, 106));
    ASSERT_TRUE(table.SetColorDistinct(Stored(110, 110, 110), 1, 1, 0));  // distance 36300
    EXPECT_EQ(table.DisplayColor(1, 1), Device(110, 110, 110));
    // A reference outside the grid is not compared.
    ASSERT_TRUE(table.SetColorDistinct(Stored(0, 0, 0), 1, 1, 2));
    EXPECT_EQ(table.DisplayColor(1, 1), 0u);
    // Here the target column itself lies outside the grid, so the call is refused.
    EXPECT_FALSE(table.SetColorDistinct(Stored(0, 0, 0), 1, 2, 0));
}

TEST(ColorTable, SetColorClearsThePadByteAndRefusesCellsOutsideTheGrid) {
    ColorTable table;
    ASSERT_TRUE(table.Resize(0, 0));
    ASSERT_TRUE(table.SetColor(Stored(1, 2, 3) | 0x7F, 0, 0));
    EXPECT_EQ(table.DisplayColor(0, 0), Device(1, 2, 3));
    // The set form keeps no pad: an equal colour is not told apart from it.
    ASSERT_TRUE(table.SetColorDistinct(Stored(1, 2, 3), 0, 1, 0));
    EXPECT_EQ(table.DisplayColor(0, 1), Device(107, 108, 109));

    // The cells lie just past each edge, plus one further row.
    const int outside[][2] = {{6, 0}, {0, 2}, {-1, 0}, {0, -1}, {7, 0}};
    for (const auto& cell : outside) {
        EXPECT_FALSE(table.SetColor(Stored(1, 1, 1), cell[0], cell[1]));
        EXPECT_EQ(table.DisplayColor(cell[0], cell[1]), 0xFFFFFFu);
    }
}

TEST(ColorTable, ColourArithmetic) {
    EXPECT_EQ(ColorTable::ToDeviceColor(Stored(0x12, 0x34, 0x56)), 0x563412u);
    EXPECT_EQ(ColorTable::SwapRedBlue(0x563412FFu), 0x12345600u);
    EXPECT_EQ(ColorTable::ColorDistance(Stored(0, 0, 0), Stored(100, 100, 100)), 30000u);
    // The distance is the sum of the squared differences: 255² + 255² + 10² = 130150.
    EXPECT_EQ(ColorTable::ColorDistance(Stored(255, 0, 10), Stored(0, 255, 0)), 130150u);
    // The pad byte plays no part in the distance.
    EXPECT_EQ(ColorTable::ColorDistance(Stored(5, 5, 5) | 0xFF, Stored(5, 5, 5)), 0u);
    // 149 + 106 = 255 still fits; 150 + 106 does not and steps down.
    EXPECT_EQ(ColorTable::ContrastingColor(Stored(150, 149, 255)), Stored(44, 255, 149));
    EXPECT_EQ(ColorTable::ContrastingColor(Stored(0, 0, 0) | 0xFF), Stored(106, 106, 106));
}

// The screen depth is shared by the whole process, so it is put back to 16 after the test, even
// when an assertion ends it early.
class ColorTableDepth : public ::testing::Test {
protected:
    ~ColorTableDepth() override { platform::SetScreenBitsPerPixel(16); }
};

TEST_F(ColorTableDepth, ColourGreyOrNeitherByTheDepthReadEachTime) {
    struct Case {
        int bits;
        bool colour;
        bool grey;
    };
    const Case cases[] = {{32, true, false}, {16, true, false}, {8, true, false}, {7, false, true},
                          {4, false, true},  {2, false, true},  {1, false, false}};
    // One table serves all depths: a depth remembered from the first case would fail the later
    // ones. Colour starts at 8 bits, grey covers 2 to 7, and 1 bit is neither.
    ColorTable table;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        platform::SetScreenBitsPerPixel(c.bits);
        EXPECT_EQ(table.BitsPerPixel(), c.bits);
        EXPECT_EQ(table.IsColorDisplay(), c.colour);
        EXPECT_EQ(table.IsGreyDisplay(), c.grey);
        EXPECT_EQ(table.IsColorMode(), c.colour);
    }
}

}  // namespace
}  // namespace kel
