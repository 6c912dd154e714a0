/*
 * Builds Windows CE devices for the tests out of a settings file, a handheld folder and a back-end
 * that can fail on demand. The settings name the folder, the device reads them when it is built,
 * and its calls pass through the fault layer to the folder. Devices keep references into the
 * fixture, so they must be destroyed before it.
 */
#include "installer/devices/tests/device_fixture.h"

#include <fstream>
#include <iterator>

namespace kel::installer::testing {

DeviceFixture::DeviceFixture() = default;

// Extra text lands after the Windows CE Services values, so it needs a section header of its own
// unless it is meant to add to them.
void DeviceFixture::WriteSettings(const std::string& more, const std::string& type) {
    folder.WriteFile("desktop.ini",
                     "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows CE Services]\n"
                     "DeviceType=REG_SZ:" +
                         type + "\nDeviceRoot=REG_SZ:" + Root().string() + "\n" + more);
}

CDeviceCe::BackendFactory DeviceFixture::Backends() {
    // The lambda captures the fixture, and the back-end refers to its faults and reader instead of
    // copying them; a switch changed later therefore affects a device already built.
    return [this](const std::filesystem::path& root, std::int32_t type,
                  std::function<void(std::string_view)> note) -> std::unique_ptr<CeBackend> {
        return std::make_unique<FaultyCeBackend>(
            std::make_unique<FolderCeBackend>(root, DefaultDeviceProfile(type), &reader,
                                              std::move(note)),
            faults);
    };
}

std::unique_ptr<CDeviceCe> DeviceFixture::MakeCe() {
    return std::make_unique<CDeviceCe>(*context, Backends(), Settings());
}

std::unique_ptr<CDeviceCe> DeviceFixture::ConnectedCe() {
    // Settings written earlier by the test are kept, such as those naming an application manager;
    // defaults are used only when there is no file.
    if (!std::filesystem::exists(Settings())) {
        WriteSettings();
    }
    std::filesystem::create_directories(Root());
    auto device = MakeCe();
    const std::atomic<bool> cancel{false};
    // The result is dropped, so a test that depends on the connection must check it. Entries added
    // afterwards miss the filtering done while connecting.
    device->Connect(cancel);
    return device;
}

FileInfo& DeviceFixture::AddEntry(CDevice& device, const std::string& name,
                                  const std::string& bytes, const std::string& destination) {
    folder.WriteFile(name, bytes);
    auto entry = std::make_unique<FileInfo>();
    entry->name = name;
    entry->title = name;
    entry->destination = destination;
    entry->fileSize = static_cast<std::uint32_t>(bytes.size());
    entry->selected = 1;
    device.ReceiveEntry(std::move(entry));
    // The entry is a separate heap object owned by the device, so adding more entries leaves this
    // reference valid.
    return *device.EntryList().back();
}

std::string DeviceFixture::HandheldFile(const std::string& relative) const {
    // A missing file and an empty one both give an empty string; HandheldHas tells them apart.
    std::ifstream in(Root() / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DeviceFixture::HandheldHas(const std::string& relative) const {
    return std::filesystem::exists(Root() / relative);
}

}  // namespace kel::installer::testing
