/*
 * Holds the state of a search and moves the reader's view from hit to hit. Settings arrive and
 * leave as text through SetSetting and Setting, keyed by one shared list of names. A query is
 * copied into the split copy and broken by SplitQueryWords into word slots with wildcard flags.
 * StartSearch and SearchNext then choose by the kind of document: indexed ones follow the stored
 * hit table, word-compressed ones search again from a verse, and for the rest SearchNext searches
 * a separate index module while StartSearch tries the query as a verse reference.
 */
#include "content/search/search_session.h"

#include <algorithm>
#include <charconv>

#include "content/search/document_search.h"
#include "content/search/search_engine.h"
#include "platform/code_page.h"
#include "store/book_name_table.h"
#include "store/module_display_name.h"
#include "store/module_document.h"
#include "store/roles/pane_documents.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/search_host.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::string_view kDefaultQuery = "Jesus";

// SetSetting turns away keys missing from this list, and its last branch takes whatever no earlier
// branch handled for a range key. A new key therefore needs its own branch there and in Setting.
constexpr std::string_view kSettingKeys[] = {
    "FindText",
    "FindVerseRange",
    "FindMode",
    "FindSearchRange",
    "FindInWindow",
    "FindWrapContext",
    "FindRefOnSeparateLine",
    "FindIndentLine",
    "FindLinkToDefaultBible",
    "FindWindowToOpenSearchIn",
    "FindUseFullVerseForContext",
    "FindOrigLangSearchOption",
    "FindRangeStart1",
    "FindRangeStart2",
    "FindRangeStart3",
    "FindRangeEnd1",
    "FindRangeEnd2",
    "FindRangeEnd3",
    "BeginSearch_eBook1",
    "EndSearch_eBook1",
};

bool IsWildcardMark(char c) {
    return c == SearchSession::kWildcard || c == SearchSession::kWildcardNoBreakSpace;
}

// Accepts an unsigned decimal number with blanks around it: " 42 " gives 42. Empty text, a sign,
// trailing characters as in "42x" and values beyond 32 bits, such as 4294967296, give nothing.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end test catches text where from_chars stopped early after reading some valid digits.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

// A module name compared with a document's: the document's name may carry ".pdb".
bool NamesSameModule(std::string_view module, std::string_view document) {
    // Both names go through the same steps, so it does not matter which of them carries a folder
    // or the extension.
    const auto strip = [](std::string_view name) {
        name = BaseNameOfPath(name);
        // The length test keeps a name that consists of the extension alone from becoming empty.
        if (name.size() > 4 && EndsWithNoCase(name, ".pdb")) {
            name.remove_suffix(4);
        }
        return name;
    };
    return EqualsNoCase(strip(module), strip(document));
}

}  // namespace

// The constructor runs this too, so the values here override the initialisers in the class; keep
// the two in step. A new field needs a line here, or a reused session would carry its old value
// over.
void SearchSession::Reset() {
    navigating_ = 0;
    findText_ = kDefaultQuery;
    splitCopy_.clear();
    previousQuery_.clear();
    markingCopy_.clear();
    for (std::string& word : words_) {
        word.clear();
    }
    wildcards_ = {};
    leadingWildcard_ = false;
    wordCount_ = 0;
    verseRange_ = 1;
    mode_ = FindMode::kIgnoreCase;
    selectedRange_ = 0;
    dialogOpen_ = false;
    resultsInMainScreen_ = false;
    wrapContext_ = true;
    referenceOnSeparateLine_ = true;
    indentContext_ = false;
    linkToDefaultBible_ = false;
    windowToOpenIn_ = 1;
    fullVerseContext_ = true;
    origLang_ = OrigLangSearch::kUnaccented;
    firstBook_ = canon::kFirstBook;
    lastBook_ = canon::kNewTestamentLastBook;
    rangeStarts_ = {canon::kFirstBook, canon::kFirstBook, canon::kNewTestamentFirstBook};
    rangeEnds_ = {canon::kNewTestamentLastBook, canon::kOldTestamentLastBook,
                  canon::kNewTestamentLastBook};
    beginPercent_ = 0;
    endPercent_ = 100;
    ClearHits();
    currentHit_ = 0;
}

// Settings come through here as well, so a long query from the settings file is cut in the same
// way. MutableFindText hands out the string itself and cuts nothing.
void SearchSession::SetFindText(std::string_view text) { findText_ = Cut(text); }

// ---- Settings -----------------------------------------------------------------------------------

std::span<const std::string_view> SearchSession::SettingKeys() { return kSettingKeys; }

