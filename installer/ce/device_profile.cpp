/*
 * Builds the description of a simulated handheld from defaults and a settings file, and turns it
 * into what a device reports once connected. DefaultDeviceProfile gives the starting values,
 * ReadDeviceProfile lays the file's lines over them through ApplyProfileSetting, and
 * ProfileInformation copies the result into a CeDeviceInfo. The table kKeys ties each key to the
 * member it sets, so reading a setting and listing the keys go by the same rows. The functions
 * keep no state between calls.
 */
#include "installer/ce/device_profile.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "installer/catalogue/catalogue_reader.h"
#include "installer/desktop/installer_strings.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

// One key of the profile: a number or a text member.
struct ProfileKey {
    std::string_view name;
    // Exactly one of the two pointers is set in each row. ApplyProfileSetting uses number without
    // a check once text is null, so a row with neither would break it.
    std::uint32_t DeviceProfile::*number;
    std::string DeviceProfile::*text;
};

constexpr std::array kKeys = {
    ProfileKey{"ProcessorType", &DeviceProfile::processorType, nullptr},
    ProfileKey{"PageSize", &DeviceProfile::pageSize, nullptr},
    ProfileKey{"OsBuild", &DeviceProfile::osBuild, nullptr},
    ProfileKey{"PlatformId", &DeviceProfile::platformId, nullptr},
    ProfileKey{"TotalMemory", &DeviceProfile::totalMemory, nullptr},
    ProfileKey{"AvailableMemory", &DeviceProfile::availableMemory, nullptr},
    ProfileKey{"PlatformName", nullptr, &DeviceProfile::platformName},
    ProfileKey{"Supported", nullptr, &DeviceProfile::supported},
    ProfileKey{"DataFolder", nullptr, &DeviceProfile::dataFolder},
    ProfileKey{"PersonalFolder", nullptr, &DeviceProfile::personalFolder},
    ProfileKey{"DrivesFolder", nullptr, &DeviceProfile::drivesFolder},
};
// Kept out of the table because its one value fills two members, osMajor and osMinor.
constexpr std::string_view kOsVersionKey = "OsVersion";

}  // namespace

DeviceProfile DefaultDeviceProfile(std::int32_t deviceType) {
    DeviceProfile profile;
    if (deviceType == kDeviceSmartphone) {
        profile.platformName = "SmartPhone";
        // The empty text is what later makes ProfileInformation report the Smartphone type.
        profile.supported.clear();
    }
    return profile;
}

std::string SupportedDeviceType(std::string_view supported) {
    const std::size_t first = supported.find('"');
    const std::size_t last = supported.rfind('"');
    // A single quote is found at the same place from both ends, which last > first turns away. In
    // "PocketPC" with its quotes they stand at 0 and 9, so the 8 characters from 1 are taken;
    // further quotes in between would stay in the result.
    return first != std::string_view::npos && last > first
               ? std::string(supported.substr(first + 1, last - first - 1))
               : std::string();
}

CeDeviceInfo ProfileInformation(const DeviceProfile& profile) {
    CeDeviceInfo info;
    info.platformName = std::string(TrimText(profile.platformName));
    info.processorType = profile.processorType;
    info.pageSize = profile.pageSize;
    info.osMajorVersion = profile.osMajor;
    info.osMinorVersion = profile.osMinor;
    info.platformId = profile.platformId;
    info.totalPhysicalMemory = profile.totalMemory;
    info.availablePhysicalMemory = profile.availableMemory;
    info.deviceTypeText = SupportedDeviceType(profile.supported);
    // Also the case for a text without quotes or with nothing between them, not just for an empty
    // one.
    if (info.deviceTypeText.empty()) {
        info.deviceTypeText = kSmartphoneTypeText;
    }
    return info;
}

std::vector<std::string_view> ProfileKeys() {
    // The views point at string literals, so they stay valid after the call.
    std::vector<std::string_view> keys{kOsVersionKey};
    for (const ProfileKey& key : kKeys) {
        keys.push_back(key.name);
    }
    return keys;
}

bool ApplyProfileSetting(DeviceProfile& profile, std::string_view key, std::string_view value) {
    if (SameNoCase(key, kOsVersionKey)) {
        // MAJOR.MINOR, as the handheld's version record holds them.
        const std::size_t dot = value.find('.');
        // Without a dot the whole value is the major number and the minor is 0. The part behind
        // the dot is a whole number, not a fraction: "4.20" gives 4 and 20, "4.2" gives 4 and 2.
        const auto major = ReadNumber32(value.substr(0, dot));
        const auto minor = dot == std::string_view::npos ? std::optional<std::uint32_t>(0)
                                                         : ReadNumber32(value.substr(dot + 1));
        // Both parts are read before either is stored, so a bad minor number does not leave a new
        // major one behind.
        if (!major || !minor) {
            return false;
        }
        profile.osMajor = *major;
        profile.osMinor = *minor;
        return true;
    }
    const auto it = std::find_if(kKeys.begin(), kKeys.end(),
                                 [&](const ProfileKey& k) { return SameNoCase(k.name, key); });
    if (it == kKeys.end()) {
        return false;
    }
    // A text takes any value, even an empty one; a number can still fail below, before the profile
    // is touched.
    if (it->text != nullptr) {
        profile.*(it->text) = std::string(value);
        return true;
    }
    const auto number = ReadNumber32(value);
    if (!number) {
        return false;
    }
    profile.*(it->number) = *number;
    return true;
}

DeviceProfile ReadDeviceProfile(const std::filesystem::path& file, DeviceProfile defaults,
                                std::vector<std::string>& warnings) {
    // A file that does not open fails at the first getline, so the defaults come back unchanged.
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank lines and comments too, so that a warning names the line as an editor shows
        // it.
        ++number;
        const std::string_view text = TrimText(line);
        // Section headings are passed over like comments, so a key counts under whatever heading
        // it stands.
        if (text.empty() || text[0] == ';' || text[0] == '#' || text[0] == '[') {
            continue;
        }
        // The first "=" divides the line, so a value may hold more of them. The settings go into
        // this function's own copy of the defaults, where a later line for the same key replaces
        // the earlier one.
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos ||
            !ApplyProfileSetting(defaults, TrimText(text.substr(0, equals)),
                                 platform::Utf8ToCp1252(TrimText(text.substr(equals + 1))))) {
            warnings.push_back(std::string(kDeviceProfileName) + " line " + std::to_string(number) +
                               " is not used: " + platform::Utf8ToCp1252(text));
        }
    }
    return defaults;
}

}  // namespace kel::installer
