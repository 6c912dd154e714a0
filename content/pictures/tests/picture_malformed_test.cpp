// Malformed pictures give no bitmap, at any reduction, and leave the picture marked failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/pictures/embedded_image_table.h"
#include "content/pictures/picture_records.h"
#include "content/pictures/tests/picture_fixture.h"

namespace kel {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A 48 by 32 colour JPEG that is sound as it stands; the JPEG cases damage a copy of it, so a
// failure can be put down to the damage.
Bytes Jpeg() { return builder::EncodeJpeg(builder::TestPatternRows(48, 32, 3), 48, 32, 3); }

// The JPEG with its frame header's height and width replaced.
Bytes JpegOfSize(std::uint16_t width, std::uint16_t height) {
    // Only the size fields change, so the compressed data still describes 48 by 32 pixels. If no
    // frame header is found, the JPEG comes back unchanged.
    Bytes jpeg = Jpeg();
    for (std::size_t i = 0; i + 9 < jpeg.size(); ++i) {
        // FF C0 opens a baseline frame header. Two length bytes and one precision byte follow,
        // which puts the height at i + 5 and the width at i + 7, both high byte first: 40000
        // (0x9C40) is written as 9C 40.
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = static_cast<std::uint8_t>(height >> 8);
            jpeg[i + 6] = static_cast<std::uint8_t>(height);
            jpeg[i + 7] = static_cast<std::uint8_t>(width >> 8);
            jpeg[i + 8] = static_cast<std::uint8_t>(width);
            break;
        }
    }
    return jpeg;
}

// Six by four pixels, hence the 24 values: palette index 1 below 24 bits, a grey colour at 24. Six
// pixels of 8 bits are padded to a row of 8 bytes, as BMP rows are multiples of four.
Bytes Bmp(int bits = 8) {
    builder::BmpImage image;
    image.width = 6;
    image.height = 4;
    image.bits = bits;
    if (bits < 24) {
        image.palette = {0x000000, 0xFFFFFF};
    }
    image.pixels.assign(24, bits < 24 ? 1u : 0x808080u);
    return builder::WriteBmp(image);
}

