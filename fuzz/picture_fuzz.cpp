// Fuzzed picture records: the bytes become the records of a picture in a database (behind a
// header record, with a record after it) and are decoded through the picture table at every
// reduction, as a JPEG or as a BMP.
//
// Input: one control byte, then the records' bytes. Bit 0 of the control byte chooses BMP;
// bits 1 to 3 the record size the bytes are cut into (kRecordSizes). The first record starts
// with the picture's total length, as the fuzzer wrote it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "content/pictures/embedded_image_table.h"
#include "content/pictures/picture_records.h"
#include "fuzz/fuzz_setup.h"
#include "store/byte_io.h"
#include "store/module_category.h"
#include "store/pdb_file.h"
#include "tools/module_builder/pdb_builder.h"

namespace {

constexpr std::array<std::size_t, 8> kRecordSizes = {
    1, 3, 16, 100, 1000, 8000, kel::PdbFile::kMaxSlotRecord, kel::PdbFile::kMaxSlotRecord + 1};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (size < 1) {
        return 0;
    }
    fuzz::WriteInput("input.bin", data, size);  // sets up the fuzzing device root
    const bool bmp = (data[0] & 1) != 0;
    const std::size_t recordSize = kRecordSizes[(data[0] >> 1) & 7];
    const ByteSpan bytes(data + 1, size - 1);
    std::vector<ByteSpan> pictureRecords;
    for (std::size_t at = 0; at < bytes.size() && pictureRecords.size() < 60000; at += recordSize) {
        pictureRecords.push_back(bytes.subspan(at, std::min(recordSize, bytes.size() - at)));
    }
    if (pictureRecords.empty()) {
        pictureRecords.emplace_back();
    }
    // A header record, the picture's records, and a record after them.
    builder::PdbBuilder database(FourCharCode("TEXT"), FourCharCode("BIBK"));
    database.SetName("picture");
    database.AddRecord(std::string_view("head"));
    for (const ByteSpan record : pictureRecords) {
        database.AddRecord(record);
    }
    database.AddRecord(std::string_view("after"));
    constexpr std::string_view kPath = "\\picture.pdb";
    PdbFile db;
    if (!database.Write(kPath) || !db.Open(kPath, PdbMode::kRead)) {
        std::abort();  // the builder writes a well-formed database
    }
    EmbeddedImageTable table;
    if (!table.FindOrAdd(&db, 1, 0, 0)) {
        std::abort();
    }
    table.Current()->format = bmp ? kBmpImageFormat : kJpegImageFormat;
    int fullWidth = 0;
    int fullHeight = 0;
    for (const int reduction : {1, 2, 4, 8}) {
        table.SetReduction(reduction);
        const DibBitmap* bitmap = table.DecodeCurrentImage();
        if (db.IsSlotLoaded(kPictureSlot)) {
            std::abort();
        }
        if (bitmap == nullptr) {
            if (table.Width() != 0 || table.Height() != 0 || table.Current()->failed != 1) {
                std::abort();
            }
            continue;
        }
        const int w = bitmap->Width();
        const int h = bitmap->Height();
        if (w != table.Width() || h != table.Height() || w < 1 || h < 1 ||
            static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kMaxPicturePixels ||
            bitmap->RowLength() % 4 != 0 || bitmap->RowLength() < w ||
            bitmap->RowLength() - w > 3 ||
            bitmap->Bits().size() != bitmap->RowBytes() * static_cast<std::size_t>(h)) {
            std::abort();
        }
        if (reduction == 1) {
            fullWidth = w;
            fullHeight = h;
        } else if (fullWidth > 0) {
            // libjpeg scales to the full size divided by the reduction, rounded up; a BMP keeps
            // its size.
            const int r = bmp ? 1 : reduction;
            if (w != (fullWidth + r - 1) / r || h != (fullHeight + r - 1) / r) {
                std::abort();
            }
        }
    }
    return 0;
}
