// MarkupSink: what the tokenizer hands a page to, one token at a time: the start of the pass, open
// tags, runs of text, closing tags, the end, and whether the open tags of an earlier page are
// being replayed. Every operation but the last two answers whether to go on (false stops the
// pass). The text view's layout pass is the sink.
#pragma once

#include <cstdint>
#include <string_view>

namespace kel {

class ContentSource;
class HighlightMarks;
class LinkTarget;

class MarkupSink {
public:
    virtual ~MarkupSink() = default;

    // Once, first; false ends the pass at once.
    virtual bool Begin(ContentSource& source) = 0;
    // name and argument as the tag text split them; nameLength is the length the tag's name
    // counts as (the full tag text's for a tag without "="). position and offset are those of
    // the "<"; wordNumber the words laid out in the position so far; pictureRowOffset the rows
    // of a picture above the page top (only a picture at the very start of a page has any).
    virtual bool OpenTag(std::string_view name, std::string_view argument, std::int16_t nameLength,
                         const LinkTarget& position, std::uint16_t offset,
                         std::uint16_t wordNumber, std::int16_t& pictureRowOffset) = 0;
    // A run of text: its position and the offset of its first character there, the marks that
    // colour that position's text, and the word number, which the sink counts on.
    virtual bool Text(std::string_view run, const LinkTarget& position, std::uint16_t offset,
                      const HighlightMarks& marks, std::uint16_t& wordNumber) = 0;
    // name without its "/".
    virtual bool CloseTag(std::string_view name, const LinkTarget& position, std::uint16_t offset,
                          std::uint16_t wordNumber) = 0;
    // Once, last (also after a stop).
    virtual void End() = 0;
    // On while restored open tags are replayed, off afterwards.
    virtual void SetPrefixMode(bool on) = 0;
};

}  // namespace kel
