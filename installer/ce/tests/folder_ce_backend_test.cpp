/*
 * Runs FolderCeBackend against a temporary folder on the real file system and checks both the
 * answers and the files left behind. Most tests lay out folders through root, take a connected
 * backend from the fixture and then call it with device paths; the connection test builds its own
 * backend in order to see the waiting state. The fixture's reader and notes collect what the
 * backend sends out, so they can be compared afterwards.
 */
#include "installer/ce/folder_ce_backend.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "installer/ce/tests/recording_reader.h"
#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

// Only a view of the text: the characters must live as long as the span is used.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class FolderCeBackendTest : public ::testing::Test {
protected:
    // The backend keeps a pointer to reader and a callback that writes to notes, both members of
    // the fixture, so it must not outlive the test.
    FolderCeBackend Connected() {
        FolderCeBackend backend(root.Host(), DefaultDeviceProfile(1), &reader,
                                [this](std::string_view note) { notes.emplace_back(note); });
        EXPECT_EQ(backend.BeginConnect(), kSOk);
        EXPECT_EQ(backend.ConnectionResult(), kSOk);
        return backend;
    }
    platform::TempDeviceRoot root;
    testing::RecordingReader reader;
    std::vector<std::string> notes;
};

TEST_F(FolderCeBackendTest, ConnectingWaitsForTheRootToBeThereAndWritable) {
    const auto missing = root.HostPath("card");
    // A null reader and an empty note function are valid arguments.
    FolderCeBackend backend(missing, DefaultDeviceProfile(1), nullptr, {});
    EXPECT_EQ(backend.BeginConnect(), kSOk);
    EXPECT_EQ(backend.ConnectionResult(), std::nullopt);
    EXPECT_EQ(backend.GetFileAttributes("\\"), kInvalidAttributes);  // nothing works meanwhile
    EXPECT_EQ(backend.RapiError().code, kErrorDeviceNotConnected);
    root.MakeFolder("card");
    ::chmod(missing.c_str(), 0555);
    if (::access(missing.c_str(), W_OK) != 0) {  // (a test run as root writes anywhere)
        EXPECT_EQ(backend.ConnectionResult(), std::nullopt);
    }
    ::chmod(missing.c_str(), 0755);
    // The same backend connects without a new BeginConnect: polling alone picks up the change of
    // mode.
    EXPECT_EQ(backend.ConnectionResult(), kSOk);
    EXPECT_EQ(backend.GetFileAttributes("\\"), kAttrDirectory);
    backend.EndConnection();
    EXPECT_FALSE(backend.CreateDirectory("\\x"));
}

TEST_F(FolderCeBackendTest, StorageCardsCarryTheCardMark) {
    root.MakeFolder("My Documents");
    root.MakeFolder("Storage Card");
    root.MakeFolder("storage card2");
    root.WriteFile("Storage Card3", "a file, not a card");
    auto backend = Connected();
    const auto folders = backend.FindRootFolders();
    // The plain file "Storage Card3" is left out although its name looks like a card's.
    ASSERT_EQ(folders.size(), 3u);
    // The order is by bytes: "My Documents", then "Storage Card", then "storage card2", since 'S'
    // sorts before 's'.
    EXPECT_EQ(folders[0].name, "My Documents");
    EXPECT_EQ(folders[0].attributes, kAttrDirectory);
    EXPECT_EQ(folders[1].name, "Storage Card");
    EXPECT_EQ(folders[1].attributes, kAttrStorageCard);
    EXPECT_EQ(folders[2].attributes, kAttrStorageCard);

    // A cards.txt names the cards instead.
    root.WriteFile("cards.txt", "My Documents\n");
    // The file was written after connecting, so this also shows that the cards are looked up at
    // each listing. "Storage Card" loses its mark because the list does not name it.
    const auto listed = backend.FindRootFolders();
    EXPECT_EQ(listed[0].attributes, kAttrStorageCard);
    EXPECT_EQ(listed[1].attributes, kAttrDirectory);
}

TEST_F(FolderCeBackendTest, FilesAndFoldersStayInsideTheRootWhateverTheCase) {
    root.MakeFolder("My Documents");
    auto backend = Connected();
    EXPECT_TRUE(backend.CreateDirectory("\\my documents\\Bible"));
    EXPECT_FALSE(backend.CreateDirectory("\\My Documents\\Bible"));  // there already
    EXPECT_FALSE(backend.CreateDirectory("\\a\\b"));                 // one level only
    // The parent "\a" is missing, which is ENOENT and so 2.
    EXPECT_EQ(backend.LastError().code, 2u);
    EXPECT_FALSE(backend.CreateDirectory("\\..\\outside"));
    auto file = backend.CreateFile("\\MY DOCUMENTS\\BIBLE\\WEB.pdb");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->Write(Bytes("bible")), 5u);
    EXPECT_TRUE(file->Close());
    // The file landed in the folders as first spelled, "My Documents/Bible", though the device
    // path was in capitals; only the new last name keeps the caller's spelling.
    EXPECT_EQ(root.ReadFile("My Documents/Bible/WEB.pdb"), "bible");
    EXPECT_EQ(backend.GetFileAttributes("\\My Documents\\Bible\\web.pdb"), kAttrArchive);
    EXPECT_EQ(backend.CreateFile("\\My Documents\\..\\..\\etc\\x"), nullptr);
    EXPECT_EQ(backend.CreateFile("\\My Documents\\Bible"), nullptr);  // a folder
    EXPECT_TRUE(backend.DeleteFile("\\my documents\\bible\\WEB.PDB"));
    EXPECT_FALSE(backend.DeleteFile("\\My Documents\\Bible\\WEB.pdb"));
    EXPECT_FALSE(backend.DeleteFile("\\My Documents"));

    EXPECT_TRUE(backend.CreateShortcut("\\My Documents\\Reader.lnk", "\"\\Program Files\\r.exe\""));
    // 22 is the 20 characters of the path and its two quotes.
    EXPECT_EQ(root.ReadFile("My Documents/Reader.lnk"), "22#\"\\Program Files\\r.exe\"");
    EXPECT_FALSE(backend.CreateShortcut("\\No Folder\\Reader.lnk", "\"x\""));
}

