/*
 * Builds the two device kinds with folder-based backends that stand in for a connected handheld,
 * passing each the desktop settings and a way to write notes.
 */
#include "installer/devices/desktop_devices.h"

#include "installer/ce/folder_ce_backend.h"
#include "installer/devices/device_ce.h"
#include "installer/devices/device_palm_os.h"
#include "installer/palm/folder_palm_backend.h"
#include "installer/wizard/installer_context.h"

namespace kel::installer {

std::unique_ptr<CDevice> DesktopDevices::MakeCeDevice(InstallerContext& context) {
    // Copied so that the factory, which the device keeps, does not depend on this object's
    // lifetime.
    ReaderControl* reader = reader_;
    return std::make_unique<CDeviceCe>(
        context,
        [reader](const std::filesystem::path& root, std::int32_t type,
                 std::function<void(std::string_view)> note) {
            return std::make_unique<FolderCeBackend>(root, DefaultDeviceProfile(type), reader,
                                                     std::move(note));
        },
        settings_);
}

std::unique_ptr<CDevice> DesktopDevices::MakePalmDevice(InstallerContext& context) {
    // Captured by reference: the log must outlive the device.
    InstallLog& log = context.log;
    return std::make_unique<CDevicePalmOs>(
        context, std::make_unique<FolderPalmBackend>([&log](std::string_view note) {
            log.Message(InstallLog::kPlain, std::string(note) + "\n");
        }),
        settings_);
}

}  // namespace kel::installer
