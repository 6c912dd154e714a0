// Link following: the pane a tapped link opens in and what each kind of link does there.
#include <algorithm>
#include <cstdio>

#include "content/sources/content_source.h"
#include "content/sources/entry_source.h"
#include "core/maps/map_view.h"
#include "core/engine/reader_engine.h"
#include "platform/address_opener.h"
#include "store/document_location.h"
#include "store/file_enumerator.h"
#include "store/format/index_records.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/text_helpers.h"
#include "toolkit/host/host_services.h"
#include "toolkit/widgets/widget.h"

namespace kel {
namespace {

// WinNRefTargetWin: 0 the next visible pane, 1 none, 2..7 panes 1 to 6.
constexpr std::uint16_t kRefTargetNext = 0;
constexpr std::uint16_t kRefTargetNone = 1;
// Subtracted from the setting to get the pane index: 2 is index 0 and 4 is index 2.
constexpr std::uint16_t kRefTargetFirstPane = 2;

constexpr std::uint32_t kBibleCategory = 16;
constexpr std::int32_t kLinkStrongs = 3;
constexpr std::int32_t kLinkEntry = 4;
constexpr std::int32_t kLinkGreekKeyWord = 8;
constexpr std::int32_t kLinkSeptuagintKeyWord = 9;
constexpr std::int32_t kLinkHebrewKeyWord = 10;
constexpr std::int32_t kLinkAtlasPlace = 11;
constexpr std::int32_t kLinkKeyWord = 21;
// Feature bits of a Bible that verse links do not prefer (cross-reference and commentary-like
// texts), and the cross-reference Bible by name.
constexpr std::uint32_t kNotPreferredBibleBits = (1u << 1) | (1u << 4);
constexpr std::string_view kCrossReferenceBible = "tsk";
constexpr std::string_view kStrongsDictionary = "Strong's Enhanced Dict";
constexpr std::string_view kAtlasModule = "BibleAtlas";
constexpr std::size_t kMaxReferenceTitle = 25;
constexpr std::size_t kNoteMarkerLength = 21;

constexpr std::string_view kMissingBibleText =
    "These Bible references link specifically to the %s translation of the Bible. You do not "
    "have this translation currently installed. Please visit ";
constexpr std::string_view kMissingBookText =
    "These hyperlinks link specifically to the %s. You do not have this book currently "
    "installed. Please visit ";
constexpr std::string_view kMissingEnding = " if you would like to buy and download a copy.";

// Puts the name in place of the first %s by plain replacement, so percent signs in the name have
// no effect. A pattern without %s comes back unchanged.
std::string WithName(std::string_view pattern, std::string_view name) {
    std::string text(pattern);
    const std::size_t at = text.find("%s");
    if (at != std::string::npos) {
        text.replace(at, 2, name);
    }
    return text;
}

// The text up to the first (or last) '.'.
std::string_view CutAtDot(std::string_view name, bool last) {
    // For "a.b.c" the first dot gives "a" and the last gives "a.b". A name without a dot is
    // returned whole. The result is a view into the caller's text and must not outlive it.
    const std::size_t dot = last ? name.rfind('.') : name.find('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

}  // namespace

// Picks the key-word kind from the document the word was tapped in. The tests run in order and the
// first that fits wins; without a document, or when none fits, the kind stays as it was.
std::int32_t ReaderEngine::RekindKeyWordLink(std::int32_t kind, const ModuleDocument* document) {
    if (document == nullptr) {
        return kind;
    }
    if (document->IsGreekNewTestament()) {
        return kLinkGreekKeyWord;
    }
    if (document->IsSeptuagint()) {
        return kLinkSeptuagintKeyWord;
    }
    if (document->IsHebrewOldTestament()) {
        return kLinkHebrewKeyWord;
    }
    if (document->HasKeywordLinks()) {
        return kLinkKeyWord;
    }
    return kind;
}

int ReaderEngine::FollowLink() {
    // A copy: a handler may open documents whose views queue links of their own.
    LinkRequest request(queuedLink_);
    // Read together with the request, before a handler can cause another link to be queued.
    const std::uint32_t flag = queuedLinkFlag_;
    switch (request.target.Kind()) {
        case kLinkNote:
        case kLinkStrongs:
        case kLinkEntry:
            return OpenReferenceEntry(request, flag);
        case kLinkVerse:
            return FollowVerseLink(request, flag, false);
        case kLinkStrongsWord:
        case kLinkDictionaryWord:
            return FollowDictionaryLink(request, flag);
        case kLinkGreekKeyWord:
        case kLinkSeptuagintKeyWord:
        case kLinkHebrewKeyWord:
        case kLinkKeyWord: {
            const ModuleDocument* document =
                request.pane >= 0 && request.pane < kPaneSlots
                    ? PaneModuleDocument(request.pane)
                    : (request.source != nullptr ? request.source->Document() : nullptr);
            // The kind is settled before the entry is opened, because OpenReferenceEntry uses it
            // for the book flag and for the history entry.
            request.target.SetKind(RekindKeyWordLink(request.target.Kind(), document), false);
            return OpenReferenceEntry(request, flag);
        }
        case kLinkAtlasPlace:
            return FollowAtlasLink(request, flag);
        case kLinkCommand:
            return RunCommandLink(request);
        case kLinkUrl:
            return FollowUrlLink(request);
        case kLinkMultimedia:
            return OpenMultimediaLink(request);
        case kLinkRecordOffset:
            return FollowOtherBookLink(request);
        default:
            // An unknown kind gives 1, the value the handlers return for a link they give up on.
            return 1;
    }
}

// ---- Target panes ------------------------------------------------------------------------------

ReaderEngine::LinkTargetPlan ReaderEngine::PlanLinkTarget(int source, bool autoOpen) const {
    // Only works out a plan and changes nothing; ChooseLinkTargetPane carries it out. An empty
    // plan means there is no pane for the link.
    if (source < 0 || source >= kPaneSlots) {
        return {};
    }
    const std::uint16_t r = Slot(source).refTargetWin;
    const int visible = options_.currentVisibleWindows;
    if (r == kRefTargetNone) {
        return {};
    }
    if (r >= kRefTargetFirstPane && r < kRefTargetFirstPane + kPaneSlots) {
        // A fixed pane. Setting 4 means index 2: with three panes visible it is used as it is,
        // with two visible it needs a third, which is planned only if panes may open by
        // themselves.
        const int target = r - kRefTargetFirstPane;
        if (target < visible) {
            return {target, 0};
        }
        return autoOpen ? LinkTargetPlan{target, target + 1} : LinkTargetPlan{};
    }
    // The next pane; a reference pane shows its own links.
    int target = Slot(source).kind == kPaneReferenceEntry ? source : source + 1;
    int show = 0;
    // The pane after the last visible one. From index 2 of three visible panes the target is 3: it
    // is opened as a fourth if allowed and if there is a slot for it, otherwise the link goes
    // round to pane 0.
    if (target >= visible) {
        if (autoOpen && target < kPaneSlots) {
            show = target + 1;
        } else {
            target = 0;
        }
    }
    // With a single pane and no automatic opening, the target could only be that pane itself, so
    // the link is not followed. This also holds for a reference pane.
    if (visible == 1 && !autoOpen) {
        return {};
    }
    return {target, show};
}

// Carries out the plan, showing more panes when it asks for them. added is written only when panes
// were added, so the caller has to set it to false beforehand.
int ReaderEngine::ChooseLinkTargetPane(int source, bool* added) {
    const LinkTargetPlan plan = PlanLinkTarget(source, options_.autoOpenWindows != 0);
    if (plan.target >= 0 && plan.showPanes > options_.currentVisibleWindows) {
        SetVisiblePaneCount(plan.showPanes, true);
        LayoutPanes();
        if (added != nullptr) {
            *added = true;
        }
    }
    return plan.target;
}

// Looks for the name anywhere in the path, ignoring case, so a short name also matches a longer
// one that contains it. The first match from the top wins; -1 means none.
int ReaderEngine::FindVisiblePaneShowing(std::string_view name) {
    for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
        const ModuleDocument* document = PaneModuleDocument(i);
        if (document != nullptr && document->IsDocumentOpen() &&
            ContainsNoCase(document->GetPath(), name)) {
            return i;
        }
    }
    return -1;
}

// Tries the pane already showing the module the label names or, without a label, a preferred Bible
// pane, and then falls back on the general choice. The result is -1 when the link cannot be
// followed. On the way it records the current place and may open the named module in the target.
int ReaderEngine::FindLinkTargetPane(const LinkRequest& request, bool samePane, bool* added,
                                     bool preferBible) {
    const int source = request.pane;
    if (source < 0 || source >= kPaneSlots) {
        return -1;
    }
    const std::string_view label = request.target.Text();
    const std::string name(CutAtDot(label, true));
    int target = -1;
    if (!label.empty()) {
        // Labels come from module text: only a bare name is looked for, in the module folders.
        if (!IsBareModuleName(label) || name.empty()) {
            return -1;
        }
        // A trial opening shows whether the module is installed before any pane is touched. Error
        // reports are switched off for it because this method shows its own message, and the
        // former setting is put back afterwards.
        ModuleDocument& probe = LookupDocument();
        const bool reports = probe.ReportsErrors();
        probe.SetReportErrors(false);
        const bool found = probe.Open(name);
        probe.SetReportErrors(reports);
        probe.Close();
        if (!found) {
            // The prefix "bible-" has six characters, so "bible-abc" is reported as the "abc"
            // translation. Other names are reported whole as a book.
            const std::string text =
                StartsWithNoCase(name, "bible-")
                    ? WithName(kMissingBibleText, std::string_view(name).substr(6))
                    : WithName(kMissingBookText, name);
            ShowMessage(0, text + DownloadAddress() + std::string(kMissingEnding),
                        "Cannot Find File ");
            return -1;
        }
        // A result of -1 here is no failure: the module is installed but not on view, so a pane is
        // chosen below and the module is opened in it.
        target = FindVisiblePaneShowing(name);
    } else if (preferBible && Slot(source).refTargetWin == kRefTargetNext) {
        // Another pane: a link into the pane it was tapped in is what samePane asks for.
        for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
            const ModuleDocument* document = PaneModuleDocument(i);
            if (i != source && Slot(i).kind == kPaneVerseText && document != nullptr &&
                (document->FeatureFlags() & kNotPreferredBibleBits) == 0 &&
                !EqualsNoCase(CutAtDot(BaseNameOfPath(Slot(i).fileName), false),
                              kCrossReferenceBible)) {
                target = i;
                break;
            }
        }
    }
    if (target < 0) {
        // samePane skips the choice, so no pane is added and the pane's own target setting is not
        // consulted.
        target = samePane ? source : ChooseLinkTargetPane(source, added);
        if (target < 0) {
            return -1;
        }
    }
    // A target that is still not visible would hide the result, so pane 0 takes its place.
    if (target >= options_.currentVisibleWindows) {
        target = 0;
    }
    // A target other than the source would be hidden while the source is maximised.
    if (target != source) {
        LeaveMaximizedPane();
    }
    // Done before a document is opened below, while the place being left can still be read.
    RememberPaneLocation(-1);
    if (name.empty()) {
        return target;
    }
    const ModuleDocument* shown = PaneModuleDocument(target);
    // The module is already in the target, so it is not opened again.
    if (shown == nullptr || ContainsNoCase(shown->GetPath(), name)) {
        return target;
    }
    // The name has lost its last extension already; here it is cut at the first dot, so "a.b" is
    // opened as "a". OpenDocument returns 0 on failure.
    if (OpenDocument(target, CutAtDot(name, false), 0, false) == 0) {
        return -1;
    }
    return target;
}

// ---- The handlers --------------------------------------------------------------------------------

void ReaderEngine::LeaveMaximizedPane() {
    if (IsPaneMaximized()) {
        ToggleMaximizedPane();
    }
}

// Records where a link leads, whereas RememberPaneLocation records where the pane is now. Without
// a file name the entry could not be brought back later, so none is made.
void ReaderEngine::RecordLinkPlace(int pane, const LinkTarget& target) {
    const ModuleDocument* document = Slot(pane).document.get();
    if (document == nullptr || document->FileName().empty()) {
        return;
    }
    DocumentLocation place;
    place.Target().Assign(target);
    place.SetFileName(document->FileName());
    RecordHistory(pane, place);
}

// Finds a pane, makes sure it shows verse text, records the places and then moves. The result is 1
// if no pane can be made to show the verse.
int ReaderEngine::FollowVerseLink(const LinkRequest& request, std::uint32_t flag, bool samePane) {
    bool added = false;
    const int target = FindLinkTargetPane(request, samePane, &added, true);
    if (target < 0) {
        return 1;
    }
    PaneSlot& slot = Slot(target);
    // A pane showing something else, or one that was just added, is given the Bible from the Bible
    // tab. If that tab names no file, the pane keeps what it has and the test below decides.
    if (slot.kind != kPaneVerseText || added) {
        if (DocumentRef* bibles = FindTabForCategory(kBibleCategory)) {
            if (const std::string file = bibles->ResolveFile(); !file.empty()) {
                OpenDocument(target, file, 0, false);
            }
        }
        // slot is a reference, so this sees the document and kind left by the opening above.
        if (!slot.document || slot.kind != kPaneVerseText || !AttachVerseSource(target, false)) {
            return 1;
        }
    }
    if (slot.pane == nullptr) {
        return 1;
    }
    // The place being left is recorded first and the link's place second, so the two stand in the
    // history in the order they were visited.
    RememberPaneLocation(target);
    RecordLinkPlace(target, request.target);
    slot.pane->GoToPosition(request.target, flag != 0, true);
    return 0;
}

// Checks the source pane before asking for a target. Whether a pane was added does not matter to
// the callers, so null is passed for it.
int ReaderEngine::EntryTargetPane(const LinkRequest& request) {
    return request.pane >= 0 && request.pane < kPaneSlots ? ChooseLinkTargetPane(request.pane, nullptr)
                                                          : -1;
}

// Shows a look-up entry in a reference pane, turning the target into one if needed. It may set
// request.flag, so the caller's request can come back changed.
int ReaderEngine::OpenReferenceEntry(LinkRequest& request, std::uint32_t flag) {
    const int source = request.pane;
    const int target = EntryTargetPane(request);
    if (target < 0) {
        return 1;
    }
    PaneSlot& slot = Slot(target);
    if (!slot.document) {
        slot.document = std::make_unique<ModuleDocument>(services_);
    }
    if (slot.kind != kPaneReferenceEntry) {
        // A map pane is cleared first: its document is closed, its page reloaded and the scroll
        // bar set back to the user's option before the entry source takes over.
        if (slot.kind == kPaneMap) {
            slot.document->Close();
            if (slot.pane != nullptr) {
                slot.pane->ReloadPage();
            }
            SetScrollBarMode(options_.showScrollBar, false);
        }
        if (!AttachEntrySource(target)) {
            return 1;
        }
    }
    if (slot.pane == nullptr) {
        return 1;
    }
    // The cast makes sure that the view really has an entry source, since the lexicon pane and the
    // page cache used below belong to that type.
    auto* entries = dynamic_cast<EntrySource*>(slot.pane->GetContentSource());
    if (entries == nullptr) {
        return 1;
    }
    entries->SetLexiconPane(source);

    const std::int32_t kind = request.target.Kind();
    // These two kinds need to know which book or testament the word comes from. The path of the
    // source document is tried first, with "_ot" before "_nt".
    if (kind == kLinkKeyWord || kind == kLinkStrongs) {
        const ModuleDocument* from = request.source != nullptr ? request.source->Document() : nullptr;
        const std::string path = from != nullptr ? from->GetPath() : std::string();
        if (path.find("_ot") != std::string::npos) {
            request.flag = EntrySource::kHebrewBook;
        } else if (path.find("_nt") != std::string::npos) {
            request.flag = EntrySource::kGreekBook;
        } else if (path.size() < 3) {
            for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
                const std::uint16_t book = Slot(i).savedVerse[0];
                // If pane 0 stands in book 40 and its links go to pane 1, a link tapped in pane 1
                // gets flag 40. A saved book outside 1 to 84 is passed over, and with no match the
                // flag stays as it was.
                if (PlanLinkTarget(i, false).target == source && book >= 1 && book <= 84) {
                    request.flag = book;
                    break;
                }
            }
        }
    }
    // Cached pages are dropped before the move, so that with notes attached the entry is not shown
    // from an older page.
    if (notes_.ModuleAttached()) {
        entries->ClearPageCache();
    }
    // The request, with the flag set above, must be in the source before the view moves to the
    // target.
    entries->Request().Assign(request);
    slot.pane->GoToPosition(request.target, flag != 0, true);

