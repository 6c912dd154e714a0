// ReaderEngine: the one core object of the reader. It owns the six pane slots and what the panes
// share: the option records, the book-name and colour tables, the work buffers, the platform
// objects the host services make, the root of the reading screen, the command interpreter, the
// shortcuts and the user databases. It is the composition root of the reader: it implements the
// roles the lower layers call through and hands them, as one set of services, to every document
// it makes. The shells create it on first use, start it once their window exists, turn
// commands, pen and key events into calls on it and hear from it through the view window.
//
// Order a shell keeps: Instance; the settings file read once (LoadSettingsFile); Startup with
// the view; SetViewRect with the client area; BuildMainScreen; then commands; Shutdown and
// DestroyInstance at exit.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/search/search_range_list.h"
#include "platform/view_window.h"
#include "content/markup/markup_decorator.h"
#include "content/search/search_session.h"
#include "content/ui_logic/bookmark_menu_host.h"
#include "content/userdb/bookmark_file.h"
#include "content/userdb/highlights_database.h"
#include "content/userdb/notes_database.h"
#include "content/sources/ebook_source.h"
#include "content/sources/entry_source.h"
#include "content/sources/verse_source.h"
#include "core/engine/command_interpreter.h"
#include "core/engine/ebook_position_table.h"
#include "core/engine/engine_map_host.h"
#include "core/engine/engine_options.h"
#include "core/engine/key_binding_table.h"
#include "core/engine/pane_history.h"
#include "core/engine/pane_parts.h"
#include "core/engine/shortcut_table.h"
#include "core/maps/map_settings.h"
#include "store/color_table.h"
#include "store/document_location.h"
#include "store/document_ref.h"
#include "store/highlight_marks.h"
#include "store/file_enumerator.h"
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
#include "store/verse_ref.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/screen/document_tab_host.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/screen/toolbar_host.h"
#include "toolkit/toolkit_app.h"
#include "toolkit/toolkit_host.h"
#include "toolkit/widgets/notifier.h"
#include "textview/text_view_host.h"

namespace kel {

class ClipPlayer;
class ContainerPanel;
class GraphicsDevice;
class DocumentList;
class DocumentTabListener;
class HostServices;
class MainContainer;
class MainScreenPanel;
class MapHost;
class MapView;
class MediaBarHost;
class MediaControlBar;
class PanelStack;
class PopupMenuHost;
class TabBar;
class ToolbarBase;
class VerseChooserSettings;
class ModuleDocument;
class ReaderShell;
class WindowSurface;

// The kinds of document a pane shows. A pane argument of -1 means the current pane.
enum PaneKind : std::int32_t {
    kPaneNone = 0,
    kPaneVerseText = 1,
    kPaneEBook = 2,
    kPaneDatedEntry = 3,
    kPaneReferenceEntry = 4,
    kPaneNotes = 5,
    kPaneMap = 6,
    kPaneVerseEBook = 7,
    kPaneChooserEBook = 8,
};

// One of the six panes: its widget, what it shows and the places the settings keep for it.
struct PaneSlot {
    static constexpr std::size_t kFileNameCapacity = 262;
    static constexpr std::size_t kTitleCapacity = 26;
    static constexpr std::size_t kSourceNameCapacity = 31;

