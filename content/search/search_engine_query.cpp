// The search engine's queries: a query becomes the codes that stand for its words in the
// module's dictionaries, and text records are scanned code by code for them.
#include <algorithm>
#include <cstring>
#include <functional>

#include "content/script/script_text.h"
#include "content/search/search_engine.h"
#include "content/search/search_session.h"
#include "store/module_document.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::string_view kSearchCaption = "Search...";  // string 9569
constexpr std::string_view kWildcardText =
    "Wild card '*' must be only at the end of any of the words.  ";
constexpr std::string_view kMissingText =  // string 9574
    "Word(s) with this search criteria not in this Bible version.";

constexpr std::size_t kRows = 10;
constexpr std::size_t kColumns = 10;
constexpr std::uint32_t kMaxPreparedCount = 9;
namespace word_index = format::word_index;

constexpr std::uint16_t kLastPrunedBook = 84;
constexpr std::size_t kMaxAdjacency = 2;
constexpr int kGreekFont = kLanguageGreek;
constexpr int kHebrewFont = kLanguageHebrew;

void SqueezeBlanks(std::string& text) {
    SqueezeDoubleBlanks(text);
    TrimLeadingBlanks(text);
    TrimTrailingBlanks(text);
}

}  // namespace

std::array<std::uint32_t, 10> SearchEngine::CodeColumn(std::size_t column) const {
    std::array<std::uint32_t, 10> codes{};
    for (std::size_t row = 0; row < kRows && column < kColumns; ++row) {
        codes[row] = codeTable_[row][column];
    }
    return codes;
}

// ---- Encoding -----------------------------------------------------------------------------------

std::string SearchEngine::UnsubstituteCharacters(std::string_view word) const {
    return word_index::UndoSubstitutions(word, substitutions_);
}

std::string SearchEngine::CompressDigraphs(std::string_view word) const {
    return word_index::CompressDigraphs(
        word, std::span(digraphs_).first(std::size_t{digraphCount_} *
                                         word_index::DictionaryHeader::kDigraphWidth));
}

std::string SearchEngine::EncodeQueryWord(std::string_view word) const {
    std::string out = CompressDigraphs(UnsubstituteCharacters(word));
    if (!out.empty()) {
        out[0] = static_cast<char>(static_cast<std::uint8_t>(out[0]) + wordStartOffset_);
    }
    return out;
}

int SearchEngine::CompareEncodedWord(ByteSpan dictionaryWord, std::string_view queryWord,
                                     std::size_t n) const {
    if (n == 0 || n > queryWord.size() || n > dictionaryWord.size()) {
        return 1;
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (dictionaryWord[i] != static_cast<std::uint8_t>(queryWord[i])) {
            return 1;
        }
    }
    const std::size_t last = n - 1;
    const auto wanted = static_cast<std::uint8_t>(queryWord[last]);
    if (dictionaryWord[last] == wanted) {
        return 0;
    }
    // The first byte of a stored word carries the word-start offset.
    const std::uint8_t shift = last == 0 && !IsWordIndexedModule() ? wordStartOffset_ : 0;
    const auto stored = static_cast<std::uint8_t>(dictionaryWord[last] - shift);
    if (stored >= 1 && stored <= digraphCount_ &&
        digraphs_[2u * (stored - 1u)] == static_cast<std::uint8_t>(wanted - shift)) {
        return 0;
    }
    return 1;
}

// ---- Preparation --------------------------------------------------------------------------------

void SearchEngine::AddCodeToColumn(std::size_t column, std::uint32_t code) {
    if (column >= kColumns) {
        return;
    }
    for (std::size_t row = 0; row < kRows; ++row) {
        if (codeTable_[row][column] == code) {
            return;
        }
        if (codeTable_[row][column] == 0) {
            codeTable_[row][column] = code;
            return;
        }
    }
}

