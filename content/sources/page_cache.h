// The chunks of text a content source has read, kept so that its text view can move back and
// forth without reading again. The chunks lie in one 10240-byte buffer back to back, each
// followed by a NUL, in segment order; segment 0 starts at buffer offset 0. A chunk that does not
// fit drops segments from the far end, so reading on in one direction streams through a document
// with bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "store/highlight_marks.h"
#include "store/link_target.h"

namespace kel {

// One chunk of text in the cache buffer.
struct PageSegment {
    // Bytes of text, without the terminating NUL.
    std::uint16_t length = 0;
    // The offset, inside the text of the segment's position, of the chunk's first character.
    std::uint16_t documentOffset = 0;
    // Where the chunk's text starts in the cache buffer.
    std::uint16_t bufferOffset = 0;
    // The marks that colour the chunk (empty when its read gave none).
    HighlightMarks marks;
    // The position its read reported.
    LinkTarget position;
    // The chunk was read whole, starting at document offset 0.
    bool complete = false;
};

class PageCache {
public:
    static constexpr std::uint16_t kBufferSize = 10240;
    // The longest chunk the buffer holds (its NUL takes the last byte).
    static constexpr std::uint16_t kMaxChunk = kBufferSize - 1;
    static constexpr std::uint16_t kFirstSegmentCapacity = 16;

    enum class Where { kPrepend, kAppend };

    PageCache();

    // No segments and an empty buffer; the buffer and the segment array stay allocated.
    void Clear();

    // Adds a chunk in front of the first segment or behind the last one, dropping segments at
    // the far end until it fits; a chunk longer than kMaxChunk keeps its first kMaxChunk bytes.
    // The marks are copied (null: none). Returns the new segment's index.
    std::uint16_t AddSegment(std::string_view text, const LinkTarget& position,
                             const HighlightMarks* marks, Where where, std::uint16_t documentOffset,
                             bool complete);

    std::uint16_t Count() const { return count_; }
    std::uint16_t Fill() const { return fill_; }
    std::size_t Capacity() const { return buffer_.size(); }
    std::size_t SegmentCapacity() const { return segments_.size(); }
    // Segment i (below Count).
    const PageSegment& Segment(std::size_t i) const { return segments_[i]; }
    // The text of segment i (below Count), without its NUL.
    std::string_view Text(std::size_t i) const;
    // The character of segment i at a document offset inside it (documentOffset up to, not
    // including, documentOffset + length).
    char CharAt(std::size_t i, std::int32_t offset) const;

    // The document offset of the current character, counted in the text of the current
    // segment's position, and the current segment.
    std::int32_t cursor = 0;
    std::uint16_t current = 0;

private:
    // Doubles the segment array; a failed allocation keeps the old one.
    void GrowSegments();
    void DropFirst();
    void DropLast();

    std::vector<char> buffer_;
    std::uint16_t fill_ = 0;
    // Its size is the segment capacity; the first count_ elements are in use.
    std::vector<PageSegment> segments_;
    std::uint16_t count_ = 0;
};

}  // namespace kel
