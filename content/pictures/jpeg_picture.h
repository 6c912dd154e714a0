// JPEG pictures read from module records through libjpeg, decoded at 1/reduction of their size.
#pragma once

#include <cstdint>
#include <memory>

#include "content/pictures/dib_bitmap.h"
#include "store/pdb_file.h"

namespace kel {

// The most scans of a progressive picture that are decoded; each scan passes over the whole
// picture, so a few bytes per scan could otherwise cost minutes.
inline constexpr int kMaxJpegScans = 500;
// The memory libjpeg may take for one picture (whole-picture buffers of progressive pictures).
inline constexpr long kJpegMemoryLimit = 96L * 1024 * 1024;

// Decodes the JPEG picture that starts at record first at a reduction of 1, 2, 4 or 8 (libjpeg's
// own scaling). The data ends at the total or at the first later record that is missing or cannot
// be read, whichever comes first; a picture cut short there shows what its data holds. Null,
// having read what it read, when the reduction is none of those, the first record gives no
// PictureTotal, libjpeg finds an error (the data ending before the picture's first scan is one),
// the picture is not grey or colour (1 or 3 components), or the decoded size is above
// kMaxPicturePixels. Uses read slot 0 and releases it.
std::unique_ptr<DibBitmap> DecodeJpegPicture(PdbFile& document, std::uint16_t first, int reduction);

}  // namespace kel
