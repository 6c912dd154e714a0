// The container's edits done the way an in-place writer does them, on an image of the whole
// file: records moved one at a time, writes past the end leaving zeros behind, the file cut
// behind the last record and the record list rewritten at offset 78. PdbFile writes a whole new
// file instead; tests compare its results with this model byte for byte.
#pragma once

#include <cstdint>
#include <vector>

#include "store/byte_io.h"

namespace kel {

class PdbImageModel {
public:
    // The image of a well-formed database (as PdbFile::Open accepts it).
    explicit PdbImageModel(std::vector<std::uint8_t> image);

    const std::vector<std::uint8_t>& Image() const { return image_; }
    std::uint32_t Count() const { return static_cast<std::uint32_t>(offsets_.size()); }

    void Append(ByteSpan data);
    void Insert(std::uint32_t index, ByteSpan data);
    void Resize(std::uint32_t index, std::uint32_t newSize);
    void Delete(std::uint32_t index);

private:
    void WriteAt(std::size_t offset, ByteSpan data);
    void Move(std::size_t record, std::uint32_t newOffset);
    void WriteList();
    std::uint32_t NextUniqueId() const;

    std::vector<std::uint8_t> image_;
    std::vector<std::uint32_t> offsets_;
    std::vector<std::uint32_t> words_;
    std::vector<std::uint32_t> sizes_;
};

}  // namespace kel
