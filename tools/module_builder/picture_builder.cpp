#include "tools/module_builder/picture_builder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kel::builder {

std::vector<std::vector<std::uint8_t>> SplitPicture(ByteSpan picture, std::size_t recordSize) {
    std::vector<std::vector<std::uint8_t>> records;
    ByteWriter first;
    first.U32(static_cast<std::uint32_t>(picture.size()));
    const std::size_t head = std::min(picture.size(), recordSize > 4 ? recordSize - 4 : 0);
    first.Bytes(picture.first(head));
    records.push_back(first.Take());
    const std::size_t step = std::max<std::size_t>(recordSize, 1);
    for (std::size_t at = head; at < picture.size(); at += step) {
        const ByteSpan part = picture.subspan(at, std::min(step, picture.size() - at));
        records.emplace_back(part.begin(), part.end());
    }
    return records;
}

std::size_t AddPicture(PdbBuilder& pdb, ByteSpan picture, std::size_t recordSize) {
    const std::size_t first = pdb.RecordCount();
    for (auto& record : SplitPicture(picture, recordSize)) {
        pdb.AddRecord(std::move(record));
    }
    return first;
}

std::vector<std::uint8_t> TestPatternRows(int width, int height, int components) {
    std::vector<std::uint8_t> rows;
    if (width < 1 || height < 1 || (components != 1 && components != 3)) {
        return rows;
    }
    rows.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                 static_cast<std::size_t>(components));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const auto red = static_cast<std::uint8_t>(width > 1 ? x * 255 / (width - 1) : 0);
            const auto green = static_cast<std::uint8_t>(height > 1 ? y * 255 / (height - 1) : 0);
            if (components == 3) {
                rows.insert(rows.end(), {red, green, 96});
            } else {
                rows.push_back(static_cast<std::uint8_t>((red + green) / 2));
            }
        }
    }
    return rows;
}

namespace {

struct EncodeErrorManager {
    jpeg_error_mgr pub;  // first: libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<EncodeErrorManager*>(cinfo->err)->jump, 1);
}

void OutputNothing(j_common_ptr) {}

// Holds nothing with a destructor: a libjpeg error jumps back to the setjmp here. The output
// buffer is libjpeg's (malloc); the caller frees it.
bool RunJpegEncode(ByteSpan rows, int width, int height, int components, const JpegOptions& options,
                   unsigned char** buffer, unsigned long* size) {
    jpeg_compress_struct cinfo{};
    EncodeErrorManager error{};
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = JumpBack;
    error.pub.output_message = OutputNothing;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&cinfo);
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, buffer, size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(&rows[cinfo.next_scanline * rowBytes]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(ByteSpan rows, int width, int height, int components,
                                     const JpegOptions& options) {
    constexpr int kMaxSide = 65500;
    if (width < 1 || width > kMaxSide || height < 1 || height > kMaxSide ||
        (components != 1 && components != 3) ||
        rows.size() / (static_cast<std::size_t>(width) * static_cast<std::size_t>(components)) <
            static_cast<std::size_t>(height)) {
        return {};
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool ok = RunJpegEncode(rows, width, height, components, options, &buffer, &size);
    std::vector<std::uint8_t> out;
    if (ok && buffer != nullptr) {
        out.assign(buffer, buffer + size);
    }
    std::free(buffer);
    return out;
}

void PutLe16(ByteWriter& out, std::uint16_t value) {
    out.U8(static_cast<std::uint8_t>(value)).U8(static_cast<std::uint8_t>(value >> 8));
}

void PutLe32(ByteWriter& out, std::uint32_t value) {
    PutLe16(out, static_cast<std::uint16_t>(value));
    PutLe16(out, static_cast<std::uint16_t>(value >> 16));
}

std::vector<std::uint8_t> WriteBmp(const BmpImage& image) {
    const int bits = image.bits;
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24) || image.width < 1 ||
        image.height < 1 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return {};
    }
    const auto width = static_cast<std::size_t>(image.width);
    const std::size_t rowBytes = (width * static_cast<std::size_t>(bits) + 31) / 32 * 4;
    const std::size_t palette = bits < 24 ? image.palette.size() : 0;
    const std::size_t dataOffset = 14 + 40 + palette * 4;
    const std::size_t imageSize = rowBytes * static_cast<std::size_t>(image.height);

    ByteWriter out;
    out.Bytes(std::string_view("BM"));
    PutLe32(out, static_cast<std::uint32_t>(dataOffset + imageSize));
    PutLe32(out, 0);
    PutLe32(out, static_cast<std::uint32_t>(dataOffset));
    PutLe32(out, 40);
    PutLe32(out, static_cast<std::uint32_t>(image.width));
    PutLe32(out, static_cast<std::uint32_t>(image.topDown ? -image.height : image.height));
    PutLe16(out, 1);
    PutLe16(out, static_cast<std::uint16_t>(bits));
    PutLe32(out, 0);  // uncompressed
    PutLe32(out, static_cast<std::uint32_t>(imageSize));
    PutLe32(out, 3780);
    PutLe32(out, 3780);
    PutLe32(out, static_cast<std::uint32_t>(palette));
    PutLe32(out, 0);
    for (std::size_t i = 0; i < palette; ++i) {
        const std::uint32_t c = image.palette[i];
        out.U8(static_cast<std::uint8_t>(c >> 16))
            .U8(static_cast<std::uint8_t>(c >> 8))
            .U8(static_cast<std::uint8_t>(c))
            .U8(0);
    }
    for (int r = 0; r < image.height; ++r) {
        // A file with a positive height stores its bottom row first.
        const int y = image.topDown ? r : image.height - 1 - r;
        const std::size_t rowStart = static_cast<std::size_t>(y) * width;
        std::vector<std::uint8_t> row(rowBytes, 0);
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t v = image.pixels[rowStart + x];
            switch (bits) {
                case 24:
                    row[x * 3] = static_cast<std::uint8_t>(v >> 16);
                    row[x * 3 + 1] = static_cast<std::uint8_t>(v >> 8);
                    row[x * 3 + 2] = static_cast<std::uint8_t>(v);
                    break;
                case 8:
                    row[x] = static_cast<std::uint8_t>(v);
                    break;
                case 4:
                    row[x / 2] =
                        static_cast<std::uint8_t>(row[x / 2] | (v & 15) << (x % 2 == 0 ? 4 : 0));
                    break;
                default:
                    row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (v & 1) << (7 - x % 8));
                    break;
            }
        }
        out.Bytes(ByteSpan(row));
    }
    return out.Take();
}

}  // namespace kel::builder
