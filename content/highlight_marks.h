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
    // The count is a 16-bit number: marks past it are not kept.
    static constexpr std::size_t kMaxMarks = 0xFFFF;

    HighlightMarks();

    // Copies every start and code and the position.
    void Assign(const HighlightMarks& other);

    const LinkTarget& GetPosition() const { return position_; }
    void SetPosition(const LinkTarget& position) { position_.Assign(position); }

    std::uint16_t Count() const { return static_cast<std::uint16_t>(starts_.size()); }
    bool IsEmpty() const { return starts_.empty(); }
    // 0 when i is not below the count.
    std::uint16_t StartAt(std::size_t i) const;
    std::uint8_t ColorAt(std::size_t i) const;
    // Set mark i, the count growing to i + 1 when it is smaller (new marks start at 0, code 0).
    void SetStart(std::size_t i, std::uint16_t start);
    void SetColor(std::size_t i, std::uint8_t code);
    // A mark after the last one.
    void Append(std::uint16_t start, std::uint8_t code);
    // No marks; the position becomes verse 0.0.0.
    void Clear();

private:
    bool Reserve(std::size_t i);

    std::vector<std::uint16_t> starts_;
    std::vector<std::uint8_t> codes_;
    LinkTarget position_;
};

}  // namespace kel
