// The search engine's search runs: the record loops over compression-5 and compression-8 text
// records, what happens at each hit (hit table, results list line, results document line),
// progress and cancelling, and the search over a list of modules.
#include <algorithm>
#include <array>
#include <memory>

#include "content/search/search_engine.h"
#include "content/search/search_progress_sink.h"
#include "content/search/search_results_page.h"
#include "content/search/search_session.h"
#include "store/canon.h"
#include "store/module_document.h"
#include "store/module_header.h"
#include "store/roles/reporter.h"
#include "store/roles/search_host.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

namespace word_index = format::word_index;

constexpr std::string_view kNoResultsLine = " No results found. ";
// A hit line holds fewer than this many characters.
constexpr std::size_t kLineLimit = 350;
// The buffers hit lines are built in.
constexpr std::size_t kVerseLineBuffer = 400;
// Both buffers are larger than kLineLimit, but the lines built in them get a span of just their
// first kLineLimit characters, so the limit and not the buffer size decides when a line is full.
constexpr std::size_t kRecordLineBuffer = 456;
// The context of a hit: this many codes, or while a full verse is the context this many.
constexpr std::size_t kContextCodes = 16;
constexpr std::size_t kFullVerseContextCodes = 150;
// A search over several modules stops when the table has less room than a module may need.
constexpr std::uint32_t kModuleListStop = 598;
constexpr int kStyleNextVerse = 1;

// The tags that become a blank in a hit line (the text view's block tags).
constexpr std::string_view kBlockTags[] = {"br", "p",  "c",    "jpg",   "h", "trow",
                                           "/c", "/h", "/jpg", "/trow", "li"};
constexpr std::string_view kFontTags[] = {"fg", "fh", "fx"};

// Tags are matched by their beginning, so "br/" counts as "br" and a tag with attributes still
// matches. Short entries match widely: "p" takes in every name that starts with p. A closing "/p"
// matches no entry and so leaves no blank.
bool IsBlockTag(std::string_view name) {
    return std::any_of(std::begin(kBlockTags), std::end(kBlockTags),
                       [&](std::string_view tag) { return name.starts_with(tag); });
}

// The whole name must match, unlike for block tags. A closing font tag is tested by passing the
// name without its slash.
bool IsFontTag(std::string_view name) {
    return std::find(std::begin(kFontTags), std::end(kFontTags), name) != std::end(kFontTags);
}

std::string LimitLine(std::uint32_t shown) {
    return "- only showing the first " + std::to_string(shown) + " results -";
}

// String 9566, "- Showing %3d search results -".
std::string ShowingLine(std::uint32_t count) {
    // The count is padded on the left to three places, so 7 gives two blanks and "7", while 1234
    // is written in full.
    std::string number = std::to_string(count);
    if (number.size() < 3) {
        number.insert(0, 3 - number.size(), ' ');
    }
    return "- Showing " + number + " search results -";
}

// Wraps a lambda as the sink a record scan reports to. The lambda's result is the scan's signal:
// true asks for the next match, false ends the scan and with it the record loop.
template <typename F>
class FunctionSink : public WordMatchSink {
public:
    explicit FunctionSink(F f) : f_(std::move(f)) {}
    bool OnMatch(const WordMatch& match) override { return f_(match); }

private:
    F f_;
};

// However a search ends, the last record it read is the engine's loaded one.
struct KeepLastRecord {
    // Done in a destructor so that each way out of the record loops is covered, early returns
    // included. The engine must outlive this guard, which holds just a reference.
    SearchEngine& engine;
    ~KeepLastRecord() { engine.KeepSearchedRecord(); }
};

// Inserts text at a place of a line when the line has room for it.
void InsertInto(TextOutput& line, std::size_t at, std::string_view text) {
    // Nothing is inserted when the text does not fit, so the line is never cut to make room. The
    // line is rebuilt from a copy because it can only be truncated and appended to.
    if (text.size() > line.Room() || at > line.Length()) {
        return;
    }
    std::string whole(line.Text());
    whole.insert(at, text);
    line.Truncate(0);
    line.Append(whole);
}

}  // namespace