std::optional<std::string> SearchSession::Setting(std::string_view key) const {
    const auto number = [](std::uint32_t value) { return std::optional(std::to_string(value)); };
    // Flags are written as "1" or "0"; reading them back in SetSetting takes every non-zero number
    // as on.
    const auto flag = [&](bool on) { return number(on ? 1 : 0); };
    if (key == "FindText") {
        return findText_;
    }
    if (key == "FindVerseRange")
        return number(verseRange_);
    if (key == "FindMode")
        return number(static_cast<std::uint32_t>(mode_));
    if (key == "FindSearchRange")
        return number(selectedRange_);
    if (key == "FindInWindow")
        return flag(resultsInMainScreen_);
    if (key == "FindWrapContext")
        return flag(wrapContext_);
    if (key == "FindRefOnSeparateLine")
        return flag(referenceOnSeparateLine_);
    if (key == "FindIndentLine")
        return flag(indentContext_);
    if (key == "FindLinkToDefaultBible")
        return flag(linkToDefaultBible_);
    if (key == "FindWindowToOpenSearchIn")
        return number(windowToOpenIn_);
    if (key == "FindUseFullVerseForContext")
        return flag(fullVerseContext_);
    if (key == "FindOrigLangSearchOption")
        return number(static_cast<std::uint32_t>(origLang_));
    for (std::size_t i = 0; i < kStoredRanges; ++i) {
        // Keys count from 1 and the arrays from 0: "FindRangeStart1" is rangeStarts_[0].
        const std::string digit = std::to_string(i + 1);
        if (key == "FindRangeStart" + digit)
            return number(rangeStarts_[i]);
        if (key == "FindRangeEnd" + digit)
            return number(rangeEnds_[i]);
    }
    if (key == "BeginSearch_eBook1")
        return number(beginPercent_);
    if (key == "EndSearch_eBook1")
        return number(endPercent_);
    return std::nullopt;
}

bool SearchSession::SetSetting(std::string_view key, std::string_view value) {
    // Handled ahead of the number parsing, since the query may be any text.
    if (key == "FindText") {
        SetFindText(value);
        return true;
    }
    if (std::find(std::begin(kSettingKeys), std::end(kSettingKeys), key) ==
        std::end(kSettingKeys)) {
        return false;
    }
    // Parsed before anything is assigned, so a bad value leaves the setting untouched.
    const auto parsed = ParseNumber(value);
    if (!parsed) {
        return false;
    }
    const std::uint32_t n = *parsed;
    // Saturates instead of wrapping: 70000 is stored as 65535, not as 4464.
    const auto u16 = static_cast<std::uint16_t>(std::min<std::uint32_t>(n, 0xFFFF));
    const bool on = n != 0;
    if (key == "FindVerseRange")
        verseRange_ = u16;
    else if (key == "FindMode")
        mode_ = static_cast<FindMode>(n);
    else if (key == "FindSearchRange")
        selectedRange_ = n;
    else if (key == "FindInWindow")
        resultsInMainScreen_ = on;
    else if (key == "FindWrapContext")
        wrapContext_ = on;
    else if (key == "FindRefOnSeparateLine")
        referenceOnSeparateLine_ = on;
    else if (key == "FindIndentLine")
        indentContext_ = on;
    else if (key == "FindLinkToDefaultBible")
        linkToDefaultBible_ = on;
    else if (key == "FindWindowToOpenSearchIn")
        windowToOpenIn_ = n;
    else if (key == "FindUseFullVerseForContext")
        fullVerseContext_ = on;
    else if (key == "FindOrigLangSearchOption")
        origLang_ = static_cast<OrigLangSearch>(n);
    else if (key == "BeginSearch_eBook1")
        beginPercent_ = u16;
    else if (key == "EndSearch_eBook1")
        endPercent_ = u16;
    else {
        // FindRangeStartN and FindRangeEndN.
        const std::size_t i = static_cast<std::size_t>(key.back() - '1');
        // The key passed the list check, so its last character is 1, 2 or 3 and the index is 0 to
        // 2, which keeps at() from throwing.
        if (key.starts_with("FindRangeStart")) {
            rangeStarts_.at(i) = u16;
        } else {
            rangeEnds_.at(i) = u16;
        }
    }
    return true;
}

// ---- Words --------------------------------------------------------------------------------------

