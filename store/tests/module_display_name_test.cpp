/*
 * Checks how a module file name becomes a display title, along with small functions for a screen
 * size, a note-file group and a base name. For a title, path and extension go first, then prefixes
 * are dropped or a listed title is taken, signs are replaced and the result is cut to the asked
 * length. Some shortenings start only below a certain length, so one file can give different
 * titles for different limits.
 */
#include "store/module_display_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kel {
namespace {

struct Case {
    std::string_view fileName;
    std::size_t maxLength;
    std::string_view expected;
};

void ExpectTitles(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "'" << c.fileName << "' at most " << c.maxLength);
        EXPECT_EQ(ModuleDisplayName(c.fileName, c.maxLength), c.expected);
    }
}

TEST(ModuleDisplayName, BaseNameWithoutExtension) {
    const std::string longName(70, 'x');
    // Some rows hold views of temporary strings, which live until this call returns; a table
    // stored in a variable first would be left with dangling views. The name of 70 letters comes
    // back with 59 although 100 are allowed, so a cap applies apart from maxLength.
    ExpectTitles({
        {"\\My Documents\\Bible\\Genesis.pdb", 30, "Genesis"},
        {"\\Storage Card/modules/genesis.pdb", 30, "Genesis"},
        {"Acts.of.the.pdb", 30, "Acts.of.the"},
        {".pdb", 30, "Kelvorander"},
        {"", 30, "Kelvorander"},
        {"\\Folder\\", 30, "Kelvorander"},
        {longName + ".pdb", 100, "X" + std::string(58, 'x')},
        {"Genesis", 3, "Gen"},
        {"Genesis", 0, ""},
    });
}

// Below 10 the cut falls at a capital that follows a small letter, but Int and Lex do not count as
// new words: OldIntWord runs on to the W, and PlainInterlinear meets no later capital and is cut
// at 9 letters.
TEST(ModuleDisplayName, Translations) {
    ExpectTitles({
        {"Bible-PlainEnglish.pdb", 30, "Plain English Bible"},
        {"Bible-PlainEnglish.pdb", 8, "Plain En"},
        {"Bible-Unlisted.pdb", 30, "Unlisted"},
        {"Bible-PlainGreekText.pdb", 10, "PlainGreek"},
        // Below 10 characters a translation name keeps its first word.
        {"Bible-PlainGreekText.pdb", 9, "Plain"},
        {"Bible-OldIntWord.pdb", 9, "OldInt"},
        {"Bible-OldLexWord.pdb", 9, "OldLex"},
        {"Bible-PlainInterlinear.pdb", 9, "PlainInte"},
        {"Bible-NT.Plain.pdb", 9, "NT"},
        {"Bible-ABCdef.pdb", 9, "ABCdef"},  // no lower-case letter before the capitals
        {"Bible-xYz.pdb", 9, "XYz"},        // the first two characters always stay
        {"Bible-.pdb", 9, ""},              // the default name stands only for an empty file name
    });
}

// After the prefix, a code such as vt or an is dropped, or the text up to '-' if something follows
// it. Then '_' becomes a blank and '+' a point, so vTour-John_3+16 gives John 3.16.
TEST(ModuleDisplayName, MultimediaLine) {
    ExpectTitles({
        {"Glim_ScreenIntroA.pdb", 30, "Home Screen"},
        {"glim_screenintroa.pdb", 30, "Home Screen"},
        {"Glim_ScreenOther.pdb", 30, "ScreenOther"},
        {"Glim_vtWelcome.wmv", 30, "Welcome Tour"},
        {"Glim_vtIntro.wmv", 30, "Intro"},
        {"Glim_anFlood.wmv", 30, "Flood"},
        {"Glim_OverviewsOfBooks.pdb", 30, "Book Overviews"},
        {"Glim_vTour-John_3+16.wmv", 30, "John 3.16"},
        {"Glim_aClip-A+B.C.wmv", 30, "A.B"},  // cut at the first '.' before '+' becomes one
        {"GLIM_Vclip.wmv", 30, "Vclip"},
        {"Glim_vTrailing-.wmv", 30, "VTrailing-"},
        {"Glim_StudyNotes.pdb", 30, "StudyNotes"},
        {"Glim_Maps.pdb", 30, "Maps"},
        {"glim_Maps.pdb", 30, "Glim_Maps"},  // the plain prefix in exact case only
    });
}

