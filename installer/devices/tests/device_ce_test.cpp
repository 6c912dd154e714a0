/*
 * Runs a Windows CE device against an ordinary folder that stands for the handheld, from the
 * desktop settings through connecting to copied files and started programs. Each test writes the
 * settings, builds the device, connects where it needs to, and then judges the outcome by return
 * values, log text, recorded message boxes and the files in the folder. The fault switches and the
 * recording reader belong to the fixture and are shared with the device's back-end, so a test can
 * change them between two calls on the same device. Settings must exist before the device is
 * built.
 */
#include "installer/devices/device_ce.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>

#include "installer/desktop/installer_strings.h"
#include "installer/devices/tests/device_fixture.h"
#include "installer/install/install_rules.h"
#include "platform/testing/fake_clock.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

// The shared fixture has no GoogleTest base of its own and is joined here by a second base class.
// GoogleTest builds a new object for each test, so fault switches set in one test are back at
// their defaults in the next.
class DeviceCeTest : public ::testing::Test, public testing::DeviceFixture {
protected:
    std::string Log() const { return folder.ReadFile("Tamarwick_log.txt"); }
    // The search covers the whole log file so far, so a text written by an earlier step also
    // satisfies a later check.
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
};

TEST_F(DeviceCeTest, TheSettingsNameTheHandheldItsTypeAndTheApplicationManager) {
    // The extra text opens its own section, since it is appended after the Windows CE Services
    // values; "@=" gives that key's default value, which becomes the application manager's path.
    WriteSettings(
        "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\"
        "CEAPPMGR.EXE]\n@=REG_SZ:/opt/ce/ceappmgr\n",
        "SmartPhone");
    auto device = MakeCe();
    EXPECT_TRUE(device->IsAvailable());
    EXPECT_EQ(device->Type(), kDeviceSmartphone);
    EXPECT_EQ(device->DisplayName(), "Windows-Mobile Based Smartphone");
    EXPECT_EQ(device->Root(), Root());
    EXPECT_EQ(device->ApplicationManager(), "/opt/ce/ceappmgr");
    EXPECT_EQ(device->StorageLocation(), "0");
    EXPECT_TRUE(Logged("\n DeviceCe  line106  \n"));
    EXPECT_TRUE(Logged("\n PlatformType = Windows95  line0  \n"));
    EXPECT_TRUE(Logged("ActiveSync File Path =  '/opt/ce/ceappmgr'\n\tCompany Name =  ''\n"));
    EXPECT_TRUE(device->NeedsConnectionPage());
    EXPECT_TRUE(device->ThreadsMayBeStopped());
}

TEST_F(DeviceCeTest, WithoutSettingsTheHandheldIsTheReadersDefaultRoot) {
    ::setenv("KELVORANDER_ROOT", Root().c_str(), 1);
    // The variable is set only while the device is built. The root is checked after it is unset,
    // so the device must have kept the path rather than looking it up again.
    auto device = MakeCe();  // no desktop.ini
    ::unsetenv("KELVORANDER_ROOT");
    // Available means that a handheld is configured, not that it can be reached: the root folder
    // has not been created at this point.
    EXPECT_TRUE(device->IsAvailable());
    EXPECT_EQ(device->Type(), kDevicePocketPc);
    EXPECT_EQ(device->DisplayName(), "Pocket PC Based Device");
    EXPECT_EQ(device->Root(), Root());
    EXPECT_TRUE(device->ApplicationManager().empty());
    EXPECT_TRUE(Logged("\n PlatformType = unknown  line0  \n"));
    EXPECT_TRUE(Logged("No application manager is named"));

    // Settings that list only a Palm desktop: no Windows CE handheld.
    folder.WriteFile("desktop.ini",
                     "[HKCU\\Software\\U.S. Robotics\\Pilot Desktop\\Core]\nPath=REG_SZ:/x\n");
    // A settings file without a Windows CE section means no handheld, whereas a missing file, as
    // above, falls back to the default one.
    auto none = MakeCe();
    EXPECT_FALSE(none->IsAvailable());
    EXPECT_TRUE(Logged("\n No Activesync present:\n\n "));
}

