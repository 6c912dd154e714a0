// Pictures stored in module records, and the BMP pictures among them. content/pictures reads
// them; the module builder's picture_builder writes them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "store/byte_io.h"

namespace kel::format {

namespace picture {

// A picture's first record starts with the big-endian u32 total length of the picture's data,
// followed by the first part of the data; the data goes on in the records that follow, each
// holding data only, until the total is reached.
inline constexpr std::size_t kLengthSize = 4;

// The total length a first record states; nullopt when it is shorter than kLengthSize.
std::optional<std::uint32_t> TotalLength(ByteSpan firstRecord);
// The data part of the first record.
ByteSpan FirstData(ByteSpan firstRecord);
// The records of a picture: the first holds the total length and the picture's first
// recordSize - 4 bytes (none when recordSize is 4 or less), each later one the next recordSize
// bytes (at least 1), the last one what is left. An empty picture is one record holding a total
// of 0.
std::vector<std::vector<std::uint8_t>> Split(ByteSpan picture, std::size_t recordSize);

}  // namespace picture

namespace bmp {

// A Windows BMP file, little-endian: the 14-byte file header ("BM", u32 file size, 4 reserved
// bytes, u32 offset of the pixel rows) and the information header (u32 header size, at least
// 40; i32 width; i32 height, negative for rows stored top-down; u16 planes; u16 bits per pixel;
// u32 compression; u32 image size; two u32 resolutions; u32 colours used; u32 colours
// important). Below 24 bits per pixel a palette of 4-byte entries (blue, green, red, unused)
// follows the information header. Each pixel row is padded to a multiple of 4 bytes.
inline constexpr std::string_view kSignature = "BM";
inline constexpr std::size_t kFileHeaderSize = 14;
inline constexpr std::size_t kInfoHeaderSize = 40;
inline constexpr std::size_t kPaletteEntrySize = 4;
inline constexpr std::uint32_t kUncompressed = 0;
inline constexpr std::uint16_t kPlanes = 1;

struct Headers {
    std::uint32_t fileSize = 0;
    std::uint32_t dataOffset = 0;
    std::uint32_t infoSize = kInfoHeaderSize;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = kPlanes;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = kUncompressed;
    std::uint32_t imageSize = 0;
    std::uint32_t xResolution = 0;
    std::uint32_t yResolution = 0;
    std::uint32_t coloursUsed = 0;
    std::uint32_t coloursImportant = 0;

    bool operator==(const Headers&) const = default;

    // Nullopt when the data does not start with "BM" or ends inside the headers.
    static std::optional<Headers> Read(ByteSpan data);
    // The two headers, 54 bytes.
    void Write(ByteWriter& out) const;
};

// Whether the data starts with "BM".
bool HasSignature(ByteSpan data);
// The bytes of a pixel row: width x bits bits, padded to whole 32-bit words.
constexpr std::size_t RowBytes(std::size_t width, std::size_t bits) {
    return (width * bits + 31) / 32 * 4;
}

}  // namespace bmp

}  // namespace kel::format
