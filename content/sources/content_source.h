// ContentSource: the producer of mark-up text behind one text view. The view never reads a
// module itself: it seeks its source to a position and an offset, steps forwards and backwards
// one character at a time and receives with each character the position (a LinkTarget) of the
// text that holds it and the HighlightMarks that colour that text.
//
// A source reads its text in chunks through ReadNext and ReadPrevious, which each kind of source
// implements (EBookSource, FixedTextSource, EntrySource, VerseSource), and keeps the chunks in a
// page cache. Every read goes into the engine's decode buffer (EngineBuffers::decode), which all
// sources share.
//
// The read protocol of ReadNext and ReadPrevious:
// - buffer is the destination; its size is the capacity. size receives the text's length; the
//   text is NUL-terminated and at most capacity - 1 bytes long.
// - flags receives kChunkWhole or kChunkCut (cut at the capacity, or a verse text that did not
//   end at a paragraph end).
// - position receives the position of the chunk delivered; a null position is a bad request, as
//   is an empty buffer (size and flags then 0).
// - marks receives the marks that colour the chunk, or null; they belong to whoever made them
//   and stay valid until the next read. It is set to null before anything else.
// - start (ReadNext only) is, in, the document offset the page cache wants the chunk to begin
//   at and, out, the offset the chunk delivered really begins at. Only kinds whose
//   HonoursStartOffset answers true can deliver from an offset; the others always deliver from
//   their text's beginning (start 0) and are asked for 0.
// - the result is kReadDelivered, kReadEnd (nothing more in that direction, size 0) or
//   kReadRefused.
// - which chunk: after SetPosition and ResetRead, ReadNext delivers the chunk at the current
//   position; without ResetRead the chunk after it; ReadPrevious the chunk before it. Each
//   successful read moves the current position to the chunk delivered.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "content/sources/link_request.h"
#include "content/sources/page_cache.h"
#include "store/highlight_marks.h"
#include "store/link_target.h"

namespace kel {

class ModuleDocument;
struct EngineBuffers;

class ContentSource {
public:
    // Results of the reads.
    static constexpr int kReadDelivered = 0;
    static constexpr int kReadEnd = 1;
    static constexpr int kReadRefused = 4;
    // Flags of a chunk.
    static constexpr std::uint8_t kChunkWhole = 1;
    static constexpr std::uint8_t kChunkCut = 2;
    // A reload that cannot start at the wanted offset starts this far before it, so that the
    // text just before the wanted character stays at hand.
    static constexpr std::int32_t kLookBack = 5120;
    // The answers of Kind: the scroll mode the document pane gives the text view.
    static constexpr int kSingleText = 1;
    static constexpr int kChunkStream = 2;

    // Which chunk a fetch reads.
    enum class FetchMode { kAt = 0, kBefore = 1, kAfter = 2 };

    // No page cache, no document; the current position of kind -1. The source reads through the
    // owner's decode buffer (EngineBuffers::decode), which outlives it.
    explicit ContentSource(EngineBuffers& buffers);
    // Frees the page cache and the owner's decode buffer.
    virtual ~ContentSource();
    ContentSource(const ContentSource&) = delete;
    ContentSource& operator=(const ContentSource&) = delete;

    // ---- What each kind implements -------------------------------------------------------------

