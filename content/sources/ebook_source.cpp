/*
 * Delivers e-book text one record at a time, forward or backward from the record held in
 * position_. ReadNext and ReadPrevious choose the record and stop at section edges; ReadRecord
 * then reads it and stores it as the current position. While firstRead_ is set, a read delivers
 * the current record itself, and later reads move by one before reading.
 */
#include "content/sources/ebook_source.h"

#include "store/module_document.h"

namespace kel {

EBookSource::EBookSource(EngineBuffers& buffers) : ContentSource(buffers) {
    position_.SetRecordPosition(0, 0);
}

// The position is stored even when it is no scroll index or no document is open; only the move
// inside the document depends on both.
void EBookSource::SetPosition(const LinkTarget& value) {
    ContentSource::SetPosition(value);
    std::uint16_t index = 0;
    if (value.GetScrollIndex(index) == 0 && Document() != nullptr) {
        Document()->ScrollToPosition(index);
    }
}

int EBookSource::ReadRecord(std::uint16_t record, std::span<char> buffer, std::uint16_t& size,
                            std::uint8_t& flags, LinkTarget& position,
                            const HighlightMarks*& marks) {
    ModuleDocument& document = *Document();
    // A position of record 0 reads the first text record. The raised number is stored below, so
    // with text from record 3 the next read goes on to 4.
    if (record < document.FirstTextRecord()) {
        record = document.FirstTextRecord();
    }
    std::size_t length = 0;
    bool overflow = false;
    if (!document.ReadEBookRecord(record, buffer.first(CapacityOf(buffer)), length, true, overflow,
                                  &marks)) {
        size = 0;
        return kReadEnd;
    }
    size = static_cast<std::uint16_t>(std::min<std::size_t>(length, CapacityOf(buffer) - 1u));
    scrollExtent_ = size;
    // The last matching row wins, so the rows must ascend. With rows from record 5 (value 900) and
    // 20 (value 400), record 12 gives 900; a record before 5 keeps the text's length.
    for (const SectionRow& row : document.HeaderValues().sectionRows) {
        if (row.firstRecord <= record) {
            scrollExtent_ = row.value;
        }
    }
    std::uint16_t ignored = 0;
    std::uint16_t offset = 0;
    position_.GetRecordPosition(ignored, offset);
    position_.SetRecordPosition(record, offset);
    position.Assign(position_);
    flags = overflow ? kChunkCut : kChunkWhole;
    return kReadDelivered;
}

int EBookSource::ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                          LinkTarget* position, const HighlightMarks*& marks,
                          std::uint16_t& start) {
    start = 0;
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    if (Document() == nullptr) {
        size = 0;
        return kReadEnd;
    }
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    position_.GetRecordPosition(record, offset);
    if (firstRead_) {
        firstRead_ = false;
    } else {
        const auto& rows = Document()->HeaderValues().sectionRows;
        // With sections from records 5 and 20, record 18 may step to 19, but 19 ends the read. The
        // last section has no following row, so there the end comes from ReadRecord.
        for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
            if (rows[i].firstRecord <= record && record < rows[i + 1].firstRecord) {
                if (record + 1 >= rows[i + 1].firstRecord) {
                    // The last record of its section.
                    size = 0;
                    flags = 0;
                    return kReadEnd;
                }
                break;
            }
        }
        // One more step would wrap to 0, which ReadRecord raises to the first text record,
        // starting the book again.
        if (record == 0xFFFF) {
            size = 0;
            return kReadEnd;
        }
        ++record;
        position_.SetRecordPosition(record, 0);
    }
    return ReadRecord(record, buffer, size, flags, *position, marks);
}

int EBookSource::ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                              LinkTarget* position, const HighlightMarks*& marks) {
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    if (Document() == nullptr) {
        size = 0;
        return kReadEnd;
    }
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    position_.GetRecordPosition(record, offset);
    ModuleDocument& document = *Document();
    // This is tested before firstRead_, so a refused read leaves that flag set and a following
    // ReadNext still delivers the current record. It also keeps the decrement below from wrapping
    // at record 0.
    bool sectionStart = record <= document.FirstTextRecord();
    for (const SectionRow& row : document.HeaderValues().sectionRows) {
        sectionStart = sectionStart || row.firstRecord == record;
    }
    if (sectionStart) {
        size = 0;
        return kReadEnd;
    }
    if (firstRead_) {
        firstRead_ = false;
    } else {
        --record;
        position_.SetRecordPosition(record, 0);
    }
    return ReadRecord(record, buffer, size, flags, *position, marks);
}

}  // namespace kel
