// SearchEngine: the word-index engine of one ModuleDocument. Modules with compression 5 (word
// dictionary) and 8 (word dictionary with a word index) store their text as word codes; the
// words themselves are written out in dictionary records. The engine loads those dictionaries,
// turns codes back into text, walks the verse markers and the chapter index of the text records,
// and is the search engine of such modules: it turns a query into the codes that stand for its
// words (PrepareQuery) and scans text records code by code for them.
//
// store/format/word_index.h defines the stored layout: the dictionary records, the codes and the
// text records of both compressions, and the codecs the engine and the module builder share.
//
// Every count, offset and length of a dictionary is checked against its record before use, and
// every decoder checks its output room before it writes. The engine keeps its own copy of the
// dictionary and text records it reads: the document reads its index records through the same
// slots.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "content/search/query_code_set.h"
#include "store/byte_io.h"
#include "store/document_services.h"
#include "store/format/word_index.h"
#include "store/module_search_engine.h"
#include "store/pdb_file.h"
#include "store/verse_ref.h"

namespace kel {

class ModuleDocument;
class SearchEngines;
class SearchProgressSink;
class SearchResultsPage;
class SearchSession;
class VerseRefOwner;

// One entry of the chapter index: the first text record of a chapter.
using format::word_index::ChapterIndexEntry;
// A dictionary range of a compression-8 module.
using format::word_index::DictionaryRange;

// Text written by the decoders: at most Capacity() characters, always followed by a NUL inside
// the buffer. Nothing is written past the buffer.
class TextOutput {
public:
    explicit TextOutput(std::span<char> buffer) : buffer_(buffer) { Terminate(); }

    std::size_t Capacity() const { return buffer_.empty() ? 0 : buffer_.size() - 1; }
    std::size_t Length() const { return length_; }
    std::string_view Text() const { return std::string_view(buffer_.data(), length_); }
    bool Empty() const { return length_ == 0; }
    char Back() const { return length_ == 0 ? '\0' : buffer_[length_ - 1]; }
    // The character n places before the end (0: the last); NUL when there is none.
    char FromEnd(std::size_t n) const { return n < length_ ? buffer_[length_ - 1 - n] : '\0'; }
    std::size_t Room() const { return Capacity() - length_; }

    // Appends when it fits; false (nothing written) otherwise.
    bool Append(std::string_view text) {
        if (text.size() > Room()) {
            return false;
        }
        std::memcpy(buffer_.data() + length_, text.data(), text.size());
        length_ += text.size();
        Terminate();
        return true;
    }
    // Shortens the text to length characters.
    void Truncate(std::size_t length) {
        if (length < length_) {
            length_ = length;
            Terminate();
        }
    }
    // Replaces the text (used when the whole text is rewritten in place).
    std::span<char> Mutable() { return buffer_.first(length_); }

private:
    void Terminate() {
        if (!buffer_.empty()) {
            buffer_[length_] = '\0';
        }
    }

    std::span<char> buffer_;
    std::size_t length_ = 0;
};

// A place where a prepared query matched: the record's byte offset (compression 5) or unit index
// (compression 8) of the code that completed the match, of the first code matched (kEarlier when
// that lies in a record before, in a verse that runs across records), and of the verse marker
// before it (kNoMarker when there is none), and the verse reference in force there.
struct WordMatch {
    static constexpr std::size_t kNoMarker = static_cast<std::size_t>(-1);
    static constexpr std::size_t kEarlier = static_cast<std::size_t>(-1);
    std::size_t position = 0;
    std::size_t firstMatch = 0;
    std::size_t marker = kNoMarker;
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
};

// What is done with each match: the hit table, the results list and the results document of a
// search run. False ends the scan of the record (and the record loop).
class WordMatchSink {
public:
    virtual ~WordMatchSink() = default;
    virtual bool OnMatch(const WordMatch& match) = 0;
};

class SearchEngine : public ModuleSearchEngine {
    friend class SearchEngines;

public:
    // The engine's state after a read or search.
    enum class State : std::uint32_t {
        kOk = 0,
        kDictionariesNotLoadable = 1,
        kQueryWordsMissing = 2,
        kOutOfRange = 3,  // outside the range, or at its start or end
        kRecordUnreadable = 4,
    };

