// SearchSession: the reader's one search state, held by the engine: the query (FindText) and its
// options (all of them settings of the settings file), the query split into its words with their
// wildcard marks, the book and percentage range of the search, and the table of up to 600 hits
// with the current hit. The search engine of a word-compressed module reads it to prepare the
// query (SearchEngine::PrepareQuery) and fills its hit table; StartSearch and SearchNext are the
// view's "search" and "Search Next" commands.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "store/canon.h"

namespace kel {

class BookNameTable;
class ModuleDocument;
class PaneDocuments;
class PaneNavigator;
class SearchEngines;
class SearchHost;
struct PanePlace;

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

// One entry of the hit table: the text record and the unit position where the hit's context
// starts (compression 8; 0 and 0 for compression 5), and the module searched when the search
// ran over a list of modules (a copy: the list may be gone when the hit is followed).
struct SearchHit {
    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    std::string module;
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
    // The hit table.
    static constexpr std::size_t kHitTableSize = 600;
    // The search dialog's verse window and the three stored ranges.
    static constexpr std::uint16_t kMaxVerseRange = 99;
    static constexpr std::size_t kStoredRanges = 3;

    SearchSession() { Reset(); }

    // Every field to its start value; query words, flags and the hit table cleared.
    void Reset();

    // ---- The query and its options -------------------------------------------------------------

    // The query: at most 101 characters are kept.
    const std::string& FindText() const { return findText_; }
    void SetFindText(std::string_view text);
    // The query after PrepareQuery normalised its blanks (and removed accents).
    std::string& MutableFindText() { return findText_; }
    // The query as the search dialog last showed it, and the copy the search marks use.
    const std::string& PreviousQuery() const { return previousQuery_; }
    void SetPreviousQuery(std::string_view text) { previousQuery_ = Cut(text); }
    const std::string& MarkingCopy() const { return markingCopy_; }
    void SetMarkingCopy(std::string_view text) { markingCopy_ = Cut(text); }

    FindMode Mode() const { return mode_; }
    void SetMode(FindMode mode) { mode_ = mode; }
    OrigLangSearch OrigLangOption() const { return origLang_; }
    void SetOrigLangOption(OrigLangSearch option) { origLang_ = option; }
    // FindVerseRange: the verse window of "All Words Any Order".
    std::uint16_t VerseRange() const { return verseRange_; }
    void SetVerseRange(std::uint16_t verses) { verseRange_ = verses; }
    // FindSearchRange: the range chosen in the search dialog.
    std::uint32_t SelectedRange() const { return selectedRange_; }
    void SetSelectedRange(std::uint32_t range) { selectedRange_ = range; }
    // Set while the search dialog is open.
    bool DialogOpen() const { return dialogOpen_; }
    void SetDialogOpen(bool open) { dialogOpen_ = open; }

    // FindInWindow: "Display Search Results In Main Screen": the hits go to the results
    // document (and the search runs on a worker thread).
    bool ResultsInMainScreen() const { return resultsInMainScreen_; }
    void SetResultsInMainScreen(bool on) { resultsInMainScreen_ = on; }
    // FindWrapContext, FindRefOnSeparateLine, FindIndentLine, FindLinkToDefaultBible: the
    // form of the results document's hit lines.
    bool WrapContext() const { return wrapContext_; }
    void SetWrapContext(bool on) { wrapContext_ = on; }
    bool ReferenceOnSeparateLine() const { return referenceOnSeparateLine_; }
    void SetReferenceOnSeparateLine(bool on) { referenceOnSeparateLine_ = on; }
    bool IndentContext() const { return indentContext_; }
    void SetIndentContext(bool on) { indentContext_ = on; }
    bool LinkToDefaultBible() const { return linkToDefaultBible_; }
    void SetLinkToDefaultBible(bool on) { linkToDefaultBible_ = on; }
    // FindWindowToOpenSearchIn: the pane the results document opens in.
    std::uint32_t WindowToOpenResultsIn() const { return windowToOpenIn_; }
    void SetWindowToOpenResultsIn(std::uint32_t pane) { windowToOpenIn_ = pane; }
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
    // FindRangeStart1 to 3 and FindRangeEnd1 to 3: the search dialog's stored book ranges.
    std::uint16_t StoredRangeStart(std::size_t i) const { return rangeStarts_.at(i); }
    std::uint16_t StoredRangeEnd(std::size_t i) const { return rangeEnds_.at(i); }
    void SetStoredRange(std::size_t i, std::uint16_t start, std::uint16_t end) {
        rangeStarts_.at(i) = start;
        rangeEnds_.at(i) = end;
    }
    // BeginSearch_eBook1 and EndSearch_eBook1: the percentage range of documents that are not
    // Bible texts.
    std::uint16_t BeginPercent() const { return beginPercent_; }
    std::uint16_t EndPercent() const { return endPercent_; }
    void SetPercentRange(std::uint16_t begin, std::uint16_t end) {
        beginPercent_ = begin;
        endPercent_ = end;
    }

    // ---- Settings ------------------------------------------------------------------------------

    // The settings keys of the session, in the order of its fields.
    static std::span<const std::string_view> SettingKeys();
    // The value of a setting as the settings file writes it (FindText as it is, the others as
    // decimal numbers); none for a key that is not the session's.
    std::optional<std::string> Setting(std::string_view key) const;
    // Sets a setting from its text; false for a key that is not the session's or a value that is
    // not a number (the setting then keeps its value).
    bool SetSetting(std::string_view key, std::string_view value);

