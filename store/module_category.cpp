/*
 * Sorts a module file into category bits by a fixed sequence of tests on its name, creator and
 * type, where the first test that matches decides. ModuleCategoryOf runs the sequence: videos,
 * results documents, creators that are never listed, the user's own files, and then, only with
 * full, the remaining content. Where a creator's files differ by name or type, a helper gives the
 * final answer. No state is kept, but the order matters: later tests rely on earlier ones having
 * taken their names out.
 */
#include "store/module_category.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

#include "store/module_names.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// Case matters here, unlike in ContainsNoCase: "comment" does not match "Comment". An empty part
// would match every name.
bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

constexpr std::uint32_t kResultsCreator = FourCharCode("BIR0");
constexpr std::uint32_t kNotesCreator = FourCharCode("BIBB");
constexpr std::uint32_t kEBookCreator = FourCharCode("EBOK");
constexpr std::uint32_t kBibleWithCommentaryCreator = FourCharCode("KJV3");

// Bits of a results document's type word and the categories they stand for.
constexpr std::array<std::pair<std::uint32_t, std::uint32_t>, 14> kResultsTypeBits{{
    {1, ModuleCategory::kBible},
    {2, ModuleCategory::kCommentary},
    {4, ModuleCategory::kDictionary},
    {8, ModuleCategory::kEBook},
    {16, ModuleCategory::kCrossReference},
    {32, ModuleCategory::kDailyReading},
    {64, ModuleCategory::kEBook},
    {128, ModuleCategory::kMap},
    {512, ModuleCategory::kVideo},
    {4096, ModuleCategory::kMultimedia},
    {16384, ModuleCategory::kResultsOnlyA},
    {32768, ModuleCategory::kResultsOnlyB},
    {131072, ModuleCategory::kAudioBible},
    {262144, ModuleCategory::kResultsDocument},
}};
// A results document whose type has this bit is not listed.
constexpr std::uint32_t kResultsTypeUnlisted = 1024;

// Combines categories instead of choosing one: type 5 has bits 1 and 4, which gives kBible |
// kDictionary, 16 + 64 = 80. The type's bits are not category bits and have to go through the
// table.
std::uint32_t ResultsDocumentCategory(std::string_view name, std::uint32_t type) {
    // Tested before the names, so type 1025 gives 0 even for a study notes module.
    if ((type & kResultsTypeUnlisted) != 0) {
        return 0;
    }
    std::uint32_t category = 0;
    if (Contains(name, module_names::kStudyNotesModule)) {
        category |= ModuleCategory::kStudyNotes;
    }
    if (Contains(name, module_names::kAudioBibleModule)) {
        category |= ModuleCategory::kAudioBible;
    }
    for (const auto& [bit, bits] : kResultsTypeBits) {
        if ((type & bit) != 0) {
            category |= bits;
        }
    }
    // Reached with 0 when neither the name nor a table bit matched, as for type 0 or for type 256,
    // which the table lacks.
    return category != 0 ? category : ModuleCategory::kAllContent;
}

std::uint32_t NotesCreatorCategory(std::string_view name) {
    // Names starting with "note_", "bkm_" or "Kelvor" (which covers the notes-changes file and
    // the bare "Kelvor") were settled before the creator was looked at.
    for (std::string_view part : {"Kelvor+", "Kelvorander", "R351", "Debug"}) {
        if (Contains(name, part)) {
            return 0;
        }
    }
    // The missing first letter lets a case-sensitive search find both "Dictionary" and
    // "dictionary". The exclusions above come first, so a dictionary with "Debug" in its name is
    // still 0.
    if (Contains(name, "ictionary") || Contains(name, module_names::kNotesDictionaryTitle)) {
        return ModuleCategory::kDictionary;
    }
    return ModuleCategory::kBible;
}

// The order settles names that fit several kinds: "Comment Dictionary" is a dictionary, and "Daily
// Comments" is a commentary, because the daily test comes after both.
std::uint32_t EBookCategory(std::string_view name) {
    if (name.starts_with(module_names::kHiddenPublisherPrefix)) {
        return 0;
    }
    const auto titles = module_names::EBookDictionaryTitles();
    if (Contains(name, "ictionary") ||
        std::any_of(titles.begin(), titles.end(),
                    [name](std::string_view title) { return Contains(name, title); })) {
        return ModuleCategory::kDictionary;
    }
    if (Contains(name, "Comment")) {
        return ModuleCategory::kCommentary;
    }
    if (ContainsNoCase(name, "daily") || ContainsNoCase(name, module_names::kDailyReadingWork)) {
        return ModuleCategory::kDailyReading;
    }
    return ModuleCategory::kEBook;
}

