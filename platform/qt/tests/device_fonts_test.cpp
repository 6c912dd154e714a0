#include "platform/qt/device_fonts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kel::platform {
namespace {

namespace fs = std::filesystem;

// A font the build's dependencies install.
const fs::path kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(DeviceFontsTest, TheFontsOfTheRootsWindowsFontsFolderAreLoaded) {
    const fs::path host = fs::temp_directory_path() / "device-fonts-test";
    fs::remove_all(host);
    // The handheld's names without regard to case, as the installer may have spelt them.
    fs::create_directories(host / "windows" / "FONTS");
    fs::copy_file(kSystemFont, host / "windows" / "FONTS" / "Installed.TTF");
    // Not fonts: a file Qt cannot read as one, and a file of another kind.
    std::ofstream(host / "windows" / "FONTS" / "broken.ttf") << "not a font";
    std::ofstream(host / "windows" / "FONTS" / "readme.txt") << "DejaVu";

    EXPECT_EQ(LoadDeviceFonts(DeviceRoot(host)), std::vector<std::string>{"DejaVu Sans"});
    fs::remove_all(host);
}

TEST(DeviceFontsTest, ARootWithoutAFontsFolderLoadsNothing) {
    const fs::path host = fs::temp_directory_path() / "device-fonts-empty";
    fs::create_directories(host);
    EXPECT_TRUE(LoadDeviceFonts(DeviceRoot(host)).empty());
    fs::remove_all(host);
}

}  // namespace
}  // namespace kel::platform
