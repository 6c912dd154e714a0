// SearchSession: the reader's one search state, held by the engine: the query (FindText) and its
// options, and the query split into its words with their wildcard marks. The search engine of a
// word-compressed module reads it to prepare the query (SearchEngine::PrepareQuery).
//
// This holds the query and the options the query matching reads; the hit table, the book and
// percentage ranges of the dialogs and the searches over several modules join it with the
// search runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

// FindMode: how the words of a query are matched.
enum class FindMode : std::uint32_t {
    kExact = 0,             // "Exact"
    kIgnoreCase = 1,        // "Ignoring Case"
    kIgnorePunct = 2,       // "Ignore Punct"
    kAllWordsAnyOrder = 3,  // "All Words Any Order"
    kAnyWords = 4,          // "Any Words"
};

// FindOrigLangSearchOption: how Greek and Hebrew queries are read.
enum class OrigLangSearch : std::uint32_t {
    kUnaccented = 0,     // "Unaccented Search"
    kLemma = 1,          // "Lemma Search"
    kMorphological = 2,  // "Morphological Search"
};

class SearchSession {
public:
    static constexpr std::size_t kQuerySize = 102;  // FindText: at most 101 characters
    static constexpr std::size_t kMaxWords = 10;
    static constexpr std::size_t kWordSize = 32;
    // A query word keeps at most this many characters.
    static constexpr std::size_t kMaxWordLength = 29;
    // The split copy is cut to this many characters before it is split.
    static constexpr std::size_t kMaxSplitLength = 99;
    // The wildcard marks of a query word.
    static constexpr char kWildcard = '*';
    static constexpr char kWildcardNoBreakSpace = '\xA0';

    SearchSession() { Reset(); }

    // Every field to its start value.
    void Reset();

    // The query: at most 101 characters are kept.
    const std::string& FindText() const { return findText_; }
    void SetFindText(std::string_view text);
    // The query after PrepareQuery normalised its blanks (and removed accents).
    std::string& MutableFindText() { return findText_; }

    FindMode Mode() const { return mode_; }
    void SetMode(FindMode mode) { mode_ = mode; }
    OrigLangSearch OrigLangOption() const { return origLang_; }
    void SetOrigLangOption(OrigLangSearch option) { origLang_ = option; }
    // FindVerseRange: the verse window of "All Words Any Order".
    std::uint16_t VerseRange() const { return verseRange_; }
    void SetVerseRange(std::uint16_t verses) { verseRange_ = verses; }
    // FindUseFullVerseForContext.
    bool FullVerseForContext() const { return fullVerseContext_; }
    void SetFullVerseForContext(bool on) { fullVerseContext_ = on; }

    // The book range of the search (set by the search dialog).
    std::uint16_t CurrentFirstBook() const { return firstBook_; }
    std::uint16_t CurrentLastBook() const { return lastBook_; }
    void SetBookRange(std::uint16_t first, std::uint16_t last) {
        firstBook_ = first;
        lastBook_ = last;
    }
    // BeginSearch_eBook1 and EndSearch_eBook1: the percentage range of documents that are not
    // Bible texts.
    std::uint16_t BeginPercent() const { return beginPercent_; }
    std::uint16_t EndPercent() const { return endPercent_; }
    void SetPercentRange(std::uint16_t begin, std::uint16_t end) {
        beginPercent_ = begin;
        endPercent_ = end;
    }

    // The split copy: what SplitQueryWords splits.
    std::string& SplitCopy() { return splitCopy_; }
    // Splits the split copy into the word slots: doubled blanks become one (with a
    // morphological search every blank becomes '-'); mode 1 upper-cases the letters and drops
    // the punctuation + , - . : ; [ ]. The copy is cut to 99 characters and split at blanks into
    // at most ten words of at most 29 characters each; an empty word ends the split.
    void SplitQueryWords(int mode);

    std::size_t WordCount() const { return wordCount_; }
    std::string_view Word(std::size_t i) const { return words_.at(i); }
    // Whether word i ends in a wildcard mark (it then matches every word it begins).
    bool IsWildcard(std::size_t i) const { return wildcards_.at(i); }
    // Whether any word of the query had a wildcard mark before its end.
    bool HasLeadingWildcard() const { return leadingWildcard_; }

private:
    std::string findText_;
    std::string splitCopy_;
    std::array<std::string, kMaxWords> words_;
    std::array<bool, kMaxWords> wildcards_{};
    bool leadingWildcard_ = false;
    std::size_t wordCount_ = 0;
    std::uint16_t verseRange_ = 1;
    FindMode mode_ = FindMode::kIgnoreCase;
    bool fullVerseContext_ = true;
    OrigLangSearch origLang_ = OrigLangSearch::kUnaccented;
    std::uint16_t firstBook_ = 1;
    std::uint16_t lastBook_ = 66;
    std::uint16_t beginPercent_ = 0;
    std::uint16_t endPercent_ = 100;
};

// Copies a query word: '*' and the byte 0xA0 are wildcard marks. The first mark makes the word
// a wildcard word and is not copied; a second mark ends the word; a character after a mark
// means the mark stood before the end of the word (leadingWildcard is set then, and cleared
// first). At most n characters of source are read. True for a wildcard word.
bool CopyQueryWord(std::string& destination, std::string_view source, std::size_t n,
                   bool& leadingWildcard);

}  // namespace kel
