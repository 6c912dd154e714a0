// The records a layout pass fills: one line record per placed word, icon, picture, picture area
// and line break, one link record per laid-out link, and the tables that hold them and the text
// positions the lines belong to. Painting, hit-testing, selection and scrolling read these
// tables; they hold everything those need, so none of them measures again.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kel {

// Line kinds; kInCell is added for an entry placed inside a table cell.
inline constexpr std::uint16_t kLineText = 0;
inline constexpr std::uint16_t kLineBreak = 1;
inline constexpr std::uint16_t kLineIcon = 2;
inline constexpr std::uint16_t kLinePicture = 3;
inline constexpr std::uint16_t kLineHotSpot = 4;
inline constexpr std::uint16_t kLineInCell = 8;
inline constexpr std::uint16_t kLineRowStart = 16;

struct LineRecord {
    std::uint16_t kind = kLineText;
    // Its text position: an index in the position table.
    std::uint16_t positionIndex = 0;
    // Its box in view pixels; a line break has no width and its line's height.
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    // The offset of its first character in its position's text.
    std::uint16_t offset = 0;
    // The open tags at the start of its visual line (OpenTagStack::SaveState); 0 none.
    std::uint16_t state = 0;
    // The words laid out in its position before it.
    std::uint16_t wordNumber = 0;
    // Text: its characters, trailing blanks and line end included; a picture: its id; else 0.
    std::uint16_t count = 0;
    // On the screen: only drawn entries are hit or selected.
    bool drawn = false;

    std::uint16_t BaseKind() const { return static_cast<std::uint16_t>(kind & ~kLineInCell); }
    bool InCell() const { return (kind & kLineInCell) != 0; }
};

struct LinkRecord {
    static constexpr std::size_t kTargetSize = 64;

    std::int32_t kind = 0;
    // The lines it covers: first <= line < end.
    std::uint16_t firstLine = 0;
    std::uint16_t endLine = 0;
    // The tag's argument, at most 63 characters; for the picture links the picture id in the
    // first byte and zeros after it.
    std::array<char, kTargetSize> target{};

    void SetTarget(std::string_view text) {
        target.fill('\0');
        std::copy_n(text.begin(), std::min(text.size(), kTargetSize - 1), target.begin());
    }
    std::string_view Target() const { return {target.data(), std::char_traits<char>::length(target.data())}; }
};

// A table of records that starts at a first capacity on first use and doubles whenever an append
// finds count + 1 at the capacity, up to a largest capacity (the counts are 16-bit).
template <typename T>
class CountedTable {
public:
    CountedTable(std::size_t first, std::size_t largest) : first_(first), largest_(largest) {}

    bool IsAllocated() const { return capacity_ != 0; }
    // The first allocation (nothing when it is made already).
    void Allocate() {
        if (capacity_ == 0) {
            capacity_ = std::min(first_, largest_);
            items_.reserve(capacity_);
        }
    }
    // Before an append: doubles the table when count + 1 reaches the capacity. False when it
    // had to grow and could not (it is at its largest).
    bool Grow() {
        Allocate();
        if (items_.size() + 1 < capacity_) {
            return true;
        }
        if (capacity_ * 2 > largest_) {
            return false;
        }
        capacity_ *= 2;
        items_.reserve(capacity_);
        return true;
    }
    // Whether one more fits without growing.
    bool HasRoom() const { return items_.size() < capacity_; }
    // Appends; only when there is room.
    T& Append(const T& item) {
        items_.push_back(item);
        return items_.back();
    }

    std::size_t Count() const { return items_.size(); }
    std::size_t Capacity() const { return capacity_; }
    bool Empty() const { return items_.empty(); }
    T& operator[](std::size_t i) { return items_[i]; }
    const T& operator[](std::size_t i) const { return items_[i]; }
    T& Back() { return items_.back(); }
    const T& Back() const { return items_.back(); }
    void Clear() { items_.clear(); }
    std::vector<T>& Items() { return items_; }
    const std::vector<T>& Items() const { return items_; }

private:
    std::size_t first_;
    std::size_t largest_;
    std::size_t capacity_ = 0;
    std::vector<T> items_;
};

}  // namespace kel