    DocumentPaneView* pane = nullptr;  // owned by the pane container
    std::int32_t kind = kPaneNone;
    std::unique_ptr<ModuleDocument> document;
    std::string fileName;          // CurrentFileNameN
    std::int32_t startCategory = 0;  // InitFileCategoryN
    std::array<std::uint16_t, 3> savedVerse{1, 1, 1};
    std::uint16_t verseLockLead = 0;
    std::uint16_t verseLockFoll = 0;
    std::uint16_t refTargetWin = 0;
    std::int32_t hyperTarget = 0;
    std::uint16_t eBookRecord = 0;
    std::int32_t eBookLineOffset = 0;
    std::uint16_t hyperDayOfYear = 1;
    std::uint16_t hyperMonth = 1;
    std::uint16_t hyperDay = 1;
    std::string referenceTitle;
    std::string lastOriginalText;
    std::string lastSourceText;
    std::uint32_t backDisplayColor = 0;
    // Win1_M_xOrigin, _yOrigin, _height, _width.
    std::array<std::uint16_t, 4> mapView{};
    // WinNReference: the last verse of the pane.
    VerseRef reference{1, 1, 1};
    PaneDisplayTexts display;
};

class ReaderEngine final : public TextViewHost,
                           public Reporter,
                           public ReaderFolders,
                           public DisplaySettings,
                           public PaneDocuments,
                           public PaneNavigator,
                           public UserData,
                           public SearchHost,
                           public ToolkitHost,
                           public ScreenHost,
                           public ToolbarHost,
                           public DocumentTabHost,
                           public PaneStepping,
                           public Listener {
public:
    static constexpr int kPaneSlots = kPaneCount;
    // The pane notification of a moved pane.
    static constexpr std::uint16_t kPanePositionChanged = 5000;
    static constexpr std::uint16_t kIgnoredPaneNotice = 4044;
    // The version marker of map settings that hold their defaults.
    static constexpr std::uint16_t kMapSettingsVersion = 31416;
    static constexpr int kMaxTabRules = 10;
    // The work buffers whose sizes the operations rely on.
    static constexpr std::size_t kTokenizerBufferSize = 11000;
    static constexpr std::size_t kScratchBufferSizes[2] = {1200, 1300};
    static constexpr std::size_t kWorkBufferSize = 8000;
    static constexpr std::size_t kLargeWorkBufferSize = 16392;

    // Window commands and messages between the engine and the view.
    static constexpr std::uint16_t kRefreshViewCommand = 2027;
    static constexpr std::uint16_t kGoToPendingVerseCommand = 2029;
    static constexpr std::uint16_t kFollowLinkCommand = 2846;
    static constexpr std::uint16_t kClipEndedCommand = 3004;
    static constexpr std::uint16_t kDisplaySettingChangedCommand = 7808;
    static constexpr std::uint16_t kRunDeferredCommandMessage = 2233;
    static constexpr std::uint16_t kDictionaryRequestCommand = 3208;
    static constexpr std::uint16_t kVerseChooserCommand = 7802;
    static constexpr std::uint16_t kNotesCommand = 2819;
    static constexpr std::uint16_t kToggleFullScreenCommand = 2992;

    ReaderEngine();
    ~ReaderEngine() override;
    ReaderEngine(const ReaderEngine&) = delete;
    ReaderEngine& operator=(const ReaderEngine&) = delete;

    // The one engine of the process, made and initialised on the first call.
    static ReaderEngine& Instance();
    // Destroys the one engine; the next Instance makes a new one.
    static void DestroyInstance();

    // ---- Link following, pane synchronisation and pen input --------------------------------
    // The word menu's items.
    static constexpr int kWordMenuBookmark = 1000;
    static constexpr int kWordMenuDictionary = 1001;
    static constexpr int kWordMenuSearch = 1002;
    static constexpr int kWordMenuStudyNotes = 1008;
    static constexpr int kWordMenuFullCommentary = 1010;
    static constexpr int kWordMenuBriefCommentary = 1011;
    static constexpr int kWordMenuOverview = 1022;
    static constexpr int kWordMenuIntroduction = 1023;
    static constexpr int kWordMenuFullScreen = 1024;
    // The pen messages the shell hands on.
    static constexpr int kPenMove = 512;
    static constexpr int kPenDown = 513;
    static constexpr int kPenUp = 514;
    // The gesture code a tap-and-hold leaves.
    static constexpr std::uint16_t kTapAndHoldGesture = 23;

    // What the word menu's dictionary look-up asks the view to show (command 3208): the index
    // of the word in the dictionary's word list (-2: not listed, look the word up), the word,
    // the pane and whether it is a reference pane.
    struct DictionaryRequest {
        int index = 0;
        std::string word;
        int pane = 0;
        bool referencePane = false;
    };
    const DictionaryRequest& PendingDictionaryRequest() const { return dictionaryRequest_; }

    // Follows the queued link by its kind: 0 when it was followed, 1 when ignored or failed.
    int FollowLink();
    // The pane links of the source pane open in (its WinNRefTargetWin), made visible when
    // AutoOpenWindows allows (added is then set); -1 when they open nowhere.
    int ChooseLinkTargetPane(int source, bool* added);
    // The pane a verse link or a link into another book opens in, the module its label names
    // opened there; -1 when none.
    int FindLinkTargetPane(const LinkRequest& request, bool samePane, bool* added,
                           bool preferBible);
    // The handlers of the link kinds: 0 when followed, 1 when not.
    int FollowVerseLink(const LinkRequest& request, std::uint32_t flag, bool samePane);
    int OpenReferenceEntry(LinkRequest& request, std::uint32_t flag);
    int FollowDictionaryLink(const LinkRequest& request, std::uint32_t flag);
    int FollowAtlasLink(const LinkRequest& request, std::uint32_t flag);
    // The link's command line runs later, restricted as module text is.
    int RunCommandLink(const LinkRequest& request);
    // Only http, https and mailto addresses are opened (through the platform); others are
    // refused with a message.
    int FollowUrlLink(const LinkRequest& request);
    int OpenMultimediaLink(const LinkRequest& request);
    int FollowOtherBookLink(const LinkRequest& request);
    // The kind a key-word link (8, 9, 10, 21) takes from the document it was tapped in.
    static std::int32_t RekindKeyWordLink(std::int32_t kind, const ModuleDocument* document);
    // The entry key of a date: "date_MMDD", with "a" or "p" for a dated devotional.
    static std::string DateEntryKey(int month, int day, bool devotional, bool evening);
    // The page cache of the current pane's text source forgotten (all: of every pane with a
    // document), so that its text is read again when next drawn.
    void ResetPaneContent(bool all) override;
    // The daily-reading date link in a pane (-1: the current one). A month above 12 becomes
    // 12, a day above 31 becomes 1; 0 keeps the pane's own.
    void GoToDate(int pane, int month, int day, bool evening, bool draw);
    // Once the main screen is built: every pane's text view marks the line of a tapped link
    // before the link is followed (run at the end of every pane layout).
    void ClearSkipLinkMarks();
    // TextViewHost: a tap-and-hold on a text view of the current pane.
    void ShowWordMenu(int x, int y) override { ShowWordMenu(-1, x, y); }
    void ShowWordMenu(int pane, int x, int y);
    // The word of a word menu: the text trimmed of everything but ASCII letters and digits at
    // both ends.
    static std::string TrimToWord(std::string_view text);

    // A pane moved (notice 5000): its saved verse, a dictionary pane following its heading.
    void OnPanePositionChanged(DocumentPaneView* pane, const LinkTarget* location);
    // The panes that follow show the current pane's verse or article.
    void SyncFollowerPanes();
    // The verse-lock flags (lead or follow) and the link target value of a pane; 0 for a pane
    // of 6 or more, and setting one there does nothing.
    std::uint16_t GetVerseLock(int pane, bool lead) const;
    void SetVerseLock(int pane, bool lead, std::uint16_t value);
    std::uint16_t GetRefTargetWin(int pane) const;
    void SetRefTargetWin(int pane, std::uint16_t value);
    // The pen from the shell (512 move, 513 down, 514 up): 1 when a widget took it.
    int HandlePen(int message, int x, int y);
    // A tap no widget took: the upper half of the current pane scrolls back by ScrollTap, the
    // lower half forward.
    void HandleTapScroll(int x, int y);
    // The pen held still: the panel stack's answer (a text pane shows the word menu).
    bool HandleTapAndHold(int x1, int y1, int x2, int y2);
    std::uint16_t Gesture() const { return gesture_; }
    // The last pen down stopped auto scrolling (cleared by the pen up).
    bool AutoScrollStoppedByPen() const { return autoScrollStoppedByPen_; }
    // The shell's pen switches: no pen event reaches the panes; the next one is swallowed.
    void SetPenInputBlocked(bool blocked) { penInputBlocked_ = blocked; }
    void SkipNextPenEvent() { skipNextPenEvent_ = true; }

    // ---- Life cycle --------------------------------------------------------------------------
    // The buffers and tables; false when one cannot be made (Startup then fails).
    bool Init();
    // Makes the platform objects for the view (drawing into the window surface): the host
    // services, the device and renderer, the root widget and the tab rules. Idempotent. The
    // pane container comes from the factory when one is given; the shell may be null (no view
    // operations). Everything given must outlive the engine's Shutdown.
    bool Startup(platform::ViewWindow& view, WindowSurface& window,
                 PaneContainerFactory* panes = nullptr, ReaderShell* shell = nullptr);
    // The area of the reading screen.
    void SetViewRect(int x, int y, int width, int height);
    // Makes pane 1 and applies the start-up settings. Idempotent; false when pane 1 cannot be
    // made.
    bool BuildMainScreen();
    // Clamps the pane counts, resets old map settings, sets the panes up and opens their files
    // (or gives them their hint texts).
    void SetupUserOptions();
    // Frees what start-up and Init made; a second call does nothing.
    void Shutdown();
    // The program's normal close: the settings written when SaveOnExit says so, the user
    // databases closed and Shutdown run. The shells call it when they close, also after the
    // command language asked to exit.
    void CloseForExit();
    // Before the settings are written: the panes' file categories, verse references and
    // positions brought up to date.
    void PrepareSettingsWrite();

    bool StartupDone() const { return startupDone_; }
    bool MainScreenBuilt() const { return mainScreenBuilt_; }
    platform::ViewWindow* HostView() const { return view_; }
    ReaderShell* Shell() const { return shell_; }

    // ---- Panes -------------------------------------------------------------------------------
    PaneSlot& Slot(int i) { return slots_.at(static_cast<std::size_t>(i)); }
    const PaneSlot& Slot(int i) const { return slots_.at(static_cast<std::size_t>(i)); }
    DocumentPaneView* Pane(int i) const;
    int FindPaneIndex(const DocumentPaneView* pane) const;
    // The slot of the container's active pane (see the rules in the .cpp).
    int CurrentPaneIndex() const override;
    DocumentPaneView* CurrentPane() const;
    // The slot of pane -1 (the current one) or 0..5; none outside.
    std::optional<int> ResolvePane(int pane) const;
    void SetCurrentPane(int slot);
    // Shows n panes (1..6); forced or not, the count is clamped.
    void SetVisiblePaneCount(int count, bool forced);
    // The panes' scroll bars (ShowScrollBar): 0 none; 1 and 2 small and large on the right,
    // 3 and 4 small and large on the left. Stored, given to the container and the visible
    // panes, and the screen arranged again.
    void SetScrollBarMode(int mode, bool relayout);
    int GetScrollBarMode() const { return options_.showScrollBar; }
    // After an option changed, on the reading screen only: with all, every pane's text is read
    // again (a map reopened) and the visible panes drawn; else the one pane (-1 the current one)
    // reloads its page (or reopens its map) and is drawn.
    void RefreshPanes(int pane, bool all);
    void RedrawPanes() override;
    std::string_view HintText() const { return hintText_; }

    // OpenFileKeepingVerse without a refresh (noHistory non-zero: no history entry).
    int OpenDocument(int pane, std::string_view name, std::uint32_t noHistory,
                     bool startAtBeginning) override;

    // ---- Documents in panes, history and positions --------------------------------------------
    // Opens a module in a pane (0..5): a ".wmv" name runs "load video" instead, a Palm-only
    // file is refused, a media clip plays in the media bar; otherwise the pane's document opens
    // it (its previous file again when it cannot), gets the kind and text source the document
    // asks for and its last position, and the place is recorded unless noHistory. 1 when the
    // pane shows the file.
    int OpenFileInPane(int pane, std::string_view name, bool noHistory, bool startAtBeginning);
    // The same in a pane (-1: the current one) that keeps showing the verse it showed when the
    // new document has it; a refresh is posted with refresh.
    int OpenFileKeepingVerse(std::string_view name, bool refresh, int pane, bool noHistory,
                             bool startAtBeginning);
    // Each gives the pane its text source of the kind; false for a pane outside 0..5 or without
    // its pane object.
    bool AttachVerseSource(int pane, bool keepPage);
    bool AttachEBookSource(int pane);
    // The pane becomes a reference pane; the document it read stays open as the look-up
    // document.
    bool AttachEntrySource(int pane);
    // The document mode and the support flags of the current pane, derived from its kind.
    void UpdateDocumentMode();
    // The document mode, derived again when it no longer fits the current pane's kind.
    int GetDocumentMode();
    bool CanBookmark() const { return canBookmark_; }
    bool CanAddNotes() const { return canAddNotes_; }
    bool CanSearch() override { return canSearch_; }
    // Closes the document of every pane whose document path holds the name (any case): the
    // last such pane, or -1.
    int ClosePaneDocuments(std::string_view name);
    void CloseDocumentByName(std::string_view name) override { ClosePaneDocuments(name); }
    // The current pane at its document's first verse or first text record, with history.
    void GoToDocumentStart();
    // The current pane at the named entry of its document (the index record selected first), or
    // a map at the named place.
    void GoToEntry(std::string_view entry, std::uint16_t indexRecord);
    void GoToRecordOffset(std::uint16_t record, std::uint16_t offset, int pane) override;
    // "Title - words  (n)": the related work of that title opened in the current pane at its
    // entry "LR_n". False when nothing was opened.
    bool OpenRelatedArticle(std::string_view text);
    // The shell's dictionary input for the current pane; false (after going to the document's
    // start with fallBack) when the document has no look-up index and is no map.
    bool RunDictionaryInput(std::string_view word, bool fallBack);

    // The history of a pane (0..5).
    const PaneHistory& History(int pane) const { return history_.at(static_cast<std::size_t>(pane)); }
    void RecordHistory(int pane, const DocumentLocation& location) override;
    // The pane's (-1: the current one) position recorded with its document's path.
    void RememberPaneLocation(int pane);
    // Recorded in the current pane; a location without a file name takes the current
    // document's path (nothing without a current document).
    void RecordCurrentLocation(const DocumentLocation& location);
    // index -1: Back (forward clear) or Forward on the back list; 0..9: that recent place. True
    // when the current pane moved.
    bool GoToHistoryEntry(bool forward, int index);
    void ClearHistory(int pane);
    void ClearAllHistory();
    // The texts of the recent places of a pane (-1: the current one), oldest first, at most 31
    // characters each.
    std::vector<std::string> GetHistoryItems(int pane);
    // The history menu of the current pane: places 1000 + i, "Clear History" 100.
    bool ShowHistoryMenu();
    // The shell's popup-menu host (null: menus are shown nowhere); given before Startup, it shows
    // the controls' menus too.
    void SetMenuHost(PopupMenuHost* host) { menuHost_ = host; }
    // A menu for the content services' menus, shown through that host.
    std::unique_ptr<PopupMenuTarget> NewPopupMenu() const;
    // The height of the panel stack's area: menus opened from the command bar stand on it.
    int MainPanelHeight() const { return viewRect_.height; }
    // 2806: the bookmark menu of the current pane's place, the dialogs it opens being the
    // shell's; a document that takes no bookmarks is said so instead.
    void ShowBookmarkMenu(BookmarkMenuHost& host);
    // The media bar that plays the clips opened (null: clips are not played).
    void SetMediaClipHost(MediaClipHost* host) { mediaClips_ = host; }

    void SetPaneVerse(int pane, std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    std::array<std::uint16_t, 3> GetSavedVerse(int pane) const {
        return Slot(pane).savedVerse;
    }
    // The verse at the top of a pane (-1: the current one); an e-book's record position packed
    // into the four numbers unless a verse is wanted. None when the pane shows no verse.
    std::optional<PanePlace> GetPaneVerse(int pane, bool verseWanted);
    std::optional<PanePlace> PaneVerse(int pane) override { return GetPaneVerse(pane, false); }
    // Where notes and bookmarks of the pane's top line are kept.
    std::optional<PanePlace> NoteLocation(int pane) override;
    int CountNoteMarkersBefore(std::uint16_t recordKey, std::uint16_t offset, int pane) override;
    void GoToVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override;
    // Brings the pending verse into the current document's books and chapters.
    void ValidatePendingVerse() override;
    void ShowVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) override;
    // The command-level step: unit 1 rows, 3 pages, 4 history, 5 chapters, 6 books, others
    // entries; a direction below 1 steps back.
    void Scroll(int unit, int direction);
    // Steps the current pane by a unit (1 and 2 rows, 3 and 4 pages, 5 entries).
    void Step(int unit, bool forward);
    void StepBackward(int unit) { Step(unit, false); }
    void StepForward(int unit) { Step(unit, true); }
    // PaneStepping
    void StepBook(int count) override;
    void StepChapter(int count) override;
    void StepEntry(int count) override { Step(kStepEntries, count >= 1); }
    void StepRow(int count) override { Step(kStepRows, count >= 1); }
    // The e-book position table and the panes' own e-book places.
    void SavePanePosition(int pane);
    void RememberEBookPosition(std::string_view file, std::uint16_t record, std::uint16_t offset);
    EBookPositionTable::Place RecallEBookPosition(std::string_view file) {
        return eBookTable_.Recall(file);
    }
    EBookPositionTable::Place GetPaneRecordPosition(int pane);
    void ShowRecord(int pane, std::uint16_t record, std::uint16_t offset) override;
    // The caption texts: the place of the current pane and the title of its document.
    LocationText GetLocationText();
    std::string FormatVerseLocation(ModuleDocument& document, std::uint16_t book,
                                    std::uint16_t chapter, std::uint16_t verse,
                                    std::uint16_t record, std::uint16_t offset);
    std::string GetDocumentTitle(std::size_t maxLength = 8);
    // A pane was moved by a verse step since the last caption text.
    bool PositionsChanged() const { return positionsChanged_; }

    static constexpr int kStepRows = 2;
    static constexpr int kStepPages = 4;
    static constexpr int kStepEntries = 5;
    static constexpr int kClearHistoryItem = 100;
    static constexpr int kFirstHistoryItem = 1000;

    // ---- The text views ---------------------------------------------------------------------
    // TextViewHost: the engine's tokenizer buffer (the view's own after Shutdown), the text
    // view options, command lines of pages run through the interpreter, tapped links queued.
    std::span<char> TokenizerBuffer() override;
    std::uint32_t VerseFormat() const override {
        return static_cast<std::uint32_t>(options_.verseFormat);
    }
    std::uint32_t ScrollLinesOverlap() const override {
        return static_cast<std::uint32_t>(options_.scrollLinesOverlap);
    }
    void DeferCommand(std::string_view line, CommandOrigin origin) override;
    // The background the pane's display options gave it (set up with the panes).
    std::uint32_t PaneBackDisplayColor(int pane) const override;
    // The pane's vertical bar let go at an index: the current document moves there (a verse,
    // an article or a record, by its kind) and the panes are drawn again.
    void ScrollToPosition(int position) override;
    int OnLinkTapped(const LinkRequest& request, std::uint32_t flag) override {
        return QueueLink(request, flag);
    }
    // Keeps the request and its flag and posts the follow-link command; a second tap before the
    // command is handled replaces the first, so only the last link is followed. Returns 0.
    int QueueLink(const LinkRequest& request, std::uint32_t flag);
    const LinkRequest& QueuedLink() const { return queuedLink_; }
    std::uint32_t QueuedLinkFlag() const { return queuedLinkFlag_; }

    // ---- Pane fonts, colours and Strong's display; highlights, clipboard, auto scroll ------
    // The pane argument of ApplyPaneColors for every visible pane.
    static constexpr int kAllVisiblePanes = 255;
    // The highlight commands of the view and the codes they mark with (the first marks with
    // HighlightColorIndex).
    static constexpr std::uint16_t kHighlightSelectionCommand = 2836;
    static constexpr std::uint16_t kFirstHighlightColorCommand = 10112;
    static constexpr std::uint16_t kLastHighlightCommand = 10122;
    // The most characters of a selection put on the clipboard.
    static constexpr std::size_t kMaxCopiedCharacters = 1028;
    // The largest auto-scroll rate the steps reach (timer ticks per pixel).
    static constexpr std::int32_t kMaxAutoScrollRate = 32767;

    // The colours of pane p (0..5, -1 the current one, kAllVisiblePanes every visible pane)
    // into the colour grid, the pane, its fonts and scroll bar; pane 1's also to the screen.
    void ApplyPaneColors(int pane);
    // The named styles of the pane's text view from its display options, the Greek and Hebrew
    // fonts and the red-letter colour.
    void ApplyPaneFont(int pane);
    void ApplyAllPaneFonts();
    // Strong's and key-word links underlined or not by ShowStrongs, for every pane.
    void ApplyStrongsDisplay();
    void ToggleStrongs();
    void ShowStrongsOn();
    // The panes whose documents carry Strong's numbers read and draw their text again.
    void RelayoutStrongsPanes();
    // The view's switch of the Greek and Hebrew fonts.
    void ToggleOrigLangFont();
    bool OriginalLanguageFontToggled() const override { return origLangFontOff_; }
    // The pane (all six) lays its page out again with the VerseFormat setting.
    void ApplyVerseFormat(int pane);
    void ApplyVerseFormatAll();

    // The highlight commands: the selection of the current verse pane marked with a code (the
    // colour commands keep HighlightColorIndex as it was), then every pane refreshed.
    void HighlightSelection();
    void HighlightWithCode(std::uint16_t code);
    void HighlightPink() { HighlightWithCode(1); }
    void HighlightLightGreen() { HighlightWithCode(2); }
    void HighlightYellow() { HighlightWithCode(3); }
    void HighlightLightBlue() { HighlightWithCode(4); }
    void HighlightRed() { HighlightWithCode(5); }
    void HighlightGreen() { HighlightWithCode(6); }
    void HighlightOrange() { HighlightWithCode(7); }
    void HighlightBlue() { HighlightWithCode(8); }
    void HighlightBold() { HighlightWithCode(238); }
    void HighlightUnderline() { HighlightWithCode(239); }
    void EraseHighlight() { HighlightWithCode(0); }
    // The view's highlight commands (2836, 10112..10122); false for any other command.
    bool RunHighlightCommand(std::uint16_t command);
    // Marks the current pane's selection in its highlights database; false when nothing was
    // marked (outside a verse pane it says so).
    bool ApplyHighlight();
    // The highlights of pane 0..5.
    HighlightsDatabase& PaneHighlights(int pane);
    // The current pane's selection, at most kMaxCopiedCharacters of it, as Unicode text on the
    // clipboard; false when nothing was put there.
    bool CopySelection();

    // Auto scrolling: the current pane scrolls by itself while the view's pen timer runs at its
    // fast period. Stop stops every pane (true when one scrolled) and puts the timer back.
    void ToggleAutoScroll();
    void StartAutoScroll();
    bool StopAutoScroll();
    // One step faster (fewer ticks per pixel) or slower, larger steps at slower rates; the
    // current pane takes the new rate at once.
    void StepAutoScrollRate(bool faster);

    // Before the search dialog: true when the current document may be searched, after taking
    // a search results document back to the document it was made from.
    bool PrepareSearch();
    // The verse chooser grid over the reading screen, for the document (null: the current one)
    // at the verse (any of the three 0: the current pane's).
    void ShowVerseChooser(ModuleDocument* document, int argument, std::uint16_t book,
                          std::uint16_t chapter, std::uint16_t verse);
    // After the shell's chooser-options dialog (editMode) ran: posts the verse chooser command
    // when it switched the chooser on; true when it posted.
    bool RequestVerseChooser(const std::function<void()>& editMode);
    void SetVerseChooser(VerseChooser* chooser) { verseChooser_ = chooser; }
    // The diagnostic report's memory figures, which this platform does not give.
    static int MemoryStatistic(int) { return -1; }
    // PaneDocuments: what the user's databases need of the document of a pane.
    std::optional<PaneDocumentFacts> PaneDocument(int pane) const override;

    // ---- Messages (the view and the message boxes) -------------------------------------------
    int ShowMessage(int code, std::string_view text, std::string_view caption) override;
    void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                             std::string_view caption) override;
    void ShowNotice(std::u16string_view text) override;
    int ShowMessageBox(std::string_view text, std::string_view caption) override;
    bool AskYesNo(std::string_view text, std::string_view caption);
    void PostRefresh() override;
    void PostRefreshIfReady();
    // Posts or sends a command to the view; lost while there is no view.
    void PostViewCommand(std::uint16_t command);
    void SendViewCommand(std::uint16_t command);
    void PostViewMessage(const platform::ViewMessage& message);
    // The running script, from the script sequencer.
    std::optional<ScriptPosition> CurrentScript() const override {
        return scripts_ != nullptr ? scripts_->CurrentScript() : std::nullopt;
    }

