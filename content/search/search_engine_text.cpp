// The search engine's text readers: verses of compression-5 records, whole records of
// compression-8 documents, and the verse markers between them.
#include <algorithm>

#include "content/search/search_engine.h"
#include "store/module_document.h"

namespace kel {
namespace {

namespace word_index = format::word_index;
// The full size of a marker, its lead byte included. The scans add one less than this after a
// marker because their loop step supplies the last byte.
constexpr std::size_t kMarkerSize = word_index::VerseMarker::kSize;

// A read starts this far back and then moves forward to the next marker, at most so far.
constexpr std::size_t kMarkerBackStep = 2;
constexpr std::size_t kMarkerSearchLimit = 121;
constexpr std::size_t kMinRecordTail = 3;
constexpr std::size_t kShortestTextForTrailingTag = 4;

}  // namespace

// ---- Text records -------------------------------------------------------------------------------

bool SearchEngine::LoadTextRecord(std::uint16_t record) {
    // A record that is already loaded is not read again, and lastMarker_ stays valid with it.
    // Loading another record forgets the marker, as its offset means nothing in the new text.
    if (recordLoaded_ && loadedRecord_ == record) {
        return true;
    }
    recordLoaded_ = false;
    textRecord_.clear();
    lastMarker_ = kNoMarker;
    const auto bytes = document_.ReadRecord(kTextSlot, record);
    // Read failures and records above the size limit are handled alike. recordLoaded_ was cleared
    // beforehand, so after a failure the engine holds no record, not the old one under a new
    // number.
    if (!bytes || bytes->size() > kMaxRecordSize) {
        document_.ReleaseRecord(kTextSlot);
        state_ = State::kRecordUnreadable;
        return false;
    }
    textRecord_.assign(bytes->begin(), bytes->end());
    document_.ReleaseRecord(kTextSlot);
    recordLoaded_ = true;
    loadedRecord_ = record;
    return true;
}

std::optional<ByteSpan> SearchEngine::SearchedRecord(std::uint32_t record, std::uint32_t last) {
    // Reads of this many bytes cost little more than one of a record.
    constexpr std::size_t kRunBytes = std::size_t{1} << 18;
    // Dropped first, so that KeepSearchedRecord cannot bring back an earlier record when this call
    // returns the loaded one or fails.
    viewed_.reset();
    if (record > 0xFFFF) {
        return std::nullopt;
    }
    if (recordLoaded_ && loadedRecord_ == record) {
        return ByteSpan(textRecord_);
    }
    // Reading alone also drops the run, so the next record asked for starts a new run.
    const auto readAlone = [&]() -> std::optional<ByteSpan> {
        runBytes_ = {};
        if (!LoadTextRecord(static_cast<std::uint16_t>(record))) {
            return std::nullopt;
        }
        return ByteSpan(textRecord_);
    };
    if (plainScan_) {
        return readAlone();  // what the runs are compared with
    }
    if (runBytes_.empty() || record < runFirst_ || record > runLast_) {
        runBytes_ = {};
        std::uint32_t end = record;
        std::size_t bytes = document_.RecordSize(record).value_or(0);
        // The run grows while the sizes fit into kRunBytes and the search still needs the records.
        // Records of 4096 bytes make a run of 64, as 64 * 4096 is exactly 262144. A record of
        // unknown size counts as a full run, which ends the run once it holds any bytes.
        while (end < last) {
            const std::size_t next = document_.RecordSize(end + 1).value_or(kRunBytes);
            if (bytes + next > kRunBytes) {
                break;
            }
            bytes += next;
            ++end;
        }
        // If the run cannot be read, runBytes_ stays empty and the record is read by itself below.
        if (const auto read = document_.ReadRecordRun(record, end, runBuffer_)) {
            runBytes_ = *read;
            runFirst_ = record;
            runLast_ = end;
        }
    }
    // A record's place in the run is the difference of the file offsets. The checks subtract
    // instead of adding, so large offsets cannot wrap: in a run of 10000 bytes, a record 8000 in
    // with size 2500 exceeds the 2000 left and is read alone.
    const auto entry = document_.RecordEntry(record);
    const auto first = document_.RecordEntry(runFirst_);
    const auto size = document_.RecordSize(record);
    // The run holds its records in file order, back to back; a record outside it is read alone.
    const bool inRun = entry && first && size && entry->offset >= first->offset &&
                       entry->offset - first->offset <= runBytes_.size() &&
                       *size <= runBytes_.size() - (entry->offset - first->offset);
    if (runBytes_.empty() || !inRun || *size > kMaxRecordSize) {
        return readAlone();
    }
    // The record is scanned where the run holds it; the engine holds no record meanwhile (what a
    // hit reads is read afresh), and KeepSearchedRecord makes it the loaded one.
    document_.ReleaseRecord(kTextSlot);
    recordLoaded_ = false;
    lastMarker_ = kNoMarker;
    // The view points into the run's bytes and holds no copy. It is valid until the next run is
    // read, so callers must be done with one record before they ask for the next.
    viewed_ = ViewedRecord{static_cast<std::uint16_t>(record),
                           runBytes_.subspan(entry->offset - first->offset, *size)};
    return viewed_->bytes;
}

void SearchEngine::KeepSearchedRecord() {
    // With no view there is nothing to do: the record last returned, if any, is already in
    // textRecord_. Otherwise the bytes are copied, since the run's storage does not belong to the
    // loaded record.
    if (!viewed_) {
        return;
    }
    // As LoadTextRecord leaves the engine.
    textRecord_.assign(viewed_->bytes.begin(), viewed_->bytes.end());
    recordLoaded_ = true;
    loadedRecord_ = viewed_->record;
    lastMarker_ = kNoMarker;
    viewed_.reset();
}

std::optional<std::uint16_t> SearchEngine::LoadedRecord() const {
    return recordLoaded_ ? std::optional<std::uint16_t>(loadedRecord_) : std::nullopt;
}

// ---- Verse markers ------------------------------------------------------------------------------

bool SearchEngine::ReadVerseMarker(ByteSpan text, std::size_t pos, Reference& ref) const {
    // Reads a marker at pos without testing that one starts there; callers check the lead byte
    // where it matters. ref is left alone when the text is too short.
    ByteReader in(text, pos);
    const auto marker = word_index::VerseMarker::Read(in);
    if (in.Failed()) {
        return false;
    }
    ref = Reference{marker.book, marker.chapter, marker.verse};
    return true;
}

std::optional<std::size_t> SearchEngine::LastScannedMarker(ByteSpan text) const {
    // A byte after three bytes of 1 to 127 starts an item whatever comes before (those bytes are
    // one-byte codes, or the end of a two-byte code or of a marker and then such codes), so the
    // items are read from the last such place, or from one further back until a marker is met.
    const auto oneByteCode = [&](std::size_t pos) {
        return text[pos] != 0 && text[pos] < word_index::kCode128;
    };
    std::size_t end = text.size();
    while (end > 0) {
        // Each round covers the items between a sure start and end. For bytes 5, 9, 20 followed by
        // x, x can be the start; a 0 or a byte from kCode128 on among those three moves it further
        // back. Position 0 is taken when no such place is found.
        std::size_t start = end - 1;
        while (start > 0 && !(start >= 3 && oneByteCode(start - 1) && oneByteCode(start - 2) &&
                              oneByteCode(start - 3))) {
            --start;
        }
        std::optional<std::size_t> last;
        for (std::size_t pos = start; pos < end;) {
            if (text[pos] == word_index::VerseMarker::kLead) {
                // A marker cut off by the end of the text is not counted; the one before it, if
                // any, is the last.
                if (text.size() - pos < kMarkerSize) {
                    break;
                }
                last = pos;
                pos += kMarkerSize;
            } else {
                pos += word_index::ScannedCodeLength(text[pos], false);
            }
        }
        if (last) {
            return last;
        }
        // The stretch had no marker. Its start is the start of an item, so it can serve as the end
        // of the stretch before, and no bytes are read twice.
        end = start;
    }
    return std::nullopt;
}

// Books are compared by their place in the open document, if it knows both, and otherwise by
// number. If book 70 stands between 39 and 40 in the document, 70 sorts before 40. Chapter and
// verse count only within one book.
int SearchEngine::CompareReferences(const Reference& a, const Reference& b) const {
    if (a.book != b.book) {
        std::uint16_t orderA = a.book;
        std::uint16_t orderB = b.book;
        if (document_.IsDocumentOpen()) {
            const std::uint16_t indexA = document_.IndexOfBook(a.book);
            const std::uint16_t indexB = document_.IndexOfBook(b.book);
            if (indexA != 0 && indexB != 0) {
                orderA = indexA;
                orderB = indexB;
            }
        }
        return orderA < orderB ? -1 : 1;
    }
    if (a.chapter != b.chapter) {
        return a.chapter < b.chapter ? -1 : 1;
    }
    if (a.verse != b.verse) {
        return a.verse < b.verse ? -1 : 1;
    }
    return 0;
}

std::size_t SearchEngine::FindVerseMarker(ByteSpan text) const {
    // The first marker of the chapter at or after the verse; past the chapter's last verse, the
    // first marker after the chapter, as the verse reader of zlib modules gives it.
    bool inChapter = false;
    // A zero byte is taken as the lead of a marker, and the rest of the marker is then skipped so
    // that zeros inside it are not taken for another one. If verse 7 is wanted and the chapter has
    // 5, 6 and 9, the marker of 9 is returned.
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
        if (text[pos] != 0) {
            continue;
        }
        Reference ref;
        if (!ReadVerseMarker(text, pos, ref)) {
            break;
        }
        if (ref.book == current_.book && ref.chapter == current_.chapter) {
            inChapter = true;
            if (ref.verse >= current_.verse) {
                return pos;
            }
        } else if (inChapter) {
            return pos;
        }
        pos += kMarkerSize - 1;
    }
    // A chapter that runs to the end of the text without the verse gives the end of the text. A
    // chapter not in this record gives 0, so the read begins at the top of the record.
    return inChapter ? text.size() : 0;
}

