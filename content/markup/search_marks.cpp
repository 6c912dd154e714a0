/*
 * Finds the words last searched for in a text and shows the hits in one of two ways: a
 * word-indexed text stays unchanged and gets pairs of start and end marks, while other texts get
 * bold tags written into them. MarkSearchHits picks the way and tries the whole query first; only
 * when that marks nothing does it go through the single words. MarkSearchWord makes one such
 * search and moves the caller's mark index on.
 */
#include "content/markup/search_marks.h"

#include <limits>
#include <utility>

#include "content/search/search_session.h"
#include "store/highlight_marks.h"
#include "store/link_target.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

bool IsLetterOrDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Where the highlight of a hit in a word-indexed text starts: back to the character after the
// nearest blank, line break, '>' or NUL before the candidate.
bool EndsMarkedRun(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '>' || c == '\0'; }

constexpr std::string_view kBoldOpen = "<b>";
constexpr std::string_view kBoldClose = "</b>";

}  // namespace

bool IsSearchDelimiter(char c) {
    return std::string_view(" .,;:()?'-![]<>`{}\"").find(c) != std::string_view::npos;
}

// Walks the text once with at most one candidate under way. A candidate starts at the beginning of
// the text or after a delimiter, and becomes a hit only when a delimiter or the end of the text
// follows it, so "light" is found neither in "delight" nor in "lights". A hit that cannot be
// recorded is not counted.
std::size_t MarkSearchWord(std::string& text, std::string_view word, const SearchWordRules& rules,
                           std::size_t& markIndex, HighlightMarks* marks, std::size_t capacity) {
    if (word.empty()) {
        return 0;
    }
    const auto same = [&rules](char a, char b) {
        return rules.foldCase ? ToUpperChar(a) == ToUpperChar(b) : a == b;
    };
    std::string out;
    out.reserve(text.size());
    std::size_t hits = 0;
    bool matching = true;
    std::size_t next = 0;          // the next word character to match
    std::size_t candidate = 0;     // where the candidate starts in the text
    std::size_t candidateOut = 0;  // and in the output
    bool insideNoteTag = false;
    bool afterDelimiter = true;

    const auto hit = [&](std::size_t at) {
        matching = false;
        if (rules.wordIndexed) {
            // In "a (light) b" the candidate starts at 3, but the mark starts at 2 to take in the
            // bracket, and the end mark stands at 8.
            std::size_t start = candidate;
            while (start > 0 && !EndsMarkedRun(text[start - 1])) {
                --start;
            }
            if (marks == nullptr || at > std::numeric_limits<std::uint16_t>::max()) {
                return;
            }
            marks->SetStart(markIndex, static_cast<std::uint16_t>(start));
            marks->SetColor(markIndex, kSearchHitCode);
            marks->SetStart(markIndex + 1, static_cast<std::uint16_t>(at));
            marks->SetColor(markIndex + 1, kSearchHitEndCode);
            markIndex += 2;
        } else {
            // The output up to here is the text itself with the earlier hits' tags; the tags of
            // this hit must leave room for the rest of the text.
            const std::size_t grown = out.size() + kBoldOpen.size() + kBoldClose.size();
            // The first test keeps the subtraction in the second from wrapping below zero. For
            // "light" in "the light." the output of 9 grows to 16 and one character is still to
            // come, so a capacity of 17 takes the tags and 16 leaves the word plain.
            if (grown > capacity || text.size() - at > capacity - grown) {
                return;
            }
            out.insert(candidateOut, kBoldOpen);
            out.append(kBoldClose);
        }
        ++hits;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (matching) {
            if (next == word.size()) {
                if (IsSearchDelimiter(c)) {
                    hit(i);
                } else if (IsLetterOrDigit(c)) {
                    matching = false;
                }
            } else if (IsLetterOrDigit(c) || (rules.greekLetters && c == '"')) {
                if (same(c, word[next])) {
                    ++next;
                } else {
                    matching = false;
                }
            } else if (IsSearchDelimiter(c)) {
                matching = false;
            }
        } else {
            matching = afterDelimiter && !insideNoteTag && same(c, word.front());
            candidate = i;
            // Kept apart from the text offset because each tagged hit puts the output 7 characters
            // further ahead.
            candidateOut = out.size();
            next = 1;
        }
        if (text.compare(i, 4, "<xc=") == 0) {
            insideNoteTag = true;
        } else if (c == '>') {
            insideNoteTag = false;
        }
        afterDelimiter = IsSearchDelimiter(c);
        out.push_back(c);
    }
    // A word that ends the text is whole too.
    if (matching && next == word.size()) {
        hit(text.size());
    }
    // A word-indexed text must stay as it is, since its marks count offsets in it.
    if (!rules.wordIndexed) {
        text = std::move(out);
    }
    return hits;
}

void MarkSearchHits(std::string& text, const SearchMarkDocument& document, SearchSession& session,
                    HighlightMarks& searchHits, std::uint16_t record,
                    const HighlightMarks** marksOut, std::size_t capacity) {
    HighlightMarks* marks = nullptr;
    if (document.wordIndexed) {
        searchHits.Clear();
        LinkTarget position;
        position.SetRecordPosition(record, 0);
        searchHits.SetPosition(position);
        marks = &searchHits;
    }
    if (marksOut != nullptr) {
        *marksOut = marks;
    }
    SearchWordRules rules;
    rules.foldCase = session.Mode() != FindMode::kExact;
    rules.greekLetters = document.greekLetters;
    rules.wordIndexed = document.wordIndexed;

    const std::string marking = session.FindText().substr(0, kMarkingCopyLimit);
    std::size_t markIndex = 0;
    // A blank ends a candidate, so a query such as "living God" gets no hit here and its words are
    // marked one by one below.
    if (MarkSearchWord(text, marking, rules, markIndex, marks, capacity) > 0) {
        return;
    }
    session.SplitCopy() = marking;
    if (!document.wordIndexed) {
        session.SplitQueryWords(0);
    }
    for (std::size_t w = 0; w < session.WordCount(); ++w) {
        // A copy: the word slots belong to the session.
        const std::string word(session.Word(w));
        // The mark index runs on from word to word, so a later word does not overwrite earlier
        // marks. In tagged texts, the tags already written count towards the capacity.
        MarkSearchWord(text, word, rules, markIndex, marks, capacity);
    }
}

}  // namespace kel
