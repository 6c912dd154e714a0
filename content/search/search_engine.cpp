// The search engine's dictionaries, words and chapter index.
#include "content/search/search_engine.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "content/search/search_progress_sink.h"
#include "store/canon.h"
#include "store/module_document.h"
#include "store/roles/reader_folders.h"
#include "store/roles/reporter.h"

namespace kel {
namespace {

// The two halves enclose the download address that ReportUnknownKind puts between them, so the
// blank at the end of the first half and at the start of the second belongs to the sentence.
constexpr std::string_view kUpgradeDatabaseText =
    "To read this book you must first upgrade this database. Please go to ";
constexpr std::string_view kUpgradeDatabaseEnd = " to download the latest edition of this book.";
constexpr std::string_view kUpgradeReaderText =
    "To read this book you must first upgrade your Kelvorander application. Please go to ";
constexpr std::string_view kUpgradeReaderEnd = " to download and install our latest reader.";
constexpr std::string_view kInvalidDictionaryHeader = "invalid header on dictionary";

namespace word_index = format::word_index;
using word_index::kCode128;
using word_index::kCode128Replacement;
using word_index::kMaxCode;
using word_index::kStart256;
using word_index::kWordStartBit;

// A first dictionary record shorter than this is refused before its header is parsed.
constexpr std::size_t kMinFirstRecord = 5;
// Chapter index entries of books up to this one name the book range.
constexpr std::uint8_t kLastRealBook = ChapterIndexEntry::kNotABook - 1;

// Asked with a word's first character once the word-start offset is taken off. Blank and '<' are
// not in the set because DecodeScannedWord settles those two before it asks.
bool IsPunctuationStart(char c) {
    return std::string_view(".,;:\"()?'-![]`{}").find(c) != std::string_view::npos;
}

}  // namespace

// ---- TextOutput ---------------------------------------------------------------------------------

// ---- Construction -------------------------------------------------------------------------------

SearchEngine::SearchEngine(ModuleDocument& document, SearchEngines* maker)
    : document_(document), maker_(maker) {
    // No verse owner has been set yet, so Owner() gives the one of the document's services here.
    verseRef_.SetOwner(Owner());
    ResetDecodeState();
}

void SearchEngine::SetVerseOwner(VerseRefOwner* owner) {
    verseOwner_ = owner;
    // The reference holds its own owner pointer, so it has to be told of each change. A null owner
    // brings back the document's.
    verseRef_.SetOwner(Owner());
}

VerseRefOwner* SearchEngine::Owner() const {
    return verseOwner_ != nullptr ? verseOwner_ : &document_.Services().verseOwner;
}

SearchEngine::~SearchEngine() {
    // The pointer is null for an engine made without a factory and for one whose factory went
    // first.
    if (maker_ != nullptr) {
        maker_->Forget(*this);
    }
}

// ---- SearchEngines ------------------------------------------------------------------------------

SearchEngines::~SearchEngines() {
    // Engines that outlive their factory must not reach it.
    for (const auto& [document, engine] : engines_) {
        engine->maker_ = nullptr;
    }
}

// The map keeps a plain pointer beside the owning one that is returned. A second engine for the
// same document replaces the entry; when the first engine goes later, Forget sees that the entry
// is no longer its own and leaves it.
std::unique_ptr<ModuleSearchEngine> SearchEngines::MakeSearchEngine(ModuleDocument& document) {
    auto engine = std::make_unique<SearchEngine>(document, this);
    engines_[&document] = engine.get();
    return engine;
}

SearchEngine& SearchEngines::EngineOf(ModuleDocument& document) {
    // An entry counts only while the document still holds that same engine. A document given
    // another engine since then gets a new one below.
    if (const auto found = engines_.find(&document);
        found != engines_.end() && document.SearchEngine() == found->second) {
        return *found->second;
    }
    auto made = std::make_unique<SearchEngine>(document, this);
    // The reference is taken before the move, which leaves the unique pointer empty.
    SearchEngine& engine = *made;
    document.SetSearchEngine(std::move(made));
    engines_[&document] = &engine;
    return engine;
}

void SearchEngines::Forget(const SearchEngine& engine) {
    const auto found = engines_.find(&engine.document_);
    // The pointer is compared as well as the document, so that an engine already replaced in the
    // map does not remove the entry of its successor.
    if (found != engines_.end() && found->second == &engine) {
        engines_.erase(found);
    }
}

// Clears what was parsed from a header and the prepared query, but not the record copies, the
// spans into them or the module's identity: those are UnloadDictionaries' part, and
// LoadDictionaries calls the two together. The references and read settings also stay, since the
// caller sets them.
void SearchEngine::ResetDecodeState() {
    noVerseNumbers_ = false;
    firstIndexBook_ = lastIndexBook_ = 0;
    dictionaryCount_ = 0;
    firstCodes_ = {};
    for (auto& words : wordLists_) {
        words.reset();
    }
    chapterIndex_.clear();
    substitutions_.clear();
    digraphs_ = {};
    tableOffset_ = wordStartOffset_ = digraphCount_ = digraphWidth_ = 0;
    kind_ = 0;
    mode256_ = false;
    wordCount_ = 0;
    wordOffsets_ = {};
    ranges_.clear();
    currentRange_ = -1;
    bucketCodes_ = {};
    bucketOffsets_ = {};
    bucketCount_ = 0;
    readOffset_ = endOffset_ = 0;
    verseEnded_ = endOfRecord_ = endOfDocument_ = advanceRecord_ = steppedBack_ = false;
    nextVerse_ = Reference{};
    lastMarker_ = kNoMarker;
    state_ = State::kOk;
    // This refills the count of upgrade messages, so a caller that must keep the count saves it
    // before the call and puts it back afterwards.
    messageAllowance_ = 2;
    stoppedAtLimit_ = false;
    exactSingleWord_ = multiWord_ = false;
    codeTable_ = {};
    // The query code set is built from the code table, so it is rebuilt only after the table has
    // been emptied; otherwise the scans would still look for the old query's codes.
    IndexQueryCodes();
    wordFound_ = {};
    preparedCount_ = 0;
    queryWordCount_ = 0;
    queryWildcards_.clear();
    queryPrepared_ = false;
    wildcardInQuery_ = false;
    // The hit count stays: a search counts its hits across dictionary ranges and, over a list
    // of modules, across modules; each search clears it when it starts.
}

void SearchEngine::SetReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    current_ = Reference{book, chapter, verse};
}