// ---- Reporting ----------------------------------------------------------------------------------

bool SearchEngine::ResultsDocumentOn() const {
    // The flag alone is enough to turn this on, even with no results page set. Callers therefore
    // still test results_ before they write to it.
    return resultsDocument_ ||
           (results_ != nullptr && results_->IsEnabled() && results_->IsWriting());
}

bool SearchEngine::Cancelled() const { return progress_ != nullptr && progress_->Cancelled(); }

void SearchEngine::AddListLine(std::string_view line) {
    if (progress_ != nullptr) {
        progress_->AddLine(line);
    }
}

void SearchEngine::ListHitLine(std::string_view line, const Reference& hit, std::uint16_t record,
                               std::uint16_t offset) {
    // hitCount_ already includes this hit. The hit that reaches kHitLimit is not listed; the limit
    // line takes its place and names one fewer. ContinueAfterHit sets stoppedAtLimit_ only
    // afterwards, so the limit line is added once, however many more hits follow for the results
    // document. Calling the two in the other order would lose that line.
    if (hitCount_ < kHitLimit) {
        if (progress_ != nullptr) {
            progress_->HitListed(hit.book, hit.chapter, hit.verse, record, offset);
        }
        AddListLine(line);
    } else if (!stoppedAtLimit_) {
        AddListLine(LimitLine(hitCount_ - 1));
    }
}

bool SearchEngine::ContinueAfterHit(bool resultsOn) {
    // A cancel is looked at here just while results are being written; otherwise the record loops
    // notice it before the next record. At the hit limit a search that feeds only the list ends,
    // but one that writes a results document goes on, since the limit is for the table and the
    // list.
    if (resultsOn && Cancelled()) {
        stoppedAtLimit_ = true;
        return false;
    }
    if (hitCount_ >= kHitLimit) {
        stoppedAtLimit_ = true;
        if (!resultsOn) {
            return false;
        }
    }
    return true;
}

void SearchEngine::ShowSearchMessage(std::string_view text, std::string_view detail,
                                     std::string_view caption) {
    if (progress_ != nullptr) {
        progress_->ShowMessage(text, detail, caption);
    } else {
        document_.Services().reporter.ShowDetailedMessage(0, text, detail, caption);
    }
}

void SearchEngine::CloseProgressDialog() {
    if (progress_ != nullptr) {
        progress_->CloseProgress();
    } else {
        document_.Services().search.CloseSearchProgressDialog();
    }
}

void SearchEngine::FormatStrongsQueryForModule() {
    // Rewrites the session's find text in place, so it has to run before PrepareQuery, which then
    // works from the rewritten text. Modules without Strong's numbers, or with the Hebrew flag
    // set, leave the text as it was typed.
    const bool hebrewCodes = (document_.HeaderValues().mainFlags & main_flags::kStrongsHebrew) != 0;
    if (session_ != nullptr && document_.HasStrongsNumbers() && !hebrewCodes) {
        FormatStrongsQuery(session_->MutableFindText());
    }
}

void SearchEngine::AppendVerseReference(std::uint16_t book, std::uint16_t chapter,
                                        std::uint16_t verse, TextOutput& text, int style,
                                        int trailing) {
    // verseRef_ is shared by the engine's methods and is left standing on this verse. With
    // trailing 0 the reference gets a blank before it, for use inside running text; otherwise it
    // gets ".." after it. OnRecordHit takes those two characters off again, so their number
    // matters there.
    verseRef_.SetOwner(Owner());
    verseRef_.Set(book, chapter, verse);
    const std::string reference(verseRef_.Format(style));
    if (trailing == 0) {
        text.Append(" " + reference);
    } else {
        text.Append(reference + "..");
    }
}

// ---- Compression 5 ------------------------------------------------------------------------------

