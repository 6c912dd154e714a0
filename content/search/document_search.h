// Searching a module document: the hand-over of a search to the document's search engine (the
// search modes of a text read of a word-compressed module), and the search dialog's run of a
// listing search with its results document.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kel {

class ModuleDocument;
class PaneNavigator;
class ReaderFolders;
class SearchEngines;
class SearchProgressSink;
class SearchResultsPage;
class SearchSession;
class VerseRefOwner;

// Where a search starts: the document's current reference and its second reference (the pane's
// verse).
struct SearchStart {
    std::uint16_t book = 1;
    std::uint16_t chapter = 1;
    std::uint16_t verse = 1;
    std::uint16_t secondBook = 1;
    std::uint16_t secondChapter = 1;
    std::uint16_t secondVerse = 1;
};

// What a search writes to. The session holds the query, the options and the hit table; the
// engines are those of the searching thread's documents.
struct SearchContext {
    SearchSession& session;
    SearchEngines& engines;
    SearchProgressSink* progress = nullptr;
    SearchResultsPage* results = nullptr;
    VerseRefOwner* verseOwner = nullptr;
};

struct SearchOutcome {
    // The engine's answer (false: not searchable, words missing, unreadable or cancelled).
    bool result = false;
    // The engine's hit count; a listing search of compression 5 counts its heading line too.
    std::uint32_t hitCount = 0;
    // The hits found.
    std::uint32_t hits = 0;
    bool stoppedAtLimit = false;
    // The engine's reference afterwards: the hit of modes 7 and 8.
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
};

class SearchEngine;

// The document's search engine (made by the context's engines when it has none of theirs) set
// to report to the context; null for
// a document that is not word-compressed. The document's text reads (ModuleDocument::ReadText)
// then hand their searches to it.
SearchEngine* PrepareSearchEngine(ModuleDocument& document, const SearchContext& context);

// Searches a word-compressed document in mode 6 (list), 7 (first hit) or 8 (next hit after the
// start, compression 5), over a list of modules when one is given (mode 6). The document gets
// a search engine when it has none. A document that is not word-compressed gives false. Unlike a
// text read it asks nothing of the engine's panes, so it may run on a worker thread whose
// documents, services and engines are its own.
SearchOutcome SearchDocument(ModuleDocument& document, int mode, const SearchContext& context,
                             const SearchStart& start = {},
                             std::span<const std::string> modules = {});

// The search dialog's run: with FindInWindow the results document is begun (heading first), the
// document searched in mode 6, and the results document finished with the number of hits (or
// its no-results line). A results document that cannot be created leaves the search without
// one. The results document goes to the user's data folder; a pane that shows an earlier one
// closes it first.
bool BeginResults(const ModuleDocument& document, const SearchContext& context,
                  const ReaderFolders& folders, PaneNavigator& navigator);
void FinishResults(const SearchContext& context, const SearchOutcome& outcome);
SearchOutcome RunListSearch(ModuleDocument& document, const SearchContext& context,
                            const ReaderFolders& folders, PaneNavigator& navigator,
                            std::span<const std::string> modules = {});

}  // namespace kel