void SqueezeDoubleBlanks(std::string& text) {
    // Each pass halves a run of blanks, rounding up. Four blanks become two and then one, but five
    // become three and then two, so longer runs are not fully closed up.
    for (int pass = 0; pass < 2; ++pass) {
        std::string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == ' ' && i + 1 < text.size() && text[i + 1] == ' ') {
                out += ' ';
                // Steps over the second blank of the pair, so that it cannot pair up with a third
                // one in the same pass.
                ++i;
            } else {
                out += text[i];
            }
        }
        text = std::move(out);
    }
}

// Works on splitCopy_, which the caller must fill first through SplitCopy; findText_ is not read.
// The results of the previous split are cleared before the new words are stored.
void SearchSession::SplitQueryWords(int mode) {
    SqueezeDoubleBlanks(splitCopy_);
    // With no blanks left, the whole query becomes a single word: "a b" is split as "a-b". This
    // has to follow the squeezing, or a doubled blank would turn into two hyphens.
    if (origLang_ == OrigLangSearch::kMorphological) {
        std::replace(splitCopy_.begin(), splitCopy_.end(), ' ', '-');
    }
    for (std::string& word : words_) {
        word.clear();
    }
    wildcards_ = {};
    leadingWildcard_ = false;
    wordCount_ = 0;
    currentHit_ = 0;
    if (mode == 1) {
        UpperCaseDropPunctuation(splitCopy_);
    }
    // The view is taken after the last change to splitCopy_, since editing the string could leave
    // it dangling. The length limit narrows the view; the string itself keeps its length.
    std::string_view rest(splitCopy_);
    rest = rest.substr(0, std::min(rest.size(), kMaxSplitLength));
    while (wordCount_ < kMaxWords) {
        while (!rest.empty() && rest.front() == ' ') {
            rest.remove_prefix(1);
        }
        const std::size_t end = std::min(rest.find(' '), rest.size());
        const std::string_view token = rest.substr(0, end);
        // The whole token is consumed, even where CopyQueryWord keeps just its beginning, so the
        // tail of an overlong word does not come back as a word of its own.
        rest.remove_prefix(end);
        bool leading = false;
        std::string word;
        const bool wildcard = CopyQueryWord(word, token, kMaxWordLength, leading);
        // Empty at the end of the text, but also for a token made of marks alone: "one * two"
        // yields the single word "one".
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

// Examples: "lov*" gives "lov" as a wildcard word; "l*ve" gives "lve" and also sets
// leadingWildcard; "ab**c" stops at the second mark and gives "ab". Marks count towards n, and
// source must not be a view of destination, which is cleared before the reading starts.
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

// One digit anywhere is enough to make the whole query a single tag. Applying it twice gives the
// same result as once.
void FormatStrongsQuery(std::string& query) {
    if (!ContainsDigit(query)) {
        return;
    }
    // Existing brackets become blanks before the trimming, so the outer ones vanish with the
    // blanks and are not doubled by the new pair.
    std::replace(query.begin(), query.end(), '<', ' ');
    std::replace(query.begin(), query.end(), '>', ' ');
    TrimLeadingBlanks(query);
    TrimTrailingBlanks(query);
    query = "<" + query + ">";
}

std::uint16_t ParseBookFromWideText(BookNameTable& names, std::u16string_view text) {
    std::string narrow = platform::WideToChar(text);
    SqueezeBlanksBeforeNumber(narrow);
    return names.FindBook(narrow);
}

// ---- Hits ---------------------------------------------------------------------------------------

void SearchSession::SetHit(std::size_t i, std::uint16_t record, std::uint16_t offset,
                           std::string_view module) {
    // A search may find more hits than the table holds; those past the end are dropped here, and
    // SearchNext checks the same limit before it reads an entry.
    if (i >= kHitTableSize) {
        return;
    }
    hits_[i].record = record;
    hits_[i].offset = offset;
    hits_[i].module = module;
}

void SearchSession::ClearHits() {
    for (SearchHit& hit : hits_) {
        hit = SearchHit{};
    }
}

// ---- The view's commands ------------------------------------------------------------------------

bool SearchSession::StartSearch(const Commands& engine) {
    // Returning true means that the command was accepted, not that a hit was found: a search
    // without a hit, or a query that is no verse reference, also returns true and leaves the view
    // where it is.
    ModuleDocument* document = engine.panes.CurrentDocument();
    if (document == nullptr || !engine.search.CanSearch()) {
        return false;
    }
    const PanePlace pane = engine.panes.PaneVerse(-1).value_or(PanePlace{});
    if (document->IsWordCompressed()) {
        if (ReadHit(*document, engine.engines, ModuleDocument::kSearchFirstHit,
                    engine.search.PendingVerse(), pane)) {
            // ReadHit leaves the hit in the document's own reference, which is why the target is
            // read from the document.
            engine.navigator.GoToVerse(document->CurrentBook(), document->CurrentChapter(),
                                       document->CurrentVerse());
        }
        return true;
    }
    if (engine.search.ParseVerseReference(findText_)) {
        engine.search.GoToPendingVerse();
    }
    return true;
}

// Prepares the engine, sets the two references and lets ReadText run the search. The references
// are set even if nothing is found, so callers should use the document's position only after a
// true result.
bool SearchSession::ReadHit(ModuleDocument& document, SearchEngines& engines, int mode,
                            const PanePlace& start, const PanePlace& pane) {
    SearchEngine* engine = PrepareSearchEngine(document, SearchContext{*this, engines});
    if (engine == nullptr) {
        return false;
    }
    document.SetReference(start.book, start.chapter, start.verse);
    document.SetSecondReference(pane.book, pane.chapter, pane.verse);
    // ReadText needs a buffer, but the text put there is ignored; what counts is the position it
    // moves to.
    std::array<char, 16> unused{};
    std::size_t length = 0;
    // The hit count is asked after ReadText, because that call does the searching.
    return document.ReadText(mode, unused, length) && engine->HitCount() > 0;
}

// Indexed documents step through the hit table, while the others run a new search from a verse. If
// no further hit exists in the table, the view stays and just the refresh is posted.
void SearchSession::SearchNext(const Commands& engine) {
    ModuleDocument* document = engine.panes.CurrentDocument();
    if (document == nullptr || !engine.search.CanSearch()) {
        return;
    }
    // Each return below this line has to set the flag back to 0, or Navigating would stay true
    // after the command.
    navigating_ = 1;
    const PanePlace pane = engine.panes.PaneVerse(-1).value_or(PanePlace{});
    if (document->IsWordIndexed()) {
        const std::uint32_t hits = engine.engines.EngineOf(*document).HitCount();
        const std::size_t next = std::size_t{currentHit_} + 1;
        // Two limits apply, as the engine may count more hits than the table stores. With three
        // hits and currentHit_ at 0, calls go to entries 1 and 2; after that, next is 3 and
        // nothing moves.
        if (next < hits && next < kHitTableSize) {
            // A copy, so the module name stays valid while another document is opened.
            const SearchHit hit = hits_[next];
            if (!hit.module.empty() && !NamesSameModule(hit.module, document->FileName())) {
                engine.navigator.OpenDocument(-1, hit.module, 0, false);
                // The pane may now hold another document, or none, so the earlier pointer must not
                // be used any more.
                document = engine.panes.CurrentDocument();
            }
            if (document != nullptr) {
                // Moves on only when there is a document to show the hit in; otherwise the next
                // call tries the same entry again.
                currentHit_ = static_cast<std::uint16_t>(next);
                engine.engines.EngineOf(*document).SetUnderlineSearchedWords(true);
                // The table stores a unit position, which the document turns into a text offset.
                // The result is held to 16 bits because the navigator takes no more.
                const std::uint32_t offset = document->TextOffsetInRecord(hit.record, hit.offset);
                engine.navigator.GoToRecordOffset(
                    hit.record, static_cast<std::uint16_t>(std::min<std::uint32_t>(offset, 0xFFFF)),
                    -1);
            }
            navigating_ = 0;
            return;
        }
    } else if (document->IsWordCompressed()) {
        if (ReadHit(*document, engine.engines, ModuleDocument::kSearchNextHit,
                    engine.search.PendingVerse(), pane)) {
            engine.navigator.GoToVerse(document->CurrentBook(), document->CurrentChapter(),
                                       document->CurrentVerse());
        }
    } else {
        // Other documents are searched through their search index module, from the pane's verse.
        const std::optional<std::string> index = document->FindSearchIndexFile();
        ModuleDocument lookup(document->Services());
        // Set before Open, so that an index that cannot be opened ends the command quietly.
        lookup.SetReportErrors(false);
        if (!index || !lookup.Open(*index) || !lookup.IsWordCompressed()) {
            navigating_ = 0;
            return;
        }
        // The search runs in the index module, but the verse found there is handed to the
        // navigator, so the reader's own document moves. The lookup document ends with this block.
        if (ReadHit(lookup, engine.engines, ModuleDocument::kSearchNextHit, pane, pane)) {
            engine.navigator.GoToVerse(lookup.CurrentBook(), lookup.CurrentChapter(),
                                       lookup.CurrentVerse());
        }
    }
    navigating_ = 0;
    engine.navigator.PostRefresh();
}

}  // namespace kel
