/*
 * Produces test pictures as JPEG or BMP bytes and stores finished pictures as database records.
 * TestPatternRows makes rows in the layout EncodeJpeg takes, while WriteBmp starts from one 32-bit
 * value per pixel and lays out the file by itself. Both encoders return an empty vector for input
 * they refuse. AddPicture is separate from them and takes the bytes of a picture that is already
 * complete.
 */
#include "tools/module_builder/picture_builder.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

#include "store/format/picture.h"

namespace kel::builder {
namespace {

namespace bmp = format::bmp;

// 96 dpi.
constexpr std::uint32_t kPixelsPerMetre = 3780;

}  // namespace

std::size_t AddPicture(PdbBuilder& pdb, ByteSpan picture, std::size_t recordSize) {
    // Records are only ever appended, so the count before the loop is the index the first new
    // record will get.
    const std::size_t first = pdb.RecordCount();
    for (auto& record : format::picture::Split(picture, recordSize)) {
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
            // Scaled so that the last column reaches exactly 255: a width of 5 gives 0, 63, 127,
            // 191, 255. A single column or row would divide by zero and gets 0 instead.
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

// Carries the jump target along with libjpeg's own error fields, so that the error callback can
// find it from nothing but the compressor pointer.
struct EncodeErrorManager {
    jpeg_error_mgr pub;  // first: libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
};

// libjpeg requires that error_exit does not return, and its default handler ends the process. The
// jump makes setjmp in RunJpegEncode return 1, which leads to its failure branch.
[[noreturn]] void JumpBack(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<EncodeErrorManager*>(cinfo->err)->jump, 1);
}

// Replaces the default handler, which prints messages to stderr.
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
    // Has to come before the first libjpeg call that can fail, because JumpBack needs a filled
    // jump buffer. The direct call returns 0 and goes on below.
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
    // The defaults depend on the input colour space, so that is set first; quality and progression
    // adjust the defaults and therefore follow.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, options.quality, TRUE);
    if (options.progressive) {
        jpeg_simple_progression(&cinfo);
    }
    jpeg_start_compress(&cinfo, TRUE);
    const std::size_t rowBytes =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(components);
    // jpeg_write_scanlines advances next_scanline itself. With a width of 100 and 3 components a
    // row is 300 bytes, so scanline 2 starts at byte 600.
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg takes rows as non-const pointers but only reads them.
        JSAMPROW row = const_cast<JSAMPROW>(&rows[cinfo.next_scanline * rowBytes]);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    // Writes out what is still buffered and sets the caller's buffer and size to the final data,
    // so neither may be read before this.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(ByteSpan rows, int width, int height, int components,
                                     const JpegOptions& options) {
    constexpr int kMaxSide = 65500;
    // Dividing the byte count by the row size, instead of multiplying up to the full picture size,
    // keeps the check free of overflow. The earlier tests run first and rule out a zero divisor.
    // Surplus bytes after the last row are accepted and ignored.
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

std::vector<std::uint8_t> WriteBmp(const BmpImage& image) {
    const int bits = image.bits;
    if ((bits != 1 && bits != 4 && bits != 8 && bits != 24) || image.width < 1 ||
        image.height < 1 ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
        return {};
    }
    const auto width = static_cast<std::size_t>(image.width);
    // Includes the padding: 5 pixels at 24 bits are 15 bytes and take 16. With a height of 2 and
    // no palette the pixel data is 32 bytes from offset 54, a file of 86 bytes.
    const std::size_t rowBytes = bmp::RowBytes(width, static_cast<std::size_t>(bits));
    const std::size_t palette = bits < 24 ? image.palette.size() : 0;
    const std::size_t dataOffset =
        bmp::kFileHeaderSize + bmp::kInfoHeaderSize + palette * bmp::kPaletteEntrySize;
    const std::size_t imageSize = rowBytes * static_cast<std::size_t>(image.height);

    bmp::Headers headers;
    headers.fileSize = static_cast<std::uint32_t>(dataOffset + imageSize);
    headers.dataOffset = static_cast<std::uint32_t>(dataOffset);
    headers.width = image.width;
    headers.height = image.topDown ? -image.height : image.height;
    headers.bitCount = static_cast<std::uint16_t>(bits);
    headers.imageSize = static_cast<std::uint32_t>(imageSize);
    headers.xResolution = headers.yResolution = kPixelsPerMetre;
    headers.coloursUsed = static_cast<std::uint32_t>(palette);
    ByteWriter out;
    headers.Write(out);
    for (std::size_t i = 0; i < palette; ++i) {
        const std::uint32_t c = image.palette[i];
        // BMP stores blue, green, red and a reserved zero, while the value has red in its low
        // byte: 0x0000FF, pure red, is written as 0, 0, 255, 0.
        out.U8(static_cast<std::uint8_t>(c >> 16))
            .U8(static_cast<std::uint8_t>(c >> 8))
            .U8(static_cast<std::uint8_t>(c))
            .U8(0);
    }
    for (int r = 0; r < image.height; ++r) {
        // A file with a positive height stores its bottom row first.
        const int y = image.topDown ? r : image.height - 1 - r;
        const std::size_t rowStart = static_cast<std::size_t>(y) * width;
        // Starting from zeros supplies the padding bytes and lets the 4-bit and 1-bit cases build
        // up a byte with OR.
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
                    // The left pixel of a pair takes the high four bits: indexes 3 and 10 become
                    // 0x3A. Higher bits of an index are dropped.
                    row[x / 2] =
                        static_cast<std::uint8_t>(row[x / 2] | (v & 15) << (x % 2 == 0 ? 4 : 0));
                    break;
                default:
                    // Only 1 bit per pixel gets here. The leftmost pixel is the highest bit, so x
                    // = 0 sets 128 in byte 0 and x = 9 sets 64 in byte 1.
                    row[x / 8] = static_cast<std::uint8_t>(row[x / 8] | (v & 1) << (7 - x % 8));
                    break;
            }
        }
        out.Bytes(ByteSpan(row));
    }
    return out.Take();
}

}  // namespace kel::builder
