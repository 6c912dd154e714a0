// Small operations behind user commands: highlighting the selection of a verse pane, copying the
// selection to the clipboard, auto scrolling, the checks before a search and the verse chooser
// requests.
#include <algorithm>
#include <cstring>

#include "content/script/script_text.h"
#include "content/userdb/pane_document_facts.h"
#include "core/engine/reader_engine.h"
#include "core/engine/reader_shell.h"
#include "toolkit/host/main_container.h"
#include "platform/clipboard.h"
#include "platform/code_page.h"
#include "store/module_category.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/program_string_table.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// The highlight commands after 2836, in order, and the codes they mark with.
constexpr std::uint16_t kHighlightCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 238, 239, 0};
// A command's distance from the first colour command is its index in the table, so a command added
// without a code stops the build instead of reading past the end.
static_assert(std::size(kHighlightCodes) ==
              ReaderEngine::kLastHighlightCommand - ReaderEngine::kFirstHighlightColorCommand + 1);

constexpr std::size_t kMaxHighlightMessage = 64;
constexpr std::size_t kMaxHighlightCaption = 16;
// The part of the large work buffer cleared before the selection is read into it.
constexpr std::size_t kClearedSelectionBytes = 2000;

constexpr std::string_view kClipboardCaption = "Oops...";
constexpr std::string_view kNotSearchable = "The search results are not searchable.";

std::string ProgramText(std::uint32_t id, std::size_t maxLength) {
    return platform::WideToChar(ProgramString(id), maxLength);
}

}  // namespace

std::array<std::unique_ptr<HighlightsDatabase>, ReaderEngine::kPaneSlots>
ReaderEngine::MakePaneHighlights(const DocumentServices& services) {
    std::array<std::unique_ptr<HighlightsDatabase>, kPaneSlots> made;
    for (std::unique_ptr<HighlightsDatabase>& highlights : made) {
        highlights = std::make_unique<HighlightsDatabase>(UserDatabaseServices::Of(services));
    }
    return made;
}

// The checked access throws for a pane outside the slots. A negative number turns into a very
// large index and throws as well, so callers resolve -1 to a real pane first.
HighlightsDatabase& ReaderEngine::PaneHighlights(int pane) {
    return *highlights_.at(static_cast<std::size_t>(pane));
}

const HighlightMarks* ReaderEngine::LoadVerseMarks(int pane, std::uint16_t book,
                                                   std::uint16_t chapter, std::uint16_t verse) {
    const std::optional<int> index = ResolvePane(pane);
    return index ? PaneHighlights(*index).LoadVerseMarks(*index, book, chapter, verse) : nullptr;
}

std::optional<PaneDocumentFacts> ReaderEngine::PaneDocument(int pane) const {
    const std::optional<int> index = ResolvePane(pane);
    if (!index) {
        return std::nullopt;
    }
    const PaneSlot& slot = Slot(*index);
    // A slot keeps its document object after a failed open, with the kind set to none, so the
    // pointer alone does not show that the pane has a document.
    if (!slot.document || slot.kind == kPaneNone) {
        return std::nullopt;
    }
    return PaneDocumentFactsOf(*slot.document);
}

// ---- Highlights ----------------------------------------------------------------------------

void ReaderEngine::HighlightSelection() {
    StopAutoScroll();
    ApplyHighlight();
    // Done whether or not anything was marked, since the result of ApplyHighlight is not looked
    // at.
    RefreshPanes(-1, true);
}

// ApplyHighlight takes no code, so the code travels through the setting for the length of this
// call. The user's value is put back after the marking and the refresh have both run.
void ReaderEngine::HighlightWithCode(std::uint16_t code) {
    // Only this one highlight uses the code: the setting is the user's choice.
    const std::uint16_t chosen = options_.highlightColorIndex;
    options_.highlightColorIndex = code;
    HighlightSelection();
    options_.highlightColorIndex = chosen;
}

bool ReaderEngine::RunHighlightCommand(std::uint16_t command) {
    if (command == kHighlightSelectionCommand) {
        HighlightSelection();
        return true;
    }
    // False tells the caller that the command is not a highlight command. Inside the range, the
    // first command gives code 1, the one eight places later 238, and the last one 0.
    if (command < kFirstHighlightColorCommand || command > kLastHighlightCommand) {
        return false;
    }
    HighlightWithCode(kHighlightCodes[command - kFirstHighlightColorCommand]);
    return true;
}

