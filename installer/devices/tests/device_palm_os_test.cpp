/*
 * Drives the Palm OS device over a folder back-end, from finding the HotSync folder to queueing
 * files for its users. The fixture writes settings that point to a HotSync folder, each test
 * describes the users in users.ini, and the device turns them into targets while it is built, so
 * the users must be written first. Results are read from the target list, the log and the files
 * under each user's Install folder.
 */
#include "installer/devices/device_palm_os.h"

#include <gtest/gtest.h>

#include "installer/desktop/installer_strings.h"
#include "installer/palm/folder_palm_backend.h"
#include "installer/wizard/tests/wizard_fixture.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

class DevicePalmOsTest : public ::testing::Test, public testing::WizardFixture {
protected:
    // No users.ini is written here, so a test that does not add one gets a desktop whose libraries
    // cannot be loaded.
    DevicePalmOsTest() {
        folder.WriteFile("desktop.ini",
                         "[HKCU\\Software\\U.S. Robotics\\Pilot Desktop\\Core]\nPath=REG_SZ:" +
                             folder.HostPath("HotSync").string() + "\n");
        folder.WriteFile("WEB.pdb", "bible");
    }
    void WriteUsers(const std::string& users) { folder.WriteFile("HotSync/users.ini", users); }
    std::unique_ptr<CDevicePalmOs> MakePalm() {
        return std::make_unique<CDevicePalmOs>(*context, std::make_unique<FolderPalmBackend>(),
                                               folder.HostPath("desktop.ini"));
    }
    // The entry stays with the test and is passed to InstallFile directly, without joining the
    // device's list. The default name matches the file written by the constructor; any other name
    // stands for a missing file unless the test writes it.
    static std::unique_ptr<FileInfo> Entry(const std::string& name = "WEB.pdb") {
        auto entry = std::make_unique<FileInfo>();
        entry->name = name;
        entry->title = name;
        return entry;
    }
    std::string Log() const { return folder.ReadFile("Tamarwick_log.txt"); }
    bool Queued(const std::string& relative) const {
        return fs::exists(folder.HostPath("HotSync/" + relative));
    }
};

TEST_F(DevicePalmOsTest, FindsTheHotSyncFolderStepByStepAndLoadsNothingFromTheCurrentFolder) {
    // The HotSync folder has no users.ini; the current folder has one, which is not loaded.
    folder.WriteFile("users.ini", "[Mallory]\nId=1\n");
    auto device = MakePalm();
    EXPECT_FALSE(device->IsAvailable());
    const std::string written = Log();
    // The log names each level of the key as it is found, down to the Path value, so the text
    // shows how far a search came.
    EXPECT_NE(written.find("\nHotSync Found Software \nHotSync Found U.S. Robotics \nHotSync Found "
                           "Pilot Desktop \nHotSync Found Core \nHotSync Found Path "),
              std::string::npos);
    EXPECT_NE(written.find("\nCould not find: " + folder.HostPath("HotSync/users.ini").string()),
              std::string::npos);
    EXPECT_NE(written.find("Nothing is loaded from the current folder\n"), std::string::npos);
    EXPECT_EQ(written.find("LoadDLL ok"), std::string::npos);

    // Without the key the search stops where it came.
    folder.WriteFile("desktop.ini", "[HKCU\\Software\\U.S. Robotics]\n");
    auto none = MakePalm();
    EXPECT_FALSE(none->IsAvailable());
}

TEST_F(DevicePalmOsTest, OneUserWithoutACardIsChosenAtOnceAndGetsNoUserPage) {
    WriteUsers("[Alice]\nId=7\n");
    auto device = MakePalm();
    ASSERT_TRUE(device->IsAvailable());
    // Unlike a Windows CE handheld, the device counts as connected once the libraries are loaded,
    // with no call to Connect.
    EXPECT_TRUE(device->IsConnected());
    EXPECT_EQ(device->Type(), kDevicePalmOs);
    EXPECT_EQ(device->DisplayName(), "Palm OS Based Device");
    ASSERT_EQ(device->Targets().size(), 1u);
    EXPECT_EQ(device->ChosenTarget(), device->Targets()[0].get());
    EXPECT_NE(Log().find("\nLoadDLL ok \n"), std::string::npos);
    device->ReceiveEntry(std::make_unique<FileInfo>());
    device->AddPages(pages);
    EXPECT_EQ(testing::Titles(device->PageList()),
              (std::vector<std::string>{"products", "install"}));
}

