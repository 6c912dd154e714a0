/*
 * Opens, reads and writes desktop files through the C library, and turns names into host paths.
 * The look-ups without regard to case are left to a DeviceRoot made on the folder in question,
 * which takes Windows-1252 names, so host names are converted before they go in. ReadFileInPieces
 * is built on DesktopFile, whose calls fail quietly when no file is open.
 */
#include "installer/desktop/desktop_file.h"

#include <string>
#include <system_error>
#include <vector>

#include "platform/code_page.h"
#include "platform/device_root.h"

namespace kel::installer {
namespace fs = std::filesystem;

DesktopFile DesktopFile::Open(const fs::path& path, const char* mode) {
    DesktopFile file;
    file.file_.reset(std::fopen(path.c_str(), mode));
    return file;
}

std::size_t DesktopFile::Read(std::span<char> out) {
    return file_ ? std::fread(out.data(), 1, out.size(), file_.get()) : 0;
}

bool DesktopFile::Write(std::string_view bytes) {
    // The bytes may still sit in the C library's buffer, so a full disk can show up only at Flush.
    return file_ && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) == bytes.size();
}

bool DesktopFile::Flush() { return file_ && std::fflush(file_.get()) == 0; }

std::optional<fs::path> FindHostFile(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) {
        return path;
    }
    const fs::path name = path.filename();
    // A path that ends in a separator has no file name to look for.
    if (name.empty()) {
        return std::nullopt;
    }
    // One component, so the root's look-up finds it in the folder without regard to case.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    return platform::DeviceRoot(folder).FindExisting(platform::Utf8ToCp1252(name.string()));
}

std::optional<fs::path> FindEntryFile(const fs::path& folder, std::string_view name) {
    auto found = platform::DeviceRoot(folder).FindExisting(name);
    std::error_code ec;
    // The look-up also finds folders, which are no use as an entry's file.
    if (!found || !fs::is_regular_file(*found, ec)) {
        return std::nullopt;
    }
    return found;
}

fs::path CatalogueNameToPath(const fs::path& folder, std::string_view name) {
    std::string host = platform::Cp1252ToUtf8(name);
    // Replacing single bytes after the conversion is sound, as UTF-8 uses no byte below 0x80
    // inside a longer character.
    for (char& c : host) {
        if (c == '\\') {
            c = '/';
        }
    }
    const fs::path path(host);
    return path.is_absolute() ? path : folder / path;
}

bool ReadFileInPieces(const fs::path& path, std::size_t pieceSize,
                      const std::function<void(std::string_view)>& sink) {
    DesktopFile file = DesktopFile::Open(path, "rb");
    if (!file.IsOpen()) {
        return false;
    }
    std::vector<char> piece(pieceSize);
    while (true) {
        const std::size_t n = file.Read(piece);
        // The end and a read error look the same here. A 10-byte file read with pieceSize 4 gives
        // pieces of 4, 4 and 2 bytes.
        if (n == 0) {
            break;
        }
        sink(std::string_view(piece.data(), n));
    }
    return true;
}

}  // namespace kel::installer
