// The marks of the words last searched for in a decorated text: whole words only, never inside
// a note link's tag, the whole query first and then, when it marks nothing, word by word. Texts
// of word-indexed documents keep their characters and get highlight marks (bold from the start
// of the word to its end); other texts get the hits wrapped in bold tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

class HighlightMarks;
class SearchSession;

// Bounds of a search word: blank . , ; : ( ) ? ' - ! [ ] < > ` { } and the double quote.
bool IsSearchDelimiter(char c);

// How a word is matched and its hits marked.
struct SearchWordRules {
    // FindMode other than exact: letters compare with a-z folded to A-Z on both sides.
    bool foldCase = true;
    // A Greek text (script code 3): the double quote is one of its letters.
    bool greekLetters = false;
    // A word-indexed document: hits become highlight marks, the text stays as it is.
    bool wordIndexed = false;
};

// The highlight codes of a hit: bold from the start of the word, nothing from its end.
inline constexpr std::uint8_t kSearchHitCode = 238;
inline constexpr std::uint8_t kSearchHitEndCode = 0;
// The marking copy of the query: at most this many characters of FindText.
inline constexpr std::size_t kMarkingCopyLimit = 100;

// Marks every whole-word occurrence of word in text (a word is bounded by search delimiters or
// the ends of the text; a word may not start inside an "<xc=" tag) and gives the number of
// hits. Word-indexed documents: marks markIndex and markIndex + 1 of marks are set for each hit
// (code 238 from the start of the hit's word, code 0 from its end) and markIndex advances by
// two; marks may be null. Other documents: each hit is wrapped in "<b>" and "</b>", as long as
// the text then still fits the capacity (a hit that would not fit stays unmarked).
std::size_t MarkSearchWord(std::string& text, std::string_view word, const SearchWordRules& rules,
                           std::size_t& markIndex, HighlightMarks* marks, std::size_t capacity);

// What MarkSearchHits needs to know of the document.
struct SearchMarkDocument {
    bool wordIndexed = false;
    bool greekLetters = false;  // script code 3
};

// Marks the session's query in text: first the whole query (its first 100 characters) as one
// word; when that marks nothing, the query is put into the session's split copy and, for a
// document that is not word-indexed, split into its words (SearchSession::SplitQueryWords,
// mode 0), and each query word is marked in order. FindMode exact compares letters exactly.
// Word-indexed documents: searchHits is cleared, given the position (record, offset 0) and
// receives the marks, and *marksOut points to it; otherwise *marksOut becomes null.
void MarkSearchHits(std::string& text, const SearchMarkDocument& document, SearchSession& session,
                    HighlightMarks& searchHits, std::uint16_t record,
                    const HighlightMarks** marksOut, std::size_t capacity);

}  // namespace kel
