// What the lower layers need of the reader engine: reporting, folders and settings, the running
// script and the engine's shared buffers. The engine implements this interface and installs
// itself; until then (in tools) a standalone instance serves, which reports through the message
// helpers and keeps its own buffers. Tests install a recording subclass.
//
// The engine is also the owner of verse references: it supplies the book-name table, the
// current document's canon and the per-book companion files. The standalone services have the
// built-in names and no current document; their per-book files are those their own look-up
// document finds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/book_name_table.h"
#include "store/note_lookup.h"
#include "store/per_book_files.h"
#include "store/verse_ref.h"

namespace kel {

class DocumentLocation;
class DocumentPane;
class DocumentRef;
class HighlightMarks;  // the highlight marks of the content services
class ModuleDocument;

// The engine's work buffers, used by one caller at a time.
struct EngineBuffers {
    static constexpr std::size_t kTextBufferSize = 16392;
    static constexpr std::size_t kRecordBufferSize = 16382;
    // Records are inflated into the first kInflateCapacity bytes of the text and lookup buffers
    // (a NUL follows) and read directly into the record buffer up to that size.
    static constexpr std::size_t kInflateCapacity = 16380;

    std::array<char, kTextBufferSize> text{};
    // Copyright text, look-up and cross-reference entries.
    std::array<char, kTextBufferSize> lookup{};
    std::array<std::uint8_t, kRecordBufferSize> record{};

    // The one read area of the content sources: empty until the first fetch gives it
    // kDecodeBufferSize bytes; emptied whenever a content source is destroyed.
    static constexpr std::size_t kDecodeBufferSize = 10240;
    std::vector<char> decode;
    // The second look-up buffer; the entry pages clear it after every page.
    static constexpr std::size_t kSecondLookupSize = 16380;
    std::array<char, kSecondLookupSize> secondLookup{};

    // The word slots the dictionary word list fills (ModuleDocument::ReadWordList): the word (at
    // most kWordTextSize - 1 characters), its label "LR_%d" with its word number, and the number.
    struct WordSlot {
        std::string text;
        std::string label;
        std::uint16_t number = 0;
    };
    static constexpr std::size_t kWordSlotCount = 40;
    static constexpr std::size_t kWordTextSize = 42;
    std::array<WordSlot, kWordSlotCount> wordSlots{};
};

struct ScriptPosition {
    std::string name;
    int line = 0;
};

// The file name and category bits the engine keeps for one of its panes.
struct PaneFileCategory {
    std::string fileName;
    std::uint32_t category = 0;
};

// What the user's notes, highlights and bookmarks need to know of the document a pane shows.
struct PaneDocumentFacts {
    // The module file's name or path.
    std::string fileName;
    // An e-book whose positions are records and offsets rather than verse references: its notes
    // and bookmarks belong to the module ("-Notes" and "-Book" files).
    bool pagedEBook = false;
    // The module file's record count.
    std::uint32_t recordCount = 0;
    // The module's record-0 value at bytes 546-549, kept in the header of its notes file.
    std::uint32_t notesValue = 0;
};

// A place in a pane: book, chapter, verse and a fourth number (the sub-position word; for an
// e-book the four numbers pack its record and offset).
struct PanePlace {
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t fourth = 0;
};

class ReaderServices : public VerseRefOwner {
public:
    ReaderServices();
    virtual ~ReaderServices();
    ReaderServices(const ReaderServices&) = delete;
    ReaderServices& operator=(const ReaderServices&) = delete;

    // The services of the process: the installed one, else a standalone instance.
    static ReaderServices& Current();
    // Installs services for the process (null restores the standalone instance); the caller
    // keeps them alive while installed. Returns the previously installed ones.
    static ReaderServices* Install(ReaderServices* services);

    // Reports an error (code, 8-bit text, caption): ignored, logged or shown by the message
    // helpers' rules. Returns 0, or non-zero when a report was already in progress.
    virtual int ShowMessage(int code, std::string_view text, std::string_view caption);
    virtual void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                                     std::string_view caption);
    // An OK box with the caption "Amen...".
    virtual void ShowNotice(std::u16string_view text);
    // A plain OK box, not logged.
    virtual int ShowMessageBox(std::string_view text, std::string_view caption);
    // Closes the search progress dialog when one runs (a search that found nothing); the
    // standalone services have none.
    virtual void CloseSearchProgressDialog() {}

    // The module folder the user chose (the DbDir setting); never null, maybe empty.
    virtual std::string DatabaseDir() const;
    // The user's data folder, ending in '\'.
    virtual std::string DataFolder() const;
    // The address that error texts about missing modules point to (a setting).
    virtual std::string DownloadAddress() const;

    // The running script and its line, when a script runs.
    virtual std::optional<ScriptPosition> CurrentScript() const;
    // The running script asked for failed direct record reads to stay quiet.
    virtual bool ScriptSuppressesMessages() const;
    // The engine's look-up document is in quiet mode: its look-ups and the direct file readers
    // show no errors. The standalone services answer from their own look-up document.
    virtual bool LookupQuiet() const;

