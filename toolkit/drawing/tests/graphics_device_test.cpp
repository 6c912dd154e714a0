/*
 * Checks the device's drawing by counting pixels of a colour and the box they fill, in the back
 * buffer or in a window that is only an image. The fixture gives a white buffer 240 wide and 320
 * high, and most checks draw in red and look for it with InkOf. Tests of Flush, keep rectangles
 * and unbuffered drawing look at the window's picture and at the area it was told of. The icon
 * tests cover the table of ids, the picture files and the drawing at two screen resolutions.
 * Screen resolution and depth are settings outside the fixture, so a test that changes them must
 * have them put back.
 */
#include "toolkit/drawing/gdi_graphics_device.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <functional>
#include <string>

#include "platform/system_info.h"
#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/icon_bitmaps.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/pixels.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

constexpr std::uint32_t kRed = 0x0000FF;  // device colours are 0x00BBGGRR
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

class DeviceTest : public ::testing::Test {
protected:
    DeviceTest() {
        EXPECT_EQ(device.Resize(320, 240), 0);
        Clear(kWhite);
    }
    // The resolution set by a test would otherwise still hold for the tests that run after it.
    ~DeviceTest() override { platform::SetScreenDpi(96); }

    void Clear(std::uint32_t colour) {
        device.SetForeColor(colour);
        // The box is given as left, top, right, bottom with both ends included, so 239 and 319 are
        // the last column and row.
        device.FillRect(0, 0, 239, 319);
    }
    const QImage& Buffer() const { return *device.BackBuffer(); }

    TestToolkit toolkit;
    ImageWindowSurface window{QSize(240, 320)};
    GdiGraphicsDevice device{&window, toolkit.app};
};

TEST(DeviceColours, DeviceColoursAreBlueGreenRedFromTheTop) {
    EXPECT_EQ(ToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x00FF00), QColor(0, 255, 0));
    EXPECT_EQ(ToQColor(0xFF0000), QColor(0, 0, 255));
    // The lowest byte is red: 0x563412 has red 0x12, green 0x34 and blue 0x56.
    EXPECT_EQ(ToQColor(0x563412), QColor(0x12, 0x34, 0x56));
}

// Each operation takes its edges as it says: a line includes both ends, FillRect the inclusive
// box, FillBackground and DrawRectangle leave out the right column and the bottom row.
TEST_F(DeviceTest, EdgesAreTakenAsEachOperationSays) {
    struct Case {
        const char* name;
        std::function<void(GdiGraphicsDevice&)> draw;
        int count;
        QRect box;
    };
    // The line off the picture runs from -5 to 2, of which columns 0, 1 and 2 are visible, hence
    // 3. A rectangle from 0 to 9 without its last column and row is 9 by 9, hence 81.
    const Case cases[] = {
        {"a line of one point", [](auto& d) { d.DrawLine(10, 5, 10, 5); }, 1, QRect(10, 5, 1, 1)},
        {"a line to the right", [](auto& d) { d.DrawLine(0, 0, 3, 0); }, 4, QRect(0, 0, 4, 1)},
        {"a line to the left", [](auto& d) { d.DrawLine(3, 0, 0, 0); }, 4, QRect(0, 0, 4, 1)},
        {"a line down", [](auto& d) { d.DrawLine(2, 2, 2, 6); }, 5, QRect(2, 2, 1, 5)},
        {"a diagonal", [](auto& d) { d.DrawLine(0, 0, 3, 3); }, 4, QRect(0, 0, 4, 4)},
        {"a line off the picture", [](auto& d) { d.DrawLine(-5, 0, 2, 0); }, 3, QRect(0, 0, 3, 1)},
        {"FillRect", [](auto& d) { d.FillRect(0, 0, 9, 9); }, 100, QRect(0, 0, 10, 10)},
        {"FillRect reversed", [](auto& d) { d.FillRect(9, 9, 0, 0); }, 0, QRect()},
        {"DrawRectangle", [](auto& d) { d.DrawRectangle(0, 0, 9, 9); }, 81, QRect(0, 0, 9, 9)},
    };
    for (const Case& c : cases) {
        Clear(kWhite);
        device.SetForeColor(kRed);
        c.draw(device);
        const Ink ink = InkOf(Buffer(), kRed);
        EXPECT_EQ(ink.count, c.count) << c.name;
        EXPECT_EQ(ink.box, c.box) << c.name;
    }
    Clear(kWhite);
    // FillBackground paints in the background colour and not in the drawing colour that the loop
    // above sets, so it is checked apart from the table.
    device.SetBackColor(kRed);
    device.FillBackground(0, 0, 9, 9);
    const Ink ink = InkOf(Buffer(), kRed);
    EXPECT_EQ(ink.count, 81);
    EXPECT_EQ(ink.box, QRect(0, 0, 9, 9));
}

