/*
 * Follows pictures through the table: FindOrAdd makes one current, and reduction, panning and
 * decoding then act on that one. A new picture starts dirty, and a successful decode clears the
 * mark; a failed one leaves it set but blocks further attempts until the reduction changes. The
 * tests for slots, reduction steps and panning request no decode, so they work on table state
 * alone.
 */
#include "content/pictures/embedded_image_table.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/pictures/tests/picture_fixture.h"

namespace kel {
namespace {

class EmbeddedImageTableTest : public PictureTest {};

TEST_F(EmbeddedImageTableTest, NewPictureAndFindingItAgain) {
    Open(WithNeighbours(format::picture::Split(ColourJpeg(16, 16), 100)));
    EmbeddedImageTable table;
    EXPECT_EQ(table.Current(), nullptr);
    EXPECT_EQ(table.SlotCount(), 0u);
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 7, 0));
    const EmbeddedImage* image = table.Current();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->name, "Pictures.pdb");
    EXPECT_EQ(image->reduction, 4);
    EXPECT_EQ(image->panX, kCentrePan);
    EXPECT_EQ(image->dirty, 1);
    EXPECT_EQ(image->format, kJpegImageFormat);

    // The result tells whether the reduction changed: setting 1 again does not count, and 3 is not
    // an accepted step.
    EXPECT_TRUE(table.SetReduction(1));
    EXPECT_FALSE(table.SetReduction(1));
    EXPECT_FALSE(table.SetReduction(3));
    ASSERT_NE(table.DecodeCurrentImage(), nullptr);

    // The same keys and document on a repaint, under another id: the slot keeps its state.
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 7, 2));
    EXPECT_EQ(table.SlotCount(), 1u);
    EXPECT_EQ(table.Reduction(), 1);
    EXPECT_FALSE(table.IsDirty());
    EXPECT_EQ(table.Width(), 16);
    // The slot now answers to id 2, so the id it had before finds nothing.
    EXPECT_FALSE(table.Select(0));
    EXPECT_TRUE(table.Select(2));
}

TEST_F(EmbeddedImageTableTest, SlotsGrowByDoublingAndAnIdGivenToAnotherPictureFreesItsSlot) {
    EmbeddedImageTable table;
    ASSERT_TRUE(table.FindOrAdd(&db, 10, 0, 0));
    ASSERT_TRUE(table.FindOrAdd(&db, 11, 0, 1));
    EXPECT_EQ(table.SlotCount(), 2u);
    ASSERT_TRUE(table.FindOrAdd(&db, 12, 0, 2));
    EXPECT_EQ(table.SlotCount(), 4u);
    // Id 0 now names another picture: the old slot of id 0 is reused for it.
    ASSERT_TRUE(table.FindOrAdd(&db, 20, 0, 0));
    EXPECT_EQ(table.Slot(0)->firstKey, 20);
    EXPECT_EQ(table.SlotCount(), 4u);

    // Ids 3 to 254 come with keys 103 to 354, none used before, so each call adds a picture. With
    // ids 0 to 2 that makes 255 pictures, and doubling ends at the maximum.
    for (int id = 3; id < 255; ++id) {
        ASSERT_TRUE(table.FindOrAdd(&db, static_cast<std::uint16_t>(100 + id), 0,
                                    static_cast<std::uint8_t>(id)));
    }
    EXPECT_EQ(table.SlotCount(), kMaxImageSlots);
    // The id that marks a free slot is refused, and the failed call also leaves no picture
    // current.
    EXPECT_FALSE(table.FindOrAdd(&db, 999, 0, kFreeImageId));
    EXPECT_EQ(table.Current(), nullptr);
}

TEST_F(EmbeddedImageTableTest, ReductionSteps) {
    EmbeddedImageTable table;
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 0, 0));
    // A new picture starts at reduction 4, so enlarging goes to 2, then 1, and has no further
    // step.
    EXPECT_TRUE(table.Enlarge());
    EXPECT_TRUE(table.Enlarge());
    EXPECT_FALSE(table.Enlarge());
    EXPECT_EQ(table.Reduction(), 1);
    EXPECT_TRUE(table.SetReduction(8));
    EXPECT_FALSE(table.Reduce());
    EXPECT_EQ(table.Reduction(), 8);
}

