/*
 * Passes a search to the engine of a word-compressed document and collects the engine's answers in
 * a SearchOutcome. Around a list search, BeginResults opens the results document and FinishResults
 * closes it with the hit count. RunListSearch does the three steps in one call; a threaded search
 * calls them separately, so that only SearchDocument runs on the worker.
 */
#include "content/search/document_search.h"

#include <memory>

#include "content/search/search_engine.h"
#include "content/search/search_results_page.h"
#include "content/search/search_session.h"
#include "store/module_document.h"

namespace kel {

// The engine belongs to the context's engines, and is pointed at this context's session, sink,
// page and owner on each call. It keeps those pointers, so the objects must outlive the search;
// the context itself need not.
SearchEngine* PrepareSearchEngine(ModuleDocument& document, const SearchContext& context) {
    if (!document.IsDocumentOpen() || !document.IsWordCompressed()) {
        return nullptr;
    }
    SearchEngine* engine = &context.engines.EngineOf(document);
    engine->SetSearchSession(&context.session);
    engine->SetProgressSink(context.progress);
    engine->SetResultsPage(context.results);
    engine->SetVerseOwner(context.verseOwner);
    engine->SetMultiModuleName("");
    return engine;
}

SearchOutcome SearchDocument(ModuleDocument& document, int mode, const SearchContext& context,
                             const SearchStart& start, std::span<const std::string> modules) {
    // An unknown mode or a refused document returns this as it is: result false and every number
    // 0.
    SearchOutcome outcome;
    const bool searchMode = mode == SearchEngine::kModeList ||
                            mode == SearchEngine::kModeFirstHit ||
                            mode == SearchEngine::kModeNextHit;
    SearchEngine* engine = searchMode ? PrepareSearchEngine(document, context) : nullptr;
    if (engine == nullptr) {
        return outcome;
    }
    engine->SetReference(start.book, start.chapter, start.verse);
    engine->SetSecondReference(start.secondBook, start.secondChapter, start.secondVerse);
    engine->SetBooksOutOfOrder(document.BooksOutOfOrder());
    engine->SetVerseNavigable(document.IsVerseNavigable());

    // A module list counts in list mode alone; the other two modes search the document itself.
    if (mode == SearchEngine::kModeList && !modules.empty()) {
        outcome.result = engine->SearchModuleList(modules);
    } else {
        outcome.result = engine->SearchWholeDocument(mode);
    }
    outcome.hitCount = engine->HitCount();
    // A heading line is in the engine's count but is no hit: 13 with a heading gives 12 hits, and
    // 1 gives 0, which FinishResults relies on to write the no-results line.
    outcome.hits = outcome.hitCount - (engine->ListHeadingAdded() ? 1 : 0);
    outcome.stoppedAtLimit = engine->StoppedAtLimit();
    outcome.book = engine->Book();
    outcome.chapter = engine->Chapter();
    outcome.verse = engine->Verse();
    return outcome;
}

bool BeginResults(const ModuleDocument& document, const SearchContext& context,
                  const ReaderFolders& folders, PaneNavigator& navigator) {
    SearchResultsPage* page = context.results;
    if (page == nullptr || !page->IsEnabled() || !page->Begin(document, folders, navigator)) {
        return false;
    }
    page->WriteHeading();
    return true;
}

void FinishResults(const SearchContext& context, const SearchOutcome& outcome) {
    SearchResultsPage* page = context.results;
    // Also covers a results document that was never begun, so callers need not check what
    // BeginResults returned.
    if (page == nullptr || !page->IsWriting()) {
        return;
    }
    // A search that could not run has 0 hits too, and gets the same line.
    if (outcome.hits == 0) {
        page->WriteNoResults();
    }
    page->Finish(outcome.hits);
}

SearchOutcome RunListSearch(ModuleDocument& document, const SearchContext& context,
                            const ReaderFolders& folders, PaneNavigator& navigator,
                            std::span<const std::string> modules) {
    BeginResults(document, context, folders, navigator);
    const SearchOutcome outcome =
        SearchDocument(document, SearchEngine::kModeList, context, SearchStart{}, modules);
    FinishResults(context, outcome);
    return outcome;
}

}  // namespace kel
