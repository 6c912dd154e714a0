// A decoded picture (our DibBitmap: bottom-up rows of blue, green, red) as a Qt image, to draw or
// to write out.
#pragma once

#include <QImage>

namespace kel {

class DibBitmap;

// A null image for an empty bitmap.
QImage DibToImage(const DibBitmap& bitmap);

}  // namespace kel
