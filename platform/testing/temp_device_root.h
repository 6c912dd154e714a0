// A device root in a fresh temporary folder, set as the process's root while it lives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kel::platform {

class TempDeviceRoot {
public:
    TempDeviceRoot();
    ~TempDeviceRoot();
    TempDeviceRoot(const TempDeviceRoot&) = delete;
    TempDeviceRoot& operator=(const TempDeviceRoot&) = delete;

    const std::filesystem::path& Host() const { return host_; }
    // The host path of a device-relative path written with '/' (no case mapping).
    std::filesystem::path HostPath(std::string_view relative) const;
    // Writes a file (and its folders) at a device-relative path written with '/'.
    void WriteFile(std::string_view relative, std::string_view bytes) const;
    std::string ReadFile(std::string_view relative) const;
    void MakeFolder(std::string_view relative) const;

private:
    std::filesystem::path host_;
    std::filesystem::path previous_;
};

}  // namespace kel::platform