void SearchEngine::SetSecondReference(std::uint16_t book, std::uint16_t chapter,
                                      std::uint16_t verse) {
    second_ = Reference{book, chapter, verse};
}

void SearchEngine::SetReadState(const SearchEngineReadState& state) {
    current_ = Reference{state.book, state.chapter, state.verse};
    second_ = Reference{state.secondBook, state.secondChapter, state.secondVerse};
    // The second read-state byte selects the short-name style of verse numbers.
    fullReference_ = state.readState[1] != 0;
    booksOutOfOrder_ = state.booksOutOfOrder;
    verseNavigable_ = state.verseNavigable;
    // The whole state is kept so that ReadState can hand back the fields the engine does not
    // change, with only the two references replaced.
    readState_ = state;
}

SearchEngineReadState SearchEngine::ReadState() const {
    SearchEngineReadState state = readState_;
    state.book = current_.book;
    state.chapter = current_.chapter;
    state.verse = current_.verse;
    state.secondBook = second_.book;
    state.secondChapter = second_.chapter;
    state.secondVerse = second_.verse;
    return state;
}

bool SearchEngine::IsWordIndexedModule() const { return document_.IsWordIndexed(); }

// ---- Dictionaries -------------------------------------------------------------------------------

bool SearchEngine::LoadDictionaryRecord(std::uint16_t record, int slot,
                                        std::vector<std::uint8_t>& copy) {
    // The bytes are copied out and the slot is released on both paths, so the engine's spans point
    // into its own copy and not into the document's slot. On failure the caller's vector is left
    // as it was.
    const auto bytes = document_.ReadRecord(slot, record);
    if (!bytes || bytes->size() > kMaxRecordSize) {
        document_.ReleaseRecord(slot);
        return false;
    }
    copy.assign(bytes->begin(), bytes->end());
    document_.ReleaseRecord(slot);
    return true;
}