    // The refresh-ready flag: refreshes are posted only while it is set.
    bool RefreshReady() const { return refreshReady_; }
    void SetRefreshReady(bool ready) { refreshReady_ = ready; }
    // While set, PostRefresh drops its requests.
    void SetRefreshSuppressed(bool on) { refreshSuppressed_ = on; }
    // While set (a Search Next step runs), refreshes are sent, not posted.
    void SetSearchStepping(bool on) { searchStepping_ = on; }

    // ---- The engine's verse chooser -----------------------------------------------------------
    // The shell's verse chooser options dialog (it leaves full screen first and may switch to
    // the dialog chooser), run by the drawn chooser's Options button through
    // RequestVerseChooser; without one Options only lays the chooser's grids out again.
    void SetVerseChooserOptions(std::function<void()> editMode) {
        chooserOptions_ = std::move(editMode);
    }
    const std::function<void()>& VerseChooserOptions() const { return chooserOptions_; }

    // ---- Parts made by other layers ----------------------------------------------------------
    void SetPaneStepping(PaneStepping* stepping) { stepping_ = stepping; }
    PaneStepping* Stepping() const { return stepping_; }
    void SetScriptRunner(ScriptRunner* runner) { scripts_ = runner; }
    ScriptRunner* Scripts() const { return scripts_; }
    void SetSelfTestRunner(SelfTestRunner* runner) { selfTest_ = runner; }
    SelfTestRunner* SelfTest() const { return selfTest_; }
    void SetContentScreens(ContentScreens* screens) { screens_ = screens; }
    ContentScreens* Screens() const { return screens_; }

