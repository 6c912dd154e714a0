// modbuild jpeg --out FILE.jpg --width W --height H [--grey] [--progressive] [--quality Q]
//     a JPEG of the test pattern (red rising to the right, green downwards).
// modbuild bmp --out FILE.bmp --width W --height H --bits 1|4|8|24 [--top-down]
//     a BMP of the test pattern; below 24 bits a palette of the pattern's colours.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/picture_builder.h"

namespace kel::modbuild {
namespace {

// The options of the picture verbs: --out, --width and --height, and the flags and values given.
struct PictureArgs {
    std::string out;
    // Zero stands for not given in width and height. The parser accepts numbers from 1 up, so a
    // typed value cannot be mistaken for it.
    int width = 0;
    int height = 0;
    std::vector<std::string> flags;
    // Quality and bits are optional so that each verb can refuse the one it does not use, or fall
    // back when its own is missing.
    std::optional<int> quality;
    std::optional<int> bits;
};

// Parses for both picture verbs; flags lists the valueless options of the calling verb. On failure
// it returns nullopt and puts a message without the verb's name in error, which the caller puts in
// front.
std::optional<PictureArgs> ReadPictureArgs(Args args, std::span<const std::string_view> flags,
                                           std::string& error) {
    PictureArgs result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Flags are tested first because they take no value. A flag of the other verb, such as
        // --top-down for jpeg, matches nothing here and is refused as unknown below.
        if (std::find(flags.begin(), flags.end(), arg) != flags.end()) {
            result.flags.push_back(arg);
            continue;
        }
        // Tested before the value is fetched, so an unknown option at the end is called unknown
        // and not said to need a value.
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
        // One range serves all four number options. It is only a first limit: RunJpeg caps the
        // quality and RunBmp narrows the bits further.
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
    // Checked after the loop, since the options may come in any order.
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
    // The same count goes to the pattern and to the encoder, which must agree on the bytes per
    // pixel in rows.
    const int components = HasFlag(*picture, "--grey") ? 1 : 3;
    builder::JpegOptions options;
    // Without --quality the encoder's own default stays. Larger values are capped, not refused:
    // 250 becomes 100.
    options.quality = std::min(picture->quality.value_or(options.quality), 100);
    options.progressive = HasFlag(*picture, "--progressive");
    const auto rows = builder::TestPatternRows(picture->width, picture->height, components);
    const auto jpeg =
        builder::EncodeJpeg(rows, picture->width, picture->height, components, options);
    // An empty result is how the encoder reports failure, so it is tested before anything is
    // written.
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
    // A missing --bits becomes 0, which the next test refuses along with unsupported depths.
    const int bits = picture->bits.value_or(0);
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24) {
        return Fail("bmp needs --bits 1, 4, 8 or 24");
    }
    if (picture->quality) {
        return Fail("bmp takes no --quality");
    }
    builder::BmpImage image;
    image.width = picture->width;
    image.height = picture->height;
    image.bits = bits;
    image.topDown = HasFlag(*picture, "--top-down");
    const auto rows = builder::TestPatternRows(image.width, image.height, 3);
    const std::size_t pixels = rows.size() / 3;
    // The number of palette entries the depth can index: 2 for 1 bit, 16 for 4, 256 for 8. Zero
    // marks a 24-bit image, whose pixels hold colours instead of indexes.
    const std::size_t paletteSize = bits < 24 ? std::size_t{1} << bits : 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        // Packs three bytes with the first lowest: 10, 20, 30 become 0x1E140A. Each byte is
        // widened before its shift so that the work is done unsigned in 32 bits.
        const std::uint32_t colour = std::uint32_t{rows[i * 3]} |
                                     std::uint32_t{rows[i * 3 + 1]} << 8 |
                                     std::uint32_t{rows[i * 3 + 2]} << 16;
        if (paletteSize == 0) {
            image.pixels.push_back(colour);
            continue;
        }
        // The colours in the order they come, as long as the palette has room.
        const auto known = std::find(image.palette.begin(), image.palette.end(), colour);
        // The distance from the start of the palette is the index of the colour.
        if (known != image.palette.end()) {
            image.pixels.push_back(static_cast<std::uint32_t>(known - image.palette.begin()));
        } else if (image.palette.size() < paletteSize) {
            // The size before the append is the index the new colour will get, so the pixel must
            // be stored first; swapping the two lines would put every new index one too high.
            image.pixels.push_back(static_cast<std::uint32_t>(image.palette.size()));
            image.palette.push_back(colour);
        } else {
            // The palette is full and lacks this colour, so the pixel takes an index from its
            // position: at 4 bits pixel 37 gets 5. The remainder keeps the index within the
            // palette, but the colour shown is not the pattern's.
            image.pixels.push_back(static_cast<std::uint32_t>(i % paletteSize));
        }
    }
    if (!WriteHostFile(picture->out, builder::WriteBmp(image))) {
        return Fail("cannot write " + picture->out);
    }
    return 0;
}

// Both verbs register themselves through such objects, and each shares ReadPictureArgs but brings
// its own list of flags.
const VerbRegistration kJpeg({"jpeg",
                              "jpeg --out FILE.jpg --width W --height H [--grey] [--progressive] "
                              "[--quality Q]",
                              RunJpeg});
const VerbRegistration kBmp({"bmp",
                             "bmp --out FILE.bmp --width W --height H --bits 1|4|8|24 [--top-down]",
                             RunBmp});

}  // namespace
}  // namespace kel::modbuild
