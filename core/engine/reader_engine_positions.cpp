// Positions and verse navigation: the verse a pane shows, the pending verse of go-to commands,
// stepping by row, page, entry, chapter and book, the e-book places and the caption texts.
#include <algorithm>
#include <string>

#include "content/userdb/notes_database.h"
#include "core/engine/reader_engine.h"
#include "core/maps/map_view.h"
#include "store/format/index_records.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/text_helpers.h"
#include "toolkit/host/host_services.h"

namespace kel {
namespace {

// Works out which verse or record a pane shows and moves panes to another one. Go-to commands fill
// pendingVerse_, which GoToPendingVerse validates, shows through ShowVerse and writes to the
// history. StepBook and StepChapter read the place with GetPaneVerse and move verse panes through
// ShowVerse. ShowVerse and Step set positionsChanged_ when a verse move is made; the next caption
// from FormatVerseLocation clears it and brings the follower panes along. E-book places are pairs
// of record and offset, kept in the slot and in a position table.
constexpr std::uint16_t kMaxBook = 85;
constexpr std::uint16_t kNewTestamentFirst = 40;
constexpr std::uint16_t kNewTestamentLast = 66;
constexpr std::uint16_t kBookWithPrologue = 71;
// Limits table-of-contents titles and captions put together from parts. A complete verse reference
// is returned uncut.
constexpr std::size_t kMaxLocationText = 40;
// The note marker "<xn=99> <icn=4> </xn>" shown before a note's place.
constexpr std::uint16_t kNoteMarkerLength = 21;
// What NextNoteKey gives when the record has no further note. No real key can therefore have this
// value.
constexpr std::uint16_t kNoKey = 0xFFFF;
constexpr std::string_view kPerBookMarker = "HB_";
// The numbers that stand for no book, chapter or verse.
constexpr std::uint16_t kNoBook = 89;
constexpr std::uint16_t kNoChapter = 155;
constexpr std::uint16_t kNoVerse = 203;

// Kinds whose place is a record and an offset. The verse e-books belong here and to
// PaneShowsVerses as well, so GetPaneVerse has to deal with them before it asks this.
bool IsRecordKind(int kind) {
    return kind == kPaneEBook || kind == kPaneDatedEntry || kind == kPaneVerseEBook ||
           kind == kPaneChooserEBook;
}

// The chapters of a book in the document's book list.
std::uint16_t ChapterCount(const ModuleDocument& document, std::uint16_t book) {
    VerseRef list = document.BookList();
    return list.ChaptersInBook(book);
}

// Gives the number of the last chapter, which need not equal the count: a book listing chapters 10
// to 16 has seven, but the answer is 16.
std::uint16_t LastChapter(const ModuleDocument& document, std::uint16_t book) {
    VerseRef list = document.BookList();
    return list.ChapterNumberAt(list.ChaptersInBook(book));
}

// Searches the list one by one, because the chapter numbers need not start at 1 or run without
// gaps.
bool HasChapter(const ModuleDocument& document, std::uint16_t book, std::uint16_t chapter) {
    VerseRef list = document.BookList();
    const std::uint16_t count = list.ChaptersInBook(book);
    for (std::uint16_t i = 1; i <= count; ++i) {
        if (list.ChapterNumberAt(i) == chapter) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool ReaderEngine::PaneShowsVerses(int i) const {
    const int kind = Slot(i).kind;
    return kind == kPaneVerseText || kind == kPaneVerseEBook || kind == kPaneChooserEBook;
}

// Only records the verse; the view does not move. savedVerse and reference hold the same place
// twice and have to be changed together, so code that sets one alone would leave them apart.
void ReaderEngine::SetPaneVerse(int pane, std::uint16_t book, std::uint16_t chapter,
                                std::uint16_t verse) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return;
    }
    PaneSlot& slot = Slot(*index);
    slot.savedVerse = {book, chapter, verse};
    slot.reference.SetOwner(&verseOwner_);
    slot.reference.SetBook(book);
    slot.reference.SetChapter(chapter);
    slot.reference.SetVerse(verse);
}

// Answers in one of two forms. Verse texts give book, chapter and verse, and so do verse e-books
// when verseWanted is set or the document is keyed by verse; the place read is also saved in the
// slot. Other e-book places come back as the four bytes of record and offset in the same fields,
// so a caller must know which form it asked for.
std::optional<PanePlace> ReaderEngine::GetPaneVerse(int pane, bool verseWanted) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return std::nullopt;
    }
    PaneSlot& slot = Slot(*index);
    subPosition_ = 0;
    const auto saved = [&] {
        return PanePlace{slot.savedVerse[0], slot.savedVerse[1], slot.savedVerse[2], 0};
    };
    // Without a view the last saved verse is the best answer there is.
    if (slot.pane == nullptr) {
        return saved();
    }
    const LinkTarget position = slot.pane->TextPosition(true);
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    ModuleDocument* document = slot.document.get();
    const bool verseEBook = slot.kind == kPaneVerseEBook || slot.kind == kPaneChooserEBook;
    if (verseEBook && (verseWanted || (document != nullptr && document->IsVerseKeyedEBook()))) {
        // The document's own index is asked first; the verse held by the position itself is used
        // only if that fails.
        if (position.GetRecordPosition(record, offset) == 0 && document != nullptr &&
            document->ReferenceForPosition(record, offset, book, chapter, verse)) {
            SetPaneVerse(*index, book, chapter, verse);
        } else if (position.GetVerse(book, chapter, verse) == 0) {
            SetPaneVerse(*index, book, chapter, verse);
        }
        // When both lookups fail, this is still the verse saved earlier, not an empty result.
        return saved();
    }
    if (!IsRecordKind(slot.kind)) {
        if (position.GetVerse(book, chapter, verse) != 0) {
            return std::nullopt;
        }
        SetPaneVerse(*index, book, chapter, verse);
        return saved();
    }
    if (document == nullptr || position.GetRecordPosition(record, offset) != 0) {
        return std::nullopt;
    }
    // Splits record and offset into bytes: record 0x0123 and offset 0x4567 give 1, 35 and 69, with
    // 103 as the sub-position.
    subPosition_ = static_cast<std::uint16_t>(offset & 0xFF);
    return PanePlace{static_cast<std::uint16_t>(record >> 8), static_cast<std::uint16_t>(record & 0xFF),
                     static_cast<std::uint16_t>(offset >> 8), subPosition_};
}

