// Reader services for tests: record every report and let the test set folders, the running
// script and the quiet flags. Installs itself while it lives.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "store/reader_services.h"

namespace kel {

class RecordingReaderServices : public ReaderServices {
public:
    struct Message {
        int code;
        std::string text;
        std::string caption;
    };

    RecordingReaderServices();
    ~RecordingReaderServices() override;

    int ShowMessage(int code, std::string_view text, std::string_view caption) override;
    void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                             std::string_view caption) override;
    void ShowNotice(std::u16string_view text) override;
    int ShowMessageBox(std::string_view text, std::string_view caption) override;
    void CloseSearchProgressDialog() override { ++progressDialogCloses; }

    std::string DatabaseDir() const override { return databaseDir; }
    std::string DataFolder() const override { return dataFolder; }
    std::string DownloadAddress() const override { return downloadAddress; }
    std::optional<ScriptPosition> CurrentScript() const override { return script; }
    bool ScriptSuppressesMessages() const override { return scriptSuppresses; }
    // The field, or the quiet flag of the look-up document.
    bool LookupQuiet() const override { return lookupQuiet || ReaderServices::LookupQuiet(); }
    ModuleDocument* CurrentDocument() override { return currentDocument; }
    // Records the call and answers openDocumentResult; a successful one makes openedDocument,
    // when set, the current document.
    int OpenDocument(int pane, std::string_view name, std::uint32_t option, bool flag) override;

    // Pane -1 is currentPane; slots outside 0 to 5 have nothing.
    std::optional<PaneDocumentFacts> PaneDocument(int pane) const override;
    std::optional<PanePlace> PaneVerse(int pane) override;
    std::optional<PanePlace> NoteLocation(int pane) override;
    // "@B.C.V.F" of the four numbers.
    std::string FormatLocation(int pane, const PanePlace& place) override;
    void ResetPaneContent(bool all) override;
    // The markers of noteMarkers (plain offsets, any record) that lie before the offset.
    int CountNoteMarkersBefore(std::uint16_t record, std::uint16_t offset, int pane) override;
    bool SupportNotesIndicator() const override { return supportNotesIndicator; }
    std::uint16_t DisplayHighlighting() const override { return displayHighlighting; }
    std::uint16_t HighlightColorIndex() const override { return highlightColorIndex; }
    void SetHighlightColorIndex(std::uint16_t code) override { highlightColorIndex = code; }
    std::uint32_t UserFileMode() const override { return userFileMode; }
    void SetUserFileMode(std::uint32_t mode) override { userFileMode = mode; }
    std::string SelectedFilePath() const override { return selectedFilePath; }
    void SetSelectedFilePath(std::string_view path) override { selectedFilePath = path; }
    void GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override;
    void GoToRecordOffset(std::uint16_t record, std::uint16_t offset, int pane) override;

    std::vector<PaneFileCategory> PaneFileCategories() const override { return paneFiles; }
    // The engine's rule over tabRules, in order.
    DocumentRef* FindTabForCategory(std::uint32_t category) override;
    std::string FindHomeScreenFile() const override { return homeScreenFile; }
    bool CanSearch() override { return canSearch; }
    PanePlace PendingVerse() const override { return pendingVerse; }
    // A reference is recorded and taken when referenceParses is set.
    bool ParseVerseReference(std::string_view text) override;
    void GoToPendingVerse() override { ++pendingVerseShown; }
    void CloseDocumentByName(std::string_view name) override { closedDocuments.emplace_back(name); }
    void PostRefresh() override { ++refreshes; }

    int CurrentPaneKind() const override { return currentPaneKind; }
    bool OriginalLanguageFontToggled() const override { return fontToggled; }
    bool OriginalLanguageFontsOff() const override { return fontsOff; }
    bool ShowStrongs() const override { return showStrongs; }
    bool SyntaxColoring() const override { return syntaxColoring; }
    bool ShowPublishersNotes() const override { return showPublishersNotes; }

    void ShowVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override {
        verseShows.push_back({book, chapter, verse, 0});
    }
    void ShowRecord(int pane, std::uint16_t record, std::uint16_t offset) override {
        recordShows.push_back({record, offset, pane});
    }
    void ScrollReferenceEntry(std::uint32_t position) override {
        referenceEntryScrolls.push_back(position);
    }
    void RedrawScreen() override { ++screenRedraws; }
    int GreekSearchMode() const override { return greekSearchMode; }
    void ValidatePendingVerse() override { ++pendingVerseValidations; }
    void ApplyScrollOverlap(int pane) override { overlapPanes.push_back(pane); }
    bool ShowsPersonalNotes() const override { return showPersonalNotes; }
    void RecordHistory(int pane, const DocumentLocation& location) override;
    // Records the record and text it is given and leaves the text as it is.
    std::size_t DecorateText(ModuleDocument& document, std::span<char> text, std::uint16_t record,
                             const HighlightMarks** marks) override;

