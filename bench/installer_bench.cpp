// Installing the whole sample library onto a fresh handheld, as the installer does it: the
// sample catalogue read for a Pocket PC, connected to a new device root with a storage card,
// every entry ticked (the word-indexed Bible too), the card chosen, and every file copied in
// its pieces by the Windows CE device. The installer's folder is made by scripts/bench with
// samples/installer/make-folder (KEL_SAMPLE_INSTALL_FOLDER names it).
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "installer/catalogue/catalogue_reader.h"
#include "installer/ce/folder_ce_backend.h"
#include "installer/desktop/installer_settings.h"
#include "installer/devices/device_ce.h"
#include "installer/install/install_rules.h"
#include "installer/install/product_tree.h"
#include "installer/log/install_log.h"
#include "installer/wizard/installer_context.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/temp_device_root.h"

namespace {

namespace fs = std::filesystem;
using namespace kel::installer;

// The catalogue's entries go to the one device.
class ToDevice final : public CatalogueEntries {
public:
    ToDevice(CDevice& device, fs::path folder, InstallLog& log)
        : device_(device), folder_(std::move(folder)), log_(log) {}
    void GiveEntryToDevices(const FileInfo& entry) override {
        EntryReceiver* receivers[] = {&device_};
        kel::installer::GiveEntryToDevices(entry, receivers, folder_, log_);
    }

private:
    CDevice& device_;
    fs::path folder_;
    InstallLog& log_;
};

// The bytes of the files below a folder.
std::uint64_t BytesBelow(const fs::path& folder) {
    std::uint64_t bytes = 0;
    for (const auto& file : fs::recursive_directory_iterator(folder)) {
        if (file.is_regular_file()) {
            bytes += file.file_size();
        }
    }
    return bytes;
}

// One install into a fresh device root; the bytes copied, or nothing after a failure.
std::optional<std::uint64_t> InstallSampleLibrary(const fs::path& folder, std::string& error) {
    kel::platform::TempDeviceRoot desktop;
    const fs::path root = desktop.HostPath("handheld");
    fs::create_directories(root / "Storage Card");
    desktop.WriteFile("desktop.ini",
                      "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows CE Services]\n"
                      "DeviceType=REG_SZ:PocketPC\nDeviceRoot=REG_SZ:" +
                          root.string() + "\n");
    InstallerSettings settings = ReadCommandLine({"TamarwickInstall"});
    kel::platform::RecordingMessageBoxHost boxes;
    InstallLog log(settings, {}, boxes, folder);
    InstallerContext context{settings, log, boxes, folder, [] {}};
    CDeviceCe device(
        context,
        [](const fs::path& host, std::int32_t type, std::function<void(std::string_view)> note) {
            return std::make_unique<FolderCeBackend>(host, DefaultDeviceProfile(type), nullptr,
                                                     std::move(note));
        },
        desktop.HostPath("desktop.ini"));
    ToDevice entries(device, folder, log);
    CatalogueReader reader(settings, log, folder, entries, [](std::string_view) {});
    if (!reader.ReadProductFile(settings.cataloguePath)) {
        error = "no sample catalogue in " + folder.string() +
                " (samples/installer/make-folder makes it)";
        return std::nullopt;
    }
    const std::atomic<bool> cancel{false};
    if (Failed(device.Connect(cancel)) || device.StorageLocations().size() < 2) {
        error = "the fresh handheld did not connect with its card";
        return std::nullopt;
    }
    ProductTree tree(device.EntryList(), device.Type(), &device.DeviceInformation());
    for (ProductTree::Item* item : tree.AllItems()) {
        item->checked = true;
    }
    tree.ApplySelection(log);
    device.SetStorageLocation(device.StorageLocations()[1]);
    device.FilterEntries();
    InstallWalk walk;
    walk.deviceName = device.DisplayName();
    walk.deviceType = device.Type();
    walk.log = &log;
    walk.installFile = [&device](FileInfo& entry) { return device.InstallFile(entry); };
    walk.status = [](const std::string&) {};
    if (RunInstallWalk(device.EntryList(), walk) != WalkResult::kSucceeded || log.HasErrors()) {
        error = "the install failed: " + log.ErrorSummary();
        return std::nullopt;
    }
    return BytesBelow(root);
}

void BM_InstallSampleLibrary(benchmark::State& state) {
    const fs::path folder = KEL_SAMPLE_INSTALL_FOLDER;
    std::uint64_t total = 0;
    for (auto _ : state) {
        std::string error;
        const auto bytes = InstallSampleLibrary(folder, error);
        if (!bytes) {
            state.SkipWithError(error.c_str());
            return;
        }
        total += *bytes;
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(total));
}
BENCHMARK(BM_InstallSampleLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
