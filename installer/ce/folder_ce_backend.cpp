/*
 * Carries out the installer's calls to a handheld as file operations on a host folder, and answers
 * questions about the device from a profile. The caller polls ConnectionResult until it gives a
 * value; that call loads the profile and sets connected_, which BeginConnect and EndConnection
 * clear. Calls that touch the folder first pass Reachable, then have root_ turn the device path
 * into a host path and act on that. Failures are kept in two places: rapiError_ when the folder
 * cannot be reached, lastErrno_ when the file system or the path look-up refuses, so a caller may
 * have to ask both RapiError and LastError.
 */
#include "installer/ce/folder_ce_backend.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

#include "installer/desktop/installer_strings.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

// The handheld's numbers for the errors of the host's file system.
struct ErrnoCode {
    int error;
    std::uint32_t code;
};
// Several host errors share one number: a refused write, a forbidden operation and a folder in
// place of a file all give 5. Errors not listed here become kErrorGeneral in LastError.
constexpr std::array kErrnoCodes = {
    ErrnoCode{ENOENT, 2},   ErrnoCode{ENOTDIR, 3},  ErrnoCode{EACCES, 5},
    ErrnoCode{EPERM, 5},    ErrnoCode{EROFS, 19},   ErrnoCode{ENOSPC, 112},
    ErrnoCode{EDQUOT, 112}, ErrnoCode{EEXIST, 183}, ErrnoCode{EISDIR, 5},
};
constexpr std::uint32_t kErrorGeneral = 31;

// The keys of the handheld's registry that a folder has: the platform's and the application
// installer's, level by level.
constexpr std::string_view kPlatformKey = "Platform";
constexpr std::string_view kInstallerKey = "SOFTWARE\\Apps\\Microsoft Application Installer";
constexpr std::array<std::string_view, 4> kRegistryKeys = {kPlatformKey, "SOFTWARE",
                                                           "SOFTWARE\\Apps", kInstallerKey};

// A key path with either separator, compared without regard to case.
bool SameKey(std::string_view a, std::string_view b) {
    const auto parts = [](std::string_view path) {
        auto split = platform::SplitDevicePath(path);
        return split ? *split : std::vector<std::string>{};
    };
    const auto pa = parts(a);
    const auto pb = parts(b);
    return pa.size() == pb.size() &&
           std::equal(pa.begin(), pa.end(), pb.begin(),
                      [](const std::string& x, const std::string& y) { return SameNoCase(x, y); });
}

// Owns the descriptor, hence no copies: two owners would close the same number twice.
class FolderCeFile final : public CeFile {
public:
    explicit FolderCeFile(int fd) : fd_(fd) {}
    ~FolderCeFile() override {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderCeFile(const FolderCeFile&) = delete;
    FolderCeFile& operator=(const FolderCeFile&) = delete;

    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        std::size_t done = 0;
        // One write may take only part of the bytes, so the loop goes on from done. An interrupted
        // call is repeated; any other failure ends the loop, and the caller sees a count below
        // bytes.size(), with errno still telling why.
        while (fd_ >= 0 && done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        return done;
    }
    bool Close() override {
        // The descriptor is given up before it is closed, so neither the destructor nor a second
        // Close can close a number the system may have handed out again. A second Close returns
        // false.
        const int fd = fd_;
        fd_ = -1;
        return fd >= 0 && ::close(fd) == 0;
    }

private:
    int fd_;
};

}  // namespace

// The length counts bytes, quotes included: the quoted target "\Program Files\r.exe" gives 22,
// then '#', then the target.
std::string ShortcutFileText(std::string_view target) {
    return std::to_string(target.size()) + "#" + std::string(target);
}

// profile_ is copied from defaults_, which works because the class declares defaults_ first. The
// getters thus have the default values even before a connection. reader is not owned and must
// outlive the backend.
FolderCeBackend::FolderCeBackend(fs::path root, DeviceProfile defaults, ReaderControl* reader,
                                 std::function<void(std::string_view)> note)
    : root_(std::move(root)),
      defaults_(std::move(defaults)),
      profile_(defaults_),
      reader_(reader),
      note_(std::move(note)) {}

HResult FolderCeBackend::BeginConnect() {
    connected_ = false;
    return kSOk;
}

