/*
 * Keeps the marks as two parallel arrays, starts and codes, which have the same length after each
 * call, so one index fits both. Reading past the end gives 0.
 */
#include "content/highlight_marks.h"

namespace kel {

HighlightMarks::HighlightMarks() { Clear(); }

void HighlightMarks::Assign(const HighlightMarks& other) {
    if (this == &other) {
        return;
    }
    starts_ = other.starts_;
    codes_ = other.codes_;
    position_.Assign(other.position_);
}

std::uint16_t HighlightMarks::StartAt(std::size_t i) const {
    return i < starts_.size() ? starts_[i] : 0;
}

std::uint8_t HighlightMarks::ColorAt(std::size_t i) const {
    return i < codes_.size() ? codes_[i] : 0;
}

bool HighlightMarks::Reserve(std::size_t i) {
    if (i >= kMaxMarks) {
        return false;
    }
    // Setting mark 4 of a list of two makes five marks, with 2 and 3 left at zero.
    if (i >= starts_.size()) {
        starts_.resize(i + 1, 0);
        codes_.resize(i + 1, 0);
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
    // Taken before SetStart lengthens the arrays; a size read again for SetColor would be one too
    // high.
    const std::size_t i = starts_.size();
    SetStart(i, start);
    SetColor(i, code);
}

void HighlightMarks::Clear() {
    starts_.clear();
    codes_.clear();
    position_.SetVerse(0, 0, 0);
}

}  // namespace kel
