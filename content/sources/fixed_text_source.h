// FixedTextSource: one fixed text, such as the hint shown in an empty reference pane. Every read
// delivers the whole text again; there is nothing before or after it.
#pragma once

#include <string_view>

#include "content/sources/content_source.h"

namespace kel {

class FixedTextSource : public ContentSource {
public:
    // The longest text the source delivers (the decode buffer holds it and its NUL).
    static constexpr std::size_t kMaxText = 10239;

    explicit FixedTextSource(EngineBuffers& buffers) : ContentSource(buffers) {}

    // The text belongs to the caller and must outlive the source's use of it; it ends at its
    // first NUL, and at most kMaxText characters of it are delivered.
    void SetText(std::string_view text);
    std::string_view Text() const { return text_; }

    // The text (at most capacity - 1 bytes), whole; the position argument's value is cleared,
    // its kind kept.
    int ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                 LinkTarget* position, const HighlightMarks*& marks, std::uint16_t& start) override;
    // Nothing before the text.
    int ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                     LinkTarget* position, const HighlightMarks*& marks) override;

private:
    std::string_view text_;
};

}  // namespace kel