    static constexpr int kMaxDictionaries = format::word_index::kMaxDictionaries;
    // Read slots: 1 the text record, 2 to 6 the dictionaries.
    static constexpr int kTextSlot = read_slots::kText;
    static constexpr int kFirstDictionarySlot = read_slots::kFirstDictionary;
    // The first dictionary record of verse modules; the second dictionary then lies in record 5.
    static constexpr std::uint16_t kVerseDictionaryRecord =
        format::word_index::kVerseDictionaryRecord;
    // Records longer than a read slot's buffer are refused.
    static constexpr std::size_t kMaxRecordSize = PdbFile::kSlotBufferSize;
    static constexpr std::size_t kMaxRanges = format::word_index::kMaxRanges;
    static constexpr std::size_t kDigraphTableSize =
        format::word_index::kMaxDigraphs * format::word_index::DictionaryHeader::kDigraphWidth;
    static constexpr std::size_t kBucketCount = 40;
    static constexpr std::uint32_t kBucketStep = 40;
    // A word copies at most this many bytes after its first.
    static constexpr std::size_t kMaxWordBytes = format::word_index::kMaxWordBytes;
    // A verse read decodes at most this many codes.
    static constexpr std::size_t kMaxVerseCodes = 1000;
    // A read stops this close to its capacity after a tag.
    static constexpr std::size_t kTagStopMargin = 35;
    // The hit limit of the results list.
    static constexpr std::uint16_t kHitLimit = 600;
    static constexpr int kNoMarker = -1;
    static constexpr std::uint16_t kNoRecord = 65535;

    // Reading modes of DecodeVerseText (and the search modes of a read).
    static constexpr int kModeVerse = 0;
    static constexpr int kModeNext = 1;
    static constexpr int kModePrevious = 3;
    static constexpr int kModeBeforeSecond = 5;
    static constexpr int kModeList = 6;
    static constexpr int kModeFirstHit = 7;
    static constexpr int kModeNextHit = 8;
    static constexpr int kModeStoredOffset = 9;
    static constexpr int kModeAfterCurrent = 10;
    static constexpr int kModeLastInRecord = 11;
    // Purposes of DecodeRecordText.
    static constexpr int kPurposeRead = 1;
    static constexpr int kPurposeMeasure = 12;
    // A record is measured in at most this many characters (the first part of the engine's
    // large work buffer).
    static constexpr std::size_t kMeasureCapacity = 12000;

    // The engine of a document; the document owns it and outlives it. An engine made by a
    // SearchEngines factory is forgotten by it when it goes.
    explicit SearchEngine(ModuleDocument& document, SearchEngines* maker = nullptr);
    ~SearchEngine() override;

    // Every decode field back to its reset value: state 0, two upgrade messages allowed, no
    // current range, no last marker. The hit count stays while a multi-module search runs.
    void ResetDecodeState();

    // ---- Dictionaries ------------------------------------------------------------------------

    // Loads the dictionaries of the module named (first dictionary record d; for compression 8
    // those of the range holding text record index). True when they are loaded; nothing is done
    // when the same name (and range) is loaded already. Failure sets state 1.
    bool LoadDictionaries(std::string_view name, std::uint16_t firstRecord, std::uint32_t index);
    // Forgets the dictionaries, the loaded text record and the read offsets, and releases the
    // document's read slots 1 to 6.
    void UnloadDictionaries() override;
    // Reads a first dictionary record's header into the engine; the offset of its word data (the
    // word stream, or for compression 8 the word offset table), or nullopt when the header is
    // malformed or of a kind this reader does not know (the upgrade messages, at most twice).
    std::optional<std::size_t> ParseDictionaryHeader(ByteSpan record);
    // The first range whose indexes hold index, and its record offset; -1 when none.
    int FindDictionaryRange(std::uint32_t index, std::uint16_t& recordOffset) const;
    // The scan start points of dictionary 1 (compression 5).
    void BuildBucketTable(std::size_t count = kBucketCount, std::uint32_t step = kBucketStep);

    // ---- Words -------------------------------------------------------------------------------

