/*
 * Makes a uniquely named temporary folder the process's device root, and on destruction restores
 * the earlier root and deletes the folder; the file helpers use the host file system directly, not
 * the device path lookup.
 */
#include "platform/testing/temp_device_root.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/device_root.h"

namespace kel::platform {

TempDeviceRoot::TempDeviceRoot() : previous_(CurrentDeviceRoot().Host()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "kel-root-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable buffer ending in a zero.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (::mkdtemp(buffer.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary device root");
    }
    host_ = buffer.data();
    SetDeviceRoot(host_);
}

TempDeviceRoot::~TempDeviceRoot() {
    SetDeviceRoot(previous_);
    // With an error code a failed removal is not thrown out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(host_, ec);
}

std::filesystem::path TempDeviceRoot::HostPath(std::string_view relative) const {
    // Joining an absolute path would replace host_, so the leading '/' is dropped: "/a/b" becomes
    // host_/a/b.
    return host_ / std::filesystem::path(relative).relative_path();
}

void TempDeviceRoot::WriteFile(std::string_view relative, std::string_view bytes) const {
    const auto path = HostPath(relative);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDeviceRoot::ReadFile(std::string_view relative) const {
    // A missing file reads as an empty string, just like an empty one.
    std::ifstream in(HostPath(relative), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void TempDeviceRoot::MakeFolder(std::string_view relative) const {
    std::filesystem::create_directories(HostPath(relative));
}

}  // namespace kel::platform
