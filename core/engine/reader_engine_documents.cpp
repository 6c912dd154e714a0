// Opening documents in panes: the one open operation, the text sources it attaches, the
// document mode of the current pane, and the moves to a named entry or a stored position.
#include <algorithm>
#include <string>

#include "core/engine/reader_engine.h"
#include "core/engine/reader_shell.h"
#include "core/maps/map_view.h"
#include "store/document_ref.h"
#include "store/format/index_records.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/module_names.h"
#include "store/pdb_file.h"
#include "store/text_helpers.h"
#include "toolkit/host/host_services.h"

namespace kel {
namespace {

constexpr std::string_view kVideoExtension = ".wmv";
// A name holding this text, in any letter case, makes OpenFileInPane read another file, chosen by
// the pane's saved book. The pane still goes by the name that was asked for.
constexpr std::string_view kPerBookMarker = "HB_";
// Found in the pane's file name, this alone turns the pane right to left. The script code below
// does the same for a document whose name lacks it.
constexpr std::string_view kRightToLeftMarker = "HMT";
constexpr std::uint16_t kRightToLeftScript = 10;
constexpr std::size_t kMaxOriginalTextName = 30;
constexpr std::string_view kPalmOnlyText =
    "Incompatible Operating System.  This file only works on Palm OS.";

// Library flags of a file.
constexpr std::uint32_t kPalmOnlyFile = 0x4000;
// A file with this flag goes to PlayMediaClip before the pane is touched, so the pane keeps what
// it shows.
constexpr std::uint32_t kMediaClip = 0x8000;
// Tested only on files that are media clips: with it the clip carries the pane's verse, without it
// a title and a data offset.
constexpr std::uint32_t kClipWithVerses = 0x10000;

// Clears a flag on every way out of a scope.
class GuardFlag {
public:
    // The destructor clears the flag rather than restoring its earlier value, so two guards must
    // not overlap on one flag. OpenFileInPane tests opening_ before it makes its guard for that
    // reason.
    explicit GuardFlag(bool& flag) : flag_(flag) { flag_ = true; }
    ~GuardFlag() { flag_ = false; }
    // A copy would clear the flag when it died, while the first guard was still meant to hold it.
    GuardFlag(const GuardFlag&) = delete;
    GuardFlag& operator=(const GuardFlag&) = delete;

private:
    bool& flag_;
};

bool HasVerses(const ModuleDocument& document) {
    return document.IsBibleText() || document.IsVerseNavigable() || document.IsIndexedVerseBook();
}

// The order decides the kind: a document that is an indexed verse book gets the chooser kind even
// if it also answers to IsEBook. Whatever passes none of the tests is treated as verse text.
int KindOf(const ModuleDocument& document) {
    if (document.IsIndexedVerseBook()) {
        return kPaneChooserEBook;
    }
    if (document.IsEBook()) {
        return document.IsVerseNavigable() ? kPaneVerseEBook : kPaneEBook;
    }
    return document.IsMapModule() ? kPaneMap : kPaneVerseText;
}

}  // namespace

// Returns 1 when the pane now shows the named file. A result of 0 covers more than a failed open:
// it also comes back for a video or media clip, and when the pane fell back on its previous file.
int ReaderEngine::OpenDocument(int pane, std::string_view name, std::uint32_t noHistory,
                               bool startAtBeginning) {
    return OpenFileKeepingVerse(name, false, pane, noHistory != 0, startAtBeginning);
}

// Panes are made on first need, so slots may be filled out of order. False means that there is no
// container yet or that it made no pane; the slot then stays empty and a later call tries again.
bool ReaderEngine::EnsurePaneObject(int i) {
    PaneSlot& slot = Slot(i);
    if (slot.pane != nullptr) {
        return true;
    }
    if (!container_) {
        return false;
    }
    DocumentPaneView* after = nullptr;
    // The new pane goes after the nearest earlier one that exists. For slot 3 with slots 0 and 1
    // filled, the search passes the empty slot 2 and stops at 1; with no earlier pane it hands
    // over null.
    for (int before = i - 1; before >= 0 && after == nullptr; --before) {
        after = Slot(before).pane;
    }
    slot.pane = container_->AddPane(after);
    if (slot.pane == nullptr) {
        return false;
    }
    ApplyPaneFont(i);
    ApplyPaneColors(i);
    slot.pane->ShowSeparator(i != 0 && options_.showBorder >= 1);
    slot.pane->SetBorderInset(options_.borderInset);
    slot.pane->ShowScrollBar(options_.showScrollBar >= 1);
    // The pane stays hidden until its caller has given it a source and a position.
    slot.pane->ShowPane(false);
    return true;
}

void ReaderEngine::PlayMediaClip(std::string_view name, const FileEntry& entry) {
    MediaClip clip;
    // A name with a slash or backslash is used as the path as it stands; a bare name is looked up
    // from the database directory.
    if (name.find_first_of("/\\") != std::string_view::npos) {
        clip.path = std::string(name);
    } else {
        PdbFile::ResolveModulePath(clip.path, name, "", main_.dbDir);
    }
    if ((entry.flags & kClipWithVerses) != 0) {
        clip.versePositions = true;
        // The clip's verse is left unset when the current pane shows no verses or has no place to
        // give.
        if (PaneShowsVerses(CurrentPaneIndex())) {
            if (const std::optional<PanePlace> verse = GetPaneVerse(-1, true)) {
                clip.verse = std::array<std::uint16_t, 3>{verse->book, verse->chapter, verse->verse};
            }
        }
    } else {
        clip.title = entry.shortName;
        if (EndsWithNoCase(clip.path, "pdb")) {
            // Read through a document of its own: the look-up document may hold the text that
            // a reference pane was opened over.
            ModuleDocument header(services_);
            // A header that cannot be read is no reason to stop: the clip is still played, with
            // its data offset left at the default.
            header.SetReportErrors(false);
            if (header.Open(clip.path, true)) {
                clip.dataOffset = header.HeaderValues().keyIndexRecordCount;
                header.Close();
            }
        }
    }
    if (mediaClips_ != nullptr) {
        mediaClips_->PlayClip(clip);
    }
}

bool ReaderEngine::ReopenPreviousFile(PaneSlot& slot, std::string_view previous) {
    // A pane that has shown nothing yet has an empty name here, so its first failed open ends
    // without a second attempt. OpenFileInPane refuses names this short as well.
    if (previous.size() < 2) {
        return false;
    }
    ModuleDocument& document = *slot.document;
    // The document outlives this attempt, so its reporting setting is put back whether the file
    // opened or not.
    const bool reports = document.ReportsErrors();
    document.SetReportErrors(false);
    const bool opened = document.Open(previous, startupFileChecksOff_);
    document.SetReportErrors(reports);
    return opened;
}

// Works in a fixed order: names that need no pane are dealt with first, then the old position is
// saved, the file opened, a source attached, the position set, and the pane shown and recorded.
// Each later step reads slot fields that an earlier one has written.
int ReaderEngine::OpenFileInPane(int pane, std::string_view name, bool noHistory,
                                 bool startAtBeginning) {
    StopAutoScroll();
    // An open that arrives while another is under way is dropped with 0, because the slot is half
    // changed until the first one returns.
    if (opening_) {
        return 0;
    }
    // The size test keeps a bare ".wmv" from counting as a video. A name such as "a.wmv" becomes
    // the command "load video a.wmv" and no pane changes.
    if (name.size() > kVideoExtension.size() && EndsWithNoCase(name, kVideoExtension)) {
        interpreter_.Execute("load video " + std::string(name));
        return 0;
    }
    FileEnumerator* library = hostServices_ ? hostServices_->GetFileEnumerator() : nullptr;
    if (!startupFileChecksOff_ && library != nullptr) {
        if (const std::optional<FileEntry> entry = library->LookupEntry(name)) {
            if ((entry->flags & kPalmOnlyFile) != 0) {
                ShowMessage(0, kPalmOnlyText, "");
                return 0;
            }
            if ((entry->flags & kMediaClip) != 0) {
                PlayMediaClip(name, *entry);
                return 0;
            }
        }
    }

    // From here on each return clears the flag. The video, Palm and clip branches above have
    // already returned without setting it.
    const GuardFlag guard(opening_);
    // The pane number is checked before Slot uses it as an index.
    if (name.size() < 2 || pane < 0 || pane >= kPaneSlots || !mainScreenBuilt_) {
        return 0;
    }
    if (!EnsurePaneObject(pane)) {
        return 0;
    }
    PaneSlot& slot = Slot(pane);
    slot.pane->ShowPane(false);
    // The marks shown next are those of the document opened now.
    PaneHighlights(pane).Close();

    std::string file(name.substr(0, PaneSlot::kFileNameCapacity - 1));
    // A per-book module: the file of the pane's book is the one read.
    std::string opened = file;
    if (ContainsNoCase(file, kPerBookMarker)) {
        const std::string perBook = verseOwner_.PerBookFileSet().PerBookFileName(slot.savedVerse[0]);
        // Without a file for this book, the marked file itself is opened. Only the path to read
        // changes here: the slot, the history and the position table go on using the name in file.
        if (!perBook.empty()) {
            PdbFile::ResolveModulePath(pathBuffer_, perBook, "", main_.dbDir);
            opened = pathBuffer_;
        }
    }

    const bool firstOpen = !slot.document;
    if (firstOpen) {
        slot.document = std::make_unique<ModuleDocument>(services_);
    }
    // This has to come before Open, while the slot's document and name still belong to the file
    // being left.
    SavePanePosition(pane);

    ModuleDocument& document = *slot.document;
    // The pane falls back on the file it showed; the caller still hears that its file failed.
    bool fellBack = false;
    if (!document.Open(opened, startupFileChecksOff_)) {
        // The slot's name is replaced only after a successful open, so it still tells which file
        // the pane showed.
        const std::string previous = slot.fileName;
        if (!ReopenPreviousFile(slot, previous)) {
            slot.fileName.clear();
            slot.kind = kPaneNone;
            // Nothing could be opened, so the pane lets go of its source and the slot is marked
            // empty. The document object stays in the slot for the next open, which is why other
            // code must look at the kind too.
            slot.pane->SetContentSource(nullptr, false);
            return 0;
        }
        // All steps below act on the file that is really open, so kind, position and history match
        // the pane's contents.
        file = previous;
        fellBack = true;
    }
    document.SetPaneIndex(pane);

    int kind = KindOf(document);
    // Compared before the slot's name is overwritten below. AttachVerseSource uses the answer to
    // keep its cached pages when the same file is opened again.
    const bool sameName = file == slot.fileName;
    if (!sameName) {
        if (ContentSource* shown = slot.pane->GetContentSource()) {
            shown->ClearPageCache();
        }
    }
    slot.fileName = file;

    DocumentLocation at;
    at.SetFileName(file);
    switch (kind) {
    case kPaneEBook:
        // The slot's old kind is left in place for this call: AttachEBookSource compares it to see
        // whether the pane was already reading a plain e-book and needs just a reload.
        AttachEBookSource(pane);
        break;
    case kPaneMap:
        // The map takes the pane's entry source; its file stays the pane's file.
        slot.kind = kPaneMap;
        AttachEntrySource(pane);
        // AttachEntrySource clears the name, so it is written again here.
        slot.fileName = file;
        if (MapView* map = slot.pane->GetMapView()) {
            map->Open(slot.document.get(), true);
            map->SetViewRect(slot.mapView[0], slot.mapView[1], slot.mapView[2], slot.mapView[3], false);
        }
        break;
    case kPaneVerseEBook:
    case kPaneChooserEBook:
        // Both kinds are attached under one kind, so that AttachEBookSource shows the step
        // buttons. The exact kind is stored after the switch.
        slot.kind = kPaneVerseEBook;
        AttachEBookSource(pane);
        break;
    default:
        AttachVerseSource(pane, sameName);
        break;
    }
    // The attach calls write or rely on kinds of their own; this puts the document's real kind
    // last, where the code below and UpdateDocumentMode find it.
    slot.kind = kind;

    if (kind == kPaneVerseText) {
        LinkTarget verse;
        // A document with an empty book list cannot say which books it has, so the pane's saved
        // verse is tried as it is.
        if (document.HasBook(slot.savedVerse[0]) || document.BookList().BookCount() == 0) {
            verse.SetVerse(slot.savedVerse[0], slot.savedVerse[1], slot.savedVerse[2]);
        } else {
            // A part of a Bible without the pane's book (a New Testament over Genesis) starts
            // at its own first verse, not on an empty page.
            verse.SetVerse(document.BookList().BookAt(1), 1, 1);
        }
        slot.pane->GoToPosition(verse, false, false);
        at.Target() = verse;
    } else if (kind != kPaneMap) {
        // Set again from the new kind, since AttachEBookSource may have gone by the kind the slot
        // had before.
        slot.pane->ShowStepButtons(kind != kPaneEBook);
        const std::uint16_t first = document.FirstTextRecord();
        EBookPositionTable::Place place = eBookTable_.Recall(file);
        // Records before the first text record hold no page to show, so a remembered place there,
        // or none at all, becomes the start of the text.
        if (place.record < first) {
            place = {first, 0};
        }
        // On a pane's first open the place stored in the slot wins over the table's, and the table
        // is given its own value back. The slot's offset is wider than the table's and is clamped
        // to 16 bits: 70000 becomes 65535 and -5 becomes 0.
        if (firstOpen) {
            eBookTable_.Remember(file, place.record, place.offset);
            place = {slot.eBookRecord, static_cast<std::uint16_t>(std::clamp<std::int32_t>(
                                           slot.eBookLineOffset, 0, 0xFFFF))};
            if (place.record < first) {
                place = {first, 0};
            }
        }
        // Overrides both remembered places. Verse text does not pass here; for it the flag acts in
        // OpenFileKeepingVerse, which then leaves the old verse alone.
        if (startAtBeginning) {
            place = {first, 0};
        }
        ShowRecord(pane, place.record, place.offset);
        at.Target().SetRecordPosition(place.record, place.offset);
    }

    UpdateDocumentMode();
    // Read only now, because AttachEBookSource may have cut the number of visible panes to one. A
    // pane past that number is fully prepared but stays hidden.
    if (pane < options_.currentVisibleWindows) {
        slot.pane->ShowScrollBar(options_.showScrollBar >= 1);
        slot.pane->ShowPane(true);
    }
    if (!noHistory) {
        RecordHistory(pane, at);
    }
    if (kind == kPaneVerseText && document.IsOriginalLanguageText()) {
        const std::string base(BaseNameOfPath(file).substr(0, kMaxOriginalTextName));
        // Hebrew and Septuagint texts are remembered apart from the other original language texts,
        // so opening one sort does not displace the last name of the other.
        if (document.IsHebrewOldTestament() || document.IsSeptuagint()) {
            slot.lastOriginalText = base;
        } else {
            slot.lastSourceText = base;
        }
    }
    if (library != nullptr) {
        // Looked up again under file, which after a fallback is the previous file and not the one
        // asked for.
        if (const std::optional<FileEntry> entry = library->LookupEntry(file)) {
            if (DocumentRef* rule = FindTabForCategory(entry->flags)) {
                rule->SetOverrideName(entry->name);
            }
        }
    }
    return fellBack ? 0 : 1;
}

// Carries the pane's verse from the old document to the new one: the verse is read, the file is
// opened, and the pane is moved back if it landed elsewhere.
int ReaderEngine::OpenFileKeepingVerse(std::string_view name, bool refresh, int pane,
                                       bool noHistory, bool startAtBeginning) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return 0;
    }
    // Must be read before the open, which replaces the document and may move the pane.
    std::optional<PanePlace> old;
    if (const ModuleDocument* shown = PaneModuleDocument(*index); shown != nullptr && HasVerses(*shown)) {
        old = GetPaneVerse(*index, true);
    }
    const int result = OpenFileInPane(*index, name, noHistory, startAtBeginning);
    if (result == 0) {
        return 0;
    }
    ModuleDocument* document = PaneModuleDocument(*index);
    // GoToVerse takes no pane and moves the current one, so a verse is restored only there. A
    // place with a zero in it is not a full verse and is not gone back to.
    if (document != nullptr && HasVerses(*document) && !startAtBeginning && old &&
        old->book > 0 && old->chapter > 0 && old->verse > 0 && *index == CurrentPaneIndex()) {
        const std::optional<PanePlace> now = GetPaneVerse(*index, true);
        const bool differs = !now || now->book != old->book || now->chapter != old->chapter ||
                             now->verse != old->verse;
        // With 43 3 16 before and 1 1 1 now, the pane returns to 43 3 16 if the new text has book
        // 43. Otherwise it stays where the open put it, and an unchanged verse causes no second
        // move.
        if (differs && document->HasBook(old->book)) {
            GoToVerse(old->book, old->chapter, old->verse);
        }
    }
    if (refresh) {
        PostRefresh();
    }
    return result;
}

