// The navigation history of the panes: recording places, Back and Forward, the recent places
// and the history menu.
#include <algorithm>
#include <string>

#include "content/sources/content_source.h"
#include "core/engine/reader_engine.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/text_helpers.h"
#include "toolkit/controls/popup_menu.h"

namespace kel {
namespace {

// Length handed to ModuleDisplayName for the module part of a menu item; a space and the reference
// follow it.
constexpr std::size_t kHistoryNameLength = 8;
// Limit for the whole item, module name included, so an overlong item loses the end of its
// reference.
constexpr std::size_t kHistoryItemLength = 31;
constexpr int kHistoryMenuX = 40;
// The same number as kLinkKeyWord in the link code. It lies outside the run from 2 to 10, so
// IsEntryKind tests it separately.
constexpr std::int32_t kKeyWordLink = 21;

// The look-up kinds a reference pane shows: 2 to 10 and 21.
bool IsEntryKind(std::int32_t kind) { return (kind >= 2 && kind <= 10) || kind == kKeyWordLink; }

}  // namespace

// A pane number that ResolvePane rejects is ignored without a report. Callers with no particular
// pane in mind pass -1.
void ReaderEngine::RecordHistory(int pane, const DocumentLocation& location) {
    if (const std::optional<int> index = ResolvePane(pane)) {
        history_[static_cast<std::size_t>(*index)].Record(location);
    }
}

// Records where the pane stands at this moment, so it has to be called before the pane is moved or
// given another document. A pane without a view, a document or a kind records nothing.
void ReaderEngine::RememberPaneLocation(int pane) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return;
    }
    const PaneSlot& slot = Slot(*index);
    if (slot.pane == nullptr || !slot.document || slot.kind == kPaneNone) {
        return;
    }
    DocumentLocation at;
    at.Target() = slot.pane->TextPosition(true);
    // The file name goes in with the position because a pane may show another document by the time
    // the entry is used; OpenHistoryFile then opens this file again.
    at.SetFileName(slot.document->FileName());
    RecordHistory(*index, at);
}

void ReaderEngine::RecordCurrentLocation(const DocumentLocation& location) {
    const ModuleDocument* document = CurrentDocument();
    if (document == nullptr) {
        return;
    }
    // The work is done on a copy, so the file name can be filled in without changing the caller's
    // location. A location that already names a file keeps that name.
    DocumentLocation at = location;
    if (at.HasNoFileName()) {
        at.SetFileName(document->FileName());
    }
    RecordHistory(-1, at);
}

void ReaderEngine::ClearHistory(int pane) {
    if (const std::optional<int> index = ResolvePane(pane)) {
        history_[static_cast<std::size_t>(*index)].Clear();
    }
}

void ReaderEngine::ClearAllHistory() {
    for (PaneHistory& history : history_) {
        history.Clear();
    }
}

// Brings the entry's file into the pane unless it is already there. An entry without a file name
// opens nothing, and the move then applies to whatever the pane shows.
void ReaderEngine::OpenHistoryFile(int i, const DocumentLocation& entry) {
    std::string file;
    entry.GetFileName(file);
    const ModuleDocument* document = Slot(i).document.get();
    // Only base names are compared, so the same file name in another folder counts as shown. A
    // document that is present but not open counts as not shown.
    const bool shown = document != nullptr && document->IsDocumentOpen() &&
                       BaseNameOfPath(document->FileName()) == BaseNameOfPath(file);
    if (!shown && !file.empty()) {
        OpenFileInPane(i, file, true, false);
    }
}

// Chooses by the kind of target: a record position, a look-up entry, or otherwise a verse. The
// caller has checked that the pane has a view. The result is false only when an e-book pane cannot
// turn the verse into a position.
bool ReaderEngine::MovePaneToHistoryEntry(int i, const DocumentLocation& entry) {
    PaneSlot& slot = Slot(i);
    const LinkTarget& target = entry.Target();
    if (target.Kind() == kLinkRecordPosition) {
        // The file is opened before the move, because a record number has a meaning only within
        // its own document.
        OpenHistoryFile(i, entry);
        slot.pane->GoToPosition(target, false, true);
        return true;
    }
    if (IsEntryKind(target.Kind())) {
        if (slot.kind != kPaneReferenceEntry) {
            AttachEntrySource(i);
        }
        OpenHistoryFile(i, entry);
        // The source gets the request before the pane moves, the same order as in
        // OpenReferenceEntry. Without a source the move is still made.
        if (ContentSource* source = slot.pane->GetContentSource()) {
            LinkRequest request;
            request.target = target;
            request.pane = i;
            request.source = source;
            source->Request() = request;
        }
        slot.pane->GoToPosition(target, false, true);
        return true;
    }
    if (!PaneShowsVerses(i)) {
        AttachVerseSource(i, false);
    }
    OpenHistoryFile(i, entry);
    // An e-book pane is moved by record and offset, so the verse is first looked up in its
    // document. slot is a reference, so this tests the kind the pane has after the file was
    // opened.
    if (slot.kind == kPaneVerseEBook || slot.kind == kPaneChooserEBook) {
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;
        LocationIndexEntry found;
        if (target.GetVerse(book, chapter, verse) != 0 || slot.document == nullptr ||
            !slot.document->LocateReference({}, book, chapter, verse, found)) {
            return false;
        }
        LinkTarget position;
        position.SetRecordPosition(found.record, found.offset);
        slot.pane->GoToPosition(position, false, true);
        return true;
    }
    slot.pane->GoToPosition(target, false, true);
    return true;
}