TEST_F(FolderCeBackendTest, ThePropertiesComeFromDeviceIniOverTheDefaults) {
    root.WriteFile("Device.INI",
                   "; a handheld of the tests\n[Device]\nprocessortype=0x6A1\nOsVersion=5.1\n"
                   "PlatformName=Caf\xc3\xa9\nSupported=\nTotalMemory=12\nbroken\nPageSize=many\n");
    auto backend = Connected();
    EXPECT_EQ(backend.GetSystemInfo().processorType, 0x6A1u);
    EXPECT_EQ(backend.GetSystemInfo().pageSize, 4096u);  // the default: its line did not read
    CeVersion version;
    ASSERT_TRUE(backend.GetVersion(version));
    EXPECT_EQ(version.major, 5u);
    EXPECT_EQ(version.minor, 1u);
    EXPECT_EQ(version.platformId, 3u);
    CeMemoryStatus memory;
    ASSERT_TRUE(backend.GlobalMemoryStatus(memory));
    EXPECT_EQ(memory.totalPhysical, 12u);
    // Not set in the file, so the default stays: 0x2000000 is 33554432.
    EXPECT_EQ(memory.availablePhysical, 0x2000000u);
    EXPECT_TRUE(backend.RegistryKeyExists("Platform"));
    EXPECT_TRUE(backend.RegistryKeyExists("SOFTWARE\\APPS"));
    EXPECT_TRUE(backend.RegistryKeyExists("Software\\Apps\\Microsoft Application Installer"));
    EXPECT_FALSE(backend.RegistryKeyExists("SOFTWARE\\Other"));
    // The file holds é as the UTF-8 bytes C3 A9; the backend gives the single Windows-1252 byte
    // E9.
    EXPECT_EQ(backend.RegistryString("platform", "name"), "Caf\xe9");
    // An empty string, not nullopt: the file sets the value to nothing, and the key still has it.
    EXPECT_EQ(
        backend.RegistryString("SOFTWARE\\Apps\\Microsoft Application Installer", "Supported"), "");
    EXPECT_EQ(backend.SpecialFolderPath(kFolderAppData), "\\Application Data");
    EXPECT_EQ(notes, (std::vector<std::string>{"device.ini line 8 is not used: broken",
                                               "device.ini line 9 is not used: PageSize=many"}));

    const DeviceProfile smartphone = DefaultDeviceProfile(4);
    EXPECT_EQ(smartphone.platformName, "SmartPhone");
    EXPECT_EQ(smartphone.supported, "");
}

TEST_F(FolderCeBackendTest, TheHelperAsksTheReaderOnTheRootToClose) {
    auto backend = Connected();
    // Four zero bytes, two bytes for each of the 24 characters of the name, and a two-byte
    // terminator: 54 bytes in all.
    std::vector<std::uint8_t> input(4, 0);
    for (const char c : std::string_view(kReaderProgram)) {
        input.push_back(static_cast<std::uint8_t>(c));
        input.push_back(0);
    }
    input.insert(input.end(), {0, 0});
    EXPECT_EQ(backend.Invoke("\\windows\\itsutils.dll", kTerminateFunction, input), kSOk);
    ASSERT_EQ(reader.asked.size(), 1u);
    EXPECT_EQ(reader.asked[0], root.Host().string() + "|" + kReaderProgram);
    // The recorder still notes the request but answers false, which Invoke turns into kEFail.
    reader.running = false;
    EXPECT_EQ(backend.Invoke(kHelperLibrary, kTerminateFunction, input), kEFail);
    // Another function, a buffer without its zero or its terminator: nothing is asked.
    EXPECT_EQ(backend.Invoke(kHelperLibrary, "Other", input), kENotImplemented);
    input[0] = 1;
    EXPECT_EQ(backend.Invoke(kHelperLibrary, kTerminateFunction, input), kEFail);
    // The leading zero is restored so that the missing terminator is the only reason for the next
    // failure.
    input[0] = 0;
    input.resize(input.size() - 2);
    EXPECT_EQ(backend.Invoke(kHelperLibrary, kTerminateFunction, input), kEFail);
    // Only the first two calls got as far as the reader.
    EXPECT_EQ(reader.asked.size(), 2u);
}

}  // namespace
}  // namespace kel::installer