bool ReaderEngine::AttachVerseSource(int pane, bool keepPage) {
    if (pane < 0 || pane >= kPaneSlots || Slot(pane).pane == nullptr) {
        return false;
    }
    PaneSlot& slot = Slot(pane);
    PaneSources& sources = sources_[static_cast<std::size_t>(pane)];
    // When the source is already in the pane, it takes the document again and the page is
    // reloaded. Otherwise the source, made once for each pane and then reused, replaces the one
    // attached.
    if (slot.kind == kPaneVerseText && sources.verse &&
        slot.pane->GetContentSource() == sources.verse.get()) {
        if (!keepPage) {
            sources.verse->ClearPageCache();
        }
        sources.verse->SetDocument(slot.document.get());
        slot.pane->ReloadPage();
    } else {
        if (!sources.verse) {
            sources.verse = std::make_unique<VerseSource>(buffers_, *this, *this);
        }
        sources.verse->SetDocument(slot.document.get());
        slot.pane->SetContentSource(sources.verse.get(), false);
    }
    const bool rightToLeft = ContainsNoCase(slot.fileName, kRightToLeftMarker) ||
                             (slot.document && slot.document->TextScriptCode() == kRightToLeftScript);
    slot.pane->SetRightToLeft(rightToLeft);
    sources.verse->SetPaneIndex(pane);
    slot.kind = kPaneVerseText;
    slot.pane->ShowStepButtons(true);
    return true;
}