    // Writes the word of a code (scanned dictionaries) to out: a word stored with a leading
    // blank is glued to the text before it (the blank or '>' that ends the text is replaced by
    // the word), a word beginning with '<' replaces the blank before it, every other word is
    // followed by a blank. wordNumber 0 is the first word of the text, which is never glued.
    // With punctuationStop, punctuation and tag words give nothing; with dropTags, a tag word
    // leaves one blank. The characters the output advanced (-1 when a glued word took back a
    // character), 0 for an unknown code; nullopt when the word does not fit (nothing written).
    std::optional<int> DecodeWord(std::uint16_t code, TextOutput& out, std::size_t wordNumber,
                                  bool punctuationStop, bool dropTags);
    // The same for a word-indexed dictionary (compression 8).
    std::optional<int> DecodeIndexedWord(std::uint16_t code, TextOutput& out,
                                         std::size_t wordNumber, bool dropTags);
    // Every character outside tags that equals the stored character of a substitution pair
    // becomes its shown character.
    void SubstituteCharacters(std::span<char> text) const;

    // ---- Text --------------------------------------------------------------------------------

    // Reads text record index of the document into the engine (through slot 1); false when it
    // cannot be read (state 4). Nothing is read when it is loaded already.
    bool LoadTextRecord(std::uint16_t record);
    std::optional<std::uint16_t> LoadedRecord() const;
    // The bytes of text record `record` for a search that reads the records up to last in order:
    // they are read many at a time (a failed read is then made again record by record, as
    // LoadTextRecord reads), and the record is viewed where the read put it, valid until the
    // next call; nullopt when it cannot be read. KeepSearchedRecord then loads the last one
    // viewed (as LoadTextRecord would have loaded it).
    std::optional<ByteSpan> SearchedRecord(std::uint32_t record, std::uint32_t last);
    void KeepSearchedRecord();
    ByteSpan LoadedRecordBytes() const { return ByteSpan(textRecord_); }

    // Decodes one verse of the loaded compression-5 record into out, starting where the mode
    // says (see the modes above), and gives the text's length.
    std::size_t DecodeVerseText(int mode, std::span<char> out);
    // Decodes a compression-8 text record (purpose 1 read; 12 measure: stop after byteLimit / 2
    // words). index is the record's position among the text records. False, with an empty text,
    // when the name is shorter than 3 characters or the dictionaries cannot be loaded.
    bool DecodeRecordText(std::string_view name, int purpose, std::span<char> out,
                          std::size_t& outLength, std::uint16_t firstDictionaryRecord,
                          std::uint16_t textRecord, std::uint32_t index,
                          std::size_t byteLimit) override;

    // The characters the first byteLimit bytes of a compression-8 text record decode to (the
    // offset of a word position in the record's text), decoded into a buffer of the size of
    // the engine's large work buffer; nullopt when the record cannot be decoded.
    std::optional<std::size_t> MeasureRecordText(std::uint16_t record, std::uint16_t textIndex,
                                                 std::size_t byteLimit) override;

    // Verse markers of the loaded compression-5 record.
    std::size_t FindVerseMarker(ByteSpan text) const;
    std::size_t FindNextVerseMarker(ByteSpan text) const;
    // -1 with state 3 at the first verse of the range; may load the previous record.
    int FindPreviousVerseMarker();
    std::size_t FindLastVerseMarker(ByteSpan text) const;

    // ---- Chapter index -----------------------------------------------------------------------

    std::uint16_t RecordOfChapter(std::uint16_t book, std::uint16_t chapter) const;
    std::uint16_t LastRecordOfBook(std::uint16_t book) const;
    void SetBookRangeFromIndex();
    bool IsAtLastChapter();
    const std::vector<ChapterIndexEntry>& ChapterIndex() const { return chapterIndex_; }

    // ---- Verse reading of compression 5 ------------------------------------------------------

    // Reads a verse of the module named in a reading mode (0, 1, 3, 5, 9, 10, 11) into out with
    // its length, or searches its verses (modes 6, 7 and 8, see the search runs below).
    bool ReadOrSearchVerses(std::string_view moduleName, int mode, std::span<char> out,
                            std::size_t& length) override;

    // ---- Search runs (search_engine_runs.cpp) ------------------------------------------------
    //
    // A search runs over the text records of the session's range: mode 6 lists every hit (hit
    // table, results list, results document), mode 7 stops at the first hit and mode 8
    // (compression 5) at the first hit after the search start reference; the engine's current
    // reference is then the hit's verse. The progress sink hears of every record before it is
    // searched and may cancel; a cancelled search keeps the hits it found. Without the results
    // document a search stops at 600 hits (the list shows 599 and a limit line).

