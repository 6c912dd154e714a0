#include "content/pictures/bmp_picture.h"

#include <algorithm>
#include <cstdint>

#include "content/pictures/picture_records.h"

namespace kel {
namespace {

constexpr std::uint32_t kUncompressed = 0;
constexpr std::size_t kPaletteEntrySize = 4;

// Little-endian values, read through the bounded reader.
std::uint16_t Le16(ByteReader& in) {
    const ByteSpan b = in.Bytes(2);
    return b.empty() ? 0 : static_cast<std::uint16_t>(b[0] | b[1] << 8);
}

std::uint32_t Le32(ByteReader& in) {
    const ByteSpan b = in.Bytes(4);
    return b.empty() ? 0
                     : std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                           std::uint32_t{b[3]} << 24;
}

// Two's complement, as the conversion of C++20 reads it.
std::int32_t LeSigned32(ByteReader& in) { return static_cast<std::int32_t>(Le32(in)); }

struct BmpHeaders {
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t imageSize = 0;
    std::uint32_t coloursUsed = 0;
};

std::optional<BmpHeaders> ReadHeaders(ByteSpan data) {
    ByteReader in(data);
    if (in.U8() != 'B' || in.U8() != 'M') {
        return std::nullopt;
    }
    BmpHeaders h;
    Le32(in);  // the file size: not needed, the data's own size counts
    in.Skip(4);
    h.dataOffset = Le32(in);
    h.infoSize = Le32(in);
    h.width = LeSigned32(in);
    h.height = LeSigned32(in);
    Le16(in);  // planes
    h.bitCount = Le16(in);
    h.compression = Le32(in);
    h.imageSize = Le32(in);
    in.Skip(8);  // resolutions
    h.coloursUsed = Le32(in);
    Le32(in);  // colours important
    if (in.Failed()) {
        return std::nullopt;
    }
    return h;
}

// One palette entry, or black past the palette.
struct Palette {
    ByteSpan entries;
    void Put(std::size_t index, std::span<std::uint8_t> out, std::size_t at) const {
        const std::size_t from = index * kPaletteEntrySize;
        const bool known = from + kPaletteEntrySize <= entries.size();
        out[at] = known ? entries[from] : 0;
        out[at + 1] = known ? entries[from + 1] : 0;
        out[at + 2] = known ? entries[from + 2] : 0;
    }
};

}  // namespace

std::unique_ptr<DibBitmap> DecodeBmpPicture(ByteSpan data) {
    const auto h = ReadHeaders(data);
    if (!h) {
        return nullptr;
    }
    const unsigned bits = h->bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return nullptr;
    }
    if (h->compression != kUncompressed || h->infoSize < kBmpInfoHeaderSize ||
        h->infoSize > data.size() - kBmpFileHeaderSize) {
        return nullptr;
    }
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
    // Each row holds width x bits bits, padded to whole 32-bit words.
    const std::size_t rowBytes = (width * bits + 31) / 32 * 4;
    const std::size_t pixelBytes = rowBytes * height;

    // The palette lies between the headers and the pixel rows.
    const std::size_t paletteStart = kBmpFileHeaderSize + h->infoSize;
    if (h->dataOffset < paletteStart || h->dataOffset > data.size() ||
        pixelBytes > data.size() - h->dataOffset) {
        return nullptr;
    }
    const std::size_t paletteRoom = (h->dataOffset - paletteStart) / kPaletteEntrySize;
    std::size_t paletteCount = 0;
    if (bits < 24) {
        const std::size_t full = std::size_t{1} << bits;
        if (h->coloursUsed > full || h->coloursUsed > paletteRoom) {
            return nullptr;
        }
        // Without a count the palette is as long as the room before the rows allows.
        paletteCount = h->coloursUsed != 0 ? h->coloursUsed : std::min(full, paletteRoom);
    }
    if (h->imageSize != 0 && h->imageSize < pixelBytes) {
        return nullptr;
    }

    auto bitmap = std::make_unique<DibBitmap>();
    if (!bitmap->Create(static_cast<int>(width), static_cast<int>(height))) {
        return nullptr;
    }
    const Palette palette{data.subspan(paletteStart, paletteCount * kPaletteEntrySize)};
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
                    palette.Put((in[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F, out, at);
                    break;
                default:
                    palette.Put((in[x / 8] >> (7 - x % 8)) & 1, out, at);
                    break;
            }
        }
    }
    return bitmap;
}

}  // namespace kel
