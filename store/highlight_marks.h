// The highlight marks inside one text: start offsets and colour codes; mark i colours the text
// from its start up to the start of mark i+1 (or the end of the text) with its code. Codes: 0 no
// highlight, 1 to 8 the highlight colours, 238 bold, 239 underline. The marks carry the position
// of the text they belong to; an empty list has the position verse 0.0.0.
//
// The page cache, the highlights database, the engine's search hits and the layout all carry
// them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "store/link_target.h"

namespace kel {

class HighlightMarks {
public:
    // The count is a 16-bit number: a mark at this index or beyond is not kept.
    static constexpr std::size_t kMaxMarks = 0xFFFF;
    // The first capacity of a list; it doubles whenever a mark lies beyond it.
    static constexpr std::size_t kFirstCapacity = 16;

    // No marks, no arrays, the position verse 0.0.0.
    HighlightMarks();
    HighlightMarks(const HighlightMarks& other);
    HighlightMarks& operator=(const HighlightMarks& other);

    // Clears the list, then copies every start and code and the position.
    void Assign(const HighlightMarks& other);

    const LinkTarget& GetPosition() const { return position_; }
    void SetPosition(const LinkTarget& position) { position_.Assign(position); }

    std::uint16_t Count() const { return count_; }
    std::size_t Capacity() const { return starts_.size(); }
    bool IsEmpty() const { return count_ == 0; }
    // 0 when i is not below the count.
    std::uint16_t StartAt(std::size_t i) const;
    std::uint8_t ColorAt(std::size_t i) const;
    // Set mark i, the count growing to i + 1 when it is smaller (marks between start at 0 with
    // code 0).
    void SetStart(std::size_t i, std::uint16_t start);
    void SetColor(std::size_t i, std::uint8_t code);
    // A mark after the last one.
    void Append(std::uint16_t start, std::uint8_t code);
    // Makes room for mark i: the capacity doubles from 16 until it holds i; the count becomes
    // i + 1 when that is larger. False (nothing changed) for i of kMaxMarks or more, or when the
    // arrays cannot grow.
    bool Reserve(std::size_t i);
    // No marks; the position becomes verse 0.0.0; the arrays are kept.
    void Clear();
    // Clear, and the arrays freed (capacity 0).
    void FreeArrays();

private:
    std::vector<std::uint16_t> starts_;  // its size is the capacity
    std::vector<std::uint8_t> codes_;
    std::uint16_t count_ = 0;
    LinkTarget position_;
};

}  // namespace kel