    // The record loop of compression 5, from the session's first book to its last. False when
    // a record cannot be read or the search was cancelled.
    bool SearchVerseRecords(int mode);
    // Compression 8: the text records from firstTextRecord up to (not including) endTextRecord,
    // dictionary range by dictionary range; totalUnits (the module's word-index parameter)
    // gives the percentages of documents that are not verse-navigable. False when the
    // dictionaries cannot be loaded or the search was cancelled. A list of modules is searched
    // by SearchModuleList, not here (modules is not read).
    bool SearchRecords(int mode, std::span<const std::string> modules,
                       std::uint16_t firstTextRecord, std::uint32_t endTextRecord,
                       std::uint32_t totalUnits) override;
    // Mode 6 over a list of modules (their names): each is opened and searched in turn, the
    // hits counted across them; the loop stops at 598 hits. True.
    bool SearchModuleList(std::span<const std::string> modules) override;
    // A search of the whole document: its text records when it is word-indexed, else its
    // verses. The answer of SearchRecords or ReadOrSearchVerses.
    bool SearchWholeDocument(int mode);
    // Sets the engine's reference to ref and appends its text in the style: after a blank
    // (trailing 0) or followed by ".." (trailing 1).
    void AppendVerseReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                              TextOutput& text, int style, int trailing);

    // ---- Queries -----------------------------------------------------------------------------

    // Builds the code table of the session's query for the loaded dictionaries; false when its
    // words are not in the module (a message may have been shown).
    bool PrepareQuery();
    // Scans a compression-5 text record for the prepared query; false ends the record loop.
    // Each record is matched afresh: it holds whole chapters.
    bool SearchVerseRecord(int mode, ByteSpan record, WordMatchSink& sink);
    // Scans a compression-8 text record (its units) for the prepared query; false ends the
    // search. Text with verse markers is matched verse by verse as compression 5 is (the verse
    // window and one hit a verse for "All Words Any Order", a phrase within one verse), and since
    // a verse may run on into the next record, what was matched carries over from record to
    // record until BeginMatching; text without markers (an e-book) is matched record by record.
    // Outside "All Words Any Order" every match is a hit.
    bool SearchDocumentRecord(int mode, ByteSpan record, WordMatchSink& sink);
    // Forgets what earlier records matched: called before the first record of a search.
    void BeginMatching();
    // 0 when the first n - 1 bytes of the dictionary word and the query word are equal and the
    // n-th matches: equal, or a digraph number whose first character is the query byte.
    int CompareEncodedWord(ByteSpan dictionaryWord, std::string_view queryWord,
                           std::size_t n) const;
    // A query word in the stored form of a scanned dictionary: substitutions undone, digraphs
    // compressed, the word-start offset added to the first byte.
    std::string EncodeQueryWord(std::string_view word) const;
    std::string CompressDigraphs(std::string_view word) const;
    std::string UnsubstituteCharacters(std::string_view word) const;

    // ---- Settings and state ------------------------------------------------------------------

    void SetSearchSession(SearchSession* session) { session_ = session; }

    SearchSession* Session() const { return session_; }

    State GetState() const { return state_; }
    void SetState(State state) { state_ = state; }
    // The engine's current reference (the verse read or to read) and the search start.
    std::uint16_t Book() const { return current_.book; }
    std::uint16_t Chapter() const { return current_.chapter; }
    std::uint16_t Verse() const { return current_.verse; }
    void SetReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // The second reference: the last verse read, before which mode 5 reads.
    void SetSecondReference(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse);
    // The references and read settings a document hands over before its reads, and the
    // references it takes back (ModuleDocument::ReadText).
    void SetReadState(const SearchEngineReadState& state) override;
    SearchEngineReadState ReadState() const override;
    void SetBoldVerseNumbers(bool bold) { boldVerseNumbers_ = bold; }
    // Whether a verse read of compression 5 begins with the verse's number (where the module
    // and the read state ask for one); cleared, the verse is read as its stored words alone.
    void SetVerseNumbersWritten(bool on) { verseNumbersWritten_ = on; }
    // The second read-state byte: verse numbers in the short-name style.
    void SetFullReferenceVerseNumbers(bool on) { fullReference_ = on; }
    void SetBooksOutOfOrder(bool on) { booksOutOfOrder_ = on; }
    void SetVerseNavigable(bool on) { verseNavigable_ = on; }
    void SetReportErrors(bool on) { reportErrors_ = on; }
    // Hits are listed past the list's limit (as with the results document).
    void SetResultsDocumentEnabled(bool on) { resultsDocument_ = on; }
    // Where a search reports: progress and results list (null: nowhere), the results document
    // (null: none), and the owner whose book names format references (null: the document's).
    void SetProgressSink(SearchProgressSink* sink) { progress_ = sink; }
    void SetResultsPage(SearchResultsPage* page) { results_ = page; }
    void SetVerseOwner(VerseRefOwner* owner);
    // A mode-6 search of compression 5 puts its heading line on top of the results list.
    void SetListHeader(bool on) { listHeader_ = on; }
    bool ListHeadingAdded() const { return listHeadingAdded_; }
    // The module of a search over several modules (kept in the hit table); empty otherwise.
    void SetMultiModuleName(std::string_view name) { multiModuleName_ = name; }
    // The searched words are shown underlined (set at a hit that the view goes to).
    bool UnderlineSearchedWords() const { return underlineSearchedWords_; }
    void SetUnderlineSearchedWords(bool on) { underlineSearchedWords_ = on; }
    bool StoppedAtLimit() const { return stoppedAtLimit_; }
    // Set, every code of every record is looked at: no verse or record is passed over for want
    // of a word a hit needs, and a search reads each record alone (SearchedRecord as
    // LoadTextRecord). The hits are the same, found more slowly (the tests compare the two).
    // The scans take it at the next PrepareQuery, the reads at once.
    void SetPlainScan(bool on) { plainScan_ = on; }

