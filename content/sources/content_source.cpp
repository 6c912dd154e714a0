/*
 * Serves a text character by character from cached segments and reads a further chunk when the
 * cursor leaves them. SeekTo places the cursor, and NextChar and PreviousChar move it by one and
 * let CharAtCursor find the segment or call ReadOnward or ReadBackward. Those reads pass through
 * FetchText, which calls the virtual read methods and leaves the text in the decode buffer shared
 * by the sources. The fetched text must therefore go into the page cache before another fetch
 * overwrites it. A seek has to come first, because without a page cache the character methods
 * answer false.
 */
#include "content/sources/content_source.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "store/engine_buffers.h"
#include "store/format/index_records.h"
#include "store/module_document.h"

namespace kel {
namespace {

// A scrollable source that keeps delivering empty chunks is read at most this often before the
// page cache gives up on that direction.
constexpr int kMaxEmptyChunks = 0xFFFF;

}  // namespace

ContentSource::ContentSource(EngineBuffers& buffers) : buffers_(buffers) {}

// Swapping with an empty vector gives the storage back, which clear() need not do. FetchText
// recognises the freed buffer by its being empty.
ContentSource::~ContentSource() {
    // Every source frees the shared read area; the next fetch of any source makes it again.
    std::vector<char>().swap(buffers_.decode);
}

void ContentSource::SetPosition(const LinkTarget& value) { position_.Assign(value); }

// The base class has no text: a kind that does not override this makes each forward or direct
// fetch fail. The outputs are still set, so a caller finds no stale size or marks.
int ContentSource::ReadNext(std::span<char>, std::uint16_t& size, std::uint8_t& flags, LinkTarget*,
                            const HighlightMarks*& marks, std::uint16_t& start) {
    marks = nullptr;
    start = 0;
    size = 0;
    flags = 0;
    return kReadRefused;
}

int ContentSource::ReadPrevious(std::span<char>, std::uint16_t& size, std::uint8_t& flags,
                                LinkTarget*, const HighlightMarks*& marks) {
    marks = nullptr;
    size = 0;
    flags = 0;
    return kReadRefused;
}

// Clamps before narrowing: a buffer of 65536 bytes counts as 65535, where a plain cast would give
// 0 and look like no room.
std::uint16_t ContentSource::CapacityOf(std::span<char> buffer) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(buffer.size(), 0xFFFF));
}

// On success size and flags are left untouched, so the read that called this must set them itself.
bool ContentSource::ReadArgumentsUsable(std::span<char> buffer, const LinkTarget* position,
                                        std::uint16_t& size, std::uint8_t& flags,
                                        const HighlightMarks*& marks) {
    marks = nullptr;
    if (position == nullptr || CapacityOf(buffer) == 0) {
        size = 0;
        flags = 0;
        return false;
    }
    return true;
}

std::uint16_t ContentSource::CopyChunk(std::span<char> buffer, std::string_view text) {
    if (buffer.empty()) {
        return 0;
    }
    // One byte stays reserved for the terminator: a buffer of 100 takes at most 99 characters. The
    // empty case has returned above, since 0 - 1 would wrap to a huge length.
    const std::size_t length = std::min<std::size_t>(text.size(), CapacityOf(buffer) - 1u);
    std::memcpy(buffer.data(), text.data(), length);
    buffer[length] = '\0';
    return static_cast<std::uint16_t>(length);
}

// With a look-back of 5120, offset 8000 gives 2880, while offset 5000 gives 5000 itself. The
// result is capped at 0xFFFF because the read protocol carries offsets in 16 bits.
std::uint16_t ContentSource::ReloadStart(std::int32_t offset) const {
    if (!HonoursStartOffset() || offset <= 0) {
        return 0;
    }
    const std::int32_t start = offset > kLookBack ? offset - kLookBack : offset;
    return static_cast<std::uint16_t>(std::min<std::int32_t>(start, 0xFFFF));
}

// The view points into the shared buffer and holds only until the next fetch or until a source is
// destroyed.
std::string_view ContentSource::FetchedText(std::uint16_t size) const {
    const std::vector<char>& decode = buffers_.decode;
    return std::string_view(decode.data(), std::min<std::size_t>(size, decode.size()));
}