// Works in two stages for a word-indexed module: the base record is parsed for its range table
// only, then everything is reset and the range's own first dictionary is read like that of any
// other module. Other modules go straight to the second stage. From there on a failure unloads
// everything, so no half-loaded set of dictionaries remains.
bool SearchEngine::LoadDictionaries(std::string_view name, std::uint16_t firstRecord,
                                    std::uint32_t index) {
    const bool indexed = IsWordIndexedModule();
    std::uint32_t record = firstRecord;
    int range = -1;
    if (indexed) {
        std::uint16_t offset = 0;
        // The index is looked up in the range table already held, so reading on within the same
        // range costs no record read.
        if (name == identity_ && !ranges_.empty()) {
            range = FindDictionaryRange(index, offset);
            if (range >= 0 && range == currentRange_) {
                return true;
            }
        }
        std::vector<std::uint8_t> base;
        if (!LoadDictionaryRecord(firstRecord, kFirstDictionarySlot, base)) {
            state_ = State::kDictionariesNotLoadable;
            return false;
        }
        // The base record's range table says where the range's own dictionaries lie.
        const std::uint32_t allowance = messageAllowance_;
        const bool parsed = ParseDictionaryHeader(ByteSpan(base)).has_value();
        // The range has to be found before the reset below, which empties the range table.
        range = parsed ? FindDictionaryRange(index, offset) : -1;
        // The parse left wordOffsets_ pointing into the local base record. Unloading clears that
        // span before the record goes out of scope.
        UnloadDictionaries();
        ResetDecodeState();
        messageAllowance_ = allowance;
        if (range < 0) {
            state_ = State::kDictionariesNotLoadable;
            return false;
        }
        // With a first record of 6 and a range offset of 20, the range's dictionary 1 is read from
        // record 26.
        record += offset;
    } else if (name == identity_ && dictionaryCount_ > 0) {
        return true;
    }

    // ResetDecodeState would refill the allowance to 2. Carrying the value across it keeps
    // messages already spent on earlier loads spent.
    const std::uint32_t allowance = messageAllowance_;
    UnloadDictionaries();
    ResetDecodeState();
    messageAllowance_ = allowance;
    // The sum is kept in 32 bits and checked before it is narrowed: record 65000 with an offset of
    // 1000 gives 66000, which as 16 bits would silently become record 464.
    if (record > 0xFFFF ||
        !LoadDictionaryRecord(static_cast<std::uint16_t>(record), kFirstDictionarySlot,
                              dictionaryRecords_[0]) ||
        dictionaryRecords_[0].size() < kMinFirstRecord) {
        UnloadDictionaries();
        state_ = State::kDictionariesNotLoadable;
        return false;
    }
    // For a word-indexed module the parse leaves wordOffsets_ pointing into dictionaryRecords_[0],
    // so that vector must not change until the dictionaries are unloaded.
    const auto headerSize = ParseDictionaryHeader(ByteSpan(dictionaryRecords_[0]));
    if (!headerSize) {
        UnloadDictionaries();
        state_ = State::kDictionariesNotLoadable;
        return false;
    }
    dictionaryData_[0] = ByteSpan(dictionaryRecords_[0]).subspan(*headerSize);

    // Dictionaries 2 to 5 follow record d; record 4 is passed over.
    std::uint32_t next = word_index::NextDictionaryRecord(record);
    // k counts the records visited and loaded the dictionaries kept; they part when a dictionary
    // without codes is met. With three dictionaries of which the second is empty, k = 1 and k = 2
    // both read into index 1, and the final count is 2.
    int loaded = 1;
    // The number of records to visit is fixed here because dictionaryCount_ shrinks inside the
    // loop.
    const int wanted = dictionaryCount_;
    for (int k = 1; k < wanted; ++k, ++next) {
        std::vector<std::uint8_t>& copy = dictionaryRecords_[static_cast<std::size_t>(loaded)];
        if (next > 0xFFFF || !LoadDictionaryRecord(static_cast<std::uint16_t>(next),
                                                   kFirstDictionarySlot + loaded, copy)) {
            UnloadDictionaries();
            state_ = State::kDictionariesNotLoadable;
            return false;
        }
        const auto first = word_index::FurtherFirstCode(ByteSpan(copy));
        if (!first) {
            // A bad header on dictionary 2 (k = 1) fails without a message. From k = 2 on the text
            // ends in the dictionary's number counted from 1, so k = 2 gives "invalid header on
            // dictionary3".
            if (k >= 2) {
                const std::string text =
                    std::string(kInvalidDictionaryHeader) + std::to_string(k + 1);
                if (progress_ != nullptr) {
                    progress_->ShowMessage(text, "", "");
                } else {
                    document_.Services().reporter.ShowMessageBox(text, "");
                }
            }
            UnloadDictionaries();
            state_ = State::kDictionariesNotLoadable;
            return false;
        }
        if (*first == 0 || *first == 0xFFFF) {
            // A dictionary without codes: it does not count, and the next one takes its place.
            copy.clear();
            --dictionaryCount_;
            continue;
        }
        // ChooseDictionary compares codes with these values. The entry of dictionary 1 stays 0, as
        // the reset left it.
        firstCodes_[static_cast<std::size_t>(loaded)] = *first;
        dictionaryData_[static_cast<std::size_t>(loaded)] =
            ByteSpan(copy).subspan(word_index::kFurtherWords);
        ++loaded;
    }
    dictionaryCount_ = loaded;

    // Word-indexed dictionaries find their words through the offset table and need no scan start
    // points.
    if (!indexed) {
        BuildBucketTable(kBucketCount, kBucketStep);
    }
    // The name is recorded only at the end of a complete load. The failures above leave it empty
    // through UnloadDictionaries, so the next call for the module loads again instead of taking
    // the shortcut.
    identity_ = std::string(name);
    currentRange_ = range;
    return true;
}