TEST_F(DeviceTest, ResizeAnswersWhatItDid) {
    // One red pixel serves as a mark: it is still there after Resize if the buffer was not made
    // anew.
    device.SetForeColor(kRed);
    device.FillRect(5, 5, 5, 5);
    // The same size and depth: the buffer is left as it is.
    EXPECT_EQ(device.Resize(320, 240), 0);
    EXPECT_EQ(DeviceColorAt(Buffer(), 5, 5), kRed);
    // The arguments are height and width, so the height stays 320 and the width becomes 100.
    EXPECT_EQ(device.Resize(-1, 100), 0);  // -1 keeps the height
    EXPECT_EQ(Buffer().size(), QSize(100, 320));
    EXPECT_EQ(device.Resize(0, 100), 2);  // no size to make a buffer of
    EXPECT_EQ(device.Resize(100, -7), 2);
    // The two refused calls left the earlier buffer in place.
    EXPECT_EQ(Buffer().size(), QSize(100, 320));

    // A device never sized holds -1 on both sides.
    TestToolkit other;
    ImageWindowSurface otherWindow{QSize(10, 10)};
    GdiGraphicsDevice fresh(&otherWindow, other.app);
    EXPECT_EQ(fresh.Height(), -1);
    // Here -1 keeps a height and width that are themselves -1, so there is still no usable size
    // and the answer is 2.
    EXPECT_EQ(fresh.Resize(-1, -1), 2);
    EXPECT_FALSE(fresh.HasBackBuffer());
    // A window with no picture to draw on.
    otherWindow.SetAvailable(false);
    // The size is good this time but the window gives nothing to draw on, which is answered with
    // 1. The same call succeeds once the window is available again.
    EXPECT_EQ(fresh.Resize(10, 10), 1);
    EXPECT_FALSE(fresh.HasBackBuffer());
    EXPECT_EQ(fresh.CurrentDc(true), nullptr);
    otherWindow.SetAvailable(true);
    EXPECT_EQ(fresh.Resize(10, 10), 0);
    EXPECT_TRUE(fresh.HasBackBuffer());
}

TEST_F(DeviceTest, AChangedDepthRebuildsTheBuffer) {
    device.SetForeColor(kRed);
    device.FillRect(5, 5, 5, 5);
    // The size stays the same, so the changed depth is the one reason for Resize to make a new
    // buffer.
    platform::SetScreenBitsPerPixel(24);
    EXPECT_EQ(device.Resize(320, 240), 0);
    // Set before the check, so that the following tests run at 16 bits whatever this one finds.
    platform::SetScreenBitsPerPixel(16);
    // The red mark is gone, which shows that the old pixels were not carried over.
    EXPECT_NE(DeviceColorAt(Buffer(), 5, 5), kRed);
}

TEST_F(DeviceTest, FlushCopiesTheBoxToTheWindowAndTellsIt) {
    device.SetForeColor(kRed);
    device.FillRect(0, 0, 239, 319);
    // Forgets the areas reported so far, so that ChangedArea below comes from this Flush alone.
    window.ClearChanged();
    device.Flush(10, 20, 30, 60);  // top, left, bottom, right
    const Ink ink = InkOf(window.Picture(), kRed);
    // Left 20 to right 60 is 40 wide and top 10 to bottom 30 is 20 high, though the whole buffer
    // is red.
    EXPECT_EQ(ink.box, QRect(20, 10, 40, 20));  // right column and bottom row left out
    EXPECT_EQ(window.ChangedArea(), QRect(20, 10, 40, 20));
}

