#include "tools/modtool/modtool.h"

#include "platform/code_page.h"
#include "tools/module_builder/host_file.h"

namespace kel::modtool {
namespace {

bool gDevicePaths = false;

}  // namespace

void UseDevicePaths() { gDevicePaths = true; }

std::string DevicePathOf(const std::string& file) {
    return gDevicePaths ? file : builder::UseHostFile(file);
}

int Fail(std::string_view message) { return builder::Fail("modtool", message); }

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

std::string Printable(std::string_view deviceText) {
    return Escaped(platform::Cp1252ToUtf8(deviceText), false);
}

}  // namespace kel::modtool