// An index of 0 or more picks from the recent places and makes the direction irrelevant; a
// negative index steps forward or back.
bool ReaderEngine::GoToHistoryEntry(bool forward, int index) {
    const int i = CurrentPaneIndex();
    PaneSlot& slot = Slot(i);
    if (slot.pane == nullptr) {
        return false;
    }
    PaneHistory& history = history_[static_cast<std::size_t>(i)];
    std::optional<DocumentLocation> entry;
    if (index >= 0) {
        entry = history.ChooseRecent(static_cast<std::size_t>(index));
    } else if (forward) {
        entry = history.StepForward();
    } else if (slot.kind == kPaneReferenceEntry) {
        // A reference pane steps back only from a key-word page; otherwise it shows its page
        // again.
        const std::optional<DocumentLocation> shown = history.BackEntry();
        if (shown && shown->Target().Kind() == kKeyWordLink) {
            entry = history.StepBack();
        }
        // Reached with nothing when the page shown is not a key-word page or there was no step to
        // take. BackEntry can be empty too, and the method then gives up below.
        if (!entry) {
            entry = history.BackEntry();
        }
    } else {
        entry = history.StepBack();
    }
    if (!entry) {
        return false;
    }
    // The pane stays hidden while its file and source change. It is shown again before the result
    // is tested, so a failed move does not leave it hidden.
    slot.pane->ShowPane(false);
    const bool moved = MovePaneToHistoryEntry(i, *entry);
    slot.pane->ShowPane(true);
    if (!moved) {
        return false;
    }
    RedrawPanes();
    PostRefresh();
    return true;
}

// Gives one text for each recent place, in the order of RecentAt. No entry may be left out,
// because ShowHistoryMenu uses an item's position as the index for ChooseRecent.
std::vector<std::string> ReaderEngine::GetHistoryItems(int pane) {
    std::vector<std::string> items;
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return items;
    }
    const PaneHistory& history = history_[static_cast<std::size_t>(*index)];
    const PaneSlot& current = Slot(CurrentPaneIndex());
    for (std::size_t i = 0; i < history.RecentCount(); ++i) {
        const DocumentLocation& entry = history.RecentAt(i);
        std::string file;
        entry.GetFileName(file);
        std::string text;
        if (!file.empty()) {
            text = ModuleDisplayName(file, kHistoryNameLength) + " ";
        }
        const LinkTarget& target = entry.Target();
        // These are filled either by GetVerse or, for a record position, by ReferenceForPosition.
        // The second way needs matching file names, since a record number from one file would give
        // a wrong verse in another.
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;
        std::uint16_t record = 0;
        std::uint16_t offset = 0;
        // A verse, or the verse a place of the verse e-book shown in the pane belongs to.
        const bool isVerse =
            target.GetVerse(book, chapter, verse) == 0 ||
            (target.GetRecordPosition(record, offset) == 0 && current.document &&
             (current.kind == kPaneVerseEBook || current.kind == kPaneChooserEBook) &&
             EqualsNoCase(BaseNameOfPath(file), BaseNameOfPath(current.fileName)) &&
             current.document->ReferenceForPosition(record, offset, book, chapter, verse));
        if (isVerse) {
            VerseRef reference;
            reference.SetOwner(&verseOwner_);
            reference.Set(book, chapter, verse);
            text += reference.Format(2);
        } else {
            text += "--";
        }
        // With an eight-character name and its space, 22 of the 31 characters remain for the
        // reference.
        items.push_back(text.substr(0, kHistoryItemLength));
    }
    return items;
}

bool ReaderEngine::ShowHistoryMenu() {
    const std::vector<std::string> items = GetHistoryItems(-1);
    PopupMenu menu(menuHost_);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The item's id is its index plus kFirstHistoryItem; the subtraction after Track gives the
        // index back, so the third item returns as index 2.
        menu.AppendItem(items[i], kFirstHistoryItem + static_cast<int>(i));
    }
    menu.AppendSeparator();
    menu.AppendItem("Clear History", kClearHistoryItem);
    // The panel stack's area is the view's.
    menu.SetPosition(kHistoryMenuX, std::max(viewRect_.height - menu.EstimatedHeight(), 0));
    const int chosen = menu.Track();
    // Clear is tested first, so its id cannot be taken for a history entry by the wider test
    // below. A result under kFirstHistoryItem changes nothing.
    if (chosen == kClearHistoryItem) {
        ClearHistory(-1);
    } else if (chosen >= kFirstHistoryItem) {
        GoToHistoryEntry(false, chosen - kFirstHistoryItem);
    }
    return true;
}

}  // namespace kel
