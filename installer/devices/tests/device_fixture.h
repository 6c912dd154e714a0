// What the device tests share: the wizard's fixture (a desktop folder with the log and recorded
// boxes), a desktop settings file, a handheld root beside it, and Windows CE devices over that
// root whose store can be made to fail.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "installer/ce/tests/recording_reader.h"
#include "installer/devices/device_ce.h"
#include "installer/devices/tests/faulty_ce_backend.h"
#include "installer/wizard/tests/wizard_fixture.h"

namespace kel::installer::testing {

class DeviceFixture : public WizardFixture {
public:
    DeviceFixture();

    std::filesystem::path Settings() const { return folder.HostPath("desktop.ini"); }
    std::filesystem::path Root() const { return folder.HostPath("handheld"); }
    // Desktop settings that name the handheld root (and more lines, when given).
    void WriteSettings(const std::string& more = "", const std::string& type = "PocketPC");
    CDeviceCe::BackendFactory Backends();
    std::unique_ptr<CDeviceCe> MakeCe();
    // A Windows CE device connected to the root (which is made), its entries filtered.
    std::unique_ptr<CDeviceCe> ConnectedCe();
    // A data entry of the desktop folder for the device, its file of the given bytes.
    FileInfo& AddEntry(CDevice& device, const std::string& name, const std::string& bytes,
                       const std::string& destination = "\\My Documents\\Bible");
    // The handheld's file at a path written with '/', or "" when it is not there.
    std::string HandheldFile(const std::string& relative) const;
    bool HandheldHas(const std::string& relative) const;

    StoreFaults faults;
    RecordingReader reader;
};

}  // namespace kel::installer::testing