    // ---- Documents the companion look-ups and split modules use ----------------------------

    // The document of the current pane; null when it shows none.
    virtual ModuleDocument* CurrentDocument();
    // The engine's document for one-off look-ups (companion files, per-book files); the
    // standalone services make their own on first use.
    virtual ModuleDocument& LookupDocument();
    // Opens a module or media file in a pane (-1: the current one) and keeps the verse shown when
    // the new document has it; the engine's result. The standalone services open nothing: 0.
    virtual int OpenDocument(int pane, std::string_view name, std::uint32_t option, bool flag);

    // ---- Panes, places and settings the user's notes, highlights and bookmarks use ----------

    // The document of pane 0 to 5, or of the current pane for -1; none when the pane shows none.
    virtual std::optional<PaneDocumentFacts> PaneDocument(int pane) const;
    // The book, chapter and verse at the top of a pane (-1: the current one) and the sub-position
    // word the engine leaves with them; none when the pane has no verse.
    virtual std::optional<PanePlace> PaneVerse(int pane);
    // Where a note of the pane's top line belongs (e-book records and offsets packed into the
    // four numbers); none when the pane has no place.
    virtual std::optional<PanePlace> NoteLocation(int pane);
    // The heading text of a stored note or bookmark place of the pane's document; empty when
    // there is nothing to say.
    virtual std::string FormatLocation(int pane, const PanePlace& place);
    // Makes the current pane (every pane with all set) read its text again.
    virtual void ResetPaneContent(bool all);
    // The note markers ("<xn=99> <icn=4> </xn>", 21 characters each) the display puts before an
    // offset of an e-book record.
    virtual int CountNoteMarkersBefore(std::uint16_t record, std::uint16_t offset, int pane);
    // SupportNotesIndicator: e-book text shows note markers.
    virtual bool SupportNotesIndicator() const;
    // DisplayHighlighting: 0 shows no highlights.
    virtual std::uint16_t DisplayHighlighting() const;
    // HighlightColorIndex: the code marking applies (1 to 8, 238, 239, or 0 to erase).
    virtual std::uint16_t HighlightColorIndex() const;
    virtual void SetHighlightColorIndex(std::uint16_t code);
    // The user-file mode of the file dialogs: 1 notes, 3 bookmarks.
    virtual std::uint32_t UserFileMode() const;
    virtual void SetUserFileMode(std::uint32_t mode);
    // The path of the user file chosen last.
    virtual std::string SelectedFilePath() const;
    virtual void SetSelectedFilePath(std::string_view path);
    // Shows a verse, or a record and offset of a pane's document (-1: the current pane).
    virtual void GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    virtual void GoToRecordOffset(std::uint16_t record, std::uint16_t offset, int pane);

    // The defaults of the settings above.
    static constexpr std::uint16_t kDefaultDisplayHighlighting = 1;
    static constexpr std::uint16_t kDefaultHighlightColorIndex = 1;

    // The file categories the engine keeps for its six panes; empty when it keeps none. While
    // any of them is non-zero the library's look-ups answer from the panes.
    virtual std::vector<PaneFileCategory> PaneFileCategories() const;
    // The first tab rule whose include mask shares a bit with the category and whose exclude
    // mask shares none; null when there is none.
    virtual DocumentRef* FindTabForCategory(std::uint32_t category);
    // The installed home-screen module of the multimedia line that suits the screen; empty when
    // none is installed.
    virtual std::string FindHomeScreenFile() const;

    // ---- The search state's commands --------------------------------------------------------

    // Whether the current document may be searched (the engine shows its own message when not).
    virtual bool CanSearch() { return false; }
    // The engine's pending verse: where a search of the current document starts.
    virtual PanePlace PendingVerse() const { return PanePlace{1, 1, 1, 0}; }
    // Takes a text as a verse reference: true, with the pending verse set, when it is one.
    virtual bool ParseVerseReference(std::string_view) { return false; }
    // Shows the pending verse in the current pane.
    virtual void GoToPendingVerse() {}
    // Closes the module (a path or a name) in every pane that shows it.
    virtual void CloseDocumentByName(std::string_view) {}
    // Rebuilds caption, command bar and panes.
    virtual void PostRefresh() {}

    // The kind of the current pane (4 = the reference entry pane); 0 when there is none.
    virtual int CurrentPaneKind() const;
    // The Greek and Hebrew font switches: the view's toggle and the switch that turns the fonts
    // off for all panes. While either is set, original-language modules are not drawn with
    // their fonts.
    virtual bool OriginalLanguageFontToggled() const;
    virtual bool OriginalLanguageFontsOff() const;
    // The display switches the decoration of stored text reads: ShowStrongs (Strong's numbers
    // and key-word codes shown in the text rather than hidden behind the word; on at start-up),
    // SyntaxColoring (note links coloured by kind; off) and ShowPublishersNotes (on).
    virtual bool ShowStrongs() const { return true; }
    virtual bool SyntaxColoring() const { return false; }
    virtual bool ShowPublishersNotes() const { return true; }

