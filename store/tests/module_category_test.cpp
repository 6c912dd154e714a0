/*
 * Checks how a module's categories follow from its file name, creator code, type word and full
 * flag; the answer is a bit mask, with 0 for no category. Each test hands a table of rows to one
 * helper, which calls the classifier once for each row. Together the tables fix which rule wins
 * when several fit: videos and results documents first, then the program's own databases, then
 * user files, and content by creator last.
 */
#include "store/module_category.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "store/module_names.h"

namespace kel {
namespace {

// The first letter lands in the highest byte: 'B' is 0x42, 'I' is 0x49 and 'K' is 0x4B.
static_assert(FourCharCode("BIBK") == 0x4249424Bu);

struct Case {
    std::string_view name;
    std::uint32_t creator;
    std::uint32_t type;
    bool full;
    std::uint32_t expected;
};

void ExpectCategories(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        // Creator and type are printed in hexadecimal, where BIB0 reads 42494230 and can be
        // matched to its letters.
        SCOPED_TRACE(::testing::Message() << "name '" << c.name << "' creator " << std::hex
                                          << c.creator << " type " << c.type << " full " << c.full);
        EXPECT_EQ(ModuleCategoryOf(c.name, c.creator, c.type, c.full), c.expected);
    }
}

constexpr std::uint32_t kResults = FourCharCode("BIR0");

// 12288 is 8192 + 4096, so a Glim_vt video carries the plain video bit 4096 as well. Creator and
// full make no difference, not even the results creator. The extension must end the name, so
// Sermon.wmv.pdb is no video.
TEST(ModuleCategoryOf, VideosGoByNameAlone) {
    ExpectCategories({
        {"Glim_vtIntro.wmv", 0, 0, true, 12288},
        {"glim_VTintro.WMV", FourCharCode("BIB0"), 0, false, 12288},
        {"Sermon.WMV", 0, 0, true, 4096},
        {"Sermon.wmv", kResults, 0, false, 4096},
        {".wmv", 0, 0, true, 0},  // too short to be a video
        {"Sermon.wmv.pdb", 0, 0, true, 0},
    });
}

// Type bits are translated, not copied: 8 gives kEBook and 262144 gives kResultsDocument. Bit 1024
// overrides the others and forces 0. A name that holds Glim_StudyNotes or Glim_AudioBible adds its
// own category, which is enough to keep type 0 from the fallback.
TEST(ModuleCategoryOf, ResultsDocumentsTakeTheirTypeBits) {
    using namespace ModuleCategory;
    // The fallback 393200 is 0x5FFF0: the bits from 16 up to 65536, and 262144. The low four bits
    // stay clear, so the user-file values 2, 4 and 8 are not part of it.
    ExpectCategories({
        {"SearchResults", kResults, 8 | 262144, true, kEBook | kResultsDocument},
        {"SearchResults", kResults, 0, true, 393200},
        {"SearchResults", kResults, 8 | 1024, true, 0},
        {"SearchResults", kResults, 1024, true, 0},  // never the "every category" fallback
        // Results documents are classified before the full check and the user-file names.
        {"note_SearchResults", kResults, 8, false, kEBook},
        {"SearchResults Glim_StudyNotes", kResults, 0, true, kStudyNotes},
        {"SearchResults Glim_AudioBible", kResults, 262144, true, kAudioBible | kResultsDocument},
        {"SearchResults glim_studynotes", kResults, 0, true, 393200},  // exact case
        {"SearchResults", kResults, 1 | 2 | 4 | 16 | 32 | 64 | 128 | 512 | 4096, true,
         kBible | kCommentary | kDictionary | kCrossReference | kDailyReading | kEBook | kMap |
             kVideo | kMultimedia},
        {"SearchResults", kResults, 16384 | 32768 | 131072, true,
         kResultsOnlyA | kResultsOnlyB | kAudioBible},
        // Bits without a category leave the result 0, which means every content category.
        {"SearchResults", kResults, 256 | 2048 | 8192 | 65536, true, 393200},
    });
}

// These rules weigh creator and name together and run before the user-file names: bkm_Kelvorander
// gives 0 with creator BIR9, yet 4 with BIBK further down.
TEST(ModuleCategoryOf, OwnDatabasesAreNeverListed) {
    ExpectCategories({
        {"note_Kelvorander", FourCharCode("BIBE"), 0, true, 0},
        {"KelvoranderPocketPCNotesChanges", FourCharCode("B209"), 0, true, 0},
        {"bkm_Kelvorander", FourCharCode("BIR9"), 0, true, 0},
        {"Genesis-Notes", FourCharCode("BIB0"), 0, true, 0},
        {"note_Genesis-NOTES", FourCharCode("BIBB"), 0, false, 0},  // "-note" in any case
        {"Kelvor+", FourCharCode("BIBB"), 0, true, 0},
        {"KelvoranderHelp", FourCharCode("EBOK"), 0, true, 0},
        {"kelvorBible", FourCharCode("BIB0"), 0, true, 16},  // "Kelvor" in exact case only
    });
}

TEST(ModuleCategoryOf, UserFilesWithFullSetOrNot) {
    for (const bool full : {true, false}) {
        ExpectCategories({
            {"note_Kelvorander.pdb", FourCharCode("BIBB"), 0, full, 2},
            {"NOTE_Mine", 0, 0, full, 2},
            {"Genesis-High", FourCharCode("BIHI"), 0, full, 8},
            {"bkm_Kelvorander", FourCharCode("BIBK"), 0, full, 4},
            {"BKM_Mine", 0, 0, full, 4},
            {"note_Genesis-High", 0, 0, full, 2},  // notes come first
            {"bkm_Genesis-High", 0, 0, full, 8},   // highlights before bookmarks
        });
    }
    // Creator BIHI alone makes no highlight file; the name must carry -High as well.
    ExpectCategories({
        {"Genesis-high", FourCharCode("BIHI"), 0, true, 0},  // "-High" in exact case only
        {"Genesis", FourCharCode("BIB0"), 0, false, 0},      // content needs full
        {"Genesis", FourCharCode("BIB0"), 0, true, 16},
    });
}

// With creator BIBB a name that fits no rule falls to 16. The program's own names are also found
// inside a longer name, as in Old Kelvor+ Backup.
TEST(ModuleCategoryOf, PersonalNotesCreatorHoldsBiblesAndDictionaries) {
    const std::uint32_t notes = FourCharCode("BIBB");
    ExpectCategories({
        {"MyStudy", notes, 0, true, 16},
        {"My_Notes", notes, 0, true, 16},  // the "_Note" rule is for other creators
        {"Bible Dictionary", notes, 0, true, 64},
        {"Glossary of Terms", notes, 0, true, 64},
        {"glossary", notes, 0, true, 16},
        {"Old Kelvor+ Backup", notes, 0, true, 0},
        {"MyKelvorander", notes, 0, true, 0},
        {"R351Data", notes, 0, true, 0},
        {"DebugLog", notes, 0, true, 0},
    });
}

// The name rule beats even a creator with a fixed category: Maps gives 512 with BBMP, but
// Maps_Notes gives 0. The underscore is needed, since Notes with creator J101 keeps its 32.
TEST(ModuleCategoryOf, OtherCreatorsDropNoteNames) {
    ExpectCategories({
        {"Genesis_Notes", FourCharCode("BIB0"), 0, true, 0},
        {"genesis_NOTE", FourCharCode("KB00"), 0, true, 0},
        {"Maps_Notes", FourCharCode("BBMP"), 0, true, 0},
    });
}

TEST(ModuleCategoryOf, BibleCreatorsDropTheirCompanionFiles) {
    ExpectCategories({
        {"HebrewDict", FourCharCode("BIB6"), 0, true, 0},
        {"Lexicon", FourCharCode("BIB6"), 0, true, 16},
        {"GreekDict", FourCharCode("KJV6"), 0, true, 0},
        {"SymbolFont", FourCharCode("BIB8"), 0, true, 0},
        {"HebrewDict", FourCharCode("BIB8"), 0, true, 16},  // "Dict" only for BIB6 and KJV6
        {"Word index", FourCharCode("BIB9"), 0, true, 0},
        {"Psalms", FourCharCode("BIB9"), 0, true, 16},
        {"index", FourCharCode("LXX1"), 0, true, 0},
        {"Index", FourCharCode("LXX1"), 0, true, 16},  // exact case
    });
}

// The commentary words are tried before index, so Commentary index gives 32 while Word index gives
// 0.
TEST(ModuleCategoryOf, BiblesWithCommentaries) {
    const std::uint32_t creator = FourCharCode("KJV3");
    ExpectCategories({
        {"Kestrivan on Romans", creator, 0, true, 32},
        {"HB_Genesis", creator, 0, true, 32},
        {"Commentary index", creator, 0, true, 32},
        {"Word index", creator, 0, true, 0},
        {"PlainText", creator, 0, true, 16},
    });
}

// Dictionary words are tried before commentary words, so Dictionary Comments gives 64 and not 32.
// A name that fits no rule is a plain e-book, 128.
TEST(ModuleCategoryOf, EBooks) {
    const std::uint32_t creator = FourCharCode("EBOK");
    ExpectCategories({
        {"Pub_Atlas", creator, 0, true, 0},
        {"pub_Atlas", creator, 0, true, 128},  // the publisher prefix in exact case
        {"Bible Dictionary", creator, 0, true, 64},
        {"PlaceNames", creator, 0, true, 64},
        {"Wordbook", creator, 0, true, 64},
        {"Dictionary Comments", creator, 0, true, 64},
        {"Comments on Acts", creator, 0, true, 32},
        {"DailyLight", creator, 0, true, 256},
        {"MyYEARPLAN", creator, 0, true, 256},
        {"Adventures", creator, 0, true, 128},
    });
}

TEST(ModuleCategoryOf, FixedCreatorsAndTheBibleList) {
    ExpectCategories({
        {"Maps", FourCharCode("BBMP"), 0, true, 512},
        {"Refs", FourCharCode("BB15"), 0, true, 1024},
        {"Notes", FourCharCode("J101"), 0, true, 32},
        {"Anything", FourCharCode("KB83"), 0, true, 16},
        {"Anything", FourCharCode("ABCD"), 0, true, 0},
        {"Anything", 0, 0, true, 0},
        {"Genesis-Book", FourCharCode("BIBK"), 0, true, 0},
    });
}

TEST(ModuleNames, BibleCreatorList) {
    const auto creators = module_names::BibleCreators();
    // The count is fixed here, so a change to the list means changing 96 too. The loops then
    // compare each pair once, 96 * 95 / 2 = 4560 of them.
    EXPECT_EQ(creators.size(), 96u);
    for (std::size_t i = 0; i < creators.size(); ++i) {
        for (std::size_t j = i + 1; j < creators.size(); ++j) {
            EXPECT_NE(creators[i].creator, creators[j].creator) << i << " and " << j;
        }
    }
}

}  // namespace
}  // namespace kel