    // The title is emptied first, so an entry of another kind does not keep the last one's title.
    // The prefix takes 10 of the 25 characters and leaves 15 for the link's text.
    slot.referenceTitle.clear();
    if (kind == kLinkStrongs || kind == kLinkEntry) {
        slot.referenceTitle =
            ("Strong's: " + std::string(request.target.Text())).substr(0, kMaxReferenceTitle);
    }
    // The history gets a new target holding only kind and text. Kinds 3, 4, 8, 9, 10 and 21 pass
    // IsEntryKind, so Back and Forward bring them up as entries again.
    LinkTarget entry(kind);
    entry.SetText(request.target.Text());
    RecordLinkPlace(target, entry);
    if (target != source) {
        LeaveMaximizedPane();
    }
    return 0;
}

// Works in two ways. With a dictionary named, the word is looked up in that module, which is
// opened if needed; without one, the link is a jump inside the source's own document.
int ReaderEngine::FollowDictionaryLink(const LinkRequest& request, std::uint32_t flag) {
    std::string word(request.target.Text());
    std::string dictionary;
    // The text may be a word and a dictionary joined by a semicolon: "grace;lexicon" gives "grace"
    // and "lexicon". The dictionary is copied out before the word is cut short.
    if (const std::size_t semicolon = word.find(';'); semicolon != std::string::npos) {
        dictionary = word.substr(semicolon + 1);
        word.resize(semicolon);
    }
    // This kind has a fixed dictionary, which replaces one named in the text.
    if (request.target.Kind() == kLinkStrongsWord) {
        dictionary = kStrongsDictionary;
    }
    const int source = request.pane;
    if (source < 0 || source >= kPaneSlots) {
        return 1;
    }
    if (!dictionary.empty()) {
        LeaveMaximizedPane();
        const ModuleDocument* from = PaneModuleDocument(source);
        // The source pane's document is checked before its path is read.
        if (from == nullptr || !from->IsDocumentOpen()) {
            ShowMessage(0, dictionary, " ! pBibleDB_CurrentWindow: ");
            return 1;
        }
        int target = source;
        // If the source pane already shows the dictionary, the word is looked up there and only
        // the place being left is recorded. Otherwise another pane is chosen and the dictionary
        // opened in it.
        if (!ContainsNoCase(from->GetPath(), dictionary)) {
            // The name can come from module text, so after the cut at the first dot it must still
            // be a bare module name before it is opened.
            const std::string name(CutAtDot(dictionary, false));
            if (!IsBareModuleName(name)) {
                return 1;
            }
            target = ChooseLinkTargetPane(source, nullptr);
            if (target < 0 || OpenDocument(target, name, 0, false) == 0) {
                return 1;
            }
        } else {
            RememberPaneLocation(source);
        }
        // Read only now, because the opening above may have changed the target's document.
        ModuleDocument* shown = PaneModuleDocument(target);
        LocationIndexEntry entry;
        // The word is the key here; the zeros stand in for book, chapter and verse.
        if (shown == nullptr || !shown->LocateReference(word, 0, 0, 0, entry)) {
            return 1;
        }
        ShowRecord(target, entry.record, entry.offset);
        RedrawPanes();
        return 0;
    }
    // A cross-reference inside the source's own document.
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // A link that cannot be found leaves the pane where it is, and still counts as handled.
    if (request.source == nullptr || !request.source->LookupLinkTarget(request.target, record, offset)) {
        return 0;
    }
    const ModuleDocument* current = CurrentDocument();
    // Shown note markers lengthen the text, so the offset is moved on by 21 for each marker before
    // it. Offset 100 with three markers becomes 163, and the sum stops at 65535 so that it fits 16
    // bits.
    if (options_.supportNotesIndicator != 0 &&
        (notes_.ModuleAttached() || (current != nullptr && !current->IsEBook()))) {
        const int markers = CountNoteMarkersBefore(record, offset, source);
        offset = static_cast<std::uint16_t>(
            std::min<std::size_t>(offset + kNoteMarkerLength * static_cast<std::size_t>(markers), 0xFFFF));
    }
    PaneSlot& slot = Slot(source);
    if (slot.pane == nullptr) {
        return 1;
    }
    std::uint16_t shownRecord = 0;
    std::uint16_t shownOffset = 0;
    // The place being left is recorded only if the view can give it as a record and offset.
    if (slot.pane->TextPosition(false).GetRecordPosition(shownRecord, shownOffset) == 0) {
        RememberPaneLocation(source);
    }
    // The same target serves the history and the move, so going back to the entry leads to exactly
    // this position.
    LinkTarget to(kLinkRecordPosition);
    to.SetRecordPosition(record, offset);
    RecordLinkPlace(source, to);
    slot.pane->GoToPosition(to, flag != 0, true);
    return 0;
}

