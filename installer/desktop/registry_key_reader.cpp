/*
 * Answers registry lookups from the desktop's INI file. Read scans the file line by line, uses
 * SectionIsKey to learn whether it is inside the wanted key, and hands the text after '=' to
 * ParseValue, which turns it into typed bytes. RegistryValue::GetString later turns those bytes
 * back into text. Nothing is cached: each Read opens the file again, so a change to the file is
 * seen by the next call.
 */
#include "installer/desktop/registry_key_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "installer/desktop/installer_strings.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

// The root names of a section; each root has its long and its short name.
struct RootName {
    RegistryRoot root;
    std::string_view name;
};
// SectionIsKey needs one row to match both the root and the name, so a new spelling of a root is
// just another row.
constexpr std::array kRootNames = {
    RootName{RegistryRoot::kLocalMachine, "HKEY_LOCAL_MACHINE"},
    RootName{RegistryRoot::kLocalMachine, "HKLM"},
    RootName{RegistryRoot::kCurrentUser, "HKEY_CURRENT_USER"},
    RootName{RegistryRoot::kCurrentUser, "HKCU"},
};

// Whether a section's name is the root and key path asked for; separators may be '\' or '/'
// and may repeat.
bool SectionIsKey(std::string_view section, RegistryRoot root, std::string_view keyPath) {
    // Splits a path at either separator and drops empty pieces: "HKCU//Software\X/" gives HKCU,
    // Software and X. The pieces are views into the path.
    const auto parts = [](std::string_view path) {
        std::vector<std::string_view> out;
        std::size_t start = 0;
        // After the last piece start is one past the size, which ends the loop; a start equal to
        // the size, as after a closing separator, makes one more pass that adds nothing.
        while (start <= path.size()) {
            std::size_t end = path.find_first_of("\\/", start);
            if (end == std::string_view::npos) {
                end = path.size();
            }
            if (end > start) {
                out.push_back(path.substr(start, end - start));
            }
            start = end + 1;
        }
        return out;
    };
    const auto sectionParts = parts(section);
    const auto keyParts = parts(keyPath);
    // The section has one part more than the key path, its root. Asking for the exact count keeps
    // a parent key from matching its child, and guards the access to the first part and the
    // comparison below.
    if (sectionParts.empty() || sectionParts.size() != keyParts.size() + 1) {
        return false;
    }
    const bool rootMatches = std::any_of(kRootNames.begin(), kRootNames.end(), [&](const auto& r) {
        return r.root == root && SameNoCase(r.name, sectionParts[0]);
    });
    return rootMatches &&
           std::equal(keyParts.begin(), keyParts.end(), sectionParts.begin() + 1,
                      [](std::string_view a, std::string_view b) { return SameNoCase(a, b); });
}

struct TypeName {
    RegistryType type;
    std::string_view name;
};
// A type not listed here makes ParseValue fail, and Read then skips the line.
constexpr std::array kTypeNames = {
    TypeName{kRegSz, "REG_SZ"},
    TypeName{kRegExpandSz, "REG_EXPAND_SZ"},
    TypeName{kRegLink, "REG_LINK"},
    TypeName{kRegDword, "REG_DWORD"},
};

// A 32-bit number in decimal or, after "0x", hexadecimal.
std::optional<std::uint32_t> Dword(std::string_view text) {
    int base = 10;
    // A bare "0x" is too short for the prefix rule; it is parsed as decimal, stops at the 'x' and
    // is refused below.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    // The whole text has to be used up: "10 x" is refused for its rest, "4294967296" for overflow
    // and an empty text for having no digits.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "TYPE:VALUE" as the bytes the desktop would store.
bool ParseValue(std::string_view text, std::vector<std::uint8_t>& data, RegistryType& type) {
    // Only the first colon separates, so the value may hold colons of its own, as in
    // "REG_SZ:C:\x". Each failure returns before data or type is written.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view typeName = TrimText(text.substr(0, colon));
    const std::string_view value = text.substr(colon + 1);
    const auto it = std::find_if(kTypeNames.begin(), kTypeNames.end(),
                                 [&](const auto& t) { return SameNoCase(t.name, typeName); });
    if (it == kTypeNames.end()) {
        return false;
    }
    if (it->type == kRegDword) {
        const auto number = Dword(TrimText(value));
        if (!number) {
            return false;
        }
        // Lowest byte first, whatever the host's own order: 0x10 becomes 10 00 00 00.
        data = {static_cast<std::uint8_t>(*number), static_cast<std::uint8_t>(*number >> 8),
                static_cast<std::uint8_t>(*number >> 16), static_cast<std::uint8_t>(*number >> 24)};
    } else {
        // Unlike a number, a string is not trimmed here, so a blank right after the colon belongs
        // to it.
        const std::string bytes = platform::Utf8ToCp1252(value);
        data.assign(bytes.begin(), bytes.end());
        data.push_back(0);
    }
    type = it->type;
    return true;
}

}  // namespace

// An environment variable that is set but empty counts as not set. Without HOME the path starts at
// the current folder. The path is only put together, not checked for existence.
std::filesystem::path DesktopSettingsPath() {
    if (const char* path = std::getenv("KELVORANDER_DESKTOP_SETTINGS");
        path != nullptr && *path != '\0') {
        return path;
    }
    std::filesystem::path config;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0') {
        config = xdg;
    } else {
        const char* home = std::getenv("HOME");
        config = std::filesystem::path(home != nullptr ? home : ".") / ".config";
    }
    return config / "kelvorander" / "desktop.ini";
}

bool RegistryValue::GetString(std::string& out) const {
    if (type_ != kRegSz && type_ != kRegExpandSz && type_ != kRegLink) {
        return false;
    }
    // Copies up to the first NUL, which leaves out the terminator ParseValue added.
    const auto end = std::find(data_.begin(), data_.end(), 0);
    out.assign(data_.begin(), end);
    return true;
}

// The first line that matches and parses wins. The caller's value is changed only when the result
// is true.
bool RegistryKeyReader::Read(std::string_view keyPath, std::string_view valueName,
                             RegistryValue& value) const {
    std::ifstream in(settings_);
    if (!in) {
        return false;
    }
    const std::string_view wanted = valueName.empty() ? std::string_view("@") : valueName;
    bool inKey = false;
    std::string line;
    while (std::getline(in, line)) {
        // Trimming also removes the '\r' that getline leaves on lines ending in CR LF.
        const std::string_view text = TrimText(line);
        if (text.empty() || text[0] == ';' || text[0] == '#') {
            continue;
        }
        if (text.front() == '[') {
            // A header without its ']' ends the current key, so the lines below it are not
            // credited to the key above. Testing the ']' first also keeps a lone "[" from reaching
            // the size - 2.
            inKey = text.back() == ']' && SectionIsKey(text.substr(1, text.size() - 2), root_,
                                                       platform::Cp1252ToUtf8(keyPath));
            continue;
        }
        const std::size_t equals = text.find('=');
        // The file is UTF-8 while callers pass 8-bit text, so the wanted name is converted before
        // it is compared.
        if (!inKey || equals == std::string_view::npos ||
            !SameNoCase(TrimText(text.substr(0, equals)), platform::Cp1252ToUtf8(wanted))) {
            continue;
        }
        std::vector<std::uint8_t> data;
        RegistryType type = kRegNone;
        // A value that does not parse does not end the search; a later line of the same name may
        // still answer.
        if (ParseValue(text.substr(equals + 1), data, type)) {
            value.data_ = std::move(data);
            value.type_ = type;
            return true;
        }
    }
    return false;
}

}  // namespace kel::installer