bool ReaderEngine::AttachEBookSource(int pane) {
    if (pane < 0 || pane >= kPaneSlots || Slot(pane).pane == nullptr) {
        return false;
    }
    PaneSlot& slot = Slot(pane);
    PaneSources& sources = sources_[static_cast<std::size_t>(pane)];
    if (!sources.eBook) {
        sources.eBook = std::make_unique<EBookSource>(buffers_);
    }
    sources.eBook->SetDocument(slot.document.get());
    if (slot.kind == kPaneEBook && slot.pane->GetContentSource() == sources.eBook.get()) {
        // The same pane reads the book again; its page cache was cleared when the file changed.
        slot.pane->ReloadPage();
    } else {
        slot.pane->SetContentSource(sources.eBook.get(), false);
    }
    // A document that has a screen size of its own is shown alone, so the other panes are put
    // away. The size itself is not needed here.
    if (GetScreenModuleSize(slot.fileName, nullptr, nullptr) && options_.currentVisibleWindows > 1) {
        SetVisiblePaneCount(1, true);
    }
    slot.pane->SetRightToLeft(false);
    // Depends on the kind the caller has put in the slot beforehand.
    slot.pane->ShowStepButtons(slot.kind == kPaneVerseEBook || slot.kind == kPaneChooserEBook);
    return true;
}

