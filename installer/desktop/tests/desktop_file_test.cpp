/*
 * Tests the desktop file helpers against a temporary folder: finding files whose names differ in
 * case, turning catalogue names into host paths, and reading a file piece by piece.
 */
#include "installer/desktop/desktop_file.h"

#include <gtest/gtest.h>

#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

TEST(DesktopFileTest, FindsNamesOfAnotherCaseInTheirFolder) {
    platform::TempDeviceRoot folder;
    folder.WriteFile("TamarwickBible.xml", "x");
    folder.WriteFile("Fonts/Tahoma.TTF", "y");
    // Only the first letter differs in case; the name that comes back is spelled as on disk, not
    // as asked.
    const auto host = FindHostFile(folder.HostPath("tamarwickBible.xml"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->filename(), "TamarwickBible.xml");
    EXPECT_FALSE(FindHostFile(folder.HostPath("other.xml")));

    // Folder and file both differ in case here, and the separator is a backslash.
    const auto entry = FindEntryFile(folder.Host(), "fonts\\tahoma.ttf");
    ASSERT_TRUE(entry);
    EXPECT_EQ(*entry, folder.HostPath("Fonts/Tahoma.TTF"));
    EXPECT_FALSE(FindEntryFile(folder.Host(), "Fonts"));  // a folder is no file
    EXPECT_FALSE(FindEntryFile(folder.Host(), "../x"));
}

TEST(DesktopFileTest, CatalogueNamesBecomeHostPaths) {
    EXPECT_EQ(CatalogueNameToPath("/d", "sub\\more.xml"), "/d/sub/more.xml");
    // An absolute name ignores the base folder.
    EXPECT_EQ(CatalogueNameToPath("/d", "/abs/more.xml"), "/abs/more.xml");
}

TEST(DesktopFileTest, ReadsAFileInPiecesOfExactlyTheBytesRead) {
    platform::TempDeviceRoot folder;
    std::string bytes(12000, 'a');
    bytes[5000] = '\0';  // a NUL inside does not end a piece
    folder.WriteFile("big.xml", bytes);
    std::vector<std::size_t> pieces;
    std::string copied;
    ASSERT_TRUE(ReadFileInPieces(folder.HostPath("big.xml"), 4990, [&](std::string_view piece) {
        pieces.push_back(piece.size());
        copied += piece;
    }));
    // 4990 + 4990 + 2020 = 12000: the last piece is short and is not padded. The NUL at 5000 falls
    // inside the second piece.
    EXPECT_EQ(pieces, (std::vector<std::size_t>{4990, 4990, 2020}));
    EXPECT_EQ(copied, bytes);
    EXPECT_FALSE(ReadFileInPieces(folder.HostPath("none"), 10, [](std::string_view) {}));
}

}  // namespace
}  // namespace kel::installer
