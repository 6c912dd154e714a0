#include "content/pictures/jpeg_picture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

#include "content/pictures/embedded_image_table.h"
#include "content/pictures/jpeg_record_source.h"
#include "content/pictures/picture_records.h"
#include "content/pictures/tests/picture_fixture.h"

namespace kel {
namespace {

class JpegPictureTest : public PictureTest {
protected:
    // The picture at record 1 decoded through the picture table at the reduction.
    const DibBitmap* Decode(int reduction) {
        table = std::make_unique<EmbeddedImageTable>();
        table->FindOrAdd(&db, 1, 0, 0);
        table->SetReduction(reduction);
        return table->DecodeCurrentImage();
    }

    std::unique_ptr<EmbeddedImageTable> table;
};

TEST_F(JpegPictureTest, SplitOverRecordsDecodesAtEachReduction) {
    const auto jpeg = ColourJpeg(100, 60);
    for (const std::size_t recordSize : {std::size_t{50}, std::size_t{333}, jpeg.size() + 4}) {
        Open(WithNeighbours(format::picture::Split(jpeg, recordSize)));
        for (const int reduction : {1, 2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << recordSize << " / " << reduction);
            const DibBitmap* bitmap = Decode(reduction);
            ASSERT_NE(bitmap, nullptr);
            // libjpeg's scaled size: the full size divided by the reduction, rounded up.
            EXPECT_EQ(bitmap->Width(), (100 + reduction - 1) / reduction);
            EXPECT_EQ(bitmap->Height(), (60 + reduction - 1) / reduction);
            EXPECT_EQ(table->Width(), bitmap->Width());
            EXPECT_EQ(table->Height(), bitmap->Height());
            EXPECT_FALSE(table->IsDirty());
            EXPECT_FALSE(db.IsSlotLoaded(kPictureSlot));
        }
    }
}

TEST_F(JpegPictureTest, ColoursArriveUpright) {
    Open(WithNeighbours(format::picture::Split(ColourJpeg(64, 48), 200)));
    const DibBitmap* bitmap = Decode(1);
    ASSERT_NE(bitmap, nullptr);
    for (const auto& [x, y] :
         {std::pair{4, 4}, std::pair{60, 4}, std::pair{4, 44}, std::pair{60, 44}}) {
        EXPECT_TRUE(Near(bitmap->PixelAt(x, y), PatternColour(64, 48, x, y), 24))
            << x << "," << y << ": " << std::hex << bitmap->PixelAt(x, y);
    }
}

TEST_F(JpegPictureTest, GreyPictureGivesGreyBitmap) {
    Open(WithNeighbours(format::picture::Split(GreyJpeg(40, 30), 100)));
    const DibBitmap* bitmap = Decode(1);
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->Width(), 40);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const std::uint32_t p = bitmap->PixelAt(x, y);
            ASSERT_EQ(p & 0xFF, (p >> 8) & 0xFF) << x << "," << y;
            ASSERT_EQ(p & 0xFF, p >> 16) << x << "," << y;
        }
    }
    const std::uint32_t corner = bitmap->PixelAt(39, 29);
    EXPECT_GT(corner & 0xFF, 200u);  // the pattern is brightest at the bottom right
}

TEST_F(JpegPictureTest, ProgressivePictureDecodes) {
    builder::JpegOptions options;
    options.progressive = true;
    Open(WithNeighbours(format::picture::Split(ColourJpeg(64, 48, options), 300)));
    const DibBitmap* bitmap = Decode(2);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->Width(), 32);
    EXPECT_EQ(bitmap->Height(), 24);
}

// A picture whose data ends early (its last records missing at the end of the module, its data
// cut, or a total past its records) ends with the end-of-image marker: what there is is shown,
// at the picture's full size.
TEST_F(JpegPictureTest, APictureCutShortShowsWhatThereIs) {
    const auto jpeg = ColourJpeg(64, 48);
    const Records whole = format::picture::Split(jpeg, 100);
    ASSERT_GT(whole.size(), 8u);
    const auto without = [&](std::size_t last) {
        return Records(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(last));
    };
    Records cut = whole;
    cut.back().resize(cut.back().size() / 2);
    Records longer = whole;
    const auto total = static_cast<std::uint32_t>(jpeg.size() + 7);
    for (std::size_t i = 0; i < 4; ++i) {
        longer[0][i] = static_cast<std::uint8_t>(total >> (24 - 8 * i));
    }
    struct Case {
        const char* name;
        Records picture;
    };
    const Case cases[] = {
        {"the last record missing", without(1)},
        {"the last four records missing", without(4)},
        {"the last record cut", cut},
        {"a total past the records", longer},
    };
    for (const Case& c : cases) {
        Records records{{'h', 'e', 'a', 'd'}};
        records.insert(records.end(), c.picture.begin(), c.picture.end());
        Open(records);
        for (const int reduction : {1, 2, 4, 8}) {
            SCOPED_TRACE(testing::Message() << c.name << " / " << reduction);
            const DibBitmap* bitmap = Decode(reduction);
            ASSERT_NE(bitmap, nullptr);
            EXPECT_EQ(bitmap->Width(), (64 + reduction - 1) / reduction);
            EXPECT_EQ(bitmap->Height(), (48 + reduction - 1) / reduction);
            EXPECT_FALSE(db.IsSlotLoaded(kPictureSlot));
        }
        const DibBitmap* full = Decode(1);
        ASSERT_NE(full, nullptr);
        EXPECT_TRUE(Near(full->PixelAt(4, 4), PatternColour(64, 48, 4, 4), 24)) << c.name;
    }
}