int ReaderEngine::FollowAtlasLink(const LinkRequest& request, std::uint32_t) {
    const int target = EntryTargetPane(request);
    if (target < 0) {
        return 1;
    }
    PaneSlot& slot = Slot(target);
    // Noted before the map module is opened, since it decides both whether to open it and how to
    // zoom afterwards.
    const bool freshMap = slot.kind != kPaneMap;
    if (freshMap && OpenDocument(target, kAtlasModule, 1, false) == 0) {
        return 1;
    }
    if (request.target.Kind() != kLinkAtlasPlace) {
        slot.referenceTitle.clear();
        return 0;
    }
    slot.kind = kPaneMap;
    if (MapView* map = slot.pane != nullptr ? slot.pane->GetMapView() : nullptr) {
        if (freshMap) {
            // A map just opened starts at the top-left quarter of its world.
            map->ZoomToFraction(4, false);
            RedrawPanes();
        } else {
            map->ZoomDefault();
        }
        // The place is looked for after the zoom has been set, so the search works on the map at
        // its new scale.
        std::uint8_t kind = 0;
        map->FindPlace(request.target.Text(), kind, false);
    }
    return 0;
}

// The command is only queued here, marked as coming from module text so that its origin is still
// known when it runs. The result is 0 whatever the command does later.
int ReaderEngine::RunCommandLink(const LinkRequest& request) {
    DeferCommand(request.target.Text(), CommandOrigin::kModuleText);
    return 0;
}