    // ---- Pane layout, screen furniture and the content screens -------------------------------
    // The visible panes stacked in the container by a height unit (the container's height over
    // the pane count; with WindowTwoAlwaysThirdSize and two panes, two thirds of it for the
    // first), one pixel apart, the last ending at the container's bottom; a maximised pane
    // takes it all. Panes are made and their stored files opened as they come into view.
    // Nothing before the main screen is built.
    void LayoutPanes(bool redraw);
    // The panel stack and the root sized to (0, 0, width, height) (width 0: the container's
    // right edge), the root laid out, then the panes.
    void ResizeScreen(int width, int height, bool relayout);
    // Steps the pane count down (direction below 1) or up, wrapping at MaxVisibleWindows.
    void ChangeVisiblePaneCount(int direction);
    void ToggleMaximizedPane();
    bool IsPaneMaximized() const { return maximised_; }
    // The next visible pane, after the last the first.
    void ActivateNextPane();
    // A new current pane: its document mode, a refresh, the document list's buttons.
    void OnCurrentPaneChanged();
    int PaneAreaRight() const;
    void SetSplitWindowType(int type);
    int GetSplitWindowType() const { return options_.splitWindowType; }
    // Every pane but the first shows its separator line for a value of 1 or more.
    void SetShowBorder(int value);
    bool GetShowBorder() const { return options_.showBorder > 0; }
    // Clamped to 1..18, given to every pane as its margin.
    void SetBorderInset(int value);
    int GetBorderInset() const { return options_.borderInset; }
    void ShowToolbarCollapseButton(bool show);
    void CancelPanelPress();
    // Tabs: the state of the tab bar and the UseTabs setting.
    bool TabsShown() const { return tabsShown_; }
    void SetTabsShown(bool shown) { tabsShown_ = shown; }
    bool UsesTabs() const { return options_.useTabs != 0; }
    void SetUseTabs(int value);
    // The UseGlimoraTapAndHold and AlwaysStartWithHomeScreen settings, kept as their low byte.
    void SetUseGlimoraTapAndHold(int value) {
        options_.useGlimoraTapAndHold = static_cast<std::uint16_t>(value & 0xFF);
    }
    bool UsesGlimoraTapAndHold() const { return options_.useGlimoraTapAndHold != 0; }
    void SetAlwaysStartWithHomeScreen(int value) {
        options_.alwaysStartWithHomeScreen = static_cast<std::uint16_t>(value & 0xFF);
    }
    bool GetAlwaysStartWithHomeScreen() const { return options_.alwaysStartWithHomeScreen != 0; }
    // Tabs on or off (only with the multimedia content line).
    void ToggleTabs();
    // The tab bar in or out of its panel by the tabs-shown state; with relayout the document
    // list selects the current file's tab and the screen is fitted again.
    void UpdateTabBar(bool relayout);
    // The largest screen module "PREFIX" + C, A, B or D that fits the pane area (with any size,
    // whether or not it is installed); empty when none is. Sets the picture reduction factor.
    std::string FindScreenFile(std::string_view prefix, bool anySize);
    std::string FindHomeScreenFile() const override;
    // The media bar under the panes, in its panel at the bottom of the bottom panel. It plays
    // through the clip player the shell gives (it outlives the engine's Shutdown); without one
    // there is no media bar.
    void SetClipPlayer(ClipPlayer* player) { clipPlayer_ = player; }
    void ShowMediaBar();
    void RemoveMediaBar();
    MediaControlBar* MediaBar() const { return mediaBar_.get(); }
    // The off-screen device every pane's auto scrolling draws into: made on first use (the
    // current device stays current) and kept; null when it cannot be made.
    GraphicsDevice* AutoScrollDevice();
    void DropAutoScrollDevice();
    // The reduction factor (1, 2, 4 or 8) the last screen module search chose for pictures.
    int ScreenReduction() const { return screenReduction_; }
    void ShowHomeScreen();
    // The popup of the installed video tours (kind 1) or animations (kind 2).
    void ShowGlimoraPopup(int kind);

