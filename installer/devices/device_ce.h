// The device kind for Windows CE handhelds (Pocket PC and Smartphone): it finds the handheld the
// desktop settings name (or the reader's default device root), connects to it through its
// back-end, reads its properties, decides which entries suit it and where each goes, copies
// files onto it, hands programs to the application manager, and asks a running reader to close
// before its files are replaced.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "installer/ce/ce_backend.h"
#include "installer/wizard/device.h"

namespace kel::installer {

// WaitWithMessagePump's answer when the time ran out.
inline constexpr int kWaitTimeout = 258;
// How long a connection may take.
inline constexpr std::uint32_t kConnectTimeoutMs = 30000;
// Files are copied in pieces of at most this many bytes.
inline constexpr std::size_t kCopyPieceBytes = 4990;

// Waits, polling every few milliseconds on the process's clock, until one of the conditions
// holds (its index is the answer) or the time is out (kWaitTimeout). The calling thread only
// waits: the user-interface thread is never the one.
int WaitWithMessagePump(std::span<const std::function<bool()>> conditions, std::uint32_t timeoutMs);

class CDeviceCe : public CDevice {
public:
    // Makes the back-end of the handheld at a host folder, for a device type; note says the
    // lines of its properties that are not used.
    using BackendFactory = std::function<std::unique_ptr<CeBackend>(
        const std::filesystem::path& root, std::int32_t type,
        std::function<void(std::string_view)> note)>;

    // Detects the desktop's handheld from the desktop settings file (settings: its path).
    CDeviceCe(InstallerContext& context, BackendFactory backends, std::filesystem::path settings);
    // The worker threads stop before the back-end and the rest of this device go.
    ~CDeviceCe() override;

    void Disconnect() override;
    std::int32_t Connect(const std::atomic<bool>& cancel) override;
    bool ReadDevice() override;
    bool InstallFile(FileInfo& entry) override;
    bool StopReader() override { return TerminateReader(); }
    bool NeedsConnectionPage() const override { return IsAvailable(); }
    void FilterEntries() override { FilterFiles(); }
    bool NeedsStoragePage() const override { return true; }
    bool StorageCardFound() const override { return cardFound_; }

    void DetectDesktop(const std::filesystem::path& settings);
    bool FindStorageLocations();
    void FilterFiles();
    bool CreateFolder(std::string_view path);
    bool TerminateReader();
    void LogRapiError();
    bool LogDeviceFileAttributes(std::string_view path);

    // The host folder that stands for the handheld.
    const std::filesystem::path& Root() const { return root_; }
    const std::string& ApplicationManager() const { return appManager_; }
    const std::string& StorageLocation() const { return storageLocation_; }
    void SetStorageLocation(std::string location) { storageLocation_ = std::move(location); }
    // The locations the storage page offers, in order.
    const std::vector<std::string>& StorageLocations() const { return locations_; }
    CeBackend* Backend() const { return backend_.get(); }

private:
    // How the failures of a copy are reported: as errors that end the connection, or (for the
    // helper library) as warnings that keep it.
    enum class CopyMode { kEntry, kHelper };
    bool CopyToHandheld(FileInfo& entry, CopyMode mode);
    bool InstallThroughAppManager(FileInfo& entry);
    // Makes every missing folder of the path, saying nothing.
    bool MakeFolders(std::string_view path);
    void EndConnection();
    void Plain(const std::string& text);
    // The type's message for a failed step, with the path in place of its "%s".
    std::string TypeMessage(int which, std::string_view path) const;

    BackendFactory backends_;
    std::unique_ptr<CeBackend> backend_;
    std::filesystem::path root_;
    std::string storageLocation_;
    std::string dataFolder_;
    std::string drivesFolder_;
    std::string appManager_;
    std::filesystem::path sourceFolder_;
    bool cardFound_ = false;
    std::vector<std::string> locations_;
    std::optional<HResult> connection_;
};

}  // namespace kel::installer
