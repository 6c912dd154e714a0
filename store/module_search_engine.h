// What a module document asks of the search engine it owns. Word-compressed modules
// (compressions 5 and 8) are decoded and searched by the content services' search engine, which
// lives in a higher layer; the document holds it through this interface and frees it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kel {

class ModuleSearchEngine {
public:
    virtual ~ModuleSearchEngine() = default;
    // Frees the word dictionaries loaded for the module; called whenever the document is
    // opened again or closed.
    virtual void UnloadDictionaries() = 0;
    // Measures a word-indexed text record (compression 8): decodes its first byteLimit bytes of
    // word codes, read through the document's read slot 1, and gives the number of characters
    // they decode to. textIndex is the record's index counted from the first text record.
    // Nullopt when the record cannot be decoded.
    virtual std::optional<std::size_t> MeasureRecordText(std::uint16_t record,
                                                         std::uint16_t textIndex,
                                                         std::size_t byteLimit) = 0;
};

}  // namespace kel
