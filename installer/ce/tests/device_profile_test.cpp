/*
 * Checks how single key and value pairs change a DeviceProfile: keys match in any case, and a
 * value that does not read is refused.
 */
#include "installer/ce/device_profile.h"

#include <gtest/gtest.h>

namespace kel::installer {
namespace {

TEST(DeviceProfileTest, SettingsByKey) {
    DeviceProfile profile;
    EXPECT_TRUE(ApplyProfileSetting(profile, "osversion", "5.2"));
    EXPECT_EQ(profile.osMajor, 5u);
    EXPECT_EQ(profile.osMinor, 2u);
    // "6" has no minor part, so the 2 left by "5.2" must become 0.
    EXPECT_TRUE(ApplyProfileSetting(profile, "OsVersion", "6"));
    EXPECT_EQ(profile.osMinor, 0u);
    EXPECT_TRUE(ApplyProfileSetting(profile, "Supported", "\"PocketPC\" \"Other\""));
    EXPECT_EQ(profile.supported, "\"PocketPC\" \"Other\"");
    // Refused are a missing or non-numeric part, a sign, a bare "0x", a number above the 32-bit
    // limit of 4294967295, and an unknown key.
    for (const auto& [key, value] :
         std::vector<std::pair<const char*, const char*>>{{"OsVersion", "5."},
                                                          {"OsVersion", "x"},
                                                          {"ProcessorType", "-1"},
                                                          {"ProcessorType", "0x"},
                                                          {"ProcessorType", "99999999999"},
                                                          {"Colour", "blue"}}) {
        EXPECT_FALSE(ApplyProfileSetting(profile, key, value)) << key << "=" << value;
    }
    // The refused settings changed nothing: the version is still 6.
    EXPECT_EQ(profile.osMajor, 6u);
    EXPECT_EQ(profile.processorType, 2577u);
    EXPECT_EQ(ProfileKeys().size(), 12u);
}

}  // namespace
}  // namespace kel::installer
