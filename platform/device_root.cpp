/*
 * Turns device paths into host paths by splitting them into components and looking each one up in
 * the folder found so far, starting at the root's host folder. FindEntry does each lookup, trying
 * the exact name before a scan that ignores case, and converts between the device's Windows-1252
 * names and the host's UTF-8. The process shares one root, held in RootSlot and created on first
 * use, so a program that chooses its own must call SetDeviceRoot before it touches files.
 */
#include "platform/device_root.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/code_page.h"

namespace kel::platform {
namespace {

namespace fs = std::filesystem;

// Device names are Windows-1252; case is folded for ASCII and the Latin-1 letters, as the
// device's file system does.
char16_t FoldCase(char16_t c) {
    // Upper case lies 0x20 below lower case in both ranges: 0xE9 becomes 0xC9. 0xF7 is the
    // division sign, which would turn into the multiplication sign 0xD7, and 0xFF is left out
    // because its capital is not in Latin-1.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
        return static_cast<char16_t>(c - 0x20);
    }
    return c;
}

bool SameNameNoCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](char16_t x, char16_t y) { return FoldCase(x) == FoldCase(y); });
}

// The entry of folder whose name equals the device name without regard to case; an exact
// match wins.
std::optional<fs::path> FindEntry(const fs::path& folder, const std::string& deviceName) {
    const fs::path exact = folder / fs::path(Cp1252ToUtf8(deviceName));
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone still counts as an
    // entry.
    if (fs::exists(fs::symlink_status(exact, ec))) {
        return exact;
    }
    const std::u16string wanted = CharToWide(deviceName, deviceName.size());
    std::optional<fs::path> found;
    // The constructor sets ec anew, so the "not found" left by the check above does not stop the
    // scan. If folder is really a file, the scan fails at once and nothing is found.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string hostName = it->path().filename().string();
        if (SameNameNoCase(Utf8ToUtf16(hostName), wanted)) {
            // Hosts list a folder in no fixed order, so the choice must not depend on it: for
            // "data", with "Data" and "DATA" present, "DATA" is taken each time.
            if (!found || it->path().filename() < found->filename()) {
                found = it->path();  // several spellings: take the first in name order
            }
        }
    }
    return found;
}

std::unique_ptr<DeviceRoot>& RootSlot() {
    static std::unique_ptr<DeviceRoot> root;
    return root;
}

}  // namespace

DeviceRoot::DeviceRoot(std::filesystem::path host) : host_(std::move(host)) {}

std::optional<std::vector<std::string>> SplitDevicePath(std::string_view devicePath) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // A start equal to the size is allowed and gives one empty part, which is dropped; the next
    // start is past the end and stops the loop. "\Docs/./a.txt" yields "Docs" and "a.txt".
    while (start <= devicePath.size()) {
        std::size_t end = devicePath.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = devicePath.size();
        }
        const std::string_view part = devicePath.substr(start, end - start);
        if (part == "..") {
            return std::nullopt;
        }
        if (!part.empty() && part != ".") {
            parts.emplace_back(part);
        }
        start = end + 1;
    }
    return parts;
}

std::optional<std::filesystem::path> DeviceRoot::FindExisting(std::string_view devicePath) const {
    const auto parts = SplitDevicePath(devicePath);
    if (!parts) {
        return std::nullopt;
    }
    // With no components, as for "" or "\", this is returned as it stands, without a check that
    // the root folder exists.
    fs::path here = host_;
    for (const std::string& part : *parts) {
        auto next = FindEntry(here, part);
        if (!next) {
            return std::nullopt;
        }
        here = std::move(*next);
    }
    return here;
}

std::optional<std::filesystem::path> DeviceRoot::MapForCreate(std::string_view devicePath) const {
    auto parts = SplitDevicePath(devicePath);
    // The root itself has no last component to create, so it is refused.
    if (!parts || parts->empty()) {
        return std::nullopt;
    }
    const std::string last = std::move(parts->back());
    parts->pop_back();
    fs::path here = host_;
    for (const std::string& part : *parts) {
        auto next = FindEntry(here, part);
        std::error_code ec;
        if (!next || !fs::is_directory(*next, ec)) {
            return std::nullopt;
        }
        here = std::move(*next);
    }
    // The entry found may be a folder as well as a file; a caller that needs one kind checks it.
    if (auto existing = FindEntry(here, last)) {
        return existing;
    }
    return here / fs::path(Cp1252ToUtf8(last));
}

std::vector<std::string> DeviceRoot::StorageCards() const {
    std::vector<std::string> cards;
    std::error_code ec;
    if (const auto list = FindEntry(host_, "cards.txt"); list && fs::is_regular_file(*list, ec)) {
        std::ifstream in(*list);
        std::string line;
        while (std::getline(in, line)) {
            while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
                line.pop_back();
            }
            // A line must name one top-level folder: "\Card" counts as "Card", while blank lines
            // and "a\b" are passed over. Splitting before the conversion works because the
            // separator bytes never occur inside a UTF-8 sequence. Whether the folder exists is
            // not checked.
            const auto parts = SplitDevicePath(line);
            if (parts && parts->size() == 1) {
                cards.push_back(Utf8ToCp1252((*parts)[0]));
            }
        }
    } else {
        static constexpr std::u16string_view kCardPrefix = u"Storage Card";
        for (fs::directory_iterator it(host_, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code dirEc;
            if (!it->is_directory(dirEc)) {
                continue;
            }
            const std::u16string name = Utf8ToUtf16(it->path().filename().string());
            // The length is checked first so that a shorter name such as "Storage" cannot match;
            // "storage card 2" matches and keeps its own spelling.
            if (name.size() >= kCardPrefix.size() &&
                SameNameNoCase(std::u16string_view(name).substr(0, kCardPrefix.size()),
                               kCardPrefix)) {
                cards.push_back(WideToChar(name, name.size()));
            }
        }
    }
    std::sort(cards.begin(), cards.end());
    return cards;
}

// The environment is read once, on the first call without a root. The reference is good until
// SetDeviceRoot, which destroys the old root, so fetch it anew for each use.
const DeviceRoot& CurrentDeviceRoot() {
    auto& root = RootSlot();
    if (!root) {
        root = std::make_unique<DeviceRoot>(DefaultDeviceRootHost());
    }
    return *root;
}

void SetDeviceRoot(std::filesystem::path host) {
    RootSlot() = std::make_unique<DeviceRoot>(std::move(host));
}

std::filesystem::path DefaultDeviceRootHost() {
    // An empty variable counts as unset. Without HOME the last fallback is relative to the current
    // folder.
    if (const char* root = std::getenv("KELVORANDER_ROOT"); root != nullptr && *root != '\0') {
        return root;
    }
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data != '\0') {
        return fs::path(data) / "kelvorander" / "device";
    }
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : ".") / ".local" / "share" / "kelvorander" / "device";
}

std::optional<std::filesystem::path> TakeRootOption(std::vector<std::string>& args) {
    for (auto it = args.begin(); it != args.end(); ++it) {
        // A "--root" with nothing after it stays in the arguments.
        if (*it == "--root" && std::next(it) != args.end()) {
            // The value is copied before the erase, which destroys the string and invalidates it,
            // so the function returns at once and takes only the first such option.
            fs::path root = *std::next(it);
            args.erase(it, std::next(it, 2));
            return root;
        }
        if (it->rfind("--root=", 0) == 0) {
            fs::path root = it->substr(7);
            args.erase(it);
            return root;
        }
    }
    return std::nullopt;
}

}  // namespace kel::platform