    bool VerseEnded() const override { return verseEnded_; }
    bool SteppedBackIntoPreviousChapter() const override { return steppedBack_; }
    bool EndOfRecord() const { return endOfRecord_; }
    bool EndOfDocument() const { return endOfDocument_; }
    bool AdvanceRecord() const { return advanceRecord_; }
    std::size_t ReadOffset() const { return readOffset_; }
    std::size_t EndOffset() const { return endOffset_; }

    std::uint32_t HitCount() const { return hitCount_; }
    void SetHitCount(std::uint32_t count) { hitCount_ = count; }
    bool QueryPrepared() const { return queryPrepared_; }
    std::uint32_t PreparedCount() const { return preparedCount_; }
    // The codes that count as query word column (row 0 first; 0 = empty).
    std::array<std::uint32_t, 10> CodeColumn(std::size_t column) const;

    int DictionaryCount() const { return dictionaryCount_; }
    std::uint8_t DictionaryKind() const { return kind_; }
    bool Is256Mode() const { return mode256_; }
    bool NoVerseNumbers() const { return noVerseNumbers_; }
    std::uint16_t FirstIndexBook() const { return firstIndexBook_; }
    std::uint16_t LastIndexBook() const { return lastIndexBook_; }
    const std::vector<DictionaryRange>& Ranges() const { return ranges_; }
    int CurrentRange() const { return currentRange_; }
    std::uint32_t IndexedWordCount() const { return wordCount_; }

    // The status line of the document's diagnostic report.
    static std::string_view GetStatusText() { return "---"; }

    // The first code a scanned dictionary numbers after count (count itself excluded).
    std::uint32_t NextCode(std::uint32_t count) const;

private:
    static constexpr std::string_view kPartlyMissingText =  // string 9573
        "One or more of the word(s) with this search criteria not in this Bible version:  ";

    struct Reference {
        std::uint16_t book = 0;
        std::uint16_t chapter = 0;
        std::uint16_t verse = 0;
    };
    // What a word decodes to before it is written: the characters, whether it first takes back
    // the last character of the output, and the kind of its first character.
    struct DecodedWord {
        // Only the first length characters are written.
        std::array<char, 2 + 2 * kMaxWordBytes + 1> text;
        std::size_t length = 0;
        bool takeBack = false;
        bool glues = false;  // a leading blank or '<': it joins the text before it
        bool droppedTag = false;
    };

    bool IsWordIndexedModule() const;
    int ChooseDictionary(std::uint32_t code) const;
    // The position of a code's word start in a scanned dictionary; nullopt when not found.
    std::optional<std::size_t> FindWordStart(std::uint16_t code, int& dictionary) const;
    // The stored word of a code of a word-indexed dictionary, up to its NUL.
    std::optional<ByteSpan> IndexedWord(std::uint16_t code) const;
    bool DecodeScannedWord(std::uint16_t code, const TextOutput& out, std::size_t wordNumber,
                           bool punctuationStop, bool dropTags, DecodedWord& word) const;
    bool DecodeWordIndexWord(std::uint16_t code, const TextOutput& out, std::size_t wordNumber,
                             bool dropTags, DecodedWord& word) const;
    static std::optional<int> WriteWord(const DecodedWord& word, TextOutput& out);
    void AppendStoredChar(std::uint8_t byte, DecodedWord& word) const;
    // Whether the next code of the loaded record at pos joins the text before it.
    bool CodeGlues(std::size_t pos) const;
    bool ReadVerseMarker(ByteSpan text, std::size_t pos, Reference& ref) const;
    // Compares two references in the document's book order.
    int CompareReferences(const Reference& a, const Reference& b) const;
    void WriteVerseNumber(TextOutput& out);
    bool LoadDictionaryRecord(std::uint16_t record, int slot, std::vector<std::uint8_t>& copy);
    void ReportUnknownKind(std::uint8_t kind);

