// What a module document asks of the search engine it owns. Word-compressed modules
// (compressions 5 and 8) are decoded and searched by the content services' search engine, which
// lives in a higher layer; the document holds it through this interface and frees it.
#pragma once

namespace kel {

class ModuleSearchEngine {
public:
    virtual ~ModuleSearchEngine() = default;
    // Frees the word dictionaries loaded for the module; called whenever the document is
    // opened again or closed.
    virtual void UnloadDictionaries() = 0;
};

}  // namespace kel
