// The program's bitmaps: our own artwork, PNG files compiled in as a Qt resource and looked up by
// the numeric ids the program uses. A bitmap may have a second picture for screens above 96 dpi
// (twice the size), "ID@2x.png"; some icons have a higher-dpi twin of their own id instead.
#pragma once

#include <QImage>
#include <cstdint>

namespace kel {

// The icon kinds of GraphicsDevice::DrawIcon (0-31).
inline constexpr int kIconKinds = 32;

// The bitmap id of an icon kind at the screen's dots per inch; 0 for the kinds that draw nothing
// (2, 3, and any outside 0-31).
int IconBitmapId(int kind, int dpi);

// The bitmap of the id, at dpi: above 96 its higher-dpi picture when it has one. A null image
// when the program has no bitmap of that id.
QImage LoadBitmapResource(int id, int dpi);

}  // namespace kel