    // Query preparation and matching.
    void ScanDictionaries(const std::vector<std::string>& words);
    // A word of a dictionary: where it lies in the dictionary's word data, and its code.
    struct StoredWord {
        std::uint32_t start = 0;
        std::uint32_t length = 0;
        std::uint32_t code = 0;
    };
    // The words of dictionary k found once for the dictionaries loaded: in stored order (their
    // codes only grow), their indexes grouped by first byte and length (lengths from
    // kLengthGroups - 1 on share a group; the empty words have the last), each group in stored
    // order, and for scanned dictionaries where each code's word starts.
    struct WordList {
        static constexpr std::size_t kLengthGroups = 16;
        static constexpr std::size_t kEmptyGroup = 256 * kLengthGroups;
        static constexpr std::size_t Group(std::uint8_t firstByte, std::size_t length) {
            return firstByte * kLengthGroups + std::min(length, kLengthGroups - 1);
        }
        // Constructed here, not by member initializers, so that std::optional may make one
        // while SearchEngine is still incomplete.
        WordList() : groupStart(kEmptyGroup + 2), firstCode(0) {}

        std::vector<StoredWord> words;
        std::vector<std::uint32_t> byGroup;
        // Group n is byGroup[groupStart[n]] up to byGroup[groupStart[n + 1]].
        std::vector<std::uint32_t> groupStart;
        // Entry code - firstCode: 1 + where the code's word starts, 0 for a code no word has.
        std::vector<std::uint32_t> wordStarts;
        std::uint32_t firstCode;
    };
    const WordList& Words(int k) const;
    const std::vector<StoredWord>& StoredWords(int k) const { return Words(k).words; }
    // A stored word against the query words, for queries whose matches all go to column 0.
    void MatchAtWordStart(ByteSpan word, std::uint32_t code, const std::vector<std::string>& words,
                          bool& endScan);
    // The indexes of the stored words of the groups that may match a query word.
    static void AddCandidates(const WordList& list, std::string_view query, bool wildcard,
                              std::vector<std::uint32_t>& out);
    bool QueryWordMatches(ByteSpan dictionaryWord, std::string_view queryWord, bool wildcard) const;
    void AddCodeToColumn(std::size_t column, std::uint32_t code);
    // Makes the query code set the codes of the code table.
    void IndexQueryCodes();
    bool ExactWordMatches(ByteSpan dictionaryWord, std::string_view queryWord) const;
    // The index of the query word code matches (or -1) and whether it is a hit by itself.
    bool CodeIsHit(std::uint32_t code, std::size_t position, std::size_t verseCount,
                   std::size_t& firstMatch, bool& firstSet);
    bool AdjacencyHolds(std::size_t wordCount) const;
    void ClearPositions();
    // At a verse marker: positions older than the verse window (or, outside "All Words Any
    // Order", all of them) are forgotten and the count of codes starts again.
    void StartVerse();
    // A code of a verse at offset at: true for a hit, with firstAt the offset of the verse's
    // first matched code. With oneHitPerVerse the verse's codes after a hit are passed over;
    // otherwise a hit uses up the positions of its words.
    bool VerseCodeIsHit(std::uint32_t code, std::size_t at, bool oneHitPerVerse,
                        std::size_t& firstAt);
    // The codes of the phrase word that is likely rarest, for the scans (none for other queries
    // or with rarestWordFirst_ cleared).
    void IndexRareWordCodes(std::span<const QueryCodeSet::Entry> entries);
    // A scan meets the markers of a candidate: the last opens the verse it is in. The unit (or
    // byte) after that marker.
    std::size_t EnterIndexedVerse(ByteSpan record, const QueryCodeSet::Candidate& next);
    std::size_t EnterScannedVerse(ByteSpan record, const QueryCodeSet::ScannedCandidate& next);
    // The verse marker a scan of compression-5 text (outside 256 mode) ends in, its last whole
    // one; nullopt when it has none.
    std::optional<std::size_t> LastScannedMarker(ByteSpan text) const;
    // SearchVerseRecord for queries of which each needed code is a hit by itself, where those
    // codes can be looked for as pairs of bytes.
    bool SearchVerseRecordByPairs(ByteSpan record, WordMatchSink& sink,
                                  const std::function<bool()>& passedOver);
    // A match at these offsets in the verse the scan is in.
    WordMatch MatchHere(std::size_t position, std::size_t firstMatch, std::size_t marker) const;

