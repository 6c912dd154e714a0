// The factory of the word-index engines through which the reader's documents read
// word-compressed and word-indexed text: without one such a module opens but none of its text
// reads.
#pragma once

namespace kel {

class SearchEngineFactory;

// One for the process. It is never destroyed: a document's engine tells the factory when it
// goes, and documents may outlive every other object at program end.
SearchEngineFactory& DocumentSearchEngines();

}  // namespace kel