TEST_F(DeviceCeTest, AMissingRootTimesOutAndACancelEndsTheWaitWithoutAnError) {
    WriteSettings();
    platform::FakeClock clock;
    auto device = MakeCe();
    std::atomic<bool> cancel{false};
    EXPECT_EQ(device->Connect(cancel), kEFail);
    // The wait is measured on the fake clock, and the device must use up the full timeout before
    // it reports failure.
    EXPECT_GE(clock.Slept(), kConnectTimeoutMs);
    EXPECT_FALSE(device->IsConnected());
    EXPECT_TRUE(log->HasErrors());
    EXPECT_TRUE(Logged("\n\nAttempting Connection to CE Device\n\n"));
    EXPECT_TRUE(Logged("Unable to connect to Device through RAPI Activesync!\r\n"));

    // Clearing the timeout's error lets the next error check speak for the cancelled attempt
    // alone.
    log->ClearErrorsSince(0);
    cancel = true;
    // This is the Win32 cancelled code 0x4C7 (1223) wrapped as an HRESULT. The literal does not
    // fit a signed 32-bit integer, hence the cast to the result's type.
    EXPECT_EQ(device->Connect(cancel), static_cast<std::int32_t>(0x800704C7));
    EXPECT_FALSE(log->HasErrors());

    faults.beginFails = true;
    // The flag is still set from the previous step; left so, the attempt could end as cancelled
    // instead of returning the access error from the back-end.
    cancel = false;
    EXPECT_EQ(device->Connect(cancel), kEAccessDenied);

    // Once the root is there the connection goes on.
    faults.beginFails = false;
    fs::create_directories(Root());
    EXPECT_EQ(device->Connect(cancel), kSOk);
    EXPECT_TRUE(device->IsConnected());
    EXPECT_TRUE(Logged("Successfull Connection to CE Device\n"));
}

TEST_F(DeviceCeTest, StorageCardsAreOfferedButBuiltInStoreIsNot) {
    WriteSettings();
    fs::create_directories(Root() / "Storage Card");
    fs::create_directories(Root() / "Built-in Storage Card");
    auto device = ConnectedCe();
    EXPECT_TRUE(device->StorageCardFound());
    EXPECT_EQ(
        device->StorageLocations(),
        (std::vector<std::string>{"\\My Documents\\Bible", "\\Storage Card\\My Documents\\Bible"}));

    // No card: only the main memory's folder, and the storage page goes.
    fs::remove_all(Root() / "Storage Card");
    fs::remove_all(Root() / "Built-in Storage Card");
    // A second device connects after the card folders are gone, so its list is built from the
    // changed root.
    auto plain = ConnectedCe();
    EXPECT_FALSE(plain->StorageCardFound());
    EXPECT_EQ(plain->StorageLocations(), std::vector<std::string>{"\\My Documents\\Bible"});
}

TEST_F(DeviceCeTest, ReadsTheHandheldsPropertiesAndFiltersTheEntries) {
    WriteSettings();
    fs::create_directories(Root());
    folder.WriteFile("handheld/device.ini", "ProcessorType=4\nOsVersion=5.1\nSupported=\n");
    auto device = MakeCe();
    // Both entries are added before connecting because connecting filters the list: it drops
    // entries that do not suit the handheld and redirects fonts.
    AddEntry(*device, "Reader.ini", "ini", "\\Windows").program = 1;  // no DeviceCpu
    AddEntry(*device, "Tahoma.TTF", "font", "\\My Documents");
    const std::atomic<bool> cancel{false};
    ASSERT_EQ(device->Connect(cancel), kSOk);
    EXPECT_TRUE(device->InformationRead());
    const CeDeviceInfo& info = device->DeviceInformation();
    EXPECT_EQ(info.processorType, 4u);
    EXPECT_EQ(info.osMajorVersion, 5u);
    EXPECT_EQ(info.platformName, "PocketPC");
    EXPECT_EQ(info.deviceTypeText, "Smartphone");
    EXPECT_TRUE(Logged("Possible smartphone device\n"));
    EXPECT_TRUE(Logged("\n\n CE Device Information:\n\tTotal Memory = 67108864\n"));
    EXPECT_TRUE(
        Logged("\tProcessor Type = 4\n\tPage Size = 4096\n\tMajor Version = 5\n"
               "\tMinor Version = 1\n\tPlatform Id = 3\n\tPlatform Name = 'PocketPC'\n"
               "\tDevice Type = 'Smartphone'\n\t Data Path = '\\Application Data'\n"));
    // An assertion that stops the test is needed here, since the next line reads element 0.
    ASSERT_EQ(device->EntryList().size(), 1u);  // the program suits no processor
    EXPECT_EQ(device->EntryList()[0]->destination, kFontsFolder);
}