bool SearchEngine::SearchVerseRecordsFrom(int mode) {
    if (mode == kModeNextHit) {
        current_ = searchStart_;
    }
    if (mode == kModeList || mode == kModeFirstHit) {
        if (current_.book == 0 || current_.book > canon::kLastBook) {
            current_.book = 1;
        }
    }
    listHeadingAdded_ = false;
    // A search for the next hit reuses the query prepared earlier. The other modes prepare it
    // again, because the find text may have changed since.
    if (mode != kModeNextHit || !queryPrepared_) {
        FormatStrongsQueryForModule();
        if (!PrepareQuery()) {
            state_ = State::kQueryWordsMissing;
            return false;
        }
    }
    // In a search over several modules the engines share one hit table, which SearchModuleList has
    // emptied once. Clearing it here would drop the hits of the modules searched before.
    if (mode == kModeList && multiModuleName_.empty() && session_ != nullptr) {
        session_->ClearHits();
    }
    if (!SearchVerseRecords(mode)) {
        return false;
    }
    // The heading states the final count, so it can be put on top only after the search has ended.
    // Counting it in hitCount_ makes that number one more than the hits found; listHeadingAdded_
    // records this for whoever reads the count.
    if (mode == kModeList && listHeader_ && progress_ != nullptr) {
        progress_->InsertTopLine(stoppedAtLimit_ ? LimitLine(hitCount_ - 1)
                                                 : ShowingLine(hitCount_));
        // The list holds one more line.
        ++hitCount_;
        listHeadingAdded_ = true;
    }
    if (mode == kModeList) {
        recordLoaded_ = false;
    }
    return true;
}

bool SearchEngine::SearchVerseRecords(int mode) {
    if (!queryPrepared_ || session_ == nullptr) {
        return false;
    }
    // The search for the next hit starts with the whole book of the start verse, not at the verse
    // itself. OnVerseHit then passes over the hits up to and including that verse.
    const std::uint16_t firstBook =
        mode == kModeNextHit ? searchStart_.book : session_->CurrentFirstBook();
    const std::uint16_t lastBook = session_->CurrentLastBook();
    std::uint16_t first = RecordOfChapter(firstBook, 1);
    std::uint16_t last = LastRecordOfBook(lastBook);
    if (booksOutOfOrder_) {
        // The range's books lie anywhere among the records (the deuterocanonical books between
        // the testaments, say), and its first or last book may be missing: the records searched
        // run from the lowest to the highest record of the books of the range present.
        first = last = kNoRecord;
        // Say the range is books 1 to 3, with records 10-19, 40-49 and 20-29. Taking the first
        // book's start and the last book's end would give 10-29 and miss book 2; the lowest and
        // highest give 10-49. A book without records is passed over and leaves both bounds as they
        // are.
        for (std::uint16_t book = firstBook; book <= lastBook && book <= canon::kLastBook; ++book) {
            const std::uint16_t start = RecordOfChapter(book, 1);
            const std::uint16_t end = LastRecordOfBook(book);
            if (start != kNoRecord && end != kNoRecord) {
                first = first == kNoRecord ? start : std::min(first, start);
                last = last == kNoRecord ? end : std::max(last, end);
            }
        }
    }
    // A range with no text in this module is an ordinary search without hits, so the result is
    // true and state_ is not changed.
    if (first == 0 || first == kNoRecord) {
        stoppedAtLimit_ = false;
        return true;
    }
    if (progress_ != nullptr) {
        progress_->SetRange(first, last);
    }
    if (last == kNoRecord || first > last) {
        return true;
    }
    runBytes_ = {};  // the file may have changed since the last search
    const KeepLastRecord keepLastRecord{*this};
    // The counter is wider than the 16-bit record numbers, so the loop also ends when last is the
    // highest of them instead of wrapping round to 0.
    for (std::uint32_t record = first; record <= last; ++record) {
        if (progress_ != nullptr) {
            progress_->SetProgress(record, hitCount_);
        }
        // A cancel makes the result false, unlike the hit limit, and so SearchVerseRecordsFrom
        // adds no heading to the list.
        if (Cancelled()) {
            return false;
        }
        const std::optional<ByteSpan> bytes = SearchedRecord(record, last);
        if (!bytes) {
            state_ = State::kRecordUnreadable;
            return false;
        }
        FunctionSink sink([&](const WordMatch& match) { return OnVerseHit(mode, *bytes, match); });
        if (!SearchVerseRecord(mode, *bytes, sink)) {
            // The hit of modes 7 and 8, the hit limit, or a cancel seen while writing results.
            return true;
        }
    }
    return true;
}