// What was drawn straight onto the window in a keep rectangle survives every flush.
TEST_F(DeviceTest, AKeepRectangleSurvivesFlushes) {
    device.Flush(0, 0, 320, 240);  // the window white
    // With the flag off CurrentDc gives the window itself, so the next FillRect bypasses the back
    // buffer.
    device.SetBufferingFlag(false);
    EXPECT_TRUE(device.CurrentDc(true)->IsWindow());
    device.SetForeColor(kRed);
    device.FillRect(50, 50, 99, 99);  // straight onto the window
    device.SetBufferingFlag(true);
    // The fill included row and column 99, while the keep rectangle ends before 100: both are the
    // same 50 by 50 pixels.
    device.SetKeepRect(2, 50, 50, 100, 100, true);
    EXPECT_EQ(device.KeepCount(), 1);
    // Repeated because the kept pixels have to come through one flush after another, not just the
    // first.
    for (int i = 0; i < 3; ++i) {
        Clear(kBlack);
        device.Flush(0, 0, 320, 240);
        EXPECT_EQ(InkOf(window.Picture(), kRed).box, QRect(50, 50, 50, 50)) << i;
        // Everything outside the rectangle does follow the buffer: 76800 pixels less 2500 are
        // black.
        EXPECT_EQ(InkOf(window.Picture(), kBlack).count, 240 * 320 - 50 * 50) << i;
    }
    device.SetKeepRect(2, 0, 0, 0, 0, false);
    EXPECT_EQ(device.KeepCount(), 0);
    // A bad index is ignored, so the count stays 0 and nothing is written for it.
    device.SetKeepRect(6, 50, 50, 100, 100, true);  // no such index
    EXPECT_EQ(device.KeepCount(), 0);
    Clear(kBlack);
    device.Flush(0, 0, 320, 240);
    // With no rectangle kept, the same flush now covers the red square.
    EXPECT_EQ(InkOf(window.Picture(), kRed).count, 0);
}

TEST_F(DeviceTest, UnbufferedDrawingGoesToTheWindow) {
    EXPECT_EQ(device.SetBuffered(false), 0);
    // Unlike a device with buffering on, this one has no back buffer, so drawing can go nowhere
    // but to the window.
    EXPECT_FALSE(device.HasBackBuffer());
    window.ClearChanged();
    device.SetForeColor(kRed);
    device.FillRect(1, 2, 3, 4);
    EXPECT_EQ(InkOf(window.Picture(), kRed).box, QRect(1, 2, 3, 3));
    // The window hears of the box from the drawing call itself, without a Flush.
    EXPECT_EQ(window.ChangedArea(), QRect(1, 2, 3, 3));
    EXPECT_EQ(device.SetBuffered(true), 1);
    EXPECT_TRUE(device.HasBackBuffer());
    // Switching buffering on again makes a buffer of the former size without a call to Resize.
    EXPECT_EQ(device.BackBuffer()->size(), QSize(240, 320));
}

