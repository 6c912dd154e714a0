// Pictures for modules: added as records behind their total length (store/format/picture.h), and
// the pictures themselves made for tests and tools: JPEGs through libjpeg's compressor and
// Windows BMPs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/byte_io.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {

// The record size modbuild uses unless told otherwise.
inline constexpr std::size_t kDefaultPictureRecordSize = 16000;

// Appends the picture's records (format::picture::Split); the index of its first record.
std::size_t AddPicture(PdbBuilder& pdb, ByteSpan picture,
                       std::size_t recordSize = kDefaultPictureRecordSize);

// Top-down rows of a picture to look at, width x components bytes each: with 3 components red
// rises to the right, green downwards and blue is 96; with 1 the grey is the mean of red and
// green.
std::vector<std::uint8_t> TestPatternRows(int width, int height, int components);

struct JpegOptions {
    int quality = 90;
    bool progressive = false;
};

// Top-down rows of width x components bytes (3: red, green, blue; 1: grey) as a JPEG file.
// Empty for a size outside 1 to 65500, other component counts, too few rows or a libjpeg error.
std::vector<std::uint8_t> EncodeJpeg(ByteSpan rows, int width, int height, int components,
                                     const JpegOptions& options = {});

// A BMP to write: pixels top row first, width x height values, palette indexes below 24 bits
// per pixel and colours (R | G << 8 | B << 16) at 24. The palette (colours likewise) is written
// whole, its size as the colours-used count.
struct BmpImage {
    int width = 0;
    int height = 0;
    int bits = 24;
    bool topDown = false;  // a negative height, rows stored top first
    std::vector<std::uint32_t> palette;
    std::vector<std::uint32_t> pixels;
};

// The BMP file: the 14-byte file header, the 40-byte information header, the palette and the
// rows, each padded to a multiple of 4 bytes. Empty when the pixels do not match the size or
// the bit count is not 1, 4, 8 or 24.
std::vector<std::uint8_t> WriteBmp(const BmpImage& image);

}  // namespace kel::builder