bool SearchEngine::OnVerseHit(int mode, ByteSpan record, const WordMatch& match) {
    const bool resultsOn = ResultsDocumentOn();
    // The table is filled before the count goes up, so the first hit has index 0. Verse hits are
    // stored with zero for record and offset.
    if (hitCount_ < kHitLimit && session_ != nullptr) {
        session_->SetHit(hitCount_, 0, 0, multiModuleName_);
    }
    ++hitCount_;
    const Reference hit{match.book, match.chapter, match.verse};
    if (mode == kModeFirstHit || mode == kModeNextHit) {
        // With a start at verse 5, hits in verses 3 and 5 are dropped and the count goes back to
        // 0; a hit in verse 6 is taken. The count must be reset because callers read it as
        // "found".
        if (mode == kModeNextHit && CompareReferences(hit, searchStart_) <= 0) {
            // Not after the verse the search started on: look further.
            hitCount_ = 0;
            return true;
        }
        current_ = hit;
        hitCount_ = 1;
        underlineSearchedWords_ = true;
        return false;
    }

    std::array<char, kVerseLineBuffer> buffer{};
    TextOutput line(std::span<char>(buffer).first(kLineLimit));
    AppendVerseReference(hit.book, hit.chapter, hit.verse, line, VerseRef::kStyleShort, 1);
    // Marks where the context begins. The results page receives the reference as numbers, so it is
    // given only the text after this place, while the list gets the whole line.
    const std::size_t prefix = line.Length();
    AppendVerseContext(record, match, line, resultsOn);

    ListHitLine(line.Text(), hit, 0, 0);
    if (resultsOn && results_ != nullptr) {
        results_->AddVerseHit(hit.book, hit.chapter, hit.verse, line.Text().substr(prefix));
    }
    return ContinueAfterHit(resultsOn);
}

void SearchEngine::AppendVerseContext(ByteSpan record, const WordMatch& match, TextOutput& line,
                                      bool resultsOn) {
    const bool fullVerse = session_ != nullptr && session_->FullVerseForContext();
    const std::size_t limit = fullVerse ? kFullVerseContextCodes : kContextCodes;
    const bool originalScript = results_ != nullptr && results_->IsGreekOrHebrew();
    // Exactly one of these two flags is set for DecodeWord: dropTags when the results document is
    // on and its page is not in Greek or Hebrew, punctuationStop in all other cases.
    const bool punctuationStop = !resultsOn || originalScript;
    const bool dropTags = !punctuationStop;
    // marker is a byte offset here. Without a marker in front of the match, the verse began before
    // this record, and its text here starts at byte 0.
    const std::size_t verseStart =
        match.marker == WordMatch::kNoMarker ? 0 : match.marker + word_index::VerseMarker::kSize;
    const auto codeLength = [&](std::size_t pos) {
        return word_index::ScannedCodeLength(record[pos], mode256_);
    };
    std::size_t pos = verseStart;
    if (!fullVerse) {
        // Two codes before the first code matched, or the verse's first code.
        std::array<std::size_t, 3> recent{verseStart, verseStart, verseStart};
        // Codes can be one or more bytes long, so the text cannot be read backwards; the walk
        // keeps the starts of the last three codes instead. With codes at 10, 11, 13 and 14 and
        // the match at 15, recent ends as {11, 13, 14} and the context starts at 13. With the
        // match at 11, all three are still 10 and the context starts there.
        for (std::size_t at = verseStart; at < match.firstMatch && at < record.size();) {
            recent = {recent[1], recent[2], at};
            at += codeLength(at);
        }
        pos = recent[1];
        if (pos < verseStart) {
            pos = verseStart;
        }
    }
    const std::size_t contextStart = line.Length();
    std::size_t codes = 0;
    std::size_t words = 0;
    std::size_t wordNumber = 0;
    ByteReader in(record, pos);
    while (codes < limit) {
        const auto item = word_index::ReadScannedItem(in, mode256_);
        if (!item) {
            break;
        }
        if (item->marker) {
            // A full verse ends at the next marker, but not before some text was written. The
            // short context runs on into the next verse and shows its reference in between.
            // Markers do not count towards the limit.
            if (fullVerse && words > 0) {
                break;
            }
            if (!noVerseNumbers_) {
                AppendVerseReference(item->verse.book, item->verse.chapter, item->verse.verse, line,
                                     kStyleNextVerse, 0);
            }
            continue;
        }
        const std::size_t before = line.Length();
        if (!DecodeWord(item->code, line, wordNumber, punctuationStop, dropTags)) {
            break;  // the line is full
        }
        // Codes that add nothing to the line are not words, yet they still use up the limit.
        // Without the separate count, a full verse could end at a marker with no text shown.
        if (line.Length() > before) {
            ++words;
        }
        ++wordNumber;
        ++codes;
    }
    // Only the context is converted. The reference before it was not decoded from the module and
    // must stay as it is.
    if (!IsWordIndexedModule()) {
        SubstituteCharacters(line.Mutable().subspan(contextStart));
    }
}