// Gives the place that belongs to a note at the pane's position. Text that has a record position
// and is not keyed by verse gives the bytes of record and offset; everything else falls back to
// the verse from GetPaneVerse.
std::optional<PanePlace> ReaderEngine::NoteLocation(int pane) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return std::nullopt;
    }
    const PaneSlot& slot = Slot(*index);
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    if (slot.pane != nullptr && slot.document && !slot.document->IsVerseKeyedEBook() &&
        slot.pane->TextPosition(true).GetRecordPosition(record, offset) == 0) {
        // With the indicator off, 21 is added for each note before the place, so two notes turn
        // offset 100 into 142. The sum is capped at 65535 so that it cannot wrap round in 16 bits.
        if (options_.supportNotesIndicator == 0) {
            const int markers = CountNoteMarkersBefore(record, offset, *index);
            offset = static_cast<std::uint16_t>(std::min(offset + markers * kNoteMarkerLength, 0xFFFF));
        }
        return PanePlace{static_cast<std::uint16_t>(record >> 8), static_cast<std::uint16_t>(record & 0xFF),
                         static_cast<std::uint16_t>(offset >> 8),
                         static_cast<std::uint16_t>(offset & 0xFF)};
    }
    return GetPaneVerse(*index, true);
}

// Counts the notes of one record that lie before an offset. With a module attached it walks the
// note keys forward; otherwise, for an e-book, it walks the verse index backward and asks for a
// note at each verse. A pane that cannot be resolved or a notes database that does not open gives
// 0.
int ReaderEngine::CountNoteMarkersBefore(std::uint16_t recordKey, std::uint16_t offset, int pane) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index || !notes_.Open(UserDatabaseKind::kNotes, false, *index)) {
        return 0;
    }
    int count = 0;
    if (notes_.ModuleAttached()) {
        // The keys are text offsets of the record as stored, before any marker was shown.
        std::uint16_t key = notes_.NextNoteKey(recordKey, 0);
        // Each key is lowered by 21 for every marker counted so far. With offset 100 and keys 50,
        // 110 and 160 the tests are 50, 89 and 118, so the count is 2.
        while (key != kNoKey && key - kNoteMarkerLength * count < offset) {
            ++count;
            // The next search would start at 65535, the value that stands for no key, so the walk
            // stops one short of it.
            if (key == kNoKey - 1) {
                break;
            }
            // Starts one past the note just counted, which would otherwise be found again.
            key = notes_.NextNoteKey(recordKey, static_cast<std::uint16_t>(key + 1));
        }
    } else if (ModuleDocument* document = PaneModuleDocument(*index);
               document != nullptr && document->IsEBook()) {
        // The verses of the record's index entries before the offset, each with a note or not.
        ModuleDocument::PositionKey at;
        at.record = recordKey;
        at.offset = offset;
        while (true) {
            const std::uint32_t from = ModuleDocument::PackPosition(at.record, at.offset);
            // The walk ends when there is no earlier entry, when it leaves the record, or when the
            // position did not go strictly back. The last test is what guarantees that the loop
            // ends.
            if (!document->ReferenceKeyAtPosition(at, ModuleDocument::KeyStep::kPrevious) ||
                at.record != recordKey || ModuleDocument::PackPosition(at.record, at.offset) >= from) {
                break;
            }
            if (notes_.HasNote(NotePlace{at.book, at.chapter, at.verse, 0}, *index)) {
                ++count;
            }
        }
    }
    // Both branches come through here, so a database opened above is closed again whichever way
    // the notes were counted.
    notes_.Close();
    return count;
}

