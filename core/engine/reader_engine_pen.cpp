// Panes reacting to each other and to the pen: a moved pane's saved verse, a dictionary pane
// following the heading of a word-indexed text, the verse locks of follower panes, the pen
// events of the shell, the tap-to-scroll zones and tap-and-hold.
#include <algorithm>

#include "content/sources/content_source.h"
#include "core/engine/reader_engine.h"
#include "core/maps/map_view.h"
#include "store/format/index_records.h"
#include "store/module_document.h"
#include "store/text_helpers.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/widgets/widget.h"

namespace kel {
namespace {

// Keeps panes in step with each other and turns pen events into pane actions. When a pane reports
// a move, OnPanePositionChanged may bring a dictionary pane to the word in the heading, and for
// verse panes it stores the new verse in the slot. SyncFollowerPanes moves the locked panes after
// the current one, and for a verse text it reads that stored verse. HandlePen offers events to the
// panel stack first; a lift that no panel takes can go on to HandleTapScroll.
constexpr std::size_t kMaxHeadingWord = 30;
// Stands for no article, both as the leader's key and as the record looked up in a follower. In
// either case the follower stays where it is.
constexpr std::uint16_t kNoArticle = 65535;

}  // namespace

// ---- Verse locks and link targets ---------------------------------------------------------------

std::uint16_t ReaderEngine::GetVerseLock(int pane, bool lead) const {
    // A pane out of range reads as 0, which SyncFollowerPanes takes as not locked.
    if (pane < 0 || pane >= kPaneSlots) {
        return 0;
    }
    return lead ? Slot(pane).verseLockLead : Slot(pane).verseLockFoll;
}

void ReaderEngine::SetVerseLock(int pane, bool lead, std::uint16_t value) {
    if (pane >= 0 && pane < kPaneSlots) {
        (lead ? Slot(pane).verseLockLead : Slot(pane).verseLockFoll) = value;
    }
}

std::uint16_t ReaderEngine::GetRefTargetWin(int pane) const {
    return pane >= 0 && pane < kPaneSlots ? Slot(pane).refTargetWin : 0;
}

void ReaderEngine::SetRefTargetWin(int pane, std::uint16_t value) {
    if (pane >= 0 && pane < kPaneSlots) {
        Slot(pane).refTargetWin = value;
    }
}

// ---- A moved pane -------------------------------------------------------------------------------

void ReaderEngine::OnPanePositionChanged(DocumentPaneView* pane, const LinkTarget* location) {
    const int index = FindPaneIndex(pane);
    if (location == nullptr || index < 0) {
        return;
    }
    PaneSlot& slot = Slot(index);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    // GetRecordPosition returns 0 on success, so the flag is true when the location holds a record
    // and offset.
    const bool recordPosition = location->GetRecordPosition(record, offset) == 0;
    // The pane the heading brings along moves too and tells of it; its own headings are not
    // followed, so that a text whose headings name itself cannot follow them for ever.
    if (recordPosition && slot.document && !IsAutoScrolling() && !followingHeading_) {
        // A word-indexed text whose headings read "word;Dictionary." brings a visible pane
        // showing that dictionary to the word.
        bool found = false;
        const std::string heading = slot.document->GetPositionTitle(record, offset, found);
        const std::size_t semicolon = heading.find(';');
        if (found && semicolon != std::string::npos) {
            // For the heading "Grace;Lexicon." the rest is "Lexicon." and the dictionary
            // "Lexicon". Without a full stop the whole rest is the name.
            const std::string_view rest = std::string_view(heading).substr(semicolon + 1);
            const std::string_view dictionary = rest.substr(0, rest.find('.'));
            for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
                const std::string& file = Slot(i).fileName;
                // File names are compared up to their first full stop and without regard to case,
                // so "lexicon.abc" matches "Lexicon".
                const std::string_view stem = std::string_view(file).substr(0, file.find('.'));
                if (!dictionary.empty() && EqualsNoCase(stem, dictionary)) {
                    LinkRequest follow;
                    follow.target.SetDictionaryWord(
                        std::string_view(heading).substr(0, kMaxHeadingWord));
                    follow.pane = index;
                    follow.source = pane->GetContentSource();
                    followingHeading_ = true;
                    FollowDictionaryLink(follow, 0);
                    followingHeading_ = false;
                    // Only the first visible pane that matches is brought along.
                    break;
                }
            }
        }
    }
    std::array<std::uint16_t, 3> verse{};
    switch (slot.kind) {
        case kPaneEBook:
        case kPaneDatedEntry:
            // These kinds have no verse to save, so only the document mode and the view are
            // brought up to date.
            UpdateDocumentMode();
            PostRefresh();
            return;
        case kPaneVerseText:
            if (location->GetVerse(verse[0], verse[1], verse[2]) != 0) {
                // Without a verse in the location the saved one stays as it was, and no refresh is
                // asked for.
                return;
            }
            break;
        case kPaneVerseEBook:
        case kPaneChooserEBook:
            if (!recordPosition || !slot.document ||
                !slot.document->ReferenceForPosition(record, offset, verse[0], verse[1], verse[2])) {
                // A place that belongs to no verse is saved as zeros, so that the verse of an
                // earlier place does not linger in the slot.
                verse = {0, 0, 0};
            }
            break;
        default:
            return;
    }
    slot.savedVerse = verse;
    UpdateDocumentMode();
    PostRefresh();
}

