/*
 * Checks the install rules on entries built by hand: the Windows CE filter, the program tests,
 * handheld paths, the choice of a Palm queue and the install walk. The rules are called directly
 * and their results compared. The walk tests share a fixture whose callbacks record names, status
 * texts and newFile calls instead of installing, so a test can compare the order of the work. A
 * test steers where the walk stops through the fixture's failing name or a cancelled callback.
 */
#include "installer/install/install_rules.h"

#include <gtest/gtest.h>

#include "installer/log/install_log.h"
#include "platform/testing/recording_message_box_host.h"

namespace kel::installer {
namespace {

std::unique_ptr<FileInfo> Entry(std::string name, std::string destination = "\\My Documents") {
    auto entry = std::make_unique<FileInfo>();
    // The title has to be copied before the next line moves the name away.
    entry->title = name;
    entry->name = std::move(name);
    entry->destination = std::move(destination);
    return entry;
}

TEST(InstallRulesTest, TheWindowsCeFilter) {
    std::vector<std::unique_ptr<FileInfo>> entries;
    entries.push_back(Entry("Reader.ini"));
    entries[0]->program = 1;  // no DeviceCpu: suits no handheld
    entries.push_back(Entry("Reader2.ini", "\\Program Files"));
    entries[1]->program = 1;
    // This program passes: 2577 is the handheld's processor, and its version 4.20 lies below the
    // maximum of 5.
    entries[1]->processorTypes = {2577};
    entries[1]->osMaximum = 5;
    entries.push_back(Entry("WEB.pdb"));
    entries[2]->children.push_back(Entry("Tahoma.TTF"));
    entries[2]->children.push_back(Entry("Cards.pdb"));
    entries[2]->children[1]->program = 1;
    entries.push_back(Entry("sans.ttf"));
    // Mixed case matches neither spelling the filter looks for, so this entry is treated as plain
    // data.
    entries.push_back(Entry("Mixed.Ttf"));

    CeDeviceInfo info;
    info.processorType = 2577;
    info.osMajorVersion = 4;
    info.osMinorVersion = 20;
    FilterCeEntries(entries, &info, "\\Storage Card\\My Documents\\Bible");
    // Reader.ini is gone, so the positions below are one lower than above: Reader2.ini is now
    // entry 0 and WEB.pdb entry 1.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0]->name, "Reader2.ini");
    EXPECT_EQ(entries[0]->destination, "\\Program Files");  // a program keeps its folder
    EXPECT_EQ(entries[1]->destination, "\\Storage Card\\My Documents\\Bible");
    ASSERT_EQ(entries[1]->children.size(), 1u);  // its program child did not suit either
    EXPECT_EQ(entries[1]->children[0]->destination, kFontsFolder);
    EXPECT_EQ(entries[2]->destination, kFontsFolder);
    EXPECT_EQ(entries[3]->destination, "\\Storage Card\\My Documents\\Bible");  // "Ttf"

    // Without the handheld's information programs stay, and without a storage location every
    // entry keeps its folder.
    std::vector<std::unique_ptr<FileInfo>> unread;
    unread.push_back(Entry("Reader.ini", "\\Windows"));
    unread[0]->program = 1;
    FilterCeEntries(unread, nullptr, kNoStorageLocation);
    ASSERT_EQ(unread.size(), 1u);
    EXPECT_EQ(unread[0]->destination, "\\Windows");
    // A location is chosen this time, so the program moves to it like a data file.
    FilterCeEntries(unread, nullptr, "\\Card");
    EXPECT_EQ(unread[0]->destination, "\\Card");
}

TEST(InstallRulesTest, ProgramTests) {
    FileInfo entry;
    entry.processorTypes = {2577, 4};
    // Both ends belong to the range: the handheld's 4 and 20 must pass a minimum of 4.2, and its 5
    // and 0 a maximum of 5.0.
    entry.osMinimum = 4.2f;
    entry.osMaximum = 5.0f;
    entry.unsupportedDeviceTypes = {"SmartPhone"};
    CeDeviceInfo info;
    info.processorType = 4;
    info.osMajorVersion = 4;
    info.osMinorVersion = 20;
    info.deviceTypeText = "PocketPC";
    EXPECT_TRUE(PassesProgramTests(entry, info));
    // Differs from the listed SmartPhone only in case, and must still be refused.
    info.deviceTypeText = "smartphone";
    EXPECT_FALSE(PassesProgramTests(entry, info));
    // An empty type text is accepted, as the 5.0 case below shows, so from here on the results
    // turn on the version and the processor alone.
    info.deviceTypeText.clear();
    info.osMajorVersion = 3;
    EXPECT_FALSE(PassesProgramTests(entry, info));
    info.osMajorVersion = 5;
    info.osMinorVersion = 0;
    EXPECT_TRUE(PassesProgramTests(entry, info));
    info.processorType = 5;
    EXPECT_FALSE(PassesProgramTests(entry, info));
}

TEST(InstallRulesTest, HandheldPathsStayOnTheHandheld) {
    // A path may start without a separator, and both kinds may be mixed in it.
    for (const char* good : {"\\My Documents\\Bible\\WEB.pdb", "\\Storage Card\\a b.pdb",
                             "Windows\\Fonts\\x.ttf", "\\My Documents/Bible/x"}) {
        EXPECT_TRUE(IsHandheldPath(good)) << good;
    }
    // Covers "..", inside and in front, a leading '/', a drive, a lone separator, an empty path
    // and a control character. The last literal is split because b is a hexadecimal digit and
    // would otherwise become part of the \x01 escape.
    for (const char* bad :
         {"\\My Documents\\..\\..\\x", "..\\x", "/home/user/.bashrc", "C:\\Windows\\x", "\\", "",
          "\\a\x01"
          "b"}) {
        EXPECT_FALSE(IsHandheldPath(bad)) << bad;
    }
}

TEST(InstallRulesTest, WhereAPalmFileIsQueued) {
    // Both targets belong to the same user, id 7: one is the main memory, the other a card with
    // slot reference 1.
    PalmUserTarget main{"Alice", "Alice", 7, 0, false};
    PalmUserTarget card{"Alice - SD Card", "Alice", 7, 1, true};
    FileInfo plain;
    FileInfo forceMain;
    forceMain.forceMainMemory = 1;
    FileInfo forceCard;
    forceCard.forceCard = 1;
    struct Case {
        const PalmUserTarget* chosen;
        const PalmUserTarget* cardTarget;
        const FileInfo* entry;
        const PalmUserTarget* target;
        bool card;
    };
    // Each row gives the chosen target, the card target and the entry, then the expected target
    // and card flag.
    for (const Case& c : {
             Case{&main, nullptr, &plain, &main, false},
             Case{&card, &card, &plain, &card, true},
             Case{&card, &card, &forceMain, &card, false},  // the card's user, main memory
             Case{&main, &card, &forceCard, &card, true},
             Case{&main, nullptr, &forceCard, &main, false},  // no card to force it to
             Case{nullptr, &card, &plain, nullptr, false},
         }) {
        const PalmQueuePlace place = ChoosePalmQueue(c.chosen, c.cardTarget, *c.entry);
        // Pointers are compared, so the result must be the very target passed in and not an equal
        // copy.
        EXPECT_EQ(place.target, c.target);
        EXPECT_EQ(place.card, c.card);
    }
}

// Holds a walk that installs nothing. Its callbacks capture the fixture and its log pointer refers
// to a member, so the walk must not be used beyond the fixture's life.
class InstallWalkTest : public ::testing::Test {
protected:
    InstallWalkTest() : log(settings, {}, boxes, ".") {
        walk.deviceName = "Pocket PC Based Device";
        walk.deviceType = 1;
        walk.log = &log;
        walk.installFile = [this](FileInfo& entry) {
            // Recorded before the outcome is decided, so a failing file appears in the list too.
            installed.push_back(entry.name);
            return entry.name != failing;
        };
        walk.status = [this](const std::string& text) { statuses.push_back(text); };
        walk.newFile = [this] { ++newFiles; };
    }

