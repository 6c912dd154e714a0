// Files of the device store: an RAII handle with positional reads and writes, and the few
// folder operations the program needs. Every path is a device path (see device_root.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel::platform {

enum class FileAccess { kRead, kReadWrite, kWrite };

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // An existing file; a closed File when it is missing or cannot be opened.
    static File OpenExisting(std::string_view devicePath, FileAccess access);
    // A new empty file for reading and writing (an existing one is truncated).
    static File Create(std::string_view devicePath);

    bool IsOpen() const { return fd_ >= 0; }
    // Reads up to out.size() bytes at offset; the count read (short only at the end of the
    // file), or nullopt on an error.
    std::optional<std::size_t> ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // Reads exactly out.size() bytes at offset.
    bool ReadExactAt(std::uint64_t offset, std::span<std::uint8_t> out) const;
    // Writes all of data at offset.
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data);
    std::optional<std::uint64_t> Size() const;
    // True while the path names the file this handle has open: false once another file has
    // been renamed over the path (how changes to a database are committed) or the path is gone.
    bool IsFileAt(std::string_view devicePath) const;
    bool Truncate(std::uint64_t size);
    bool Flush();
    void Close();

private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

struct FolderEntry {
    std::string name;  // Windows-1252
    bool isFolder = false;
    std::uint64_t size = 0;
};

// True when the path names a regular file that can be opened for reading.
bool FileExists(std::string_view devicePath);
bool FolderExists(std::string_view devicePath);
// Creates the folder and any missing folders above it.
bool CreateFolders(std::string_view devicePath);
bool DeleteDeviceFile(std::string_view devicePath);
// Renames from over to, replacing to; both in the same folder of the store.
bool ReplaceFile(std::string_view fromDevicePath, std::string_view toDevicePath);
// The entries of a folder in name order; empty when it is missing.
std::vector<FolderEntry> ListFolder(std::string_view devicePath);
// The first maxBytes bytes of a file, or nullopt when it cannot be read.
std::optional<std::string> ReadFilePrefix(std::string_view devicePath, std::size_t maxBytes);
// Makes bytes the whole content of the file: they are written to a new file beside it (its path
// and ".tmp"), flushed and renamed over it, so the path holds the old file (or none) or the new
// one, never a part of either, whatever fails or stops on the way. False on failure.
bool WriteFileReplacing(std::string_view devicePath, std::span<const std::uint8_t> bytes);

// ---- Failing file changes on purpose (tests only; the programs never set it) ----------------
//
// Every step that changes a file through this layer is counted: creating a file (which empties
// it), each write, truncation and flush, each rename (ReplaceFile) and each deletion. With a
// fault set, the step with the given number (counting from 1 since SetFileFault) fails: a failing
// write stores the first half of its bytes first, as a write cut short by a power failure does,
// and the others change nothing. With stopAfter set every later step fails too, as though the
// program had stopped at that step. Tests run an operation with the fault at step 1, 2, 3, ...
// and check what is left on disk after each.
void SetFileFault(std::uint64_t failingStep, bool stopAfter);
// No fault; the count starts again from 0.
void ClearFileFault();
// The steps counted since the last SetFileFault or ClearFileFault.
std::uint64_t FileStepsTaken();
// Whether a step has failed since the last SetFileFault.
bool FileFaultHit();

}  // namespace kel::platform
