/*
 * Hands one borrowed text to the caller from its first character at each read; no read position is
 * kept, so text cut by a small buffer is not continued by the next read.
 */
#include "content/sources/fixed_text_source.h"

#include "store/text_helpers.h"

namespace kel {

void FixedTextSource::SetText(std::string_view text) {
    text_ = TextBeforeNul(text).substr(0, kMaxText);
}

int FixedTextSource::ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                              LinkTarget* position, const HighlightMarks*& marks,
                              std::uint16_t& start) {
    start = 0;
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    size = CopyChunk(buffer, text_);
    // With a 5-byte buffer and a 15-character text, 4 characters are copied and the chunk counts
    // as cut.
    flags = size < text_.size() ? kChunkCut : kChunkWhole;
    position->Clear();
    return kReadDelivered;
}

int FixedTextSource::ReadPrevious(std::span<char>, std::uint16_t& size, std::uint8_t& flags,
                                  LinkTarget*, const HighlightMarks*& marks) {
    marks = nullptr;
    size = 0;
    flags = kChunkWhole;
    return kReadEnd;
}

}  // namespace kel