// The bytes with a little-endian field of width bytes replaced.
Bytes Patched(Bytes bytes, std::size_t offset, std::uint32_t value, std::size_t width = 4) {
    // Low byte first: 70000 (0x11170) becomes 70 11 01 00. Nothing checks the bounds, so offset +
    // width must lie within the bytes. The parameter is a copy, which lets the cases share one
    // BMP.
    for (std::size_t i = 0; i < width; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t keep) {
    // Without the minimum, a keep above the size would lengthen the data with zeros instead of
    // leaving it alone.
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Records holding the total length given, whatever the data's own length.
Records WithTotal(std::uint32_t total, const Bytes& data) {
    // The total is the first four bytes of the first record, high byte first, unlike the BMP
    // fields. Only those bytes change, so the total can disagree with the data that follows.
    Records records = format::picture::Split(data, 100);
    records[0][0] = static_cast<std::uint8_t>(total >> 24);
    records[0][1] = static_cast<std::uint8_t>(total >> 16);
    records[0][2] = static_cast<std::uint8_t>(total >> 8);
    records[0][3] = static_cast<std::uint8_t>(total);
    return records;
}

// Offsets from the start of the file, whose info header begins at 14. The bit count is two bytes
// wide and must be patched with width 2; the default of 4 would also overwrite the compression
// field at 30.
constexpr std::size_t kWidth = 18, kHeight = 22, kBits = 28, kCompression = 30, kImageSize = 34,
                      kColoursUsed = 46, kDataOffset = 10, kInfoSize = 14;

// One spoiled picture. The name appears in the failure message, and the format is 0 for JPEG and 1
// for BMP.
struct Case {
    std::string name;
    std::uint8_t format;
    Records picture;  // the records from the picture's first on
};

std::vector<Case> Cases() {
    const Bytes jpeg = Jpeg();
    const Bytes bmp = Bmp();
    const auto split = [](const Bytes& data) { return format::picture::Split(data, 100); };
    Records overSlot = split(jpeg);
    // One byte past the limit, so the case tests the boundary itself.
    overSlot[1].resize(PdbFile::kMaxSlotRecord + 1);
    // Several values sit just past a limit: 53 bytes is one short of the 14 + 40 bytes of BMP
    // headers. Others must fail on the size alone: 40000 by 40000 is still 5000 by 5000 at 1/8,
    // and a width of 0x7FFF at 8 bits needs rows of 32768 bytes where the data has 8.
    return {
        // Record layout, either format.
        {"first record shorter than its length", 0, {{0, 0, 1}}},
        {"total of 0", 0, WithTotal(0, jpeg)},
        {"huge total", 0, WithTotal(0xFFFFFFFF, jpeg)},
        {"total past the joining limit", 1, WithTotal(kMaxPictureBytes + 1, bmp)},
        {"total past the records present, bmp", 1,
         WithTotal(static_cast<std::uint32_t>(bmp.size() + 50), bmp)},
        {"record longer than a read slot", 0, overSlot},  // jpeg: ends the data in its header
        // JPEG data.
        {"jpeg: wrong magic", 0, split(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0})},
        {"jpeg: bmp data", 0, split(bmp)},
        {"jpeg: cut in the header", 0, split(Cut(jpeg, 100))},
        {"jpeg: width 0", 0, split(JpegOfSize(0, 32))},
        {"jpeg: past libjpeg's largest size", 0, split(JpegOfSize(65535, 65535))},
        {"jpeg: too many pixels even at 1/8", 0, split(JpegOfSize(40000, 40000))},
        // BMP headers.
        {"bmp: wrong magic", 1, split(Patched(bmp, 0, 'B' | 'N' << 8, 2))},
        {"bmp: jpeg data", 1, split(jpeg)},
        {"bmp: cut in the headers", 1, split(Cut(bmp, 53))},
        {"bmp: cut in the rows", 1, split(Cut(bmp, bmp.size() - 1))},
        {"bmp: header size below 40", 1, split(Patched(bmp, kInfoSize, 12))},
        {"bmp: header size past the data", 1, split(Patched(bmp, kInfoSize, 0x7FFFFFFF))},
        {"bmp: data offset past the end", 1, split(Patched(bmp, kDataOffset, 0xFFFFFFF0))},
        {"bmp: data offset inside the headers", 1, split(Patched(bmp, kDataOffset, 20))},
        {"bmp: width 0", 1, split(Patched(bmp, kWidth, 0))},
        {"bmp: negative width", 1, split(Patched(bmp, kWidth, 0xFFFFFFFA))},
        {"bmp: height 0", 1, split(Patched(bmp, kHeight, 0))},
        {"bmp: most negative height", 1, split(Patched(bmp, kHeight, 0x80000000))},
        {"bmp: width past 16 bits", 1, split(Patched(bmp, kWidth, 70000))},
        {"bmp: too many pixels", 1, split(Patched(Patched(bmp, kWidth, 0xFFFF), kHeight, 0xFFFF))},
        {"bmp: width x bits past the rows", 1, split(Patched(bmp, kWidth, 0x7FFF))},
        {"bmp: 16 bits", 1, split(Patched(bmp, kBits, 16, 2))},
        {"bmp: 32 bits", 1, split(Patched(Bmp(24), kBits, 32, 2))},
        {"bmp: 0 bits", 1, split(Patched(bmp, kBits, 0, 2))},
        {"bmp: compressed rows", 1, split(Patched(bmp, kCompression, 1))},
        {"bmp: image size below the rows", 1, split(Patched(bmp, kImageSize, 4))},
        {"bmp: palette past 2^bits", 1, split(Patched(bmp, kColoursUsed, 300))},
        {"bmp: palette into the rows", 1, split(Patched(bmp, kColoursUsed, 3))},
        {"bmp: palette at 1 bit past 2 entries", 1, split(Patched(Bmp(1), kColoursUsed, 3))},
    };
}

// Runs each picture through a real database and image table, and keeps the table so that a test
// can look at its state after the decode.
class MalformedPictureTest : public PictureTest {
protected:
    // The picture at record 1, behind a header record, decoded at the reduction.
    const DibBitmap* Decode(const Records& picture, std::uint8_t format, int reduction) {
        Records records{{'h', 'e', 'a', 'd'}};
        records.insert(records.end(), picture.begin(), picture.end());
        Open(records);
        // A new table for each call keeps the failed mark and the reduction of an earlier decode
        // from reaching this one, which uses the same database object and record number.
        table = std::make_unique<EmbeddedImageTable>();
        EXPECT_TRUE(table->FindOrAdd(&db, 1, 0, 0));
        // FindOrAdd is not told the format, so it is set on the current entry, before the decode
        // that depends on it.
        table->Current()->format = format;
        table->SetReduction(reduction);
        return table->DecodeCurrentImage();
    }

    // Holds a pointer to db. As a member of the derived class it is destroyed before the fixture's
    // db.
    std::unique_ptr<EmbeddedImageTable> table;
};

TEST_F(MalformedPictureTest, GiveNoBitmapAtAnyReduction) {
    // The pictures that the cases spoil are sound.
    const auto split = [](const Bytes& data) { return format::picture::Split(data, 100); };
    // Without these checks the loop below would also pass if the decoder refused every picture.
    EXPECT_NE(Decode(split(Jpeg()), kJpegImageFormat, 1), nullptr);
    for (const int bits : {1, 8, 24}) {
        EXPECT_NE(Decode(split(Bmp(bits)), kBmpImageFormat, 1), nullptr) << bits;
    }

    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        // A reduction shrinks the output, so a size refused at 1 might be accepted at 8; each case
        // has to fail at all four.
        for (const int reduction : {1, 2, 4, 8}) {
            EXPECT_EQ(Decode(c.picture, c.format, reduction), nullptr) << reduction;
            // A failed decode must not leave the size from a damaged header behind, nor keep the
            // picture's record slot loaded.
            EXPECT_EQ(table->Width(), 0);
            EXPECT_EQ(table->Height(), 0);
            EXPECT_EQ(table->Current()->failed, 1);
            EXPECT_FALSE(db.IsSlotLoaded(kPictureSlot));
        }
    }
}

TEST_F(MalformedPictureTest, PictureStartingPastTheRecordsOrWithoutDocument) {
    // The database has record 0 alone, so a picture starting at record 5 has nothing to read.
    Open({{'h', 'e', 'a', 'd'}});
    EmbeddedImageTable pictures;
    // Adding the entry succeeds even so; the failure is expected only when the picture is decoded.
    // The same holds for the null database below.
    ASSERT_TRUE(pictures.FindOrAdd(&db, 5, 0, 0));
    EXPECT_EQ(pictures.DecodeCurrentImage(), nullptr);
    ASSERT_TRUE(pictures.FindOrAdd(nullptr, 1, 0, 1));
    EXPECT_EQ(pictures.DecodeCurrentImage(), nullptr);
    // Nothing was added here, so there is no current picture to decode.
    EmbeddedImageTable empty;
    EXPECT_EQ(empty.DecodeCurrentImage(), nullptr);
}

}  // namespace
}  // namespace kel
