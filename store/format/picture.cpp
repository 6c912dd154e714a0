/*
 * Cuts a picture into module records, takes a first record apart again, and converts BMP headers
 * between bytes and a struct. Split writes the length word that TotalLength reads and FirstData
 * steps over. The BMP code is independent of the records; it tests the signature and length, not
 * whether the header values make sense.
 */
#include "store/format/picture.h"

#include <algorithm>

namespace kel::format {

namespace picture {

std::optional<std::uint32_t> TotalLength(ByteSpan firstRecord) {
    return ByteReader::U32At(firstRecord, 0);
}

ByteSpan FirstData(ByteSpan firstRecord) {
    // Clamped because subspan must not start past the end; a 3-byte record gives an empty part.
    return firstRecord.subspan(std::min(firstRecord.size(), kLengthSize));
}

std::vector<std::vector<std::uint8_t>> Split(ByteSpan picture, std::size_t recordSize) {
    std::vector<std::vector<std::uint8_t>> records;
    ByteWriter first;
    first.U32(static_cast<std::uint32_t>(picture.size()));
    // Comparing first keeps the unsigned subtraction from wrapping. With 20 bytes and a recordSize
    // of 10, the records carry 6, 10 and 4 picture bytes.
    const std::size_t head =
        std::min(picture.size(), recordSize > kLengthSize ? recordSize - kLengthSize : 0);
    first.Bytes(picture.first(head));
    records.push_back(first.Take());
    // A recordSize of 0 would otherwise never advance the loop.
    const std::size_t step = std::max<std::size_t>(recordSize, 1);
    for (std::size_t at = head; at < picture.size(); at += step) {
        const ByteSpan part = picture.subspan(at, std::min(step, picture.size() - at));
        records.emplace_back(part.begin(), part.end());
    }
    return records;
}

}  // namespace picture

namespace bmp {

bool HasSignature(ByteSpan data) {
    // The size test must come first, as std::equal reads two bytes of data unchecked.
    return data.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), data.begin());
}

std::optional<Headers> Headers::Read(ByteSpan data) {
    if (!HasSignature(data)) {
        return std::nullopt;
    }
    ByteReader in(data, kSignature.size());
    Headers h;
    h.fileSize = in.U32Le();
    in.U32Le();  // reserved
    h.dataOffset = in.U32Le();
    h.infoSize = in.U32Le();
    // Two's complement, as the conversion of C++20 reads it.
    h.width = static_cast<std::int32_t>(in.U32Le());
    h.height = static_cast<std::int32_t>(in.U32Le());
    h.planes = in.U16Le();
    h.bitCount = in.U16Le();
    h.compression = in.U32Le();
    h.imageSize = in.U32Le();
    h.xResolution = in.U32Le();
    h.yResolution = in.U32Le();
    h.coloursUsed = in.U32Le();
    h.coloursImportant = in.U32Le();
    // One check covers every read above; 54 bytes are needed.
    if (in.Failed()) {
        return std::nullopt;
    }
    return h;
}

void Headers::Write(ByteWriter& out) const {
    out.Bytes(kSignature).U32Le(fileSize).U32Le(0).U32Le(dataOffset);
    out.U32Le(infoSize)
        .U32Le(static_cast<std::uint32_t>(width))
        .U32Le(static_cast<std::uint32_t>(height))
        .U16Le(planes)
        .U16Le(bitCount)
        .U32Le(compression)
        .U32Le(imageSize)
        .U32Le(xResolution)
        .U32Le(yResolution)
        .U32Le(coloursUsed)
        .U32Le(coloursImportant);
}

}  // namespace bmp

}  // namespace kel::format