std::size_t SearchEngine::FindNextVerseMarker(ByteSpan text) const {
    const auto search = [&](std::size_t from, std::size_t to) -> std::optional<std::size_t> {
        for (std::size_t pos = from; pos < to && pos < text.size(); ++pos) {
            if (text[pos] != 0) {
                continue;
            }
            Reference ref;
            if (!ReadVerseMarker(text, pos, ref)) {
                break;
            }
            // Only a verse strictly after the current one will do, in the document's book order,
            // so that a read cannot return the same verse again.
            if (CompareReferences(ref, current_) > 0) {
                return pos;
            }
            pos += kMarkerSize - 1;
        }
        return std::nullopt;
    };
    // From the start of the record: a search from the read offset would pass over the next
    // verse whenever the reference was moved back since the last read.
    if (const auto found = search(0, text.size())) {
        return *found;
    }
    // A place past the end says that nothing was found. DecodeVerseText limits it to the size of
    // the text and then treats it as the end of the record.
    return text.size() + kMarkerSize;
}

// Searches backwards from the last place where a whole marker fits. Result 0 means both a marker
// at the start and no marker at all; in either case the caller reads from the top of the record.
std::size_t SearchEngine::FindLastVerseMarker(ByteSpan text) const {
    if (text.size() < kMarkerSize + 1) {
        return 0;
    }
    for (std::size_t pos = text.size() - kMarkerSize; pos >= 1; --pos) {
        if (text[pos] == 0) {
            return pos;
        }
    }
    return 0;
}