    // ---- The query split into words ------------------------------------------------------------

    // The split copy: what SplitQueryWords splits.
    std::string& SplitCopy() { return splitCopy_; }
    // Splits the split copy into the word slots: doubled blanks become one (with a
    // morphological search every blank becomes '-'); mode 1 upper-cases the letters and drops
    // the punctuation + , - . : ; [ ]. The copy is cut to 99 characters and split at blanks into
    // at most ten words of at most 29 characters each; an empty word ends the split. The current
    // hit becomes 0.
    void SplitQueryWords(int mode);

    std::size_t WordCount() const { return wordCount_; }
    std::string_view Word(std::size_t i) const { return words_.at(i); }
    // Whether word i ends in a wildcard mark (it then matches every word it begins).
    bool IsWildcard(std::size_t i) const { return wildcards_.at(i); }
    // Whether any word of the query had a wildcard mark before its end.
    bool HasLeadingWildcard() const { return leadingWildcard_; }

    // ---- Hits ----------------------------------------------------------------------------------

    const SearchHit& Hit(std::size_t i) const { return hits_.at(i); }
    // Sets entry i (below kHitTableSize; others are ignored).
    void SetHit(std::size_t i, std::uint16_t record, std::uint16_t offset, std::string_view module);
    void ClearHits();
    std::uint16_t CurrentHit() const { return currentHit_; }
    void SetCurrentHit(std::uint16_t hit) { currentHit_ = hit; }
    // Set while SearchNext moves the view (the engine then sends its refresh instead of posting
    // it).
    bool Navigating() const { return navigating_; }

    // ---- The view's commands -------------------------------------------------------------------

    // What the view's search commands ask of the engine: its panes, moving them, its search
    // state, and the search engines of its documents.
    struct Commands {
        PaneDocuments& panes;
        PaneNavigator& navigator;
        SearchHost& search;
        SearchEngines& engines;
    };
    // Command 2139: finds the first hit of the query in the current document from the pane's
    // verse and goes there; a document that is not word-compressed takes the query as a verse
    // reference. False when there is no current document or it may not be searched.
    bool StartSearch(const Commands& engine);
    // Command 2138, "Search Next": the next hit of the last search.
    void SearchNext(const Commands& engine);

private:
    // A search of mode 7 or 8 from a verse through the document's text read; true at a hit (the
    // document's reference is then the hit).
    bool ReadHit(ModuleDocument& document, SearchEngines& engines, int mode, const PanePlace& start,
                 const PanePlace& pane);
    static std::string Cut(std::string_view text) {
        return std::string(text.substr(0, std::min(text.size(), kQuerySize - 1)));
    }

    std::uint32_t navigating_ = 0;
    std::string findText_;
    std::string splitCopy_;
    std::string previousQuery_;
    std::string markingCopy_;
    std::array<bool, kMaxWords> wildcards_{};
    bool leadingWildcard_ = false;
    std::size_t wordCount_ = 0;
    std::uint16_t verseRange_ = 1;
    std::array<std::string, kMaxWords> words_;
    FindMode mode_ = FindMode::kIgnoreCase;
    std::uint32_t selectedRange_ = 0;
    bool dialogOpen_ = false;
    bool resultsInMainScreen_ = false;
    bool wrapContext_ = true;
    bool referenceOnSeparateLine_ = true;
    bool indentContext_ = false;
    bool linkToDefaultBible_ = false;
    std::uint32_t windowToOpenIn_ = 1;
    bool fullVerseContext_ = true;
    OrigLangSearch origLang_ = OrigLangSearch::kUnaccented;
    std::uint16_t firstBook_ = canon::kFirstBook;
    std::uint16_t lastBook_ = canon::kNewTestamentLastBook;
    // The whole Bible, the Old Testament and the New Testament.
    std::array<std::uint16_t, kStoredRanges> rangeStarts_{canon::kFirstBook, canon::kFirstBook,
                                                          canon::kNewTestamentFirstBook};
    std::array<std::uint16_t, kStoredRanges> rangeEnds_{
        canon::kNewTestamentLastBook, canon::kOldTestamentLastBook, canon::kNewTestamentLastBook};
    std::uint16_t beginPercent_ = 0;
    std::uint16_t endPercent_ = 100;
    std::array<SearchHit, kHitTableSize> hits_;
    std::uint16_t currentHit_ = 0;
};

// Copies a query word: '*' and the byte 0xA0 are wildcard marks. The first mark makes the word
// a wildcard word and is not copied; a second mark ends the word; a character after a mark
// means the mark stood before the end of the word (leadingWildcard is set then, and cleared
// first). At most n characters of source are read. True for a wildcard word.
bool CopyQueryWord(std::string& destination, std::string_view source, std::size_t n,
                   bool& leadingWildcard);

// Two passes that each make every pair of blanks one blank (so three blanks become one), as a
// query is normalised before it is split or searched.
void SqueezeDoubleBlanks(std::string& text);

// A query holding a decimal digit becomes the Strong's tag it names: '<' and '>' become blanks,
// leading and trailing blanks go, and the rest is put between '<' and '>' ("H1234" and
// "<H1234>" both give "<H1234>"). Other queries are left alone.
void FormatStrongsQuery(std::string& query);

// The book a search dialog's book field names (UTF-16 text): converted to 8-bit text, the
// blanks before its first number removed and the name found in the book-name table; 0 when
// none matches.
std::uint16_t ParseBookFromWideText(BookNameTable& names, std::u16string_view text);

}  // namespace kel