    // ---- Options, tables and buffers ---------------------------------------------------------
    EngineOptions& Options() { return options_; }
    MainOptions& Main() { return main_; }
    OriginalLanguageFonts& Fonts() { return fonts_; }
    MapSettings& Map() { return map_; }
    // The verse chooser's grid layout, colour ranges and book-name options (made by Init).
    VerseChooserSettings& ChooserSettings() { return *chooserSettings_; }
    EBookPositions& EBooks() { return eBooks_; }
    std::array<std::string, 12>& DailyReadings() { return dailyReadings_; }
    SearchSession& Search() { return searchSession_; }
    SearchRangeList& SearchRanges() { return searchRanges_; }
    std::string& BookmarkFileName() { return bookmarkFileName_; }
    std::string& NotesFileName() { return notesFileName_; }
    std::vector<std::unique_ptr<DocumentRef>>& TabRules() { return tabRules_; }
    NotesDatabase& PersonalNotes() { return notes_; }
    BookmarkFile& Bookmarks() { return bookmarks_; }
    StandardVerseOwner& VerseOwner() { return verseOwner_; }
    CommandInterpreter& Interpreter() { return interpreter_; }
    ShortcutTable& Shortcuts() { return shortcuts_; }
    KeyBindingTable& KeyBindings() { return keyBindings_; }
    ToolkitApp& App() { return app_; }
    HostServices* Host() const { return hostServices_.get(); }
    Widget* Root() const;
    // The services every document of the engine is given.
    const DocumentServices& Services() const { return services_; }
    // Null before Init and after Shutdown.
    char* WorkBuffer() { return workBuffer_.empty() ? nullptr : workBuffer_.data(); }
    char* LargeWorkBuffer() { return largeWorkBuffer_.empty() ? nullptr : largeWorkBuffer_.data(); }
    char* ScratchBuffer(int i) {
        std::vector<char>& buffer = scratch_.at(static_cast<std::size_t>(i));
        return buffer.empty() ? nullptr : buffer.data();
    }
    // The pending verse of "find verse" and the verse chooser.
    const std::array<std::uint16_t, 3>& PendingVerseRef() const { return pendingVerse_; }
    void SetPendingVerse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
        pendingVerse_ = {book, chapter, verse};
    }

    // The settings file has been read (it is read once per engine).
    bool SettingsRead() const { return settingsRead_; }
    void SetSettingsRead() { settingsRead_ = true; }

    // ---- Maps: the map commands, the map panes' redraw and their saved views ------------------
    // The view's map commands, which the tool bar's map buttons post.
    static constexpr std::uint16_t kMapZoomInCommand = 2881;
    static constexpr std::uint16_t kMapZoomOutCommand = 2882;
    static constexpr std::uint16_t kMapMoveLeftCommand = 2883;
    static constexpr std::uint16_t kMapMoveRightCommand = 2884;
    static constexpr std::uint16_t kMapMoveUpCommand = 2885;
    static constexpr std::uint16_t kMapMoveDownCommand = 2886;
    static constexpr std::uint16_t kMapMoreCitiesCommand = 2887;
    static constexpr std::uint16_t kMapToggleRiversCommand = 2888;
    static constexpr std::uint16_t kMapJerusalemCommand = 2889;

    // What the panes' map views are given (their settings are Map()).
    MapHost& MapViewHost() { return mapHost_; }
    // The map view of the current pane while it shows a map; null otherwise.
    MapView* CurrentMapView();
    // Each acts on the current pane's map (nothing while it shows none): zoom by the
    // MapZoomFactor step, pan by half a view.
    void MapZoomIn();
    void MapZoomOut();
    void MapMoveLeft();
    void MapMoveRight();
    void MapMoveUp();
    void MapMoveDown();
    // ShowCityImportance one step (6, 5, ..., 0, none, 6), refused while the automatic draw rules
    // are on; the map panes drawn again.
    void MapMoreCities();
    // Rivers hidden or shown again; the map panes drawn again.
    void MapToggleRivers();
    // The current map zoomed to its default and at Jerusalem: the place of that name, else its
    // latitude and longitude.
    void MapShowJerusalem();
    // Every visible map pane opens its map when it is not open, is drawn on its next paint and is
    // marked for redraw (mark).
    void RedrawMapPanes(bool mark);
    // The view of each pane that shows or showed a map into its saved map view (WinN_M_*); the
    // other panes keep what the settings gave them.
    void SaveMapViews();
    // The view's map commands (kMapZoomInCommand .. kMapJerusalemCommand); false for any other.
    bool RunMapCommand(std::uint16_t command);

    // ---- The roles ---------------------------------------------------------------------------
    // ReaderFolders
    std::string DatabaseDir() const override { return main_.dbDir; }
    DocumentRef* FindTabForCategory(std::uint32_t category) override;
    // DisplaySettings
    bool ShowStrongs() const override { return options_.showStrongs != 0; }
    bool SyntaxColoring() const override { return options_.syntaxColoring != 0; }
    bool ShowPublishersNotes() const override { return options_.showPublishersNotes != 0; }
    bool SupportNotesIndicator() const override { return options_.supportNotesIndicator != 0; }
    std::uint16_t DisplayHighlighting() const override { return options_.displayHighlighting; }
    std::uint16_t HighlightColorIndex() const override { return options_.highlightColorIndex; }
    void SetHighlightColorIndex(std::uint16_t code) override { options_.highlightColorIndex = code; }
    // PaneDocuments
    ModuleDocument* CurrentDocument() override;
    ModuleDocument* PaneModuleDocument(int pane) override;
    ModuleDocument& LookupDocument() override;
    bool LookupQuiet() const override;
    int VisiblePaneCount() const override { return options_.currentVisibleWindows; }
    int CurrentPaneKind() const override;
    std::vector<PaneFileCategory> PaneFileCategories() const override;
    // UserData
    // The marks from the highlights database of the pane (-1: the current one).
    const HighlightMarks* LoadVerseMarks(int pane, std::uint16_t book, std::uint16_t chapter,
                                         std::uint16_t verse) override;
    std::uint32_t UserFileMode() const override { return userFileMode_; }
    void SetUserFileMode(std::uint32_t mode) override { userFileMode_ = mode; }
    std::string SelectedFilePath() const override { return selectedFilePath_; }
    void SetSelectedFilePath(std::string_view path) override { selectedFilePath_ = path; }
    // SearchHost
    PanePlace PendingVerse() const override;
    bool ParseVerseReference(std::string_view text) override;
    void GoToPendingVerse() override;
    // ToolkitHost
    ColorTable& Colors() override { return *colors_; }
    std::uint16_t FontQuality() const override { return options_.fontQuality; }
    // ScreenHost
    Widget* MainContainer() override;
    PanelStack* Panels() override { return panels_.get(); }
    bool BuildingFirstScreen() const override { return buildingFirstScreen_; }
    void LayoutPanes() override;
    void RedrawPanesOverHint() override { RedrawPanes(); }
    void RefreshToolbarLabels() override;
    LocationText CurrentLocation() override;
    int DocumentMode() override;
    // The width of the current map pane's view (" 12 mi"); empty for any other pane.
    std::string MapWidthText() override;
    Widget* MediaArea() override;
    Widget* ToolbarPanel() override;
    Widget* TabBarPanel() override;
    // ToolbarHost
    bool IsAutoScrolling() override;
    std::string DocumentTitle() override;
    void CloseMainWindow() override;

    // The secondary tool bar (made with the engine, freed by Shutdown), its panel (made by
    // BuildMainScreen) and whether the panel starts collapsed; null when there is none.
    ToolbarBase* Toolbar() const { return toolbar_.get(); }
    ContainerPanel* ToolbarContainer() const { return toolbarPanel_.get(); }
    bool& ToolbarStartsCollapsed() { return toolbarCollapsed_; }
    MainScreenPanel* MainScreen() const { return mainScreen_.get(); }

    // DocumentTabHost
    int TabCount() override { return static_cast<int>(tabRules_.size()); }
    const DocumentRef* TabRule(int index) override;
    bool ShowsTabs() override { return tabsShown_; }
    std::string CurrentFileName() override { return Slot(CurrentPaneIndex()).fileName; }
    bool CurrentPaneAboveTabs() override;
    void OpenCategoryTab(std::uint32_t mask) override;
    void OpenFileKeepingVerse(std::string_view file) override;

    // Whether the modules of the multimedia content line are installed; looked for once.
    bool HasGlimoraContent();
    void TestGlimoraContent();
    // With that content and no tab bar yet: the tab bar of the document list in the bottom
    // panel (shown when tabs are), and the list with a tab per tab rule.
    void BuildDocumentList();
    TabBar* Tabs() const { return tabBar_.get(); }
    DocumentList* Documents() const { return documentList_.get(); }
    // The tab bar height in use and the copy kept while tabs are hidden.
    std::uint16_t TabBarHeight() const { return tabBarHeight_; }

    // Listener: pane notifications, taken once the main screen is built.
    std::int32_t OnNotify(std::uint16_t code, void* data) override;

