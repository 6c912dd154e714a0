/*
 * Packs chunks into one byte buffer and keeps a parallel list of segments that say where each
 * chunk lies. Adding a chunk first makes room at the far end, then shifts the remaining chunks or
 * appends, and copies the bytes in last, so that offsets and fill_ agree again on return. Neither
 * current nor cursor follows these shifts; the caller has to set them from the returned index.
 */
#include "content/sources/page_cache.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace kel {

PageCache::PageCache() : buffer_(kBufferSize, '\0'), segments_(kFirstSegmentCapacity) {}

void PageCache::Clear() {
    count_ = 0;
    fill_ = 0;
    current = 0;
}

std::string_view PageCache::Text(std::size_t i) const {
    const PageSegment& s = segments_[i];
    return std::string_view(buffer_.data() + s.bufferOffset, s.length);
}

char PageCache::CharAt(std::size_t i, std::int32_t offset) const {
    const PageSegment& s = segments_[i];
    const std::int32_t inside = offset - s.documentOffset;
    if (inside < 0 || inside >= s.length) {
        return '\0';
    }
    return buffer_[static_cast<std::size_t>(s.bufferOffset) + static_cast<std::size_t>(inside)];
}

void PageCache::GrowSegments() {
    try {
        std::vector<PageSegment> grown(segments_.size() * 2);
        std::copy_n(segments_.begin(), count_, grown.begin());
        segments_.swap(grown);
    } catch (const std::bad_alloc&) {
        // Keep the old array: the oldest segments make room instead.
    }
}

void PageCache::DropLast() {
    --count_;
    fill_ = static_cast<std::uint16_t>(fill_ - (segments_[count_].length + 1));
}

// The later chunks slide down over the first one, so their buffer offsets shrink by its length and
// NUL: with two chunks of 3000, the second moves from 3001 to 0.
void PageCache::DropFirst() {
    const std::uint16_t gap = static_cast<std::uint16_t>(segments_[0].length + 1);
    std::memmove(buffer_.data(), buffer_.data() + gap, static_cast<std::size_t>(fill_ - gap));
    fill_ = static_cast<std::uint16_t>(fill_ - gap);
    std::move(segments_.begin() + 1, segments_.begin() + count_, segments_.begin());
    --count_;
    for (std::size_t i = 0; i < count_; ++i) {
        segments_[i].bufferOffset = static_cast<std::uint16_t>(segments_[i].bufferOffset - gap);
    }
}

std::uint16_t PageCache::AddSegment(std::string_view text, const LinkTarget& position,
                                    const HighlightMarks* marks, Where where,
                                    std::uint16_t documentOffset, bool complete) {
    const std::uint16_t length =
        static_cast<std::uint16_t>(std::min<std::size_t>(text.size(), kMaxChunk));
    if (count_ + 1u >= segments_.size()) {
        GrowSegments();
    }
    // length + fill_ may reach 10239 at most, which leaves the byte for the NUL, and one segment
    // slot stays spare. With 9003 bytes in use a chunk of 3000 gives 12003 and is refused;
    // dropping a chunk of 3000 leaves 6002, and 9002 fits.
    const auto full = [&] {
        return length + fill_ >= buffer_.size() || count_ + 1u >= segments_.size();
    };
    while (count_ > 0 && full()) {
        if (where == Where::kPrepend) {
            DropLast();
        } else {
            DropFirst();
        }
    }

    const std::uint16_t step = static_cast<std::uint16_t>(length + 1);
    std::uint16_t index = 0;
    std::uint16_t bufferOffset = 0;
    if (where == Where::kPrepend) {
        // Both moves run before fill_ and count_ grow, since they cover just the old contents. The
        // text must lie outside this buffer, or its bytes would shift before the copy below.
        std::memmove(buffer_.data() + step, buffer_.data(), fill_);
        std::move_backward(segments_.begin(), segments_.begin() + count_,
                           segments_.begin() + count_ + 1);
        for (std::size_t i = 1; i <= count_; ++i) {
            segments_[i].bufferOffset =
                static_cast<std::uint16_t>(segments_[i].bufferOffset + step);
        }
    } else {
        index = count_;
        bufferOffset = fill_;
    }

    PageSegment& s = segments_[index];
    s.length = length;
    s.documentOffset = documentOffset;
    s.bufferOffset = bufferOffset;
    s.position.Assign(position);
    s.complete = complete;
    if (marks != nullptr) {
        s.marks.Assign(*marks);
    } else {
        s.marks.Clear();
    }
    ++count_;
    fill_ = static_cast<std::uint16_t>(fill_ + step);
    std::memcpy(buffer_.data() + bufferOffset, text.data(), length);
    buffer_[static_cast<std::size_t>(bufferOffset) + length] = '\0';
    return index;
}

}  // namespace kel
