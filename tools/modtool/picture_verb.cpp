// modtool picture FILE RECORD [--reduce 1|2|4|8] OUT.png
//     decodes the picture whose first record is RECORD (a BMP when its data starts with "BM",
//     else a JPEG, at 1/reduction of its size, default 1) as the text view does, writes it to
//     OUT.png and prints "width W height H".
#include <QImage>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/pictures/embedded_image_table.h"
#include "content/pictures/picture_records.h"
#include "store/format/picture.h"
#include "store/pdb_file.h"
#include "toolkit/drawing/dib_image.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

int RunPicture(Args args, ToolServices&) {
    std::vector<std::string> plain;
    int reduction = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--reduce") {
            const auto r = i + 1 < args.size() ? WholeNumber(args[i + 1], 8) : std::nullopt;
            if (!r || (*r != 1 && *r != 2 && *r != 4 && *r != 8)) {
                return Fail("--reduce takes 1, 2, 4 or 8");
            }
            reduction = static_cast<int>(*r);
            ++i;
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 3) {
        return Fail("picture takes FILE RECORD [--reduce 1|2|4|8] OUT.png");
    }
    const auto record = WholeNumber(plain[1], kPdbMaxRecords - 1);
    if (!record) {
        return Fail("RECORD is a record number from 0 to 65534");
    }
    PdbFile db;
    if (!db.Open(DevicePathOf(plain[0]), PdbMode::kRead)) {
        return Fail("cannot open " + plain[0] + " as a Palm database");
    }
    // The picture tag says which format the records hold; here the data itself tells.
    const auto first = db.ReadRecord(kPictureSlot, *record);
    const bool bmp = first && format::bmp::HasSignature(format::picture::FirstData(*first));
    db.ReleaseRecord(kPictureSlot);

    EmbeddedImageTable table;
    table.FindOrAdd(&db, static_cast<std::uint16_t>(*record), 0, 0);
    table.Current()->format = bmp ? kBmpImageFormat : kJpegImageFormat;
    table.SetReduction(reduction);
    const DibBitmap* bitmap = table.DecodeCurrentImage();
    if (bitmap == nullptr) {
        return Fail("no picture at record " + plain[1] + " of " + plain[0]);
    }
    const QImage image = DibToImage(*bitmap);
    if (!image.save(QString::fromStdString(plain[2]), "PNG")) {
        return Fail("cannot write " + plain[2]);
    }
    std::cout << "width " << table.Width() << " height " << table.Height() << '\n';
    return 0;
}

const VerbRegistration kRegistration({"picture", "picture FILE RECORD [--reduce 1|2|4|8] OUT.png",
                                      RunPicture});

}  // namespace
}  // namespace kel::modtool
