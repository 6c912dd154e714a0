/*
 * Runs a list search on a worker thread while the calling thread takes its reports from a bounded
 * queue. The constructor copies the session, the settings and the book-name facts, opens the
 * module and begins the results document if one is wanted; Start then launches Run on the worker.
 * Reports from the engine and from the worker's documents go through QueuedSearchProgress, whose
 * mutex guards the queue between the two threads. Finish drains that queue until the worker is
 * done, joins it, and then reads the outcome and the hit table.
 */
#include "content/search/background_search.h"

#include "content/search/search_engine.h"
#include "platform/code_page.h"
#include "store/pdb_file.h"

namespace kel {

// ---- QueuedSearchProgress -----------------------------------------------------------------------

void QueuedSearchProgress::Push(SearchEvent event, bool wait) {
    {
        std::unique_lock lock(mutex_);
        if (wait) {
            // Cancelling ends the wait too, and the event is still queued then. So after Cancel,
            // or with wait clear, the queue can pass kCapacity: a 257th event goes in behind 256.
            space_.wait(lock, [this] { return events_.size() < kCapacity || Cancelled(); });
        }
        events_.push_back(std::move(event));
    }
    queued_.notify_all();
}

void QueuedSearchProgress::Cancel() {
    {
        // Under the lock, so that a worker waiting for room sees it.
        const std::lock_guard lock(mutex_);
        cancelled_.store(true, std::memory_order_relaxed);
    }
    space_.notify_all();
}

void QueuedSearchProgress::SetRange(std::uint32_t first, std::uint32_t last) {
    Push(SearchEvent{SearchEvent::Kind::kRange, first, last, {}, {}, {}});
}

void QueuedSearchProgress::SetProgress(std::uint32_t currentRecord, std::uint32_t hits) {
    Push(SearchEvent{SearchEvent::Kind::kProgress, currentRecord, hits, {}, {}, {}});
}

void QueuedSearchProgress::AddLine(std::string_view line) {
    Push(SearchEvent{SearchEvent::Kind::kLine, 0, 0, std::string(line), {}, {}});
}

void QueuedSearchProgress::InsertTopLine(std::string_view line) {
    Push(SearchEvent{SearchEvent::Kind::kTopLine, 0, 0, std::string(line), {}, {}});
}

void QueuedSearchProgress::ShowMessage(std::string_view text, std::string_view detail,
                                       std::string_view caption) {
    Push(SearchEvent{SearchEvent::Kind::kMessage, 0, 0, std::string(text), std::string(detail),
                     std::string(caption)});
}

void QueuedSearchProgress::CloseProgress() {
    Push(SearchEvent{SearchEvent::Kind::kCloseProgress, 0, 0, {}, {}, {}});
}

std::vector<SearchEvent> QueuedSearchProgress::Take() {
    const std::lock_guard lock(mutex_);
    // The whole queue is moved out in one go, which makes room for 256 more events and lets the
    // caller handle these without holding the lock.
    std::vector<SearchEvent> taken(std::make_move_iterator(events_.begin()),
                                   std::make_move_iterator(events_.end()));
    events_.clear();
    space_.notify_all();
    return taken;
}

// Takes nothing out of the queue. An event queued before the call gives true at once; Cancel does
// not signal queued_, so cancelling alone does not end this wait.
bool QueuedSearchProgress::WaitForEvent(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return queued_.wait_for(lock, timeout, [this] { return !events_.empty(); });
}

// ---- DetachedVerseOwner -------------------------------------------------------------------------

DetachedVerseOwner::DetachedVerseOwner(VerseRefOwner& from)
    : hasDocument_(from.HasCurrentDocument()),
      deuterocanonical_(from.CurrentDocumentHasDeuterocanonicalBooks()) {}

// ---- DetachedServices ---------------------------------------------------------------------------

DetachedServices::DetachedServices(const DocumentServices& from, QueuedSearchProgress& progress,
                                   VerseRefOwner& owner)
    : reporter_(progress),
      folders_(from.folders),
      display_(from.display),
      hooks_{nullptr, &engines_, from.hooks.wordOrder},
      document_{reporter_, folders_, display_, panes_,   navigator_,
                userData_, search_,  owner,    buffers_, hooks_} {}

DetachedServices::~DetachedServices() = default;

// Answers 0 straight away: the worker waits at most for room in the queue, not for the user to see
// the message.
int DetachedServices::Reports::ShowMessage(int, std::string_view text, std::string_view caption) {
    progress_.ShowMessage(text, "", caption);
    return 0;
}

void DetachedServices::Reports::ShowDetailedMessage(int, std::string_view text,
                                                    std::string_view detail,
                                                    std::string_view caption) {
    progress_.ShowMessage(text, detail, caption);
}

void DetachedServices::Reports::ShowNotice(std::u16string_view text) {
    progress_.ShowMessage(platform::WideToChar(text), "", "");
}

int DetachedServices::Reports::ShowMessageBox(std::string_view text, std::string_view caption) {
    progress_.ShowMessage(text, "", caption);
    return 0;
}

DetachedServices::Folders::Folders(const ReaderFolders& from)
    : databaseDir_(from.DatabaseDir()),
      dataFolder_(from.DataFolder()),
      downloadAddress_(from.DownloadAddress()) {}

DetachedServices::Display::Display(const DisplaySettings& from)
    : showStrongs_(from.ShowStrongs()),
      syntaxColoring_(from.SyntaxColoring()),
      showPublishersNotes_(from.ShowPublishersNotes()),
      fontToggled_(from.OriginalLanguageFontToggled()),
      fontsOff_(from.OriginalLanguageFontsOff()),
      showsPersonalNotes_(from.ShowsPersonalNotes()),
      supportNotesIndicator_(from.SupportNotesIndicator()),
      displayHighlighting_(from.DisplayHighlighting()),
      highlightColorIndex_(from.HighlightColorIndex()),
      twoLexicons_(from.TwoLexicons()),
      parsingLexicon_(from.ParsingLexicon()) {}

DetachedServices::Panes::Panes(DetachedServices& owner) : owner_(owner) {}

DetachedServices::Panes::~Panes() = default;

// Made on first use, not in the constructor: panes_ is declared before document_, so the services
// it needs are not built yet when Panes is.
ModuleDocument& DetachedServices::Panes::LookupDocument() {
    if (!lookup_) {
        lookup_ = std::make_unique<ModuleDocument>(owner_.Document());
    }
    return *lookup_;
}

// Asking does not make the look-up document; the answer is false until LookupDocument has made
// one.
bool DetachedServices::Panes::LookupQuiet() const {
    return lookup_ != nullptr && lookup_->IsQuiet();
}

// ---- BackgroundSearch ---------------------------------------------------------------------------

BackgroundSearch::BackgroundSearch(std::string_view path, const SearchSession& session,
                                   const DocumentServices& services,
                                   std::vector<std::string> modules)
    : session_(session),
      owner_(services.verseOwner),
      services_(services, progress_, owner_),
      document_(services_.Document()),
      results_(session_, owner_) {
    // Set before Open, so that a module that fails to open is told by Start's false and not by a
    // message.
    document_.SetReportErrors(false);
    opened_ = document_.Open(path);
    if (!opened_) {
        return;
    }
    // The worker never asks the engine for anything: its references are named by its own
    // table, and the module list is resolved here.
    for (const std::string& module : modules) {
        std::string resolved;
        document_.ResolveModulePath(resolved, module, "");
        // A name that does not resolve is tried as it was given.
        if (resolved.empty()) {
            resolved = module;
        }
        // A module that does not open here is left out: opening it on the worker would report
        // its error from there.
        ModuleDocument probe(services);
        probe.SetReportErrors(false);
        // Modules without word compression are dropped as well, since PrepareSearchEngine refuses
        // them. When none is left, SearchDocument gets an empty list and searches document_ alone.
        if (probe.Open(resolved) && probe.IsWordCompressed()) {
            modules_.push_back(std::move(resolved));
        }
    }
    // Takes the caller's folders and navigator, not the detached ones, so it belongs on the
    // user-interface thread. When it gives false the search still runs, without a results
    // document.
    resultsBegun_ = BeginResults(
        document_, SearchContext{session_, services_.Engines(), &progress_, &results_, &owner_},
        services.folders, services.navigator);
}

BackgroundSearch::~BackgroundSearch() {
    // Joinable means started and not yet joined by Finish. Cancel must come before join: with
    // nobody taking events, a worker held by a full queue would never return.
    if (worker_.joinable()) {
        progress_.Cancel();
        worker_.join();
    }
}

bool BackgroundSearch::Start() {
    // started_ is not cleared again, so one object runs one search, even after Finish.
    if (!opened_ || started_) {
        return false;
    }
    started_ = true;
    worker_ = std::thread([this] { Run(); });
    return true;
}

void BackgroundSearch::Run() {
    const SearchContext context{session_, services_.Engines(), &progress_, &results_, &owner_};
    outcome_ = SearchDocument(document_, SearchEngine::kModeList, context, SearchStart{}, modules_);
    // Queued without waiting, so that the worker can end even if nobody empties the queue; its
    // first field carries the hits. done_ is set afterwards, so whoever sees it set knows that
    // this event has been queued.
    progress_.Push(SearchEvent{SearchEvent::Kind::kFinished, outcome_.hits, 0, {}, {}, {}}, false);
    done_.store(true);
}

std::vector<SearchEvent> BackgroundSearch::TakeEvents() {
    // The events Finish held back are older than those still in the queue, so they go first.
    std::vector<SearchEvent> events = std::move(held_);
    held_.clear();
    for (SearchEvent& event : progress_.Take()) {
        events.push_back(std::move(event));
    }
    return events;
}

std::optional<SearchOutcome> BackgroundSearch::Finish(SearchSession& into) {
    if (!started_) {
        return std::nullopt;
    }
    // The worker may wait for room in the queue: keep taking its events until it is done.
    while (!done_.load()) {
        // The timeout is needed: done_ is set after the last event without a signal, so this loop
        // may take that event, find done_ still clear and have nothing more to wake it.
        progress_.WaitForEvent(std::chrono::milliseconds(100));
        for (SearchEvent& event : progress_.Take()) {
            held_.push_back(std::move(event));
        }
    }
    // The join comes before session_ and outcome_ are read below, because the worker uses them
    // without a lock.
    if (worker_.joinable()) {
        worker_.join();
    }
    FinishResults(SearchContext{session_, services_.Engines(), nullptr, &results_, &owner_},
                  outcome_);
    // Every slot is copied, used or not, so that no hit of an earlier search stays in the caller's
    // table.
    for (std::size_t i = 0; i < SearchSession::kHitTableSize; ++i) {
        const SearchHit& hit = session_.Hit(i);
        into.SetHit(i, hit.record, hit.offset, hit.module);
    }
    into.SetCurrentHit(0);
    return outcome_;
}

std::string BackgroundSearch::ResultsPath() const {
    return resultsBegun_ ? results_.Path() : std::string();
}

}  // namespace kel