// Acts only when the current pane has a lead lock, and then moves the panes with a follow lock.
// Any value but 0 counts as locked; the values are not compared with each other. A verse text is
// sent the verse, a verse e-book the record its own verse index gives, and a keyed e-book the
// leader's article key turned into a record of its own.
void ReaderEngine::SyncFollowerPanes() {
    const int current = CurrentPaneIndex();
    const PaneSlot& leader = Slot(current);
    if (leader.verseLockLead == 0) {
        return;
    }
    std::optional<std::array<std::uint16_t, 3>> verse;
    if (leader.kind == kPaneVerseText) {
        verse = leader.savedVerse;
    } else if ((leader.kind == kPaneVerseEBook || leader.kind == kPaneChooserEBook) &&
               leader.document && leader.pane != nullptr) {
        std::uint16_t record = 0;
        std::uint16_t offset = 0;
        std::array<std::uint16_t, 3> at{};
        if (leader.pane->TextPosition(true).GetRecordPosition(record, offset) == 0 &&
            leader.document->ReferenceForPosition(record, offset, at[0], at[1], at[2])) {
            // Stays unset when the leader's place has no verse, so that verse followers are then
            // left alone.
            verse = at;
        }
    }
    const std::uint16_t article = leader.document ? leader.document->CurrentArticleKey() : kNoArticle;

    for (int i = 0; i < kPaneSlots; ++i) {
        PaneSlot& slot = Slot(i);
        // The current pane is passed over even if it has a follow lock, since it is the one that
        // leads.
        if (i == current || slot.verseLockFoll == 0 || slot.pane == nullptr || !slot.document) {
            continue;
        }
        if (slot.kind == kPaneVerseText && verse) {
            LinkTarget to(kLinkVerse);
            to.SetVerse((*verse)[0], (*verse)[1], (*verse)[2]);
            slot.pane->GoToPosition(to, true, true);
        } else if ((slot.kind == kPaneVerseEBook || slot.kind == kPaneChooserEBook) && verse) {
            LocationIndexEntry entry;
            if (slot.document->LocateInVerseIndex((*verse)[0], (*verse)[1], (*verse)[2], entry)) {
                LinkTarget to(kLinkRecordPosition);
                to.SetRecordPosition(entry.record, entry.offset);
                slot.pane->GoToPosition(to, true, true);
            }
        } else if (slot.kind == kPaneEBook && slot.document->IsKeyedWork() && article != kNoArticle) {
            const std::uint16_t entryNumber = slot.document->ArticleRecordForKey(article);
            if (entryNumber == kNoArticle) {
                continue;
            }
            LocationIndexEntry entry;
            // The lookup goes by label and not by verse: article record 12 is searched as "LR_12"
            // with zeros for book, chapter and verse.
            if (!slot.document->LocateReference("LR_" + std::to_string(entryNumber), 0, 0, 0, entry)) {
                // An article without its location entry ends the synchronisation here.
                return;
            }
            ShowRecord(i, entry.record, entry.offset);
            PostRefreshIfReady();
        }
    }
}

