/*
 * Answers for a whole module from one parsed part name: currentPart_ gives the base name and kind
 * with which other parts' names are built and the library's entries are matched. SetPartFile,
 * ParseCurrentPart or SelectPart sets it, and the first such call must bring a real name, since
 * SelectPart builds on the part before it. The counts and look-ups keep no index: each walks the
 * shared library list from its start, so their answers follow the list's order.
 */
#include "store/split_module_document.h"

#include <cstdio>

#include "store/file_enumerator.h"
#include "store/module_category.h"
#include "store/module_file_enumerator.h"
#include "store/roles/pane_navigator.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// GoToReference opens the part in this pane.
constexpr int kPartPane = 1;

// The width is a minimum filled with zeros and cuts nothing: 23 in width 3 gives "023", 150 in
// width 2 stays "150". Five digits at most fit the buffer.
std::string Digits(std::uint16_t value, int width) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*u", width, static_cast<unsigned>(value));
    return text;
}

}  // namespace

SplitModuleDocument::SplitModuleDocument(const DocumentServices& services)
    : ModuleDocument(services) {}

SplitModuleDocument::~SplitModuleDocument() = default;

bool SplitModuleDocument::HasChapters() const {
    return currentPart_.kind == kPartChapter || currentPart_.kind == kPartVerse;
}

bool SplitModuleDocument::HasVerses() const { return currentPart_.kind == kPartVerse; }

// The result is 1 whatever the navigator answers, so it does not tell whether the part opened.
int SplitModuleDocument::GoToReference(std::uint16_t book, std::uint16_t chapter,
                                       std::uint16_t verse) {
    Services().navigator.OpenDocument(kPartPane, MakePartName(book, chapter, verse), 0, false);
    return 1;
}

std::uint16_t SplitModuleDocument::BookCount() { return CountParts(kAllBooks); }

std::uint16_t SplitModuleDocument::BookAt(std::uint16_t index) {
    return PartNumberAt(kAllBooks, index);
}

// The book widens to int, so even book 65535 cannot be mistaken for kAllBooks, which is -1.
std::uint16_t SplitModuleDocument::ChapterCount(std::uint16_t book) { return CountParts(book); }

std::uint16_t SplitModuleDocument::ChapterAt(std::uint16_t book, std::uint16_t index) {
    return PartNumberAt(book, index);
}

// ---- The current part ---------------------------------------------------------------------------

void SplitModuleDocument::SetPartFile(std::string_view path) {
    partFilePath_ = path.substr(0, kMaxPath);
    ParseCurrentPart(partFilePath_);
}

void SplitModuleDocument::ParseCurrentPart(std::string_view name) {
    currentPartName_ = name.substr(0, kMaxPath);
    currentPart_ = ParsePartName(currentPartName_);
}

// Base name and kind carry over from the part being replaced; partFilePath_ keeps the file set
// earlier.
void SplitModuleDocument::SelectPart(std::uint16_t book, std::uint16_t chapter,
                                     std::uint16_t verse) {
    ParseCurrentPart(MakePartName(book, chapter, verse));
}

// Verse kind with base "Audio", book 19, chapter 119, verse 105 and "Psa" gives
// "Audio-v19119105-Psa.pdb"; book kind gives "Audio-b19-Psa.pdb".
std::string SplitModuleDocument::PartFileName(std::string_view baseName, int kind,
                                              std::uint16_t book, std::uint16_t chapter,
                                              std::uint16_t verse, std::string_view shortName) {
    std::string name = std::string(baseName) + "-";
    switch (kind) {
        case kPartBook:
            name += "b";
            break;
        case kPartChapter:
            name += "c";
            break;
        case kPartVerse:
            name += "v";
            break;
        default:
            break;
    }
    name += Digits(book, 2);
    if (kind == kPartChapter || kind == kPartVerse) {
        name += Digits(chapter, 3);
    }
    if (kind == kPartVerse) {
        name += Digits(verse, 3);
    }
    return name + "-" + std::string(shortName) + ".pdb";
}

