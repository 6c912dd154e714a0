// modtool: prints what the store reads from a module file, one plain line per value.
//
//   modtool [--root DIR] VERB ARGS...
//
// FILE is a file of the host (the device root becomes its folder), or with --root a device path
// inside that root.
//
//   modtool library ROOT  the sorted library list of a device root: one
//                         "FLAGS<TAB>NAME<TAB>SHORT NAME" line per entry (FLAGS: category bits)
//   modtool ref [--canon] TEXT...  each TEXT as a typed verse reference:
//                         "TEXT -> book chapter verse | formatted", or "TEXT -> none"
//   modtool pdb FILE   the database header ("key: value" lines), then one line per record:
//                      "record N offset O size S uid U" (U: the attributes/unique-id word)
//   modtool picture FILE RECORD [--reduce 1|2|4|8] OUT.png
//                      decodes the picture whose first record is RECORD (a BMP when its data
//                      starts with "BM", else a JPEG, at 1/reduction of its size, default 1) as
//                      the text view does, writes it to OUT.png and prints "width W height H"
//
// Numbers are decimal; type and creator are their four characters (bytes outside printable
// ASCII as \xNN). Each verb is one entry of the verb table. Errors go to standard error with
// exit status 1.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QImage>
#include <QString>

#include "content/embedded_image_table.h"
#include "content/picture_records.h"
#include "platform/code_page.h"
#include "platform/device_root.h"
#include "store/module_file_enumerator.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/pdb_file.h"
#include "store/reader_services.h"
#include "store/verse_ref.h"
#include "tools/module_builder/command_line.h"
#include "tools/module_builder/host_file.h"

namespace {

using kel::builder::Args;
using kel::builder::Verb;

// Set by --root: FILE arguments are device paths inside that root.
bool gDevicePaths = false;

// The device path under which a FILE argument is opened.
std::string DevicePathOf(const std::string& file) {
    return gDevicePaths ? file : kel::builder::UseHostFile(file);
}

int Fail(std::string_view message) { return kel::builder::Fail("modtool", message); }

// Control characters and '\' as \xNN; with asciiOnly also the bytes from 0x80 on.
std::string Escaped(std::string_view text, bool asciiOnly) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || b == '\\' || (asciiOnly && b >= 0x80)) {
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

std::string FourChars(std::uint32_t code) {
    const std::string text = {static_cast<char>(code >> 24), static_cast<char>(code >> 16),
                              static_cast<char>(code >> 8), static_cast<char>(code)};
    return Escaped(text, true);
}

int RunPdb(Args args) {
    if (args.size() != 1) {
        return Fail("pdb takes one FILE");
    }
    kel::PdbFile db;
    if (!db.Open(DevicePathOf(args[0]), kel::PdbMode::kRead)) {
        return Fail("cannot open " + args[0] + " as a Palm database");
    }
    const kel::PdbHeader& header = db.Header();
    std::cout << "name: " << Escaped(kel::platform::Cp1252ToUtf8(header.Name()), false) << '\n'
              << "attributes: " << header.attributes << '\n'
              << "version: " << header.version << '\n'
              << "type: " << FourChars(header.type) << '\n'
              << "creator: " << FourChars(header.creator) << '\n'
              << "records: " << db.RecordCount() << '\n';
    for (std::uint32_t i = 0; i < db.RecordCount(); ++i) {
        const kel::PdbRecordEntry entry = *db.RecordEntry(i);
        std::cout << "record " << i << " offset " << entry.offset << " size " << *db.RecordSize(i)
                  << " uid " << entry.attributes << '\n';
    }
    return 0;
}

// The library as the reader lists it: the module folders are the data folder and the root, as
// the library set-up gives them, with the storage cards and their BiblePath.ini folders.
int RunLibrary(Args args) {
    if (args.size() != 1) {
        return Fail("library takes one ROOT");
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(args[0], ec)) {
        return Fail("no device root at " + args[0]);
    }
    kel::platform::SetDeviceRoot(args[0]);
    kel::ModuleFolderList& folders = kel::ModuleFolderList::Instance();
    folders.AddIfMissing(kel::ReaderServices::Current().DataFolder());
    folders.AddIfMissing("\\");
    kel::ModulePathList::Instance().ScanStorageCards();
    kel::FileEnumerator& library = kel::ModuleFileEnumerator::Shared();
    library.Clear();
    while (const kel::FileEntry* entry = library.NextEntry()) {
        std::cout << entry->flags << '\t'
                  << Escaped(kel::platform::Cp1252ToUtf8(entry->name), false) << '\t'
                  << Escaped(kel::platform::Cp1252ToUtf8(entry->shortName), false) << '\n';
    }
    return 0;
}

// Each TEXT parsed as a typed reference over the built-in 66 books (--canon: the 73-book canon):
// "TEXT -> book chapter verse | formatted", the formatted text in the short-name style.
int RunRef(Args args) {
    bool canon = false;
    std::vector<std::string> texts;
    for (const std::string& arg : args) {
        if (arg == "--canon") {
            canon = true;
        } else {
            texts.push_back(arg);
        }
    }
    if (texts.empty()) {
        return Fail("ref takes one or more TEXTs");
    }
    for (const std::string& text : texts) {
        kel::VerseRef ref;
        ref.SetOwner(&kel::ReaderServices::Current());
        if (canon) {
            ref.UseBuiltInCanon();
        }
        std::cout << text << " -> ";
        if (!ref.Parse(kel::platform::Utf8ToCp1252(text))) {
            std::cout << "none\n";
            continue;
        }
        std::cout << ref.Book() << ' ' << ref.Chapter() << ' ' << ref.Verse() << " | "
                  << kel::platform::Cp1252ToUtf8(ref.Format(kel::VerseRef::kStyleShort)) << '\n';
    }
    return 0;
}

// A whole decimal number of at most max.
std::optional<std::uint32_t> Number(std::string_view text, std::uint32_t max) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value <= max ? std::optional<std::uint32_t>(value) : std::nullopt;
}