// ---- The pen ------------------------------------------------------------------------------------

int ReaderEngine::HandlePen(int message, int x, int y) {
    if (penInputBlocked_) {
        return 0;
    }
    // Swallows exactly one event, whatever its kind, while penInputBlocked_ above holds for as
    // long as it is set.
    if (skipNextPenEvent_) {
        skipNextPenEvent_ = false;
        return 0;
    }
    if (!startupDone_ || !panels_) {
        return 0;
    }
    bool taken = false;
    switch (message) {
        case kPenMove:
            taken = panels_->PenMove(x, y);
            break;
        case kPenDown:
            // The result is kept until the lift and is cleared only after PenUp has run, so it can
            // still be read during that call.
            autoScrollStoppedByPen_ = StopAutoScroll();
            penDownSeen_ = true;
            taken = panels_->PenDown(x, y);
            // The current pane is looked up after PenDown, so if the press changed it, the new
            // pane counts. The map moves whether or not a panel took the press.
            if (DocumentPaneView* pane = CurrentPane(); pane != nullptr && CurrentPaneKind() == kPaneMap) {
                if (MapView* map = pane->GetMapView()) {
                    map->PanToPoint(x, y);
                }
            }
            break;
        case kPenUp:
            taken = panels_->PenUp(x, y);
            panels_->CancelPress();
            autoScrollStoppedByPen_ = false;
            break;
        default:
            return 0;
    }
    // Has to run before the tap test below, because HandleTapScroll works on the current pane.
    OnCurrentPaneChanged();
    if (message == kPenUp) {
        // A lift scrolls only if its press got through to the switch. When the press was blocked
        // or skipped, penDownSeen_ is false and the lift does nothing here.
        if (!taken && penDownSeen_) {
            HandleTapScroll(x, y);
        }
        penDownSeen_ = false;
    }
    // A tap that scrolled still returns 0, since taken speaks only for the panels.
    return taken ? 1 : 0;
}

void ReaderEngine::HandleTapScroll(int /*x*/, int y) {
    options_.tapScrollFeature = 2;
    if (options_.scrollTap == 0) {
        return;
    }
    const int current = CurrentPaneIndex();
    const PaneSlot& slot = Slot(current);
    if (!slot.document || slot.kind == kPaneMap) {
        return;
    }
    int top = 0;
    int bottom = 0;
    if (slot.pane != nullptr) {
        top = slot.pane->AsWidget().Top();
        bottom = slot.pane->AsWidget().Bottom();
    } else if (container_) {
        // No pane object: the container split evenly among the visible panes.
        const Widget& panes = container_->AsWidget();
        // The lower limit of 1 avoids a division by zero. A height of 300 with three panes gives
        // shares of 100, so pane 1 runs from 100 to 200 below the container's top.
        const int share = panes.Height() / std::max<int>(options_.currentVisibleWindows, 1);
        top = panes.Top() + share * current;
        bottom = top + share;
    }
    // Two halves, the upper one scrolling back and the lower one forward. For a pane from 100 to
    // 300 the zone is 100; a tap at 200 lies in both and goes back, as the upper half is tested
    // first.
    const int zone = (bottom - top) / 2;
    if (y >= top && y <= top + zone) {
        Scroll(options_.scrollTap, -1);
    } else if (y >= bottom - zone && y <= bottom) {
        Scroll(options_.scrollTap, 1);
    }
}

// The gesture is recorded even when there are no panels to take it.
bool ReaderEngine::HandleTapAndHold(int x1, int y1, int x2, int y2) {
    gesture_ = kTapAndHoldGesture;
    return panels_ && panels_->TapAndHold(x1, y1, x2, y2);
}

}  // namespace kel
