// MarkupDecorator: the decoration of stored text the content services lend every document
// (ContentHooks::decoration). For each verse text and each record of a
// word-indexed e-book it runs, in order:
// 1. the first decorator the module's main flags call for, and only that one: Hebrew Strong's
//    codes, key-word links, Strong's numbers of any kind, note links, morphology codes;
// 2. the publisher's notes of documents of id 12, or else, for a module without note links
//    whose text is drawn with the Greek font, the Greek font tag;
// 3. while the document's underline-searched-words flag is set, the marks of the words last
//    searched for.
// The decorated text never grows past the caller's buffer nor past the engine's large work
// buffer (16392 bytes, two of them for its NULs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "store/text_decoration.h"

namespace kel {

class SearchSession;

class MarkupDecorator final : public TextDecoration {
public:
    // The longest decorated text: the engine's large work buffer less its two closing NULs.
    static constexpr std::size_t kMaxDecoratedLength = 16390;

    // The engine's search state and search-hit marks; both outlive the decorator.
    MarkupDecorator(SearchSession& session, HighlightMarks& searchHits)
        : session_(session), searchHits_(searchHits) {}

    std::size_t Decorate(ModuleDocument& document, std::span<char> text, std::uint16_t record,
                         const HighlightMarks** marksOut) override;

    // The steps above on a text, the result cut to capacity.
    std::string DecorateString(ModuleDocument& document, std::string_view text,
                               std::uint16_t record, const HighlightMarks** marksOut,
                               std::size_t capacity);

private:
    SearchSession& session_;
    HighlightMarks& searchHits_;
};

}  // namespace kel