// Turns a pane into one that shows looked-up entries. In the current pane the text being read is
// kept open beside it, linked to the pane's own document; a map keeps its document.
bool ReaderEngine::AttachEntrySource(int pane) {
    if (pane < 0 || pane >= kPaneSlots) {
        return false;
    }
    PaneSlot& slot = Slot(pane);
    PaneSources& sources = sources_[static_cast<std::size_t>(pane)];
    if (!sources.entry) {
        sources.entry = std::make_unique<EntrySource>(buffers_, *this, *this, *this, verseOwner_);
    }
    bool exchanged = false;
    // A reference pane holds no text of its own: exchanging again would close the text kept
    // for its look-ups.
    if (pane == CurrentPaneIndex() && slot.kind != kPaneMap && slot.kind != kPaneReferenceEntry &&
        slot.document) {
        // After the swap the slot holds another document, so the location has to be noted first.
        RememberPaneLocation(pane);
        // The text read so far stays open as the look-up document.
        if (!scratchDocument_) {
            scratchDocument_ = std::make_unique<ModuleDocument>(services_);
        }
        std::swap(slot.document, scratchDocument_);
        exchanged = true;
    }
    if (!slot.document) {
        slot.document = std::make_unique<ModuleDocument>(services_);
    }
    sources.entry->SetDocument(slot.document.get());
    // The document that came out of the swap may still have an earlier file open. A map must stay
    // open, since OpenFileInPane is about to show it.
    if (!slot.document->IsMapModule()) {
        slot.document->Close();
    }
    if (!EnsurePaneObject(pane)) {
        return false;
    }
    if (exchanged) {
        slot.document->SetLinkedDocument(scratchDocument_.get());
    }
    slot.pane->SetContentSource(sources.entry.get(), false);
    slot.pane->SetRightToLeft(false);
    slot.kind = kPaneReferenceEntry;
    slot.pane->ShowStepButtons(false);
    // The pane no longer stands for a file; callers that still need a name or a kind, as the map
    // case does, set them afterwards.
    slot.fileName.clear();
    return true;
}