    // ---- What the content sources ask of the engine ------------------------------------------

    // The number of visible panes, 1 to 6; the standalone services show one.
    virtual int VisiblePaneCount() const;
    // The slot 0 to 5 of the active pane; 0 when there is none.
    virtual int CurrentPaneIndex() const;
    // The slot of a pane object, -1 when it is none of the engine's.
    virtual int FindPaneIndex(const DocumentPane* pane) const;
    // The module document of pane 0 to 5 (-1: the current pane); null when it shows none.
    virtual ModuleDocument* PaneModuleDocument(int pane);
    // The highlight marks of a verse in the pane's highlights database; null when highlights
    // are off or there are none.
    virtual const HighlightMarks* LoadVerseMarks(int pane, std::uint16_t book,
                                                 std::uint16_t chapter, std::uint16_t verse);
    // The two-lexicon setting: Strong's links of the second kind open the second lexicon.
    virtual bool TwoLexicons() const;
    // The parsing-lexicon setting: parsing pages look the word's lemma up in the lexicon.
    virtual bool ParsingLexicon() const;
    static constexpr bool kDefaultTwoLexicons = false;
    static constexpr bool kDefaultParsingLexicon = true;

    EngineBuffers& Buffers() { return *buffers_; }

    // ---- What the table of contents, keyed articles and scroll positions ask of the engine ----
    // Shows a verse in the current verse, e-book or dated pane (opening the part file that holds
    // the book when needed) without recording history.
    virtual void ShowVerse([[maybe_unused]] std::uint16_t book,
                           [[maybe_unused]] std::uint16_t chapter,
                           [[maybe_unused]] std::uint16_t verse) {}
    // Moves a pane (-1: the current one) to a record and offset of its document and redraws it.
    virtual void ShowRecord([[maybe_unused]] int pane, [[maybe_unused]] std::uint16_t record,
                            [[maybe_unused]] std::uint16_t offset) {}
    // The current pane shows a reference entry: its text view takes the scroll position and is
    // redrawn.
    virtual void ScrollReferenceEntry([[maybe_unused]] std::uint32_t position) {}
    // Marks the panes' container and the root widget for redrawing and redraws the root widget.
    virtual void RedrawScreen() {}
    // The Greek search mode of the search state: 1 lemma, 2 morphology, else 0.
    virtual int GreekSearchMode() const { return 0; }

    // The user's personal notes as the location look-ups see them; the standalone services have
    // none.
    virtual NoteLookup& Notes() { return noNotes_; }

    // ---- What the text readers ask of the engine ----
    // Makes the engine's pending verse valid for the current document (before a read of a
    // word-compressed document).
    virtual void ValidatePendingVerse();
    // Applies the pane's scroll overlap setting to its text view (pane 0 to 5; others nothing).
    virtual void ApplyScrollOverlap(int pane);
    // The show-personal-notes switch: verse lines of verses with a personal note (Notes) get
    // the note marker. Off in the standalone services.
    virtual bool ShowsPersonalNotes() const;
    // Appends a location to the history lists of a pane (-1 the current one).
    virtual void RecordHistory(int pane, const DocumentLocation& location);
    // Rewrites stored text (NUL-terminated within text) in place into mark-up and gives its new
    // length; record is the e-book record decorated (0 for verses); marks receives the search
    // marks of the text, or null, when search hits are marked. By default the document's
    // decoration does it (ModuleDocument::DecorateText).
    virtual std::size_t DecorateText(ModuleDocument& document, std::span<char> text,
                                     std::uint16_t record, const HighlightMarks** marks);

    // Owner of verse references.
    BookNameTable& BookNames() override { return bookNames_; }
    bool HasCurrentDocument() override { return false; }
    bool CurrentDocumentHasDeuterocanonicalBooks() override { return false; }
    // The per-book companion files, answered from PerBookFileSet.
    std::uint16_t PerBookFileCount() override;
    std::uint16_t PerBookFileBookAt(std::uint16_t index) override;
    std::uint16_t PerBookFileChapterCount(std::uint16_t book) override;
    std::uint16_t PerBookFileChapterNumberAt(std::uint16_t book, std::uint16_t index) override;
    std::uint16_t PerBookFileVerseCount(std::uint16_t book, std::uint16_t chapter) override;
    // The per-book files of the run, found through LookupDocument.
    PerBookFiles& PerBookFileSet() { return perBookFiles_; }

    // The defaults of the standalone services.
    static constexpr std::string_view kDefaultDataFolder = "\\My Documents\\Bible\\";
    static constexpr std::string_view kDefaultDownloadAddress =
        "https://kelvorander.example/modules";

private:
    std::unique_ptr<EngineBuffers> buffers_;
    std::unique_ptr<ModuleDocument> lookupDocument_;
    PerBookFiles perBookFiles_;
    NoNotes noNotes_;
    BookNameTable bookNames_;
    std::uint16_t highlightColorIndex_ = kDefaultHighlightColorIndex;
    std::uint32_t userFileMode_ = 0;
    std::string selectedFilePath_;
};

}  // namespace kel
