/*
 * Gives access to files by device path: a path is resolved through the current device root to a
 * host path, and POSIX calls or std::filesystem do the work. File owns one descriptor, with -1 for
 * closed, and its reads and writes carry their own offset, so they share no file position. Steps
 * that change a file first pass StepAllowed, which counts them in one process-wide record and can
 * make a chosen one fail. WriteFileReplacing builds on the rest and depends on its order: create,
 * write, flush, close, rename.
 */
#include "platform/device_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/code_page.h"
#include "platform/device_root.h"

namespace kel::platform {
namespace {

namespace fs = std::filesystem;

int OpenFlags(FileAccess access) {
    switch (access) {
        case FileAccess::kRead:
            return O_RDONLY;
        case FileAccess::kReadWrite:
            return O_RDWR;
        case FileAccess::kWrite:
            return O_WRONLY;
    }
    // Reached only by a value outside the enum, which then opens for reading only.
    return O_RDONLY;
}

// The test-only fault of file changes (see SetFileFault).
struct FileFault {
    std::atomic<std::uint64_t> steps{0};
    std::atomic<std::uint64_t> failingStep{0};  // 0: none
    std::atomic<bool> stopAfter{false};
    std::atomic<bool> hit{false};
};

FileFault& Fault() {
    static FileFault fault;
    return fault;
}

// Counts one file change; false when it is to fail.
bool StepAllowed() {
    FileFault& fault = Fault();
    // The increment returns the new count, so the first step is number 1 and steps on different
    // threads get different numbers. Steps are counted with no fault set too, so a plain run shows
    // how many there are to fail.
    const std::uint64_t step = ++fault.steps;
    const std::uint64_t failing = fault.failingStep;
    // With failingStep 3, steps 1 and 2 pass and 3 fails; step 4 passes unless stopAfter is set.
    if (failing == 0 || step < failing || (step > failing && !fault.stopAfter)) {
        return true;
    }
    fault.hit = true;
    return false;
}

// pwrite may store fewer bytes than asked, so the loop goes on from where it stopped: if 60 of 100
// bytes are stored, the next call writes 40 at offset + 60. A call interrupted by a signal is
// repeated. Empty data succeeds without a call.
bool WriteAll(int fd, std::uint64_t offset, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n =
            ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr std::string_view kReplacingSuffix = ".tmp";

}  // namespace

// The values are stored one after another, not as one change, so call this while no other thread
// is changing files.
void SetFileFault(std::uint64_t failingStep, bool stopAfter) {
    FileFault& fault = Fault();
    fault.steps = 0;
    fault.failingStep = failingStep;
    fault.stopAfter = stopAfter;
    fault.hit = false;
}

void ClearFileFault() { SetFileFault(0, false); }

std::uint64_t FileStepsTaken() { return Fault().steps; }

bool FileFaultHit() { return Fault().hit; }

File::~File() { Close(); }

// The source is set to -1 so that its destructor does not close the descriptor that now belongs
// here.
File::File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

File File::OpenExisting(std::string_view devicePath, FileAccess access) {
    const auto host = CurrentDeviceRoot().FindExisting(devicePath);
    std::error_code ec;
    // Checked before open so that folders, pipes and devices are turned away. An empty path
    // resolves to the root folder and is refused here as well.
    if (!host || !fs::is_regular_file(*host, ec)) {
        return File();
    }
    return File(::open(host->c_str(), OpenFlags(access) | O_CLOEXEC));
}

File File::Create(std::string_view devicePath) {
    const auto host = CurrentDeviceRoot().MapForCreate(devicePath);
    std::error_code ec;
    // StepAllowed comes last so that a refused path is not counted, and before open because
    // O_TRUNC empties an existing file at once.
    if (!host || fs::is_directory(*host, ec) || !StepAllowed()) {
        return File();
    }
    return File(::open(host->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

// Repeats pread until out is full or the file ends: 8 bytes asked at offset 6 of a 10-byte file
// give 4. On an error the result is nullopt even if earlier rounds have already filled part of
// out.
std::optional<std::size_t> File::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    if (fd_ < 0) {
        return std::nullopt;
    }
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t n =
            ::pread(fd_, out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

bool File::ReadExactAt(std::uint64_t offset, std::span<std::uint8_t> out) const {
    const auto n = ReadAt(offset, out);
    return n && *n == out.size();
}

bool File::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> data) {
    if (fd_ < 0) {
        return false;
    }
    if (!StepAllowed()) {
        // Half is rounded down, so 5 bytes leave 2 in the file. The result does not matter, as the
        // caller is told of failure either way.
        WriteAll(fd_, offset, data.first(data.size() / 2));  // a write cut short
        return false;
    }
    return WriteAll(fd_, offset, data);
}

std::optional<std::uint64_t> File::Size() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(st.st_size);
}

// Compares device and inode numbers, which together identify a file on the host. The handle keeps
// its own inode after a rename over the path, so comparing names could not show the change.
bool File::IsFileAt(std::string_view devicePath) const {
    struct stat open {};
    struct stat named {};
    if (fd_ < 0 || ::fstat(fd_, &open) != 0) {
        return false;
    }
    const auto host = CurrentDeviceRoot().FindExisting(devicePath);
    return host && ::stat(host->c_str(), &named) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

bool File::Truncate(std::uint64_t size) {
    return fd_ >= 0 && StepAllowed() && ::ftruncate(fd_, static_cast<off_t>(size)) == 0;
}

bool File::Flush() { return fd_ >= 0 && StepAllowed() && ::fsync(fd_) == 0; }

void File::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        // Makes a second Close, such as the destructor's, do nothing; the number may by then
        // belong to another open file.
        fd_ = -1;
    }
}

bool FileExists(std::string_view devicePath) {
    return File::OpenExisting(devicePath, FileAccess::kRead).IsOpen();
}

bool FolderExists(std::string_view devicePath) {
    const auto host = CurrentDeviceRoot().FindExisting(devicePath);
    std::error_code ec;
    return host && fs::is_directory(*host, ec);
}

bool CreateFolders(std::string_view devicePath) {
    const auto parts = SplitDevicePath(devicePath);
    if (!parts) {
        return false;
    }
    std::string built;
    // Goes from the top down, since MapForCreate needs each parent to exist: "\A\B" makes "\A",
    // then "\A\B". A failure leaves the folders made so far, and an empty path succeeds with
    // nothing to do.
    for (const std::string& part : *parts) {
        built += '\\';
        built += part;
        if (FolderExists(built)) {
            continue;
        }
        const auto host = CurrentDeviceRoot().MapForCreate(built);
        std::error_code ec;
        if (!host || !fs::create_directory(*host, ec)) {
            return false;
        }
    }
    return true;
}

bool DeleteDeviceFile(std::string_view devicePath) {
    const auto host = CurrentDeviceRoot().FindExisting(devicePath);
    std::error_code ec;
    return host && fs::is_regular_file(*host, ec) && StepAllowed() && fs::remove(*host, ec);
}

bool ReplaceFile(std::string_view fromDevicePath, std::string_view toDevicePath) {
    const auto from = CurrentDeviceRoot().FindExisting(fromDevicePath);
    // MapForCreate returns the spelling already on disk, so replacing "data.db" renames over an
    // existing "Data.db" and does not leave two names that differ only in case.
    const auto to = CurrentDeviceRoot().MapForCreate(toDevicePath);
    std::error_code ec;
    if (!from || !to || !StepAllowed()) {
        return false;
    }
    fs::rename(*from, *to, ec);
    return !ec;
}

std::vector<FolderEntry> ListFolder(std::string_view devicePath) {
    std::vector<FolderEntry> entries;
    const auto host = CurrentDeviceRoot().FindExisting(devicePath);
    std::error_code ec;
    if (!host || !fs::is_directory(*host, ec)) {
        return entries;
    }
    for (fs::directory_iterator it(*host, ec), end; !ec && it != end; it.increment(ec)) {
        FolderEntry entry;
        entry.name = Utf8ToCp1252(it->path().filename().string());
        // A separate error code, so that an entry whose type or size cannot be read does not end
        // the loop through ec.
        std::error_code statEc;
        entry.isFolder = it->is_directory(statEc);
        if (!entry.isFolder) {
            const auto size = it->file_size(statEc);
            entry.size = statEc ? 0 : size;
        }
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

std::optional<std::string> ReadFilePrefix(std::string_view devicePath, std::size_t maxBytes) {
    const File file = File::OpenExisting(devicePath, FileAccess::kRead);
    if (!file.IsOpen()) {
        return std::nullopt;
    }
    // The buffer takes maxBytes in full however short the file is, and is then cut to the count
    // read.
    std::string bytes(maxBytes, '\0');
    const auto n =
        file.ReadAt(0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    if (!n) {
        return std::nullopt;
    }
    bytes.resize(*n);
    return bytes;
}

bool WriteFileReplacing(std::string_view devicePath, std::span<const std::uint8_t> bytes) {
    const std::string tempPath = std::string(devicePath) + std::string(kReplacingSuffix);
    File temp = File::Create(tempPath);
    if (!temp.IsOpen()) {
        return false;
    }
    // The flush must come before the rename; otherwise a power failure could leave the path naming
    // a file whose bytes never reached the disk. Create is step 1, the write 2, the flush 3 and
    // the rename 4. If one of the last three fails with stopAfter set, the deletion fails too and
    // the ".tmp" file stays, to be emptied by the next Create.
    if (!temp.WriteAt(0, bytes) || !temp.Flush()) {
        temp.Close();
        DeleteDeviceFile(tempPath);
        return false;
    }
    temp.Close();
    if (!ReplaceFile(tempPath, devicePath)) {
        DeleteDeviceFile(tempPath);
        return false;
    }
    return true;
}

}  // namespace kel::platform