// Works on the current pane, whichever pane was just opened. Without a document the mode and the
// three permissions keep their last values.
void ReaderEngine::UpdateDocumentMode() {
    const ModuleDocument* document = CurrentDocument();
    if (document == nullptr) {
        return;
    }
    const int kind = CurrentPaneKind();
    switch (kind) {
    case kPaneVerseText:
    case kPaneVerseEBook:
        documentMode_ = 1;
        break;
    case kPaneEBook:
        // Being dated is tested first, so a dated book that can also be moved through by verse
        // gets 3 and not 1.
        if (document->IsDatedModule() || document->IsDatedDevotional()) {
            documentMode_ = 3;
        } else {
            documentMode_ = document->IsVerseNavigable() ? 1 : 2;
        }
        break;
    case kPaneDatedEntry:
    case kPaneReferenceEntry:
    case kPaneNotes:
    case kPaneMap:
        // For these kinds the mode is the kind's own number, which GetDocumentMode relies on when
        // it compares the two.
        documentMode_ = static_cast<std::uint32_t>(kind);
        break;
    case kPaneChooserEBook:
        documentMode_ = 7;
        break;
    default:
        documentMode_ = 0;
        break;
    }
    const bool supported = kind == kPaneVerseText || document->IsWordIndexed();
    canBookmark_ = canAddNotes_ = canSearch_ = supported;
}

