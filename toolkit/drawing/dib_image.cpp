/*
 * Copies a bitmap's pixels into a new RGB image, turning the row order over and swapping the red
 * and blue bytes of each pixel on the way.
 */
#include "toolkit/drawing/dib_image.h"

#include <cstddef>

#include "content/pictures/dib_bitmap.h"

namespace kel {

QImage DibToImage(const DibBitmap& bitmap) {
    if (bitmap.IsEmpty()) {
        return {};
    }
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_RGB888);
    // Making the image can fail for want of memory; the null image goes back before a scan line is
    // asked for.
    if (image.isNull()) {
        return image;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        // Stored rows run bottom-up in blue, green, red order.
        const ByteSpan in = bitmap.StoredRow(bitmap.Height() - 1 - y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            const auto at = static_cast<std::size_t>(x) * DibBitmap::kBytesPerPixel;
            out[at] = in[at + 2];
            out[at + 1] = in[at + 1];
            out[at + 2] = in[at];
        }
    }
    return image;
}

}  // namespace kel
