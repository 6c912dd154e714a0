/*
 * Chooses the module file that a reference or a tab opens. ResolveFile walks the library and ranks
 * its entries: the designated name ends the walk, and after it come the default module, the
 * alternatives in order and a file whose category flags fit. A name found this way stays in
 * resolved_ until the designated or default name is set again. ResolveTabDocument tries the home
 * screen file, then the rule of each companion row, then the first suitable file in the library.
 */
#include "store/document_ref.h"

#include <array>

#include "store/file_enumerator.h"
#include "store/module_category.h"
#include "store/module_file_enumerator.h"
#include "store/module_names.h"
#include "store/roles/reader_folders.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

std::string Cut(std::string_view text, std::size_t limit) {
    return std::string(text.substr(0, limit));
}

// Ranks of the candidates: lower is better.
constexpr int kNoCandidate = 60;
constexpr int kDefaultRank = 1;
constexpr int kFirstAlternativeRank = 2;
constexpr int kCategoryRank = 12;

constexpr std::array<CompanionModuleRow, kCompanionModuleRows> kCompanionRows{{
    {ModuleCategory::kBible, 0, "Bible", module_names::kBibleTabModule,
     module_names::kBibleTabAlternative},
    {ModuleCategory::kCommentary, ModuleCategory::kStudyNotes, "Comm",
     module_names::kCommentaryTabModule, module_names::kCommentaryTabAlternative},
    {ModuleCategory::kCrossReference, 0, "Cross", module_names::kCrossReferenceTabModule,
     module_names::kCrossReferenceTabAlternative},
    {ModuleCategory::kStudyNotes, 0, "Life", module_names::kStudyNotesTabModule, ""},
    {ModuleCategory::kDictionary, 0, "Dict", module_names::kDictionaryTabModule, ""},
}};

// What the tab fallback takes: any content category, but not the two categories that only
// results documents carry.
constexpr std::uint32_t kResultsOnly =
    ModuleCategory::kResultsOnlyA | ModuleCategory::kResultsOnlyB;

}  // namespace

DocumentRef::DocumentRef(std::string_view designated, std::string_view defaultModule,
                         std::uint32_t include, std::uint32_t exclude, bool useOverride,
                         std::string_view title)
    : designated_(Cut(designated, kMaxName)),
      defaultModule_(Cut(defaultModule, kMaxName)),
      useOverride_(useOverride),
      include_(include),
      exclude_(exclude),
      title_(Cut(title, kMaxTitle)) {}

void DocumentRef::Init() { *this = DocumentRef(); }

void DocumentRef::SetDesignatedFile(std::string_view name) {
    designated_ = Cut(name, kMaxName);
    // The new name can change which file wins, so the kept result is dropped and the next
    // ResolveFile walks the library again.
    resolved_.clear();
}

void DocumentRef::SetDefaultModule(std::string_view name) {
    defaultModule_ = Cut(name, kMaxName);
    resolved_.clear();
}

// resolved_ can stay, because ResolveFile looks at the override before it.
void DocumentRef::SetOverrideName(std::string_view name) { override_ = Cut(name, kMaxName); }

void DocumentRef::SetTitle(std::string_view title) { title_ = Cut(title, kMaxTitle); }

bool DocumentRef::AddAlternative(std::string_view name) {
    if (alternatives_.size() >= kMaxAlternatives) {
        return false;
    }
    // The order of the calls is the order of preference, as ResolveFile ranks alternatives by
    // their index.
    alternatives_.push_back(Cut(name, kMaxName));
    return true;
}

std::string DocumentRef::ResolveFile() { return ResolveFile(ModuleFileEnumerator::Shared()); }

std::string DocumentRef::ResolveFile(FileEnumerator& library) {
    // The override is returned as given, without looking for it in the library, and leaves
    // resolved_ as it was.
    if (useOverride_ && !override_.empty()) {
        return override_;
    }
    // Empty also means that an earlier walk found nothing, so such a reference walks the library
    // again on the next call.
    if (!resolved_.empty()) {
        return resolved_;
    }
    int rank = kNoCandidate;
    std::string best;
    library.Clear();
    while (const FileEntry* entry = library.NextEntry()) {
        // Names never match an empty field: entries always have a name.
        if (EqualsNoCase(entry->name, designated_)) {
            // No later entry can beat the designated file, so the walk stops; rank is not read
            // again.
            best = entry->name;
            break;
        }
        if (EqualsNoCase(entry->name, defaultModule_)) {
            // No rank test is needed, as only the designated name is better. The walk goes on
            // because that name may still come. With a category match, the second alternative and
            // the default met in that order, rank goes 60, 12, 3, 1.
            rank = kDefaultRank;
            best = entry->name;
        }
        for (std::size_t k = 0; k < alternatives_.size(); ++k) {
            const int alternativeRank = kFirstAlternativeRank + static_cast<int>(k);
            if (alternativeRank < rank && EqualsNoCase(entry->name, alternatives_[k])) {
                rank = alternativeRank;
                best = entry->name;
            }
        }
        // Once a category match has set rank to 12 this test fails, so the first fitting file is
        // kept over later ones. A single excluded flag refuses a file whatever else it carries.
        if (rank > kCategoryRank && (entry->flags & include_) != 0 &&
            (entry->flags & exclude_) == 0) {
            rank = kCategoryRank;
            best = entry->name;
        }
    }
    resolved_ = Cut(best, kMaxName);
    return resolved_;
}

std::optional<CompanionModuleRow> CompanionModuleTable(std::size_t row) {
    // A row past the end gives nullopt, so a caller can count up from 0 until the rows run out.
    if (row >= kCompanionRows.size()) {
        return std::nullopt;
    }
    return kCompanionRows[row];
}

TabDocument ResolveTabDocument(ReaderFolders& folders) {
    return ResolveTabDocument(ModuleFileEnumerator::Shared(), folders);
}

TabDocument ResolveTabDocument(FileEnumerator& library, ReaderFolders& folders) {
    if (std::string home = folders.FindHomeScreenFile(); !home.empty()) {
        return TabDocument{std::move(home), ModuleCategory::kMultimedia};
    }
    for (const CompanionModuleRow& row : kCompanionRows) {
        // The table's order is the order of preference; a category without a tab, or whose rule
        // finds no file, passes to the next row.
        if (DocumentRef* rule = folders.FindTabForCategory(row.include)) {
            if (std::string name = rule->ResolveFile(library); !name.empty()) {
                // The category reported is the row's, not the flags of the file that was found.
                return TabDocument{std::move(name), row.include};
            }
        }
    }
    library.Clear();
    while (const FileEntry* entry = library.NextEntry()) {
        // One results-only flag is enough to refuse a file, even when it has content flags too.
        if ((entry->flags & ModuleCategory::kAllContent) != 0 &&
            (entry->flags & kResultsOnly) == 0) {
            return TabDocument{entry->name, entry->flags};
        }
    }
    return TabDocument{};
}

}  // namespace kel
