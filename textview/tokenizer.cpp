/*
 * Reads marked-up text character by character from a content source and hands it to a sink as runs
 * of text and tags, in reading order. Run drives a pass: it opens the default font and the prefix
 * tags, then switches between collecting text in the lent buffer and collecting a tag in tag_.
 * FlushRun and HandOverTag empty the two through the sink, and a false answer from it ends the
 * pass. Both share the word number, the picture row offset and the note that something was handed
 * over. Reset must come first, as it supplies the buffer and the sink.
 */
#include "textview/tokenizer.h"

#include <algorithm>

#include "content/sources/content_source.h"
#include "store/highlight_marks.h"
#include "store/link_target.h"
#include "store/module_document.h"
#include "textview/markup_language.h"
#include "textview/markup_sink.h"

namespace kel {
namespace {

void TakeMarks(HighlightMarks& into, const HighlightMarks* from) {
    if (from != nullptr) {
        into.Assign(*from);
    } else {
        into.Clear();
    }
}

// Copies as much as fits before a closing NUL, so 40 characters into an array of 32 leave 31. The
// array must not be empty, and the returned view points into it, so the next text kept there
// overwrites it.
std::string_view Keep(std::string_view text, std::span<char> into) {
    const std::size_t length = std::min(text.size(), into.size() - 1);
    std::copy_n(text.begin(), length, into.begin());
    into[length] = '\0';
    return {into.data(), length};
}

}  // namespace

void Tokenizer::Reset(std::span<char> buffer, MarkupSink* sink) {
    buffer_ = buffer;
    sink_ = sink;
    runLength_ = 0;
    tagLength_ = 0;
    if (!buffer_.empty()) {
        buffer_[0] = '\0';
    }
}

Tokenizer::SplitText Tokenizer::SplitTag(std::string_view text, std::array<char, kNameSize>& name,
                                         std::array<char, kArgumentSize>& argument) {
    SplitText split;
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        split.name = Keep(text, name);
        split.argument = Keep({}, argument);
        // This is the uncut length: a tag of 40 characters has a name of 31 and a nameLength of
        // 40.
        split.nameLength = static_cast<std::int16_t>(text.size());
        return split;
    }
    // "font size=12" gives the name "font", the argument "12" and a nameLength of 4.
    std::string_view before = text.substr(0, equals).substr(0, kNameSize - 1);
    before = before.substr(0, before.find(' '));
    split.name = Keep(before, name);
    split.argument = Keep(text.substr(equals + 1), argument);
    split.nameLength = static_cast<std::int16_t>(split.name.size());
    return split;
}

bool Tokenizer::FlushRun(const LinkTarget& position, std::uint16_t offset,
                         const HighlightMarks& marks) {
    if (runLength_ == 0) {
        return true;
    }
    // Run keeps one place free for this NUL. The length is reset before the call while the view
    // still covers the characters, so the sink has to finish with them before it returns.
    buffer_[runLength_] = '\0';
    const std::string_view run(buffer_.data(), runLength_);
    runLength_ = 0;
    handedOver_ = true;
    const bool goOn = sink_->Text(run, position, offset, marks, wordNumber_);
    pictureRowOffset_ = 0;
    return goOn;
}

bool Tokenizer::HandOverTag(bool closing, const LinkTarget& position, std::uint16_t offset) {
    const std::string_view text(tag_.data(), tagLength_);
    tagLength_ = 0;
    if (closing) {
        // A closing tag before anything was handed over closes something of an earlier page.
        return !handedOver_ || sink_->CloseTag(text, position, offset, wordNumber_);
    }
    const SplitText split = SplitTag(text, name_, argument_);
    handedOver_ = true;
    const bool goOn = sink_->OpenTag(split.name, split.argument, split.nameLength, position, offset,
                                     wordNumber_, pictureRowOffset_);
    // The offset applies to the first run or opening tag handed over and is 0 from then on; a
    // closing tag leaves it alone.
    pictureRowOffset_ = 0;
    return goOn;
}

