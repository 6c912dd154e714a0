/*
 * Serves one stored text in a single chunk: a forward read hands it over from its start, and a
 * backward read reports the end at once. No read position is kept, so a second forward read gives
 * the same text again.
 */
#include "content/fixed_text_source.h"

#include <algorithm>
#include <cstring>

namespace kel {

void FixedTextSource::SetText(std::string_view text) {
    text_ = text.substr(0, std::min({text.find('\0'), text.size(), kMaxText}));
}

int FixedTextSource::ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                              LinkTarget* position, const HighlightMarks*& marks,
                              std::uint16_t& start) {
    start = 0;
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    flags = kChunkWhole;
    // One byte is kept for the closing NUL: a 10-byte buffer takes 9 characters of a longer text.
    const std::size_t length = std::min(text_.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), text_.data(), length);
    buffer[length] = '\0';
    size = static_cast<std::uint16_t>(length);
    if (length < text_.size()) {
        flags = kChunkCut;
    }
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