// Corrects pendingVerse_ against the current document, and leaves it alone if there is none. A
// book above 85 becomes book 1, chapter 1; chapter 0 means the last chapter of the book before; a
// chapter the book lacks leads to chapter 1 of the next book. The verse is not checked, but
// becomes 1 after any correction.
void ReaderEngine::ValidatePendingVerse() {
    const ModuleDocument* document = CurrentDocument();
    if (document == nullptr) {
        return;
    }
    auto [book, chapter, verse] = pendingVerse_;
    bool changed = false;
    if (book > kMaxBook) {
        book = 1;
        chapter = 1;
        changed = true;
    } else if (chapter == 0) {
        // Stepping back from the first chapter arrives here as chapter 0: book 3, chapter 0, verse
        // 5 becomes the last chapter of book 2, verse 1. From book 1 it stays at book 1, chapter
        // 1.
        --book;
        changed = true;
        if (book == 0) {
            book = 1;
            chapter = 1;
        } else {
            const std::uint16_t last = LastChapter(*document, book);
            if (last != 0) {
                chapter = last;
            }
        }
    } else if (!document->HasDeuterocanonicalBooks() && book != kBookWithPrologue &&
               !document->IsMultiFile() && !HasChapter(*document, book, chapter)) {
        // Past the last book number the search starts over at book 1.
        book = book >= kMaxBook ? 1 : static_cast<std::uint16_t>(book + 1);
        chapter = 1;
        changed = true;
    }
    if (changed) {
        verse = 1;
    }
    pendingVerse_ = {book, chapter, verse};
}

void ReaderEngine::GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    pendingVerse_ = {book, chapter, verse};
    GoToPendingVerse();
}

void ReaderEngine::GoToPendingVerse() {
    // Has to run before the move, while the pane still shows the place being left.
    RememberPaneLocation(-1);
    ValidatePendingVerse();
    ShowVerse(pendingVerse_[0], pendingVerse_[1], pendingVerse_[2]);
    // Asked for after ShowVerse, which may have opened another file in the pane; the history
    // should name the file now shown.
    if (const ModuleDocument* document = CurrentDocument()) {
        DocumentLocation at;
        at.Target().SetVerse(pendingVerse_[0], pendingVerse_[1], pendingVerse_[2]);
        at.SetFileName(document->FileName());
        RecordHistory(-1, at);
    }
    PostRefreshIfReady();
}

// Only fills pendingVerse_ and moves nothing; on failure the old pending verse stays. Text without
// a digit, text of digits and blanks alone, and text with "<" or "(" as its first or second
// character is refused before parsing. So "John 3:16" reaches the parser, while "12 3" and "(John
// 3:16)" do not.
bool ReaderEngine::ParseVerseReference(std::string_view text) {
    const auto opensMarkup = [&](std::size_t i) {
        return text.size() > i && (text[i] == '<' || text[i] == '(');
    };
    if (IsDigitsAndBlanks(text) || opensMarkup(0) || opensMarkup(1) || !ContainsDigit(text)) {
        return false;
    }
    VerseRef reference;
    reference.SetOwner(&verseOwner_);
    if (!reference.Parse(text)) {
        return false;
    }
    pendingVerse_ = {reference.Book(), reference.Chapter(), reference.Verse()};
    return true;
}

