/*
 * Keeps a 24-bit picture in one byte vector, bottom row first, with black padding at the end of
 * each row. Create sets the size and allocates; the filling methods run it first and then write
 * pixels. StoredRow counts rows from the bottom, while PixelAt and FillFromRows count from the top
 * and turn y into height - 1 - y. An empty vector with zero sizes stands for no bitmap.
 */
#include "content/pictures/dib_bitmap.h"

#include <new>

namespace kel {

bool DibBitmap::Create(int width, int height) {
    bits_.clear();
    // Asks for the old memory back before the new block is taken, so that two large pictures need
    // not fit at once.
    bits_.shrink_to_fit();
    width_ = height_ = rowLength_ = 0;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide) {
        return false;
    }
    // A width of 5 gives (5 + 3) / 4 * 4 = 8 pixels, so 24 bytes a row of which the last 9 are
    // padding.
    const int rowLength = (width + 3) / 4 * 4;
    try {
        bits_.assign(
            static_cast<std::size_t>(rowLength) * kBytesPerPixel * static_cast<std::size_t>(height),
            0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // The sizes are set only once the memory is there, so a failed Create leaves them all 0 in
    // step with the empty vector.
    width_ = width;
    height_ = height;
    rowLength_ = rowLength;
    return true;
}

bool DibBitmap::CreateFilled(int width, int height, std::uint32_t colour) {
    if (!Create(width, height)) {
        return false;
    }
    const auto red = static_cast<std::uint8_t>(colour);
    const auto green = static_cast<std::uint8_t>(colour >> 8);
    const auto blue = static_cast<std::uint8_t>(colour >> 16);
    // The padding takes the colour too; the byte count is a multiple of 3, so the last group is
    // whole.
    for (std::size_t i = 0; i + 2 < bits_.size(); i += kBytesPerPixel) {
        bits_[i] = blue;
        bits_[i + 1] = green;
        bits_[i + 2] = red;
    }
    return true;
}

bool DibBitmap::CreateFromBitmap(const DibBitmap& source) {
    // Create would clear the source's bits if both were the same object.
    if (&source == this) {
        return !IsEmpty();
    }
    if (source.IsEmpty() || !Create(source.width_, source.height_)) {
        return false;
    }
    // Both vectors have the same length after Create, so this copy needs no new memory.
    bits_ = source.bits_;
    return true;
}

bool DibBitmap::FillFromRows(ByteSpan rows, int width, int height, int components) {
    if (width < 1 || height < 1 || components < 1) {
        return false;
    }
    const std::size_t sourceRow =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    // Dividing avoids a product that could overflow: 100 bytes at 12 a row hold 8 whole rows, so a
    // height of 9 fails. The bitmap is still untouched here.
    if (rows.size() / sourceRow < static_cast<std::size_t>(height)) {
        return false;
    }
    // Create drops the old bits, so the rows must not point into this bitmap.
    if (!Create(width, height)) {
        return false;
    }
    if (components != 3 && components != 1) {
        return true;
    }
    for (int y = 0; y < height; ++y) {
        const ByteSpan in = rows.subspan(static_cast<std::size_t>(y) * sourceRow, sourceRow);
        const std::span<std::uint8_t> out = StoredRow(height - 1 - y);
        for (std::size_t x = 0; x < static_cast<std::size_t>(width); ++x) {
            const std::size_t at = x * kBytesPerPixel;
            if (components == 3) {
                out[at] = in[x * 3 + 2];
                out[at + 1] = in[x * 3 + 1];
                out[at + 2] = in[x * 3];
            } else {
                out[at] = out[at + 1] = out[at + 2] = in[x];
            }
        }
    }
    return true;
}

// The span points into the bitmap's own bits and is valid until the next Create. An empty bitmap
// has height 0, so every index gives an empty span.
std::span<std::uint8_t> DibBitmap::StoredRow(int index) {
    if (index < 0 || index >= height_) {
        return {};
    }
    return std::span<std::uint8_t>(bits_).subspan(static_cast<std::size_t>(index) * RowBytes(),
                                                  RowBytes());
}

ByteSpan DibBitmap::StoredRow(int index) const {
    if (index < 0 || index >= height_) {
        return {};
    }
    return ByteSpan(bits_).subspan(static_cast<std::size_t>(index) * RowBytes(), RowBytes());
}

std::uint32_t DibBitmap::PixelAt(int x, int y) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_) {
        return 0;
    }
    const ByteSpan row = StoredRow(height_ - 1 - y);
    const std::size_t at = static_cast<std::size_t>(x) * kBytesPerPixel;
    return std::uint32_t{row[at + 2]} | std::uint32_t{row[at + 1]} << 8 |
           std::uint32_t{row[at]} << 16;
}

std::unique_ptr<DibBitmap> MakeDibFromRows(ByteSpan rows, int width, int height, int components) {
    auto bitmap = std::make_unique<DibBitmap>();
    if (!bitmap->FillFromRows(rows, width, height, components)) {
        return nullptr;
    }
    return bitmap;
}

}  // namespace kel