// No value means "ask again", not failure. The profile is built anew from defaults_ at each
// success, so a device.ini that was changed or removed takes effect at the next connection.
std::optional<HResult> FolderCeBackend::ConnectionResult() {
    std::error_code ec;
    // A card being mounted, a synced folder not yet there: the wait goes on.
    if (!fs::is_directory(root_.Host(), ec) || ::access(root_.Host().c_str(), W_OK) != 0) {
        return std::nullopt;
    }
    std::vector<std::string> warnings;
    const auto file = root_.FindExisting(kDeviceProfileName);
    profile_ = file ? ReadDeviceProfile(*file, defaults_, warnings) : defaults_;
    for (const std::string& warning : warnings) {
        // An empty note_ is allowed; calling it would throw std::bad_function_call.
        if (note_) {
            note_(warning);
        }
    }
    connected_ = true;
    rapiError_ = 0;
    return kSOk;
}

void FolderCeBackend::EndConnection() { connected_ = false; }

// A successful call does not reset lastErrno_, so the answer means something only straight after a
// call that failed. The text is the host's own message, turned into Windows-1252.
CeError FolderCeBackend::LastError() {
    if (lastErrno_ == 0) {
        return {};
    }
    const auto it = std::find_if(kErrnoCodes.begin(), kErrnoCodes.end(),
                                 [this](const ErrnoCode& e) { return e.error == lastErrno_; });
    return {it != kErrnoCodes.end() ? it->code : kErrorGeneral,
            platform::Utf8ToCp1252(std::generic_category().message(lastErrno_))};
}

CeError FolderCeBackend::RapiError() {
    if (rapiError_ == 0) {
        return {};
    }
    return {rapiError_, "The handheld is not connected."};
}

// The folder is looked at again on every call because a card can be unmounted after connecting.
// connected_ stays set in that case, so calls succeed again once the folder is back.
bool FolderCeBackend::Reachable() {
    std::error_code ec;
    if (!connected_ || !fs::is_directory(root_.Host(), ec)) {
        rapiError_ = kErrorDeviceNotConnected;
        return false;
    }
    return true;
}

void FolderCeBackend::SetError(int error) { lastErrno_ = error; }

std::vector<CeFindData> FolderCeBackend::FindRootFolders() {
    std::vector<CeFindData> folders;
    if (!Reachable()) {
        return folders;
    }
    const std::vector<std::string> cards = root_.StorageCards();
    std::error_code ec;
    // The error_code forms of the iterator keep a folder that vanishes during the listing from
    // throwing; the loop then ends with what it has found so far.
    for (fs::directory_iterator it(root_.Host(), ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code dirEc;
        if (!it->is_directory(dirEc)) {
            continue;
        }
        CeFindData data;
        data.name = platform::Utf8ToCp1252(it->path().filename().string());
        const bool card = std::any_of(cards.begin(), cards.end(), [&](const std::string& c) {
            return SameNoCase(c, data.name);
        });
        data.attributes = card ? kAttrStorageCard : kAttrDirectory;
        folders.push_back(std::move(data));
    }
    // Directory order differs between file systems; sorting by bytes makes the result repeatable,
    // with capitals before small letters.
    std::sort(folders.begin(), folders.end(),
              [](const CeFindData& a, const CeFindData& b) { return a.name < b.name; });
    return folders;
}

std::uint32_t FolderCeBackend::GetFileAttributes(std::string_view path) {
    if (!Reachable()) {
        return kInvalidAttributes;
    }
    const auto host = root_.FindExisting(path);
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0) {
        // errno belongs to stat only when the look-up gave a path; without one stat was never
        // called and errno would be stale.
        SetError(host ? errno : ENOENT);
        return kInvalidAttributes;
    }
    std::uint32_t attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
    if (::access(host->c_str(), W_OK) != 0) {
        attributes |= kAttrReadOnly;
    }
    return attributes;
}

bool FolderCeBackend::CreateDirectory(std::string_view path) {
    if (!Reachable()) {
        return false;
    }
    const auto host = root_.MapForCreate(path);
    if (!host) {
        SetError(ENOENT);  // a folder above it is missing, or the path leaves the root
        return false;
    }
    // mkdir makes one level only, and a folder that is already there is a failure: EEXIST,
    // reported as 183.
    if (::mkdir(host->c_str(), 0755) != 0) {
        SetError(errno);
        return false;
    }
    return true;
}

bool FolderCeBackend::DeleteFile(std::string_view path) {
    if (!Reachable()) {
        return false;
    }
    const auto host = root_.FindExisting(path);
    std::error_code ec;
    if (!host || fs::is_directory(*host, ec)) {
        SetError(host ? EISDIR : ENOENT);
        return false;
    }
    if (::unlink(host->c_str()) != 0) {
        SetError(errno);
        return false;
    }
    return true;
}