// ---- Compression 8 ------------------------------------------------------------------------------

bool SearchEngine::SearchRecords(int mode, std::span<const std::string>,
                                 std::uint16_t firstTextRecord, std::uint32_t endTextRecord,
                                 std::uint32_t totalUnits) {
    // For one module of a list, the count carried over from the modules before is kept, as it
    // gives the next free place in the hit table.
    if (multiModuleName_.empty()) {
        hitCount_ = 0;
    }
    state_ = State::kOk;
    stoppedAtLimit_ = endOfDocument_ = queryPrepared_ = false;
    listHeadingAdded_ = false;
    if (session_ == nullptr) {
        return false;
    }
    if (mode == kModeList || mode == kModeFirstHit) {
        FormatStrongsQueryForModule();
        if (multiModuleName_.empty()) {
            session_->ClearHits();
        }
    }
    const std::string name = document_.FileName();
    const std::uint16_t dictionaryRecord = document_.HeaderValues().firstDictionaryRecord;
    if (ranges_.empty() && !LoadDictionaries(name, dictionaryRecord, 0)) {
        return false;
    }
    // The search starts at the document's first book, its first chapter, verse 1.
    IsAtLastChapter();
    const std::uint16_t book = verseRef_.BookAt(1);
    const std::uint16_t chapter =
        verseRef_.ChaptersInBook(book) > 0 ? verseRef_.ChapterNumberAt(1) : std::uint16_t{1};
    current_ = Reference{book, chapter, 1};

    BeginMatching();
    runBytes_ = {};  // the file may have changed since the last search
    const KeepLastRecord keepLastRecord{*this};
    // A copy is walked, because LoadDictionaries is called inside the loop and works on the
    // engine's own dictionary state.
    std::vector<DictionaryRange> ranges = ranges_;
    // The test before the subtraction keeps an end at or before the first record from wrapping to
    // a huge unsigned count.
    const std::uint32_t recordCount =
        endTextRecord > firstTextRecord ? endTextRecord - firstTextRecord : std::uint32_t{0};
    // Without ranges, one range covers all text records. Its indexes count from the first text
    // record: with first 5 and end 25 there are 20 records, the range is 0-19, and records 5 to 24
    // are searched.
    if (ranges.empty() && recordCount > 0) {
        ranges.push_back(DictionaryRange{0, 0, static_cast<std::uint16_t>(recordCount - 1)});
    }
    bool anyPrepared = false;
    bool firstRange = true;
    std::uint64_t unitsDone = 0;
    for (const DictionaryRange& range : ranges) {
        // The dictionaries belong to a range of records, so they are loaded first and the query is
        // prepared against them afterwards, anew for each range. A prepared query from one range
        // does not fit the next.
        if (!LoadDictionaries(name, dictionaryRecord, range.firstIndex)) {
            return false;
        }
        // In a word-indexed module, query words missing from one range's dictionary rule out just
        // that range; later ranges may still have them. In other modules the search ends here with
        // the state set.
        if (!PrepareQuery()) {
            if (!IsWordIndexedModule()) {
                state_ = State::kQueryWordsMissing;
                return false;
            }
            continue;
        }
        anyPrepared = true;
        const std::uint32_t from = std::uint32_t{firstTextRecord} + range.firstIndex;
        const std::uint32_t to =
            std::min<std::uint32_t>(std::uint32_t{firstTextRecord} + range.lastIndex,
                                    endTextRecord > 0 ? endTextRecord - 1 : 0);
        if (firstRange && progress_ != nullptr) {
            progress_->SetRange(from, document_.RecordCount());
        }
        firstRange = false;
        // The upper test keeps the number within 16 bits, since OnRecordHit is given it cast to
        // that size.
        for (std::uint32_t record = from; record <= to && record <= 0xFFFF; ++record) {
            if (progress_ != nullptr) {
                progress_->SetProgress(record, hitCount_);
            }
            if (Cancelled()) {
                return false;
            }
            const std::optional<ByteSpan> bytes = SearchedRecord(record, to);
            // Hits found before the unreadable record still count as a result, but state_ tells
            // that the search did not get to the end.
            if (!bytes) {
                state_ = State::kRecordUnreadable;
                return hitCount_ > 0;
            }
            // The units before this record are kept for OnRecordHit, which adds the match's
            // position to them. A unit is two bytes, so the byte size is halved.
            const std::uint64_t unitsBefore = unitsDone;
            unitsDone += bytes->size() / 2;
            if (!verseNavigable_ && totalUnits > 0) {
                // Measured at the end of the record: with 40000 units in total and 10000 done,
                // this is 25. A record that ends below the begin percentage is skipped but has
                // been counted, so later percentages stay right. The first one past the end
                // percentage finishes the search. The 64-bit type leaves room for the
                // multiplication by 100.
                const std::uint64_t percent =
                    std::min<std::uint64_t>(unitsDone * 100 / totalUnits, 100);
                if (percent < session_->BeginPercent()) {
                    continue;
                }
                if (percent > session_->EndPercent()) {
                    return true;
                }
            }
            FunctionSink sink([&](const WordMatch& match) {
                return OnRecordHit(mode, *bytes, static_cast<std::uint16_t>(record), unitsBefore,
                                   totalUnits, match);
            });
            const bool goOn = SearchDocumentRecord(mode, *bytes, sink);
            if ((mode == kModeFirstHit || mode == kModeNextHit) && hitCount_ > 0) {
                return true;
            }
            if (!goOn) {
                return true;
            }
        }
    }
    // Shown only if no range at all had the query words. If one had them and simply gave no match,
    // the search ends without a message.
    if (reportErrors_ && !anyPrepared && hitCount_ == 0) {
        ShowSearchMessage(kPartlyMissingText, session_->FindText(), kPartlyMissingText);
    }
    return true;
}

