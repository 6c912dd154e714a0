/*
 * Checks how device paths, with either slash and in any letter case, become host paths below the
 * current root, and how the file functions work on top of that. Tests that touch files first
 * create a TempDeviceRoot, which makes a fresh folder the process's root. They mostly arrange
 * files through its helpers in exact host spelling and then reach them through device paths.
 */
#include "platform/device_root.h"

#include <gtest/gtest.h>

#include "platform/device_file.h"
#include "platform/testing/temp_device_root.h"

namespace kel::platform {
namespace {

TEST(SplitDevicePath, AcceptsBothSeparatorsAndRefusesParentFolders) {
    // Leading and doubled separators give no empty components.
    EXPECT_EQ(SplitDevicePath("\\My Documents/Bible\\\\kjv.pdb"),
              (std::vector<std::string>{"My Documents", "Bible", "kjv.pdb"}));
    EXPECT_EQ(SplitDevicePath("./a/./b"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(SplitDevicePath("\\My Documents\\..\\..\\etc\\passwd"));
    // The empty path is valid and has no components, unlike a refused path, which gives no value
    // at all.
    EXPECT_EQ(SplitDevicePath(""), std::vector<std::string>{});
}

TEST(DeviceRoot, FindsEachComponentWithoutRegardToCase) {
    TempDeviceRoot root;
    root.WriteFile("My Documents/Bible/KJV.pdb", "x");
    const auto found = CurrentDeviceRoot().FindExisting("\\my documents\\BIBLE\\kjv.PDB");
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, root.HostPath("My Documents/Bible/KJV.pdb"));
    EXPECT_TRUE(FileExists("/My Documents/Bible/kjv.pdb"));
    EXPECT_FALSE(FileExists("\\My Documents\\Bible"));  // a folder is not a file
    EXPECT_FALSE(FileExists("\\My Documents\\Bible\\other.pdb"));
}

TEST(DeviceRoot, NothingLeavesTheRoot) {
    TempDeviceRoot root;
    root.WriteFile("inside.txt", "x");
    // The file does exist in the root, so it is the ".." that is refused, not a missing name.
    EXPECT_FALSE(CurrentDeviceRoot().FindExisting("\\..\\inside.txt"));
    EXPECT_FALSE(CurrentDeviceRoot().MapForCreate("..\\outside.txt"));
    // One folder down and two up would end above the root.
    EXPECT_FALSE(File::Create("\\a\\..\\..\\x").IsOpen());
}

TEST(DeviceRoot, CreateKeepsTheSpellingOfAnExistingFile) {
    TempDeviceRoot root;
    root.WriteFile("Data/Notes.pdb", "old");
    const auto mapped = CurrentDeviceRoot().MapForCreate("\\data\\NOTES.PDB");
    ASSERT_TRUE(mapped);
    // Folder and file both keep their spelling on disk; otherwise a host that tells case apart
    // would get a second file beside the old one.
    EXPECT_EQ(*mapped, root.HostPath("Data/Notes.pdb"));
    EXPECT_FALSE(CurrentDeviceRoot().MapForCreate("\\missing\\file.pdb"));
}

TEST(DeviceRoot, StorageCardsAreTheCardFoldersInNameOrder) {
    TempDeviceRoot root;
    root.MakeFolder("Storage Card2");
    root.MakeFolder("storage card");
    root.MakeFolder("My Documents");
    root.WriteFile("Storage Card File", "not a folder");
    // The prefix is matched in any case, but the order is by byte: 'S' (0x53) comes before 's'
    // (0x73). A case-blind sort would put "storage card" first. The plain file is left out.
    EXPECT_EQ(CurrentDeviceRoot().StorageCards(),
              (std::vector<std::string>{"Storage Card2", "storage card"}));
}

TEST(DeviceRoot, CardsFileListsTheCards) {
    TempDeviceRoot root;
    root.MakeFolder("Storage Card");
    root.WriteFile("cards.txt", "SD Card\r\nCF\n\n");
    // The list in cards.txt takes the place of the folder search, so "Storage Card" is missing.
    // Carriage returns and the blank line are dropped, and the names are sorted.
    EXPECT_EQ(CurrentDeviceRoot().StorageCards(), (std::vector<std::string>{"CF", "SD Card"}));
}

TEST(DeviceRoot, TakeRootOption) {
    std::vector<std::string> args{"pdb", "--root", "/tmp/x", "file"};
    EXPECT_EQ(TakeRootOption(args), std::filesystem::path("/tmp/x"));
    // The option and its value are both removed, and the other arguments keep their order.
    EXPECT_EQ(args, (std::vector<std::string>{"pdb", "file"}));
    std::vector<std::string> joined{"--root=/r", "a"};
    EXPECT_EQ(TakeRootOption(joined), std::filesystem::path("/r"));
    std::vector<std::string> none{"a"};
    EXPECT_FALSE(TakeRootOption(none));
}

TEST(DeviceFile, PositionalReadsAndWrites) {
    TempDeviceRoot root;
    File file = File::Create("\\f.bin");
    ASSERT_TRUE(file.IsOpen());
    const std::uint8_t data[] = {1, 2, 3, 4, 5};
    EXPECT_TRUE(file.WriteAt(2, data));
    // Writing 5 bytes at offset 2 of an empty file makes 7, so the first data byte is read back at
    // index 2.
    EXPECT_EQ(file.Size(), 7u);
    std::uint8_t back[10] = {};
    EXPECT_EQ(file.ReadAt(0, back), 7u);  // short at the end of the file
    EXPECT_EQ(back[2], 1);
    // Only 3 bytes remain from offset 4, so an exact read of 4 fails.
    EXPECT_FALSE(file.ReadExactAt(4, std::span(back, 4)));
    EXPECT_TRUE(file.Truncate(3));
    EXPECT_EQ(file.Size(), 3u);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_FALSE(File::OpenExisting("\\missing.bin", FileAccess::kRead).IsOpen());
}

TEST(DeviceFile, FoldersAndReplace) {
    TempDeviceRoot root;
    EXPECT_TRUE(CreateFolders("\\My Documents\\Bible\\"));
    EXPECT_TRUE(FolderExists("\\my documents\\bible"));
    root.WriteFile("My Documents/Bible/a.tmp", "new");
    root.WriteFile("My Documents/Bible/a.pdb", "old");
    // A.PDB finds the existing a.pdb, so the folder ends up with one entry in the old spelling.
    EXPECT_TRUE(ReplaceFile("\\My Documents\\Bible\\a.tmp", "\\My Documents\\Bible\\A.PDB"));
    EXPECT_EQ(root.ReadFile("My Documents/Bible/a.pdb"), "new");
    EXPECT_FALSE(FileExists("\\My Documents\\Bible\\a.tmp"));
    const auto entries = ListFolder("\\My Documents\\Bible");
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "a.pdb");
    EXPECT_EQ(entries[0].size, 3u);
    EXPECT_EQ(ReadFilePrefix("\\My Documents\\Bible\\a.pdb", 2), "ne");
    EXPECT_TRUE(DeleteDeviceFile("\\My Documents\\Bible\\a.pdb"));
    // A missing file gives no value rather than an empty prefix.
    EXPECT_FALSE(ReadFilePrefix("\\My Documents\\Bible\\a.pdb", 2));
}

}  // namespace
}  // namespace kel::platform