bool Tokenizer::Run(ContentSource* source, const LinkTarget& pageStart,
                    std::uint16_t pageStartOffset, std::uint16_t wordNumber,
                    std::string_view prefix, std::int16_t pictureRowOffset,
                    HighlightMarks& marks) {
    // A run needs room for a character and its terminator.
    if (source == nullptr || sink_ == nullptr || buffer_.size() < 2 || !sink_->Begin(*source)) {
        return false;
    }
    wordNumber_ = wordNumber;
    pictureRowOffset_ = pictureRowOffset;
    // The font and prefix tags go straight to the sink and leave this false, so a closing tag at
    // the top of the page is still dropped.
    handedOver_ = false;
    runLength_ = 0;
    tagLength_ = 0;

    const ModuleDocument* document = source->Document();
    bool goOn = true;
    if (document != nullptr) {
        const std::string_view font = DefaultFontTag(document->TextScriptCode());
        goOn = sink_->OpenTag(font, {}, static_cast<std::int16_t>(font.size()), pageStart,
                              pageStartOffset, wordNumber_, pictureRowOffset_);
    }
    sink_->SetPrefixMode(true);
    bool first = true;
    // The prefix "font\0b\0color=2\0\0" skips "font", then opens "b" without an argument and
    // "color" with "2". The min below covers a last entry that has no NUL after it.
    while (goOn && !prefix.empty() && prefix.front() != '\0') {
        const std::string_view entry = prefix.substr(0, prefix.find('\0'));
        prefix.remove_prefix(std::min(prefix.size(), entry.size() + 1));
        if (first || document == nullptr) {
            first = false;
            continue;
        }
        const std::size_t equals = entry.find('=');
        const std::string_view name = entry.substr(0, equals);
        const std::string_view argument =
            equals == std::string_view::npos ? std::string_view() : entry.substr(equals + 1);
        goOn = sink_->OpenTag(name, argument, static_cast<std::int16_t>(name.size()), pageStart,
                              pageStartOffset, wordNumber_, pictureRowOffset_);
    }
    sink_->SetPrefixMode(false);
    if (!goOn) {
        // Begin succeeded, so the sink gets its End even though no text was read.
        sink_->End();
        return false;
    }

    LinkTarget cursor(pageStart);
    if (!source->SeekTo(cursor, pageStartOffset)) {
        return false;
    }
    char character = '\0';
    std::uint16_t offset = 0;
    const HighlightMarks* charMarks = nullptr;
    bool same = true;
    if (!source->CharAtCursor(character, cursor, offset, charMarks, same, true)) {
        return false;
    }
    TakeMarks(marks, charMarks);
    same = true;  // the first character starts the page's first run

    enum class State { kText, kTag, kClosingTag };
    State state = State::kText;
    LinkTarget runPosition(cursor);
    std::uint16_t runOffset = offset;
    LinkTarget tagPosition;
    std::uint16_t tagOffset = 0;
    // The marks of a position that began inside a tag, taken when the text goes on.
    bool marksPending = false;
    const HighlightMarks* pendingMarks = nullptr;
    bool reachedEnd = false;
    for (;;) {
        if (state == State::kText) {
            if (character == '<' || !same) {
                // The old run goes out before the position and marks are replaced, or the sink
                // would get its text with those of the next one.
                goOn = FlushRun(runPosition, runOffset, marks);
                if (!same) {
                    runPosition.Assign(cursor);
                    runOffset = offset;
                    TakeMarks(marks, charMarks);
                }
                if (character == '<') {
                    tagPosition.Assign(cursor);
                    tagOffset = offset;
                    state = State::kTag;
                } else {
                    buffer_[runLength_++] = character;
                }
            } else {
                // One place stays free for the NUL: a buffer of 11000 is flushed at 10999
                // characters. The character at hand then starts the next piece.
                if (runLength_ + 1 >= buffer_.size()) {
                    // A run longer than the buffer goes over in pieces, each at its own offset.
                    goOn = FlushRun(runPosition, runOffset, marks);
                    runOffset = offset;
                }
                buffer_[runLength_++] = character;
            }
        } else {
            if (!same) {
                // A tag is not split at a new position. The new marks wait until the tag has been
                // handed over, and the latest ones win.
                marksPending = true;
                pendingMarks = charMarks;
            }
            if (character == '>' || tagLength_ == kMaxTag) {
                goOn = HandOverTag(state == State::kClosingTag, tagPosition, tagOffset);
                runPosition.Assign(cursor);
                // The text goes on behind the character just used up, whether that was the ">" or
                // the 97th character of a long tag.
                runOffset = static_cast<std::uint16_t>(offset + 1);
                if (marksPending) {
                    TakeMarks(marks, pendingMarks);
                    marksPending = false;
                }
                state = State::kText;
            } else if (character == '/' && tagLength_ == 0) {
                state = State::kClosingTag;
            } else {
                tag_[tagLength_++] = character;
            }
        }
        if (!goOn) {
            break;
        }
        if (!source->NextChar(character, cursor, offset, charMarks, same)) {
            // A tag still open here is dropped, and the end counts as reached.
            reachedEnd = true;
            break;
        }
    }
    // The end is reached only when the last run was taken too: a page whose last run does not
    // fit has not shown the end of the text.
    if (goOn && state == State::kText && !FlushRun(runPosition, runOffset, marks)) {
        reachedEnd = false;
    }
    sink_->End();
    return reachedEnd;
}

}  // namespace kel