// The spans and word lists are dropped together with the records they were made from, as a span
// would otherwise outlive its bytes. What the header gave, such as the range table, the chapter
// index and the kind, stays until ResetDecodeState.
void SearchEngine::UnloadDictionaries() {
    for (int slot = kTextSlot; slot < kFirstDictionarySlot + kMaxDictionaries; ++slot) {
        document_.ReleaseRecord(slot);
    }
    for (std::size_t k = 0; k < kMaxDictionaries; ++k) {
        dictionaryRecords_[k].clear();
        dictionaryData_[k] = {};
        wordLists_[k].reset();
    }
    dictionaryCount_ = 0;
    wordOffsets_ = {};
    textRecord_.clear();
    recordLoaded_ = false;
    endOfRecord_ = false;
    identity_.clear();
    readOffset_ = endOffset_ = 0;
}

void SearchEngine::ReportUnknownKind(std::uint8_t kind) {
    if (messageAllowance_ == 0) {
        return;
    }
    // The allowance is spent before the message is shown and whichever way it is shown.
    --messageAllowance_;
    const std::string address = document_.Services().folders.DownloadAddress();
    const std::string text =
        kind < 10 ? std::string(kUpgradeDatabaseText) + address + std::string(kUpgradeDatabaseEnd)
                  : std::string(kUpgradeReaderText) + address + std::string(kUpgradeReaderEnd);
    if (progress_ != nullptr) {
        progress_->ShowMessage(text, "", "");
    } else {
        document_.Services().reporter.ShowMessage(0, text, "");
    }
}

// The header is read into a local and checked in full before any of its fields reach the engine,
// so a refused record changes at most the message allowance. For a word-indexed module the engine
// keeps a span into the record, which must therefore outlive the parse or be followed by
// UnloadDictionaries.
std::optional<std::size_t> SearchEngine::ParseDictionaryHeader(ByteSpan record) {
    using Header = word_index::DictionaryHeader;
    if (record.size() > kMaxRecordSize) {
        return std::nullopt;
    }
    ByteReader in(record);
    Header h = Header::ReadLead(in);
    if (in.Failed()) {
        return std::nullopt;
    }
    if (!word_index::IsKnownKind(h.kind)) {
        ReportUnknownKind(h.kind);
        return std::nullopt;
    }
    const bool indexed = IsWordIndexedModule();
    if ((word_index::IsIndexedOnlyKind(h.kind) && !indexed) || h.zero != 0 ||
        h.dictionaryCount < 1 || h.dictionaryCount > kMaxDictionaries) {
        return std::nullopt;
    }
    h.ReadRest(in, indexed);
    // The word data: compression 5 its word stream; compression 8 the word offset table, from
    // whose start the offsets of dictionary 1 count, and the words behind it.
    const std::size_t wordData = in.Position();
    // The table has two bytes for each word. A record too short for it is caught by the Failed
    // check that follows.
    const ByteSpan offsets = indexed ? in.Bytes(2u * h.wordCount) : ByteSpan();
    // The size check on the digraphs is what keeps the copy further down inside the fixed array
    // digraphs_.
    if (in.Failed() || h.digraphs.size() > kDigraphTableSize ||
        (h.digraphCount > 0 && h.digraphWidth != Header::kDigraphWidth) ||
        h.mark != Header::kMark || h.ranges.size() > kMaxRanges) {
        return std::nullopt;
    }

    kind_ = h.kind;
    mode256_ = word_index::Is256Mode(h.kind);
    dictionaryCount_ = h.dictionaryCount;
    chapterIndex_ = std::move(h.chapterIndex);
    tableOffset_ = h.tableOffset;
    wordStartOffset_ = h.wordStartOffset;
    noVerseNumbers_ = h.noVerseNumbers == Header::kNoVerseNumbers;
    substitutions_ = std::move(h.substitutions);
    // The table starts as the identity because the reset does not touch it; without this, pairs of
    // a module loaded earlier would still apply.
    for (std::size_t c = 0; c < shownCharacters_.size(); ++c) {
        shownCharacters_[c] = static_cast<std::uint8_t>(c);
    }
    // The pairs are applied from last to first so that the first pair wins when a stored character
    // occurs twice: with 65 to 66 followed by 65 to 67, the entry is set to 67 and then to 66.
    for (auto pair = substitutions_.rbegin(); pair != substitutions_.rend(); ++pair) {
        shownCharacters_[pair->first] = pair->second;
    }
    digraphCount_ = h.digraphCount;
    digraphWidth_ = h.digraphWidth;
    // A table shorter than the array leaves zeros behind it and not the digraphs of an earlier
    // header.
    digraphs_ = {};
    std::copy(h.digraphs.begin(), h.digraphs.end(), digraphs_.begin());
    ranges_ = std::move(h.ranges);
    wordCount_ = h.wordCount;
    wordOffsets_ = offsets;
    // Both bounds are 0 after a reset, which means that no range has been set yet.
    if (firstIndexBook_ == 0 || lastIndexBook_ == 0) {
        SetBookRangeFromIndex();
    }
    return wordData;
}