    int VisiblePaneCount() const override { return visiblePanes; }
    int CurrentPaneIndex() const override { return currentPane; }
    // The slot of the pane in paneObjects; -1 for null or an unknown pane.
    int FindPaneIndex(const DocumentPane* pane) const override;
    ModuleDocument* PaneModuleDocument(int pane) override;
    // The marks set for the verse in verseMarks, recording each request.
    const HighlightMarks* LoadVerseMarks(int pane, std::uint16_t book, std::uint16_t chapter,
                                         std::uint16_t verse) override;
    bool TwoLexicons() const override { return twoLexicons; }
    bool ParsingLexicon() const override { return parsingLexicon; }

    // What was reported, in order. Notices are kept as UTF-8.
    std::vector<Message> messages;
    std::vector<std::string> notices;
    std::vector<Message> boxes;
    int progressDialogCloses = 0;

    std::string databaseDir;
    std::string dataFolder = std::string(kDefaultDataFolder);
    std::string downloadAddress = "https://downloads.test/modules";
    std::optional<ScriptPosition> script;
    bool scriptSuppresses = false;
    bool lookupQuiet = false;

    struct RecordVisit {
        std::uint16_t record;
        std::uint16_t offset;
        int pane;
    };
    std::array<std::optional<PaneDocumentFacts>, 6> paneDocuments;
    int currentPane = 0;
    std::array<std::optional<PanePlace>, 6> paneVerses;
    std::array<std::optional<PanePlace>, 6> noteLocations;
    std::vector<bool> paneContentResets;  // the all flag of each ResetPaneContent
    std::vector<std::uint16_t> noteMarkers;
    bool supportNotesIndicator = false;
    std::uint16_t displayHighlighting = kDefaultDisplayHighlighting;
    std::uint16_t highlightColorIndex = kDefaultHighlightColorIndex;
    std::uint32_t userFileMode = 0;
    std::string selectedFilePath;
    std::vector<PanePlace> versesShown;  // fourth 0
    std::vector<RecordVisit> recordsShown;

    bool canSearch = true;
    PanePlace pendingVerse{1, 1, 1, 0};
    bool referenceParses = false;
    std::vector<std::string> parsedReferences;
    int pendingVerseShown = 0;
    // Made the current document by a successful OpenDocument when set.
    ModuleDocument* openedDocument = nullptr;  // not owned
    std::vector<std::string> closedDocuments;
    int refreshes = 0;

    std::vector<PaneFileCategory> paneFiles;
    std::vector<DocumentRef*> tabRules;  // not owned
    std::string homeScreenFile;
    int currentPaneKind = 0;

    struct DocumentOpening {
        int pane;
        std::string name;
        std::uint32_t option;
        bool flag;
    };
    ModuleDocument* currentDocument = nullptr;  // not owned
    std::vector<DocumentOpening> documentsOpened;
    int openDocumentResult = 1;
    bool fontToggled = false;
    bool fontsOff = false;
    bool showStrongs = true;
    bool syntaxColoring = false;
    bool showPublishersNotes = true;

    // ShowVerse (fourth 0) and ShowRecord calls, in order, apart from the GoTo calls above.
    std::vector<PanePlace> verseShows;
    std::vector<RecordVisit> recordShows;
    std::vector<std::uint32_t> referenceEntryScrolls;
    int screenRedraws = 0;
    int greekSearchMode = 0;
    int pendingVerseValidations = 0;
    std::vector<int> overlapPanes;
    bool showPersonalNotes = false;
    // The locations RecordHistory was given: the pane, the file name, the target's kind and text.
    struct HistoryEntry {
        int pane;
        std::string fileName;
        std::int32_t kind;
        std::string text;
    };
    std::vector<HistoryEntry> history;
    // What DecorateText was given: the record and the text.
    std::vector<std::pair<std::uint16_t, std::string>> decorated;

    int visiblePanes = 1;
    std::array<const DocumentPane*, 6> paneObjects{};  // not owned
    std::array<ModuleDocument*, 6> paneModules{};      // not owned
    struct VerseMarksRequest {
        int pane;
        std::uint16_t book;
        std::uint16_t chapter;
        std::uint16_t verse;
    };
    std::vector<VerseMarksRequest> verseMarksRequests;
    // The marks each verse (book, chapter, verse) answers with; not owned.
    std::map<std::array<std::uint16_t, 3>, const HighlightMarks*> verseMarks;
    bool twoLexicons = kDefaultTwoLexicons;
    bool parsingLexicon = kDefaultParsingLexicon;

private:
    // The slot of pane -1 or 0 to 5; none outside.
    std::optional<std::size_t> Slot(int pane) const;

    ReaderServices* previous_;
};

}  // namespace kel
