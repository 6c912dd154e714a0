// DocumentServices: what a module document asks of its owner. A document reads, locates and
// decorates text for a pane of the engine, so it reports, resolves module names in the user's
// folders, follows the display switches, asks which pane shows what, moves panes (the table of
// contents, keyed articles, split modules), reads the personal notes, keeps the search's pending
// verse valid, names references through the owner's book names, and works in the owner's
// buffers. The content services' text decoration, search engines and word order are attached
// through the hooks; without them text stays as stored, word-compressed modules give no text,
// and words compare byte by byte.
//
// Every role outlives the documents made with it. The engine (a tool's start-up, a test's
// fixture) makes one set and hands it to each document it makes.
#pragma once

#include <memory>
#include <string_view>

namespace kel {

class DisplaySettings;
class ModuleSearchEngine;
class ModuleDocument;
class PaneDocuments;
class PaneNavigator;
class ReaderFolders;
class Reporter;
class SearchHost;
class TextDecoration;
class UserData;
class VerseRefOwner;
struct EngineBuffers;

// Makes the search engine of a word-compressed document (compressions 5 and 8).
class SearchEngineFactory {
public:
    virtual ~SearchEngineFactory() = default;
    virtual std::unique_ptr<ModuleSearchEngine> MakeSearchEngine(ModuleDocument& document) = 0;
};

// The order of Greek and Hebrew words in word lists: negative, 0 or positive as a sorts before,
// with or after b. Null compares bytes.
struct ScriptWordOrder {
    using Compare = int (*)(std::string_view a, std::string_view b);
    Compare greek = nullptr;
    Compare hebrew = nullptr;
};

// What the content services lend the documents; read at each use, so the owner may attach them
// after it made its documents.
struct ContentHooks {
    TextDecoration* decoration = nullptr;
    SearchEngineFactory* searchEngines = nullptr;
    ScriptWordOrder wordOrder;
};

struct DocumentServices {
    Reporter& reporter;
    ReaderFolders& folders;
    DisplaySettings& display;
    PaneDocuments& panes;
    PaneNavigator& navigator;
    UserData& userData;
    SearchHost& search;
    VerseRefOwner& verseOwner;
    EngineBuffers& buffers;
    ContentHooks& hooks;
};

}  // namespace kel
