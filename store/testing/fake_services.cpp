/*
 * Plays the reader around a document under test: requests are logged in public lists and answered
 * from fields the test sets. FakeServices builds the roles and hands them on together as one
 * DocumentServices. Some roles work on each other: the panes make their look-up document from that
 * bundle, and a successful OpenDocument in the navigator can change the panes' current document,
 * which the verse owner then reads. Look-ups by pane number share Slot, which decides what a
 * negative or too large number means.
 */
#include "store/testing/fake_services.h"

#include "platform/code_page.h"
#include "store/document_location.h"
#include "store/document_ref.h"
#include "store/module_document.h"
#include "store/text_helpers.h"

namespace kel {

// ---- RecordingReporter ----

int RecordingReporter::ShowMessage(int code, std::string_view text, std::string_view caption) {
    messages.push_back(Message{code, std::string(text), std::string(caption)});
    return 0;
}

void RecordingReporter::ShowDetailedMessage(int code, std::string_view text,
                                            std::string_view detail, std::string_view caption) {
    // The two parts are joined with no separator: "ab" and "cd" are kept as "abcd".
    messages.push_back(
        Message{code, std::string(text) + std::string(detail), std::string(caption)});
}

void RecordingReporter::ShowNotice(std::u16string_view text) {
    notices.push_back(platform::Utf16ToUtf8(text));
}

int RecordingReporter::ShowMessageBox(std::string_view text, std::string_view caption) {
    // A box comes without a code, so the field is filled with 0.
    boxes.push_back(Message{0, std::string(text), std::string(caption)});
    return 0;
}

// ---- FakeFolders ----

DocumentRef* FakeFolders::FindTabForCategory(std::uint32_t category) {
    for (DocumentRef* rule : tabRules) {
        // One shared bit with the include mask is enough to match, and one shared bit with the
        // exclude mask rules the tab out. With include 6 and exclude 4, category 2 matches, but
        // category 4 or 6 does not. The first match wins, so the order of tabRules matters.
        if ((rule->IncludeMask() & category) != 0 && (rule->ExcludeMask() & category) == 0) {
            return rule;
        }
    }
    return nullptr;
}

// ---- FakePanes ----

FakePanes::FakePanes(const FakeServices& owner) : owner_(owner) {}

// Defined here because deleting the look-up document through its unique_ptr needs the full
// ModuleDocument type.
FakePanes::~FakePanes() = default;

std::optional<std::size_t> FakePanes::Slot(int pane) const {
    // Any negative pane stands for the current one, not just -1. The range check comes after this
    // step, so a currentPane set outside the slots also gives nothing.
    const int slot = pane < 0 ? currentPane : pane;
    if (slot < 0 || slot >= static_cast<int>(paneDocuments.size())) {
        return std::nullopt;
    }
    // The four pane arrays have the same length, so an index checked against paneDocuments is
    // valid in the others too.
    return static_cast<std::size_t>(slot);
}

ModuleDocument* FakePanes::PaneModuleDocument(int pane) {
    const auto slot = Slot(pane);
    return slot ? paneModules[*slot] : nullptr;
}

ModuleDocument& FakePanes::LookupDocument() {
    if (!lookup_) {
        // Made on first use and not in the constructor: the panes are built before the owner's
        // document_ member, so Document() has nothing usable to give at that time.
        lookup_ = std::make_unique<ModuleDocument>(owner_.Document());
    }
    return *lookup_;
}

bool FakePanes::LookupQuiet() const {
    // Asking does not create the look-up document; until it exists the field alone decides.
    return lookupQuiet || (lookup_ != nullptr && lookup_->IsQuiet());
}

std::optional<PaneDocumentFacts> FakePanes::PaneDocument(int pane) const {
    const auto slot = Slot(pane);
    return slot ? paneDocuments[*slot] : std::nullopt;
}

std::optional<PanePlace> FakePanes::PaneVerse(int pane) {
    const auto slot = Slot(pane);
    return slot ? paneVerses[*slot] : std::nullopt;
}

std::optional<PanePlace> FakePanes::NoteLocation(int pane) {
    const auto slot = Slot(pane);
    return slot ? noteLocations[*slot] : std::nullopt;
}

std::string FakePanes::FormatLocation(int, const PanePlace& place) {
    return Concat({"@", std::to_string(place.book), ".", std::to_string(place.chapter), ".",
                   std::to_string(place.verse), ".", std::to_string(place.fourth)});
}

int FakePanes::CountNoteMarkersBefore(std::uint16_t, std::uint16_t offset, int) {
    int count = 0;
    for (const std::uint16_t marker : noteMarkers) {
        // A marker exactly at the offset is not counted: markers 3, 7 and 9 with offset 7 give 1.
        // The list need not be sorted.
        count += marker < offset ? 1 : 0;
    }
    return count;
}

// ---- RecordingNavigator ----

int RecordingNavigator::OpenDocument(int pane, std::string_view name, std::uint32_t option,
                                     bool flag) {
    // Logged before the result is looked at, so failed openings are in the list too.
    documentsOpened.push_back(DocumentOpening{pane, std::string(name), option, flag});
    if (openDocumentResult != 0 && openedDocument != nullptr) {
        panes_.currentDocument = openedDocument;
    }
    return openDocumentResult;
}

void RecordingNavigator::GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    versesShown.push_back(PanePlace{book, chapter, verse, 0});
}

