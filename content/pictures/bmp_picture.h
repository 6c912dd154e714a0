// Windows BMP pictures joined from module records (store/format/picture.h gives the layout).
#pragma once

#include <memory>

#include "content/pictures/dib_bitmap.h"
#include "store/byte_io.h"

namespace kel {

// The picture as a 24-bit bitmap, upright whichever way its rows are stored; palette indexes
// beyond the palette are black. Null unless every value is sound against the data: "BM", an
// information header of at least 40 bytes inside the data, uncompressed rows of 1, 4, 8 or 24
// bits per pixel, a width of 1 to 65535 and a height of 1 to 65535 rows either way up, at most
// kMaxPicturePixels pixels, pixel rows that lie inside the data after the data offset, which
// lies behind the headers, and an image size that is 0 or holds all the rows. The palette lies
// between the headers and the rows: its colours-used count may not exceed 2 to the power of the
// bit count nor the room there; a count of 0 takes as many entries as fit, at most 2 to the power
// of the bit count.
std::unique_ptr<DibBitmap> DecodeBmpPicture(ByteSpan data);

}  // namespace kel
