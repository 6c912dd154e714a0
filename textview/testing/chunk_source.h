// A content source of chunks given as data, each with its position and highlight marks and each
// delivered whole: what a verse or e-book source delivers, without a module behind it. The text
// view's tests and its fuzz target lay pages out of it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "content/sources/content_source.h"
#include "store/highlight_marks.h"
#include "store/link_target.h"

namespace kel {

// Positions of the two kinds the sources give: a verse, and a record with an offset.
LinkTarget VersePosition(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
LinkTarget RecordPosition(std::uint16_t record, std::uint16_t offset = 0);

class ChunkSource final : public ContentSource {
public:
    explicit ChunkSource(EngineBuffers& buffers) : ContentSource(buffers) {}

    void Add(const LinkTarget& position, std::string text, HighlightMarks marks = {});
    void Clear() { chunks_.clear(); }
    // The first chunk's position (none without chunks).
    LinkTarget FirstPosition() const;

    bool IsScrollable() const override { return true; }
    int Kind() const override { return kChunkStream; }
    void SetPosition(const LinkTarget& value) override;
    void ResetRead() override { reset_ = true; }
    int ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                 LinkTarget* position, const HighlightMarks*& marks, std::uint16_t& start) override;
    int ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                     LinkTarget* position, const HighlightMarks*& marks) override;

private:
    struct Chunk {
        LinkTarget position;
        std::string text;
        HighlightMarks marks;
    };
    int Deliver(std::size_t index, std::span<char> buffer, std::uint16_t& size,
                std::uint8_t& flags, LinkTarget* position, const HighlightMarks*& marks);

    std::vector<Chunk> chunks_;
    std::size_t current_ = 0;
    bool reset_ = false;
};

}  // namespace kel
