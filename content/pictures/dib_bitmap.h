// Our own device-independent bitmap: 24 bits per pixel, rows stored bottom-up in blue, green, red
// order, each row as long as the width rounded up to a multiple of 4 pixels (so a row of any
// width is a whole number of 32-bit words). Decoded pictures end up in one; the toolkit draws it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "store/byte_io.h"

namespace kel {

class DibBitmap {
public:
    static constexpr int kBytesPerPixel = 3;
    // Both sides are 16-bit values in the picture table.
    static constexpr int kMaxSide = 0xFFFF;
    // Stored with the bitmap for a host that writes it out (about 96 dots per inch).
    static constexpr int kPixelsPerMetre = 3780;

    DibBitmap() = default;

    // A black bitmap of the size; any previous bits go. False, leaving the bitmap empty, for a
    // side outside 1 to kMaxSide or when there is no memory for it.
    bool Create(int width, int height);
    // The same, every pixel of the colour R | G << 8 | B << 16.
    bool CreateFilled(int width, int height, std::uint32_t colour);
    // A copy of another bitmap (false when that one is empty or there is no memory).
    bool CreateFromBitmap(const DibBitmap& source);
    // Creates the bitmap and fills it from top-down rows of width x components bytes: 3
    // components are red, green, blue; 1 is a grey level written to all three; other counts
    // leave the rows black. False when the rows hold fewer than width x height x components
    // bytes, or Create fails.
    bool FillFromRows(ByteSpan rows, int width, int height, int components);

    bool IsEmpty() const { return bits_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The stored row length in pixels: the width rounded up to a multiple of 4.
    int RowLength() const { return rowLength_; }
    std::size_t RowBytes() const { return static_cast<std::size_t>(rowLength_) * kBytesPerPixel; }
    // All rows, bottom row first: RowBytes() x Height() bytes.
    ByteSpan Bits() const { return bits_; }
    // A stored row (0 = the bottom row of the picture), RowBytes() long; empty out of range.
    std::span<std::uint8_t> StoredRow(int index);
    ByteSpan StoredRow(int index) const;
    // The pixel at (x, y), y counted from the top, as R | G << 8 | B << 16; 0 out of range.
    std::uint32_t PixelAt(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    int rowLength_ = 0;
    std::vector<std::uint8_t> bits_;
};

// A bitmap made from top-down rows as FillFromRows makes it; null when that fails. The caller
// owns it.
std::unique_ptr<DibBitmap> MakeDibFromRows(ByteSpan rows, int width, int height, int components);

}  // namespace kel
