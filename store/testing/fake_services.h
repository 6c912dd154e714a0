// Services for tests: one small recording fake per role, wired into the services a document is
// given. A test sets and reads the fields of the roles it exercises (services.panes.currentPane,
// services.navigator.versesShown, services.reporter.messages); every other role answers as a
// reader with one empty pane does.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/document_services.h"
#include "store/engine_buffers.h"
#include "store/roles/display_settings.h"
#include "store/roles/pane_documents.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"
#include "store/roles/search_host.h"
#include "store/roles/user_data.h"
#include "store/standard_verse_owner.h"
#include "store/text_decoration.h"

namespace kel {

class DocumentRef;
class FakeServices;

// Every report, in order; notices are kept as UTF-8.
class RecordingReporter : public Reporter {
public:
    struct Message {
        int code;
        std::string text;
        std::string caption;
    };

    int ShowMessage(int code, std::string_view text, std::string_view caption) override;
    // Recorded as one message of the text followed by the detail.
    void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                             std::string_view caption) override;
    void ShowNotice(std::u16string_view text) override;
    int ShowMessageBox(std::string_view text, std::string_view caption) override;
    std::optional<ScriptPosition> CurrentScript() const override { return script; }
    bool ScriptSuppressesMessages() const override { return scriptSuppresses; }

    std::vector<Message> messages;
    std::vector<std::string> notices;
    std::vector<Message> boxes;
    std::optional<ScriptPosition> script;
    bool scriptSuppresses = false;
};

class FakeFolders : public ReaderFolders {
public:
    std::string DatabaseDir() const override { return databaseDir; }
    std::string DataFolder() const override { return dataFolder; }
    std::string DownloadAddress() const override { return downloadAddress; }
    // The engine's rule over tabRules, in order.
    DocumentRef* FindTabForCategory(std::uint32_t category) override;
    std::string FindHomeScreenFile() const override { return homeScreenFile; }

    std::string databaseDir;
    std::string dataFolder = std::string(kDefaultDataFolder);
    std::string downloadAddress = "https://downloads.test/modules";
    std::vector<DocumentRef*> tabRules;  // not owned
    std::string homeScreenFile;
};

class FakeDisplay : public DisplaySettings {
public:
    bool ShowStrongs() const override { return showStrongs; }
    bool SyntaxColoring() const override { return syntaxColoring; }
    bool ShowPublishersNotes() const override { return showPublishersNotes; }
    bool OriginalLanguageFontToggled() const override { return fontToggled; }
    bool OriginalLanguageFontsOff() const override { return fontsOff; }
    bool ShowsPersonalNotes() const override { return showPersonalNotes; }
    bool SupportNotesIndicator() const override { return supportNotesIndicator; }
    std::uint16_t DisplayHighlighting() const override { return displayHighlighting; }
    std::uint16_t HighlightColorIndex() const override { return highlightColorIndex; }
    void SetHighlightColorIndex(std::uint16_t code) override { highlightColorIndex = code; }
    bool TwoLexicons() const override { return twoLexicons; }
    bool ParsingLexicon() const override { return parsingLexicon; }

    bool showStrongs = true;
    bool syntaxColoring = false;
    bool showPublishersNotes = true;
    bool fontToggled = false;
    bool fontsOff = false;
    bool showPersonalNotes = false;
    bool supportNotesIndicator = false;
    std::uint16_t displayHighlighting = kDefaultDisplayHighlighting;
    std::uint16_t highlightColorIndex = kDefaultHighlightColorIndex;
    bool twoLexicons = kDefaultTwoLexicons;
    bool parsingLexicon = kDefaultParsingLexicon;
};

// Six pane slots; pane -1 is currentPane, slots outside 0 to 5 have nothing. The look-up
// document is made with the owner's services on first use.
class FakePanes : public PaneDocuments {
public:
    explicit FakePanes(const FakeServices& owner);
    ~FakePanes() override;

    ModuleDocument* CurrentDocument() override { return currentDocument; }
    ModuleDocument* PaneModuleDocument(int pane) override;
    ModuleDocument& LookupDocument() override;
    // The field, or the quiet flag of the look-up document.
    bool LookupQuiet() const override;
    int VisiblePaneCount() const override { return visiblePanes; }
    int CurrentPaneIndex() const override { return currentPane; }
    int CurrentPaneKind() const override { return currentPaneKind; }
    std::vector<PaneFileCategory> PaneFileCategories() const override { return paneFiles; }
    std::optional<PaneDocumentFacts> PaneDocument(int pane) const override;
    std::optional<PanePlace> PaneVerse(int pane) override;
    std::optional<PanePlace> NoteLocation(int pane) override;
    // "@B.C.V.F" of the four numbers.
    std::string FormatLocation(int pane, const PanePlace& place) override;
    // The markers of noteMarkers (plain offsets, any record) that lie before the offset.
    int CountNoteMarkersBefore(std::uint16_t record, std::uint16_t offset, int pane) override;

    ModuleDocument* currentDocument = nullptr;     // not owned
    std::array<ModuleDocument*, 6> paneModules{};  // not owned
    bool lookupQuiet = false;
    int visiblePanes = 1;
    int currentPane = 0;
    int currentPaneKind = 0;
    std::vector<PaneFileCategory> paneFiles;
    std::array<std::optional<PaneDocumentFacts>, 6> paneDocuments;
    std::array<std::optional<PanePlace>, 6> paneVerses;
    std::array<std::optional<PanePlace>, 6> noteLocations;
    std::vector<std::uint16_t> noteMarkers;

private:
    // The slot of pane -1 or 0 to 5; none outside.
    std::optional<std::size_t> Slot(int pane) const;

