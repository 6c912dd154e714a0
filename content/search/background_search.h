// BackgroundSearch: a listing search with the results document (FindInWindow) run on a worker
// thread, as the search progress dialog runs it. Everything the worker touches is its own: it
// searches its own ModuleDocument (with its own read slots, work buffers, search engines and
// look-up document) with a copy of the search state and of the settings it reads, names
// references through its own book-name table, and reports only through a queue of events that
// the user-interface thread takes (range, progress, lines, messages, the end). The cancel flag is
// atomic. The results document is begun before the worker starts and finished after it
// returned, both on the user-interface thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "content/search/document_search.h"
#include "content/search/search_engine.h"
#include "content/search/search_progress_sink.h"
#include "content/search/search_results_page.h"
#include "content/search/search_session.h"
#include "store/book_name_table.h"
#include "store/document_services.h"
#include "store/engine_buffers.h"
#include "store/module_document.h"
#include "store/roles/display_settings.h"
#include "store/roles/pane_documents.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"
#include "store/roles/search_host.h"
#include "store/roles/user_data.h"
#include "store/verse_ref.h"

namespace kel {

// What the worker reports, in order.
struct SearchEvent {
    enum class Kind {
        kRange,          // first, last: the records searched (command 4119)
        kProgress,       // first: the record searched, second: hits so far (command 4118)
        kLine,           // text: a line of the results list
        kTopLine,        // text: the heading line of the results list
        kMessage,        // text, detail, caption: a message to show
        kCloseProgress,  // the progress dialog closes before a message
        kFinished,       // the search returned
    };
    Kind kind = Kind::kFinished;
    std::uint32_t first = 0;
    std::uint32_t second = 0;
    std::string text;
    std::string detail;
    std::string caption;
};

// A progress sink that queues every report for another thread; its cancel flag is atomic. As
// the results list's lines were sent and waited for, a full queue holds the search until the
// user-interface thread takes events (or the search is cancelled), so a search cannot run far
// ahead of what the user sees.
class QueuedSearchProgress : public SearchProgressSink {
public:
    static constexpr std::size_t kCapacity = 256;

    void SetRange(std::uint32_t first, std::uint32_t last) override;
    void SetProgress(std::uint32_t currentRecord, std::uint32_t hits) override;
    bool Cancelled() const override { return cancelled_.load(std::memory_order_relaxed); }
    void AddLine(std::string_view line) override;
    void InsertTopLine(std::string_view line) override;
    void ShowMessage(std::string_view text, std::string_view detail,
                     std::string_view caption) override;
    void CloseProgress() override;

    void Cancel();
    // Queues an event; waits for room unless wait is clear (the last event of a search).
    void Push(SearchEvent event, bool wait = true);
    // The events queued so far (none: empty).
    std::vector<SearchEvent> Take();
    // Waits until an event is queued or the time is over; whether one is queued.
    bool WaitForEvent(std::chrono::milliseconds timeout);

private:
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable space_;
    std::deque<SearchEvent> events_;
};

// The book names and versification facts of the user-interface thread's owner, copied for the
// worker: formatting a reference on the worker writes only this table.
class DetachedVerseOwner : public VerseRefOwner {
public:
    explicit DetachedVerseOwner(VerseRefOwner& from);
    BookNameTable& BookNames() override { return names_; }
    bool HasCurrentDocument() override { return hasDocument_; }
    bool CurrentDocumentHasDeuterocanonicalBooks() override { return deuterocanonical_; }
    std::uint16_t PerBookFileCount() override { return 0; }
    std::uint16_t PerBookFileBookAt(std::uint16_t) override { return 0; }
    std::uint16_t PerBookFileChapterCount(std::uint16_t) override { return 0; }
    std::uint16_t PerBookFileChapterNumberAt(std::uint16_t, std::uint16_t) override { return 0; }
    std::uint16_t PerBookFileVerseCount(std::uint16_t, std::uint16_t) override { return 1; }

private:
    BookNameTable names_;
    bool hasDocument_ = false;
    bool deuterocanonical_ = false;
};

// The services of the worker's documents: copies of the folders and display switches of the
// user-interface thread's owner, taken when the search is prepared; reports go into the event
// queue; no panes to show or move, no notes, its own look-up document, buffers and engines.
class DetachedServices {
public:
    DetachedServices(const DocumentServices& from, QueuedSearchProgress& progress,
                     VerseRefOwner& owner);
    ~DetachedServices();
    DetachedServices(const DetachedServices&) = delete;
    DetachedServices& operator=(const DetachedServices&) = delete;

