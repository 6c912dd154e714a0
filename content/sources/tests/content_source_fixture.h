// What the content source tests share: reading a source through its page cache as the text view
// does, one character at a time from the cursor a seek placed.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include "content/sources/content_source.h"

namespace kel {

inline constexpr std::size_t kWholeStream = std::numeric_limits<std::size_t>::max();

// What one step of a walk gives; the walks keep only the character.
struct CursorStep {
    char c = 0;
    std::uint16_t offset = 0;
    const HighlightMarks* marks = nullptr;
    bool same = false;
    LinkTarget caller;
};

// The text after the cursor on to the end of the stream (at most limit characters).
inline std::string TextAfterCursor(ContentSource& source, std::size_t limit = kWholeStream) {
    std::string seen;
    CursorStep step;
    while (seen.size() < limit &&
           source.NextChar(step.c, step.caller, step.offset, step.marks, step.same)) {
        seen += step.c;
    }
    return seen;
}

// The character at the cursor and the text after it (at most limit characters in all); a
// cursor with no character fails the test.
inline std::string TextFromCursor(ContentSource& source, std::size_t limit = kWholeStream) {
    CursorStep step;
    if (!source.CharAtCursor(step.c, step.caller, step.offset, step.marks, step.same, true)) {
        ADD_FAILURE() << "no character at the cursor";
        return {};
    }
    return step.c + TextAfterCursor(source, limit - 1);
}

// The text before the cursor back to the start of the stream, in reading order.
inline std::string TextBeforeCursor(ContentSource& source) {
    std::string seen;
    CursorStep step;
    while (source.PreviousChar(step.c, step.caller, step.offset, step.marks, step.same)) {
        seen.insert(seen.begin(), step.c);
    }
    return seen;
}

}  // namespace kel