int SearchEngine::FindPreviousVerseMarker() {
    const ByteSpan text(textRecord_);
    int previous = kNoMarker;
    Reference ref;
    // If the last marker read is that of the current verse, the nearest zero byte before it is
    // used. Otherwise, for instance after the reference was moved, the record is walked from its
    // start.
    if (lastMarker_ >= 0 && ReadVerseMarker(text, static_cast<std::size_t>(lastMarker_), ref) &&
        CompareReferences(ref, current_) == 0) {
        for (int pos = lastMarker_ - 1; pos >= 0; --pos) {
            if (text[static_cast<std::size_t>(pos)] == 0) {
                previous = pos;
                break;
            }
        }
    } else {
        for (std::size_t pos = 0; pos < text.size(); ++pos) {
            if (text[pos] != 0) {
                continue;
            }
            // Markers are taken to be in ascending order, so the walk ends at the first one that
            // is not before the current verse. With markers for verses 1, 2, 3 and 5 and the
            // current verse 5, previous ends on 3.
            if (!ReadVerseMarker(text, pos, ref) || CompareReferences(ref, current_) >= 0) {
                break;
            }
            previous = static_cast<int>(pos);
            pos += kMarkerSize - 1;
        }
    }
    if (previous != kNoMarker) {
        return previous;
    }
    // The verse opens the record: the last verse of the record before, unless this is the
    // first verse of the range or the record before holds no text.
    if (current_.book == firstIndexBook_ && current_.chapter == 1 && current_.verse == 1) {
        state_ = State::kOutOfRange;
        return kNoMarker;
    }
    std::uint16_t firstRecord = kNoRecord;
    // The lowest record of the chapter index is where the text begins. An empty index leaves
    // kNoRecord as the bound.
    for (const ChapterIndexEntry& entry : chapterIndex_) {
        firstRecord = std::min(firstRecord, entry.record);
    }
    if (!recordLoaded_ || loadedRecord_ <= firstRecord) {
        state_ = State::kOutOfRange;
        return kNoMarker;
    }
    // This replaces textRecord_, so the span text taken at the top no longer describes it; the
    // marker is looked for through a fresh span.
    if (!LoadTextRecord(static_cast<std::uint16_t>(loadedRecord_ - 1))) {
        return kNoMarker;
    }
    steppedBack_ = true;
    return static_cast<int>(FindLastVerseMarker(ByteSpan(textRecord_)));
}