bool SearchEngine::OnRecordHit(int mode, ByteSpan record, std::uint16_t recordNumber,
                               std::uint64_t unitsBefore, std::uint32_t totalUnits,
                               const WordMatch& match) {
    const bool resultsOn = ResultsDocumentOn();
    // The count goes up first here, so the table index further down is hitCount_ - 1, where
    // OnVerseHit uses the count before raising it.
    ++hitCount_;
    const Reference hit{match.book, match.chapter, match.verse};

    std::array<char, kRecordLineBuffer> buffer{};
    TextOutput line(std::span<char>(buffer).first(kLineLimit));
    // The line opens with the first of these that applies: the verse reference, the section title
    // cut to 100 characters so that context still fits, or the place in the document. For the
    // last, 3000 units before, position 500 and 14000 in total give "25% ".
    if (verseNavigable_) {
        AppendVerseReference(hit.book, hit.chapter, hit.verse, line, VerseRef::kStyleShort, 1);
        // The reference and a blank, not "..".
        line.Truncate(line.Length() - 2);
        line.Append(" ");
    } else if (std::string title;
               document_.UsesTocForTitles() &&
               document_.FindSectionTitle(recordNumber, static_cast<std::uint16_t>(match.position),
                                          true, title) &&
               !title.empty()) {
        line.Append(title.substr(0, std::min<std::size_t>(title.size(), 100)) + " - ");
    } else {
        const std::uint64_t percent =
            totalUnits > 0
                ? std::min<std::uint64_t>((unitsBefore + match.position) * 100 / totalUnits, 100)
                : 0;
        line.Append(std::to_string(percent) + "% ");
    }
    const std::size_t prefix = line.Length();

    // Searches for a single hit end here, before the hit table and the list are touched; the
    // caller finds the place in current_.
    if (mode == kModeFirstHit || mode == kModeNextHit) {
        current_ = hit;
        hitCount_ = 1;
        underlineSearchedWords_ = true;
        return false;
    }

    // The context starts one unit before the unit that completed the hit, unless the hit began
    // at the record's first code; a verse marker there is passed over as a whole.
    std::size_t start = match.position;
    if (match.position > 0 && match.firstMatch != 0) {
        start = match.position - 1;
    }
    // Positions are in units here. With a marker at unit 10 and the hit completed at 12, the start
    // is 11, inside the marker; moved back to 10, the reader sees the marker whole and does not
    // take its contents for words.
    if (match.marker != WordMatch::kNoMarker && start == match.marker + 1) {
        start = match.marker;
    }
    if (hitCount_ - 1 < kHitLimit && session_ != nullptr) {
        session_->SetHit(hitCount_ - 1, recordNumber, static_cast<std::uint16_t>(start),
                         multiModuleName_);
    }

    std::string openFont;
    std::size_t decoded = 0;
    std::size_t wordNumber = 0;
    ByteReader in(record, start * word_index::kUnitSize);
    while (decoded < kContextCodes) {
        const auto item = word_index::ReadIndexedItem(in);
        // Besides the end of the record, a unit of 0 ends the context.
        if (!item || item->unit == 0) {
            break;
        }
        if (item->marker) {
            continue;
        }
        const std::size_t before = line.Length();
        if (!DecodeIndexedWord(item->unit, line, wordNumber, false)) {
            break;  // the line is full
        }
        ++wordNumber;
        ++decoded;
        if (!resultsOn) {
            continue;
        }
        // Tags of the word: font tags stay (paired), block tags become a blank, others go.
        // A word glued to the text before it may have taken back one character.
        const std::size_t from = std::max(before > 0 ? before - 1 : before, prefix);
        // The search for a tag starts one character early in case the word took one back, but not
        // before the prefix, whose title or reference may itself hold a "<".
        const std::size_t tagStart = line.Text().find('<', from);
        if (tagStart == std::string_view::npos) {
            continue;
        }
        const std::size_t close = line.Text().find('>', tagStart);
        const std::string name(line.Text().substr(
            tagStart + 1,
            (close == std::string_view::npos ? line.Length() : close) - tagStart - 1));
        if (IsFontTag(name)) {
            openFont = name;
            continue;
        }
        if (name.size() > 1 && name[0] == '/' && IsFontTag(name.substr(1))) {
            if (openFont == name.substr(1)) {
                openFont.clear();
                continue;
            }
            // The font began before the context, so its opening tag is put in front: "abc</fg>"
            // becomes "<fg>abc</fg>". If another font is open instead, the closing tag falls
            // through and is removed like other tags.
            if (openFont.empty()) {
                InsertInto(line, prefix, Concat({"<", name.substr(1), ">"}));
                continue;
            }
        }
        // Everything from the "<" on is cut, while text of the word before it stays. The test of
        // the last character keeps several block tags in a row from leaving more than one blank.
        line.Truncate(tagStart);
        if (IsBlockTag(name) && line.Back() != ' ') {
            line.Append(" ");
        }
    }
    // A font still open when the context ends is closed, so that it does not run on into what
    // follows in the results document.
    if (!openFont.empty()) {
        line.Append("</" + openFont + ">");
    }

    ListHitLine(line.Text(), hit, recordNumber, static_cast<std::uint16_t>(start));
    if (resultsOn && results_ != nullptr) {
        const std::string_view text = line.Text().substr(prefix);
        const bool morphological =
            session_ != nullptr && session_->OrigLangOption() == OrigLangSearch::kMorphological;
        // Only a morphological search in a module with verses is recorded by verse. Other hits are
        // recorded by record and offset, with the head of the line and the context passed
        // separately.
        if (verseNavigable_ && morphological) {
            results_->AddVerseHit(hit.book, hit.chapter, hit.verse, text);
        } else {
            results_->AddRecordHit(recordNumber, static_cast<std::uint16_t>(start),
                                   line.Text().substr(0, prefix), text);
        }
    }
    return ContinueAfterHit(resultsOn);
}

