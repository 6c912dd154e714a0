// The content names the file classifier and the display titles know: creator codes of Bible text
// modules, names of particular modules and the fixed titles some modules are shown with. They
// describe our own module library, so they live here as configuration, apart from the rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kel::module_names {

// A module name and the fixed title it is shown with.
struct FixedTitle {
    std::string_view name;
    std::string_view title;
};

// A creator code of Bible text modules. The flag word travels with each code in the table;
// nothing reads it.
struct BibleCreator {
    std::uint32_t creator;
    std::uint32_t flags;
};

// The study-notes module of the multimedia line: a results document whose name contains it
// counts as study notes.
inline constexpr std::string_view kStudyNotesModule = "Glim_StudyNotes";
// The audio Bible module of the multimedia line: a results document whose name contains it
// counts as an audio Bible.
inline constexpr std::string_view kAudioBibleModule = "Glim_AudioBible";
// The author whose name marks the commentaries among Bible-with-commentary ("KJV3") modules.
inline constexpr std::string_view kCommentaryAuthor = "Kestrivan";
// The dictionary-like work among personal-notes ("BIBB") modules.
inline constexpr std::string_view kNotesDictionaryTitle = "Glossary";
// The four-character name prefix of the publisher whose e-books are not listed.
inline constexpr std::string_view kHiddenPublisherPrefix = "Pub_";
// The daily-reading work among e-books (matched in any case).
inline constexpr std::string_view kDailyReadingWork = "YearPlan";
// The daily-reading product prefixes (seven characters each): the first is dropped from the
// display title; names with the second are shown by a fixed short title when they have one.
inline constexpr std::string_view kDailyPrefixDropped = "Daily1_";
inline constexpr std::string_view kDailyPrefixTitled = "Daily2_";
// The Greek New Testament module whose name keeps its "_nt" in the display title.
inline constexpr std::string_view kGreekNewTestamentModule = "KoinePlain_nt";
// The Greek text product whose short titles (below 8 characters) are cut to 4 characters.
inline constexpr std::string_view kGreekTextProduct = "Koine";

// The modules the five built-in tabs of the multimedia line prefer, and the one alternative each
// tab takes when its module is missing (empty for the study-notes and dictionary tabs).
inline constexpr std::string_view kBibleTabModule = "Glim_Bible";
inline constexpr std::string_view kBibleTabAlternative = "Glim_BibleEasy";
inline constexpr std::string_view kCommentaryTabModule = "Glim_Commentary";
inline constexpr std::string_view kCommentaryTabAlternative = "Glim_CommentaryBrief";
inline constexpr std::string_view kCrossReferenceTabModule = "Glim_CrossRefs";
inline constexpr std::string_view kCrossReferenceTabAlternative = "Glim_CrossRefsShort";
inline constexpr std::string_view kStudyNotesTabModule = kStudyNotesModule;
inline constexpr std::string_view kDictionaryTabModule = "Glim_Dictionary";

// Name parts of particular modules whose features a module document takes from the file name
// (old headers carry no feature flags). Tested against the file's base name without regard to
// case, unless a rule says otherwise.
// The Greek-English interlinear module: interlinear text.
inline constexpr std::string_view kInterlinearModule = "KoineInterlinear";
// The two lexicon modules: Strong's numbers of the first and of the second kind.
inline constexpr std::string_view kFirstLexiconModule = "WordStudyLexicon";
inline constexpr std::string_view kSecondLexiconModule = "RootWordsLexicon";
// The Greek database product: note links and Greek New Testament text.
inline constexpr std::string_view kGreekDatabaseProduct = "KoineDatabase";
// The translation with the deuterocanonical books: its name covers all parts of the canon.
inline constexpr std::string_view kDeuterocanonicalTranslation = "Bible-Meadow";
// The translation laid out in note style.
inline constexpr std::string_view kNoteLayoutTranslation = "Bible-Lantern";
// The two dated devotional products (dated e-books whose dates the reader follows).
inline constexpr std::string_view kFirstDatedDevotional = "Daily2_Morning";
inline constexpr std::string_view kSecondDatedDevotional = "Daily2_Evening";
// kAudioBibleModule (above) is also the audio module stored as several part files.

// The search index modules that belong to texts without an index of their own (their word
// index lives in a module beside them): the Greek New Testament morphology module of our library,
// which the Greek New Testament's searches use when it is installed, its lemma companion, and the
// publisher's index module of texts with key-word links.
inline constexpr std::string_view kGreekMorphologyModule = "KoineMorphology_nt";
inline constexpr std::string_view kGreekLemmaModule = "KoineLemmas_nt";
inline constexpr std::string_view kKeywordIndexModule = "Pub_KeywordIndex";

// A related reference work: the title of its menu entry and its module file name.
struct RelatedWork {
    std::string_view title;
    std::string_view file;
};
inline constexpr std::size_t kRelatedWorkCount = 10;

// The 96 creator codes of Bible text modules.
std::span<const BibleCreator> BibleCreators();
bool IsBibleCreator(std::uint32_t creator);
// The five titles of dictionary-like works among e-books.
std::span<const std::string_view> EBookDictionaryTitles();
// Translations ("Bible-" names) shown by a fixed title.
std::span<const FixedTitle> TranslationTitles();
// The two names with the second daily-reading prefix that have a fixed short title.
std::span<const FixedTitle> DailyReadingTitles();
// The four screen modules of the multimedia line.
std::span<const FixedTitle> ScreenModuleTitles();
// The six known videos of the multimedia line (three "Glim_an" and three "Glim_vt" names).
std::span<const FixedTitle> VideoTitles();
// The two study works of the multimedia line.
std::span<const FixedTitle> StudyWorkTitles();

// The ten related reference works whose articles on the current topic key the reader offers.
std::span<const RelatedWork> RelatedWorks();

}  // namespace kel::module_names

namespace kel {

// The title and the module file name of related work i; none for i of 10 or more.
std::optional<std::string_view> GetRelatedWorkTitle(std::size_t i);
std::optional<std::string_view> GetRelatedWorkFile(std::size_t i);
// The index of the related work with exactly this title; 10 when there is none.
std::size_t FindRelatedWork(std::string_view title);

}  // namespace kel

namespace kel::module_names {}  // namespace kel::module_names
