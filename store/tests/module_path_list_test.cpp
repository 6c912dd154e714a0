/*
 * Checks how module folders are collected: ModulePathList finds storage cards and the folders
 * named in their BiblePath.ini, and ModuleFolderList keeps an ordered list shared through
 * Instance(). The two treat repeats differently, since the first keeps duplicates and compares
 * with case, while the second ignores case.
 */
#include "store/module_path_list.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_device_root.h"
#include "store/module_folder_list.h"

namespace kel {
namespace {

TEST(ModulePathList, ScansCardsAndTheirPathFiles) {
    platform::TempDeviceRoot root;
    // The blank line adds no folder, and carriage returns and the outer backslashes of a line do
    // not end up doubled or left in the path.
    root.WriteFile("Storage Card/BiblePath.ini", "Bible\r\n\r\n\\Docs\\Modules\\\nBible");
    root.MakeFolder("Storage Card2");
    ModulePathList list;
    list.ScanStorageCards();
    EXPECT_EQ(list.CardFolders(),
              (std::vector<std::string>{"\\Storage Card\\", "\\Storage Card2\\"}));
    EXPECT_EQ(list.IniFolders(), (std::vector<std::string>{
                                     "\\Storage Card\\Bible\\", "\\Storage Card\\Docs\\Modules\\",
                                     "\\Storage Card\\Bible\\"}));  // duplicates stay
    EXPECT_TRUE(list.HasIniFolder("\\Storage Card\\Bible\\"));
    EXPECT_FALSE(list.HasIniFolder("\\storage card\\Bible\\"));
    EXPECT_EQ(list.CardFolderAt(2), "");
    EXPECT_EQ(list.IniFolderAt(3), "");
}

TEST(ModulePathList, NoCardLeavesTheListsAlone) {
    platform::TempDeviceRoot root;
    ModulePathList list;
    list.ScanStorageCards();
    EXPECT_EQ(list.CardFolderCount(), 0u);
    EXPECT_EQ(list.IniFolderCount(), 0u);
    EXPECT_FALSE(list.ReadPathIni("\\Storage Card\\"));
}

// A line cut by the limit is not dropped: its first part is still stored as a folder.
TEST(ModulePathList, ReadsAtMostTheFirst3999Bytes) {
    platform::TempDeviceRoot root;
    std::string text(3990, 'a');
    text += "\nSecondLine";  // starts at byte 3991: eight of its bytes fit
    root.WriteFile("Storage Card/BiblePath.ini", text);
    ModulePathList list;
    ASSERT_TRUE(list.ReadPathIni("\\Storage Card\\"));
    ASSERT_EQ(list.IniFolderCount(), 2u);
    EXPECT_EQ(list.IniFolderAt(1), "\\Storage Card\\SecondLi\\");
}

TEST(ModuleFolderList, AddsOnceWithoutRegardToCaseAndPutsFirst) {
    ModuleFolderList& folders = ModuleFolderList::Instance();
    // The instance outlives this test, so it is emptied here and again at the end.
    folders.Clear();
    folders.Add("\\My Documents\\Bible\\");
    EXPECT_TRUE(folders.AddIfMissing("\\Modules\\"));
    EXPECT_FALSE(folders.AddIfMissing("\\MODULES\\"));
    // The existing entry moves to the front and takes the new spelling, so no second copy appears.
    folders.PutFirst("\\modules\\");
    EXPECT_EQ(folders.Folders(),
              (std::vector<std::string>{"\\modules\\", "\\My Documents\\Bible\\"}));
    EXPECT_EQ(folders.At(5), "");
    folders.Clear();
}

}  // namespace
}  // namespace kel
