#include "content/pictures/jpeg_picture.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "content/pictures/growing_byte_buffer.h"
#include "content/pictures/jpeg_record_source.h"
#include "content/pictures/picture_records.h"

namespace kel {
namespace {

// libjpeg's standard error manager ends the process on an error. This one jumps back to the
// decode instead, and prints nothing. Warnings are counted and the decode goes on, as with the
// standard manager: a picture whose data ends early (the record source then hands over the
// end-of-image marker) shows what there is of it, the rest as libjpeg fills it.
struct JpegErrorManager {
    jpeg_error_mgr pub;  // first: libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<JpegErrorManager*>(cinfo->err)->jump, 1);
}

void EmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) {
        ++cinfo->err->num_warnings;
    }
}

void OutputNothing(j_common_ptr) {}

void LimitScans(j_common_ptr cinfo) {
    const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (decompress->input_scan_number > kMaxJpegScans) {
        JumpBack(cinfo);
    }
}

// What the decode fills in; its owner lives outside the jump, so nothing with a destructor is
// left behind by a longjmp.
struct JpegDecodeJob {
    PdbFile* document;
    std::uint16_t first;
    int reduction;
    int width;
    int height;
    int components;
};

bool RowsFit(const jpeg_decompress_struct& cinfo) {
    const std::uint64_t pixels =
        std::uint64_t{cinfo.output_width} * std::uint64_t{cinfo.output_height};
    return cinfo.output_width > 0 && cinfo.output_height > 0 &&
           cinfo.output_width <= static_cast<unsigned>(DibBitmap::kMaxSide) &&
           cinfo.output_height <= static_cast<unsigned>(DibBitmap::kMaxSide) &&
           pixels <= kMaxPicturePixels &&
           (cinfo.output_components == 1 || cinfo.output_components == 3);
}

// Runs libjpeg over the picture into rows. Holds no object with a destructor: every libjpeg
// error jumps back to the setjmp here, which destroys the decompression object.
bool RunJpegDecode(JpegDecodeJob& job, GrowingByteBuffer& rows) {
    jpeg_decompress_struct cinfo{};
    JpegErrorManager error{};
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JumpBack;
    error.pub.emit_message = EmitMessage;
    error.pub.output_message = OutputNothing;
    progress.progress_monitor = LimitScans;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kJpegMemoryLimit;
    cinfo.progress = &progress;
    InstallJpegRecordSource(&cinfo, *job.document, job.first);
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    cinfo.scale_num = 1;
    cinfo.scale_denom = static_cast<unsigned>(job.reduction);
    jpeg_calc_output_dimensions(&cinfo);
    if (!RowsFit(cinfo)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_start_decompress(&cinfo);
    // The output size stays what jpeg_calc_output_dimensions gave.
    const std::size_t rowBytes =
        std::size_t{cinfo.output_width} * static_cast<std::size_t>(cinfo.output_components);
    rows.SetStep(rowBytes * cinfo.output_height);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                static_cast<JDIMENSION>(rowBytes), 1);
    while (cinfo.output_scanline < cinfo.output_height) {
        if (jpeg_read_scanlines(&cinfo, row, 1) != 1 || !rows.Append(ByteSpan(row[0], rowBytes))) {
            jpeg_destroy_decompress(&cinfo);
            return false;
        }
    }
    job.width = static_cast<int>(cinfo.output_width);
    job.height = static_cast<int>(cinfo.output_height);
    job.components = cinfo.output_components;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

std::unique_ptr<DibBitmap> DecodeJpegPicture(PdbFile& document, std::uint16_t first,
                                             int reduction) {
    if (reduction != 1 && reduction != 2 && reduction != 4 && reduction != 8) {
        return nullptr;
    }
    // Records missing or unreadable after the first end the data where they start.
    if (!PictureTotal(document, first)) {
        return nullptr;
    }
    GrowingByteBuffer rows(1);  // the decode sets the step to the whole picture
    JpegDecodeJob job{&document, first, reduction, 0, 0, 0};
    if (!RunJpegDecode(job, rows)) {
        document.ReleaseRecord(kPictureSlot);
        return nullptr;
    }
    return MakeDibFromRows(rows.Data(), job.width, job.height, job.components);
}

}  // namespace kel