// A target that holds no address returns 1 without a message, while an address that is not opened
// gets one. The address in the message is cut to kMaxText characters.
int ReaderEngine::FollowUrlLink(const LinkRequest& request) {
    std::string_view address;
    if (request.target.GetUrl(address) != 0) {
        return 1;
    }
    if (!platform::OpenAddress(address)) {
        ShowMessage(61,
                    "[e0061]Only web (http, https) and mail (mailto) addresses are opened: " +
                        std::string(address.substr(0, LinkTarget::kMaxText)),
                    "Web Address ");
        return 1;
    }
    return 0;
}

int ReaderEngine::OpenMultimediaLink(const LinkRequest& request) {
    std::string_view name = request.target.Text();
    // One leading semicolon is dropped, so ";clip" is looked for as "clip" and opened as
    // "clip.wmv".
    if (!name.empty() && name.front() == ';') {
        name.remove_prefix(1);
    }
    FileEnumerator* library = hostServices_ ? hostServices_->GetFileEnumerator() : nullptr;
    // The name must be bare and known to the library before a file is opened. Without host
    // services there is no library, and the link ends in the messages below.
    if (IsBareModuleName(name) && library != nullptr && library->FindByName(name)) {
        OpenDocument(-1, std::string(name) + ".wmv", 0, false);
        return 0;
    }
    ShowMessage(0,
                "Multimedia file not found.  Please check that you have purchased and installed "
                "the appropriate multimedia package.",
                "");
    ShowMessage(0, "Visit " + DownloadAddress() + " to purchase multimedia packages.", "");
    return 0;
}

