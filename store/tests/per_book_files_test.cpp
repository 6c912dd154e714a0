/*
 * Writes small book files into a temporary device folder and reads book lists, chapter counts and
 * verse counts back through the PerBookFiles set that the fake services' verse owner holds. The
 * set looks for files once and keeps the result, so a test has to write its files before its first
 * query. The last test reaches the same set through a ModuleDocument, whose book list is then made
 * of the files present rather than of one module's own table.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/testing/temp_device_root.h"
#include "store/module_category.h"
#include "store/module_document.h"
#include "store/module_folder_list.h"
#include "store/module_path_list.h"
#include "store/per_book_files.h"
#include "store/testing/fake_services.h"
#include "store/verse_ref.h"
#include "tools/module_builder/part_file_builder.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel {
namespace {

using builder::PerBookFileBuilder;

constexpr std::string_view kFolder = "My Documents/Bible/";

class PerBookFilesTest : public ::testing::Test {
protected:
    PerBookFilesTest() {
        // Both lists are process-wide and outlive a fixture, so they are emptied before and after;
        // entries of one test could otherwise resolve names in the next.
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
        root.MakeFolder(kFolder);
    }
    ~PerBookFilesTest() override {
        ModuleFolderList::Instance().Clear();
        ModulePathList::Instance().Clear();
    }

    // One entry per chapter: {31, 25} makes a book of two chapters with 31 and 25 verses. A failed
    // ASSERT leaves just this helper, so the calling test still runs on.
    void Write(std::uint8_t book, std::vector<std::uint8_t> verseCounts) const {
        PerBookFileBuilder file;
        file.book = book;
        file.verseCounts = std::move(verseCounts);
        ASSERT_TRUE(file.Write("\\My Documents\\Bible\\")) << int{book};
    }

    platform::TempDeviceRoot root;
    FakeServices services;
    // Bound to an object inside services, so services must stay declared above it.
    PerBookFiles& files = services.verseOwner.PerBookFileSet();
};

TEST_F(PerBookFilesTest, TheRowsAreTheFixedTable) {
    const auto rows = PerBookFiles::Rows();
    ASSERT_EQ(rows.size(), 56u);
    EXPECT_EQ(rows.front().abbreviation, "Gen");
    EXPECT_EQ(rows.back().abbreviation, "Add");
    // With 56 rows and a last book number of 69, a row's position is not its book number; go by
    // the book field.
    EXPECT_EQ(rows.back().book, 69);
    // John's file is "HB_Jnh"; Numbers has no row.
    EXPECT_EQ(builder::PerBookFileName(43), "HB_Jnh");
    EXPECT_EQ(builder::PerBookFileName(32), "HB_Jon");
    EXPECT_EQ(builder::PerBookFileName(4), "");
}

TEST_F(PerBookFilesTest, PresentFilesGiveTheBookListAndTheirOwnChapters) {
    Write(1, {31, 25});
    Write(19, {6, 12, 8});

    EXPECT_EQ(files.PerBookFileCount(), 2);
    // Positions count from 1. Position 0 and positions past the count give 0, which is no book.
    EXPECT_EQ(files.PerBookFileBookAt(0), 0);
    EXPECT_EQ(files.PerBookFileBookAt(1), 1);
    EXPECT_EQ(files.PerBookFileBookAt(2), 19);
    EXPECT_EQ(files.PerBookFileBookAt(3), 0);

    EXPECT_EQ(files.PerBookFileChapterCount(1), 2);
    EXPECT_EQ(files.PerBookFileVerseCount(1, 2), 25);
    EXPECT_EQ(files.PerBookFileChapterCount(19), 3);
    EXPECT_EQ(files.PerBookFileChapterNumberAt(19, 3), 3);
    EXPECT_EQ(files.PerBookFileChapterNumberAt(19, 4), 0);
    // A chapter past the end gives 1 verse, not 0, just as a missing book does below. Check
    // existence by the chapter count.
    EXPECT_EQ(files.PerBookFileVerseCount(19, 9), 1);
    // A book without a file.
    EXPECT_EQ(files.PerBookFileChapterCount(2), 0);
    EXPECT_EQ(files.PerBookFileChapterNumberAt(2, 1), 0);
    EXPECT_EQ(files.PerBookFileVerseCount(2, 1), 1);
    // The book's file is opened in the look-up document, which then holds it.
    EXPECT_NE(services.panes.LookupDocument().FileName().find("HB_Psa"), std::string::npos);

    EXPECT_EQ(files.PerBookFileName(19), "HB_Psa");
    // A book without a file of its own names the first present one.
    EXPECT_EQ(files.PerBookFileName(40), "HB_Gen");
}

TEST_F(PerBookFilesTest, ThePresenceScanRunsOncePerRun) {
    Write(40, {25});
    EXPECT_EQ(files.PerBookFileCount(), 1);
    Write(41, {45});
    EXPECT_EQ(files.PerBookFileCount(), 1);
    // A file named to the set is marked present by its name.
    EXPECT_EQ(files.PerBookFileBookNumber("HB_Mrk.pdb"), 41);
    EXPECT_EQ(files.PerBookFileBookNumber("Other.pdb"), 0);
    // Mark was written after the scan and joins through its name; the unknown name adds nothing,
    // so the count goes from 1 to 2.
    EXPECT_EQ(files.PerBookFileCount(), 2);
    EXPECT_EQ(files.PerBookFileBookAt(2), 41);
}

TEST_F(PerBookFilesTest, NoPresentFileNamesNothing) {
    EXPECT_EQ(files.PerBookFileCount(), 0);
    // The fallback to the first present file has nothing to fall back on here.
    EXPECT_EQ(files.PerBookFileName(1), "");
}

TEST_F(PerBookFilesTest, AFileWithoutABookTableHasNoChapters) {
    ASSERT_TRUE(builder::PdbBuilder(FourCharCode("TEXT"), FourCharCode("KJV3"))
                    .Write("\\My Documents\\Bible\\HB_Rom.pdb"));
    // The file's name alone makes it present; its contents are not needed until chapters are asked
    // for.
    EXPECT_EQ(files.PerBookFileCount(), 1);
    EXPECT_EQ(files.PerBookFileChapterCount(45), 0);
    EXPECT_EQ(files.PerBookFileVerseCount(45, 1), 1);
}

TEST_F(PerBookFilesTest, APerBookModuleTakesItsBookListFromThePresentFiles) {
    Write(1, {31, 25});
    Write(2, {22});
    ModuleDocument genesis{services};
    ASSERT_TRUE(genesis.Open("HB_Gen"));
    EXPECT_TRUE(genesis.IsPerBookFile());
    EXPECT_EQ(genesis.BookList().Kind(), VersificationKind::PerBookFiles);
    EXPECT_EQ(genesis.BookCount(), 2);
    EXPECT_EQ(genesis.BookAt(2), 2);
    EXPECT_EQ(genesis.BookList().ChaptersInBook(1), 2);
    // No book is passed, yet the 25 is that of Genesis 2, the book asked about just before.
    EXPECT_EQ(genesis.BookList().VersesInChapter(2), 25);
    EXPECT_EQ(genesis.BookList().ChaptersInBook(2), 1);

    // Freed tables are read again when asked for.
    files.FreePerBookFileCache();
    EXPECT_EQ(files.PerBookFileVerseCount(1, 1), 31);
}

}  // namespace
}  // namespace kel
