/*
 * Turns the bytes of an uncompressed BMP of 1, 4, 8 or 24 bits per pixel into a DibBitmap with one
 * pixel layout for all depths. DecodeBmpPicture checks headers, dimensions, palette and row extent
 * first and gives null at the first check that fails. Only then does it create the bitmap and fill
 * it row by row, with Palette turning indices into colours below 24 bits.
 */
#include "content/pictures/bmp_picture.h"

#include <algorithm>
#include <cstdint>

#include "content/pictures/picture_records.h"
#include "store/format/picture.h"

namespace kel {
namespace {

namespace bmp = format::bmp;

// One palette entry, or black past the palette.
struct Palette {
    ByteSpan entries;
    // Tests the index itself, so the pixel loop can pass one beyond a short palette.
    void Put(std::size_t index, std::span<std::uint8_t> out, std::size_t at) const {
        const std::size_t from = index * bmp::kPaletteEntrySize;
        const bool known = from + bmp::kPaletteEntrySize <= entries.size();
        out[at] = known ? entries[from] : 0;
        out[at + 1] = known ? entries[from + 1] : 0;
        out[at + 2] = known ? entries[from + 2] : 0;
    }
};

}  // namespace

std::unique_ptr<DibBitmap> DecodeBmpPicture(ByteSpan data) {
    const auto h = bmp::Headers::Read(data);
    if (!h) {
        return nullptr;
    }
    const unsigned bits = h->bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return nullptr;
    }
    if (h->compression != bmp::kUncompressed || h->infoSize < bmp::kInfoHeaderSize ||
        h->infoSize > data.size() - bmp::kFileHeaderSize) {
        return nullptr;
    }
    // Widened before the sign is dropped, since the lowest 32-bit height has no positive 32-bit
    // counterpart.
    const std::int64_t height64 = h->height < 0 ? -std::int64_t{h->height} : h->height;
    if (h->width < 1 || h->width > DibBitmap::kMaxSide || height64 < 1 ||
        height64 > DibBitmap::kMaxSide) {
        return nullptr;
    }
    const auto width = static_cast<std::size_t>(h->width);
    const auto height = static_cast<std::size_t>(height64);
    if (std::uint64_t{width} * height > kMaxPicturePixels) {
        return nullptr;
    }
    const std::size_t rowBytes = bmp::RowBytes(width, bits);
    const std::size_t pixelBytes = rowBytes * height;

    // The palette lies between the headers and the pixel rows.
    const std::size_t paletteStart = bmp::kFileHeaderSize + h->infoSize;
    // The order matters: dataOffset is known to lie within the data before it is subtracted, so
    // the unsigned difference cannot wrap.
    if (h->dataOffset < paletteStart || h->dataOffset > data.size() ||
        pixelBytes > data.size() - h->dataOffset) {
        return nullptr;
    }
    const std::size_t paletteRoom = (h->dataOffset - paletteStart) / bmp::kPaletteEntrySize;
    std::size_t paletteCount = 0;
    // At 4 bits a full palette has 16 entries, and a larger stated count is refused; 24-bit pixels
    // carry their colours themselves.
    if (bits < 24) {
        const std::size_t full = std::size_t{1} << bits;
        if (h->coloursUsed > full || h->coloursUsed > paletteRoom) {
            return nullptr;
        }
        // Without a count the palette is as long as the room before the rows allows.
        paletteCount = h->coloursUsed != 0 ? h->coloursUsed : std::min(full, paletteRoom);
    }
    // A zero image size is accepted as not stated.
    if (h->imageSize != 0 && h->imageSize < pixelBytes) {
        return nullptr;
    }

    auto bitmap = std::make_unique<DibBitmap>();
    if (!bitmap->Create(static_cast<int>(width), static_cast<int>(height))) {
        return nullptr;
    }
    const Palette palette{data.subspan(paletteStart, paletteCount * bmp::kPaletteEntrySize)};
    const bool topDown = h->height < 0;
    for (std::size_t r = 0; r < height; ++r) {
        const ByteSpan in = data.subspan(h->dataOffset + r * rowBytes, rowBytes);
        // Stored rows run bottom-up, as the rows of a file with a positive height do.
        const std::size_t stored = topDown ? height - 1 - r : r;
        const std::span<std::uint8_t> out = bitmap->StoredRow(static_cast<int>(stored));
        for (std::size_t x = 0; x < width; ++x) {
            const std::size_t at = x * DibBitmap::kBytesPerPixel;
            switch (bits) {
                case 24:
                    out[at] = in[x * 3];
                    out[at + 1] = in[x * 3 + 1];
                    out[at + 2] = in[x * 3 + 2];
                    break;
                case 8:
                    palette.Put(in[x], out, at);
                    break;
                case 4:
                    // The high half is the left pixel: byte 0x2F gives index 2, then 15.
                    palette.Put((in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F, out, at);
                    break;
                default:
                    // The highest bit is the leftmost pixel: x = 10 reads bit 5 of byte 1.
                    palette.Put((in[x / 8] >> (7 - x % 8)) & 1, out, at);
                    break;
            }
        }
    }
    return bitmap;
}

}  // namespace kel