bool SearchEngine::ExactWordMatches(ByteSpan dictionaryWord, std::string_view queryWord) const {
    return dictionaryWord.size() == queryWord.size() &&
           std::equal(dictionaryWord.begin(), dictionaryWord.end(), queryWord.begin(),
                      [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

bool SearchEngine::QueryWordMatches(ByteSpan dictionaryWord, std::string_view queryWord,
                                    bool wildcard) const {
    return wildcard ? CompareEncodedWord(dictionaryWord, queryWord, queryWord.size()) == 0
                    : ExactWordMatches(dictionaryWord, queryWord);
}

void SearchEngine::MatchAtWordStart(ByteSpan word, std::uint32_t code,
                                    const std::vector<std::string>& words, bool& endScan) {
    const FindMode mode = session_->Mode();
    for (std::size_t i = 0; i < words.size() && i < kColumns; ++i) {
        const bool wildcard = queryWildcards_[i];
        if (!QueryWordMatches(word, words[i], wildcard)) {
            continue;
        }
        if (mode == FindMode::kExact && !wildcard) {
            codeTable_[0][0] = code;
            wordFound_[0] = true;
            endScan = true;
            return;
        }
        AddCodeToColumn(0, code);
        wordFound_[0] = true;
    }
}

void SearchEngine::AddCandidates(const WordList& list, std::string_view query, bool wildcard,
                                 std::vector<std::uint32_t>& out) {
    const auto addGroups = [&](std::size_t first, std::size_t end) {
        out.insert(out.end(), list.byGroup.begin() + list.groupStart[first],
                   list.byGroup.begin() + list.groupStart[end]);
    };
    if (query.empty()) {
        // Only an empty stored word equals an empty word; none matches it as a wildcard.
        if (!wildcard) {
            addGroups(WordList::kEmptyGroup, WordList::kEmptyGroup + 1);
        }
        return;
    }
    if (wildcard && query.size() == 1) {
        addGroups(0, WordList::kEmptyGroup);  // a digraph may stand for its one character
        return;
    }
    // The stored word has the query word's first byte, and its length, or at least its length
    // for a wildcard word.
    const std::size_t first = WordList::Group(static_cast<std::uint8_t>(query[0]), query.size());
    const std::size_t end =
        wildcard
            ? WordList::Group(static_cast<std::uint8_t>(query[0]), WordList::kLengthGroups - 1) + 1
            : first + 1;
    addGroups(first, end);
}

void SearchEngine::ScanDictionaries(const std::vector<std::string>& words) {
    const bool indexed = IsWordIndexedModule();
    const FindMode mode = session_->Mode();
    const bool byWords =
        multiWord_ || mode == FindMode::kAllWordsAnyOrder || mode == FindMode::kAnyWords;
    const std::size_t count = std::min(words.size(), kColumns);
    bool endScan = false;
    // A stored word can match a query word only when it is in one of the word's groups: the
    // words of the groups are matched in stored order, which is the order of the codes in the
    // table.
    std::vector<std::uint32_t> candidates;
    const auto inStoredOrder = [&] {
        std::sort(candidates.begin(), candidates.end());
        candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    };
    for (int k = indexed ? 1 : 0; k < dictionaryCount_ && !endScan; ++k) {
        const ByteSpan data = dictionaryData_[static_cast<std::size_t>(k)];
        const WordList& list = Words(k);
        const auto wordAt = [&](std::uint32_t w) {
            return data.subspan(list.words[w].start, list.words[w].length);
        };
        if (byWords) {
            // Each query word fills a column of its own.
            for (std::size_t i = 0; i < count; ++i) {
                candidates.clear();
                AddCandidates(list, words[i], queryWildcards_[i], candidates);
                inStoredOrder();
                for (const std::uint32_t w : candidates) {
                    if (QueryWordMatches(wordAt(w), words[i], queryWildcards_[i])) {
                        AddCodeToColumn(i, list.words[w].code);
                        wordFound_[i] = true;
                    }
                }
            }
            continue;
        }
        candidates.clear();
        for (std::size_t i = 0; i < count; ++i) {
            AddCandidates(list, words[i], queryWildcards_[i], candidates);
        }
        inStoredOrder();
        for (std::size_t c = 0; c < candidates.size() && !endScan; ++c) {
            MatchAtWordStart(wordAt(candidates[c]), list.words[candidates[c]].code, words, endScan);
        }
    }
}

const SearchEngine::WordList& SearchEngine::Words(int k) const {
    const auto index = static_cast<std::size_t>(k);
    std::optional<WordList>& cached = wordLists_[index];
    if (cached) {
        return *cached;
    }
    WordList& words = cached.emplace();
    std::vector<StoredWord>& list = words.words;
    const ByteSpan data = dictionaryData_[index];
    const auto add = [&](std::size_t start, std::size_t end, std::uint32_t code) {
        list.push_back(StoredWord{static_cast<std::uint32_t>(start),
                                  static_cast<std::uint32_t>(end - start), code});
    };
    std::uint32_t code = k == 0 ? word_index::FirstScannedCount(mode256_) : firstCodes_[index] - 1;
    const bool indexed = IsWordIndexedModule();
    if (indexed) {
        // NUL-terminated words, numbered up by one.
        std::size_t start = 0;
        while (start < data.size() && code < 0xFFFF) {
            const void* end = std::memchr(data.data() + start, 0, data.size() - start);
            const std::size_t stop =
                end == nullptr
                    ? data.size()
                    : static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - data.data());
            add(start, stop, ++code);
            start = stop + 1;
        }
    } else {
        std::size_t pos = 0;
        while (pos < data.size() && (data[pos] & word_index::kWordStartBit) == 0) {
            ++pos;
        }
        while (pos < data.size()) {
            std::size_t end = pos + 1;
            while (end < data.size() && data[end] != 0 &&
                   (data[end] & word_index::kWordStartBit) == 0) {
                ++end;
            }
            code = NextCode(code);
            if (code > 0xFFFF) {
                break;
            }
            add(pos, end, code);
            pos = end;
            while (pos < data.size() && (data[pos] & word_index::kWordStartBit) == 0) {
                ++pos;
            }
        }
    }

    // The groups, by counting: each keeps stored order.
    const auto group = [&](const StoredWord& word) {
        return word.length == 0 ? WordList::kEmptyGroup
                                : WordList::Group(data[word.start], word.length);
    };
    for (const StoredWord& word : list) {
        ++words.groupStart[group(word) + 1];
    }
    for (std::size_t n = 1; n < words.groupStart.size(); ++n) {
        words.groupStart[n] += words.groupStart[n - 1];
    }
    words.byGroup.resize(list.size());
    std::vector<std::uint32_t> next(words.groupStart.begin(), words.groupStart.end() - 1);
    for (std::size_t w = 0; w < list.size(); ++w) {
        words.byGroup[next[group(list[w])]++] = static_cast<std::uint32_t>(w);
    }

    // Scanned dictionaries find the word of a code for every word they write.
    if (!indexed && !list.empty()) {
        words.firstCode = list.front().code;
        words.wordStarts.assign(list.back().code - words.firstCode + 1, 0);
        for (const StoredWord& word : list) {
            words.wordStarts[word.code - words.firstCode] = word.start + 1;
        }
    }
    return words;
}

bool SearchEngine::PrepareQuery() {
    queryPrepared_ = false;
    codeTable_ = {};
    wordFound_ = {};
    preparedCount_ = 0;
    queryWordCount_ = 0;
    if (session_ == nullptr || dictionaryCount_ == 0) {
        return false;
    }
    SearchSession& session = *session_;
    std::string& findText = session.MutableFindText();
    SqueezeBlanks(findText);
    const int fontKind =
        document_.UsesGreekFont() ? kGreekFont : (document_.UsesHebrewFont() ? kHebrewFont : 1);
    const bool originalScript = fontKind == kGreekFont || fontKind == kHebrewFont;
    const bool morphological = session.OrigLangOption() == OrigLangSearch::kMorphological;
    if (originalScript && !morphological) {
        StripDiacritics(findText, fontKind);
    }
    const FindMode mode = session.Mode();
    const bool hasBlank = findText.find(' ') != std::string::npos;
    exactSingleWord_ = mode == FindMode::kExact && !hasBlank;
    multiWord_ = hasBlank && mode != FindMode::kAllWordsAnyOrder && mode != FindMode::kAnyWords &&
                 !morphological;
    const bool byWords =
        multiWord_ || mode == FindMode::kAllWordsAnyOrder || mode == FindMode::kAnyWords;

    const bool indexed = IsWordIndexedModule();
    const int passes = mode == FindMode::kExact ? 1 : 4;
    bool leadingWildcard = false;
    std::vector<std::vector<std::string>> tried;
    for (int pass = 0; pass < passes; ++pass) {
        session.SplitCopy() = findText;
        session.SplitQueryWords(0);
        leadingWildcard = leadingWildcard || session.HasLeadingWildcard();
        queryWordCount_ = session.WordCount();
        queryWildcards_.assign(queryWordCount_, false);
        std::vector<std::string> words;
        for (std::size_t i = 0; i < queryWordCount_; ++i) {
            std::string word(session.Word(i));
            queryWildcards_[i] = session.IsWildcard(i);
            if (!originalScript && pass > 0) {
                if (pass == 3) {
                    ToUpperString(word);
                } else {
                    ToLowerString(word);
                    if (pass == 1 && !word.empty()) {
                        word[0] = ToUpperChar(word[0]);
                    }
                }
            }
            words.push_back(indexed ? word : EncodeQueryWord(word));
        }
        // A pass that spells the query as an earlier one finds nothing new.
        if (std::find(tried.begin(), tried.end(), words) != tried.end()) {
            continue;
        }
        tried.push_back(words);
        ScanDictionaries(words);
        if (exactSingleWord_ && codeTable_[0][0] != 0 && !queryWildcards_.empty() &&
            !queryWildcards_[0]) {
            break;
        }
    }
    wildcardInQuery_ =
        std::find(queryWildcards_.begin(), queryWildcards_.end(), true) != queryWildcards_.end();
    IndexQueryCodes();

    // The prepared count: the rows of column 0 filled, or for queries by words at least the
    // number of words.
    for (std::size_t row = 0; row < kRows; ++row) {
        if (codeTable_[row][0] != 0) {
            preparedCount_ = static_cast<std::uint32_t>(row + 1);
        }
    }
    bool partlyMissing = false;
    if (byWords) {
        preparedCount_ = std::max<std::uint32_t>(
            preparedCount_,
            static_cast<std::uint32_t>(std::min<std::size_t>(queryWordCount_, kMaxPreparedCount)));
        for (std::size_t i = 0; i < queryWordCount_; ++i) {
            if (!wordFound_[i]) {
                preparedCount_ = 0;
                partlyMissing = true;
            }
        }
    }
    if (preparedCount_ != 0 && !leadingWildcard) {
        queryPrepared_ = true;
        return true;
    }
    preparedCount_ = leadingWildcard ? 0 : preparedCount_;
    if (reportErrors_ && !indexed) {
        if (leadingWildcard) {
            ShowSearchMessage(kWildcardText, findText, kSearchCaption);
        } else if (partlyMissing) {
            ShowSearchMessage(kPartlyMissingText, findText, kSearchCaption);
        } else {
            CloseProgressDialog();
            ShowSearchMessage(kMissingText, findText, kSearchCaption);
        }
    }
    return false;
}

void SearchEngine::IndexQueryCodes() {
    std::array<QueryCodeSet::Entry, kRows * kColumns + 1> entries{};
    std::size_t count = 0;
    // Code 0 stands in every column that has an empty place.
    QueryCodeSet::Entry& empty = entries[count++];
    for (std::size_t column = 0; column < kColumns; ++column) {
        for (std::size_t row = 0; row < kRows; ++row) {
            const std::uint32_t code = codeTable_[row][column];
            const auto bit = static_cast<std::uint16_t>(1u << column);
            if (code == 0) {
                empty.columns = static_cast<std::uint16_t>(empty.columns | bit);
            } else {
                entries[count++] = QueryCodeSet::Entry{code, bit};
            }
        }
    }
    queryCodes_.Assign(std::span(entries).first(count), word_index::HasBlankBit(kind_));
    IndexRareWordCodes(std::span(entries).first(count));
}

void SearchEngine::IndexRareWordCodes(std::span<const QueryCodeSet::Entry> entries) {
    rareFirst_ = false;
    neededCodes_.clear();
    const auto need = [&](std::uint32_t code) {
        if (code != 0 &&
            std::find(neededCodes_.begin(), neededCodes_.end(), code) == neededCodes_.end()) {
            neededCodes_.push_back(static_cast<std::uint16_t>(code));
        }
    };
    for (const QueryCodeSet::Entry& entry : entries) {
        need(entry.code);
    }
    const auto pairs = [&] {
        return !neededCodes_.empty() && neededCodes_.size() <= QueryCodeSet::kMaxPairCodes &&
               std::all_of(neededCodes_.begin(), neededCodes_.end(),
                           [](std::uint16_t code) { return code >= word_index::kCode128; });
    };
    neededAsPairs_ = pairs();
    const std::size_t words = std::min(queryWordCount_, kColumns);
    if (plainScan_ || !multiWord_ || words < 2) {
        return;
    }
    // The builders number a dictionary's words most frequent first, so the word whose lowest
    // code is the highest is likely the rarest. Which word is taken changes only the time.
    std::size_t rare = kColumns;
    std::uint32_t rareCode = 0;
    for (std::size_t column = 0; column < words; ++column) {
        std::uint32_t lowest = 0;
        for (std::size_t row = 0; row < kRows; ++row) {
            const std::uint32_t code = codeTable_[row][column];
            if (code != 0 && (lowest == 0 || code < lowest)) {
                lowest = code;
            }
        }
        if (lowest != 0 && lowest > rareCode) {
            rare = column;
            rareCode = lowest;
        }
    }
    if (rare == kColumns) {
        return;
    }
    // Every code that stands for the word, code 0 among them where its column has an empty place.
    const auto bit = static_cast<std::uint16_t>(1u << rare);
    std::array<QueryCodeSet::Entry, kRows * kColumns + 1> rareEntries{};
    std::size_t count = 0;
    neededCodes_.clear();
    for (const QueryCodeSet::Entry& entry : entries) {
        if ((entry.columns & bit) != 0) {
            rareEntries[count++] = QueryCodeSet::Entry{entry.code, bit};
            need(entry.code);
        }
    }
    neededAsPairs_ = pairs();
    rareCodes_.Assign(std::span(rareEntries).first(count), word_index::HasBlankBit(kind_));
    rareFirst_ = true;
}

// ---- Matching -----------------------------------------------------------------------------------

void SearchEngine::ClearPositions() {
    hasPosition_ = {};
    lastPosition_ = {};
    lastVerseCount_ = {};
}

bool SearchEngine::AdjacencyHolds(std::size_t wordCount) const {
    for (std::size_t i = 0; i + 1 < wordCount && i + 1 < kColumns; ++i) {
        if (lastVerseCount_[i] != lastVerseCount_[i + 1]) {
            continue;
        }
        if (lastPosition_[i + 1] <= lastPosition_[i] ||
            lastPosition_[i + 1] - lastPosition_[i] > kMaxAdjacency) {
            return false;
        }
    }
    return true;
}

bool SearchEngine::CodeIsHit(std::uint32_t code, std::size_t position, std::size_t verseCount,
                             std::size_t& firstMatch, bool& firstSet) {
    // A code that is in no place of the table matches nothing and changes nothing.
    if (!queryCodes_.Contains(code)) {
        return false;
    }
    if (exactSingleWord_) {
        if (!wildcardInQuery_) {
            return code == codeTable_[0][0];
        }
        for (std::size_t row = 0; row < preparedCount_ && row < kRows; ++row) {
            if (codeTable_[row][0] == code) {
                return true;
            }
        }
        return false;
    }
    const std::uint16_t columns = queryCodes_.Columns(code);
    const bool matched = columns != 0;
    for (std::size_t column = 0; column < kColumns; ++column) {
        if ((columns >> column & 1) == 0) {
            continue;
        }
        hasPosition_[column] = true;
        lastPosition_[column] = position;
        lastVerseCount_[column] = verseCount;
        if (!firstSet) {
            firstMatch = position;
            firstSet = true;
        }
    }
    const FindMode mode = session_->Mode();
    if (!multiWord_ && mode != FindMode::kAllWordsAnyOrder) {
        return matched;
    }
    if (!matched) {
        return false;
    }
    const std::size_t words = std::min(queryWordCount_, kColumns);
    for (std::size_t i = 0; i < words; ++i) {
        if (!hasPosition_[i]) {
            return false;
        }
    }
    return !multiWord_ || AdjacencyHolds(words);
}

WordMatch SearchEngine::MatchHere(std::size_t position, std::size_t firstMatch,
                                  std::size_t marker) const {
    return WordMatch{position, firstMatch, marker, current_.book, current_.chapter, current_.verse};
}

void SearchEngine::BeginMatching() {
    ClearPositions();
    scan_ = VerseScan{};
}

void SearchEngine::StartVerse() {
    ++scan_.verses;
    if (session_->Mode() == FindMode::kAllWordsAnyOrder) {
        const std::size_t window = std::max<std::uint16_t>(session_->VerseRange(), 1);
        for (std::size_t i = 0; i < kColumns; ++i) {
            if (hasPosition_[i] && lastVerseCount_[i] + window < scan_.verses + 1) {
                hasPosition_[i] = false;
            }
        }
    } else {
        ClearPositions();
    }
    scan_.position = 0;
    scan_.firstSet = false;
    scan_.verseMatched = false;
    scan_.inVerses = true;
}

bool SearchEngine::VerseCodeIsHit(std::uint32_t code, std::size_t at, bool oneHitPerVerse,
                                  std::size_t& firstAt) {
    if (scan_.verseMatched) {
        return false;
    }
    ++scan_.position;
    const bool wasSet = scan_.firstSet;
    const bool hit =
        CodeIsHit(code, scan_.position, scan_.verses, scan_.firstMatch, scan_.firstSet);
    if (scan_.firstSet && !wasSet) {
        scan_.firstMatchAt = at;
    }
    if (!hit) {
        return false;
    }
    firstAt = scan_.firstSet ? scan_.firstMatchAt : at;
    if (oneHitPerVerse) {
        scan_.verseMatched = true;
    } else {
        ClearPositions();  // the hit uses up the positions of its words
        scan_.firstSet = false;
    }
    return true;
}

bool SearchEngine::SearchVerseRecord(int mode, ByteSpan record, WordMatchSink& sink) {
    if (hitCount_ > kHitLimit && !ResultsDocumentOn()) {
        return false;
    }
    if (!queryPrepared_ || preparedCount_ == 0 || session_ == nullptr) {
        return true;
    }
    BeginMatching();
    // Codes before the search start (mode 8) and, as in word-indexed records, the verses of books
    // outside the search's range are passed over: a record may hold the end of one book and the
    // start of the next.
    const auto passedOver = [&] {
        if (mode == kModeNextHit) {
            return CompareReferences(current_, searchStart_) < 0;
        }
        return current_.book != 0 && current_.book <= kLastPrunedBook &&
               (current_.book < session_->CurrentFirstBook() ||
                current_.book > session_->CurrentLastBook());
    };
    // Every hit needs one of a few codes. Where they can be looked for as pairs of bytes, a
    // record without one holds no hit (of its scan only the verse it ends in would stay), and
    // outside "All Words Any Order", where a scan keeps nothing of a verse past its end, the
    // verses before that of the next place with one are passed over.
    const bool pairs = !plainScan_ && !mode256_ && neededAsPairs_;
    const bool byPairs = pairs && session_->Mode() != FindMode::kAllWordsAnyOrder;
    if (pairs && QueryCodeSet::FindTwoByteCode(record, 0, neededCodes_) == record.size()) {
        if (const auto last = LastScannedMarker(record)) {
            EnterScannedVerse(record, QueryCodeSet::ScannedCandidate{0, 1, *last, 0});
        }
        return true;
    }
    std::size_t marker = WordMatch::kNoMarker;
    if (byPairs && !multiWord_) {
        return SearchVerseRecordByPairs(record, sink, passedOver);
    }
    ByteReader in(record);
    while (in.Remaining() > 0) {
        // The codes before the next possible match are passed over, and the verse markers among
        // them: of the verses they open only the last one stays, and in a verse the codes only
        // count.
        QueryCodeSet::ScannedCandidate next =
            queryCodes_.NextScannedCandidate(record, in.Position(), mode256_);
        while (next.markers > 0) {
            std::size_t from = EnterScannedVerse(record, next);
            marker = next.lastMarker;
            if (byPairs) {
                // The verse of the next place with a needed code begins at the last marker
                // before it (the one just met, or a later one); a scan from there may meet more
                // markers before its first candidate when the place starts no code.
                const std::size_t place = QueryCodeSet::FindTwoByteCode(record, from, neededCodes_);
                const std::size_t opened = next.lastMarker;
                const auto last = LastScannedMarker(record.subspan(opened, place - opened));
                if (!last || *last == 0) {
                    break;
                }
                from = EnterScannedVerse(record,
                                         QueryCodeSet::ScannedCandidate{0, 1, opened + *last, 0});
                marker = opened + *last;
                next = queryCodes_.NextScannedCandidate(record, from, mode256_);
                continue;
            }
            // A phrase is found only in a verse that holds its rarest word: the verses before
            // the next that may hold it are passed over whole, and the scan of every code
            // starts again at the start of that verse, as it would stand there.
            if (rareFirst_) {
                const QueryCodeSet::ScannedCandidate rare =
                    rareCodes_.NextScannedCandidate(record, from, mode256_);
                if (rare.markers > 0) {
                    from = EnterScannedVerse(record, rare);
                    marker = rare.lastMarker;
                    next = queryCodes_.NextScannedCandidate(record, from, mode256_);
                }
            }
            break;
        }
        if (!scan_.verseMatched && !passedOver()) {
            scan_.position += next.codes;
        }
        const std::size_t at = next.at;
        in.Seek(at);
        const auto item = word_index::ReadScannedItem(in, mode256_);
        if (!item) {
            break;
        }
        const std::uint32_t code = item->code;
        if (passedOver()) {
            continue;
        }
        std::size_t firstAt = at;
        if (!VerseCodeIsHit(code, at, true, firstAt)) {
            continue;
        }
        if (!sink.OnMatch(MatchHere(at, firstAt, marker))) {
            return false;
        }
    }
    return true;
}

bool SearchEngine::SearchVerseRecordByPairs(ByteSpan record, WordMatchSink& sink,
                                            const std::function<bool()>& passedOver) {
    // Each needed code is a hit by itself, so only the places holding one are looked at: the
    // items are read from the last marker before a place (or from where the last place's code
    // ended) up to it, which says whether it starts a code and which verse it lies in.
    std::size_t marker = WordMatch::kNoMarker;
    std::size_t pos = 0;
    const auto enter = [&](std::size_t at) {
        EnterScannedVerse(record, QueryCodeSet::ScannedCandidate{0, 1, at, 0});
        marker = at;
    };
    while (true) {
        const std::size_t place = QueryCodeSet::FindTwoByteCode(record, pos, neededCodes_);
        if (const auto last = LastScannedMarker(record.subspan(pos, place - pos))) {
            enter(pos + *last);
            pos += *last + word_index::VerseMarker::kSize;
        }
        if (place == record.size()) {
            return true;
        }
        while (pos < place) {
            if (record[pos] != word_index::VerseMarker::kLead) {
                pos += word_index::ScannedCodeLength(record[pos], false);
            } else if (record.size() - pos < word_index::VerseMarker::kSize) {
                return true;  // a marker cut short ends the text
            } else {
                enter(pos);  // it runs past the place
                pos += word_index::VerseMarker::kSize;
            }
        }
        if (pos != place) {
            continue;  // the place starts no code
        }
        pos = place + 2;
        const auto code = static_cast<std::uint32_t>(record[place] << 8 | record[place + 1]);
        std::size_t firstAt = place;
        if (passedOver() || !VerseCodeIsHit(code, place, true, firstAt)) {
            continue;
        }
        if (!sink.OnMatch(MatchHere(place, firstAt, marker))) {
            return false;
        }
    }
}

std::size_t SearchEngine::EnterIndexedVerse(ByteSpan record, const QueryCodeSet::Candidate& next) {
    ByteReader markerIn(record, next.lastMarker * word_index::kUnitSize);
    const auto opened = word_index::ReadIndexedItem(markerIn);
    current_ = Reference{opened->book, opened->chapter, opened->verse};
    scan_.verses += next.markers - 1;
    StartVerse();
    return markerIn.Position() / word_index::kUnitSize;
}

std::size_t SearchEngine::EnterScannedVerse(ByteSpan record,
                                            const QueryCodeSet::ScannedCandidate& next) {
    ByteReader markerIn(record, next.lastMarker);
    const auto opened = word_index::ReadScannedItem(markerIn, mode256_);
    current_ = Reference{opened->verse.book, opened->verse.chapter, opened->verse.verse};
    scan_.verses += next.markers - 1;
    StartVerse();
    return markerIn.Position();
}

bool SearchEngine::SearchDocumentRecord(int, ByteSpan record, WordMatchSink& sink) {
    if (hitCount_ >= kHitLimit && !ResultsDocumentOn()) {
        return false;
    }
    if (!queryPrepared_ || preparedCount_ == 0 || session_ == nullptr) {
        return true;
    }
    const bool blankBit = word_index::HasBlankBit(kind_);
    // Words found in a verse window make one hit a verse; other queries list every match.
    const bool oneHitPerVerse = session_->Mode() == FindMode::kAllWordsAnyOrder;
    if (!scan_.inVerses) {
        ClearPositions();  // text without verses is matched record by record
    } else if (scan_.firstSet) {
        scan_.firstMatchAt = WordMatch::kEarlier;
    }
    std::size_t firstMatch = 0;
    bool firstSet = false;
    // The verses of books outside the range are passed over up to the next marker: a Bible may
    // hold the deuterocanonical books between the testaments, so a book past the range can be
    // followed by one inside it in the same record.
    const auto bookPassedOver = [&] {
        return verseNavigable_ && current_.book != 0 && current_.book <= kLastPrunedBook &&
               (current_.book < session_->CurrentFirstBook() ||
                current_.book > session_->CurrentLastBook());
    };
    // Only "All Words Any Order" counts the verses passed over (for its verse window): other
    // queries find their candidates by the places of their codes.
    const bool byPlaces = !plainScan_ && !oneHitPerVerse;
    const auto nextCandidate = [&](const QueryCodeSet& codes, std::size_t from) {
        return byPlaces && codes.ComparesCodes() ? codes.NextPlace(record, from)
                                                 : codes.NextCandidate(record, from);
    };
    std::size_t marker = WordMatch::kNoMarker;
    ByteReader in(record);
    while (true) {
        // Positions are unit indexes from the start of the record. The codes before the next
        // possible match are passed over, and the verse markers among them: of the verses they
        // open only the last one stays, and in a verse the codes only count.
        std::size_t from = in.Position() / word_index::kUnitSize;
        QueryCodeSet::Candidate next = nextCandidate(queryCodes_, from);
        if (next.markers > 0) {
            from = EnterIndexedVerse(record, next);
            marker = next.lastMarker;
            // Verses without the rarest word of a phrase are passed over whole (as in
            // compression 5).
            if (rareFirst_) {
                const QueryCodeSet::Candidate rare = nextCandidate(rareCodes_, from);
                if (rare.markers > 0) {
                    from = EnterIndexedVerse(record, rare);
                    marker = rare.lastMarker;
                    next = nextCandidate(queryCodes_, from);
                }
            }
        }
        if (scan_.inVerses && !scan_.verseMatched && !bookPassedOver()) {
            scan_.position += next.at - from;
        }
        // The candidate is a code, never a marker: its unit only is read.
        const std::size_t i = next.at;
        in.Seek(i * word_index::kUnitSize);
        const std::uint16_t unit = in.U16();
        if (in.Failed()) {
            break;
        }
        if (bookPassedOver()) {
            continue;
        }
        const std::uint32_t code = word_index::IndexedItem{unit}.Code(blankBit);
        if (scan_.inVerses) {
            std::size_t firstAt = i;
            if (!VerseCodeIsHit(code, i, oneHitPerVerse, firstAt)) {
                continue;
            }
            if (!sink.OnMatch(MatchHere(i, firstAt, marker))) {
                return false;
            }
            continue;
        }
        // Positions count from the start of the record.
        const bool wasSet = firstSet;
        if (!CodeIsHit(code, i, 0, firstMatch, firstSet)) {
            continue;
        }
        const WordMatch match = MatchHere(i, firstSet || wasSet ? firstMatch : i, marker);
        // A hit uses up the positions of its words.
        ClearPositions();
        firstSet = false;
        if (!sink.OnMatch(match)) {
            return false;
        }
    }
    return true;
}

}  // namespace kel