// The _nt ending is dropped in lower case only, and the Koine name keeps it.
TEST(ModuleDisplayName, EndsAtPdAndNewTestament) {
    ExpectTitles({
        {"Genesis.PDB.bak", 30, "Genesis"},
        {"Matthew_nt.pdb", 30, "Matthew"},
        {"Matthew_NT.pdb", 30, "Matthew_NT"},
        {"KoinePlain_nt.pdb", 30, "KoinePlain_nt"},
    });
}

TEST(ModuleDisplayName, DailyReadings) {
    ExpectTitles({
        {"Daily1_Psalms.pdb", 30, "Psalms"},
        {"Daily1_ProverbsForEveryDay.pdb", 8, "Proverbs"},  // still no longer than asked
        {"Daily2_Morning.pdb", 30, "Morning"},
        {"Daily2_Other.pdb", 30, "Daily2_Other"},
        {"Daily2_Other.pdb", 8, "Daily2_O"},
    });
}

// A limit of 7 counts as short whether or not the name would fit: GreekNT has exactly 7 letters,
// yet it becomes GNT.
TEST(ModuleDisplayName, GreekTextsInShortSpace) {
    ExpectTitles({
        {"KoineGospels.pdb", 7, "Koin"},
        {"GreekNT.pdb", 7, "GNT"},
        {"GreekNT.pdb", 8, "GreekNT"},
        {"MyGreekNT.pdb", 7, "GNT"},
    });
}

// The removal comes after '+' has become '.', which is how Clip+wmv ends as Clip. It is left out
// when nothing would remain, so .avi stays.
TEST(ModuleDisplayName, DropsVideoExtensionsLeftInTheName) {
    ExpectTitles({
        {"Clip.avi.pdb", 30, "Clip"},
        {"X.WMV.pdb", 30, "X"},
        {".avi.pdb", 30, ".avi"},
        {"Glim_vA-Clip+wmv.wmv", 30, "Clip"},
    });
}

TEST(GetScreenModuleSize, SizesByName) {
    struct SizeCase {
        std::string_view name;
        bool screen;
        int width;
        int height;
    };
    for (const SizeCase& c : std::vector<SizeCase>{
             {"Glim_ScreenIntro_PPC", true, 240, 268},
             {"Glim_ScreenIntro_PALM", true, 320, 320},
             {"Glim_ScreenIntroA", true, -1, -1},  // a screen module of no fixed size
             {"Glim_screenIntro_PPC", false, -1, -1},
             {"Genesis_PPC", false, -1, -1},
         }) {
        SCOPED_TRACE(c.name);
        // The -1 shows whether the function wrote anything: a screen module without a fixed size
        // answers true and leaves both values alone.
        int width = -1;
        int height = -1;
        EXPECT_EQ(GetScreenModuleSize(c.name, &width, &height), c.screen);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    int width = -1;
    EXPECT_TRUE(GetScreenModuleSize("Glim_ScreenIntro_PPC", &width, nullptr));
    EXPECT_EQ(width, 240);
    EXPECT_TRUE(GetScreenModuleSize("Glim_ScreenIntro_PALM", nullptr, nullptr));
}

TEST(NoteFileGroupForBook, GroupsByFirstBook) {
    // The pairs stand on both sides of a step, such as 39 and 40 or 76 and 77. A book below 1 has
    // no group and gives -1.
    const std::vector<std::pair<int, int>> cases = {
        {0, -1}, {-3, -1}, {1, 0},   {2, 0},   {3, 1},   {39, 7},
        {40, 8}, {66, 11}, {67, 12}, {76, 12}, {77, 13}, {85, 13},
    };
    for (const auto& [book, group] : cases) {
        EXPECT_EQ(NoteFileGroupForBook(book), group) << "book " << book;
    }
}

TEST(BaseNameOfPath, PartAfterTheLastSeparator) {
    EXPECT_EQ(BaseNameOfPath("\\My Documents/Bible\\Gen.pdb"), "Gen.pdb");
    EXPECT_EQ(BaseNameOfPath("Gen.pdb"), "Gen.pdb");
    EXPECT_EQ(BaseNameOfPath("\\Folder\\"), "");
}

}  // namespace
}  // namespace kel