TEST_F(DeviceCeTest, CopiesFilesReplacingOldOnesAndMakingEveryFolder) {
    auto device = ConnectedCe();
    // The old content is longer than the new, so overwriting it in place without cutting the file
    // would leave a tail and fail the comparison.
    folder.WriteFile("handheld/My Documents/Old.pdb", "an older and longer version");
    FileInfo& old = AddEntry(*device, "Old.pdb", "new", "\\My Documents");
    // Three full pieces and a short one of 17 bytes exercise the end of the copy loop. The 'y' is
    // the first byte of the second piece, so a piece that is repeated or out of order shows up.
    std::string big(3 * kCopyPieceBytes + 17, 'x');
    big[kCopyPieceBytes] = 'y';
    // The trailing backslash must not be doubled in the final path, and the missing parents make
    // the device walk up until it finds a folder that exists.
    FileInfo& deep = AddEntry(*device, "WEB.pdb", big, "\\My Documents\\Bible\\Deep\\Er\\");
    EXPECT_TRUE(device->InstallFile(old));
    EXPECT_EQ(HandheldFile("My Documents/Old.pdb"), "new");
    EXPECT_TRUE(
        Logged("The file  or directory '\\My Documents\\Old.pdb' attributes =  "
               "FILE_ATTRIBUTE_ARCHIVE'\n\n"));
    EXPECT_TRUE(device->InstallFile(deep));
    EXPECT_EQ(HandheldFile("My Documents/Bible/Deep/Er/WEB.pdb"), big);
    EXPECT_TRUE(Logged("PocketPC: '\\My Documents\\Bible\\Deep\\Er\\WEB.pdb'\n"));
    EXPECT_TRUE(Logged("Try next level up"));
    EXPECT_FALSE(log->HasErrors());
    EXPECT_TRUE(context->installedOnCe);

    // A shortcut is a small link file, its folders made as on a handheld.
    FileInfo& linked = AddEntry(*device, "Reader.exe", "exe", "\\Program Files");
    linked.shortcut = "\\Windows\\Start Menu\\Programs\\Reader.lnk";
    EXPECT_TRUE(device->InstallFile(linked));
    // The number counts the quoted target: 25 characters of path plus two quotation marks make 27.
    EXPECT_EQ(HandheldFile("Windows/Start Menu/Programs/Reader.lnk"),
              "27#\"\\Program Files\\Reader.exe\"");

    FileInfo heading;
    heading.titleOnly = 1;
    EXPECT_FALSE(device->InstallFile(heading));
}

TEST_F(DeviceCeTest, AFailedWriteLeavesNoPartOfTheFileAndOffersTheReport) {
    auto device = ConnectedCe();
    const std::string bytes(3 * kCopyPieceBytes, 'b');
    FileInfo& entry = AddEntry(*device, "WEB.pdb", bytes);
    // The first piece fits under the limit. The second would cross it, so only half of it is
    // written: with pieces of 4990 bytes that is 4990 + 2495 = 7485, the 0x1d3d in the message,
    // out of 14970 (0x3a7a).
    faults.writeLimit = static_cast<std::int64_t>(kCopyPieceBytes + 100);  // the store is full
    EXPECT_FALSE(device->InstallFile(entry));
    EXPECT_FALSE(HandheldHas("My Documents/Bible/WEB.pdb"));
    EXPECT_TRUE(log->HasErrors());
    EXPECT_TRUE(
        Logged("'Write Failure for '\\My Documents\\Bible\\WEB.pdb' file. File size = "
               "0x3a7a, bytes written = 0x1d3d\r\n'"));
    EXPECT_EQ(boxes.Texts().back(),
              "Unable to copy files, Please check available space on your device.");
    // A failed write ends the connection, which is why the next part starts with a newly connected
    // device.
    EXPECT_FALSE(device->IsConnected());

    // A file that cannot be created: the type's message and an error.
    auto again = ConnectedCe();
    // A negative limit switches short writes off, so the refusal to create the file is the only
    // fault left.
    faults.writeLimit = -1;
    faults.createFails = true;
    FileInfo& other = AddEntry(*again, "Other.pdb", "x");
    EXPECT_FALSE(again->InstallFile(other));
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // and the box may hold more text after it.
    EXPECT_EQ(boxes.Texts().back().rfind("Unable to create  '\\My Documents\\Bible\\Other.pdb' "
                                         "file on Pocket PC  device.\n\n Please Exit the "
                                         "Kelvorander on your Pocket PC \n\n",
                                         0),
              0u);
}

