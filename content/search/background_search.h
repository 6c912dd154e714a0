// BackgroundSearch: a listing search with the results document (FindInWindow) run on a worker
// thread, as the search progress dialog runs it. Everything the worker touches is its own: it
// searches its own ModuleDocument (with its own read slots and engine buffers) with a copy of
// the search state, names references through its own book-name table, and reports only through
// a queue of events that the user-interface thread takes (range, progress, lines, messages,
// the end). The cancel flag is atomic. The results document is begun before the worker starts
// and finished after it returned, both on the user-interface thread.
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
#include "content/search/search_progress_sink.h"
#include "content/search/search_results_page.h"
#include "content/search/search_session.h"
#include "store/book_name_table.h"
#include "store/module_document.h"
#include "store/verse_ref.h"

namespace kel {

class ReaderServices;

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

class BackgroundSearch {
public:
    // Prepares a search of the module at path with a copy of the session (on the
    // user-interface thread): the module is opened quietly, the modules of a search list are
    // resolved to their paths, and with FindInWindow the results document is begun.
    BackgroundSearch(std::string_view path, const SearchSession& session, ReaderServices& services,
                     std::vector<std::string> modules = {});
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
    DetachedVerseOwner owner_;
    ModuleDocument document_;
    std::vector<std::string> modules_;
    SearchResultsPage results_;
    QueuedSearchProgress progress_;
    std::vector<SearchEvent> held_;
    std::atomic<bool> done_{false};
    SearchOutcome outcome_;
    bool opened_ = false;
    bool resultsBegun_ = false;
    bool started_ = false;
    std::thread worker_;
};

}  // namespace kel
