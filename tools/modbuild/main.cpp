// modbuild: makes module files in the program's formats for tests and the sample library.
//
//   modbuild pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME]
//                [--record-size N] (RECORDFILE | --picture PICTUREFILE)...
//       a Palm database whose records are the given files' bytes, in order; a picture is split
//       into records of at most N bytes (default 16000) behind its 4-byte total length.
//   modbuild jpeg --out FILE.jpg --width W --height H [--grey] [--progressive] [--quality Q]
//       a JPEG of the test pattern (red rising to the right, green downwards).
//   modbuild bmp --out FILE.bmp --width W --height H --bits 1|4|8|24 [--top-down]
//       a BMP of the test pattern; below 24 bits a palette of the pattern's colours.
//
// Each verb is one entry of the verb table. Errors go to standard error with exit status 1.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/pdb_file.h"
#include "tools/module_builder/command_line.h"
#include "tools/module_builder/host_file.h"
#include "tools/module_builder/pdb_builder.h"
#include "tools/module_builder/picture_builder.h"

namespace {

using kel::builder::Args;
using kel::builder::Verb;

int Fail(std::string_view message) { return kel::builder::Fail("modbuild", message); }

// A type or creator code: exactly four characters.
std::optional<std::uint32_t> FourChars(std::string_view text) {
    if (text.size() != 4) {
        return std::nullopt;
    }
    std::uint32_t code = 0;
    for (const char c : text) {
        code = (code << 8) | static_cast<unsigned char>(c);
    }
    return code;
}

std::optional<std::vector<std::uint8_t>> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// A whole decimal number from min to max.
std::optional<int> Number(std::string_view text, int min, int max) {
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    if (value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

bool WriteHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

int RunPdb(Args args) {
    std::string out;
    std::string type;
    std::string creator;
    std::optional<std::string> name;
    std::size_t recordSize = kel::builder::kDefaultPictureRecordSize;
    struct Input {
        std::string file;
        bool picture;
    };
    std::vector<Input> inputs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool takesValue = arg == "--out" || arg == "--type" || arg == "--creator" ||
                                arg == "--name" || arg == "--record-size" || arg == "--picture";
        if (takesValue) {
            if (i + 1 >= args.size()) {
                return Fail(arg + " needs a value");
            }
            const std::string& value = args[++i];
            if (arg == "--out")
                out = value;
            if (arg == "--type")
                type = value;
            if (arg == "--creator")
                creator = value;
            if (arg == "--name")
                name = value;
            if (arg == "--picture")
                inputs.push_back({value, true});
            if (arg == "--record-size") {
                const auto size = Number(value, 1, static_cast<int>(kel::PdbFile::kMaxSlotRecord));
                if (!size) {
                    return Fail("--record-size takes a number from 1 to " +
                                std::to_string(kel::PdbFile::kMaxSlotRecord));
                }
                recordSize = static_cast<std::size_t>(*size);
            }
        } else if (arg.starts_with("--")) {
            return Fail("unknown option " + arg);
        } else {
            inputs.push_back({arg, false});
        }
    }
    if (out.empty()) {
        return Fail("pdb needs --out FILE");
    }
    const auto typeCode = FourChars(type);
    const auto creatorCode = FourChars(creator);
    if (!typeCode || !creatorCode) {
        return Fail("--type and --creator take four characters each");
    }
    kel::builder::PdbBuilder builder(*typeCode, *creatorCode);
    if (name) {
        builder.SetName(*name);
    }
    for (const Input& input : inputs) {
        auto bytes = ReadHostFile(input.file);
        if (!bytes) {
            return Fail("cannot read " + input.file);
        }
        if (input.picture) {
            kel::builder::AddPicture(builder, *bytes, recordSize);
        } else {
            builder.AddRecord(std::move(*bytes));
        }
    }
    if (!builder.Write(kel::builder::UseHostFile(out))) {
        return Fail("cannot write " + out);
    }
    return 0;
}

// The options of the picture verbs: --out, --width and --height, and the flags and values given.
struct PictureArgs {
    std::string out;
    int width = 0;
    int height = 0;
    std::vector<std::string> flags;
    std::optional<int> quality;
    std::optional<int> bits;
};

std::optional<PictureArgs> ReadPictureArgs(Args args, std::span<const std::string_view> flags,
                                           std::string& error) {
    PictureArgs result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            result.flags.push_back(arg);
            continue;
        }
        if (arg != "--out" && arg != "--width" && arg != "--height" && arg != "--quality" &&
            arg != "--bits") {
            error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (arg == "--out") {
            result.out = value;
            continue;
        }
        const auto number = Number(value, 1, 65500);
        if (!number) {
            error = arg + " takes a number from 1 to 65500";
            return std::nullopt;
        }
        if (arg == "--width")
            result.width = *number;
        if (arg == "--height")
            result.height = *number;
        if (arg == "--quality")
            result.quality = *number;
        if (arg == "--bits")
            result.bits = *number;
    }
    if (result.out.empty() || result.width == 0 || result.height == 0) {
        error = "needs --out FILE, --width W and --height H";
        return std::nullopt;
    }
    return result;
}

bool HasFlag(const PictureArgs& args, std::string_view flag) {
    return std::find(args.flags.begin(), args.flags.end(), flag) != args.flags.end();
}

int RunJpeg(Args args) {
    static constexpr std::string_view kFlags[] = {"--grey", "--progressive"};
    std::string error;
    const auto picture = ReadPictureArgs(args, kFlags, error);
    if (!picture) {
        return Fail("jpeg " + error);
    }
    if (picture->bits) {
        return Fail("jpeg takes no --bits");
    }
    const int components = HasFlag(*picture, "--grey") ? 1 : 3;
    kel::builder::JpegOptions options;
    options.quality = std::min(picture->quality.value_or(options.quality), 100);
    options.progressive = HasFlag(*picture, "--progressive");
    const auto rows = kel::builder::TestPatternRows(picture->width, picture->height, components);
    const auto jpeg =
        kel::builder::EncodeJpeg(rows, picture->width, picture->height, components, options);
    if (jpeg.empty()) {
        return Fail("cannot encode the JPEG");
    }
    if (!WriteHostFile(picture->out, jpeg)) {
        return Fail("cannot write " + picture->out);
    }
    return 0;
}

int RunBmp(Args args) {
    static constexpr std::string_view kFlags[] = {"--top-down"};
    std::string error;
    const auto picture = ReadPictureArgs(args, kFlags, error);
    if (!picture) {
        return Fail("bmp " + error);
    }
    const int bits = picture->bits.value_or(0);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return Fail("bmp needs --bits 1, 4, 8 or 24");
    }
    if (picture->quality) {
        return Fail("bmp takes no --quality");
    }
    kel::builder::BmpImage image;
    image.width = picture->width;
    image.height = picture->height;
    image.bits = bits;
    image.topDown = HasFlag(*picture, "--top-down");
    const auto rows = kel::builder::TestPatternRows(image.width, image.height, 3);
    const std::size_t pixels = rows.size() / 3;
    const std::size_t paletteSize = bits < 24 ? std::size_t{1} << bits : 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint32_t colour = std::uint32_t{rows[i * 3]} |
                                     std::uint32_t{rows[i * 3 + 1]} << 8 |
                                     std::uint32_t{rows[i * 3 + 2]} << 16;
        if (paletteSize == 0) {
            image.pixels.push_back(colour);
            continue;
        }
        // The colours in the order they come, as long as the palette has room.
        const auto known = std::find(image.palette.begin(), image.palette.end(), colour);
        if (known != image.palette.end()) {
            image.pixels.push_back(static_cast<std::uint32_t>(known - image.palette.begin()));
        } else if (image.palette.size() < paletteSize) {
            image.pixels.push_back(static_cast<std::uint32_t>(image.palette.size()));
            image.palette.push_back(colour);
        } else {
            image.pixels.push_back(static_cast<std::uint32_t>(i % paletteSize));
        }
    }
    if (!WriteHostFile(picture->out, kel::builder::WriteBmp(image))) {
        return Fail("cannot write " + picture->out);
    }
    return 0;
}

constexpr Verb kVerbs[] = {
    {"pdb",
     "pdb --out FILE.pdb --type TYPE --creator CREATOR [--name NAME] [--record-size N] "
     "(RECORDFILE | --picture PICTUREFILE)...",
     RunPdb},
    {"jpeg", "jpeg --out FILE.jpg --width W --height H [--grey] [--progressive] [--quality Q]",
     RunJpeg},
    {"bmp", "bmp --out FILE.bmp --width W --height H --bits 1|4|8|24 [--top-down]", RunBmp},
};

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return kel::builder::RunVerb("modbuild", "VERB ARGS...", kVerbs, args);
}