int ReaderEngine::GetDocumentMode() {
    const int kind = CurrentPaneKind();
    const ModuleDocument* document = CurrentDocument();
    bool fits = false;
    switch (kind) {
    case kPaneVerseText:
        fits = documentMode_ == 1;
        break;
    case kPaneEBook:
        fits = documentMode_ == 2 ||
               (document != nullptr && document->IsVerseNavigable() && documentMode_ == 1) ||
               (document != nullptr && document->IsDatedModule() && documentMode_ == 3);
        break;
    case kPaneDatedEntry:
    case kPaneReferenceEntry:
    case kPaneNotes:
    case kPaneMap:
        fits = documentMode_ == static_cast<std::uint32_t>(kind);
        break;
    // Verse and chooser e-books land here too. Their stored 1 or 7 does not match 0, so
    // UpdateDocumentMode works the mode out afresh at each call and arrives at the same value.
    default:
        fits = documentMode_ == 0;
        break;
    }
    if (!fits) {
        UpdateDocumentMode();
    }
    return static_cast<int>(documentMode_);
}

// Closes each open document whose file name contains the given text, in any letter case, and
// returns the highest pane index closed, or -1. Slots keep their document objects, names and
// kinds.
int ReaderEngine::ClosePaneDocuments(std::string_view name) {
    StopAutoScroll();
    int last = -1;
    if (name.empty()) {
        return last;
    }
    for (int i = 0; i < kPaneSlots; ++i) {
        ModuleDocument* document = Slot(i).document.get();
        if (document != nullptr && document->IsDocumentOpen() &&
            ContainsNoCase(document->FileName(), name)) {
            document->Close();
            last = i;
        }
    }
    return last;
}