TEST_F(DeviceCeTest, PathsThatWouldLeaveTheHandheldAreRefused) {
    auto device = ConnectedCe();
    // The first path climbs two levels from a folder one level deep and ends above the root; the
    // others are a host path and a path with a drive letter.
    for (const char* destination : {"\\My Documents\\..\\..", "/tmp", "C:\\Windows"}) {
        FileInfo& entry = AddEntry(*device, "Escape.pdb", "x", destination);
        // Errors are cleared in each round, otherwise the first refusal would satisfy the check
        // for the remaining paths.
        log->ClearErrorsSince(0);
        EXPECT_FALSE(device->InstallFile(entry)) << destination;
        EXPECT_TRUE(log->HasErrors()) << destination;
        EXPECT_TRUE(device->IsConnected());  // nothing was tried on the handheld
    }
    EXPECT_TRUE(Logged("would leave the handheld; the file is not installed"));
    EXPECT_FALSE(fs::exists("/tmp/Escape.pdb"));
}

TEST_F(DeviceCeTest, ProgramsGoToTheApplicationManagerAsAnArgumentList) {
    // The script writes each argument it receives on a line of its own into a file beside itself.
    folder.WriteFile("appmgr.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" >\"$(dirname \"$0\")/args\"\n");
    ::chmod(folder.HostPath("appmgr.sh").c_str(), 0755);
    // The first test spells the hive in full and uses the Windows key; here the short hive name
    // and the Windows NT key must lead to the application manager as well.
    WriteSettings(
        "[HKLM\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\App Paths\\CEAPPMGR.EXE]\n"
        "@=REG_SZ:" +
        folder.HostPath("appmgr.sh").string() + "\n");
    auto device = ConnectedCe();
    FileInfo& program = AddEntry(*device, "Reader $(x) 'a'.ini", "ini");
    program.program = 1;
    EXPECT_TRUE(device->InstallFile(program));
    // One line with the name unchanged shows that the path arrived as a single argument, with no
    // shell splitting it or expanding $(x). Reading it at once also requires that the installation
    // waits for the script.
    EXPECT_EQ(folder.ReadFile("args"), folder.HostPath("Reader $(x) 'a'.ini").string() + "\n");

    // The file does exist on the desktop, so the refusal comes from the quotation mark in its name
    // and not from a failed lookup.
    FileInfo& quoted = AddEntry(*device, "Bad\".ini", "ini");
    quoted.package = 1;
    EXPECT_FALSE(device->InstallFile(quoted));
    EXPECT_TRUE(Logged("holds quotes or control characters"));
    FileInfo missing;
    missing.name = "Gone.ini";
    missing.program = 1;
    EXPECT_FALSE(device->InstallFile(missing));
    EXPECT_EQ(boxes.Texts().back(),
              "Cannot locate the file:  " + folder.Host().string() + "/Gone.ini");
}

TEST_F(DeviceCeTest, WithoutAnApplicationManagerAPackageCannotBeLocated) {
    auto device = ConnectedCe();
    FileInfo& package = AddEntry(*device, "Reader.ini", "ini");
    package.package = 1;
    EXPECT_FALSE(device->InstallFile(package));
    // The package file itself is present; the box names the application manager because that is
    // what could not be found.
    EXPECT_EQ(boxes.Texts().back(), "Cannot locate the file:  CEAPPMGR.EXE");
    EXPECT_TRUE(log->HasErrors());
    EXPECT_TRUE(Logged("no application manager is named in the desktop settings"));
}

TEST_F(DeviceCeTest, TheReaderIsAskedToCloseAndAFailedHelperCopyKeepsTheConnection) {
    auto device = ConnectedCe();
    EXPECT_TRUE(device->StopReader());
    ASSERT_EQ(reader.asked.size(), 1u);
    EXPECT_EQ(reader.asked[0], Root().string() + "|Kelvorander_ce30_arm.exe");
    EXPECT_TRUE(Logged("is not in the installer's folder"));

    // The library is found although its name is in mixed case, and it is stored on the handheld
    // under a lower-case name.
    folder.WriteFile("ItsUtils.DLL", "helper");
    EXPECT_TRUE(device->StopReader());
    EXPECT_EQ(HandheldFile("Windows/itsutils.dll"), "helper");

    faults.createFails = true;
    EXPECT_TRUE(device->StopReader());
    // Each of the three calls asked the reader to close, whether the helper was absent, copied or
    // could not be created. A failed helper copy is only a warning, unlike a failed copy of an
    // installed file.
    EXPECT_EQ(reader.asked.size(), 3u);
    EXPECT_TRUE(device->IsConnected());
    EXPECT_FALSE(log->HasErrors());
    EXPECT_TRUE(Logged("Warning: the reader's helper library was not copied"));
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
}  // namespace kel::installer
