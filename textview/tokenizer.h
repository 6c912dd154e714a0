// Tokenizer: reads one page of mark-up from a content source and hands its text runs and tags to
// a MarkupSink. "<" always opens a tag (there is no escape for it); a ">" outside a tag is text;
// a tag whose first character is "/" closes. A tag holds at most 96 characters: at the 97th it is
// handed over as it stands, that character is dropped and the rest up to its ">" is text. A run
// never spans two text positions: a character of a new position starts a new run.
//
// Runs and tags are collected in a buffer the owner lends (the engine's one tokenizer buffer, so
// one pass finishes before another starts).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace kel {

class ContentSource;
class HighlightMarks;
class LinkTarget;
class MarkupSink;

class Tokenizer {
public:
    static constexpr std::size_t kMaxTag = 96;
    static constexpr std::size_t kNameSize = 32;
    static constexpr std::size_t kArgumentSize = 64;
    // The engine's buffer holds this much.
    static constexpr std::size_t kBufferSize = 11000;

    // An open tag's text split into its name and argument.
    struct SplitText {
        std::string_view name;
        std::string_view argument;
        // With "=", the name's length up to its first blank; without, the whole text's.
        std::int16_t nameLength = 0;
    };

    // Binds the buffer and the sink and empties the buffer; before every pass.
    void Reset(std::span<char> buffer, MarkupSink* sink);

    // One pass from the page start: the default font tag of the source's module, then the open
    // tags of the prefix (each text NUL-terminated, an empty text ending the list; the first is
    // the earlier pass's default font tag and is not opened), then the page. The marks object
    // takes the marks of each run before the run is handed over. True when the source ran out of
    // text and the sink took all of it; false when the sink stopped the pass (at the last run
    // too), refused to begin, there is no source or sink, or the source cannot be read at the
    // page start.
    bool Run(ContentSource* source, const LinkTarget& pageStart, std::uint16_t pageStartOffset,
             std::uint16_t wordNumber, std::string_view prefix, std::int16_t pictureRowOffset,
             HighlightMarks& marks);

    // With "=": the name is the text before the first "=" (at most 31 characters) cut at its
    // first blank, the argument the text after it (at most 63). Without: the name is the whole
    // text, blanks included, cut to 31, and the argument is empty. The texts are kept in name
    // and argument.
    static SplitText SplitTag(std::string_view text, std::array<char, kNameSize>& name,
                              std::array<char, kArgumentSize>& argument);

private:
    // Hands the run collected so far to the sink (nothing when it is empty).
    bool FlushRun(const LinkTarget& position, std::uint16_t offset, const HighlightMarks& marks);
    bool HandOverTag(bool closing, const LinkTarget& position, std::uint16_t offset);

    std::span<char> buffer_;
    std::size_t runLength_ = 0;
    MarkupSink* sink_ = nullptr;
    std::array<char, kMaxTag> tag_{};
    std::size_t tagLength_ = 0;
    std::array<char, kNameSize> name_{};
    std::array<char, kArgumentSize> argument_{};
    // What the pass hands to every call.
    std::uint16_t wordNumber_ = 0;
    std::int16_t pictureRowOffset_ = 0;
    // Something was handed over in this pass: closing tags before that are dropped.
    bool handedOver_ = false;
};

}  // namespace kel
