/*
 * Stores a query with its options and cuts a second copy of it into words with wildcard marks.
 * SetFindText fills only the query; SplitQueryWords reads only the split copy, so the caller must
 * fill that copy, and set the original-language option, before splitting. Each blank-separated
 * piece goes through CopyQueryWord, which strips the marks and reports where they stood. Every
 * split first clears the words and flags of the one before.
 */
#include "content/search_session.h"

#include <algorithm>

#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::string_view kDefaultQuery = "Jesus";

// Each pass halves a run of blanks, rounding up: four become two, then one, but five become three,
// then two.
void SqueezeDoubleBlanks(std::string& text) {
    // Twice, as the query is normalised: three blanks become one.
    for (int pass = 0; pass < 2; ++pass) {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
                out += ' ';
                ++i;
            } else {
                out += text[i];
            }
        }
        text = std::move(out);
    }
}

bool IsWildcardMark(char c) {
    return c == SearchSession::kWildcard || c == SearchSession::kWildcardNoBreakSpace;
}

}  // namespace

void SearchSession::Reset() {
    findText_ = kDefaultQuery;
    splitCopy_.clear();
    for (std::string& word : words_) {
        word.clear();
    }
    wildcards_ = {};
    leadingWildcard_ = false;
    wordCount_ = 0;
    verseRange_ = 1;
    mode_ = FindMode::kIgnoreCase;
    fullVerseContext_ = true;
    origLang_ = OrigLangSearch::kUnaccented;
    firstBook_ = 1;
    lastBook_ = 66;
    beginPercent_ = 0;
    endPercent_ = 100;
}

void SearchSession::SetFindText(std::string_view text) {
    findText_ = std::string(text.substr(0, std::min(text.size(), kQuerySize - 1)));
}

void SearchSession::SplitQueryWords(int mode) {
    SqueezeDoubleBlanks(splitCopy_);
    if (origLang_ == OrigLangSearch::kMorphological) {
        std::replace(splitCopy_.begin(), splitCopy_.end(), ' ', '-');
    }
    for (std::string& word : words_) {
        word.clear();
    }
    wildcards_ = {};
    leadingWildcard_ = false;
    wordCount_ = 0;
    if (mode == 1) {
        UpperCaseDropPunctuation(splitCopy_);
    }
    std::string_view rest(splitCopy_);
    // The cut comes after squeezing and punctuation removal, so characters dropped there do not
    // count towards the 99.
    rest = rest.substr(0, std::min(rest.size(), kMaxSplitLength));
    while (wordCount_ < kMaxWords) {
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view token = rest.substr(0, end);
        // The whole token is consumed, so what a long word has beyond its limit is dropped and
        // does not become another word.
        rest.remove_prefix(end);
        bool leading = false;
        std::string word;
        const bool wildcard = CopyQueryWord(word, token, kMaxWordLength, leading);
        // Reached at the end of the text, and also by a token of marks alone, which hides the
        // words after it.
        if (word.empty()) {
            break;
        }
        // The leading-wildcard flag speaks for the whole query: a '*' inside any word is an
        // error, not only one inside the last.
        leadingWildcard_ = leadingWildcard_ || leading;
        words_[wordCount_] = std::move(word);
        wildcards_[wordCount_] = wildcard;
        ++wordCount_;
    }
}

// For example, "lov*" gives "lov" as a wildcard word, "l*ve" gives "lve" with leadingWildcard set,
// and "lo**e" stops at the second mark with "lo" and the flag clear. Marks count towards n
// although they are not copied.
bool CopyQueryWord(std::string& destination, std::string_view source, std::size_t n,
                   bool& leadingWildcard) {
    leadingWildcard = false;
    destination.clear();
    bool wildcard = false;
    for (std::size_t i = 0; i < source.size() && i < n; ++i) {
        const char c = source[i];
        if (c == '\0') {
            break;
        }
        if (IsWildcardMark(c)) {
            if (wildcard) {
                break;
            }
            wildcard = true;
            continue;
        }
        if (wildcard) {
            leadingWildcard = true;
        }
        destination += c;
    }
    return wildcard;
}

}  // namespace kel