TEST_F(EmbeddedImageTableTest, PanningStaysInsideThePicture) {
    EmbeddedImageTable table;
    table.PanLeft();  // no current picture: nothing happens
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 0, 0));
    EmbeddedImage& image = *table.Current();
    // The size is set by hand because a decode, which would normally supply it, never happens
    // here.
    image.width = 300;
    image.height = 300;
    table.SetShownRect(0, 0, 100, 80);
    // A pan waiting to be centred does not move.
    table.PanRight();
    EXPECT_EQ(table.GetPanX(), kCentrePan);
    image.panX = 150;
    table.PanRight();
    // The limit is 300 - 100 = 200. The step back to 150 below shows that a pan moves by 50 here,
    // so 40 would go below zero and is held at 0.
    EXPECT_EQ(table.GetPanX(), 200);  // at most width - shown width
    table.PanRight();
    EXPECT_EQ(table.GetPanX(), 200);
    table.PanLeft();
    EXPECT_EQ(table.GetPanX(), 150);
    image.panX = 40;
    table.PanLeft();
    EXPECT_EQ(table.GetPanX(), 0);
    // A picture narrower than its box pans nowhere.
    image.width = 60;
    image.panX = 0;
    table.PanRight();
    EXPECT_EQ(table.GetPanX(), 0);
    table.SetPanY(290);
    table.PanYDown();
    // This is past 300 - 80 = 220: the downward limit is not the picture size less the shown size,
    // as it is for PanRight.
    EXPECT_EQ(table.GetPanY(), 300);
    table.SetPanY(10);
    table.PanYUp();
    EXPECT_EQ(table.GetPanY(), 0);  // never above the top
}

TEST_F(EmbeddedImageTableTest, FreeAllKeepsTheSlotsButNoPicture) {
    EmbeddedImageTable table;
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 0, 0));
    ASSERT_TRUE(table.FindOrAdd(&db, 2, 0, 1));
    const std::size_t slots = table.SlotCount();
    // Dropping the pictures also drops their state, so key 1 below gets the starting reduction and
    // is dirty again instead of being found.
    table.FreeAll();
    EXPECT_EQ(table.SlotCount(), slots);
    EXPECT_EQ(table.Current(), nullptr);
    EXPECT_FALSE(table.Select(0));
    // The picture is made afresh.
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 0, 0));
    EXPECT_EQ(table.Reduction(), kNewImageReduction);
    EXPECT_TRUE(table.IsDirty());
}

TEST_F(EmbeddedImageTableTest, DecodesOnlyWhenDirtyAndRemembersAFailure) {
    auto records = WithNeighbours(format::picture::Split(ColourJpeg(32, 32), 5000));
    // Byte 4 is the first one after the 4-byte length, the FF that opens the JPEG data.
    records[1][4] = 0;  // no start-of-image marker
    Open(records);
    db.Close();
    // Reopened for writing, since the test changes record 1 while the table holds the picture.
    ASSERT_TRUE(db.Open("\\Pictures.pdb", PdbMode::kReadWrite));

    EmbeddedImageTable table;
    ASSERT_TRUE(table.FindOrAdd(&db, 1, 0, 0));
    EXPECT_EQ(table.DecodeCurrentImage(), nullptr);
    EXPECT_EQ(table.Current()->failed, 1);
    EXPECT_TRUE(table.IsDirty());

    // Mended on disk, the picture is still not decoded again while its reduction stays.
    std::vector<std::uint8_t> start = {records[1][0], records[1][1], records[1][2], records[1][3],
                                       0xFF};
    // Puts back the length and the FF; the later decode relies on the rest of the record being
    // left as it was.
    ASSERT_TRUE(db.WriteRecord(start, 1));
    EXPECT_EQ(table.DecodeCurrentImage(), nullptr);
    // A new reduction tries again.
    ASSERT_TRUE(table.SetReduction(2));
    const DibBitmap* bitmap = table.DecodeCurrentImage();
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(table.Width(), 16);

    // Clean, the bitmap is kept: spoiling the records changes nothing.
    ASSERT_TRUE(db.WriteRecord(std::vector<std::uint8_t>{0, 0, 0, 0, 0}, 1));
    EXPECT_EQ(table.DecodeCurrentImage(), bitmap);

    // Releasing drops the bitmap without marking the picture dirty, so the next call has no reason
    // to decode.
    table.ReleaseBitmaps();
    EXPECT_EQ(table.Current()->bitmap, nullptr);
    EXPECT_EQ(table.DecodeCurrentImage(), nullptr);  // released and not dirty: nothing to show
}

TEST(EmbeddedImageTableNames, FileNamePartAndMatching) {
    EXPECT_EQ(EmbeddedImageTable::FileNamePart("\\My Documents\\Bible\\Atlas.pdb"), "Atlas.pdb");
    EXPECT_EQ(EmbeddedImageTable::FileNamePart("/cards/x/Atlas.pdb"), "Atlas.pdb");
    EXPECT_EQ(EmbeddedImageTable::FileNamePart("Atlas.pdb"), "Atlas.pdb");
    EmbeddedImage slot;
    slot.name = std::string(32, 'a');
    // Only the first 32 characters count, so a 40-character name matches the 32 kept in the slot,
    // while 31 are too few.
    EXPECT_TRUE(EmbeddedImageTable::NameMatches(slot, "\\" + std::string(40, 'a')));
    EXPECT_FALSE(EmbeddedImageTable::NameMatches(slot, "\\" + std::string(31, 'a')));
}

}  // namespace
}  // namespace kel
