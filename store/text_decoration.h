// TextDecoration: what rewrites a module's stored text (Strong's numbers, morphology, note and
// key-word codes behind the words) into the link and font tags of the mark-up, and marks the
// words last searched for. The content services implement it and lend it to the documents
// (ContentHooks::decoration); store itself knows only this interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kel {

class HighlightMarks;
class ModuleDocument;

class TextDecoration {
public:
    virtual ~TextDecoration() = default;

    // Rewrites the text (NUL-terminated within the span, or filling it) in place and gives its
    // new length; the result always ends with a NUL inside the span. record is the e-book record
    // decorated (0 for verses). marksOut receives the search-hit marks of the text, or null, when
    // search hits are marked; otherwise it is left as it is.
    virtual std::size_t Decorate(ModuleDocument& document, std::span<char> text,
                                 std::uint16_t record, const HighlightMarks** marksOut) = 0;
};

}  // namespace kel
