/*
 * Tests the registry reader on one settings file, which the fixture writes to a temporary folder
 * for each test. The file holds a key under each root with values of every supported type, and
 * some lines that must be skipped. The tests read through a RegistryKeyReader bound to one root
 * and look at the type, the bytes and the text that come back. The last test checks how the
 * environment picks the default file.
 */
#include "installer/desktop/registry_key_reader.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

class RegistryKeyReaderTest : public testing::Test {
protected:
    // The file mixes forms on purpose: CR LF and plain line ends, long and short root names,
    // backslashes and slashes, blanks around '=', and UTF-8 text. The lines "broken line", "Bad"
    // and "Odd" fail for three different reasons: no '=', no number, and an unknown type.
    RegistryKeyReaderTest() {
        folder.WriteFile("desktop.ini",
                         "; the desktop of a test\r\n"
                         "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\"
                         "App Paths\\CEAPPMGR.EXE]\r\n"
                         "@=REG_SZ:/opt/ce/ceappmgr\r\n"
                         "Count=REG_DWORD:0x10\r\n"
                         "Expand=REG_EXPAND_SZ:%HOME%/x\r\n"
                         "Link=REG_LINK:target\r\n"
                         "broken line without equals\r\n"
                         "Bad=REG_DWORD:ten\r\n"
                         "Odd=REG_QWORD:1\r\n"
                         "[HKCU/Software/Microsoft/Windows CE Services]\n"
                         "DeviceType = REG_SZ:PocketPC\n"
                         "Name=REG_SZ:Caf\xc3\xa9\n");
    }
    std::filesystem::path Settings() const { return folder.HostPath("desktop.ini"); }

    // Members are constructed before the constructor's body runs, so the folder exists when the
    // file is written there.
    platform::TempDeviceRoot folder;
};

TEST_F(RegistryKeyReaderTest, ReadsStringsOfThreeTypesAndTheDefaultValue) {
    const RegistryKeyReader machine(RegistryRoot::kLocalMachine, Settings());
    RegistryValue value;
    std::string text;
    // The empty name asks for the key's default value, the "@" line.
    ASSERT_TRUE(machine.Read(
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE", "", value));
    EXPECT_EQ(value.Type(), kRegSz);
    ASSERT_TRUE(value.GetString(text));
    EXPECT_EQ(text, "/opt/ce/ceappmgr");
    EXPECT_EQ(value.Data().back(), 0);  // stored with its terminator

    // Key paths and value names in any case.
    ASSERT_TRUE(machine.Read(
        "software\\MICROSOFT\\windows\\currentversion\\app paths\\ceappmgr.exe", "expand", value));
    EXPECT_EQ(value.Type(), kRegExpandSz);
    ASSERT_TRUE(value.GetString(text));
    // The reader hands back the text as written; it does not expand the variable.
    EXPECT_EQ(text, "%HOME%/x");
    ASSERT_TRUE(machine.Read(
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE", "Link", value));
    EXPECT_EQ(value.Type(), kRegLink);
    EXPECT_TRUE(value.GetString(text));
}

TEST_F(RegistryKeyReaderTest, ADwordReadsButIsNoString) {
    const RegistryKeyReader machine(RegistryRoot::kLocalMachine, Settings());
    RegistryValue value;
    ASSERT_TRUE(machine.Read(
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE", "Count", value));
    EXPECT_EQ(value.Type(), kRegDword);
    // "0x10" is read as hexadecimal and stored lowest byte first.
    EXPECT_EQ(value.Data(), (std::vector<std::uint8_t>{0x10, 0, 0, 0}));
    // The text is filled beforehand to show that a refused GetString leaves it alone.
    std::string text = "kept";
    EXPECT_FALSE(value.GetString(text));
    EXPECT_EQ(text, "kept");
}

TEST_F(RegistryKeyReaderTest, MissingKeysValuesRootsAndBrokenLinesReadNothing) {
    const RegistryKeyReader machine(RegistryRoot::kLocalMachine, Settings());
    const RegistryKeyReader user(RegistryRoot::kCurrentUser, Settings());
    const std::string appPaths =
        "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\CEAPPMGR.EXE";
    RegistryValue value;
    EXPECT_FALSE(machine.Read(appPaths, "Missing", value));
    // The line is there, but "ten" is no number, so it counts as missing.
    EXPECT_FALSE(machine.Read(appPaths, "Bad", value));
    EXPECT_FALSE(machine.Read(appPaths, "Odd", value));
    EXPECT_FALSE(machine.Read("SOFTWARE\\Microsoft", "", value));  // a key above has no value
    EXPECT_FALSE(user.Read(appPaths, "", value));                  // another root
    // This key exists only under the current user, so the machine's root must not find it.
    EXPECT_FALSE(machine.Read("Software\\Microsoft\\Windows CE Services", "DeviceType", value));
    // The section is written with HKCU and slashes, yet the path with backslashes finds it.
    ASSERT_TRUE(user.Read("Software\\Microsoft\\Windows CE Services", "DeviceType", value));
    std::string text;
    value.GetString(text);
    EXPECT_EQ(text, "PocketPC");
    ASSERT_TRUE(user.Read("Software\\Microsoft\\Windows CE Services", "Name", value));
    value.GetString(text);
    // The two UTF-8 bytes C3 A9 in the file have become the single byte E9.
    EXPECT_EQ(text, "Caf\xe9");  // the installer's 8-bit text

    // A settings file that does not exist reads like an empty one.
    const RegistryKeyReader none(RegistryRoot::kLocalMachine, folder.HostPath("none.ini"));
    EXPECT_FALSE(none.Read(appPaths, "", value));
}

// The variables belong to the whole process, and the first one overrides the other, so it has to
// be removed before XDG_CONFIG_HOME can decide.
TEST(DesktopSettingsPathTest, TheEnvironmentChoosesTheFile) {
    ::setenv("KELVORANDER_DESKTOP_SETTINGS", "/tmp/some.ini", 1);
    EXPECT_EQ(DesktopSettingsPath(), "/tmp/some.ini");
    ::unsetenv("KELVORANDER_DESKTOP_SETTINGS");
    ::setenv("XDG_CONFIG_HOME", "/tmp/config", 1);
    EXPECT_EQ(DesktopSettingsPath(), "/tmp/config/kelvorander/desktop.ini");
}

}  // namespace
}  // namespace kel::installer