private:
    void ClearPaneSlots();
    void MakeTabRules();
    void ApplyPaneDisplayOptions();
    bool FileExists(std::string_view name);
    void MakeScreenWidgets();
    void FreeScreenWidgets();
    void CreateBottomPanel();
    // The root and what it holds laid out again, the device sized to it; nothing drawn.
    void ArrangeScreen();
    void BuildToolbarPanel();
    // Docks the tool bar's panel at a side (top, left and right of the root, bottom of the
    // bottom panel); any other side leaves it collapsed and out of the screen.
    void PlaceToolbar(int side);

    // The tool bar posts to the view through the engine, which drops what it posts while
    // there is no view (the tool bar exists before Startup, for the settings file).
    class ViewRelay final : public platform::ViewWindow {
    public:
        explicit ViewRelay(ReaderEngine& engine) : engine_(engine) {}
        void PostCommand(std::uint16_t command) override { engine_.PostViewCommand(command); }
        void SendCommand(std::uint16_t command) override { engine_.SendViewCommand(command); }
        void PostMessage(const platform::ViewMessage& message) override {
            engine_.PostViewMessage(message);
        }

    private:
        ReaderEngine& engine_;
    };

    // Before everything that documents are made with.
    EngineBuffers buffers_;
    ContentHooks hooks_;
    StandardVerseOwner verseOwner_{*this};
    DocumentServices services_;
    ToolkitApp app_{*this};
    SearchSession searchSession_;
    // What the documents' texts are decorated with: Strong's numbers, notes and the marks of the
    // words last searched for.
    HighlightMarks searchHits_;
    MarkupDecorator decorator_{searchSession_, searchHits_};
    SearchRangeList searchRanges_;
    ShortcutTable shortcuts_;
    KeyBindingTable keyBindings_;
    CommandInterpreter interpreter_{*this};

    EngineOptions options_;
    MainOptions main_;
    OriginalLanguageFonts fonts_;
    MapSettings map_;
    EBookPositions eBooks_;
    std::array<std::string, 12> dailyReadings_;
    NotesDatabase notes_;
    BookmarkFile bookmarks_;
    std::string bookmarkFileName_;
    std::string notesFileName_;
    std::array<PaneSlot, kPaneSlots> slots_;
    std::array<std::uint16_t, 3> pendingVerse_{1, 1, 1};
    std::uint32_t userFileMode_ = 0;
    std::string selectedFilePath_;
    std::string hintText_;
    // ---- Documents in panes, history and positions
    struct PaneSources {
        std::unique_ptr<VerseSource> verse;
        std::unique_ptr<EBookSource> eBook;
        std::unique_ptr<EntrySource> entry;
    };
    // Opens the pane's previous file after the new one failed; false when that fails too.
    bool ReopenPreviousFile(PaneSlot& slot, std::string_view previous);
    // Makes the pane object of slot i when it has none (hidden); false when it cannot be made.
    bool EnsurePaneObject(int i);
    void PlayMediaClip(std::string_view name, const FileEntry& entry);
    bool MovePaneToHistoryEntry(int i, const DocumentLocation& entry);
    // The pane's document shows the entry's file, opened without history when it does not.
    void OpenHistoryFile(int i, const DocumentLocation& entry);
    bool PaneShowsVerses(int i) const;
    std::array<PaneHistory, kPaneSlots> history_;
    std::array<PaneSources, kPaneSlots> sources_;
    EBookPositionTable eBookTable_{eBooks_};
    PopupMenuHost* menuHost_ = nullptr;
    MediaClipHost* mediaClips_ = nullptr;
    std::uint32_t documentMode_ = 0;
    bool canBookmark_ = false;
    bool canAddNotes_ = false;
    bool canSearch_ = false;
    bool opening_ = false;
    bool positionsChanged_ = false;
    std::uint16_t subPosition_ = 0;
    std::string pathBuffer_;
    LinkRequest queuedLink_;
    std::uint32_t queuedLinkFlag_ = 0;
    ViewRelay viewRelay_{*this};
    DockLayout dockLayout_;
    std::unique_ptr<ToolbarBase> toolbar_;
    bool toolbarCollapsed_ = false;
    // Pane fonts, highlights, auto scroll and the verse chooser.
    static std::array<std::unique_ptr<HighlightsDatabase>, kPaneSlots> MakePaneHighlights(
        const DocumentServices& services);
    std::array<std::unique_ptr<HighlightsDatabase>, kPaneSlots> highlights_ =
        MakePaneHighlights(services_);
    bool origLangFontOff_ = false;
    // The view's pen timer runs at its auto-scroll period.
    bool autoScrollTimerOn_ = false;
    VerseChooser* verseChooser_ = nullptr;
    // The chooser the engine shows when none is given (made by Startup).
    std::unique_ptr<VerseChooser> ownVerseChooser_;
    std::function<void()> chooserOptions_;

    // Made by Init.
    std::unique_ptr<ModuleDocument> scratchDocument_;
    std::unique_ptr<ColorTable> colors_;
    std::unique_ptr<VerseChooserSettings> chooserSettings_;
    std::vector<char> tokenizerBuffer_;
    std::array<std::vector<char>, 2> scratch_;
    std::vector<char> workBuffer_;
    std::vector<char> largeWorkBuffer_;

    // Made by Startup.
    platform::ViewWindow* view_ = nullptr;
    ReaderShell* shell_ = nullptr;
    PaneContainerFactory* paneFactory_ = nullptr;
    std::unique_ptr<HostServices> hostServices_;
    std::unique_ptr<kel::MainContainer> root_;
    std::unique_ptr<PaneContainer> container_;
    std::unique_ptr<PanelStack> panels_;
    std::unique_ptr<MainScreenPanel> mainScreen_;
    // Made by BuildMainScreen: the bottom panel and the tool bar's panel in it.
    std::unique_ptr<Widget> bottomPanel_;
    std::unique_ptr<ContainerPanel> toolbarPanel_;
    std::unique_ptr<TabBar> tabBar_;
    // The list is reached through this pointer by the tab listener.
    DocumentList* documentListView_ = nullptr;
    std::unique_ptr<DocumentList> documentList_;
    std::unique_ptr<DocumentTabListener> tabListener_;
    std::uint16_t tabBarHeight_ = 20;
    std::uint16_t tabBarHeightCopy_ = 20;
    // Pane layout: a maximised current pane, the current pane last noted, the laying-out flag,
    // the reduction factor of the last screen module search, and the container the programs
    // use when the shell gives no factory.
    bool maximised_ = false;
    int lastCurrentPane_ = -1;
    bool layingOut_ = false;
    int screenReduction_ = 1;
    std::unique_ptr<PaneContainerFactory> ownPaneFactory_;
    std::unique_ptr<ContentScreens> ownScreens_;
    ClipPlayer* clipPlayer_ = nullptr;
    std::unique_ptr<Widget> mediaPanel_;
    std::unique_ptr<MediaBarHost> mediaHost_;
    std::unique_ptr<MediaControlBar> mediaBar_;
    std::unique_ptr<WindowSurface> autoScrollSurface_;
    std::unique_ptr<GraphicsDevice> autoScrollDevice_;
    bool tabsShown_ = true;
    // 0 not looked for yet, 1 not installed, 2 installed.
    int glimoraState_ = 0;
    std::vector<std::unique_ptr<DocumentRef>> tabRules_;
    struct ViewRect {
        int x = 0, y = 0, width = 0, height = 0;
    } viewRect_;

    // ---- Maps
    // The current pane's map half a view in the direction ('L', 'R', 'U' or 'D').
    void PanCurrentMap(char direction);
    EngineMapHost mapHost_{*this};

    PaneStepping* stepping_ = this;
    ScriptRunner* scripts_ = nullptr;
    SelfTestRunner* selfTest_ = nullptr;
    ContentScreens* screens_ = nullptr;

    bool startupDone_ = false;
    bool mainScreenBuilt_ = false;
    bool buildingFirstScreen_ = false;
    bool startupFileChecksOff_ = true;
    bool refreshReady_ = false;
    bool refreshSuppressed_ = false;
    bool searchStepping_ = false;
    bool messageOnScreen_ = false;
    bool settingsRead_ = false;
    // ---- Link following, pane synchronisation and pen input
    // Where a pane's links go: the target (-1 none) and the panes to show first (0: as now).
    struct LinkTargetPlan {
        int target = -1;
        int showPanes = 0;
    };
    LinkTargetPlan PlanLinkTarget(int source, bool autoOpen) const;
    // The normal layout back when a pane is maximised.
    void LeaveMaximizedPane();
    // The target pane of an entry or atlas link: -1 for a request from no pane.
    int EntryTargetPane(const LinkRequest& request);
    // A place a link moved a pane to, in the pane's history with its document's file name.
    void RecordLinkPlace(int pane, const LinkTarget& target);
    struct WordMenuPlace;
    void ActOnWordMenu(int id, const WordMenuPlace& place);
    void LookUpInDictionary(const std::string& word);
    // The first visible pane whose document path holds the name (any case); -1 when none.
    int FindVisiblePaneShowing(std::string_view name);
    bool PaneVisible(int pane) const { return pane >= 0 && pane < options_.currentVisibleWindows; }
    DictionaryRequest dictionaryRequest_;
    std::uint16_t gesture_ = 0;
    bool penDownSeen_ = false;
    bool autoScrollStoppedByPen_ = false;
    bool followingHeading_ = false;
    bool penInputBlocked_ = false;
    bool skipNextPenEvent_ = false;
};

}  // namespace kel