void ReaderEngine::GoToDocumentStart() {
    StopAutoScroll();
    ModuleDocument* document = CurrentDocument();
    if (document == nullptr) {
        return;
    }
    RememberPaneLocation(-1);
    // A pane of verse text shows verses whatever the compression: it starts at a verse too.
    if (document->IsWordCompressed() || CurrentPaneKind() == kPaneVerseText) {
        // The verse move records its own history.
        GoToVerse(document->BookList().BookAt(1), 1, 1);
        RedrawPanes();
        return;
    }
    const std::uint16_t first = document->FirstTextRecord();
    ShowRecord(-1, first, 0);
    RedrawPanes();
    DocumentLocation at;
    at.SetFileName(document->FileName());
    at.Target().SetRecordPosition(first, 0);
    RecordHistory(-1, at);
}

void ReaderEngine::GoToEntry(std::string_view entry, std::uint16_t indexRecord) {
    ModuleDocument* document = CurrentDocument();
    if (document == nullptr) {
        return;
    }
    if (document->IsMapModule()) {
        if (DocumentPaneView* pane = CurrentPane(); pane != nullptr && pane->GetMapView() != nullptr) {
            MapView& map = *pane->GetMapView();
            map.ZoomDefault();
            std::uint8_t kind = 0;
            map.FindPlace(entry, kind, false);
        }
        return;
    }
    // The article index has to be chosen before LocateReference. An entry that is not found leaves
    // the pane and the history as they were.
    document->SelectArticleRecord(indexRecord);
    LocationIndexEntry found;
    if (document->LocateReference(entry, 0, 0, 0, found)) {
        GoToRecordOffset(found.record, found.offset, -1);
        SyncFollowerPanes();
    }
}

void ReaderEngine::GoToRecordOffset(std::uint16_t record, std::uint16_t offset, int pane) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return;
    }
    ModuleDocument* document = PaneModuleDocument(*index);
    DocumentPaneView* view = Slot(*index).pane;
    if (document == nullptr || view == nullptr) {
        return;
    }
    // The place being left is noted before the view moves; afterwards it could no longer be read
    // from the pane.
    RememberPaneLocation(*index);
    DocumentLocation at;
    at.SetFileName(document->FileName());
    at.Target().SetRecordPosition(record, offset);
    RecordHistory(*index, at);
    view->ShowPane(false);
    view->GoToPosition(at.Target(), false, true);
    view->ShowPane(true);
    RedrawPanes();
}

bool ReaderEngine::OpenRelatedArticle(std::string_view text) {
    // For "Work - Title  (12)" the work is "Work", the number after the two spaces and bracket is
    // 12, and the entry looked up is "LR_12". Without a dash the whole text is taken as the work.
    const std::size_t dash = text.find(" - ");
    const std::size_t work = FindRelatedWork(text.substr(0, dash));
    const std::optional<std::string_view> file = GetRelatedWorkFile(work);
    if (!file) {
        return false;
    }
    const std::size_t open = text.find("  (");
    if (open == std::string_view::npos) {
        return false;
    }
    const std::string_view rest = text.substr(open + 3);
    bool ok = false;
    const std::uint32_t number = ParseDecimal(rest.substr(0, rest.find(')')), &ok);
    // The text is fully checked before anything is opened, so a malformed one leaves the pane
    // alone.
    if (!ok) {
        return false;
    }
    // A fallback to the previous file also gives 0, which keeps the entry from being looked up in
    // the wrong document.
    if (OpenDocument(-1, *file, 0, false) == 0) {
        return false;
    }
    ModuleDocument* document = CurrentDocument();
    GoToEntry("LR_" + std::to_string(number), document != nullptr ? document->CurrentArticleRecord() : 0);
    return true;
}

// True means that the word was handed to the shell, not that it was found. When the document can
// take no look-up the result is false, even if fallBack has moved the pane to its start.
bool ReaderEngine::RunDictionaryInput(std::string_view word, bool fallBack) {
    StopAutoScroll();
    const ModuleDocument* document = CurrentDocument();
    if (document == nullptr || (!document->HasLookupIndex() && !document->IsMapModule())) {
        if (fallBack) {
            GoToDocumentStart();
        }
        return false;
    }
    if (shell_ == nullptr) {
        return false;
    }
    shell_->RunDictionaryInput(CurrentPaneIndex(), word);
    return true;
}

}  // namespace kel
