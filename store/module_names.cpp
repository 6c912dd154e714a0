#include "store/module_names.h"

#include <algorithm>
#include <array>

#include "store/module_category.h"

namespace kel::module_names {
namespace {

// Creator codes of Bible text modules: the classifier's last rule lists a module with one of
// these as a Bible. "BIB6", "KJV6", "BIB8", "BIB9" and "LXX1" are among them; their companion
// files (dictionaries, fonts, indexes) are weeded out by name before this list is asked.
constexpr std::array<BibleCreator, 96> kBibleCreators{{
    {FourCharCode("BIB0"), 0}, {FourCharCode("BIB1"), 0}, {FourCharCode("BIB2"), 0},
    {FourCharCode("BIB3"), 0}, {FourCharCode("BIB4"), 0}, {FourCharCode("BIB5"), 0},
    {FourCharCode("BIB6"), 0}, {FourCharCode("BIB7"), 0}, {FourCharCode("BIB8"), 0},
    {FourCharCode("BIB9"), 0}, {FourCharCode("KJV6"), 0}, {FourCharCode("LXX1"), 0},
    {FourCharCode("KB00"), 0}, {FourCharCode("KB01"), 0}, {FourCharCode("KB02"), 0},
    {FourCharCode("KB03"), 0}, {FourCharCode("KB04"), 0}, {FourCharCode("KB05"), 0},
    {FourCharCode("KB06"), 0}, {FourCharCode("KB07"), 0}, {FourCharCode("KB08"), 0},
    {FourCharCode("KB09"), 0}, {FourCharCode("KB10"), 0}, {FourCharCode("KB11"), 0},
    {FourCharCode("KB12"), 0}, {FourCharCode("KB13"), 0}, {FourCharCode("KB14"), 0},
    {FourCharCode("KB15"), 0}, {FourCharCode("KB16"), 0}, {FourCharCode("KB17"), 0},
    {FourCharCode("KB18"), 0}, {FourCharCode("KB19"), 0}, {FourCharCode("KB20"), 0},
    {FourCharCode("KB21"), 0}, {FourCharCode("KB22"), 0}, {FourCharCode("KB23"), 0},
    {FourCharCode("KB24"), 0}, {FourCharCode("KB25"), 0}, {FourCharCode("KB26"), 0},
    {FourCharCode("KB27"), 0}, {FourCharCode("KB28"), 0}, {FourCharCode("KB29"), 0},
    {FourCharCode("KB30"), 0}, {FourCharCode("KB31"), 0}, {FourCharCode("KB32"), 0},
    {FourCharCode("KB33"), 0}, {FourCharCode("KB34"), 0}, {FourCharCode("KB35"), 0},
    {FourCharCode("KB36"), 0}, {FourCharCode("KB37"), 0}, {FourCharCode("KB38"), 0},
    {FourCharCode("KB39"), 0}, {FourCharCode("KB40"), 0}, {FourCharCode("KB41"), 0},
    {FourCharCode("KB42"), 0}, {FourCharCode("KB43"), 0}, {FourCharCode("KB44"), 0},
    {FourCharCode("KB45"), 0}, {FourCharCode("KB46"), 0}, {FourCharCode("KB47"), 0},
    {FourCharCode("KB48"), 0}, {FourCharCode("KB49"), 0}, {FourCharCode("KB50"), 0},
    {FourCharCode("KB51"), 0}, {FourCharCode("KB52"), 0}, {FourCharCode("KB53"), 0},
    {FourCharCode("KB54"), 0}, {FourCharCode("KB55"), 0}, {FourCharCode("KB56"), 0},
    {FourCharCode("KB57"), 0}, {FourCharCode("KB58"), 0}, {FourCharCode("KB59"), 0},
    {FourCharCode("KB60"), 0}, {FourCharCode("KB61"), 0}, {FourCharCode("KB62"), 0},
    {FourCharCode("KB63"), 0}, {FourCharCode("KB64"), 0}, {FourCharCode("KB65"), 0},
    {FourCharCode("KB66"), 0}, {FourCharCode("KB67"), 0}, {FourCharCode("KB68"), 0},
    {FourCharCode("KB69"), 0}, {FourCharCode("KB70"), 0}, {FourCharCode("KB71"), 0},
    {FourCharCode("KB72"), 0}, {FourCharCode("KB73"), 0}, {FourCharCode("KB74"), 0},
    {FourCharCode("KB75"), 0}, {FourCharCode("KB76"), 0}, {FourCharCode("KB77"), 0},
    {FourCharCode("KB78"), 0}, {FourCharCode("KB79"), 0}, {FourCharCode("KB80"), 0},
    {FourCharCode("KB81"), 0}, {FourCharCode("KB82"), 0}, {FourCharCode("KB83"), 0},
}};

// Titles of dictionary-like e-books: an "EBOK" module whose name contains one is a dictionary.
constexpr std::array<std::string_view, 5> kEBookDictionaryTitles{
    "Glossary", "Wordbook", "Lexicon", "PlaceNames", "Topics",
};

// Translations with a fixed display title, by their full module name.
constexpr std::array<FixedTitle, 10> kTranslationTitles{{
    {"Bible-PlainEnglish", "Plain English Bible"},
    {"Bible-PlainEnglishNT", "Plain English NT"},
    {"Bible-SimpleWords", "Simple Words Bible"},
    {"Bible-OpenText", "Open Text Bible"},
    {"Bible-CommonTongue", "Common Tongue Bible"},
    {"Bible-FieldEdition", "Field Edition Bible"},
    {"Bible-Lantern", "Lantern Bible"},
    {"Bible-Harbor", "Harbor Bible"},
    {"Bible-Meadow", "Meadow Bible"},
    {"Bible-Kestrel", "Kestrel Bible"},
}};

// Daily readings with the second product prefix that are shown by a short fixed title.
constexpr std::array<FixedTitle, 2> kDailyReadingTitles{{
    {"Daily2_Morning", "Morning"},
    {"Daily2_Evening", "Evening"},
}};

// The home screen modules of the multimedia line, one per screen size letter.
constexpr std::array<FixedTitle, 4> kScreenModuleTitles{{
    {"Glim_ScreenIntroA", "Home Screen"},
    {"Glim_ScreenIntroB", "Home Screen (small)"},
    {"Glim_ScreenIntroC", "Home Screen (large)"},
    {"Glim_ScreenIntroD", "Home Screen (short)"},
}};

// The videos and animations of the multimedia line that have a fixed title.
constexpr std::array<FixedTitle, 6> kVideoTitles{{
    {"Glim_anCreation", "Creation Story"},
    {"Glim_anExodus", "The Exodus"},
    {"Glim_anTemple", "The Temple"},
    {"Glim_vtWelcome", "Welcome Tour"},
    {"Glim_vtTabs", "Using Tabs"},
    {"Glim_vtSearch", "Searching"},
}};

// The study works of the multimedia line, shown by a fixed title.
constexpr std::array<FixedTitle, 2> kStudyWorkTitles{{
    {"Glim_OverviewsOfBooks", "Book Overviews"},
    {"Glim_IntrosOfBooks", "Book Introductions"},
}};

// The related reference works: keyed works that share one scheme of topic keys, so that an
// article of one leads to the articles of the others on the same topic.
constexpr std::array<RelatedWork, kRelatedWorkCount> kRelatedWorks{{
    {"Bible Dictionary", "Ref_BibleDictionary"},
    {"Names and Places", "Ref_NamesPlaces"},
    {"Topical Index", "Ref_TopicalIndex"},
    {"Word Studies", "Ref_WordStudies"},
    {"Handbook", "Ref_Handbook"},
    {"Encyclopedia", "Ref_Encyclopedia"},
    {"Customs", "Ref_Customs"},
    {"Atlas Notes", "Ref_AtlasNotes"},
    {"Timeline", "Ref_Timeline"},
    {"Glossary", "Ref_Glossary"},
}};

constexpr bool HasCreator(std::uint32_t creator) {
    return std::any_of(kBibleCreators.begin(), kBibleCreators.end(),
                       [creator](const BibleCreator& entry) { return entry.creator == creator; });
}

// The codes the classifier's rules name as Bible creators, and the user-file and other creators
// that must never count as Bibles.
static_assert(HasCreator(FourCharCode("BIB6")) && HasCreator(FourCharCode("KJV6")) &&
              HasCreator(FourCharCode("BIB8")) && HasCreator(FourCharCode("BIB9")) &&
              HasCreator(FourCharCode("LXX1")));
static_assert(!HasCreator(FourCharCode("BIBB")) && !HasCreator(FourCharCode("BIBK")) &&
              !HasCreator(FourCharCode("BIHI")) && !HasCreator(FourCharCode("BIBE")) &&
              !HasCreator(FourCharCode("B209")) && !HasCreator(FourCharCode("BIR0")) &&
              !HasCreator(FourCharCode("BIR9")) && !HasCreator(0));

}  // namespace

std::span<const BibleCreator> BibleCreators() { return kBibleCreators; }

bool IsBibleCreator(std::uint32_t creator) { return HasCreator(creator); }

std::span<const std::string_view> EBookDictionaryTitles() { return kEBookDictionaryTitles; }

std::span<const FixedTitle> TranslationTitles() { return kTranslationTitles; }

std::span<const FixedTitle> DailyReadingTitles() { return kDailyReadingTitles; }

std::span<const FixedTitle> ScreenModuleTitles() { return kScreenModuleTitles; }

std::span<const FixedTitle> VideoTitles() { return kVideoTitles; }

std::span<const FixedTitle> StudyWorkTitles() { return kStudyWorkTitles; }

std::span<const RelatedWork> RelatedWorks() { return kRelatedWorks; }

}  // namespace kel::module_names

namespace kel {

std::optional<std::string_view> GetRelatedWorkTitle(std::size_t i) {
    if (i >= module_names::kRelatedWorkCount) {
        return std::nullopt;
    }
    return module_names::kRelatedWorks[i].title;
}

std::optional<std::string_view> GetRelatedWorkFile(std::size_t i) {
    if (i >= module_names::kRelatedWorkCount) {
        return std::nullopt;
    }
    return module_names::kRelatedWorks[i].file;
}

std::size_t FindRelatedWork(std::string_view title) {
    for (std::size_t i = 0; i < module_names::kRelatedWorkCount; ++i) {
        if (module_names::kRelatedWorks[i].title == title) {
            return i;
        }
    }
    return module_names::kRelatedWorkCount;
}

}  // namespace kel
