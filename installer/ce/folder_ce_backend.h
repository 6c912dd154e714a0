// The handheld as a folder of the desktop: the device root the reader opens (or a mounted card,
// a synced folder), laid out as the reader lays it out. Connecting waits for the folder to be
// there and writable; the handheld's properties come from its device.ini (device_profile.h);
// storage cards are its top-level folders named "Storage Card..." or listed in its cards.txt,
// and carry the card mark; every path is found inside the root without regard to case and can
// never leave it; shortcuts are small link files; ending the reader asks the reader program
// that runs on the root to save and close.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "installer/ce/ce_backend.h"
#include "installer/ce/device_profile.h"
#include "installer/ce/reader_control.h"
#include "platform/device_root.h"

namespace kel::installer {

// The helper library on the handheld and its function that ends a program.
inline constexpr char kHelperLibrary[] = "\\Windows\\ItsUtils.dll";
inline constexpr char kTerminateFunction[] = "ITTerminateProcess";

// The remote API's error while no handheld is connected (1167, as a result).
inline constexpr std::uint32_t kErrorDeviceNotConnected = 0x8007048F;

class FolderCeBackend final : public CeBackend {
public:
    // root: the host folder standing for the handheld; defaults: its properties where its
    // device.ini says none; reader: whom to ask to close the reader (null: nobody); note: where
    // the lines of device.ini that are not used are said.
    FolderCeBackend(std::filesystem::path root, DeviceProfile defaults, ReaderControl* reader,
                    std::function<void(std::string_view)> note);

    const std::filesystem::path& Root() const { return root_.Host(); }
    const DeviceProfile& Profile() const { return profile_; }

    HResult BeginConnect() override;
    std::optional<HResult> ConnectionResult() override;
    void EndConnection() override;
    CeError LastError() override;
    CeError RapiError() override;
    std::vector<CeFindData> FindRootFolders() override;
    std::uint32_t GetFileAttributes(std::string_view path) override;
    bool CreateDirectory(std::string_view path) override;
    bool DeleteFile(std::string_view path) override;
    std::unique_ptr<CeFile> CreateFile(std::string_view path) override;
    bool CreateShortcut(std::string_view shortcutPath, std::string_view target) override;
    bool GlobalMemoryStatus(CeMemoryStatus& status) override;
    std::string SpecialFolderPath(int folderId) override;
    bool GetVersion(CeVersion& version) override;
    CeSystemInfo GetSystemInfo() override;
    bool RegistryKeyExists(std::string_view keyPath) override;
    std::optional<std::string> RegistryString(std::string_view keyPath,
                                              std::string_view valueName) override;
    HResult Invoke(std::string_view library, std::string_view function,
                   std::span<const std::uint8_t> input) override;

private:
    // False (and the remote API's error set) unless connected and the root is still there.
    bool Reachable();
    // Keeps the error of the last failed call.
    void SetError(int error);

    platform::DeviceRoot root_;
    DeviceProfile defaults_;
    DeviceProfile profile_;
    ReaderControl* reader_;
    std::function<void(std::string_view)> note_;
    bool connected_ = false;
    int lastErrno_ = 0;
    std::uint32_t rapiError_ = 0;
};

// The bytes of a shortcut file to the target: its length, '#' and the target.
std::string ShortcutFileText(std::string_view target);

}  // namespace kel::installer