bool ContentSource::FetchText(LinkTarget& position, const HighlightMarks*& marks, FetchMode mode,
                              std::uint16_t& size, bool& complete, std::uint16_t& start) {
    complete = true;
    size = 0;
    marks = nullptr;
    if (!IsScrollable() && mode != FetchMode::kAt) {
        return false;
    }
    std::vector<char>& decode = buffers_.decode;
    if (decode.empty()) {
        try {
            decode.assign(EngineBuffers::kDecodeBufferSize, '\0');
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    const std::span<char> buffer(decode.data(), CapacityOf(decode));
    // A copy, because position is also the output of the read and is rewritten while the source
    // works from the starting value.
    const LinkTarget at(position);
    std::uint8_t flags = kChunkWhole;
    // Set before every fetch, so that "before" and "after" count from the caller's position and
    // not from wherever the last read ended.
    SetPosition(at);
    int result = kReadRefused;
    switch (mode) {
        case FetchMode::kAt:
            // Without this, ReadNext would deliver the chunk after the position; the kAfter case
            // relies on exactly that and leaves it out.
            ResetRead();
            result = ReadNext(buffer, size, flags, &position, marks, start);
            break;
        case FetchMode::kBefore:
            // ReadPrevious has no start parameter, so a chunk read backwards is taken to begin at
            // offset 0.
            start = 0;
            result = ReadPrevious(buffer, size, flags, &position, marks);
            break;
        case FetchMode::kAfter:
            result = ReadNext(buffer, size, flags, &position, marks, start);
            break;
    }
    // The end of the text and a refused read look alike to callers: both give false and size 0.
    if (result != kReadDelivered) {
        size = 0;
        return false;
    }
    // Whatever a kind reports, the text ends within the buffer.
    size = static_cast<std::uint16_t>(std::min<std::size_t>(size, buffer.size() - 1));
    buffer[size] = '\0';
    complete = flags == kChunkWhole;
    return true;
}

bool ContentSource::FetchBeyond(LinkTarget& position, const HighlightMarks*& marks, FetchMode mode,
                                std::uint16_t& size, bool& complete, std::uint16_t& start) {
    // Each successful read rewrites position with its chunk's own, so the next turn goes on from
    // there and does not fetch the same empty chunk again.
    for (int reads = 0; reads < kMaxEmptyChunks; ++reads) {
        // start is both input and output, so the value left by the previous turn has to be
        // cleared.
        start = 0;
        if (!FetchText(position, marks, mode, size, complete, start)) {
            return false;
        }
        if (size != 0) {
            return true;
        }
    }
    return false;
}

void ContentSource::ClearPageCache() {
    // Counted even when no cache exists yet, so a reader that compares generations still notices
    // the change.
    ++cacheGeneration_;
    if (cache_) {
        cache_->Clear();
    }
}

bool ContentSource::SeekTo(LinkTarget& position, std::uint16_t offset) {
    if (!cache_) {
        try {
            cache_ = std::make_unique<PageCache>();
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    PageCache& cache = *cache_;
    cache.cursor = 0;
    cache.current = 0;
    for (std::uint16_t i = 0; i < cache.Count(); ++i) {
        const PageSegment& s = cache.Segment(i);
        if (!s.position.Equals(position, true)) {
            continue;
        }
        // The end is included on purpose: for a segment of offsets 0 to 99, a seek to 100 is a
        // hit, and CharAtCursor then moves on to the following segment or reads it.
        if (s.documentOffset <= offset && offset <= s.documentOffset + s.length) {
            cache.cursor = offset;
            cache.current = i;
            return true;
        }
        // The offset lies outside this segment, but a reload would bring nothing new for a whole
        // text or a stream chunk, so the cursor stays at 0. A cut single text is reloaded below
        // instead.
        if (IsScrollable() || s.complete) {
            cache.current = i;
            return true;
        }
        break;
    }

    std::uint16_t start = ReloadStart(offset);
    cache.Clear();  // a miss: not a change of the text
    const HighlightMarks* marks = nullptr;
    std::uint16_t size = 0;
    bool complete = false;
    if (!FetchText(position, marks, FetchMode::kAt, size, complete, start)) {
        return false;
    }
    // When the chunk read does not hold the offset, the seek still succeeds, with the cursor left
    // at 0.
    if (start <= offset && offset < start + size) {
        cache.cursor = offset;
    }
    // A chunk that starts beyond 0 lacks the text before it, so it is not recorded as complete
    // even when it runs to the text's end.
    cache.current = cache.AddSegment(FetchedText(size), position, marks, PageCache::Where::kPrepend,
                                     start, complete && start == 0);
    return true;
}

// Marks are handed out even when the position is unchanged, since another segment of the same text
// has its own. The pointer leads into the cached segment and is not a copy.
void ContentSource::TakeSegment(std::uint16_t index, LinkTarget& position,
                                const HighlightMarks*& marks, bool& same) const {
    const PageSegment& s = cache_->Segment(index);
    same = position.IsEqual(s.position);
    if (!same) {
        position.Assign(s.position);
    }
    marks = &s.marks;
}

bool ContentSource::CharAtCursor(char& character, LinkTarget& position, std::uint16_t& offset,
                                 const HighlightMarks*& marks, bool& same, bool force) {
    if (!cache_ || cache_->Count() == 0) {
        same = false;
        return false;
    }
    PageCache& cache = *cache_;
    bool moved = false;
    // Each turn either answers or moves to the neighbouring segment, so an empty segment in the
    // cache is passed over.
    for (;;) {
        const PageSegment& s = cache.Segment(cache.current);
        const std::int32_t d = s.documentOffset;
        const std::int32_t end = d + s.length;
        if (d <= cache.cursor && cache.cursor < end) {
            if (moved) {
                TakeSegment(cache.current, position, marks, same);
            } else {
                // For a verse position no comparison is made and same is reported as true, so
                // without force the caller keeps its position and marks while the cursor stays
                // within the segment.
                same = position.Kind() == kLinkVerse || position.IsEqual(s.position);
                if (!same || force) {
                    position.Assign(s.position);
                    marks = &s.marks;
                }
            }
            offset = static_cast<std::uint16_t>(cache.cursor);
            character = cache.CharAt(cache.current, cache.cursor);
            return true;
        }
        if (cache.cursor >= end) {
            if (cache.current + 1 >= cache.Count()) {
                return ReadOnward(character, position, offset, marks, same);
            }
            ++cache.current;
            // Offsets count within each chunk's own text, so the cursor restarts at the next
            // segment's first offset. If that segment is empty, the cursor already equals its end
            // and the next turn passes on.
            cache.cursor = cache.Segment(cache.current).documentOffset;
        } else {
            if (cache.current == 0) {
                return ReadBackward(character, position, offset, marks, same);
            }
            --cache.current;
            const PageSegment& before = cache.Segment(cache.current);
            // Stepping back lands on the last character: a segment at 0 of length 100 gives 99.
            // For an empty one this is one before its start, so the next turn goes further back.
            cache.cursor = before.documentOffset + before.length - 1;
        }
        moved = true;
    }
}

bool ContentSource::ReadOnward(char& character, LinkTarget& position, std::uint16_t& offset,
                               const HighlightMarks*& marks, bool& same) {
    PageCache& cache = *cache_;
    const PageSegment& s = cache.Segment(cache.current);
    LinkTarget at(s.position);
    const HighlightMarks* readMarks = nullptr;
    std::uint16_t size = 0;
    bool complete = false;
    std::uint16_t start = 0;
    // Suppose a cut segment covers 0 to 7999 and the cursor is at 8000. The reload starts at 2880,
    // and the new segment overlaps the old one. It is stored as incomplete because its start is
    // not 0, so at the text's real end another reload is tried; that one does not reach the cursor
    // and gives false.
    if (!s.complete && HonoursStartOffset()) {
        // The rest of a chunk that was cut: the same text again, from further on.
        start = ReloadStart(cache.cursor);
        if (!FetchText(at, readMarks, FetchMode::kAt, size, complete, start) ||
            cache.cursor < start || cache.cursor >= start + size) {
            return false;
        }
    } else {
        // The chunk after it. A kind that cannot deliver the rest of a cut chunk continues with
        // its next one (a source with one text has none).
        if (!FetchBeyond(at, readMarks, FetchMode::kAfter, size, complete, start)) {
            return false;
        }
        cache.cursor = start;
    }
    // CharAtCursor calls this only from the last segment, so appending keeps the segments in
    // reading order.
    cache.current = cache.AddSegment(FetchedText(size), at, readMarks, PageCache::Where::kAppend,
                                     start, complete && start == 0);
    TakeSegment(cache.current, position, marks, same);
    offset = static_cast<std::uint16_t>(cache.cursor);
    character = cache.CharAt(cache.current, cache.cursor);
    return true;
}

bool ContentSource::ReadBackward(char& character, LinkTarget& position, std::uint16_t& offset,
                                 const HighlightMarks*& marks, bool& same) {
    PageCache& cache = *cache_;
    const PageSegment& s = cache.Segment(0);
    LinkTarget at(s.position);
    const HighlightMarks* readMarks = nullptr;
    std::uint16_t size = 0;
    bool complete = false;
    std::uint16_t start = 0;
    if (IsScrollable()) {
        if (!FetchBeyond(at, readMarks, FetchMode::kBefore, size, complete, start)) {
            return false;
        }
        // FetchBeyond succeeds only with a size above 0, so this is always a real character, the
        // last of the preceding chunk.
        cache.cursor = start + size - 1;
    } else {
        // Only a segment loaded from a later offset has text before it. One beginning at 2880 with
        // the cursor at 2879 is reloaded from 0, as 2880 - 5120 is negative.
        start = HonoursStartOffset() ? static_cast<std::uint16_t>(
                                           std::max<std::int32_t>(s.documentOffset - kLookBack, 0))
                                     : 0;
        // The first test spares a read when the cursor is already before the text's beginning. It
        // is repeated after the fetch because the read may change start and sets size.
        if (cache.cursor < start ||
            !FetchText(at, readMarks, FetchMode::kAt, size, complete, start) ||
            cache.cursor < start || cache.cursor >= start + size) {
            return false;
        }
    }
    cache.current = cache.AddSegment(FetchedText(size), at, readMarks, PageCache::Where::kPrepend,
                                     start, complete && start == 0);
    TakeSegment(cache.current, position, marks, same);
    offset = static_cast<std::uint16_t>(cache.cursor);
    character = cache.CharAt(cache.current, cache.cursor);
    return true;
}

bool ContentSource::NextChar(char& character, LinkTarget& position, std::uint16_t& offset,
                             const HighlightMarks*& marks, bool& same) {
    if (!cache_) {
        return false;
    }
    // The cursor moves before the lookup and is not put back on failure.
    ++cache_->cursor;
    return CharAtCursor(character, position, offset, marks, same, false);
}

bool ContentSource::PreviousChar(char& character, LinkTarget& position, std::uint16_t& offset,
                                 const HighlightMarks*& marks, bool& same) {
    if (!cache_) {
        return false;
    }
    --cache_->cursor;
    return CharAtCursor(character, position, offset, marks, same, false);
}

// record and offset are written only when the reference is found; on false they keep the caller's
// values.
bool ContentSource::LookupLinkTarget(const LinkTarget& link, std::uint16_t& record,
                                     std::uint16_t& offset) {
    if (document_ == nullptr) {
        return false;
    }
    LocationIndexEntry entry;
    if (!document_->LocateReference(link.Text(), 0, 0, 0, entry)) {
        return false;
    }
    record = entry.record;
    offset = entry.offset;
    return true;
}

bool IsLookupLinkKind(std::int32_t kind) {
    switch (kind) {
        case 0:
        case 3:
        case 4:
        case 8:
        case 9:
        case 10:
        case 18:
        case 19:
        case 21:
            return true;
        default:
            return false;
    }
}

bool IsRecordPositionKind(std::int32_t kind) { return kind == kLinkRecordPosition; }

}  // namespace kel