void RecordingNavigator::GoToRecordOffset(std::uint16_t record, std::uint16_t offset, int pane) {
    recordsShown.push_back(RecordVisit{record, offset, pane});
}

void RecordingNavigator::ShowVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    verseShows.push_back(PanePlace{book, chapter, verse, 0});
}

void RecordingNavigator::ShowRecord(int pane, std::uint16_t record, std::uint16_t offset) {
    recordShows.push_back(RecordVisit{record, offset, pane});
}

void RecordingNavigator::RecordHistory(int pane, const DocumentLocation& location) {
    std::string fileName;
    location.GetFileName(fileName);
    // The name and text are copied into the entry, so it stays readable after the location is
    // gone.
    history.push_back(HistoryEntry{pane, fileName, location.Target().Kind(),
                                   std::string(location.Target().Text())});
}

// ---- FakeUserData and FakeSearchHost ----

const HighlightMarks* FakeUserData::LoadVerseMarks(int pane, std::uint16_t book,
                                                   std::uint16_t chapter, std::uint16_t verse) {
    verseMarksRequests.push_back(VerseMarksRequest{pane, book, chapter, verse});
    // Uses find and not the index operator, so a request for an unknown verse adds no entry to the
    // map.
    const auto found = verseMarks.find({book, chapter, verse});
    return found != verseMarks.end() ? found->second : nullptr;
}

bool FakeSearchHost::ParseVerseReference(std::string_view text) {
    parsedReferences.emplace_back(text);
    return referenceParses;
}

// ---- RecordingDecoration ----

std::size_t RecordingDecoration::Decorate(ModuleDocument&, std::span<char> text,
                                          std::uint16_t record, const HighlightMarks** marksOut) {
    // The caller may pass null when it wants no marks; otherwise its pointer is cleared, so it
    // cannot go on using an old value.
    if (marksOut != nullptr) {
        *marksOut = nullptr;
    }
    decorated.emplace_back(record, std::string(TextInBuffer(text)));
    return decorated.back().second.size();
}

// ---- FakeServices ----

FakeServices::FakeServices()
    : panes(*this), navigator(panes), verseOwner(panes), document_{reporter, folders,    display,
                                                                   panes,    navigator,  userData,
                                                                   search,   verseOwner, buffers,
                                                                   hooks} {}

FakeServices::~FakeServices() = default;

// Empties the recorded lists only. Counters such as screenRedraws and refreshes run on, and the
// answers a test has set stay in force.
void FakeServices::ForgetRecords() {
    reporter.messages.clear();
    reporter.notices.clear();
    reporter.boxes.clear();
    RecordingNavigator& n = navigator;
    n.documentsOpened.clear();
    n.closedDocuments.clear();
    n.versesShown.clear();
    n.recordsShown.clear();
    n.verseShows.clear();
    n.recordShows.clear();
    n.referenceEntryScrolls.clear();
    n.paneContentResets.clear();
    n.overlapPanes.clear();
    n.history.clear();
    userData.verseMarksRequests.clear();
    search.parsedReferences.clear();
}

}  // namespace kel
