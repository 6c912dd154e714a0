/*
 * Checks the memory layout of DibBitmap against its picture coordinates: padded rows stored
 * bottom-up with blue first, while PixelAt counts rows from the top and returns red in the lowest
 * byte. The tests also cover the ways of filling a bitmap and the input it refuses.
 */
#include "content/pictures/dib_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace kel {
namespace {

TEST(DibBitmap, RowsAreRoundedUpToFourPixelsAndTheWidthStays) {
    struct Case {
        int width;
        int rowLength;
    };
    for (const Case c : {Case{1, 4}, Case{4, 4}, Case{5, 8}, Case{8, 8}, Case{9, 12}}) {
        DibBitmap bitmap;
        ASSERT_TRUE(bitmap.Create(c.width, 3));
        EXPECT_EQ(bitmap.Width(), c.width);
        EXPECT_EQ(bitmap.RowLength(), c.rowLength);
        // Three bytes a pixel: width 5 is stored as 8 pixels, so a row takes 24 bytes.
        EXPECT_EQ(bitmap.RowBytes(), static_cast<std::size_t>(c.rowLength) * 3);
        EXPECT_EQ(bitmap.Bits().size(), bitmap.RowBytes() * 3);
    }
    DibBitmap five;
    ASSERT_TRUE(five.Create(5, 2));
    EXPECT_EQ(five.RowBytes(), 24u);
}

TEST(DibBitmap, FillsBottomUpInBlueGreenRedOrder) {
    // Two rows of two pixels: red, green / blue, white.
    const std::vector<std::uint8_t> rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    DibBitmap bitmap;
    ASSERT_TRUE(bitmap.FillFromRows(rows, 2, 2, 3));
    // The top row of the picture is the last stored row.
    const ByteSpan top = bitmap.StoredRow(1);
    // Only the first 6 bytes are compared, because a row of two pixels is padded to four and takes
    // 12 bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(top.begin(), top.begin() + 6),
              (std::vector<std::uint8_t>{0, 0, 255, 0, 255, 0}));
    const ByteSpan bottom = bitmap.StoredRow(0);
    EXPECT_EQ(std::vector<std::uint8_t>(bottom.begin(), bottom.begin() + 6),
              (std::vector<std::uint8_t>{255, 0, 0, 255, 255, 255}));
    EXPECT_EQ(bitmap.PixelAt(0, 0), 0x0000FFu);
    EXPECT_EQ(bitmap.PixelAt(1, 0), 0x00FF00u);
    EXPECT_EQ(bitmap.PixelAt(0, 1), 0xFF0000u);
    // Column 2 exists in the padded row but lies outside the width, so it reads as 0.
    EXPECT_EQ(bitmap.PixelAt(2, 0), 0u);
}

TEST(DibBitmap, GreyRowsFillAllThreeBytes) {
    const std::vector<std::uint8_t> rows = {10, 200, 30, 40};
    const auto bitmap = MakeDibFromRows(rows, 2, 2, 1);
    ASSERT_NE(bitmap, nullptr);
    // The grey value 200 is 0xC8 and is repeated in all three bytes; 30, the first value of the
    // second row, is 0x1E.
    EXPECT_EQ(bitmap->PixelAt(1, 0), 0xC8C8C8u);
    EXPECT_EQ(bitmap->PixelAt(0, 1), 0x1E1E1Eu);
}

TEST(DibBitmap, RefusesWhatItCannotHold) {
    DibBitmap bitmap;
    EXPECT_FALSE(bitmap.Create(0, 5));
    EXPECT_FALSE(bitmap.Create(5, -1));
    EXPECT_FALSE(bitmap.Create(DibBitmap::kMaxSide + 1, 1));
    EXPECT_TRUE(bitmap.IsEmpty());
    // Rows shorter than width x height x components.
    const std::vector<std::uint8_t> rows(11);
    EXPECT_EQ(MakeDibFromRows(rows, 2, 2, 3), nullptr);
    // Other component counts give a black bitmap of the size.
    const auto four = MakeDibFromRows(std::vector<std::uint8_t>(16, 0xFF), 2, 2, 4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->PixelAt(1, 1), 0u);
}

TEST(DibBitmap, FilledAndCopied) {
    DibBitmap filled;
    ASSERT_TRUE(filled.CreateFilled(3, 2, 0x336699));
    EXPECT_EQ(filled.PixelAt(2, 1), 0x336699u);
    const ByteSpan row = filled.StoredRow(0);
    // In 0x336699 the highest byte, 0x33, is blue and the lowest, 0x99, is red, so the stored
    // order is 33 66 99.
    EXPECT_EQ(row[0], 0x33);  // blue first
    EXPECT_EQ(row[2], 0x99);

    DibBitmap copy;
    ASSERT_TRUE(copy.CreateFromBitmap(filled));
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.PixelAt(0, 0), 0x336699u);
    // An empty bitmap cannot serve as the source of a copy.
    EXPECT_FALSE(copy.CreateFromBitmap(DibBitmap()));
}

}  // namespace
}  // namespace kel