// Both ends of a range belong to it. When no range holds the index, recordOffset is left
// untouched, so the caller has to look at the result first.
int SearchEngine::FindDictionaryRange(std::uint32_t index, std::uint16_t& recordOffset) const {
    for (std::size_t r = 0; r < ranges_.size(); ++r) {
        if (ranges_[r].firstIndex <= index && index <= ranges_[r].lastIndex) {
            recordOffset = ranges_[r].recordOffset;
            return static_cast<int>(r);
        }
    }
    return -1;
}

std::uint32_t SearchEngine::NextCode(std::uint32_t count) const {
    return word_index::NextScannedCode(count, mode256_);
}

// Walks the word starts of dictionary 1, numbering them as it goes, and notes one whenever the
// code reaches a threshold. The gap between thresholds grows by one step after every fourth entry:
// with a step of 40, entries fall due 40, 80, 120, 160 and 200 codes after the start, then at 280,
// 360, 440 and 520, then at 640, leaving aside the jump at kCode128.
void SearchEngine::BuildBucketTable(std::size_t count, std::uint32_t step) {
    bucketCount_ = 0;
    const ByteSpan data = dictionaryData_[0];
    const std::uint32_t start = word_index::FirstScannedCount(mode256_);
    std::uint32_t code = start;
    std::uint32_t threshold = start + step;
    std::uint32_t multiplier = 1;
    const std::size_t limit = std::min(count, kBucketCount);
    for (std::size_t pos = 0; pos < data.size() && code <= kMaxCode; ++pos) {
        if ((data[pos] & kWordStartBit) == 0) {
            continue;
        }
        // The position is kept in 16 bits, so word starts beyond 65535 get no entry.
        if (bucketCount_ < limit && code >= threshold && pos <= 0xFFFF) {
            // The code noted is the count before the word at pos is numbered. A walk that starts
            // from an entry must therefore step the count at that word before it compares, and the
            // entry serves only codes greater than its own.
            bucketCodes_[bucketCount_] = static_cast<std::uint16_t>(code);
            bucketOffsets_[bucketCount_] = static_cast<std::uint16_t>(pos);
            ++bucketCount_;
            threshold = (threshold + step * multiplier) & 0xFFFF;
            if (bucketCount_ % 4 == 0) {
                ++multiplier;
            }
        }
        const std::uint32_t next = NextCode(code);
        // The numbering passes over kCode128 and goes on at kCode128Replacement. The threshold is
        // moved along with it, so that it does not lag behind the codes and give entries to words
        // lying next to each other.
        if (next == kCode128Replacement && code + 1 == kCode128) {
            threshold = (threshold + kCode128Replacement) & 0xFFFF;
        }
        code = next;
    }
}

// ---- Words --------------------------------------------------------------------------------------

int SearchEngine::ChooseDictionary(std::uint32_t code) const {
    if (dictionaryCount_ <= 1 || code < firstCodes_[1]) {
        return 0;
    }
    for (int k = dictionaryCount_ - 1; k >= 1; --k) {
        if (code >= firstCodes_[static_cast<std::size_t>(k)]) {
            return k;
        }
    }
    return 0;
}

