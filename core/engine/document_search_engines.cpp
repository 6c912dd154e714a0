/*
 * Hands every caller the same SearchEngines object, built on the first call.
 */
#include "core/engine/document_search_engines.h"

#include "content/search/search_engine.h"

namespace kel {

SearchEngineFactory& DocumentSearchEngines() {
    static SearchEngines* const engines = new SearchEngines();
    return *engines;
}

}  // namespace kel
