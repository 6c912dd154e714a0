// The device kind for Palm OS handhelds: the installer never reaches such a handheld; it finds
// the Palm desktop's HotSync folder in the desktop settings, loads the desktop's libraries
// (over a back-end) from that folder and from nowhere else, lists the HotSync users and their
// cards as install targets and queues the chosen files for the next HotSync.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "installer/palm/palm_desktop_backend.h"
#include "installer/wizard/device.h"

namespace kel::installer {

class CDevicePalmOs : public CDevice {
public:
    // Detects the Palm desktop from the desktop settings file (settings: its path).
    CDevicePalmOs(InstallerContext& context, std::unique_ptr<PalmDesktopBackend> libraries,
                  std::filesystem::path settings);
    ~CDevicePalmOs() override;

    void Disconnect() override { UnloadLibraries(); }
    void Detect() override;
    bool InstallFile(FileInfo& entry) override;
    void ReadUsers() override;
    void AfterInstall() override { AnnounceHotSync(); }

    bool FindHotSyncFolder(std::filesystem::path& folder);
    // 0 when the libraries are loaded, 1 when they are not there.
    int LoadDesktopDlls(const std::filesystem::path& folder);
    // The library's result; non-zero also when there is no target to queue for.
    std::int32_t QueueFile(const PalmUserTarget* target, const FileInfo& entry);
    void AnnounceHotSync();
    void UnloadLibraries();

    const std::filesystem::path& HotSyncFolder() const { return hotSyncFolder_; }

private:
    void Plain(const std::string& text);

    std::unique_ptr<PalmDesktopBackend> libraries_;
    std::filesystem::path settings_;
    std::filesystem::path hotSyncFolder_;
};

// The card media the installer offers as targets: 'mstk', 'ramd', 'sdig', 'smed'.
bool IsOfferedPalmMedia(std::uint32_t mediaType);

}  // namespace kel::installer