// ---- Verses -------------------------------------------------------------------------------------

void SearchEngine::WriteVerseNumber(TextOutput& out) {
    verseRef_.Set(current_.book, current_.chapter, current_.verse);
    std::string number(
        verseRef_.Format(fullReference_ ? VerseRef::kStyleShort : VerseRef::kStyleCompact));
    if (boldVerseNumbers_) {
        number = "<b>" + number + "</b>";
    }
    number += ' ';
    out.Append(number);
}

// Tells whether the word at pos begins with a blank or "<". Its first character is stored shifted
// by wordStartOffset_, which is taken off before the comparison. A marker, the end of the text or
// a code without a word gives false.
bool SearchEngine::CodeGlues(std::size_t pos) const {
    ByteReader in(ByteSpan(textRecord_), pos);
    const auto item = word_index::ReadScannedItem(in, mode256_);
    if (!item || item->marker) {
        return false;
    }
    int dictionary = 0;
    const auto start = FindWordStart(item->code, dictionary);
    if (!start) {
        return false;
    }
    const auto first = static_cast<char>(
        dictionaryData_[static_cast<std::size_t>(dictionary)][*start] - wordStartOffset_);
    return first == ' ' || first == '<';
}

std::size_t SearchEngine::DecodeVerseText(int mode, std::span<char> buffer) {
    TextOutput out(buffer);
    steppedBack_ = false;
    if (!recordLoaded_) {
        return 0;
    }
    std::size_t pos = 0;
    switch (mode) {
        case kModeNext:
            // Going on needs the last read to have succeeded, because endOffset_ is taken as it
            // stands.
            if (state_ != State::kOk) {
                return 0;
            }
            pos = endOffset_;
            break;
        case kModePrevious:
        case kModeBeforeSecond: {
            if (state_ != State::kOk) {
                return 0;
            }
            // This call may load the record before, so the span over the text is made only after
            // the switch.
            const int marker = FindPreviousVerseMarker();
            if (marker < 0) {
                return 0;
            }
            pos = static_cast<std::size_t>(marker);
            break;
        }
        case kModeAfterCurrent:
            pos = FindNextVerseMarker(ByteSpan(textRecord_));
            break;
        case kModeLastInRecord:
            pos = FindLastVerseMarker(ByteSpan(textRecord_));
            break;
        case kModeStoredOffset:
            pos = readOffset_;
            break;
        default:
            pos = FindVerseMarker(ByteSpan(textRecord_));
            break;
    }
    const ByteSpan text(textRecord_);
    // The place found is approximate: stepping back two bytes and then forward to a zero byte
    // still finds a marker whose lead lies up to two bytes earlier. A read that goes on is exact
    // and may be in the middle of a verse, so it is not moved.
    if (mode != kModeNext) {
        pos = std::min(pos, text.size());
        pos = pos >= kMarkerBackStep ? pos - kMarkerBackStep : 0;
        for (std::size_t step = 0; pos < text.size() && text[pos] != 0 && step < kMarkerSearchLimit;
             ++step) {
            ++pos;
        }
    }
    endOfRecord_ = false;
    verseEnded_ = false;
    // Fewer bytes than a verse marker are the end of the record; a read that goes on inside a
    // verse reads its last codes however few they are.
    const bool inVerse = mode == kModeNext && pos < text.size() && text[pos] != 0;
    if (pos >= text.size() || (!inVerse && text.size() - pos <= kMinRecordTail)) {
        endOfRecord_ = true;
        // At the last chapter the end of the record is the end of the document. Elsewhere state_
        // stays kOk and the length is 0, which ReadOrSearchVerses takes as the sign to load the
        // next record and read again.
        if (IsAtLastChapter()) {
            endOfDocument_ = true;
            state_ = State::kOutOfRange;
        } else {
            readOffset_ = 0;
            advanceRecord_ = true;
        }
        return 0;
    }

    const std::size_t start = pos;
    readOffset_ = pos;
    std::size_t wordNumber = 0;
    std::size_t codes = 0;
    bool first = true;
    bool stoppedInVerse = false;
    // The last place before a word that does not join the text before it: a read that stops
    // inside a verse stops there, so that the next read continues the text exactly.
    std::size_t cleanPos = start;
    std::size_t cleanLength = 0;
    while (true) {
        // The verse ends with the record. The next verse is assumed to be one number higher, and a
        // later read with kModeStoredOffset starts from that reference.
        if (pos >= text.size()) {
            endOfRecord_ = true;
            verseEnded_ = true;
            nextVerse_ = Reference{current_.book, current_.chapter,
                                   static_cast<std::uint16_t>(current_.verse + 1)};
            break;
        }
        // Except when reading on, the first item is read as a marker whatever its byte is. A
        // second marker ends the verse, and pos stays on it so that the next read begins there.
        if (text[pos] == word_index::VerseMarker::kLead || (first && mode != kModeNext)) {
            if (!first) {
                verseEnded_ = true;
                break;
            }
            Reference ref;
            if (!ReadVerseMarker(text, pos, ref)) {
                // Moving pos to the end sends the loop through the branch for the end of the
                // record, so a damaged tail ends the verse there instead of being tried again.
                pos = text.size();
                continue;
            }
            current_ = ref;
            lastMarker_ = static_cast<int>(pos);
            // A full reference overrides the setting that suppresses verse numbers.
            if (verseNumbersWritten_ && (!noVerseNumbers_ || fullReference_)) {
                WriteVerseNumber(out);
            }
            pos += kMarkerSize;
            first = false;
            cleanPos = pos;
            cleanLength = out.Length();
            continue;
        }
        first = false;
        if (codes >= kMaxVerseCodes) {
            stoppedInVerse = true;
            break;
        }
        ByteReader in(text, pos);
        const auto item = word_index::ReadScannedItem(in, mode256_);
        if (!item) {
            pos = text.size();
            continue;
        }
        const std::size_t length = in.Position() - pos;
        DecodedWord word;
        // A code that gives no word writes nothing, but it is still counted and passed over;
        // otherwise the loop would stay on it.
        if (DecodeScannedWord(item->code, out, wordNumber, false, false, word)) {
            if (!word.glues) {
                cleanPos = pos;
                cleanLength = out.Length();
            }
            // The word did not fit, so pos is not moved past it and the next read gets it whole.
            if (!WriteWord(word, out)) {
                stoppedInVerse = true;
                break;
            }
        }
        ++wordNumber;
        ++codes;
        pos += length;
        // Close to the end of the buffer, the end of a tag is used as an early place to stop,
        // which lowers the chance of running out of room inside the next tag.
        if (out.Length() + kTagStopMargin >= out.Capacity() && out.FromEnd(1) == '>') {
            stoppedInVerse = true;
            break;
        }
    }
    // Say words start at 40, 42 and 44, the last clean place is 40, and the read stopped before
    // 44. If the word at 44 joins on, the text is cut back to before the word at 40 and the next
    // read starts there. The test against start makes sure that each read moves forward; without
    // it the same bytes could be read for ever.
    if (stoppedInVerse && cleanPos > start && cleanPos < pos && CodeGlues(pos)) {
        out.Truncate(cleanLength);
        pos = cleanPos;
    }
    endOffset_ = pos;
    if (out.Length() > kShortestTextForTrailingTag && out.Back() == '<') {
        out.Truncate(out.Length() - 1);
    }
    // Done last, since the tests for "<" and ">" above need the characters as decoded.
    SubstituteCharacters(out.Mutable());
    return out.Length();
}