// The pane comes first, because the offset in the link is converted with the document shown there,
// which FindLinkTargetPane may have just opened.
int ReaderEngine::FollowOtherBookLink(const LinkRequest& request) {
    const int target = FindLinkTargetPane(request, false, nullptr, false);
    if (target < 0) {
        return 1;
    }
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    if (request.target.GetRecordOffsetLink(record, offset) != 0) {
        return 1;
    }
    if (ModuleDocument* document = PaneModuleDocument(target)) {
        // Turns the link's offset into one in the record's text, held to 65535 so that the cast
        // does not wrap.
        offset = static_cast<std::uint16_t>(
            std::min<std::uint32_t>(document->TextOffsetInRecord(record, offset), 0xFFFF));
    }
    // All panes with a document drop their cached pages before the move.
    ResetPaneContent(true);
    GoToRecordOffset(record, offset, target);
    return 0;
}

// With all set, clears the page cache of each pane that has a document and a view; otherwise only
// that of the current pane.
void ReaderEngine::ResetPaneContent(bool all) {
    const int current = CurrentPaneIndex();
    for (int i = 0; i < kPaneSlots; ++i) {
        const PaneSlot& slot = Slot(i);
        if ((all ? !slot.document : i != current) || slot.pane == nullptr) {
            continue;
        }
        if (ContentSource* source = slot.pane->GetContentSource()) {
            source->ClearPageCache();
        }
    }
}

