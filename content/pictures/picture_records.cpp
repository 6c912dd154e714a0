/*
 * Measures, checks and joins pictures spread over consecutive records. Each function builds on the
 * one before: the stated total is validated first, then compared with the record sizes, and only
 * then are bytes copied. All of them share one read slot and release it before returning, so
 * results are values or copies, never views into the slot.
 */
#include "content/pictures/picture_records.h"

#include <algorithm>
#include <new>

namespace kel {

std::optional<std::uint32_t> PictureTotal(PdbFile& document, std::uint32_t first) {
    const auto record = document.ReadRecord(kPictureSlot, first);
    const auto total = record ? format::picture::TotalLength(*record) : std::nullopt;
    document.ReleaseRecord(kPictureSlot);
    if (!total || *total == 0 || *total > kMaxPictureBytes) {
        return std::nullopt;
    }
    return total;
}

std::optional<std::uint32_t> CheckPictureRecords(PdbFile& document, std::uint32_t first) {
    const auto total = PictureTotal(document, first);
    const auto firstSize = document.RecordSize(first);
    if (!total || !firstSize) {
        return std::nullopt;
    }
    // A total implies that the first record holds its length field, so this cannot wrap. For a
    // total of 11 over records of 6, 6 and 3 bytes, held goes 2, 8, 11 and the walk stops.
    std::uint64_t held = *firstSize - format::picture::kLengthSize;
    for (std::uint32_t index = first + 1; held < *total; ++index) {
        const auto size = document.RecordSize(index);
        if (!size || *size > PdbFile::kMaxSlotRecord) {
            return std::nullopt;
        }
        held += *size;
    }
    return total;
}

std::optional<std::vector<std::uint8_t>> JoinPictureRecords(PdbFile& document,
                                                            std::uint32_t first) {
    const auto total = CheckPictureRecords(document, first);
    if (!total) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> data;
    try {
        data.reserve(*total);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    // Only the first record starts with the length; skip drops to 0 after it.
    std::size_t skip = format::picture::kLengthSize;
    for (std::uint32_t index = first; data.size() < *total; ++index) {
        const auto record = document.ReadRecord(kPictureSlot, index);
        if (!record || record->size() < skip) {
            document.ReleaseRecord(kPictureSlot);
            return std::nullopt;
        }
        // Never exceeds what is missing, so data ends at exactly the total and stays within the
        // reserved capacity.
        const std::size_t take = std::min(record->size() - skip, *total - data.size());
        const ByteSpan part = record->subspan(skip, take);
        data.insert(data.end(), part.begin(), part.end());
        skip = 0;
    }
    document.ReleaseRecord(kPictureSlot);
    return data;
}

}  // namespace kel
