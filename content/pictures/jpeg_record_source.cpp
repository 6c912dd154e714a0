/*
 * Feeds libjpeg the compressed bytes of a picture one record at a time, so the picture is never
 * joined in memory. Once the source is installed, libjpeg calls InitSource first, FillInputBuffer
 * whenever the handed-over bytes are used up, and TermSource when decoding finishes. The callbacks
 * share the JpegRecordSource behind cinfo->src, whose remaining field counts the picture bytes not
 * yet taken from records. The bytes handed over lie in the read slot itself, so the slot must stay
 * loaded until libjpeg has used them.
 */
#include "content/pictures/jpeg_record_source.h"

#include <algorithm>
#include <array>

#include <jerror.h>

#include "content/pictures/picture_records.h"

namespace kel {
namespace {

constexpr std::array<JOCTET, 2> kEndOfImage = {0xFF, JPEG_EOI};

JpegRecordSource& SourceOf(j_decompress_ptr cinfo) {
    return *reinterpret_cast<JpegRecordSource*>(cinfo->src);
}

void HandOver(JpegRecordSource& source, const JOCTET* data, std::size_t size) {
    source.pub.next_input_byte = data;
    source.pub.bytes_in_buffer = size;
}

void InitSource(j_decompress_ptr cinfo) {
    JpegRecordSource& source = SourceOf(cinfo);
    source.currentRecord = source.firstRecord;
    source.remaining = 0;
    source.recordSize = 0;
    source.recordData = nullptr;
    source.endMarkersGiven = 0;
    HandOver(source, nullptr, 0);
    const auto record = source.document->ReadRecord(kPictureSlot, source.firstRecord);
    const auto total = record ? format::picture::TotalLength(*record) : std::nullopt;
    if (!total) {
        return;  // no data: the first fill ends the stream
    }
    const ByteSpan data = format::picture::FirstData(*record);
    // The cap keeps bytes past the total out of the picture and the subtraction below from
    // wrapping: with a total of 5 and 8 data bytes, held is 5 and remaining 0.
    const std::uint32_t held =
        static_cast<std::uint32_t>(std::min<std::size_t>(data.size(), *total));
    source.remaining = *total - held;
    source.recordSize = held;
    source.recordData = data.data();
    HandOver(source, data.data(), held);
}

boolean FillInputBuffer(j_decompress_ptr cinfo) {
    JpegRecordSource& source = SourceOf(cinfo);
    // With a total of 5 over records holding 2, 0 and 4 bytes, init leaves 3 remaining; one fill
    // passes over the empty record and takes 3 of the 4.
    while (source.remaining > 0 && source.currentRecord < kPdbMaxRecords) {
        source.document->ReleaseRecord(kPictureSlot);
        source.recordSize = 0;
        source.recordData = nullptr;
        ++source.currentRecord;
        const auto record = source.document->ReadRecord(kPictureSlot, source.currentRecord);
        if (!record) {
            break;  // unreadable: the data ends here
        }
        const std::uint32_t take =
            static_cast<std::uint32_t>(std::min<std::size_t>(record->size(), source.remaining));
        source.remaining -= take;
        if (take > 0) {
            source.recordSize = take;
            source.recordData = record->data();
            HandOver(source, record->data(), take);
            return TRUE;
        }
    }
    // Makes the end final: after a failed read, later fills skip the loop instead of trying
    // further records.
    source.remaining = 0;
    // By libjpeg's contract error_exit does not return, so the marker below is handed over on the
    // first call only.
    if (source.endMarkersGiven > 0) {
        cinfo->err->msg_code = JERR_INPUT_EOF;
        (*cinfo->err->error_exit)(reinterpret_cast<j_common_ptr>(cinfo));
    }
    ++source.endMarkersGiven;
    HandOver(source, kEndOfImage.data(), kEndOfImage.size());
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count) {
    if (count <= 0) {
        return;
    }
    JpegRecordSource& source = SourceOf(cinfo);
    auto left = static_cast<unsigned long>(count);
    // Skipping 5 bytes over windows of 3 and 7 uses up the first, fills, then moves 2 into the
    // second. A skip past the end stops through the error that the second fill without data
    // raises.
    while (left > source.pub.bytes_in_buffer) {
        left -= source.pub.bytes_in_buffer;
        FillInputBuffer(cinfo);
    }
    source.pub.next_input_byte += left;
    source.pub.bytes_in_buffer -= left;
}

void TermSource(j_decompress_ptr cinfo) {
    JpegRecordSource& source = SourceOf(cinfo);
    source.document->ReleaseRecord(kPictureSlot);
    source.recordSize = 0;
    source.recordData = nullptr;
}

}  // namespace

void InstallJpegRecordSource(j_decompress_ptr cinfo, PdbFile& document, std::uint16_t first) {
    // A source already present is taken to be a JpegRecordSource, so the object must not carry
    // another source manager.
    if (cinfo->src == nullptr) {
        void* memory = (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo),
                                                  JPOOL_PERMANENT, sizeof(JpegRecordSource));
        cinfo->src = &(new (memory) JpegRecordSource{})->pub;
    }
    JpegRecordSource& source = SourceOf(cinfo);
    source.pub.init_source = InitSource;
    source.pub.fill_input_buffer = FillInputBuffer;
    source.pub.skip_input_data = SkipInputData;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = TermSource;
    // An empty window is enough here: no record is read until libjpeg calls InitSource.
    source.pub.next_input_byte = nullptr;
    source.pub.bytes_in_buffer = 0;
    source.document = &document;
    source.firstRecord = first;
    source.currentRecord = first;
    source.remaining = 0;
    source.recordSize = 0;
    source.recordData = nullptr;
    source.endMarkersGiven = 0;
}

}  // namespace kel
