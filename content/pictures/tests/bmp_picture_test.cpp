#include "content/pictures/bmp_picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "content/pictures/embedded_image_table.h"
#include "content/pictures/tests/picture_fixture.h"

namespace kel {
namespace {

// A picture whose pixel (x, y) has palette index (x + 2y) mod the palette size, or at 24 bits
// the colour of that index.
builder::BmpImage Indexed(int width, int height, int bits, bool topDown) {
    builder::BmpImage image;
    image.width = width;
    image.height = height;
    image.bits = bits;
    image.topDown = topDown;
    const std::uint32_t colours = bits == 1 ? 2 : bits == 4 ? 16 : 256;
    for (std::uint32_t v = 0; v < colours; ++v) {
        image.palette.push_back((v * 37 & 0xFF) | (v * 91 & 0xFF) << 8 | (255 - v) << 16);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto index = static_cast<std::uint32_t>(x + 2 * y) % colours;
            image.pixels.push_back(bits == 24 ? image.palette[index] : index);
        }
    }
    if (bits == 24) {
        image.palette.clear();
    }
    return image;
}

TEST(BmpPicture, BottomUpAndTopDownAtEveryBitCountAreShownUpright) {
    for (const int bits : {1, 4, 8, 24}) {
        for (const bool topDown : {false, true}) {
            // Width 33 needs 5 bytes a row at 1 bit: the row length counts the last part byte.
            for (const int width : {5, 33}) {
                SCOPED_TRACE(testing::Message() << bits << " bits, width " << width
                                                << (topDown ? " top-down" : " bottom-up"));
                const builder::BmpImage image = Indexed(width, 7, bits, topDown);
                const auto bitmap = DecodeBmpPicture(builder::WriteBmp(image));
                ASSERT_NE(bitmap, nullptr);
                EXPECT_EQ(bitmap->Width(), width);
                EXPECT_EQ(bitmap->Height(), 7);
                for (int y = 0; y < 7; ++y) {
                    for (int x = 0; x < width; ++x) {
                        const std::uint32_t want =
                            bits == 24 ? image.pixels[static_cast<std::size_t>(y * width + x)]
                                       : image.palette[image.pixels[static_cast<std::size_t>(
                                             y * width + x)]];
                        ASSERT_EQ(bitmap->PixelAt(x, y), want) << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(BmpPicture, ReadsTheFileLayoutByteForByte) {
    // 2 x 2 at 24 bits, bottom row first, each row padded to 8 bytes.
    std::vector<std::uint8_t> file;
    ByteWriter out(file);
    out.U8('B').U8('M');
    out.U32Le(70);
    out.U32Le(0);
    out.U32Le(54);
    out.U32Le(40);
    out.U32Le(2);
    out.U32Le(2);
    out.U16Le(1);
    out.U16Le(24);
    out.Zeros(24);
    out.U8(0xFF).U8(0).U8(0).U8(0).U8(0xFF).U8(0).Zeros(2);        // bottom: blue, green
    out.U8(0).U8(0).U8(0xFF).U8(0x10).U8(0x20).U8(0x30).Zeros(2);  // top: red, 302010
    const auto bitmap = DecodeBmpPicture(file);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelAt(0, 0), 0x0000FFu);
    EXPECT_EQ(bitmap->PixelAt(1, 0), 0x102030u);
    EXPECT_EQ(bitmap->PixelAt(0, 1), 0xFF0000u);
    EXPECT_EQ(bitmap->PixelAt(1, 1), 0x00FF00u);
}

TEST(BmpPicture, PaletteWithoutCountAndIndexesPastIt) {
    // Colours used 0 at 8 bits: the palette is what fits before the rows (here 2 entries);
    // an index past it is black.
    builder::BmpImage image = Indexed(3, 1, 8, false);
    image.palette = {0x0000FF, 0x00FF00};
    image.pixels = {0, 1, 2};
    auto file = builder::WriteBmp(image);
    file[46] = 0;  // colours used
    const auto bitmap = DecodeBmpPicture(file);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->PixelAt(0, 0), 0x0000FFu);
    EXPECT_EQ(bitmap->PixelAt(1, 0), 0x00FF00u);
    EXPECT_EQ(bitmap->PixelAt(2, 0), 0u);
}

class BmpRecordsTest : public PictureTest {};

TEST_F(BmpRecordsTest, JoinedFromRecordsAtItsOwnSize) {
    const auto file = builder::WriteBmp(Indexed(5, 4, 24, true));
    Open(WithNeighbours(format::picture::Split(file, 13)));
    EmbeddedImageTable table;
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 0, 0));
    table.Current()->format = kBmpImageFormat;
    const DibBitmap* bitmap = table.DecodeCurrentImage();
    ASSERT_NE(bitmap, nullptr);
    // The reduction does not scale a BMP; width 5 gets rows of 8 pixels.
    EXPECT_EQ(table.Reduction(), kNewImageReduction);
    EXPECT_EQ(table.Width(), 5);
    EXPECT_EQ(table.Height(), 4);
    EXPECT_EQ(bitmap->RowBytes(), 24u);
    EXPECT_FALSE(table.IsDirty());
}

}  // namespace
}  // namespace kel