std::string SplitModuleDocument::MakePartName(std::uint16_t book, std::uint16_t chapter,
                                              std::uint16_t verse) {
    const std::string name = PartFileName(currentPart_.base, currentPart_.kind, book, chapter,
                                          verse, Services().verseOwner.BookNames().ShortName(book));
    std::string path;
    ResolveModulePath(path, name, "");
    return path;
}

void SplitModuleDocument::GetPartReference(std::uint16_t& book, std::uint16_t& chapter,
                                           std::uint16_t& verse) const {
    book = currentPart_.firstBook;
    chapter = currentPart_.chapter;
    verse = currentPart_.verse;
}

std::uint16_t SplitModuleDocument::ReopenPart() {
    const std::string part = currentPartName_;
    if (!Open(part)) {
        return 0;
    }
    // Value and flags are read while the part is open; the flags are then handed back with the
    // name after Close.
    const std::uint16_t value = HeaderValues().keyIndexRecordCount;
    const std::uint32_t flags = FeatureFlags();
    Close();
    KeepClosedAs(part, flags);
    return value;
}

// ---- Parts in the library -----------------------------------------------------------------------

namespace {

// Calls visit (place) for each part of the module in library order until visit gives false.
template <typename Visit>
void ForEachPart(std::string_view baseName, Visit visit) {
    // The list is shared, so a visit must not walk it itself: both walks would draw on the same
    // entries.
    FileEnumerator& library = ModuleFileEnumerator::Shared();
    library.Clear();
    while (const FileEntry* entry = library.NextEntry()) {
        if ((entry->flags & ModuleCategory::kResultsOnlyB) == 0 ||
            !EqualsNoCase(entry->shortName, baseName)) {
            continue;
        }
        if (!visit(ModuleDocument::ParsePartPlace(entry->name))) {
            return;
        }
    }
}

}  // namespace

bool SplitModuleDocument::HasPartFor(std::uint16_t book, std::uint16_t chapter,
                                     std::uint16_t verse) {
    bool found = false;
    ForEachPart(currentPart_.base, [&](const PartPlace& p) {
        // The current part's kind, not the listed entry's, decides which numbers must agree; an
        // unknown kind matches nothing.
        switch (currentPart_.kind) {
            case kPartBook:
                found = p.firstBook == book;
                break;
            case kPartChapter:
                found = p.firstBook == book && p.chapter == chapter;
                break;
            case kPartVerse:
                found = p.firstBook == book && p.chapter == chapter && p.verse == verse;
                break;
            case kPartRange:
                // Both ends belong to the range: first book 40 with a span of 27 holds books 40 to
                // 66. Chapter and verse play no part.
                found = book >= p.firstBook && book <= p.firstBook + p.BookSpan() - 1;
                break;
            default:
                break;
        }
        return !found;
    });
    return found;
}

std::uint16_t SplitModuleDocument::CountParts(int book) {
    std::uint16_t count = 0;
    std::uint16_t previous = 0;
    ForEachPart(currentPart_.base, [&](const PartPlace& p) {
        // Books are told apart only by a rise over the part before, so parts must be listed in
        // ascending book order. First books 1, 1, 2, 5 count as 3 books, while book 1 alone has 2
        // parts.
        const bool counts = book == kAllBooks ? p.firstBook > previous : p.firstBook == book;
        // Stops at 65535 rather than wrapping to 0.
        if (counts && count < 0xFFFF) {
            ++count;
        }
        previous = p.firstBook;
        return true;
    });
    return count;
}

std::uint16_t SplitModuleDocument::PartNumberAt(int book, std::uint16_t index) {
    std::uint16_t value = 0;
    std::uint16_t previous = 0;
    std::uint32_t seen = 0;
    ForEachPart(currentPart_.base, [&](const PartPlace& p) {
        const bool counts = book == kAllBooks ? p.firstBook > previous : p.firstBook == book;
        previous = p.firstBook;
        // Set for each part visited, counted or not, so an index past the end leaves the number of
        // the last listed part, whichever book it belongs to; with no parts it stays 0.
        value = book == kAllBooks ? p.firstBook : p.chapter;
        // With first books 1, 1, 2, 5 and index 2, the third part raises seen to 2 and ends the
        // walk with book 2. Indexes start at 1, because seen is raised before it is compared.
        return !(counts && ++seen == index);
    });
    return value;
}

}  // namespace kel
