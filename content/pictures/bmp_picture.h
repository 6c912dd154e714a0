// Windows BMP pictures joined from module records.
//
// The file starts with the 14-byte file header ("BM", u32 file size, 4 reserved bytes, u32
// offset of the pixel rows) and the information header (u32 header size, at least 40; i32 width;
// i32 height, negative for rows stored top-down; u16 planes; u16 bits per pixel; u32
// compression; u32 image size; two u32 resolutions; u32 colours used; u32 colours important),
// all little-endian. Below 24 bits per pixel a palette of 4-byte entries (blue, green, red,
// unused) follows the information header. Each pixel row is padded to a multiple of 4 bytes.
#pragma once

#include <memory>

#include "content/pictures/dib_bitmap.h"
#include "store/byte_io.h"

namespace kel {

inline constexpr std::size_t kBmpFileHeaderSize = 14;
inline constexpr std::size_t kBmpInfoHeaderSize = 40;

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