bool ReaderEngine::ApplyHighlight() {
    const int index = CurrentPaneIndex();
    DocumentPaneView* pane = CurrentPane();
    if (pane == nullptr || Slot(index).kind != kPaneVerseText || !Slot(index).document) {
        ShowDetailedMessage(
            0, ProgramText(program_strings::kHighlightingNotSupported, kMaxHighlightMessage), "",
            ProgramText(program_strings::kHighlightingCaption, kMaxHighlightCaption));
        return false;
    }
    PaneSelection selection;
    if (!pane->GetSelection(selection)) {
        return false;
    }
    VersePoint from;
    VersePoint to;
    // A result other than 0 means that this end of the selection gave no verse; both ends are
    // needed to mark a range.
    if (selection.first.GetVerse(from.book, from.chapter, from.verse) != 0 ||
        selection.last.GetVerse(to.book, to.chapter, to.verse) != 0) {
        return false;
    }
    // The start moves back by one, so 5 becomes 4, and stops at 0. The end is passed on unchanged.
    from.offset = selection.firstOffset > 0 ? selection.firstOffset - 1 : 0;
    to.offset = selection.lastOffset;
    return PaneHighlights(index).MarkRange(index, from, to);
}

// ---- The clipboard -------------------------------------------------------------------------

bool ReaderEngine::CopySelection() {
    DocumentPaneView* pane = CurrentPane();
    // This is a shared work buffer, so the text is copied into a string of its own before other
    // calls are made.
    char* buffer = LargeWorkBuffer();
    if (pane == nullptr || buffer == nullptr) {
        return false;
    }
    std::memset(buffer, 0, kClearedSelectionBytes);
    const std::size_t count =
        pane->GetSelectedText(std::span<char>(buffer, kMaxCopiedCharacters + 1));
    // The count is held to the limit, whatever the pane reports, so the string never reaches past
    // the span given to it.
    std::string text(buffer, std::min(count, kMaxCopiedCharacters));
    const ModuleDocument* document = CurrentDocument();
    if (document != nullptr) {
        // Marks are removed while the text is still in the document's own encoding, before the
        // conversion to wide characters. Script codes that map to language 0 keep their text as it
        // is.
        if (const int language = DiacriticLanguage(document->TextScriptCode()); language != 0) {
            StripDiacritics(text, language);
        }
    }

    platform::Clipboard* clipboard = platform::CurrentClipboard();
    if (clipboard == nullptr || !clipboard->Open()) {
        ShowMessageBox("Cannot open the Clipboard", kClipboardCaption);
        return false;
    }
    // Once the clipboard is open each way out has to close it, which is why a failure to set the
    // data below is reported but does not return at once.
    if (!clipboard->Empty()) {
        ShowMessageBox("Cannot empty the Clipboard", kClipboardCaption);
        clipboard->Close();
        return false;
    }
    const bool utf8 =
        document != nullptr && document->TextEncoding() == ModuleDocument::kUtf8Encoding;
    const std::u16string wide = utf8 ? platform::Utf8ToUtf16(text) : platform::CharToWide(text);
    const bool set = clipboard->SetUnicodeText(wide);
    if (!set) {
        ShowMessageBox("Unable to set Clipboard data", kClipboardCaption);
    }
    clipboard->Close();
    return set;
}

// ---- Auto scrolling ------------------------------------------------------------------------

void ReaderEngine::ToggleAutoScroll() {
    DocumentPaneView* pane = CurrentPane();
    // The choice depends on the current pane alone, while StopAutoScroll then stops all panes that
    // scroll.
    if (pane != nullptr && pane->IsAutoScrolling()) {
        StopAutoScroll();
    } else {
        StartAutoScroll();
    }
}

void ReaderEngine::StartAutoScroll() {
    DocumentPaneView* pane = CurrentPane();
    if (pane == nullptr || pane->IsAutoScrolling()) {
        return;
    }
    // The speed is set first so that the scroll begins at the user's rate.
    pane->SetAutoScrollSpeed(options_.autoScrollRate);
    pane->StartAutoScroll();
    // A pane that refused (a map, a maximised pane) leaves the timer at its normal pace.
    if (pane->IsAutoScrolling()) {
        if (shell_ != nullptr) {
            shell_->StartAutoScrollTimer();
        }
        autoScrollTimerOn_ = true;
    }
}

// Other operations call this before they move or replace a document. It is harmless when nothing
// scrolls and returns true only if a pane really stopped.
bool ReaderEngine::StopAutoScroll() {
    bool stopped = false;
    for (const PaneSlot& slot : slots_) {
        if (slot.pane != nullptr && slot.pane->IsAutoScrolling()) {
            // The call stands on the left of the "or" so that it runs for each scrolling pane; the
            // other way round, the first success would skip the rest.
            stopped = slot.pane->StopAutoScroll() || stopped;
        }
    }
    // The screen under a stopped scroll is drawn again whole.
    if (stopped && root_) {
        root_->MarkDirty(true);
    }
    // The timer flag is tested as well, because a pane may have ended its scroll by itself and
    // left the fast timer running.
    if (stopped || autoScrollTimerOn_) {
        if (shell_ != nullptr) {
            shell_->StartPenTimer();
        }
        autoScrollTimerOn_ = false;
    }
    return stopped;
}