bool SearchEngine::ReadOrSearchVerses(std::string_view moduleName, int mode, std::span<char> out,
                                      std::size_t& length) {
    if (moduleName.size() < 3) {
        return false;
    }
    length = 0;
    if (!out.empty()) {
        out[0] = '\0';
    }
    const bool search = mode == kModeList || mode == kModeFirstHit || mode == kModeNextHit;
    if ((mode == kModeList || mode == kModeFirstHit) && multiModuleName_.empty()) {
        hitCount_ = 0;
    }
    // Kept before any mode changes current_. OnVerseHit compares against it to find hits after the
    // starting verse.
    searchStart_ = current_;
    state_ = State::kOk;
    stoppedAtLimit_ = false;
    // Saved here because the decoding below clears endOfRecord_, and the choice of record depends
    // on how the read before this one ended.
    const bool afterRecordEnd = endOfRecord_;
    advanceRecord_ = false;
    if (!LoadDictionaries(moduleName, kVerseDictionaryRecord, 0)) {
        return false;
    }
    if (search) {
        return SearchVerseRecordsFrom(mode);
    }
    if (mode == kModeStoredOffset) {
        current_ = nextVerse_;
    } else {
        // The check for the start of the range uses the verse actually stepped back from, which is
        // second_ in one mode. current_ takes over second_ only after the checks have passed, so a
        // refused read leaves it alone.
        const Reference& from = mode == kModeBeforeSecond ? second_ : current_;
        const bool atRangeStart =
            from.book == firstIndexBook_ && from.chapter == 1 && from.verse == 1;
        if (current_.book < firstIndexBook_ || current_.book > lastIndexBook_ ||
            ((mode == kModePrevious || mode == kModeBeforeSecond) && atRangeStart)) {
            state_ = State::kOutOfRange;
            return false;
        }
        if (mode == kModeBeforeSecond) {
            current_ = second_;
        }
    }
    // The last read used up its record, so this one takes the record after the chapter's and
    // starts at its top. At the last chapter there is no such record and the document has ended.
    if (mode == kModeStoredOffset && afterRecordEnd) {
        if (IsAtLastChapter()) {
            endOfDocument_ = true;
            return false;
        }
        advanceRecord_ = true;
        readOffset_ = 0;
    }

    std::uint32_t record = 0;
    if (mode == kModeNext && recordLoaded_) {
        record = loadedRecord_;
    } else {
        if (mode == kModeLastInRecord) {
            // Works on a copy of the book list, so setting its owner does not affect the
            // document's own. The chapter becomes the book's last one that is present.
            VerseRef books = document_.BookList();
            books.SetOwner(Owner());
            const std::uint16_t chapters = books.ChaptersInBook(current_.book);
            if (chapters > 0) {
                current_.chapter = books.ChapterNumberAt(chapters);
            }
        }
        record = RecordOfChapter(current_.book, current_.chapter);
        if (record == kNoRecord) {
            state_ = State::kOutOfRange;
            return false;
        }
        if (advanceRecord_) {
            ++record;
        }
    }
    if (record > 0xFFFF || !LoadTextRecord(static_cast<std::uint16_t>(record))) {
        state_ = State::kOutOfRange;
        return false;
    }
    length = DecodeVerseText(mode, out);
    const bool readsOn = mode == kModeVerse || mode == kModeNext || mode == kModeStoredOffset ||
                         mode == kModeAfterCurrent;
    // The end of the document is this read's (state 3 with it), not one an earlier read met.
    if (length == 0 && endOfRecord_ && state_ == State::kOk && readsOn) {
        // The record held nothing more, so the next one is tried, once. A verse read switches to
        // the stored offset, now 0, and takes the first verse of the new record instead of looking
        // again for one that is not there.
        if (!LoadTextRecord(static_cast<std::uint16_t>(loadedRecord_ + 1))) {
            state_ = State::kOutOfRange;
            return false;
        }
        readOffset_ = endOffset_ = 0;
        advanceRecord_ = false;
        length = DecodeVerseText(mode == kModeVerse ? kModeStoredOffset : mode, out);
    }
    // An empty verse is a success: the length is 0, but verseEnded_ shows that a verse was read to
    // its end.
    return state_ == State::kOk && (length > 0 || verseEnded_);
}