// Moves the current pane to a verse, if it is of a kind that shows verses. Where the verse lies in
// another file, that file is opened with the verse already saved in the slot, and the method ends
// there. Otherwise the view is moved: a verse text by the verse itself, an e-book by the record
// and offset found for it.
void ReaderEngine::ShowVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    const int i = CurrentPaneIndex();
    PaneSlot& slot = Slot(i);
    if (!PaneShowsVerses(i) || !slot.document || slot.pane == nullptr) {
        return;
    }
    ModuleDocument& document = *slot.document;
    if (slot.kind == kPaneVerseText && document.IsOriginalLanguageText()) {
        // A Greek or Hebrew source text gives way to the pane's text of the other testament.
        const bool newTestament = book >= kNewTestamentFirst && book <= kNewTestamentLast;
        const std::string other = newTestament && slot.savedVerse[0] < kNewTestamentFirst
                                      ? slot.lastSourceText
                                  : !newTestament && slot.savedVerse[0] >= kNewTestamentFirst
                                      ? slot.lastOriginalText
                                      : std::string();
        if (!other.empty()) {
            SetPaneVerse(i, book, chapter, verse);
            OpenFileInPane(i, other, false, false);
            return;
        }
    }
    if (document.IsMultiFile()) {
        const std::optional<std::string> part = document.FindPartFileForBook(book);
        // Compared without folder and case, so that the part already open is not opened again for
        // each verse in it.
        if (part && !EqualsNoCase(BaseNameOfPath(*part), BaseNameOfPath(document.FileName()))) {
            SetPaneVerse(i, book, chapter, verse);
            OpenFileInPane(i, *part, false, false);
            return;
        }
    }
    SetPaneVerse(i, book, chapter, verse);
    if (ContainsNoCase(slot.fileName, kPerBookMarker)) {
        // The file of the new book is loaded; the move below shows the verse in it.
        const std::string file = slot.fileName;
        OpenFileInPane(i, file, true, false);
        // Opening the file can leave the slot without document or view, so both are tested again.
        // From here on use slot.document: the reference taken above may belong to the document
        // that was replaced.
        if (!slot.document || slot.pane == nullptr) {
            return;
        }
    }
    LinkTarget target;
    if (slot.kind == kPaneVerseText) {
        target.SetVerse(book, chapter, verse);
    } else {
        LocationIndexEntry found;
        if (!slot.document->LocateReference({}, book, chapter, verse, found)) {
            return;
        }
        std::uint16_t offset = found.offset;
        // The index gives offsets without markers, while the shown text has them when the
        // indicator is on. Three markers before offset 500 move the target to 563.
        if (options_.supportNotesIndicator != 0) {
            const int markers = CountNoteMarkersBefore(found.record, found.offset, i);
            offset = static_cast<std::uint16_t>(std::min(offset + markers * kNoteMarkerLength, 0xFFFF));
        }
        target.SetRecordPosition(found.record, offset);
    }
    slot.pane->GoToPosition(target, false, true);
    positionsChanged_ = true;
}

// Maps the scroll setting to a step. Units without a case of their own, 2 among them, step by
// entries. A direction of 1 or more goes forward, while 0 and below go back. Automatic scrolling
// stops in any case, even for unit 0, which moves nothing.
void ReaderEngine::Scroll(int unit, int direction) {
    StopAutoScroll();
    const bool forward = direction >= 1;
    switch (unit) {
    case 0:
        return;
    case 1:
        Step(kStepRows, forward);
        return;
    case 3:
        Step(kStepPages, forward);
        return;
    case 4:
        GoToHistoryEntry(forward, -1);
        return;
    case 5:
        StepChapter(forward ? 1 : -1);
        return;
    case 6:
        StepBook(forward ? 1 : -1);
        return;
    default:
        Step(kStepEntries, forward);
        return;
    }
}

