/*
 * Holds the marks as two parallel arrays whose size is the capacity, with a separate count saying
 * how many leading slots are live. Writes go through Reserve, which grows both arrays and raises
 * the count before a slot is touched. Slots past the count can hold stale values, so reads test
 * the count.
 */
#include "store/highlight_marks.h"

#include <algorithm>
#include <new>

namespace kel {

HighlightMarks::HighlightMarks() { Clear(); }

HighlightMarks::HighlightMarks(const HighlightMarks& other) : HighlightMarks() { Assign(other); }

HighlightMarks& HighlightMarks::operator=(const HighlightMarks& other) {
    Assign(other);
    return *this;
}

void HighlightMarks::Assign(const HighlightMarks& other) {
    // Without this test, Clear would empty the source before the loop could read it.
    if (this == &other) {
        return;
    }
    Clear();
    for (std::size_t i = 0; i < other.count_; ++i) {
        Append(other.starts_[i], other.codes_[i]);
    }
    // Has to follow Clear, which sets the position back to 0.0.0.
    position_.Assign(other.position_);
}

std::uint16_t HighlightMarks::StartAt(std::size_t i) const { return i < count_ ? starts_[i] : 0; }

std::uint8_t HighlightMarks::ColorAt(std::size_t i) const { return i < count_ ? codes_[i] : 0; }

bool HighlightMarks::Reserve(std::size_t i) {
    if (i >= kMaxMarks) {
        return false;
    }
    std::size_t capacity = starts_.size();
    if (capacity <= i) {
        // For i = 40 the capacity goes 16, 32, 64.
        while (capacity <= i) {
            capacity = capacity == 0 ? kFirstCapacity : capacity * 2;
        }
        try {
            // Both new arrays exist before either swap, so a failed allocation leaves the old pair
            // in place and equal in size.
            std::vector<std::uint16_t> starts(capacity, 0);
            std::vector<std::uint8_t> codes(capacity, 0);
            std::copy_n(starts_.begin(), count_, starts.begin());
            std::copy_n(codes_.begin(), count_, codes.begin());
            starts_.swap(starts);
            codes_.swap(codes);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    if (i + 1 > count_) {
        // Marks that were dropped by Clear may still stand in the arrays past the count.
        std::fill(starts_.begin() + count_, starts_.begin() + static_cast<std::ptrdiff_t>(i + 1),
                  std::uint16_t{0});
        std::fill(codes_.begin() + count_, codes_.begin() + static_cast<std::ptrdiff_t>(i + 1),
                  std::uint8_t{0});
        // The cast cannot lose bits: i is at most 65534 here, so the count is at most 65535.
        count_ = static_cast<std::uint16_t>(i + 1);
    }
    return true;
}

void HighlightMarks::SetStart(std::size_t i, std::uint16_t start) {
    if (Reserve(i)) {
        starts_[i] = start;
    }
}

void HighlightMarks::SetColor(std::size_t i, std::uint8_t code) {
    if (Reserve(i)) {
        codes_[i] = code;
    }
}

void HighlightMarks::Append(std::uint16_t start, std::uint8_t code) {
    const std::size_t i = count_;
    if (Reserve(i)) {
        starts_[i] = start;
        codes_[i] = code;
    }
}

void HighlightMarks::Clear() {
    count_ = 0;
    position_.SetVerse(0, 0, 0);
}

void HighlightMarks::FreeArrays() {
    starts_ = {};
    codes_ = {};
    Clear();
}

}  // namespace kel
