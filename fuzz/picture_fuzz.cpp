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
#include <vector>

#include "content/embedded_image_table.h"
#include "content/picture_records.h"
#include "fuzz/fuzz_setup.h"
#include "store/byte_io.h"
#include "store/pdb_file.h"

namespace {

constexpr std::array<std::size_t, 8> kRecordSizes = {
    1, 3, 16, 100, 1000, 8000, kel::PdbFile::kMaxSlotRecord, kel::PdbFile::kMaxSlotRecord + 1};

// A database image: a header record, the records, and a record after them.
std::vector<std::uint8_t> Database(const std::vector<kel::ByteSpan>& pictureRecords) {
    static constexpr std::uint8_t kHead[] = {'h', 'e', 'a', 'd'};
    static constexpr std::uint8_t kAfter[] = {'a', 'f', 't', 'e', 'r'};
    std::vector<kel::ByteSpan> records{kel::ByteSpan(kHead)};
    records.insert(records.end(), pictureRecords.begin(), pictureRecords.end());
    records.emplace_back(kAfter);

    kel::PdbHeader header;
    header.SetName("picture");
    header.type = 0x54455854;     // "TEXT"
    header.creator = 0x4249424B;  // "BIBK"
    header.recordCount = static_cast<std::uint16_t>(records.size());
    kel::ByteWriter out;
    header.Write(out);
    std::size_t offset = kel::kPdbHeaderSize + records.size() * kel::kPdbRecordEntrySize;
    for (std::size_t i = 0; i < records.size(); ++i) {
        out.U32(static_cast<std::uint32_t>(offset))
            .U32(kel::kPdbFirstUniqueId + static_cast<std::uint32_t>(i));
        offset += records[i].size();
    }
    for (const kel::ByteSpan record : records) {
        out.Bytes(record);
    }
    return out.Take();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    if (size < 1) {
        return 0;
    }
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
    const std::vector<std::uint8_t> image = Database(pictureRecords);
    const std::string_view path = fuzz::WriteInput("picture.pdb", image.data(), image.size());

    PdbFile db;
    if (!db.Open(path, PdbMode::kRead)) {
        std::abort();  // the image is a well-formed database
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
