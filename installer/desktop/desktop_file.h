// Files of the desktop: the catalogue, the files its entries name, the logs. Names that come from
// a catalogue are Windows-1252 text and may use either separator; they are found without regard
// to case, as the desktop the catalogues were written for finds them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace kel::installer {

// A file opened through the C library (the modes of fopen); closed when the handle goes.
class DesktopFile {
public:
    DesktopFile() = default;
    static DesktopFile Open(const std::filesystem::path& path, const char* mode);

    bool IsOpen() const { return file_ != nullptr; }
    // Up to out.size() bytes from the current position; 0 at the end or on an error.
    std::size_t Read(std::span<char> out);
    bool Write(std::string_view bytes);
    bool Flush();
    void Close() { file_.reset(); }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};

// The file a host path names: the path itself when it exists, else the entry of its folder whose
// name differs only in case.
std::optional<std::filesystem::path> FindHostFile(const std::filesystem::path& path);

// The regular file a catalogue name (relative, Windows-1252, '\' or '/' between folders) names
// inside folder, each component found without regard to case; nullopt when there is none or the
// name would leave the folder.
std::optional<std::filesystem::path> FindEntryFile(const std::filesystem::path& folder,
                                                   std::string_view name);

// A catalogue name of another catalogue file (Windows-1252, either separator, relative to
// folder unless absolute) as a host path.
std::filesystem::path CatalogueNameToPath(const std::filesystem::path& folder,
                                          std::string_view name);

// Reads the file from its start in pieces of at most pieceSize bytes and hands each piece, exactly
// the bytes read, to the sink; stops at the end or at a failed read. False when the file cannot
// be opened.
bool ReadFileInPieces(const std::filesystem::path& path, std::size_t pieceSize,
                      const std::function<void(std::string_view)>& sink);

}  // namespace kel::installer