// The companion files that some Bible creators share with their texts: a name part that marks
// a file of the creator as not a Bible text.
struct CompanionPart {
    std::uint32_t creator;
    std::string_view part;
};
constexpr std::array<CompanionPart, 5> kBibleCompanionParts{{
    {FourCharCode("BIB6"), "Dict"},
    {FourCharCode("KJV6"), "Dict"},
    {FourCharCode("BIB8"), "Font"},
    {FourCharCode("BIB9"), "index"},
    {FourCharCode("LXX1"), "index"},
}};

}  // namespace

std::uint32_t ModuleCategoryOf(std::string_view name, std::uint32_t creator, std::uint32_t type,
                               bool full) {
    // The length test keeps a bare ".wmv" from counting as a video. No creator is needed, so this
    // works with both codes 0.
    if (name.size() > 4 && EndsWithNoCase(name, ".wmv")) {
        return StartsWithNoCase(name, "Glim_")
                   ? ModuleCategory::kVideo | ModuleCategory::kMultimedia
                   : ModuleCategory::kVideo;
    }
    // Comes before the name rules, so a results document named "note_x" is sorted by its type,
    // with or without full.
    if (creator == kResultsCreator) {
        return ResultsDocumentCategory(name, type);
    }
    // Databases of these creators (the note changes among them) are never listed.
    if (creator == FourCharCode("BIBE") || creator == FourCharCode("B209") ||
        creator == FourCharCode("BIR9")) {
        return 0;
    }
    // Has to precede the "note_" rule: "note_a-note" gives 0, not personal notes.
    if (ContainsNoCase(name, "-note") || name.starts_with("Kelvor")) {
        return 0;
    }
    if (StartsWithNoCase(name, "note_")) {
        return ModuleCategory::kPersonalNotes;
    }
    // Placed before the bookmark rule, so "bkm_a-High" counts as highlights.
    if (Contains(name, "-High")) {
        return ModuleCategory::kHighlights;
    }
    if (StartsWithNoCase(name, "bkm_")) {
        return ModuleCategory::kBookmarks;
    }
    // Past this point a category depends on the creator, so a file whose header was not read
    // (creator 0) depends on what IsBibleCreator says of 0.
    if (!full) {
        return 0;
    }
    // Decided before the "_Note" test below, so that test does not drop files of this creator.
    if (creator == kNotesCreator) {
        return NotesCreatorCategory(name);
    }
    if (ContainsNoCase(name, "_Note")) {
        return 0;
    }
    for (const CompanionPart& companion : kBibleCompanionParts) {
        // Creator and part must match together: "Dict" in the name of a "BIB8" file does not
        // exclude it here.
        if (creator == companion.creator && Contains(name, companion.part)) {
            return 0;
        }
    }
    if (creator == kBibleWithCommentaryCreator) {
        // Commentary marks win over "index": a name with both "Comment" and "index" is a
        // commentary, and only the remaining index files give 0.
        if (Contains(name, module_names::kCommentaryAuthor) || Contains(name, "HB_") ||
            Contains(name, "Comment")) {
            return ModuleCategory::kCommentary;
        }
        return Contains(name, "index") ? 0 : ModuleCategory::kBible;
    }
    if (creator == kEBookCreator) {
        return EBookCategory(name);
    }
    if (creator == FourCharCode("BBMP")) {
        return ModuleCategory::kMap;
    }
    if (creator == FourCharCode("BB15")) {
        return ModuleCategory::kCrossReference;
    }
    if (creator == FourCharCode("J101")) {
        return ModuleCategory::kCommentary;
    }
    // The last resort for creators not settled above; one that IsBibleCreator does not know leaves
    // the file without a category.
    return module_names::IsBibleCreator(creator) ? ModuleCategory::kBible : 0;
}

}  // namespace kel