bool ReaderEngine::IsAutoScrolling() {
    return std::any_of(slots_.begin(), slots_.end(), [](const PaneSlot& slot) {
        return slot.pane != nullptr && slot.pane->IsAutoScrolling();
    });
}

// A lower rate is faster. From 40, one step faster gives 39 and then 34; from 20, one step slower
// gives 21 and then 24. At 15 and below the rate changes by one.
void ReaderEngine::StepAutoScrollRate(bool faster) {
    // A rate from the settings file may be anything: the steps start inside the range.
    std::int32_t rate = std::clamp(options_.autoScrollRate, 0, kMaxAutoScrollRate);
    const auto stepAt = [](std::int32_t value) {
        // The extra step is chosen from the rate after the single step has been made, so 16 going
        // faster becomes 15 and gets no more.
        return value > 30 ? 5 : value > 20 ? 3 : value > 15 ? 1 : 0;
    };
    if (faster) {
        rate = std::max(rate - 1, 0);
        rate -= stepAt(rate);
    } else {
        rate = std::min(rate + 1, kMaxAutoScrollRate);
        rate = std::min(rate + stepAt(rate), kMaxAutoScrollRate);
    }
    options_.autoScrollRate = rate;
    if (DocumentPaneView* pane = CurrentPane()) {
        pane->SetAutoScrollSpeed(rate);
    }
}

// ---- Searching and the verse chooser ---------------------------------------------------------

bool ReaderEngine::PrepareSearch() {
    // True lets the search go ahead, by then in a document that can be searched; false means that
    // it should be dropped. Ordinary documents, and no document at all, pass without a question.
    ModuleDocument* document = CurrentDocument();
    if (document == nullptr || (document->FeatureFlags() & ModuleCategory::kResultsDocument) == 0) {
        return true;
    }
    // A results document keeps the name of the document it was made from.
    const std::string source = document->ModuleName();
    if (source.empty()) {
        ShowMessage(0, kNotSearchable, "");
        return false;
    }
    const std::string question = std::string(kNotSearchable) +
                                 "  Would you like to search the original document \"" + source +
                                 "\"?";
    if (!AskYesNo(question, "")) {
        return false;
    }
    // The name is cut at its first dot, and the comparison covers just that length, so the source
    // "ABC.pdb" is found in a pane whether or not its file name has an extension.
    const std::string_view base = std::string_view(source).substr(0, source.find('.'));
    for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
        const std::string_view file = BaseNameOfPath(Slot(i).fileName);
        if (Slot(i).pane != nullptr && CompareNoCaseN(base, file, base.size()) == 0) {
            SetCurrentPane(i);
            return true;
        }
    }
    // No visible pane holds the source, so it replaces the results in the current pane, from its
    // beginning and with a history entry.
    OpenDocument(-1, source, 0, true);
    return true;
}

void ReaderEngine::ShowVerseChooser(ModuleDocument* document, int argument, std::uint16_t book,
                                    std::uint16_t chapter, std::uint16_t verse) {
    StopAutoScroll();
    if (document == nullptr) {
        document = CurrentDocument();
    }
    // One zero is enough to discard all three numbers. The pane's present verse is used instead,
    // or the slot's saved verse when the pane has none to give.
    if (book == 0 || chapter == 0 || verse == 0) {
        const std::array<std::uint16_t, 3>& saved = Slot(CurrentPaneIndex()).savedVerse;
        const std::optional<PanePlace> place = PaneVerse(-1);
        book = place ? place->book : saved[0];
        chapter = place ? place->chapter : saved[1];
        verse = place ? place->verse : saved[2];
    }
    // A chooser already on screen is left as it is, with the document and verse it was shown for.
    if (verseChooser_ != nullptr && document != nullptr && !verseChooser_->IsShown()) {
        verseChooser_->ShowFor(*document, argument, book, chapter, verse);
    }
}

bool ReaderEngine::RequestVerseChooser(const std::function<void()>& editMode) {
    // Read before editMode runs, since the callback may change the setting. The chooser is
    // requested only when the type goes from 0 to another value, and the command is posted rather
    // than run here.
    const std::int32_t before = options_.verseChooserType;
    if (editMode) {
        editMode();
    }
    if (before == 0 && options_.verseChooserType != 0) {
        PostViewCommand(kVerseChooserCommand);
        return true;
    }
    return false;
}

}  // namespace kel
