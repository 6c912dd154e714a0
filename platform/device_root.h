// The device's file store, mapped onto a folder of the host (the device root).
//
// The program speaks the handheld's paths: one root, '\' separators (we also accept '/'), names
// compared without regard to case, storage cards as top-level folders. A device path is mapped
// component by component, each found case-insensitively, and can never leave the root: ".."
// is refused. Relative device paths are taken from the root, as the device has no current folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel::platform {

class DeviceRoot {
public:
    explicit DeviceRoot(std::filesystem::path host);

    const std::filesystem::path& Host() const { return host_; }

    // The host path of an existing file or folder; nullopt when a component is missing or the
    // path would leave the root.
    std::optional<std::filesystem::path> FindExisting(std::string_view devicePath) const;

    // The host path to create: every folder on the way must exist; the last component takes the
    // spelling of an existing entry of another case, else the given one.
    std::optional<std::filesystem::path> MapForCreate(std::string_view devicePath) const;

    // The storage cards, in name order: the names listed one a line in the root's "cards.txt"
    // when that file exists, else the root's folders whose names begin with "Storage Card".
    std::vector<std::string> StorageCards() const;

private:
    std::filesystem::path host_;
};

// Splits a device path into its components (either separator, empty and "." parts dropped).
// nullopt when a component is "..".
std::optional<std::vector<std::string>> SplitDevicePath(std::string_view devicePath);

// The process-wide device root. Until one is set it is DefaultDeviceRootHost().
const DeviceRoot& CurrentDeviceRoot();
void SetDeviceRoot(std::filesystem::path host);

// The default host folder of the device root: $KELVORANDER_ROOT, else
// $XDG_DATA_HOME/kelvorander/device, else ~/.local/share/kelvorander/device.
std::filesystem::path DefaultDeviceRootHost();

// Takes "--root DIR" or "--root=DIR" out of a program's arguments and returns DIR, or nullopt.
std::optional<std::filesystem::path> TakeRootOption(std::vector<std::string>& args);

}  // namespace kel::platform
