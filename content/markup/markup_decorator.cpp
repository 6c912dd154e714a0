/*
 * Turns a stored text into the text to be drawn, in the caller's own buffer. Decorate works out
 * the capacity and copies the result back; DecorateString builds it in a string, each step taking
 * the output of the step before, so the capacity has to hold at each of them.
 */
#include "content/markup/markup_decorator.h"

#include <algorithm>
#include <cstring>

#include "content/markup/search_marks.h"
#include "content/markup/text_decorators.h"
#include "store/module_document.h"
#include "store/roles/display_settings.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::uint32_t kPublisherNotesDocumentId = document_ids::kNoteLayout;
constexpr std::uint16_t kGreekScriptCode = 3;

}  // namespace

std::string MarkupDecorator::DecorateString(ModuleDocument& document, std::string_view text,
                                            std::uint16_t record, const HighlightMarks** marksOut,
                                            std::size_t capacity) {
    const DecorationSettings settings =
        DecorationSettingsFor(document, document.Services().display);
    // Cut first, so that a document to which none of the decorators below applies still gets a
    // result that fits the buffer.
    std::string decorated(text.substr(0, capacity));
    if (document.HasHebrewStrongsCodes()) {
        decorated = DecorateHebrewStrongs(decorated, settings, capacity);
    } else if (document.HasKeywordLinks()) {
        decorated = DecorateKeywordLinks(decorated, settings, capacity);
    } else if (document.HasStrongsNumbers()) {
        decorated = DecorateStrongs(decorated, settings, capacity);
    } else if (document.HasNoteLinks()) {
        decorated = DecorateNoteLinks(decorated, settings, capacity);
    } else if (document.HasMorphologyTags()) {
        decorated = DecorateMorphology(decorated, settings, capacity);
    }

    if (document.DocumentId() == kPublisherNotesDocumentId) {
        decorated = DecoratePublisherNotes(decorated, settings, capacity);
    } else if (!document.HasNoteLinks() && settings.greekFont) {
        decorated = ApplyGreekFont(decorated, settings, capacity);
    }

    // This step comes last because the marks of a word-indexed text are offsets into the finished
    // text; a later change of its length would shift them. When the flag is off, marksOut is not
    // written at all, so the caller has to give it a value beforehand.
    if (document.UnderlinesSearchedWords()) {
        SearchMarkDocument facts;
        facts.wordIndexed = document.IsWordIndexed();
        facts.greekLetters = document.TextScriptCode() == kGreekScriptCode;
        MarkSearchHits(decorated, facts, session_, searchHits_, record, marksOut, capacity);
    }
    return decorated;
}

std::size_t MarkupDecorator::Decorate(ModuleDocument& document, std::span<char> text,
                                      std::uint16_t record, const HighlightMarks** marksOut) {
    if (text.empty()) {
        return 0;
    }
    // The buffer keeps one byte for the NUL: 4000 bytes leave 3999, and from 16391 bytes up the
    // constant is the limit.
    const std::size_t capacity = std::min(text.size() - 1, kMaxDecoratedLength);
    const std::string_view stored = TextInBuffer(text);
    const std::string decorated = DecorateString(document, stored, record, marksOut, capacity);
    std::memcpy(text.data(), decorated.data(), decorated.size());
    text[decorated.size()] = '\0';
    return decorated.size();
}

}  // namespace kel