    // Search runs.
    bool ResultsDocumentOn() const;
    bool Cancelled() const;
    void AddListLine(std::string_view line);
    // A hit's line in the list while under the hit limit, else the limit line once.
    void ListHitLine(std::string_view line, const Reference& hit, std::uint16_t record,
                     std::uint16_t offset);
    // After a hit is listed: whether the run goes on (a cancel, or the limit without the
    // results document, stops it).
    bool ContinueAfterHit(bool resultsOn);
    // Messages of a search: through the progress sink when there is one, else the services.
    void ShowSearchMessage(std::string_view text, std::string_view detail,
                           std::string_view caption);
    void CloseProgressDialog();
    VerseRefOwner* Owner() const;
    // The session's query in Strong's form for modules with Strong's numbers (but not Hebrew
    // Strong's codes).
    void FormatStrongsQueryForModule();
    bool SearchVerseRecordsFrom(int mode);
    bool OnVerseHit(int mode, ByteSpan record, const WordMatch& match);
    void AppendVerseContext(ByteSpan record, const WordMatch& match, TextOutput& line,
                            bool resultsOn);
    bool OnRecordHit(int mode, ByteSpan record, std::uint16_t recordNumber,
                     std::uint64_t unitsBefore, std::uint32_t totalUnits, const WordMatch& match);

    ModuleDocument& document_;
    SearchSession* session_ = nullptr;
    VerseRef verseRef_;

    // Read settings copied from the document.
    bool boldVerseNumbers_ = true;
    bool verseNumbersWritten_ = true;
    bool fullReference_ = false;
    // The references are the caller's: set before each read, kept by ResetDecodeState.
    Reference current_;
    Reference second_;
    Reference searchStart_;
    bool noVerseNumbers_ = false;
    std::uint16_t firstIndexBook_ = 0;
    std::uint16_t lastIndexBook_ = 0;
    bool booksOutOfOrder_ = false;
    bool verseNavigable_ = false;

    // Dictionaries: the records as read, the word data in them, and the first codes.
    int dictionaryCount_ = 0;
    std::array<std::uint32_t, kMaxDictionaries> firstCodes_{};
    std::array<std::vector<std::uint8_t>, kMaxDictionaries> dictionaryRecords_;
    std::array<ByteSpan, kMaxDictionaries> dictionaryData_;
    mutable std::array<std::optional<WordList>, kMaxDictionaries> wordLists_;
    std::string identity_;
    std::vector<ChapterIndexEntry> chapterIndex_;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> substitutions_;  // stored, shown
    // The shown character of each stored one (the first pair's), itself when no pair has it.
    std::array<std::uint8_t, 256> shownCharacters_{};
    std::array<std::uint8_t, kDigraphTableSize> digraphs_{};
    std::uint8_t tableOffset_ = 0;
    std::uint8_t wordStartOffset_ = 0;
    std::uint8_t digraphCount_ = 0;
    std::uint8_t digraphWidth_ = 0;
    std::uint8_t kind_ = 0;
    bool mode256_ = false;
    // Compression 8: the word offset table and the ranges.
    std::uint32_t wordCount_ = 0;
    ByteSpan wordOffsets_;
    std::vector<DictionaryRange> ranges_;
    int currentRange_ = -1;

    // The bucket table of dictionary 1.
    std::array<std::uint16_t, kBucketCount> bucketCodes_{};
    std::array<std::uint16_t, kBucketCount> bucketOffsets_{};
    std::size_t bucketCount_ = 0;

