// The device kinds of this desktop: a Windows CE handheld as a folder (the one the desktop
// settings name, else the reader's default device root) and the Palm desktop's HotSync folder
// the settings name.
#pragma once

#include <filesystem>

#include "installer/ce/reader_control.h"
#include "installer/desktop/registry_key_reader.h"
#include "installer/wizard/device.h"

namespace kel::installer {

class DesktopDevices final : public DeviceKinds {
public:
    // reader: whom to ask to close a reader that runs on the handheld (null: nobody).
    explicit DesktopDevices(std::filesystem::path settings = DesktopSettingsPath(),
                            ReaderControl* reader = nullptr)
        : settings_(std::move(settings)), reader_(reader) {}

    std::unique_ptr<CDevice> MakeCeDevice(InstallerContext& context) override;
    std::unique_ptr<CDevice> MakePalmDevice(InstallerContext& context) override;

private:
    std::filesystem::path settings_;
    ReaderControl* reader_;
};

}  // namespace kel::installer