int RunPicture(Args args) {
    std::vector<std::string> plain;
    int reduction = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--reduce") {
            const auto r = i + 1 < args.size() ? Number(args[i + 1], 8) : std::nullopt;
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
    const auto record = Number(plain[1], kel::kPdbMaxRecords - 1);
    if (!record) {
        return Fail("RECORD is a record number from 0 to 65534");
    }
    kel::PdbFile db;
    if (!db.Open(DevicePathOf(plain[0]), kel::PdbMode::kRead)) {
        return Fail("cannot open " + plain[0] + " as a Palm database");
    }
    // The picture tag says which format the records hold; here the data itself tells.
    const auto first = db.ReadRecord(kel::kPictureSlot, *record);
    const bool bmp = first && first->size() >= kel::kPictureLengthSize + 2 &&
                     (*first)[kel::kPictureLengthSize] == 'B' &&
                     (*first)[kel::kPictureLengthSize + 1] == 'M';
    db.ReleaseRecord(kel::kPictureSlot);

    kel::EmbeddedImageTable table;
    table.FindOrAdd(&db, static_cast<std::uint16_t>(*record), 0, 0);
    table.Current()->format = bmp ? kel::kBmpImageFormat : kel::kJpegImageFormat;
    table.SetReduction(reduction);
    const kel::DibBitmap* bitmap = table.DecodeCurrentImage();
    if (bitmap == nullptr) {
        return Fail("no picture at record " + plain[1] + " of " + plain[0]);
    }
    QImage image(bitmap->Width(), bitmap->Height(), QImage::Format_RGB888);
    for (int y = 0; y < bitmap->Height(); ++y) {
        // Stored rows run bottom-up in blue, green, red order.
        const kel::ByteSpan in = bitmap->StoredRow(bitmap->Height() - 1 - y);
        uchar* out = image.scanLine(y);
        for (int x = 0; x < bitmap->Width(); ++x) {
            const auto at = static_cast<std::size_t>(x) * kel::DibBitmap::kBytesPerPixel;
            out[at] = in[at + 2];
            out[at + 1] = in[at + 1];
            out[at + 2] = in[at];
        }
    }
    if (!image.save(QString::fromStdString(plain[2]), "PNG")) {
        return Fail("cannot write " + plain[2]);
    }
    std::cout << "width " << table.Width() << " height " << table.Height() << '\n';
    return 0;
}

constexpr Verb kVerbs[] = {
    {"pdb", "pdb FILE", RunPdb},
    {"library", "library ROOT", RunLibrary},
    {"ref", "ref [--canon] TEXT...", RunRef},
    {"picture", "picture FILE RECORD [--reduce 1|2|4|8] OUT.png", RunPicture},
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (const auto root = kel::platform::TakeRootOption(args)) {
        kel::platform::SetDeviceRoot(*root);
        gDevicePaths = true;
    }
    return kel::builder::RunVerb("modtool", "[--root DIR] VERB ARGS...", kVerbs, args);
}
