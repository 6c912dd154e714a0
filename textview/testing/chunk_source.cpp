/*
 * Serves chunks held in memory through the reading calls of a content source. SetPosition picks
 * the current chunk, and ReadNext and ReadPrevious work out an index from it and leave the rest to
 * Deliver. Deliver moves the current chunk only when it delivers one, so a read past either end
 * can be repeated with the same result. To read the chunk SetPosition chose, call ResetRead before
 * ReadNext.
 */
#include "textview/testing/chunk_source.h"

namespace kel {

LinkTarget VersePosition(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    LinkTarget position;
    position.SetVerse(book, chapter, verse);
    return position;
}

LinkTarget RecordPosition(std::uint16_t record, std::uint16_t offset) {
    LinkTarget position;
    position.SetRecordPosition(record, offset);
    return position;
}

void ChunkSource::Add(const LinkTarget& position, std::string text, HighlightMarks marks) {
    marks.SetPosition(position);
    chunks_.push_back({position, std::move(text), std::move(marks)});
}

LinkTarget ChunkSource::FirstPosition() const {
    return chunks_.empty() ? LinkTarget() : chunks_.front().position;
}

void ChunkSource::SetPosition(const LinkTarget& value) {
    ContentSource::SetPosition(value);
    // The chunk of exactly that position, else the first of its record.
    for (const bool recordOnly : {false, true}) {
        // The exact match is tried on all chunks before the record alone counts. When neither
        // finds one, current_ stays where it was.
        for (std::size_t i = 0; i < chunks_.size(); ++i) {
            if (chunks_[i].position.Equals(value, recordOnly)) {
                current_ = i;
                return;
            }
        }
    }
}

int ChunkSource::Deliver(std::size_t index, std::span<char> buffer, std::uint16_t& size,
                         std::uint8_t& flags, LinkTarget* position, const HighlightMarks*& marks) {
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    if (index >= chunks_.size()) {
        size = 0;
        return kReadEnd;
    }
    const Chunk& chunk = chunks_[index];
    size = CopyChunk(buffer, chunk.text);
    flags = size == chunk.text.size() ? kChunkWhole : kChunkCut;
    position->Assign(chunk.position);
    // A chunk without marks gives null, so callers must test the pointer. Otherwise it points into
    // chunks_, and holds only until chunks are added or cleared.
    marks = chunk.marks.IsEmpty() ? nullptr : &chunk.marks;
    current_ = index;
    position_.Assign(chunk.position);
    return kReadDelivered;
}

int ChunkSource::ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                          LinkTarget* position, const HighlightMarks*& marks,
                          std::uint16_t& start) {
    start = 0;
    // After a reset the current chunk itself is read, else the one after it: with current_ at 2, a
    // reset read gives 2 and the next gives 3.
    const std::size_t index = reset_ ? current_ : current_ + 1;
    reset_ = false;
    return Deliver(index, buffer, size, flags, position, marks);
}

int ChunkSource::ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                              LinkTarget* position, const HighlightMarks*& marks) {
    if (current_ == 0) {
        // Deliver is not reached from here, so the arguments are checked here too: bad ones are
        // refused even at the first chunk.
        if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
            return kReadRefused;
        }
        size = 0;
        return kReadEnd;
    }
    return Deliver(current_ - 1, buffer, size, flags, position, marks);
}

}  // namespace kel