std::optional<std::size_t> SearchEngine::FindWordStart(std::uint16_t code, int& dictionary) const {
    dictionary = ChooseDictionary(code);
    if (!IsWordIndexedModule()) {
        // The words with their codes, which only grow: the walk below finds the same word, from
        // the bucket before it.
        const WordList& list = Words(dictionary);
        // The first test must come first: the subtraction is unsigned and would wrap for a code
        // below the list's first.
        if (code < list.firstCode || code - list.firstCode >= list.wordStarts.size()) {
            return std::nullopt;
        }
        // Entries hold the position plus one, so that 0 can stand for a code without a word while
        // position 0 stays usable.
        const std::uint32_t entry = list.wordStarts[code - list.firstCode];
        if (entry == 0) {
            return std::nullopt;
        }
        return entry - 1u;
    }
    const ByteSpan data = dictionaryData_[static_cast<std::size_t>(dictionary)];
    std::size_t pos = 0;
    std::uint32_t count = 0;
    if (dictionary == 0) {
        count = word_index::FirstScannedCount(mode256_);
        for (std::size_t b = 1; b < bucketCount_; ++b) {
            if (bucketCodes_[b] < code && bucketOffsets_[b] < data.size()) {
                count = bucketCodes_[b];
                pos = bucketOffsets_[b];
            }
        }
    } else {
        // The walk steps the count at each word start before comparing it, so it begins one below
        // the dictionary's first code.
        count = firstCodes_[static_cast<std::size_t>(dictionary)] - 1;
    }
    for (; pos < data.size() && count <= kMaxCode; ++pos) {
        if ((data[pos] & kWordStartBit) == 0) {
            continue;
        }
        count = NextCode(count);
        if (count == code) {
            return pos;
        }
    }
    return std::nullopt;
}

void SearchEngine::AppendStoredChar(std::uint8_t byte, DecodedWord& word) const {
    // Bytes from 1 to digraphCount_ are digraph numbers and give two characters each: byte 3 takes
    // entries 4 and 5 of the table. Any other byte except 0 stands for itself, and 0 adds nothing.
    if (byte >= 1 && byte <= digraphCount_) {
        const std::size_t entry = (byte - 1u) * 2u;
        word.text[word.length++] = static_cast<char>(digraphs_[entry]);
        word.text[word.length++] = static_cast<char>(digraphs_[entry + 1]);
    } else if (byte != 0) {
        word.text[word.length++] = static_cast<char>(byte);
    }
}

// Only works out what the word would add, looking at the end of out without changing it; WriteWord
// then makes the change if there is room. The word's buffer holds the worst case: two characters
// for the first byte, two for each of kMaxWordBytes more, and a closing blank.
bool SearchEngine::DecodeScannedWord(std::uint16_t code, const TextOutput& out,
                                     std::size_t wordNumber, bool punctuationStop, bool dropTags,
                                     DecodedWord& word) const {
    int dictionary = 0;
    const auto start = FindWordStart(code, dictionary);
    if (!start) {
        return false;
    }
    const ByteSpan data = dictionaryData_[static_cast<std::size_t>(dictionary)];
    // Only the first byte of a word carries the offset that marks a word start. With an offset of
    // 128, a stored 193 gives 65, the letter A; the bytes after it are used as they are.
    const auto first = static_cast<std::uint8_t>(data[*start] - wordStartOffset_);
    const char c = static_cast<char>(first);
    bool blankAfter = true;
    if (c == ' ') {
        if (punctuationStop) {
            return false;
        }
        word.glues = true;
        blankAfter = false;
        // Taking back the blank joins the word to the text: after "Lord " a stored " 's" drops the
        // old blank, does not write its own and gets none behind it, which gives "Lord's". At the
        // start of a text there is nothing to join, so the stored blank is written.
        if (wordNumber != 0 && (out.Back() == ' ' || out.Back() == '>')) {
            word.takeBack = true;
        } else {
            word.text[word.length++] = ' ';
        }
    } else if (c == '<') {
        if (punctuationStop) {
            return false;
        }
        if (dropTags) {
            word.droppedTag = true;
            // The test keeps a run of dropped tags from leaving more than one blank. An empty
            // output ends in no blank either, so a tag dropped there still writes one.
            if (out.Back() != ' ') {
                word.text[word.length++] = ' ';
            }
            return true;
        }
        word.glues = true;
        // An opening '<' closes up to the text before it but keeps its own blank behind: "word "
        // followed by "</i>" becomes "word</i> ".
        word.takeBack = wordNumber != 0 && out.Back() == ' ';
        word.text[word.length++] = '<';
    } else if (punctuationStop && IsPunctuationStart(c)) {
        return false;
    } else {
        AppendStoredChar(first, word);
    }
    std::size_t copied = 0;
    // The copy ends at the next word start, at a NUL, at the end of the data or after
    // kMaxWordBytes bytes, whichever comes first. The last limit is what keeps the word inside its
    // buffer.
    for (std::size_t pos = *start + 1; pos < data.size() && copied < kMaxWordBytes; ++pos) {
        const std::uint8_t byte = data[pos];
        if (byte == 0 || (byte & kWordStartBit) != 0) {
            break;
        }
        AppendStoredChar(byte, word);
        ++copied;
    }
    if (blankAfter) {
        word.text[word.length++] = ' ';
    }
    return true;
}