// ---- Records of compression 8
// --------------------------------------------------------------------

bool SearchEngine::DecodeRecordText(std::string_view name, int purpose, std::span<char> buffer,
                                    std::size_t& outLength, std::uint16_t firstDictionaryRecord,
                                    std::uint16_t textRecord, std::uint32_t index,
                                    std::size_t byteLimit) {
    TextOutput out(buffer);
    outLength = 0;
    if (name.size() < 3 || !LoadDictionaries(name, firstDictionaryRecord, index) ||
        !LoadTextRecord(textRecord)) {
        return false;
    }
    ByteSpan bytes(textRecord_);
    std::size_t wordLimit = static_cast<std::size_t>(-1);
    // When measuring, the limit is a number of words, two bytes each, and markers are not counted
    // against it. For other purposes it cuts the bytes themselves, markers included, and 0 stands
    // for the whole record.
    if (purpose == kPurposeMeasure) {
        wordLimit = byteLimit / 2;
    } else if (byteLimit != 0) {
        bytes = bytes.first(std::min(byteLimit, bytes.size()));
    }
    // The text stops two characters short of the capacity. A buffer smaller than that gives 0, and
    // then no word of any length is written.
    const std::size_t stopAt = out.Capacity() >= 2 ? out.Capacity() - 2 : 0;
    std::size_t words = 0;
    verseEnded_ = true;
    ByteReader in(bytes);
    while (words < wordLimit) {
        const auto item = word_index::ReadIndexedItem(in);
        if (!item) {
            break;
        }
        if (item->marker) {
            continue;
        }
        DecodedWord word;
        if (DecodeWordIndexWord(item->unit, out, words, false, word)) {
            // A word that takes back a character replaces the last one written. With 50 characters
            // and a word of 6, the text becomes 55 long, not 56, and that is the length tested.
            const std::size_t keep =
                word.takeBack && out.Length() > 0 ? out.Length() - 1 : out.Length();
            if (keep + word.length > stopAt) {
                // Tells the caller that the text was cut for lack of room and not because the
                // record or the limit ended.
                verseEnded_ = false;
                break;
            }
            WriteWord(word, out);
        }
        ++words;
        if (out.Length() + kTagStopMargin >= stopAt && out.FromEnd(1) == '>') {
            break;
        }
    }
    if (out.Length() > kShortestTextForTrailingTag && out.Back() == '<') {
        out.Truncate(out.Length() - 1);
    }
    outLength = out.Length();
    return true;
}

std::optional<std::size_t> SearchEngine::MeasureRecordText(std::uint16_t record,
                                                           std::uint16_t textIndex,
                                                           std::size_t byteLimit) {
    // The text is really decoded, into a scratch buffer, and only its length is kept; text beyond
    // the capacity is not measured. As a side effect this record and its dictionaries become the
    // engine's loaded ones.
    std::vector<char> buffer(kMeasureCapacity + 1);
    std::size_t length = 0;
    if (!DecodeRecordText(document_.FileName(), kPurposeMeasure, buffer, length,
                          document_.HeaderValues().firstDictionaryRecord, record, textIndex,
                          byteLimit)) {
        return std::nullopt;
    }
    return length;
}

}  // namespace kel