    const FakeServices& owner_;
    std::unique_ptr<ModuleDocument> lookup_;
};

// Every request, in order.
class RecordingNavigator : public PaneNavigator {
public:
    // Records the call and answers openDocumentResult; a successful one makes openedDocument,
    // when set, the panes' current document.
    explicit RecordingNavigator(FakePanes& panes) : panes_(panes) {}

    int OpenDocument(int pane, std::string_view name, std::uint32_t option, bool flag) override;
    void CloseDocumentByName(std::string_view name) override { closedDocuments.emplace_back(name); }
    void GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override;
    void GoToRecordOffset(std::uint16_t record, std::uint16_t offset, int pane) override;
    void ShowVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override;
    void ShowRecord(int pane, std::uint16_t record, std::uint16_t offset) override;
    void ScrollReferenceEntry(std::uint32_t position) override {
        referenceEntryScrolls.push_back(position);
    }
    void RedrawScreen() override { ++screenRedraws; }
    void ResetPaneContent(bool all) override { paneContentResets.push_back(all); }
    void ApplyScrollOverlap(int pane) override { overlapPanes.push_back(pane); }
    void RecordHistory(int pane, const DocumentLocation& location) override;
    void PostRefresh() override { ++refreshes; }

    struct DocumentOpening {
        int pane;
        std::string name;
        std::uint32_t option;
        bool flag;
    };
    struct RecordVisit {
        std::uint16_t record;
        std::uint16_t offset;
        int pane;
    };
    // The locations RecordHistory was given: the pane, the file name, the target's kind and text.
    struct HistoryEntry {
        int pane;
        std::string fileName;
        std::int32_t kind;
        std::string text;
    };

    std::vector<DocumentOpening> documentsOpened;
    int openDocumentResult = 1;
    ModuleDocument* openedDocument = nullptr;  // not owned
    std::vector<std::string> closedDocuments;
    // GoToVerse (fourth 0) and GoToRecordOffset calls.
    std::vector<PanePlace> versesShown;
    std::vector<RecordVisit> recordsShown;
    // ShowVerse (fourth 0) and ShowRecord calls.
    std::vector<PanePlace> verseShows;
    std::vector<RecordVisit> recordShows;
    std::vector<std::uint32_t> referenceEntryScrolls;
    int screenRedraws = 0;
    std::vector<bool> paneContentResets;  // the all flag of each ResetPaneContent
    std::vector<int> overlapPanes;
    std::vector<HistoryEntry> history;
    int refreshes = 0;

private:
    FakePanes& panes_;
};

class FakeUserData : public UserData {
public:
    NoteLookup& Notes() override { return notes != nullptr ? *notes : UserData::Notes(); }
    // The marks set for the verse in verseMarks, recording each request.
    const HighlightMarks* LoadVerseMarks(int pane, std::uint16_t book, std::uint16_t chapter,
                                         std::uint16_t verse) override;
    std::uint32_t UserFileMode() const override { return userFileMode; }
    void SetUserFileMode(std::uint32_t mode) override { userFileMode = mode; }
    std::string SelectedFilePath() const override { return selectedFilePath; }
    void SetSelectedFilePath(std::string_view path) override { selectedFilePath = path; }

    NoteLookup* notes = nullptr;  // not owned; none: no notes
    struct VerseMarksRequest {
        int pane;
        std::uint16_t book;
        std::uint16_t chapter;
        std::uint16_t verse;
    };
    std::vector<VerseMarksRequest> verseMarksRequests;
    // The marks each verse (book, chapter, verse) answers with; not owned.
    std::map<std::array<std::uint16_t, 3>, const HighlightMarks*> verseMarks;
    std::uint32_t userFileMode = 0;
    std::string selectedFilePath;
};

class FakeSearchHost : public SearchHost {
public:
    bool CanSearch() override { return canSearch; }
    PanePlace PendingVerse() const override { return pendingVerse; }
    void ValidatePendingVerse() override { ++pendingVerseValidations; }
    // A reference is recorded and taken when referenceParses is set.
    bool ParseVerseReference(std::string_view text) override;
    void GoToPendingVerse() override { ++pendingVerseShown; }
    int GreekSearchMode() const override { return greekSearchMode; }
    void CloseSearchProgressDialog() override { ++progressDialogCloses; }

    bool canSearch = true;
    PanePlace pendingVerse{1, 1, 1, 0};
    int pendingVerseValidations = 0;
    bool referenceParses = false;
    std::vector<std::string> parsedReferences;
    int pendingVerseShown = 0;
    int greekSearchMode = 0;
    int progressDialogCloses = 0;
};

// Records the record and text it is given and leaves the text as it is.
class RecordingDecoration : public TextDecoration {
public:
    std::size_t Decorate(ModuleDocument& document, std::span<char> text, std::uint16_t record,
                         const HighlightMarks** marksOut) override;

    std::vector<std::pair<std::uint16_t, std::string>> decorated;
};

class FakeServices {
public:
    FakeServices();
    ~FakeServices();
    FakeServices(const FakeServices&) = delete;
    FakeServices& operator=(const FakeServices&) = delete;

    // What a document made in the test is given.
    const DocumentServices& Document() const { return document_; }
    operator const DocumentServices&() const { return document_; }

    // Forgets what the fakes recorded (a long run that records nothing it reads).
    void ForgetRecords();

    RecordingReporter reporter;
    FakeFolders folders;
    FakeDisplay display;
    FakePanes panes;
    RecordingNavigator navigator;
    FakeUserData userData;
    FakeSearchHost search;
    StandardVerseOwner verseOwner;
    EngineBuffers buffers;
    ContentHooks hooks;

private:
    DocumentServices document_;
};

}  // namespace kel