    // The records a search reads at once: runFirst_ to runLast_ in runBytes_ (none when
    // runBytes_ is empty), in the buffer runBuffer_ that the engine keeps.
    std::vector<std::uint8_t> runBuffer_;
    ByteSpan runBytes_;
    std::uint32_t runFirst_ = 0;
    std::uint32_t runLast_ = 0;
    // The record SearchedRecord viewed in runBytes_, until KeepSearchedRecord loads it.
    struct ViewedRecord {
        std::uint16_t record = 0;
        ByteSpan bytes;
    };
    std::optional<ViewedRecord> viewed_;

    // The loaded text record.
    std::vector<std::uint8_t> textRecord_;
    bool recordLoaded_ = false;
    std::uint16_t loadedRecord_ = 0;
    std::size_t readOffset_ = 0;
    std::size_t endOffset_ = 0;
    bool verseEnded_ = false;
    bool endOfRecord_ = false;
    bool endOfDocument_ = false;
    bool advanceRecord_ = false;
    bool steppedBack_ = false;
    Reference nextVerse_;
    int lastMarker_ = kNoMarker;

    State state_ = State::kOk;
    std::uint32_t messageAllowance_ = 2;

    // Search.
    std::uint32_t hitCount_ = 0;
    bool stoppedAtLimit_ = false;
    bool reportErrors_ = true;
    bool listHeader_ = true;
    bool listHeadingAdded_ = false;
    bool underlineSearchedWords_ = false;
    SearchProgressSink* progress_ = nullptr;
    SearchResultsPage* results_ = nullptr;
    VerseRefOwner* verseOwner_ = nullptr;
    SearchEngines* maker_ = nullptr;
    // The module searched in a search over several modules; empty for one module.
    std::string multiModuleName_;
    bool resultsDocument_ = false;
    bool exactSingleWord_ = false;
    bool multiWord_ = false;
    std::array<std::array<std::uint32_t, 10>, 10> codeTable_{};  // [row][column]
    // Every code of the code table, for the scans.
    QueryCodeSet queryCodes_;
    // A phrase is found only in a verse that holds its rarest word, so a scan looks for that
    // word's codes first and passes over the verses without them; a verse that has them is
    // scanned for every code from its start, as the plain scan would scan it.
    QueryCodeSet rareCodes_;
    bool rareFirst_ = false;
    bool plainScan_ = false;
    // Codes one of which every hit needs (those of the rarest phrase word, else every code of
    // the query), for records that can be passed over.
    std::vector<std::uint16_t> neededCodes_;
    // The needed codes can be looked for as pairs of bytes in compression-5 text: at most
    // QueryCodeSet::kMaxPairCodes, each of two bytes.
    bool neededAsPairs_ = false;
    std::array<bool, 10> wordFound_{};
    std::uint32_t preparedCount_ = 0;
    std::size_t queryWordCount_ = 0;
    std::vector<bool> queryWildcards_;
    bool queryPrepared_ = false;
    bool wildcardInQuery_ = false;
    // Per query word: the last matched code position and the verse count then.
    std::array<std::size_t, 10> lastPosition_{};
    std::array<std::size_t, 10> lastVerseCount_{};
    std::array<bool, 10> hasPosition_{};
    // Where a scan stands in the verses: the markers met, the codes counted in the current
    // verse, its first matched code (as counted and as an offset), whether it has given its
    // hit, and whether the text has verse markers at all.
    struct VerseScan {
        std::size_t verses = 0;
        std::size_t position = 0;
        std::size_t firstMatch = 0;
        std::size_t firstMatchAt = 0;
        bool firstSet = false;
        bool verseMatched = false;
        bool inVerses = false;
    };
    VerseScan scan_;
};

// The search engines of an owner's documents: the factory its documents make their engines
// through, which keeps a handle to each engine it made, so that a search reaches the engine of
// a document without asking the document what its engine is. Used by one thread: a search
// worker has its own.
class SearchEngines final : public SearchEngineFactory {
public:
    SearchEngines() = default;
    ~SearchEngines() override;
    SearchEngines(const SearchEngines&) = delete;
    SearchEngines& operator=(const SearchEngines&) = delete;

    std::unique_ptr<ModuleSearchEngine> MakeSearchEngine(ModuleDocument& document) override;
    // The engine of the document when this factory made the one the document holds; else a new
    // one made here becomes the document's.
    SearchEngine& EngineOf(ModuleDocument& document);

private:
    friend class SearchEngine;
    void Forget(const SearchEngine& engine);

    std::unordered_map<const ModuleDocument*, SearchEngine*> engines_;
};

}  // namespace kel