// Raster operations: a bitmap ANDed with what is there (its white leaves the picture), and
// inversion.
TEST_F(DeviceTest, BitmapsAreAndedOrCopiedAndBoxesInverted) {
    const QImage bitmap = LoadBitmapResource(3137, 96);  // the note icon
    ASSERT_FALSE(bitmap.isNull());
    Clear(0x00FF00);  // green
    // A width and height of 0 stand for the bitmap's own size. The copy goes 20 columns to the
    // right, clear of the ANDed one.
    device.DrawBitmap(0, 0, 0, 0, 3137, kBitmapAnd);
    device.DrawBitmap(20, 0, 0, 0, 3137, kBitmapCopy);
    // Converted so that its pixels can be read and compared in the same way as those of the
    // buffer.
    const QImage pixels = bitmap.convertToFormat(QImage::Format_RGB32);
    int keptGreen = 0;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const std::uint32_t icon = DeviceColorAt(pixels, x, y);
            // AND: each channel of the icon masks the green there.
            EXPECT_EQ(DeviceColorAt(Buffer(), x, y), icon & 0x00FF00) << x << "," << y;
            EXPECT_EQ(DeviceColorAt(Buffer(), 20 + x, y), icon) << x << "," << y;
            keptGreen += icon == kWhite ? 1 : 0;
        }
    }
    // Makes sure the icon has white pixels at all; without them the case of the green showing
    // through would go untested.
    EXPECT_GT(keptGreen, 0);
    EXPECT_EQ(DeviceColorAt(Buffer(), pixels.width(), 0), 0x00FF00u);  // the bitmap's own size

    Clear(0x563412);
    // Each channel is taken from 0xFF: 0x56, 0x34 and 0x12 become 0xA9, 0xCB and 0xED.
    device.InvertRect(0, 0, 10, 10);
    EXPECT_EQ(InkOf(Buffer(), 0xA9CBED).box, QRect(0, 0, 10, 10));
    device.DrawBitmap(0, 0, 0, 0, 4242, kBitmapCopy);  // no such bitmap: nothing
    // Still the 10 by 10 inverted box, so the unknown bitmap id painted over none of it.
    EXPECT_EQ(InkOf(Buffer(), 0xA9CBED).count, 100);
}

TEST(IconBitmaps, KindsMapToTheirBitmapsAtEachDpi) {
    struct Case {
        int kind;
        int at96;
        int at120;
    };
    // Kinds 25 to 31 change their id above 96 dpi. Kind 24 is the last before them and keeps its
    // own, and 32 and -1 lie just outside the range.
    const Case cases[] = {
        {0, 3122, 3122},  {1, 3123, 3123},  {2, 0, 0},        {3, 0, 0},        {6, 3127, 3127},
        {7, 3126, 3126},  {17, 3137, 3137}, {19, 7883, 7883}, {24, 8015, 8015}, {25, 7907, 7920},
        {26, 7908, 7922}, {27, 7909, 7921}, {28, 7910, 7918}, {29, 7911, 7919}, {30, 7948, 7949},
        {31, 8017, 8018}, {32, 0, 0},       {-1, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IconBitmapId(c.kind, 96), c.at96) << c.kind;
        EXPECT_EQ(IconBitmapId(c.kind, 120), c.at120) << c.kind;
    }
}

// Every icon has its picture at 96 dpi (11 pixels) and at 192 (22), and no picture is blank.
TEST(IconBitmaps, EveryIconHasAPictureAtBothDpi) {
    for (int kind = 0; kind < kIconKinds; ++kind) {
        for (const int dpi : {96, 192}) {
            const int id = IconBitmapId(kind, dpi);
            // These two kinds have no bitmap, so there is no picture to load and the loop goes on.
            if (kind == 2 || kind == 3) {
                EXPECT_EQ(id, 0);
                continue;
            }
            const QImage bitmap = LoadBitmapResource(id, dpi);
            ASSERT_FALSE(bitmap.isNull()) << "kind " << kind << " id " << id << " dpi " << dpi;
            // The same size is expected whether the larger picture has an id of its own or is the
            // second picture of the same id.
            const int side = dpi > 96 ? 22 : 11;
            EXPECT_EQ(bitmap.size(), QSize(side, side)) << "id " << id << " dpi " << dpi;
            // More pixels than one side of the icon must differ from white, so a picture with a
            // few stray dots would fail.
            EXPECT_GT(InkNotOf(bitmap.convertToFormat(QImage::Format_RGB32), kWhite).count, side)
                << "id " << id << " dpi " << dpi;
        }
    }
    EXPECT_TRUE(LoadBitmapResource(0, 96).isNull());
    EXPECT_TRUE(LoadBitmapResource(4242, 96).isNull());
}