TEST_F(DevicePalmOsTest, AUserWithAnSdCardIsTwoTargets) {
    WriteUsers(
        "[Alice - Home]\nId=7\nSlot1=SD Card,sdig\nSlot2=Other,abcd\n[Bob]\nId=8\n"
        "Slot4=Stick,mstk\n");
    auto device = MakePalm();
    // Alice gives her main memory and the 'sdig' card, Bob his main memory and the 'mstk' card.
    // The 'abcd' slot is not an offered medium and adds nothing, which leaves four targets in the
    // order of the file.
    ASSERT_EQ(device->Targets().size(), 4u);
    const PalmUserTarget& card = *device->Targets()[1];
    // The shown name joins user and card with " - ", which the user name here contains too. The
    // user name is therefore held separately, as cutting the shown name at the first separator
    // would give just "Alice".
    EXPECT_EQ(card.name, "Alice - Home - SD Card");
    EXPECT_EQ(card.userName, "Alice - Home");
    EXPECT_TRUE(card.card);
    EXPECT_EQ(card.slotReference, 1u);
    EXPECT_EQ(device->Targets()[3]->name, "Bob - Stick");
    // With more than one target nothing is chosen in advance, and the user page appears in the
    // list below.
    EXPECT_EQ(device->ChosenTarget(), nullptr);
    device->ReceiveEntry(std::make_unique<FileInfo>());
    device->AddPages(pages);
    EXPECT_EQ(testing::Titles(device->PageList()),
              (std::vector<std::string>{"user", "products", "install"}));
}

TEST_F(DevicePalmOsTest, TheForceRulesChooseMainMemoryOrTheCard) {
    WriteUsers("[Alice - Home]\nId=7\nFolder=Alice\nSlot1=SD Card,sdig\n");
    auto device = MakePalm();
    PalmUserTarget* main = device->Targets()[0].get();
    PalmUserTarget* card = device->Targets()[1].get();
    // The card chosen: a plain entry goes to it, one forced to main memory to the user's main
    // memory (the user's own name, " - " and all).
    device->ChooseTarget(card);
    // The card target is held apart from the chosen target. It stays set when main memory is
    // chosen further down, and it is where an entry forced onto a card goes.
    device->SetPalmCardTarget(card);
    auto plain = Entry();
    EXPECT_TRUE(device->InstallFile(*plain));
    // The path uses the Folder value, "Alice", and not the user name "Alice - Home".
    EXPECT_TRUE(Queued("Alice/Install/Slot1/WEB.pdb"));
    auto forced = Entry();
    forced->forceMainMemory = 1;
    EXPECT_TRUE(device->InstallFile(*forced));
    EXPECT_TRUE(Queued("Alice/Install/WEB.pdb"));
    EXPECT_NE(Log().find("\nInstallPalmApp  0  WEB.pdb   error=0\n"), std::string::npos);

    // Main memory chosen with the card beside it: an entry forced onto a card goes there.
    fs::remove_all(folder.HostPath("HotSync/Alice"));
    device->ChooseTarget(main);
    auto onCard = Entry();
    onCard->forceCard = 1;
    EXPECT_TRUE(device->InstallFile(*onCard));
    // Alice's folder was removed before this step, so the file can only come from the entry forced
    // onto the card.
    EXPECT_TRUE(Queued("Alice/Install/Slot1/WEB.pdb"));
    EXPECT_FALSE(log->HasErrors());
}

TEST_F(DevicePalmOsTest, AFailedQueueingOrNoTargetIsAnErrorNotAHotSync) {
    WriteUsers("[Alice]\nId=7\n[Bob]\nId=8\n");
    auto device = MakePalm();
    auto entry = Entry();
    EXPECT_FALSE(device->InstallFile(*entry));  // two users, none chosen
    EXPECT_TRUE(log->HasErrors());
    EXPECT_NE(log->ErrorSummary().find("No HotSync user is chosen"), std::string::npos);
    // With a target chosen, the next failure can only be about the file that does not exist.
    device->ChooseTarget(device->Targets()[0].get());
    auto missing = Entry("Gone.pdb");
    EXPECT_FALSE(device->InstallFile(*missing));
    EXPECT_NE(log->ErrorSummary().find("Unable to queue 'Gone.pdb' for the HotSync"),
              std::string::npos);
    FileInfo heading;
    heading.titleOnly = 1;
    EXPECT_FALSE(device->InstallFile(heading));
}

TEST_F(DevicePalmOsTest, SimulationQueuesNothingAndStillAnnouncesTheHotSync) {
    WriteUsers("[Alice]\nId=7\n");
    auto device = MakePalm();
    // The mode is switched on after the device is built, so it has to be read when a file is
    // installed.
    settings.simulationMode = true;
    auto entry = Entry();
    // Simulation reports success and logs the file, although nothing reaches the Install folder.
    // The sole user was chosen automatically, so no target has to be set.
    EXPECT_TRUE(device->InstallFile(*entry));
    EXPECT_FALSE(Queued("Alice/Install/WEB.pdb"));
    EXPECT_NE(Log().find("Palm OS: WEB.pdb"), std::string::npos);
    device->AfterInstall();
    EXPECT_EQ(boxes.Texts().back(), InstallerString(kIdsPalmNextHotSync));
    EXPECT_TRUE(context->queuedForPalm);
    // Disconnecting unloads the desktop's libraries, and the device no longer counts as connected.
    device->Disconnect();
    EXPECT_FALSE(device->IsConnected());
}

}  // namespace
}  // namespace kel::installer