// Moves the current pane by one row, page or entry. A verse e-book steps by entries through its
// verse index; the other text cases are left to the view's own scrolling.
void ReaderEngine::Step(int unit, bool forward) {
    const int i = CurrentPaneIndex();
    PaneSlot& slot = Slot(i);
    if (slot.kind == kPaneMap) {
        // A map zooms instead: out going forward, in going back.
        MapView* map = slot.pane != nullptr ? slot.pane->GetMapView() : nullptr;
        if (map != nullptr && map->ZoomStep(forward ? '-' : '+', 0, 0, false) != 0) {
            RedrawPanes();
        }
        return;
    }
    // Entries become pages for these kinds. The unit is changed for the rest of the method, so
    // such a step does not set positionsChanged_ either.
    if ((slot.kind == kPaneEBook || slot.kind == kPaneDatedEntry || slot.kind == kPaneReferenceEntry) &&
        unit == kStepEntries) {
        unit = kStepPages;
    }
    if (slot.pane == nullptr) {
        if (unit == kStepEntries) {
            positionsChanged_ = true;
        }
        PostRefreshIfReady();
        return;
    }
    const bool verseEBook = slot.kind == kPaneVerseEBook || slot.kind == kPaneChooserEBook;
    if (verseEBook && unit == kStepEntries && slot.document) {
        const std::optional<PanePlace> shown = GetPaneVerse(i, true);
        const EBookPositionTable::Place at = GetPaneRecordPosition(i);
        ModuleDocument::PositionReference next;
        bool found = slot.document->ReferenceAtPosition(at.record, at.offset, next, forward);
        // The search can hit the entry of the verse already shown, which would leave the pane in
        // place. Going forward, an entry at offset 200 makes the second search start at 201; going
        // back, it starts from the entry's own offset.
        if (found && shown && next.book == shown->book && next.chapter == shown->chapter &&
            next.verse == shown->verse) {
            // The entry of the verse shown: the one past it.
            const std::uint16_t from = forward ? static_cast<std::uint16_t>(next.offset + 1) : next.offset;
            // Copied first, because the call below writes its answer into next.
            const std::uint16_t record = next.record;
            found = slot.document->ReferenceAtPosition(record, from, next, forward);
        }
        // At the first or last entry nothing moves, and no refresh is needed.
        if (!found) {
            return;
        }
        LinkTarget target;
        target.SetRecordPosition(next.record, next.offset);
        slot.pane->GoToPosition(target, false, true);
    } else {
        slot.pane->ScrollText(unit, forward);
    }
    if (unit == kStepEntries) {
        positionsChanged_ = true;
    }
    PostRefreshIfReady();
}

// Moves one book whatever the size of count; only its sign matters. Kinds without books turn a
// page instead, and a map takes the zoom step in Step.
void ReaderEngine::StepBook(int count) {
    const bool forward = count >= 1;
    const int i = CurrentPaneIndex();
    PaneSlot& slot = Slot(i);
    if (slot.kind == kPaneEBook || slot.kind == kPaneDatedEntry ||
        slot.kind == kPaneReferenceEntry || slot.kind == kPaneMap) {
        Step(kStepPages, forward);
        return;
    }
    const std::optional<PanePlace> verse = GetPaneVerse(i, true);
    if (verse && slot.document) {
        const std::uint16_t book =
            forward ? slot.document->NextBook(verse->book) : slot.document->PreviousBook(verse->book);
        // NextBook and PreviousBook answer 0 when there is no such book, and the pane then stays.
        if (book != 0) {
            ShowVerse(book, 1, 1);
        }
    }
    PostRefreshIfReady();
}

// Goes forward or back by count chapters. Going back from a later verse first returns to verse 1
// of the same chapter: from chapter 3, verse 7, two steps back end at chapter 2, verse 1. For
// e-books and maps it is a single row step, however large count is.
void ReaderEngine::StepChapter(int count) {
    const int i = CurrentPaneIndex();
    PaneSlot& slot = Slot(i);
    if (slot.kind == kPaneEBook || slot.kind == kPaneDatedEntry ||
        slot.kind == kPaneReferenceEntry || slot.kind == kPaneMap) {
        Step(kStepRows, count >= 1);
        return;
    }
    for (int n = 0; n < std::abs(count); ++n) {
        // Read afresh in each round, since ShowVerse has moved the pane and may have changed its
        // file.
        const std::optional<PanePlace> verse = GetPaneVerse(i, true);
        if (!verse || !slot.document) {
            break;
        }
        const ModuleDocument& document = *slot.document;
        if (count > 0) {
            if (verse->chapter + 1 <= ChapterCount(document, verse->book)) {
                ShowVerse(verse->book, static_cast<std::uint16_t>(verse->chapter + 1), 1);
            } else {
                StepBook(1);
            }
        } else if (verse->verse > 1) {
            ShowVerse(verse->book, verse->chapter, 1);
        } else if (verse->chapter > 1) {
            ShowVerse(verse->book, static_cast<std::uint16_t>(verse->chapter - 1), 1);
        } else {
            StepBook(-1);
            const std::optional<PanePlace> now = GetPaneVerse(i, true);
            // StepBook lands on chapter 1 of the earlier book, so a second move goes on to its
            // last chapter. If the book did not change, there was none before it and the pane is
            // left alone.
            if (now && now->book != verse->book && slot.document) {
                ShowVerse(now->book, LastChapter(*slot.document, now->book), 1);
            }
        }
    }
    PostRefreshIfReady();
}