std::unique_ptr<CeFile> FolderCeBackend::CreateFile(std::string_view path) {
    if (!Reachable()) {
        return nullptr;
    }
    const auto host = root_.MapForCreate(path);
    std::error_code ec;
    if (!host || fs::is_directory(*host, ec)) {
        SetError(host ? EISDIR : ENOENT);
        return nullptr;
    }
    // An existing file is emptied at once, before the first Write. O_CLOEXEC keeps the descriptor
    // out of programs started while the file is open.
    const int fd = ::open(host->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        SetError(errno);
        return nullptr;
    }
    return std::make_unique<FolderCeFile>(fd);
}

bool FolderCeBackend::CreateShortcut(std::string_view shortcutPath, std::string_view target) {
    const auto file = CreateFile(shortcutPath);
    if (!file) {
        return false;
    }
    const std::string text = ShortcutFileText(target);
    const bool written = file->Write({reinterpret_cast<const std::uint8_t*>(text.data()),
                                      text.size()}) == text.size();
    // errno is saved here because Close may overwrite it. Close stands first in the condition so
    // that it runs even after a short write; whichever step failed first supplies the error, and
    // the incomplete link is then deleted.
    const int error = errno;
    if (!file->Close() || !written) {
        SetError(written ? errno : error);
        DeleteFile(shortcutPath);
        return false;
    }
    return true;
}

bool FolderCeBackend::GlobalMemoryStatus(CeMemoryStatus& status) {
    if (!Reachable()) {
        return false;
    }
    status.totalPhysical = profile_.totalMemory;
    status.availablePhysical = profile_.availableMemory;
    return true;
}

std::string FolderCeBackend::SpecialFolderPath(int folderId) {
    switch (folderId) {
        case kFolderAppData:
            return profile_.dataFolder;
        case kFolderPersonal:
            return profile_.personalFolder;
        case kFolderDrives:
            return profile_.drivesFolder;
        default:
            return {};
    }
}

bool FolderCeBackend::GetVersion(CeVersion& version) {
    if (!Reachable()) {
        return false;
    }
    version = {profile_.osMajor, profile_.osMinor, profile_.osBuild, profile_.platformId};
    return true;
}

CeSystemInfo FolderCeBackend::GetSystemInfo() {
    return {profile_.processorType, profile_.pageSize};
}

bool FolderCeBackend::RegistryKeyExists(std::string_view keyPath) {
    // Answers from the fixed list and connected_ alone: the folder is not looked at and rapiError_
    // is left as it was.
    return connected_ && std::any_of(kRegistryKeys.begin(), kRegistryKeys.end(),
                                     [&](std::string_view key) { return SameKey(key, keyPath); });
}

std::optional<std::string> FolderCeBackend::RegistryString(std::string_view keyPath,
                                                           std::string_view valueName) {
    if (!connected_) {
        return std::nullopt;
    }
    if (SameKey(keyPath, kPlatformKey) && SameNoCase(valueName, "Name")) {
        return profile_.platformName;
    }
    // An empty supported list is still a value and comes back as an empty string; nullopt is kept
    // for values that do not exist.
    if (SameKey(keyPath, kInstallerKey) && SameNoCase(valueName, "Supported")) {
        return profile_.supported;
    }
    return std::nullopt;
}

HResult FolderCeBackend::Invoke(std::string_view library, std::string_view function,
                                std::span<const std::uint8_t> input) {
    if (!Reachable()) {
        return kEFail;
    }
    // The library is a path and compared without regard to case, while the function name must
    // match exactly.
    if (!SameKey(library, kHelperLibrary) || function != kTerminateFunction) {
        return kENotImplemented;
    }
    // A 32-bit zero, then the program's file name in UTF-16 up to a 16-bit zero.
    if (input.size() < 6 || input[0] != 0 || input[1] != 0 || input[2] != 0 || input[3] != 0) {
        return kEFail;
    }
    std::u16string name;
    for (std::size_t i = 4; i + 1 < input.size(); i += 2) {
        // The low byte comes first: 0x4B 0x00 gives 0x004B, 'K'. An odd byte at the end is never
        // read.
        const auto c = static_cast<char16_t>(input[i] | (input[i + 1] << 8));
        if (c == 0) {
            const bool asked =
                reader_ != nullptr &&
                reader_->AskToSaveAndClose(root_.Host(), platform::WideToChar(name, name.size()));
            return asked ? kSOk : kEFail;
        }
        name.push_back(c);
    }
    return kEFail;  // no terminator: not a name
}

}  // namespace kel::installer