// The record source driven by hand, as libjpeg drives it.
class JpegRecordSourceTest : public PictureTest {
protected:
    void SetUp() override {
        cinfo.err = jpeg_std_error(&error);
        error.error_exit = [](j_common_ptr) { throw std::runtime_error("libjpeg error"); };
        jpeg_create_decompress(&cinfo);
    }
    void TearDown() override { jpeg_destroy_decompress(&cinfo); }

    JpegRecordSource& Source() { return *reinterpret_cast<JpegRecordSource*>(cinfo.src); }

    // What init and the fills hand over until the end-of-image marker, in order.
    std::vector<std::uint8_t> ReadAll() {
        std::vector<std::uint8_t> out;
        cinfo.src->init_source(&cinfo);
        for (int fills = 0; fills < 1000; ++fills) {
            out.insert(out.end(), cinfo.src->next_input_byte,
                       cinfo.src->next_input_byte + cinfo.src->bytes_in_buffer);
            cinfo.src->bytes_in_buffer = 0;
            cinfo.src->fill_input_buffer(&cinfo);
            if (Source().endMarkersGiven > 0) {
                break;
            }
        }
        return out;
    }

    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
};

TEST_F(JpegRecordSourceTest, DataEndingWithItsLastRecordReadsNoFurtherRecord) {
    const std::vector<std::uint8_t> data = {0xFF, 0xD8, 1, 2, 3, 4, 5, 6, 7, 0xFF, 0xD9};
    // Records 1 to 3 hold the data exactly (2 + 6 + 3 bytes); record 4 comes after it.
    Records records = WithNeighbours(format::picture::Split(data, 6));
    ASSERT_EQ(records.size(), 5u);
    Open(records);
    InstallJpegRecordSource(&cinfo, db, 1);
    EXPECT_EQ(ReadAll(), data);
    EXPECT_EQ(Source().currentRecord, 3);
    // Past the data the end-of-image marker comes once; asked again the source gives up.
    EXPECT_EQ(cinfo.src->bytes_in_buffer, 2u);
    EXPECT_EQ(cinfo.src->next_input_byte[0], 0xFF);
    EXPECT_EQ(cinfo.src->next_input_byte[1], JPEG_EOI);
    EXPECT_THROW(cinfo.src->fill_input_buffer(&cinfo), std::runtime_error);
    EXPECT_EQ(Source().currentRecord, 3);
    cinfo.src->term_source(&cinfo);
    EXPECT_FALSE(db.IsSlotLoaded(kPictureSlot));
}

TEST_F(JpegRecordSourceTest, NeverHandsOverMoreThanTheTotalAndPassesOverEmptyRecords) {
    // A total of 5 over records holding 2 + 0 + 4 bytes: the last record is cut.
    Records records = {{0, 0, 0, 5, 'a', 'b'}, {}, {'c', 'd', 'e', 'f'}};
    Open(WithNeighbours(records));
    InstallJpegRecordSource(&cinfo, db, 1);
    EXPECT_EQ(ReadAll(), (std::vector<std::uint8_t>{'a', 'b', 'c', 'd', 'e'}));
    EXPECT_EQ(Source().remaining, 0u);

    // A first record too short for its length, and a missing one, give no data at all.
    Open({{0, 0}});
    InstallJpegRecordSource(&cinfo, db, 0);
    EXPECT_TRUE(ReadAll().empty());
    InstallJpegRecordSource(&cinfo, db, 7);
    EXPECT_TRUE(ReadAll().empty());
}

TEST_F(JpegRecordSourceTest, SkipsAcrossRecords) {
    const std::vector<std::uint8_t> data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    Open(WithNeighbours(format::picture::Split(data, 7)));  // 3, 7 bytes
    InstallJpegRecordSource(&cinfo, db, 1);
    cinfo.src->init_source(&cinfo);
    cinfo.src->skip_input_data(&cinfo, 5);
    ASSERT_GT(cinfo.src->bytes_in_buffer, 0u);
    EXPECT_EQ(cinfo.src->next_input_byte[0], 6);
    cinfo.src->skip_input_data(&cinfo, 0);
    EXPECT_EQ(cinfo.src->next_input_byte[0], 6);
}

}  // namespace
}  // namespace kel
