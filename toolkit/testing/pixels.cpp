#include "toolkit/testing/pixels.h"

#include "toolkit/drawing/device_context.h"

namespace kel {
namespace {

// Scans every pixel once; same chooses between pixels equal to the colour and all others.
Ink Collect(const QImage& image, std::uint32_t colour, bool same) {
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((DeviceColorAt(image, x, y) == colour) == same) {
                ++ink.count;
                // Uniting with an empty box gives the pixel itself; pixels (2,3) and (5,4) give a
                // box at (2,3), 4 wide and 2 high.
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

}  // namespace

Ink InkOf(const QImage& image, std::uint32_t colour) { return Collect(image, colour, true); }

Ink InkNotOf(const QImage& image, std::uint32_t colour) { return Collect(image, colour, false); }

int CountColour(const QImage& image, const QRect& box, std::uint32_t colour) {
    int count = 0;
    // QRect's right and bottom are inclusive, hence <=; without overlap the box is empty and the
    // loops do not run.
    const QRect inside = box & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            count += DeviceColorAt(image, x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

}  // namespace kel
