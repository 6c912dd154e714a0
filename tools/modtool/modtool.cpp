/*
 * Resolves FILE arguments to device paths under one process-wide switch, and makes stored text
 * printable: a single escaping loop serves the three text functions, which differ in the bytes
 * they pick and in whether Windows-1252 is converted to UTF-8 first.
 */
#include "tools/modtool/modtool.h"

#include "platform/code_page.h"
#include "tools/module_builder/host_file.h"

namespace kel::modtool {
namespace {

bool gDevicePaths = false;

bool IsControl(unsigned char b) { return b < 0x20 || b == 0x7F; }

// The text with every byte the test picks written as \xNN.
template <typename Pick>
std::string EscapeBytes(std::string_view text, Pick escape) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        // A plain char may be signed, so 0xE9 could shift to a negative index below; as unsigned
        // it gives digits 14 and 9.
        const auto b = static_cast<unsigned char>(c);
        if (escape(b)) {
            out += "\\x";
            out += kDigits[b >> 4];
            out += kDigits[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

void UseDevicePaths() { gDevicePaths = true; }

std::string DevicePathOf(const std::string& file) {
    return gDevicePaths ? file : builder::UseHostFile(file);
}

int Fail(std::string_view message) { return builder::Fail("modtool", message); }

std::string Escaped(std::string_view text, bool asciiOnly) {
    return EscapeBytes(text, [asciiOnly](unsigned char b) {
        // Escaping the backslash itself as \x5C keeps a literal \x41 in the text distinct from an
        // escaped byte.
        return IsControl(b) || b == '\\' || (asciiOnly && b >= 0x80);
    });
}

std::string Printable(std::string_view deviceText) {
    return Escaped(platform::Cp1252ToUtf8(deviceText), false);
}

std::string ReadableText(std::string_view deviceText) {
    return EscapeBytes(platform::Cp1252ToUtf8(deviceText), IsControl);
}

}  // namespace kel::modtool