TEST_F(DeviceTest, IconsDrawAtTheScreensDpiAndSomeKindsDrawNothing) {
    // Two kinds inside the range that have no bitmap, and one beyond either end.
    for (const int kind : {2, 3, 32, -5}) {
        device.DrawIcon(0, 0, 11, 11, kind);
        EXPECT_EQ(InkNotOf(Buffer(), kWhite).count, 0) << kind;
    }
    for (const int dpi : {96, 192}) {
        platform::SetScreenDpi(dpi);
        Clear(kWhite);
        // The box asked for is 11 by 11 at both resolutions, and kind 25 has a separate id for the
        // higher one.
        device.DrawIcon(30, 40, 11, 11, 25);
        const int side = dpi > 96 ? 22 : 11;
        const Ink ink = InkNotOf(Buffer(), kWhite);
        EXPECT_FALSE(ink.box.isEmpty()) << dpi;
        EXPECT_TRUE(QRect(30, 40, side, side).contains(ink.box)) << dpi;
        // At 192 dpi the ink must be wider than 11 pixels, so it goes past the box asked for: the
        // picture's size decides, not the arguments.
        EXPECT_GT(ink.box.width(), side / 2) << dpi;
    }
}

TEST_F(DeviceTest, CopyAreaAndBlitFromCopyPictures) {
    device.SetForeColor(kRed);
    device.FillRect(0, 0, 9, 9);
    // Columns 0 to 9 are copied to 5 to 14. Together with the red already there they make a box 15
    // wide.
    device.CopyArea(5, 0, 10, 10, 0, 0);  // overlapping, to the right
    EXPECT_EQ(InkOf(Buffer(), kRed).box, QRect(0, 0, 15, 10));

    ImageWindowSurface otherWindow{QSize(50, 50)};
    GdiGraphicsDevice other(&otherWindow, toolkit.app);
    ASSERT_EQ(other.Resize(50, 50), 0);
    other.SetForeColor(0x00FF00);
    other.FillRect(0, 0, 49, 49);
    // The last argument chooses the target: true draws into the back buffer, false further down
    // straight onto the window.
    device.BlitFrom(other, 100, 100, 0, 0, 20, 10, true);
    EXPECT_EQ(InkOf(Buffer(), 0x00FF00).box, QRect(100, 100, 20, 10));
    window.ClearChanged();
    device.BlitFrom(other, 0, 0, 0, 0, 5, 5, false);  // onto the window
    EXPECT_EQ(InkOf(window.Picture(), 0x00FF00).box, QRect(0, 0, 5, 5));
    EXPECT_EQ(window.ChangedArea(), QRect(0, 0, 5, 5));
}

TEST_F(DeviceTest, TheDevicesOwnTextIsMeasuredAndDrawnInArial) {
    int height = 0;
    int width = 0;
    // Empty text measures 0 in height too, not the height of a line.
    device.MeasureText("", height, width, kDeviceTextPlain, 16, false, false);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(width, 0);
    device.MeasureText("Hello", height, width, kDeviceTextPlain, 16, false, false);
    EXPECT_NEAR(height, 16, 1);
    EXPECT_GT(width, 20);
    int boldWidth = 0;
    // Measured with the same text and size, so the greater width comes from the bold face alone.
    device.MeasureText("Hello", height, boldWidth, kDeviceTextBold, 16, false, false);
    EXPECT_GT(boldWidth, width);

    device.SetTextColor(kRed);
    device.SetBackColor(0x00FF00);
    device.DrawText(10, 10, "Hello", kDeviceTextPlain, 16, false, false, false);
    EXPECT_GT(InkOf(Buffer(), kRed).count, 0);
    const Ink background = InkOf(Buffer(), 0x00FF00);  // opaque: the text's box is filled
    EXPECT_EQ(background.box.topLeft(), QPoint(10, 10));
    // The filled box is as wide as MeasureText said, so measuring and drawing agree on the layout.
    EXPECT_EQ(background.box.width(), width);
    // The context keeps the name of the face that was asked for, not that of the family used in
    // its place.
    EXPECT_EQ(device.CurrentDc(true)->faceName, "Arial");

    Clear(kWhite);
    device.DrawText(10, 10, "Hello", kDeviceTextPlain, 16, true, false, false);
    // The background colour is still set to green from before; the transparent flag alone keeps it
    // off the picture.
    EXPECT_EQ(InkOf(Buffer(), 0x00FF00).count, 0);  // transparent
    EXPECT_GT(InkOf(Buffer(), kRed).count, 0);
}

}  // namespace
}  // namespace kel