// Also called at the end of each layout, so it must do nothing until the main screen is built.
void ReaderEngine::ClearSkipLinkMarks() {
    if (!mainScreenBuilt_) {
        return;
    }
    for (PaneSlot& slot : slots_) {
        if (slot.pane != nullptr) {
            slot.pane->ClearSkipLinkMark();
        }
    }
}

// ---- Dated entries --------------------------------------------------------------------------------

std::string ReaderEngine::DateEntryKey(int month, int day, bool devotional, bool evening) {
    char key[16];
    // The clamps keep each number to two digits, so the text has nine characters and fits the
    // buffer. Month 3 and day 7 give "date_0307", and a devotional adds "a", or "p" for the
    // evening.
    std::snprintf(key, sizeof key, "date_%02d%02d", std::clamp(month, 0, 99), std::clamp(day, 0, 99));
    std::string text(key);
    if (devotional) {
        text += evening ? 'p' : 'a';
    }
    return text;
}

// Builds the key for the date, looks it up in the pane's source and moves there. A month or day of
// 0 keeps the one the slot already has.
void ReaderEngine::GoToDate(int pane, int month, int day, bool evening, bool draw) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return;
    }
    PaneSlot& slot = Slot(*index);
    if (slot.pane == nullptr || !slot.document) {
        return;
    }
    if (month != 0) {
        // A month above 12 is taken as 12, and the slot keeps the result for later calls.
        slot.hyperMonth = static_cast<std::uint16_t>(std::min(month, 12));
    }
    if (day != 0) {
        // Unlike the month, a day above 31 goes back to 1 and not to the highest value: 32 becomes
        // 1.
        slot.hyperDay = static_cast<std::uint16_t>(day > 31 ? 1 : day);
    }
    const std::string key =
        DateEntryKey(slot.hyperMonth, slot.hyperDay, slot.document->IsDatedDevotional(), evening);
    LinkTarget entry;
    entry.SetDictionaryWord(key);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ContentSource* source = slot.pane->GetContentSource();
    // When the date has no entry the pane stays where it is, but the slot keeps the new date, and
    // the redraw and refresh below still take place.
    if (source != nullptr && source->LookupLinkTarget(entry, record, offset)) {
        LinkTarget to(kLinkRecordPosition);
        to.SetRecordPosition(record, offset);
        slot.pane->GoToPosition(to, false, true);
    }
    if (draw) {
        slot.pane->AsWidget().RedrawNow(true);
    }
    PostRefresh();
}

}  // namespace kel