    // A scrollable source delivers a stream of chunks, so the page cache may read the chunk
    // after or before a cached one; one that is not has exactly one text.
    virtual bool IsScrollable() const { return false; }
    // Copies the value into the current position.
    virtual void SetPosition(const LinkTarget& value);
    const LinkTarget& GetPosition() const { return position_; }
    // kSingleText, or kChunkStream for the e-book and verse sources.
    virtual int Kind() const { return kSingleText; }
    // Makes the next ReadNext deliver the chunk at the current position itself.
    virtual void ResetRead() {}
    virtual int ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                         LinkTarget* position, const HighlightMarks*& marks, std::uint16_t& start);
    virtual int ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                             LinkTarget* position, const HighlightMarks*& marks);
    // Whether ReadNext delivers its chunk from the start offset it is given.
    virtual bool HonoursStartOffset() const { return false; }

    // ---- Set by the engine ---------------------------------------------------------------------

    // The document the source reads (not owned; null for a fixed text).
    ModuleDocument* Document() const { return document_; }
    void SetDocument(ModuleDocument* document) { document_ = document; }
    // The link a look-up page shows; the engine fills it before the pane reloads.
    LinkRequest& Request() { return request_; }
    const LinkRequest& Request() const { return request_; }

    // ---- The page cache ------------------------------------------------------------------------

    // Makes the character at (position, offset) current, reading when it is not cached. The
    // position may be rewritten with the one the read reported. False when nothing could be
    // read.
    bool SeekTo(LinkTarget& position, std::uint16_t offset);
    // The character at the cursor. position is the caller's copy of the position of the text it
    // is in; same tells whether it already was the current segment's; when it was not (or with
    // force) it is replaced by the segment's and marks receives the segment's marks. offset
    // receives the cursor. False without a page cache, or when moving past the text's end or
    // start found nothing more (the cursor has then moved already: seek again before using it).
    bool CharAtCursor(char& character, LinkTarget& position, std::uint16_t& offset,
                      const HighlightMarks*& marks, bool& same, bool force);
    // Move the cursor one character on or back, then CharAtCursor without force.
    bool NextChar(char& character, LinkTarget& position, std::uint16_t& offset,
                  const HighlightMarks*& marks, bool& same);
    bool PreviousChar(char& character, LinkTarget& position, std::uint16_t& offset,
                      const HighlightMarks*& marks, bool& same);
    // One read into the engine's decode buffer: the chunk at the position, before it or after
    // it. position is rewritten with the chunk's; size receives its length; complete tells that
    // the chunk is whole; start is the offset asked for, and then the one the chunk begins at.
    // A source that is not scrollable has only the chunk at the position.
    bool FetchText(LinkTarget& position, const HighlightMarks*& marks, FetchMode mode,
                   std::uint16_t& size, bool& complete, std::uint16_t& start);
    // The text of the last fetch (in the engine's decode buffer).
    std::string_view FetchedText(std::uint16_t size) const;
    // Empties the page cache so that the next seek reads afresh.
    void ClearPageCache();
    // Counts the clearings asked for by callers (the text may have changed): what a reader
    // noted of the text before one may no longer hold.
    std::uint32_t CacheGeneration() const { return cacheGeneration_; }
    // The page cache; null before the first seek.
    const PageCache* Cache() const { return cache_.get(); }

    // The record and offset that the word or reference text of a link names in the document
    // (a dictionary word, a dated entry key); false without a document or when nothing is
    // found.
    bool LookupLinkTarget(const LinkTarget& link, std::uint16_t& record, std::uint16_t& offset);

protected:
    // The capacity of a read buffer as the protocol counts it (16 bits).
    static std::uint16_t CapacityOf(std::span<char> buffer);
    // The common start of a read: no marks yet; false (with nothing delivered) when there is
    // no position to fill or no room for text.
    static bool ReadArgumentsUsable(std::span<char> buffer, const LinkTarget* position,
                                    std::uint16_t& size, std::uint8_t& flags,
                                    const HighlightMarks*& marks);
    // Copies as much of text as the buffer holds below its capacity, terminated; gives the
    // length copied (0 for an empty buffer).
    static std::uint16_t CopyChunk(std::span<char> buffer, std::string_view text);

    // The owner's work buffers.
    EngineBuffers& Buffers() const { return buffers_; }

    LinkTarget position_;

private:
    // Where a reload towards offset starts: kLookBack before it, or at it when it is not
    // beyond kLookBack; 0 for kinds that deliver their text from its beginning only.
    std::uint16_t ReloadStart(std::int32_t offset) const;
    // A fetch of the chunk before or after the position (mode kBefore or kAfter) that passes
    // over empty chunks; false when a fetch fails or only empty chunks come.
    bool FetchBeyond(LinkTarget& position, const HighlightMarks*& marks, FetchMode mode,
                     std::uint16_t& size, bool& complete, std::uint16_t& start);
    // The caller's position and marks from the segment at index; same tells whether the
    // position already was the segment's.
    void TakeSegment(std::uint16_t index, LinkTarget& position, const HighlightMarks*& marks,
                     bool& same) const;
    bool ReadOnward(char& character, LinkTarget& position, std::uint16_t& offset,
                    const HighlightMarks*& marks, bool& same);
    bool ReadBackward(char& character, LinkTarget& position, std::uint16_t& offset,
                      const HighlightMarks*& marks, bool& same);

    EngineBuffers& buffers_;
    ModuleDocument* document_ = nullptr;
    LinkRequest request_;
    std::unique_ptr<PageCache> cache_;
    std::uint32_t cacheGeneration_ = 0;
};

// The link kinds that show an entry page: 0, 3, 4, 8, 9, 10, 18, 19 and 21.
bool IsLookupLinkKind(std::int32_t kind);
// A record position (kind 13).
bool IsRecordPositionKind(std::int32_t kind);

}  // namespace kel
