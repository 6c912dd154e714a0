// EBookSource: the text of an e-book module, read record by record. Its position is a record
// position (record, offset); a module with section rows (record-0 block 8) reads forward to the
// last record of the section it is in and backward to the section's first record.
#pragma once

#include <cstdint>

#include "content/sources/content_source.h"

namespace kel {

class EBookSource : public ContentSource {
public:
    // The position record 0, offset 0; the next read delivers the record at the position.
    explicit EBookSource(EngineBuffers& buffers);

    bool IsScrollable() const override { return true; }
    int Kind() const override { return kChunkStream; }
    // A scroll index (kind 20) also moves the document to that index.
    void SetPosition(const LinkTarget& value) override;
    void ResetRead() override { firstRead_ = true; }
    int ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                 LinkTarget* position, const HighlightMarks*& marks, std::uint16_t& start) override;
    int ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                     LinkTarget* position, const HighlightMarks*& marks) override;

    // After each read the text's length, or with section rows the value of the last row whose
    // first record is not above the record read: the range of the pane's scroll bar.
    std::uint32_t ScrollExtent() const { return scrollExtent_; }
    bool FirstRead() const { return firstRead_; }

private:
    // Reads the record into the buffer and makes it the current position.
    int ReadRecord(std::uint16_t record, std::span<char> buffer, std::uint16_t& size,
                   std::uint8_t& flags, LinkTarget& position, const HighlightMarks*& marks);

    bool firstRead_ = true;
    std::uint32_t scrollExtent_ = 0;
};

}  // namespace kel