// ---- A list of modules --------------------------------------------------------------------------

bool SearchEngine::SearchWholeDocument(int mode) {
    if (document_.IsWordIndexed()) {
        const ModuleHeader& header = document_.HeaderValues();
        return SearchRecords(mode, {}, header.firstTextRecord,
                             std::uint32_t{header.firstTextRecord} + header.textRecordCount,
                             header.wordIndexParameter);
    }
    // A list or hit search writes no verse text to its output; ReadOrSearchVerses merely puts a
    // terminator into it, so a tiny buffer will do.
    std::array<char, 4> unused{};
    std::size_t length = 0;
    return ReadOrSearchVerses(document_.FileName(), mode, unused, length);
}

bool SearchEngine::SearchModuleList(std::span<const std::string> modules) {
    hitCount_ = 0;
    listHeadingAdded_ = false;
    if (session_ != nullptr) {
        session_->ClearHits();
    }
    for (const std::string& module : modules) {
        // Each module is opened for its own search; the list may go away afterwards, so the
        // hit table keeps copies of the names.
        ModuleDocument lookup(document_.Services());
        lookup.SetReportErrors(false);
        if (!lookup.Open(module) || !lookup.IsWordCompressed()) {
            continue;
        }
        lookup.BookList().SetOwner(Owner());
        // The engine refers to lookup, which is declared before it and is therefore destroyed
        // after it.
        auto engine = std::make_unique<SearchEngine>(lookup);
        engine->SetSearchSession(session_);
        engine->SetProgressSink(progress_);
        engine->SetResultsPage(results_);
        engine->SetVerseOwner(verseOwner_);
        engine->SetResultsDocumentEnabled(resultsDocument_);
        engine->SetUnderlineSearchedWords(underlineSearchedWords_);
        engine->SetBooksOutOfOrder(booksOutOfOrder_);
        engine->SetVerseNavigable(verseNavigable_);
        // A heading for each module would also raise the count by one, and the next module would
        // then leave a gap in the hit table.
        engine->SetListHeader(false);
        engine->SetReportErrors(false);
        // The name does more than label the hits: while it is set, the engine neither clears the
        // shared table nor resets the count. The count handed over next makes this module's hits
        // follow those already stored.
        engine->SetMultiModuleName(module);
        engine->SetHitCount(hitCount_);
        // The result is not looked at, so a module that cannot be searched does not stop the
        // others. Hits it had before failing are still in the count.
        engine->SearchWholeDocument(kModeList);
        hitCount_ = engine->HitCount();
        if (hitCount_ >= kModuleListStop || Cancelled()) {
            break;
        }
    }
    if (hitCount_ == 0) {
        AddListLine(kNoResultsLine);
    }
    return true;
}

}  // namespace kel
