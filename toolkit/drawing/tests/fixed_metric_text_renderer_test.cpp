/*
 * Checks a text renderer whose characters have one width derived from the font height and are
 * drawn as plain boxes. The fixture's Use sets size and flags and selects the font, after which
 * the tests measure converted runs or count pixels in the device's back buffer.
 */
#include "toolkit/drawing/fixed_metric_text_renderer.h"

#include <gtest/gtest.h>

#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/pixels.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class FixedMetricTest : public ::testing::Test {
protected:
    // Resize takes the height first, while the window's QSize below takes the width first: both
    // mean 100 wide and 40 high.
    FixedMetricTest() { EXPECT_EQ(device.Resize(40, 100), 0); }

    void Use(std::uint32_t size, std::uint32_t flags = 0) {
        renderer.CurrentStyle().SetSize(size);
        renderer.CurrentStyle().SetFlags(flags);
        renderer.SelectFont();
    }

    TestToolkit toolkit;
    ImageWindowSurface window{QSize(100, 40)};
    GdiGraphicsDevice device{&window, toolkit.app};
    FixedMetricTextRenderer renderer{toolkit.app};
};

TEST_F(FixedMetricTest, ACharacterIsHalfTheFontHeight) {
    struct Case {
        std::uint32_t size;
        int advance;
    };
    // The half is rounded down but is at least 1: 17 gives 8, 3 gives 1, and sizes 1 and 0 are
    // raised to 1. The line height is not raised and stays 0 for size 0.
    for (const Case& c : {Case{16, 8}, Case{17, 8}, Case{3, 1}, Case{1, 1}, Case{0, 1}}) {
        Use(c.size);
        EXPECT_EQ(renderer.Advance(), c.advance) << c.size;
        EXPECT_EQ(renderer.LineHeight(), static_cast<int>(c.size));
        EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("abc", std::nullopt)), 3 * c.advance);
    }
}

TEST_F(FixedMetricTest, UnicodeModuleTextCountsCodePoints) {
    Use(10);
    // "é" is two bytes of UTF-8, "€" three: one character each.
    const RunText run = renderer.ConvertRunText("\xC3\xA9\xE2\x82\xAC", kUtf8TextEncoding);
    // Size 10 advances by 5, so two code points measure 10, although the run was made from five
    // bytes.
    EXPECT_EQ(FixedMetricTextRenderer::CharacterCount(run), 2);
    EXPECT_EQ(renderer.Measure(run), 10);
    // 8-bit text counts bytes.
    EXPECT_EQ(renderer.Measure(renderer.ConvertRunText("\xC3\xA9", std::nullopt)), 10);
}

TEST_F(FixedMetricTest, EachCharacterButABlankIsABox) {
    renderer.CurrentStyle().SetForeground(0x0000FF);
    renderer.CurrentStyle().SetBackground(0xFFFFFF);
    Use(10, TextStyle::kUnderline);
    renderer.DrawText(0, 0, renderer.ConvertRunText("a b", std::nullopt), false, 0, 0, 0);
    const QImage& picture = *device.BackBuffer();
    // Boxes of 4 x 8 from row 1 at 0 and 10; none for the blank; the underline in row 9.
    EXPECT_EQ(CountColour(picture, QRect(0, 1, 4, 8), 0x0000FF), 32);
    // Columns 5 to 9 belong to the blank. Column 4 lies outside both counts, since a box is one
    // column narrower than the advance of 5.
    EXPECT_EQ(CountColour(picture, QRect(5, 1, 5, 8), 0x0000FF), 0);
    EXPECT_EQ(CountColour(picture, QRect(10, 1, 4, 8), 0x0000FF), 32);
    // The underline runs through under the blank as well: three characters of 5 make 15 columns.
    EXPECT_EQ(CountColour(picture, QRect(0, 9, 15, 1), 0x0000FF), 15);
    EXPECT_EQ(CountColour(picture, QRect(0, 0, 15, 1), 0x0000FF), 0);
}

}  // namespace
}  // namespace kel
