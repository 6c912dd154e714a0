/*
 * Edits a database image in place, keeping offsets, list words and sizes in three parallel vectors
 * that must stay in step. An edit moves the records to their new places, updates the vectors and
 * then writes the list back through WriteList. Each list entry takes 8 bytes, so adding a record
 * also pushes the others back by 8.
 */
#include "store/testing/pdb_image_model.h"

#include <algorithm>

namespace kel {

PdbImageModel::PdbImageModel(std::vector<std::uint8_t> image) : image_(std::move(image)) {
    const std::uint16_t count = ByteReader::U16At(image_, 76).value_or(0);
    for (std::size_t i = 0; i < count; ++i) {
        // Entry i has its offset at 78 + 8i and its word 4 bytes later: for entry 2, at 94 and 98.
        offsets_.push_back(ByteReader::U32At(image_, 78 + 8 * i).value_or(0));
        words_.push_back(ByteReader::U32At(image_, 82 + 8 * i).value_or(0));
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Sizes are not stored in the list. With offsets 100 and 150 in a 170-byte image they are
        // 50 and 20.
        const std::size_t end = i + 1 < count ? offsets_[i + 1] : image_.size();
        sizes_.push_back(static_cast<std::uint32_t>(end - offsets_[i]));
    }
}

void PdbImageModel::WriteAt(std::size_t offset, ByteSpan data) {
    if (offset + data.size() > image_.size()) {
        image_.resize(offset + data.size(), 0);
    }
    std::copy(data.begin(), data.end(), image_.begin() + static_cast<std::ptrdiff_t>(offset));
}

void PdbImageModel::Move(std::size_t record, std::uint32_t newOffset) {
    const auto from = image_.begin() + offsets_[record];
    // Copied out first, since WriteAt may reallocate the image and the old and new ranges may
    // overlap.
    const std::vector<std::uint8_t> data(from, from + sizes_[record]);
    WriteAt(newOffset, data);
    offsets_[record] = newOffset;
}

void PdbImageModel::WriteList() {
    std::vector<std::uint8_t> count;
    ByteWriter(count).U16(static_cast<std::uint16_t>(offsets_.size()));
    WriteAt(76, count);
    std::vector<std::uint8_t> list;
    ByteWriter out(list);
    for (std::size_t i = 0; i < offsets_.size(); ++i) {
        out.U32(offsets_[i]).U32(words_[i]);
    }
    WriteAt(78, list);
}

std::uint32_t PdbImageModel::NextUniqueId() const {
    if (words_.empty()) {
        return 0x406F8000;
    }
    return *std::max_element(words_.begin(), words_.end()) + 1;
}

void PdbImageModel::Append(ByteSpan data) {
    const std::uint32_t word = NextUniqueId();
    const bool first = offsets_.empty();
    // Last record first, so none is written over one still to be moved.
    for (std::size_t i = offsets_.size(); i-- > 0;) {
        Move(i, offsets_[i] + 8);
    }
    // Moving the last record has already lengthened the image by 8; with no records that room is
    // added here.
    const auto offset = static_cast<std::uint32_t>(image_.size() + (first ? 8 : 0));
    offsets_.push_back(offset);
    words_.push_back(word);
    sizes_.push_back(static_cast<std::uint32_t>(data.size()));
    WriteList();
    WriteAt(offset, data);
}

void PdbImageModel::Insert(std::uint32_t index, ByteSpan data) {
    const std::uint32_t word = NextUniqueId();
    // With records at 100 and 150, inserting 10 bytes at index 1 puts them at 108 and 168 and the
    // new one at 158. The index must name an existing record.
    const std::uint32_t offset = offsets_[index] + 8;
    const auto grow = static_cast<std::uint32_t>(data.size() + 8);
    for (std::size_t i = offsets_.size(); i-- > index;) {
        Move(i, offsets_[i] + grow);
    }
    for (std::size_t i = index; i-- > 0;) {
        Move(i, offsets_[i] + 8);
    }
    offsets_.insert(offsets_.begin() + index, offset);
    words_.insert(words_.begin() + index, word);
    sizes_.insert(sizes_.begin() + index, static_cast<std::uint32_t>(data.size()));
    WriteList();
    WriteAt(offset, data);
}

void PdbImageModel::Resize(std::uint32_t index, std::uint32_t newSize) {
    const std::uint32_t oldSize = sizes_[index];
    if (newSize > oldSize) {
        const std::uint32_t delta = newSize - oldSize;
        for (std::size_t i = offsets_.size(); i-- > index + 1u;) {
            Move(i, offsets_[i] + delta);
        }
        // The grown part still holds old bytes after the moves, so it is zeroed.
        WriteAt(offsets_[index] + oldSize, std::vector<std::uint8_t>(delta, 0));
    } else {
        const std::uint32_t delta = oldSize - newSize;
        // Shrinking moves records forward, so the first goes first.
        for (std::size_t i = index + 1u; i < offsets_.size(); ++i) {
            Move(i, offsets_[i] - delta);
        }
    }
    sizes_[index] = newSize;
    image_.resize(offsets_.back() + sizes_.back());
    WriteList();
}

void PdbImageModel::Delete(std::uint32_t index) {
    std::uint32_t to = offsets_[index];
    // Closes the gap from the front; at the end, to is where the file is cut. The list area does
    // not shrink, and the bytes of its dropped last entry remain.
    for (std::size_t i = index + 1u; i < offsets_.size(); ++i) {
        Move(i, to);
        to += sizes_[i];
    }
    offsets_.erase(offsets_.begin() + index);
    words_.erase(words_.begin() + index);
    sizes_.erase(sizes_.begin() + index);
    image_.resize(to);
    WriteList();
}

}  // namespace kel