    // settings and boxes must stay declared above log: members are built in order of declaration,
    // and the constructor of log is given both.
    InstallerSettings settings;
    platform::RecordingMessageBoxHost boxes;
    InstallLog log;
    InstallWalk walk;
    std::vector<std::string> installed;
    std::vector<std::string> statuses;
    std::string failing;
    int newFiles = 0;
};

TEST_F(InstallWalkTest, InstallsSelectedEntriesAndChildrenInOrder) {
    std::vector<std::unique_ptr<FileInfo>> entries;
    entries.push_back(Entry("a.pdb"));
    entries[0]->selected = 1;
    entries[0]->hasSelectedChildren = 1;
    // a1.pdb is left unselected and must be passed over, while a2.pdb follows its parent.
    entries[0]->children.push_back(Entry("a1.pdb"));
    entries[0]->children.push_back(Entry("a2.pdb"));
    entries[0]->children[1]->selected = 1;
    entries.push_back(Entry("skipped.pdb"));
    entries.push_back(Entry("heading"));
    entries[2]->titleOnly = 1;
    // hasSelectedChildren stays unset on purpose of the case: a selected heading at the top level
    // is followed down without it.
    entries[2]->selected = 1;
    entries[2]->children.push_back(Entry("h1.pdb"));
    entries[2]->children[0]->selected = 1;
    entries.push_back(Entry("parts.pdb"));
    // The entry itself is not selected, so p1.pdb is installed and parts.pdb is not.
    entries[3]->hasSelectedChildren = 1;
    entries[3]->children.push_back(Entry("p1.pdb"));
    entries[3]->children[0]->selected = 1;

    EXPECT_EQ(RunInstallWalk(entries, walk), WalkResult::kSucceeded);
    EXPECT_EQ(installed, (std::vector<std::string>{"a.pdb", "a2.pdb", "h1.pdb", "p1.pdb"}));
    // One call for each installed file; neither the top-level heading nor the unselected parts.pdb
    // starts one.
    EXPECT_EQ(newFiles, 4);
    EXPECT_EQ(statuses[0], "Installing a.pdb On Pocket PC Based Device To \\My Documents");
    // With type 1 the text of a top-level entry named the destination; with type 2 it leaves it
    // out. A child's text names it for both, as the last check shows.
    walk.deviceType = 2;
    installed.clear();
    statuses.clear();
    RunInstallWalk(entries, walk);
    EXPECT_EQ(statuses[0], "Installing a.pdb On Pocket PC Based Device ");
    EXPECT_EQ(statuses[1], "Installing a2.pdb On Pocket PC Based Device To \\My Documents");
}

TEST_F(InstallWalkTest, TheFirstFailureEndsTheWalk) {
    std::vector<std::unique_ptr<FileInfo>> entries;
    for (const char* name : {"a.pdb", "b.pdb", "c.pdb"}) {
        entries.push_back(Entry(name));
        entries.back()->selected = 1;
    }
    entries[1]->hasSelectedChildren = 1;
    entries[1]->children.push_back(Entry("b1.pdb"));
    entries[1]->children[0]->selected = 1;
    // b.pdb itself succeeds and its child then fails, which must keep c.pdb from being tried.
    failing = "b1.pdb";
    EXPECT_EQ(RunInstallWalk(entries, walk), WalkResult::kFailed);
    EXPECT_EQ(installed, (std::vector<std::string>{"a.pdb", "b.pdb", "b1.pdb"}));
    EXPECT_FALSE(log.HasErrors());  // the page's lines carry no error mark

    failing = "a.pdb";
    installed.clear();
    EXPECT_EQ(RunInstallWalk(entries, walk), WalkResult::kFailed);
    EXPECT_EQ(installed, std::vector<std::string>{"a.pdb"});

    // Only the top-level flags are cleared. b1.pdb is still selected, but the walk does not reach
    // it because its parent's hasSelectedChildren is 0.
    for (auto& entry : entries) {
        entry->selected = 0;
        entry->hasSelectedChildren = 0;
    }
    EXPECT_EQ(RunInstallWalk(entries, walk), WalkResult::kNothingInstalled);
}

TEST_F(InstallWalkTest, ACancelStopsBeforeTheNextFile) {
    std::vector<std::unique_ptr<FileInfo>> entries;
    for (const char* name : {"a.pdb", "b.pdb"}) {
        entries.push_back(Entry(name));
        entries.back()->selected = 1;
    }
    // Answers no before a.pdb, when nothing is recorded yet, and yes before b.pdb. The cancelled
    // walk reports kFailed although the one install call succeeded.
    walk.cancelled = [this] { return !installed.empty(); };
    EXPECT_EQ(RunInstallWalk(entries, walk), WalkResult::kFailed);
    EXPECT_EQ(installed, std::vector<std::string>{"a.pdb"});
}

}  // namespace
}  // namespace kel::installer
