// modbuild perbook --out-dir DIR --book N --verses V,V...
//     the per-book file of book N ("HB_" and its abbreviation, ".pdb") in DIR: a module whose
//     record 0 holds the book table of that one book, the verse count of each chapter in order.
// modbuild part --out-dir DIR --base NAME --kind b|c|v|r --book N [--last-book N]
//               [--chapter N] [--verse N] [--short-name NAME] [--clip FILE]
//     a part file of a split module in DIR, named for its place ("NAME-c19023-Psa.pdb"), with
//     the clip (the bytes of FILE; by default "OggS") in the record after record 0.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/device_root.h"
#include "tools/modbuild/modbuild.h"
#include "tools/module_builder/part_file_builder.h"

namespace kel::modbuild {
namespace {

// Makes an existing host folder the device root; false when there is none.
bool UseHostFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        return false;
    }
    platform::SetDeviceRoot(std::filesystem::absolute(folder));
    return true;
}

int RunPerBook(Args args) {
    builder::PerBookFileBuilder file;
    std::string folder;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& arg = args[i];
        const std::string& value = args[i + 1];
        if (arg == "--out-dir") {
            folder = value;
        } else if (arg == "--book") {
            const auto book = Number(value, 255);
            if (!book || builder::PerBookFileName(static_cast<std::uint8_t>(*book)).empty()) {
                return Fail("no per-book file for book " + value);
            }
            file.book = static_cast<std::uint8_t>(*book);
        } else if (arg == "--verses") {
            const auto verses = NumberList(value);
            if (!verses) {
                return Fail("bad value for --verses: " + value);
            }
            file.verseCounts = *verses;
        } else {
            return Fail("unknown option " + arg);
        }
    }
    if (args.size() % 2 != 0) {
        return Fail(args.back() + " needs a value");
    }
    if (!UseHostFolder(folder)) {
        return Fail("perbook needs --out-dir DIR of a folder that exists");
    }
    if (!file.Write("\\")) {
        return Fail("cannot write into " + folder);
    }
    return 0;
}

int RunPart(Args args) {
    builder::PartFileBuilder part;
    std::string folder;
    for (std::size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::string& arg = args[i];
        const std::string& value = args[i + 1];
        const auto number = [&](auto& field, std::uint32_t max) {
            const auto n = Number(value, max);
            if (n) {
                field = static_cast<std::remove_reference_t<decltype(field)>>(*n);
            }
            return n.has_value();
        };
        bool ok = true;
        if (arg == "--out-dir") {
            folder = value;
        } else if (arg == "--base") {
            part.baseName = value;
        } else if (arg == "--kind") {
            static constexpr std::string_view kLetters = "bcvr";
            const std::size_t kind = kLetters.find(value);
            ok = value.size() == 1 && kind != std::string_view::npos;
            part.kind = static_cast<builder::PartKind>(ok ? kind : 0);
        } else if (arg == "--book") {
            ok = number(part.book, 99);
        } else if (arg == "--last-book") {
            ok = number(part.lastBook, 99);
        } else if (arg == "--chapter") {
            ok = number(part.chapter, 999);
        } else if (arg == "--verse") {
            ok = number(part.verse, 999);
        } else if (arg == "--short-name") {
            part.shortName = value;
        } else if (arg == "--clip") {
            const auto clip = ReadHostFile(value);
            if (!clip) {
                return Fail("cannot read " + value);
            }
            part.clip = *clip;
        } else {
            return Fail("unknown option " + arg);
        }
        if (!ok) {
            return Fail("bad value for " + arg + ": " + value);
        }
    }
    if (args.size() % 2 != 0) {
        return Fail(args.back() + " needs a value");
    }
    if (!UseHostFolder(folder)) {
        return Fail("part needs --out-dir DIR of a folder that exists");
    }
    if (!part.Write("\\")) {
        return Fail("cannot write into " + folder);
    }
    return 0;
}

const VerbRegistration kPerBook({"perbook", "perbook --out-dir DIR --book N --verses V,V...",
                                 RunPerBook});
const VerbRegistration kPart({"part",
                              "part --out-dir DIR --base NAME --kind b|c|v|r --book N "
                              "[--last-book N] [--chapter N] [--verse N] [--short-name NAME] "
                              "[--clip FILE]",
                              RunPart});

}  // namespace
}  // namespace kel::modbuild
