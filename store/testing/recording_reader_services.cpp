/*
 * Answers a reader's calls from fields a test sets and logs the requests, with one object covering
 * messages, tabs, panes, navigation and marks. It puts itself in place through
 * ReaderServices::Install for as long as it lives, so a test has only to create it and then read
 * its lists. Look-ups by pane number go through Slot. A successful OpenDocument can replace
 * currentDocument, so later calls may see a different document.
 */
#include "store/testing/recording_reader_services.h"

#include "platform/code_page.h"
#include "store/document_location.h"
#include "store/document_ref.h"
#include "store/text_helpers.h"

namespace kel {

// Keeps what Install returns, to put it back at the end. Objects that overlap must therefore be
// destroyed in reverse order of creation, or an older one would be put back after its end.
RecordingReaderServices::RecordingReaderServices() : previous_(ReaderServices::Install(this)) {}

RecordingReaderServices::~RecordingReaderServices() { ReaderServices::Install(previous_); }

int RecordingReaderServices::ShowMessage(int code, std::string_view text,
                                         std::string_view caption) {
    messages.push_back(Message{code, std::string(text), std::string(caption)});
    return 0;
}

void RecordingReaderServices::ShowDetailedMessage(int code, std::string_view text,
                                                  std::string_view detail,
                                                  std::string_view caption) {
    // Text and detail become one string with nothing between them, so a test must compare against
    // the joined form.
    messages.push_back(
        Message{code, std::string(text) + std::string(detail), std::string(caption)});
}

void RecordingReaderServices::ShowNotice(std::u16string_view text) {
    notices.push_back(platform::Utf16ToUtf8(text));
}

int RecordingReaderServices::ShowMessageBox(std::string_view text, std::string_view caption) {
    // Boxes have a list of their own and carry code 0, as the call gives none.
    boxes.push_back(Message{0, std::string(text), std::string(caption)});
    return 0;
}

DocumentRef* RecordingReaderServices::FindTabForCategory(std::uint32_t category) {
    for (DocumentRef* rule : tabRules) {
        // The exclude mask overrides the include mask: with include 3 and exclude 1, category 2 is
        // taken, while category 3 is refused because it shares bit 1. Category 0 matches no rule.
        if ((rule->IncludeMask() & category) != 0 && (rule->ExcludeMask() & category) == 0) {
            return rule;
        }
    }
    return nullptr;
}

void RecordingReaderServices::RecordHistory(int pane, const DocumentLocation& location) {
    std::string fileName;
    // The file name is written into the string passed in, so it has to be fetched before the entry
    // is built.
    location.GetFileName(fileName);
    history.push_back(HistoryEntry{pane, fileName, location.Target().Kind(),
                                   std::string(location.Target().Text())});
}

std::size_t RecordingReaderServices::DecorateText(ModuleDocument&, std::span<char> text,
                                                  std::uint16_t record,
                                                  const HighlightMarks** marks) {
    // Marks are optional for the caller. When asked for, the answer is null, meaning no marks.
    if (marks != nullptr) {
        *marks = nullptr;
    }
    decorated.emplace_back(record, std::string(TextInBuffer(text)));
    // The length returned is that of the text just logged, which may be shorter than the whole
    // buffer.
    return decorated.back().second.size();
}

std::optional<std::size_t> RecordingReaderServices::Slot(int pane) const {
    // With currentPane 2, pane -1 gives slot 2. The result is checked afterwards, so a negative
    // currentPane gives no slot.
    const int slot = pane < 0 ? currentPane : pane;
    if (slot < 0 || slot >= static_cast<int>(paneDocuments.size())) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(slot);
}

std::optional<PaneDocumentFacts> RecordingReaderServices::PaneDocument(int pane) const {
    const auto slot = Slot(pane);
    // An empty result has two causes: the pane number is out of range, or nothing was set for that
    // slot.
    return slot ? paneDocuments[*slot] : std::nullopt;
}

std::optional<PanePlace> RecordingReaderServices::PaneVerse(int pane) {
    const auto slot = Slot(pane);
    return slot ? paneVerses[*slot] : std::nullopt;
}

std::optional<PanePlace> RecordingReaderServices::NoteLocation(int pane) {
    const auto slot = Slot(pane);
    return slot ? noteLocations[*slot] : std::nullopt;
}

std::string RecordingReaderServices::FormatLocation(int, const PanePlace& place) {
    return Concat({"@", std::to_string(place.book), ".", std::to_string(place.chapter), ".",
                   std::to_string(place.verse), ".", std::to_string(place.fourth)});
}

void RecordingReaderServices::ResetPaneContent(bool all) { paneContentResets.push_back(all); }

int RecordingReaderServices::CountNoteMarkersBefore(std::uint16_t, std::uint16_t offset, int) {
    int count = 0;
    for (const std::uint16_t marker : noteMarkers) {
        // Counts markers strictly before the offset, so with markers 5 and 8 an offset of 8 gives
        // 1. The record and pane are ignored.
        count += marker < offset ? 1 : 0;
    }
    return count;
}

int RecordingReaderServices::OpenDocument(int pane, std::string_view name, std::uint32_t option,
                                          bool flag) {
    documentsOpened.push_back(DocumentOpening{pane, std::string(name), option, flag});
    // The current document changes only when the opening succeeds and a test has supplied one; a
    // success without it leaves the old document current.
    if (openDocumentResult != 0 && openedDocument != nullptr) {
        currentDocument = openedDocument;
    }
    return openDocumentResult;
}

void RecordingReaderServices::GoToVerse(std::uint16_t book, std::uint16_t chapter,
                                        std::uint16_t verse) {
    versesShown.push_back(PanePlace{book, chapter, verse, 0});
}

void RecordingReaderServices::GoToRecordOffset(std::uint16_t record, std::uint16_t offset,
                                               int pane) {
    recordsShown.push_back(RecordVisit{record, offset, pane});
}

int RecordingReaderServices::FindPaneIndex(const DocumentPane* pane) const {
    // Null is turned away before the search, as an unset entry in paneObjects would otherwise
    // match it and give a real index.
    if (pane == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < paneObjects.size(); ++i) {
        if (paneObjects[i] == pane) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

ModuleDocument* RecordingReaderServices::PaneModuleDocument(int pane) {
    const auto slot = Slot(pane);
    return slot ? paneModules[*slot] : nullptr;
}

const HighlightMarks* RecordingReaderServices::LoadVerseMarks(int pane, std::uint16_t book,
                                                              std::uint16_t chapter,
                                                              std::uint16_t verse) {
    verseMarksRequests.push_back(VerseMarksRequest{pane, book, chapter, verse});
    // A verse without marks gives null and leaves the map unchanged; the request is logged either
    // way.
    const auto found = verseMarks.find({book, chapter, verse});
    return found != verseMarks.end() ? found->second : nullptr;
}

bool RecordingReaderServices::ParseVerseReference(std::string_view text) {
    // The text is kept even when referenceParses is false, so a test can check what was tried.
    parsedReferences.emplace_back(text);
    return referenceParses;
}

}  // namespace kel