// Saves the place twice: in the slot and, through RememberEBookPosition, in the table that goes by
// file name. Kinds without a record position are left untouched.
void ReaderEngine::SavePanePosition(int pane) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index || !IsRecordKind(Slot(*index).kind)) {
        return;
    }
    PaneSlot& slot = Slot(*index);
    const EBookPositionTable::Place place = GetPaneRecordPosition(*index);
    slot.eBookRecord = place.record;
    slot.eBookLineOffset = place.offset;
    RememberEBookPosition(slot.fileName, place.record, place.offset);
}

void ReaderEngine::RememberEBookPosition(std::string_view file, std::uint16_t record,
                                         std::uint16_t offset) {
    // Files that GetScreenModuleSize recognises get no entry in the table; the slot still keeps
    // their place.
    if (GetScreenModuleSize(file, nullptr, nullptr)) {
        return;
    }
    eBookTable_.Remember(file, record, offset);
}

// Gives an empty place when the pane has no view, content, document or record position, so callers
// cannot tell these cases apart.
EBookPositionTable::Place ReaderEngine::GetPaneRecordPosition(int pane) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return {};
    }
    const PaneSlot& slot = Slot(*index);
    if (slot.pane == nullptr || slot.pane->GetContentSource() == nullptr || !slot.document) {
        return {};
    }
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    if (slot.pane->TextPosition(true).GetRecordPosition(record, offset) != 0) {
        return {};
    }
    const std::uint16_t first = slot.document->FirstTextRecord();
    // A record before the text is moved to its start, and the offset goes with it: with the first
    // text record at 2, record 1 and offset 300 become record 2 and offset 0.
    if (record < first) {
        return {first, 0};
    }
    return {record, offset};
}

void ReaderEngine::ShowRecord(int pane, std::uint16_t record, std::uint16_t offset) {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return;
    }
    PaneSlot& slot = Slot(*index);
    if (slot.pane == nullptr) {
        return;
    }
    if (slot.document) {
        const std::uint16_t first = slot.document->FirstTextRecord();
        if (record < first) {
            // The offset belonged to the record that was refused, so it is reset along with it.
            record = first;
            offset = 0;
        }
    }
    LinkTarget target;
    target.SetRecordPosition(record, offset);
    // The pane is hidden while it moves and shown again only if its index is below the number of
    // visible panes. A hidden pane can thus be moved without appearing.
    slot.pane->ShowPane(false);
    slot.pane->GoToPosition(target, true, true);
    slot.pane->ShowPane(*index < options_.currentVisibleWindows);
    RedrawPanes();
}

// Tries the most specific caption first: the date of a dated module, then the table-of-contents
// title of an e-book, then the verse. The flag in the answer is true for a verse location only.
LocationText ReaderEngine::GetLocationText() {
    const int i = CurrentPaneIndex();
    PaneSlot& slot = Slot(i);
    ModuleDocument* document = slot.document.get();
    if (document == nullptr || slot.kind == kPaneNone || slot.pane == nullptr) {
        return {};
    }
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    const bool atRecord = slot.pane->TextPosition(true).GetRecordPosition(record, offset) == 0;
    if (document->IsDatedModule() && atRecord) {
        int month = 0;
        int day = 0;
        if (document->FindDateEntry(record, offset, month, day)) {
            // The date found is also kept in the slot, so asking for the caption changes state.
            slot.hyperMonth = static_cast<std::uint16_t>(month);
            slot.hyperDay = static_cast<std::uint16_t>(day);
            return {FormatMonthDay(month, day, true), false};
        }
    }
    if (slot.kind == kPaneEBook && document->UsesTocForTitles() && atRecord) {
        std::string title;
        if (document->GetTocTitleForPosition(title, record, offset)) {
            return {title.substr(0, kMaxLocationText), false};
        }
    }
    const int mode = GetDocumentMode();
    // Panes without verses and documents without a usable mode end here with an empty text.
    if (!PaneShowsVerses(i) || mode == 0 || mode == kPaneReferenceEntry) {
        return {};
    }
    const std::optional<PanePlace> verse = GetPaneVerse(i, true);
    if (!verse) {
        return {};
    }
    // Record and offset are still 0 if the pane gave no record position; they serve only to look
    // up a title when the verse is incomplete.
    return {FormatVerseLocation(*document, verse->book, verse->chapter, verse->verse, record, offset),
            true};
}

