// The properties of a handheld that stands as a folder: what the remote API would read of a real
// one (processor, system version, platform name, the application installer's "Supported" text,
// memory, special folders). A device root may say them in its "device.ini":
//
//   ; every key is optional; the defaults are a Pocket PC's
//   [Device]
//   ProcessorType=2577
//   OsVersion=4.20
//   PlatformName=PocketPC
//   Supported="PocketPC"
//   TotalMemory=0x4000000
//
// Keys are compared without regard to case; numbers are decimal or 0x hexadecimal; the file is
// UTF-8. A line that is not of this form, or a value that does not read, is reported and skipped.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "installer/install/device_info.h"

namespace kel::installer {

inline constexpr char kDeviceProfileName[] = "device.ini";
// The device type text of a handheld whose application installer supports nothing named.
inline constexpr char kSmartphoneTypeText[] = "Smartphone";

struct DeviceProfile {
    std::uint32_t processorType = 2577;  // the ARM processor Pocket PCs report
    std::uint32_t pageSize = 4096;
    std::uint32_t osMajor = 4;
    std::uint32_t osMinor = 20;
    std::uint32_t osBuild = 0;
    std::uint32_t platformId = 3;  // Windows CE
    std::string platformName = "PocketPC";
    // The part between its first and last double quote is the device type text; an empty text
    // marks a Smartphone.
    std::string supported = "\"PocketPC\"";
    std::uint32_t totalMemory = 0x4000000;
    std::uint32_t availableMemory = 0x2000000;
    std::string dataFolder = "\\Application Data";
    std::string personalFolder = "\\My Documents";
    std::string drivesFolder;
};

// The device type text of an application installer's "Supported" text: the part between its
// first and its last double quote (empty without two quotes).
std::string SupportedDeviceType(std::string_view supported);

// What a device reads of a handheld of this profile once connected: its properties, and the
// device type text ("Smartphone" for an empty one).
CeDeviceInfo ProfileInformation(const DeviceProfile& profile);

// The defaults of a device type: a Smartphone (4) says so in its platform name and has an empty
// "Supported" text; every other type has a Pocket PC's.
DeviceProfile DefaultDeviceProfile(std::int32_t deviceType);

// Sets one property by its key; false (and nothing changed) for an unknown key or a value that
// does not read. Texts are the installer's 8-bit text.
bool ApplyProfileSetting(DeviceProfile& profile, std::string_view key, std::string_view value);

// The keys ApplyProfileSetting knows.
std::vector<std::string_view> ProfileKeys();

// The profile a device.ini gives over the defaults; each line that is skipped is said in
// warnings. A missing file gives the defaults and no warning.
DeviceProfile ReadDeviceProfile(const std::filesystem::path& file, DeviceProfile defaults,
                                std::vector<std::string>& warnings);

}  // namespace kel::installer