// Room is checked for the final length, with the character to be taken back already counted off,
// before anything is touched. On nullopt the output is thus unchanged. The result is signed
// because a word that takes back a character and writes none makes the text shorter.
std::optional<int> SearchEngine::WriteWord(const DecodedWord& word, TextOutput& out) {
    const std::size_t before = out.Length();
    const std::size_t keep = word.takeBack && before > 0 ? before - 1 : before;
    if (keep + word.length > out.Capacity()) {
        return std::nullopt;
    }
    out.Truncate(keep);
    out.Append(std::string_view(word.text.data(), word.length));
    return static_cast<int>(out.Length()) - static_cast<int>(before);
}

std::optional<int> SearchEngine::DecodeWord(std::uint16_t code, TextOutput& out,
                                            std::size_t wordNumber, bool punctuationStop,
                                            bool dropTags) {
    // A result of 0 does not prove that the text is unchanged: it also comes from a dropped tag
    // that wrote a blank, and from a one-character word that took the place of a blank. Lack of
    // room is told apart as nullopt.
    DecodedWord word;
    if (!DecodeScannedWord(code, out, wordNumber, punctuationStop, dropTags, word)) {
        return 0;
    }
    const auto written = WriteWord(word, out);
    // A dropped tag's blank does not count as written.
    return written && word.droppedTag ? std::optional<int>(0) : written;
}

std::optional<ByteSpan> SearchEngine::IndexedWord(std::uint16_t code) const {
    if (code < kStart256) {
        return std::nullopt;
    }
    // The first two codes from kStart256 on share entry 0: kStart256 and kStart256 + 1 both give
    // 0, and kStart256 + 2 gives 1.
    std::uint32_t entry = code - kStart256;
    if (entry >= 1) {
        --entry;
    }
    if (entry >= wordCount_) {
        return std::nullopt;
    }
    const int dictionary = ChooseDictionary(code);
    const auto offset = ByteReader::U16At(wordOffsets_, 2u * entry);
    // Dictionary 1 counts its offsets from the table's start, the others from their word data.
    const ByteSpan data = dictionaryData_[static_cast<std::size_t>(dictionary)];
    if (!offset || *offset >= data.size()) {
        return std::nullopt;
    }
    const ByteSpan rest = data.subspan(*offset);
    const auto end = std::find(rest.begin(), rest.end(), std::uint8_t{0});
    // A word without a NUL runs to the end of the data. An empty word comes back as an empty span,
    // which DecodeWordIndexWord refuses.
    return rest.first(static_cast<std::size_t>(end - rest.begin()));
}

// Handles two ways of spacing. Where the kind has a blank bit, the unit itself says whether a
// blank follows, so no earlier character is taken back. Otherwise the word's first character
// decides, as in DecodeScannedWord. The stored bytes are copied as they stand, without digraphs or
// a word-start offset.
bool SearchEngine::DecodeWordIndexWord(std::uint16_t code, const TextOutput& out,
                                       std::size_t wordNumber, bool dropTags,
                                       DecodedWord& word) const {
    if (code == 0) {
        return false;
    }
    const bool blankBit = word_index::HasBlankBit(kind_);
    const word_index::IndexedItem unit{code};
    const bool blankFollows = unit.BlankFollows(blankBit);
    const auto stored = IndexedWord(unit.Code(blankBit));
    if (!stored || stored->empty()) {
        return false;
    }
    // One byte more than kMaxWordBytes, because that limit counts the bytes after the first.
    const ByteSpan text = stored->first(std::min(stored->size(), kMaxWordBytes + 1));
    const char c = static_cast<char>(text[0]);
    if (blankBit) {
        // For these kinds a dropped tag writes nothing at all, whereas the kinds below may leave a
        // blank in its place.
        if (dropTags && c == '<') {
            return false;
        }
        std::memcpy(word.text.data() + word.length, text.data(), text.size());
        word.length += text.size();
        if (blankFollows) {
            word.text[word.length++] = ' ';
        }
        return true;
    }
    bool blankAfter = true;
    std::size_t from = 0;
    if (c == ' ') {
        word.glues = true;
        blankAfter = false;
        if (wordNumber != 0 && (out.Back() == ' ' || out.Back() == '>')) {
            word.takeBack = true;
            // The stored blank is skipped because the word takes the place of the character it
            // takes back.
            from = 1;
        }
    } else if (c == '<') {
        if (dropTags) {
            word.droppedTag = true;
            if (out.Back() != ' ') {
                word.text[word.length++] = ' ';
            }
            return true;
        }
        word.glues = true;
        word.takeBack = wordNumber != 0 && out.Back() == ' ';
    }
    std::memcpy(word.text.data() + word.length, text.data() + from, text.size() - from);
    word.length += text.size() - from;
    if (blankAfter) {
        word.text[word.length++] = ' ';
    }
    return true;
}