std::string ReaderEngine::FormatVerseLocation(ModuleDocument& document, std::uint16_t book,
                                              std::uint16_t chapter, std::uint16_t verse,
                                              std::uint16_t record, std::uint16_t offset) {
    // A verse step since the last caption brings the following panes along now.
    if (positionsChanged_) {
        // Cleared before the call, so that a caption asked for while the followers move does not
        // start the same work again.
        positionsChanged_ = false;
        SyncFollowerPanes();
    }
    // From here on 0 means missing for all three numbers, so the tests below need only one value.
    book = book == kNoBook ? 0 : book;
    chapter = chapter == kNoChapter ? 0 : chapter;
    verse = verse == kNoVerse ? 0 : verse;
    VerseRef reference;
    reference.SetOwner(&verseOwner_);
    // A complete reference is formatted as a whole. Otherwise the parts at hand are joined: book
    // and chapter 3 without a verse give the short name, "3:" and then the title, if there is one.
    if (book != 0 && chapter != 0 && verse != 0) {
        reference.Set(book, chapter, verse);
        return std::string(reference.Format(2));
    }
    std::string text;
    if (book != 0) {
        reference.SetBook(book);
        text += reference.BookShortName() + " ";
    }
    if (chapter != 0) {
        text += std::to_string(chapter) + ":";
    }
    std::string title;
    if (document.GetTocTitleForPosition(title, record, offset)) {
        text += title;
    }
    text = text.substr(0, kMaxLocationText);
    // The caption is never empty; two dashes stand for a place without book, chapter or title.
    return text.empty() ? "--" : text;
}

// Takes the first name that fits: the reference title, the base name of a multi-file work, the
// library's short name, and last a name made from the file name. Only the last one is given
// maxLength, so the others can be longer.
std::string ReaderEngine::GetDocumentTitle(std::size_t maxLength) {
    const int i = CurrentPaneIndex();
    PaneSlot& slot = Slot(i);
    if (slot.kind == kPaneReferenceEntry) {
        return slot.referenceTitle.empty() ? "Ref" : slot.referenceTitle;
    }
    ModuleDocument* document = slot.document.get();
    if (document == nullptr || slot.kind == kPaneNone) {
        return {};
    }
    FileEnumerator* library = hostServices_ ? hostServices_->GetFileEnumerator() : nullptr;
    // Used when there is no library or it is not sorted; with a sorted one, multi-file works go on
    // to the lookup below.
    if (document->IsMultiFile() && (library == nullptr || !library->IsSorted())) {
        const ModuleDocument::PartPlace place = document->ParsePartName(slot.fileName);
        // Kept in the slot, cut to one character less than the title's capacity.
        slot.referenceTitle = place.base.substr(0, PaneSlot::kTitleCapacity - 1);
        return slot.referenceTitle;
    }
    if (library != nullptr) {
        if (const std::optional<FileEntry> entry = library->LookupEntry(slot.fileName);
            entry && !entry->shortName.empty()) {
            return entry->shortName;
        }
    }
    return ModuleDisplayName(slot.fileName, maxLength);
}

// A negative position moves nothing, but automatic scrolling is still stopped and the panes are
// redrawn.
void ReaderEngine::ScrollToPosition(int position) {
    StopAutoScroll();
    if (ModuleDocument* document = CurrentDocument(); document != nullptr && position >= 0) {
        document->ScrollToPosition(static_cast<std::uint32_t>(position));
    }
    RedrawPanes();
}

}  // namespace kel
