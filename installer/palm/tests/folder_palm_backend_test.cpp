/*
 * Loads a small users.ini from a temporary HotSync folder and checks what the backend lists, which
 * lines it reports as unused and where it copies queued files. The fixture's file mixes good
 * entries with faulty ones, so one load covers both. The last test writes its own file to try the
 * limit on name length.
 */
#include "installer/palm/folder_palm_backend.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

class FolderPalmBackendTest : public ::testing::Test {
protected:
    // Alice has two good slots and three refused ones, Bob has a hexadecimal id and no Folder
    // line, and Mallory's folder points outside. The file is called Users.INI to show that the
    // lookup ignores case.
    FolderPalmBackendTest() {
        desktop.WriteFile("HotSync/Users.INI",
                          "; users\n"
                          "[Alice - Home]\nId=1001\nFolder=AliceH\nSlot1=SD Card,sdig\n"
                          "Slot2=Odd card,abcd\nSlot0=Zero,sdig\nSlotX=Bad,sdig\nSlot3=NoCode\n"
                          "[Bob]\nId=0x10\nColour=blue\n"
                          "[Mallory]\nId=7\nFolder=../../outside\n");
        desktop.WriteFile("WEB.pdb", "bible");
    }
    FolderPalmBackend Loaded() {
        // The callback writes into the fixture's notes, which outlive the returned backend.
        FolderPalmBackend backend([this](std::string_view note) { notes.emplace_back(note); });
        EXPECT_TRUE(backend.Load(desktop.HostPath("HotSync")));
        return backend;
    }
    platform::TempDeviceRoot desktop;
    std::vector<std::string> notes;
};

TEST_F(FolderPalmBackendTest, ListsTheUsersAndTheirSlots) {
    auto backend = Loaded();
    // Mallory counts too, since a bad folder matters only when a file is queued.
    EXPECT_EQ(backend.GetUserCount(), 3);
    std::string name;
    ASSERT_EQ(backend.GetUser(0, name), 0);
    EXPECT_EQ(name, "Alice - Home");
    // Index 3 is one past the last of three users.
    EXPECT_NE(backend.GetUser(3, name), 0);
    std::uint32_t id = 0;
    ASSERT_EQ(backend.GetIdFromName("Bob", id), 0);
    EXPECT_EQ(id, 0x10u);
    std::int32_t count = 0;
    ASSERT_EQ(backend.SlotGetSlotCount(1001, count), 0);
    EXPECT_EQ(count, 2);
    std::vector<std::uint32_t> slots;
    ASSERT_EQ(backend.SlotGetInfo(1001, slots), 0);
    EXPECT_EQ(slots, (std::vector<std::uint32_t>{1, 2}));
    ASSERT_EQ(backend.SlotGetDisplayName(1001, 1, name), 0);
    EXPECT_EQ(name, "SD Card");
    std::uint32_t media = 0;
    ASSERT_EQ(backend.SlotGetMediaType(1001, 2, media), 0);
    // Media codes are not checked against a list; four characters of whatever kind are accepted.
    EXPECT_EQ(media, PalmCode("abcd"));
    // The Slot3 line had no comma and no code, so that slot does not exist.
    EXPECT_EQ(backend.SlotGetMediaType(1001, 3, media), kPalmNoSuchSlot);
    EXPECT_EQ(backend.SlotGetSlotCount(5, count), kPalmNoSuchUser);
    // Line numbers count from 1 and include the comment on top: Slot0 is out of range, SlotX has
    // no number, Slot3 lacks its code and Colour is an unknown key.
    EXPECT_EQ(notes, (std::vector<std::string>{"users.ini line 7 is not used: Slot0=Zero,sdig",
                                               "users.ini line 8 is not used: SlotX=Bad,sdig",
                                               "users.ini line 9 is not used: Slot3=NoCode",
                                               "users.ini line 12 is not used: Colour=blue"}));
}

TEST_F(FolderPalmBackendTest, QueueingCopiesIntoTheUsersInstallFolders) {
    auto backend = Loaded();
    const auto file = desktop.HostPath("WEB.pdb");
    EXPECT_EQ(backend.InstallFile("Alice - Home", file), 0);
    EXPECT_EQ(desktop.ReadFile("HotSync/AliceH/Install/WEB.pdb"), "bible");
    EXPECT_EQ(backend.SlotInstallFile(1001, 1, file), 0);
    EXPECT_EQ(desktop.ReadFile("HotSync/AliceH/Install/Slot1/WEB.pdb"), "bible");
    EXPECT_EQ(backend.InstallFile("Bob", file), 0);  // his folder is his name
    EXPECT_EQ(desktop.ReadFile("HotSync/Bob/Install/WEB.pdb"), "bible");
    // Part of a name is not enough; the user is "Alice - Home".
    EXPECT_EQ(backend.InstallFile("Alice", file), kPalmNoSuchUser);
    EXPECT_EQ(backend.SlotInstallFile(1001, 9, file), kPalmNoSuchSlot);
    // Refused for the folder name before a path is built from it.
    EXPECT_EQ(backend.InstallFile("Mallory", file), kPalmBadFolder);
    EXPECT_EQ(backend.InstallFile("Bob", desktop.HostPath("none.pdb")), kPalmCopyFailed);
    // A failed copy must leave nothing behind that a HotSync could pick up.
    EXPECT_FALSE(std::filesystem::exists(desktop.HostPath("HotSync/Bob/Install/none.pdb")));
    backend.Unload();
    // Bob existed a moment ago, yet the answer is that nothing is loaded, not that he is unknown.
    EXPECT_EQ(backend.InstallFile("Bob", file), kPalmNotLoaded);
    EXPECT_EQ(backend.GetUserCount(), 0);
}

TEST_F(FolderPalmBackendTest, AFolderWithoutUsersDoesNotLoadAndANameMustFit) {
    FolderPalmBackend backend;
    EXPECT_FALSE(backend.Load(desktop.HostPath("Elsewhere")));
    EXPECT_FALSE(backend.IsLoaded());
    // With no file to find, the path is the requested folder plus the standard file name.
    EXPECT_EQ(backend.MissingPath(), desktop.HostPath("Elsewhere/users.ini"));
    // One name at 128 characters, just too long once a terminator is counted, and one at 127, the
    // longest that fits. The overlong one does not stop the load or hide the user after it.
    desktop.WriteFile("Long/users.ini",
                      "[" + std::string(128, 'n') + "]\n[" + std::string(127, 'm') + "]\n");
    ASSERT_TRUE(backend.Load(desktop.HostPath("Long")));
    std::string name;
    EXPECT_EQ(backend.GetUser(0, name), kPalmNameTooLong);
    EXPECT_EQ(backend.GetUser(1, name), 0);
    EXPECT_EQ(name.size(), 127u);
}

}  // namespace
}  // namespace kel::installer