    const DocumentServices& Document() const { return document_; }
    SearchEngines& Engines() { return engines_; }

private:
    class Reports final : public Reporter {
    public:
        explicit Reports(QueuedSearchProgress& progress) : progress_(progress) {}
        int ShowMessage(int code, std::string_view text, std::string_view caption) override;
        void ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                                 std::string_view caption) override;
        void ShowNotice(std::u16string_view text) override;
        int ShowMessageBox(std::string_view text, std::string_view caption) override;

    private:
        QueuedSearchProgress& progress_;
    };
    class Folders final : public ReaderFolders {
    public:
        explicit Folders(const ReaderFolders& from);
        std::string DatabaseDir() const override { return databaseDir_; }
        std::string DataFolder() const override { return dataFolder_; }
        std::string DownloadAddress() const override { return downloadAddress_; }

    private:
        std::string databaseDir_;
        std::string dataFolder_;
        std::string downloadAddress_;
    };
    class Display final : public DisplaySettings {
    public:
        explicit Display(const DisplaySettings& from);
        bool ShowStrongs() const override { return showStrongs_; }
        bool SyntaxColoring() const override { return syntaxColoring_; }
        bool ShowPublishersNotes() const override { return showPublishersNotes_; }
        bool OriginalLanguageFontToggled() const override { return fontToggled_; }
        bool OriginalLanguageFontsOff() const override { return fontsOff_; }
        bool ShowsPersonalNotes() const override { return showsPersonalNotes_; }
        bool SupportNotesIndicator() const override { return supportNotesIndicator_; }
        std::uint16_t DisplayHighlighting() const override { return displayHighlighting_; }
        std::uint16_t HighlightColorIndex() const override { return highlightColorIndex_; }
        bool TwoLexicons() const override { return twoLexicons_; }
        bool ParsingLexicon() const override { return parsingLexicon_; }

    private:
        bool showStrongs_;
        bool syntaxColoring_;
        bool showPublishersNotes_;
        bool fontToggled_;
        bool fontsOff_;
        bool showsPersonalNotes_;
        bool supportNotesIndicator_;
        std::uint16_t displayHighlighting_;
        std::uint16_t highlightColorIndex_;
        bool twoLexicons_;
        bool parsingLexicon_;
    };
    class Panes final : public PaneDocuments {
    public:
        explicit Panes(DetachedServices& owner);
        ~Panes() override;
        ModuleDocument& LookupDocument() override;
        bool LookupQuiet() const override;

    private:
        DetachedServices& owner_;
        std::unique_ptr<ModuleDocument> lookup_;
    };

    Reports reporter_;
    Folders folders_;
    Display display_;
    Panes panes_{*this};
    PaneNavigator navigator_;
    UserData userData_;
    SearchHost search_;
    EngineBuffers buffers_;
    SearchEngines engines_;
    ContentHooks hooks_;
    DocumentServices document_;
};

class BackgroundSearch {
public:
    // Prepares a search of the module at path with a copy of the session (on the
    // user-interface thread, whose documents have the services given): the module is opened
    // quietly, the modules of a search list are resolved to their paths, and with FindInWindow
    // the results document is begun.
    BackgroundSearch(std::string_view path, const SearchSession& session,
                     const DocumentServices& services, std::vector<std::string> modules = {});
    // Cancels a search still running and waits for it.
    ~BackgroundSearch();
    BackgroundSearch(const BackgroundSearch&) = delete;
    BackgroundSearch& operator=(const BackgroundSearch&) = delete;

    // Starts the worker; false when the module did not open or the search already started.
    bool Start();
    void Cancel() { progress_.Cancel(); }
    // The events since the last call, in order.
    std::vector<SearchEvent> TakeEvents();
    bool WaitForEvent(std::chrono::milliseconds timeout) { return progress_.WaitForEvent(timeout); }
    // Waits for the worker (keeping the events it still reports for TakeEvents), finishes the
    // results document and copies the hit table into the session given; the search's outcome
    // (none when it never started).
    std::optional<SearchOutcome> Finish(SearchSession& into);
    // The results document's path; empty when the search writes none.
    std::string ResultsPath() const;

private:
    void Run();

    SearchSession session_;
    QueuedSearchProgress progress_;
    DetachedVerseOwner owner_;
    DetachedServices services_;
    ModuleDocument document_;
    std::vector<std::string> modules_;
    SearchResultsPage results_;
    std::vector<SearchEvent> held_;
    std::atomic<bool> done_{false};
    SearchOutcome outcome_;
    bool opened_ = false;
    bool resultsBegun_ = false;
    bool started_ = false;
    std::thread worker_;
};

}  // namespace kel
