// What the Windows CE device asks of a handheld: the calls of the handheld's remote API, one
// interface for them all. The program's back-end works on a folder standing for the handheld
// (folder_ce_backend.h); tests put theirs over it to make calls fail. Paths are the handheld's:
// '\' separators (or '/'), from its single root, names compared without regard to case.
//
// One worker thread at a time calls a back-end (the connection page's, then the install page's,
// each ended before the next starts); the user-interface thread calls it only while none runs.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kel::installer {

// The remote API's results: 0 or more succeed.
using HResult = std::int32_t;
inline constexpr HResult kSOk = 0;
inline constexpr HResult kEFail = static_cast<HResult>(0x80004005);
inline constexpr HResult kEAccessDenied = static_cast<HResult>(0x80070005);
inline constexpr HResult kENotImplemented = static_cast<HResult>(0x80004001);
// The Win32 error of a cancelled operation (1223) as a result.
inline constexpr HResult kECancelled = static_cast<HResult>(0x800704C7);
constexpr bool Failed(HResult result) { return result < 0; }

// File attributes as the handheld reports them; a card is a folder with the temporary mark.
enum CeAttribute : std::uint32_t {
    kAttrReadOnly = 0x1,
    kAttrHidden = 0x2,
    kAttrSystem = 0x4,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrInRom = 0x40,
    kAttrNormal = 0x80,
    kAttrTemporary = 0x100,
};
inline constexpr std::uint32_t kAttrStorageCard = kAttrDirectory | kAttrTemporary;
inline constexpr std::uint32_t kInvalidAttributes = 0xFFFFFFFF;

// The special folders the device asks for.
enum CeFolderId : int {
    kFolderPersonal = 5,
    kFolderDrives = 17,
    kFolderAppData = 26,
};

struct CeFindData {
    std::uint32_t attributes = 0;
    std::string name;
};

struct CeMemoryStatus {
    std::uint32_t totalPhysical = 0;
    std::uint32_t availablePhysical = 0;
};

struct CeVersion {
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::uint32_t platformId = 0;
};

struct CeSystemInfo {
    std::uint32_t processorType = 0;
    std::uint32_t pageSize = 0;
};

// An error the handheld or the remote API reports: its number and its text.
struct CeError {
    std::uint32_t code = 0;
    std::string text;
};

// A file being written on the handheld.
class CeFile {
public:
    virtual ~CeFile() = default;
    // Writes the bytes; the count written (fewer than given is a failure: the store is full).
    virtual std::size_t Write(std::span<const std::uint8_t> bytes) = 0;
    // False when what was written could not be kept.
    virtual bool Close() = 0;
};

class CeBackend {
public:
    virtual ~CeBackend() = default;

    // Starts connecting; a failure is the result at once. ConnectionResult is then polled: the
    // initialisation's result once it has ended, nullopt while it goes on. EndConnection ends
    // the connection (or the attempt).
    virtual HResult BeginConnect() = 0;
    virtual std::optional<HResult> ConnectionResult() = 0;
    virtual void EndConnection() = 0;

    // The handheld's last error and the remote API's (code 0: none).
    virtual CeError LastError() = 0;
    virtual CeError RapiError() = 0;

    // The folders of the handheld's root, with their attributes.
    virtual std::vector<CeFindData> FindRootFolders() = 0;
    // kInvalidAttributes when the path is not there.
    virtual std::uint32_t GetFileAttributes(std::string_view path) = 0;
    // Creates one folder: the folder above it must be there.
    virtual bool CreateDirectory(std::string_view path) = 0;
    virtual bool DeleteFile(std::string_view path) = 0;
    // A new empty file for writing (an existing one is emptied); null on failure.
    virtual std::unique_ptr<CeFile> CreateFile(std::string_view path) = 0;
    // A shortcut file at shortcutPath to the target (a path in double quotes).
    virtual bool CreateShortcut(std::string_view shortcutPath, std::string_view target) = 0;

    virtual bool GlobalMemoryStatus(CeMemoryStatus& status) = 0;
    virtual std::string SpecialFolderPath(int folderId) = 0;
    virtual bool GetVersion(CeVersion& version) = 0;
    virtual CeSystemInfo GetSystemInfo() = 0;
    // The handheld's registry under its local-machine root.
    virtual bool RegistryKeyExists(std::string_view keyPath) = 0;
    virtual std::optional<std::string> RegistryString(std::string_view keyPath,
                                                      std::string_view valueName) = 0;
    // Runs a function of a library on the handheld with the input bytes.
    virtual HResult Invoke(std::string_view library, std::string_view function,
                           std::span<const std::uint8_t> input) = 0;
};

}  // namespace kel::installer