std::optional<int> SearchEngine::DecodeIndexedWord(std::uint16_t code, TextOutput& out,
                                                   std::size_t wordNumber, bool dropTags) {
    DecodedWord word;
    if (!DecodeWordIndexWord(code, out, wordNumber, dropTags, word)) {
        return 0;
    }
    const auto written = WriteWord(word, out);
    return written && word.droppedTag ? std::optional<int>(0) : written;
}

void SearchEngine::SubstituteCharacters(std::span<char> text) const {
    if (substitutions_.empty()) {
        return;
    }
    // Each call begins outside a tag, so the text passed in must not start in the middle of one.
    // After a '<' without its '>' the rest of the text stays as stored.
    bool inTag = false;
    for (char& c : text) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            // The cast to an unsigned byte is needed where char is signed: characters from 128 up
            // would otherwise give a negative index.
            c = static_cast<char>(shownCharacters_[static_cast<std::uint8_t>(c)]);
        }
    }
}

// ---- Chapter index ------------------------------------------------------------------------------

std::uint16_t SearchEngine::RecordOfChapter(std::uint16_t book, std::uint16_t chapter) const {
    // Gives the record of the last entry of the book whose chapter is not above the one asked for.
    // With entries for chapter 1 in record 10 and chapter 20 in record 11, chapter 25 gives 11. If
    // the books are in order, the walk ends at the first later book, and a book without entries
    // then gives that later book's record. When nothing fits, the result is kNoRecord.
    const bool prologue = book == canon::kSirach && chapter == canon::kSirachPrologueChapter;
    std::optional<std::uint16_t> found;
    for (const ChapterIndexEntry& entry : chapterIndex_) {
        if (entry.book == book) {
            // For the prologue the book's first entry is taken whatever its chapter.
            if (prologue) {
                return entry.record;
            }
            if (entry.chapter <= chapter) {
                found = entry.record;
            }
        } else if (!booksOutOfOrder_ && entry.book != ChapterIndexEntry::kNotABook &&
                   entry.book > book) {
            return found.value_or(entry.record);
        }
    }
    return found.value_or(kNoRecord);
}

std::uint16_t SearchEngine::LastRecordOfBook(std::uint16_t book) const {
    // With books in order this is the last entry at or before the book, so a missing book gives
    // the last record of the one before it. If book 1 has record 10, an entry that names no book
    // has 11 and book 2 has 12, book 1 gives 11. With books out of order the whole index is walked
    // and only entries of the book itself count.
    std::uint16_t record = kNoRecord;
    std::uint8_t lastBook = 0;
    for (const ChapterIndexEntry& entry : chapterIndex_) {
        // An entry that ends no book continues the book before it.
        const std::uint8_t entryBook =
            entry.book == ChapterIndexEntry::kNotABook ? lastBook : entry.book;
        lastBook = entryBook;
        if (booksOutOfOrder_) {
            if (entryBook == book) {
                record = entry.record;
            }
        } else if (entryBook <= book) {
            record = entry.record;
        } else {
            break;
        }
    }
    return record;
}

// The first book is the first in index order, the last is the highest number: books stored as 5,
// 3, 8 give 5 and 8. An index without real books leaves both at 0.
void SearchEngine::SetBookRangeFromIndex() {
    firstIndexBook_ = lastIndexBook_ = 0;
    for (const ChapterIndexEntry& entry : chapterIndex_) {
        if (entry.book >= 1 && entry.book <= kLastRealBook) {
            if (firstIndexBook_ == 0) {
                firstIndexBook_ = entry.book;
            }
            lastIndexBook_ = std::max<std::uint16_t>(lastIndexBook_, entry.book);
        }
    }
}

bool SearchEngine::IsAtLastChapter() {
    if (document_.IsDocumentOpen()) {
        verseRef_ = document_.BookList();
    } else {
        verseRef_ = VerseRef();
    }
    // The assignment above replaced the whole reference, so the owner has to be set again before
    // the book list is asked.
    verseRef_.SetOwner(Owner());
    const std::uint16_t count = verseRef_.BookCount();
    const std::uint16_t lastBook = verseRef_.BookAt(count);
    const std::uint16_t lastChapter = verseRef_.ChaptersInBook(lastBook);
    // A book past the last one of the chapter index also counts as the end, even if the book list
    // goes on.
    return (current_.book == lastBook && current_.chapter >= lastChapter) ||
           current_.book > lastIndexBook_;
}

}  // namespace kel
