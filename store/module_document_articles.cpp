// Keyed articles, related works and document positions of ModuleDocument: the topic-key index of
// keyed works, the scroll-bar positions of a document, the percentage text of e-book positions,
// the search index module of a text, the private character table and the map descriptor.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "store/module_document.h"
#include "store/module_file_enumerator.h"
#include "store/module_names.h"
#include "store/roles/pane_documents.h"
#include "store/roles/pane_navigator.h"
#include "store/roles/reporter.h"
#include "store/roles/search_host.h"
#include "store/slot_record.h"

namespace kel {
namespace {

// The first text record of e-book positions of old headers.
constexpr std::uint16_t kOldFirstTextRecord = 5;
// The character table and the map descriptor are record 2.
constexpr std::uint32_t kSideTableRecord = 2;
// Below this scroll extent a plain text document is scrolled by byte and not by record.
// GetScrollPosition and ScrollToPosition have to test it alike, since one undoes the arithmetic of
// the other.
constexpr std::uint16_t kFewScrollPositions = 10;
// The scroll position of a reference entry pane: the middle of 1000.
constexpr std::uint32_t kReferenceEntryIndex = 500;
constexpr std::uint32_t kReferenceEntryCount = 1000;
constexpr int kLemmaSearch = 1;

constexpr std::string_view kSeptuagintIndex = "LXX_index";
constexpr std::string_view kHebrewIndex = "HMT_index";
constexpr std::string_view kGreekIndex = "GreekNT_index_nt";
constexpr std::string_view kMissingSearchFileCaption = "Missing search file:";
constexpr std::string_view kNewerMapReaderText = "This map database requires a newer Kelvorander";
constexpr std::string_view kNewerMapReaderCaption = "Sorry";
constexpr std::string_view kNoPositionText = " -- ";

}  // namespace

// ---- The topic-key index ------------------------------------------------------------------------

const std::vector<TopicKeyPair>& ModuleDocument::TopicKeyPairs() {
    ArticleState& state = articles_;
    // The index is read on first use and kept. A failed read leaves pairsRead false, so the next
    // call tries again, and callers that must tell an unread index from an empty one have to look
    // at pairsRead.
    if (!state.pairsRead && IsKeyedWork()) {
        const SlotRecord record(*this, IndexSlot(), header_.keyIndexRecord);
        if (record.Ok()) {
            state.pairs = TopicKeyPair::ReadAll(record.Bytes());
            state.pairsRead = true;
        }
    }
    return state.pairs;
}

// Gives the number of pairs with the key, not a plain yes or no. With three pairs for a key it
// returns 3, and GetArticleForKey then accepts n from 0 to 2.
std::uint16_t ModuleDocument::HasArticleForKey(std::uint16_t key) {
    const auto& pairs = TopicKeyPairs();
    return ClampToU16(static_cast<std::uint64_t>(std::count_if(
        pairs.begin(), pairs.end(), [key](const TopicKeyPair& p) { return p.key == key; })));
}

// Where several articles share the key, the first pair in index order wins. kNotComputed means
// that no pair has the key.
std::uint16_t ModuleDocument::ArticleRecordForKey(std::uint16_t key) {
    const auto& pairs = TopicKeyPairs();
    const auto found = std::find_if(pairs.begin(), pairs.end(),
                                    [key](const TopicKeyPair& p) { return p.key == key; });
    return found != pairs.end() ? found->record : kNotComputed;
}

// Scans the pairs once and keeps the result in keyArticleCache_. kNotComputed comes back for a
// work that isn't keyed and for an index that couldn't be read; an index that was read but holds
// no pairs gives 0.
std::uint16_t ModuleDocument::HighestArticleRecord() {
    if (!IsKeyedWork()) {
        return kNotComputed;
    }
    if (keyArticleCache_ == kNotComputed) {
        const auto& pairs = TopicKeyPairs();
        // An unread index looks like an empty list here. Without this test a passing read failure
        // would be cached as a highest article of 0.
        if (!articles_.pairsRead) {
            return kNotComputed;
        }
        std::uint16_t highest = 0;
        for (const TopicKeyPair& pair : pairs) {
            highest = std::max(highest, pair.record);
        }
        keyArticleCache_ = highest;
    }
    return keyArticleCache_;
}

// Looks the key up from currentRecord when it is first asked for. kNotComputed in currentKey
// stands both for "not looked up yet" and "no key found", so an article without a key is searched
// for again on each call.
std::uint16_t ModuleDocument::CurrentArticleKey() {
    ArticleState& state = articles_;
    if (!IsKeyedWork()) {
        return kNotComputed;
    }
    if (state.currentKey == kNotComputed) {
        const auto& pairs = TopicKeyPairs();
        const auto found = std::find_if(
            pairs.begin(), pairs.end(),
            [&state](const TopicKeyPair& p) { return p.record == state.currentRecord; });
        if (found != pairs.end()) {
            state.currentKey = found->key;
        }
    }
    return state.currentKey;
}

// The key is dropped together with the change of record; otherwise CurrentArticleKey would go on
// returning the key of the article before.
void ModuleDocument::MakeArticleCurrent(std::uint16_t record) {
    articles_.currentRecord = record;
    articles_.currentKey = kNotComputed;
}

// This is more than a test: the record becomes the current article even when it has no key.
// SelectArticleRecord depends on that, as a successful probe needs no further selection.
bool ModuleDocument::ArticleHasKey(std::uint16_t record) {
    MakeArticleCurrent(record);
    return CurrentArticleKey() != kNotComputed;
}

// Takes the pair with the lowest record, so the index needn't be sorted by record. With no pairs
// the current article stays kNotComputed, which GetScrollPosition reads as a keyed work without
// articles.
void ModuleDocument::SelectFirstArticle() {
    MakeArticleCurrent(kNotComputed);
    const auto& pairs = TopicKeyPairs();
    const auto lowest = std::min_element(
        pairs.begin(), pairs.end(),
        [](const TopicKeyPair& a, const TopicKeyPair& b) { return a.record < b.record; });
    if (lowest != pairs.end()) {
        articles_.currentRecord = lowest->record;
        articles_.currentKey = lowest->key;
    }
}

// Moves to the wanted article or, if it has no key, to one near it that does. Record 0 means the
// first article, and a record above the highest is brought down to it.
void ModuleDocument::SelectArticleRecord(std::uint16_t record) {
    if (!IsKeyedWork() || record == articles_.currentRecord) {
        return;
    }
    if (record == 0) {
        SelectFirstArticle();
        return;
    }
    const std::uint16_t highest = HighestArticleRecord();
    // Without a readable index the current article stays as it was.
    if (highest == kNotComputed) {
        return;
    }
    // Signed 32-bit arithmetic lets the candidates below run under 0 or above 65535 without
    // wrapping, so the end tests can see them.
    const std::int32_t start = std::min(record, highest);
    // Around the article: start + 1, start - 2, start + 3, ... until one side has passed its end
    // on both sides.
    bool up = true;
    bool down = true;
    bool keyed = ArticleHasKey(static_cast<std::uint16_t>(start));
    for (std::int32_t distance = 1; !keyed && (up || down); ++distance) {
        const bool upward = distance % 2 == 1;
        const std::int32_t candidate = upward ? start + distance : start - distance;
        // A side that has passed its end just idles on its turns, and the loop ends when both
        // flags are down. With start 10 and highest 20 the probes run 11, 8, 13, 6 and so on.
        if (upward && up && candidate > highest) {
            up = false;
        } else if (!upward && down && candidate < 1) {
            down = false;
        } else if (upward ? up : down) {
            keyed = ArticleHasKey(static_cast<std::uint16_t>(candidate));
        }
    }
    if (keyed) {
        return;
    }
    // The probing passes over every other article on each side: take the nearest article that
    // has a key (the lower one of two as near).
    const auto& pairs = TopicKeyPairs();
    // For example, with start 3 and pairs for records 2 and 5, the probes are 3, 4 and 1, and none
    // has a key. Record 2 is at distance 1 and record 5 at distance 2, so 2 is taken.
    const auto nearest = std::min_element(
        pairs.begin(), pairs.end(), [start](const TopicKeyPair& a, const TopicKeyPair& b) {
            const std::int32_t da = std::abs(std::int32_t{a.record} - start);
            const std::int32_t db = std::abs(std::int32_t{b.record} - start);
            return da != db ? da < db : a.record < b.record;
        });
    if (nearest != pairs.end()) {
        // The failed probes have left their last candidate as the current article, so it has to be
        // replaced here.
        articles_.currentRecord = nearest->record;
        articles_.currentKey = kNotComputed;
    }
}

// Fetches the text of the article in pair n, counted from 0, among the pairs with this key. The
// number is set as soon as the pair is found, even if the text then can't be read. A text too long
// for the buffer is cut, and the result is false while length still gives its full size.
bool ModuleDocument::GetArticleForKey(std::uint16_t key, std::uint16_t n, std::span<char> out,
                                      std::size_t& length, std::uint16_t& number) {
    length = 0;
    if (!out.empty()) {
        out[0] = '\0';
    }
    const auto& pairs = TopicKeyPairs();
    std::uint16_t seen = 0;
    const auto pair = std::find_if(pairs.begin(), pairs.end(), [&](const TopicKeyPair& p) {
        // The counter moves on just for pairs with the right key, because && stops before seen++
        // for the others. With n = 1 the first match compares 0 and is passed over, and the second
        // is taken.
        return p.key == key && seen++ == n;
    });
    if (pair == pairs.end()) {
        return false;
    }
    number = pair->record;
    const SlotRecord record(*this, IndexSlot(), header_.wordListRecord);
    if (!record.Ok()) {
        return false;
    }
    const auto text = ArticleTexts::Find(record.Bytes(), number);
    if (!text || out.empty()) {
        return false;
    }
    // One byte is kept for the closing zero; the test for an empty buffer above keeps size() - 1
    // from wrapping. A text of 10 bytes in a buffer of 8 stores 7, sets length to 10 and returns
    // false.
    const std::size_t stored = std::min(text->text.size(), out.size() - 1);
    std::copy_n(text->text.begin(), stored, out.begin());
    out[stored] = '\0';
    length = text->text.size();
    return text->text.size() < out.size();
}

// Asking for the extent also moves the work to its first article. The result is kNotComputed if
// the index can't be read.
std::uint16_t ModuleDocument::KeyedWorkScrollExtent() {
    SelectFirstArticle();
    return HighestArticleRecord();
}

// ---- Related works ------------------------------------------------------------------------------

bool ModuleDocument::OpenRelatedWork(std::size_t i) {
    const auto file = GetRelatedWorkFile(i);
    if (!file) {
        return false;
    }
    std::string path;
    if (!PdbFile::ResolveModulePath(path, *file, "")) {
        return false;
    }
    // The file name and path are settled before the present document is closed, so a failure up to
    // here leaves it open. If Open fails after this, the former document is not brought back.
    Close();
    const bool light = lightOpen_;
    lightOpen_ = true;
    const bool opened = Open(path);
    // The former setting comes back whether or not the work opened, so the light mode covers this
    // one Open.
    lightOpen_ = light;
    return opened;
}

// ---- Positions ----------------------------------------------------------------------------------

std::uint16_t ModuleDocument::FirstTextRecord() const {
    return header_.databaseVersion == format::record0::kCurrentVersion ? header_.firstTextRecord
                                                                       : kOldFirstTextRecord;
}

// Some paths leave index, or both index and count, untouched: a text that is neither keyed, e-book
// nor Bible sets neither outside the reference entry pane. Callers have to give them starting
// values.
void ModuleDocument::GetScrollPosition(std::uint16_t record, std::uint16_t offset,
                                       std::uint32_t& index, std::uint32_t& count) {
    if (IsKeyedWork()) {
        count = scrollExtent_;
        const std::uint16_t current = articles_.currentRecord;
        if (current == kNotComputed) {
            // With this flag set, both this method and ScrollToPosition treat the work like an
            // e-book and go by its records.
            flags_.keyedWorkWithoutArticles = true;
        } else {
            index = std::min(current, scrollExtent_);
        }
    }
    if (!flags_.keyedWorkWithoutArticles && !IsEBook()) {
        if (services_.panes.CurrentPaneKind() == kReferenceEntryPaneKind) {
            index = kReferenceEntryIndex;
            count = kReferenceEntryCount;
        } else if (!IsKeyedWork() && IsBibleText()) {
            // A keyed work keeps its article's position: it is no chapter of a Bible.
            VerseRef books = bookList_;
            const std::uint16_t total = books.BookCount();
            std::uint32_t before = 0;
            for (std::uint32_t i = 1; i <= total; ++i) {
                const std::uint16_t book = books.BookAt(static_cast<std::uint16_t>(i));
                // Counts the chapters of the books before the current one. If the current book
                // isn't in the list, the loop runs out and the chapters of the whole list are
                // counted.
                if (book == currentBook_) {
                    break;
                }
                before += books.ChaptersInBook(book);
            }
            // The index starts at 0, and chapter 0 counts as chapter 1. With books of 50 and 40
            // chapters, chapter 3 of the second book gives 50 + 3 - 1 = 52.
            index = before + std::max<std::uint16_t>(currentChapter_, 1) - 1;
            count = scrollExtent_;
        }
        return;
    }
    if (IsDatedModule()) {
        count = scrollExtent_;
    }
    const std::uint32_t first = FirstTextRecord();
    // With no extent the index stays as the caller set it. ScrollToPosition takes the index in
    // this case as an offset in the first text record.
    if (scrollExtent_ == 0) {
        count = lastEBookLength_;
        return;
    }
    // So few records would make the scroll bar jump, so the position is counted in bytes. With
    // text records of 4000, 4000 and 1500 bytes from record 5 on, offset 200 in record 6 gives
    // index 4200 of 9500. A record whose size can't be read counts as 0.
    if (header_.compression == ModuleCompression::kPlainText &&
        scrollExtent_ < kFewScrollPositions) {
        std::uint32_t before = 0;
        std::uint32_t all = 0;
        for (std::uint32_t i = first; i < RecordCount(); ++i) {
            const std::uint32_t size = RecordSize(i).value_or(0);
            all += size;
            if (i < record) {
                before += size;
            }
        }
        index = before + offset;
        count = all;
        return;
    }
    // This branch goes by lastEBookRecord_ and not by the record passed in. The comparison comes
    // first because the subtraction is unsigned and would wrap for a record before the text.
    index = lastEBookRecord_ < first
                ? 0
                : std::min<std::uint32_t>(lastEBookRecord_ - first, scrollExtent_);
    count = scrollExtent_;
}

void ModuleDocument::ScrollToPosition(std::uint32_t index) {
    PaneNavigator& navigator = services_.navigator;
    // The reference entry pane is served first, whatever kind of document is open.
    if (services_.panes.CurrentPaneKind() == kReferenceEntryPaneKind) {
        navigator.ScrollReferenceEntry(index);
        return;
    }
    if (!flags_.keyedWorkWithoutArticles && !IsEBook()) {
        if (IsKeyedWork()) {
            // Index 0 selects the first article, and an index past the last is brought down by
            // SelectArticleRecord.
            SelectArticleRecord(ClampToU16(index));
            return;
        }
        if (!IsBibleText()) {
            return;
        }
        if (scrollExtentSkipped_) {
            // Without its chapter count every index would be past the end.
            ComputeScrollExtent(false);
        }
        VerseRef books = bookList_;
        const std::uint16_t total = books.BookCount();
        if (total == 0) {
            return;
        }
        std::uint16_t book = 0;
        std::uint16_t chapter = 1;
        std::uint16_t verse = 1;
        // An index at or past the end goes to the last chapter of the last book, at the verse one
        // below what VersesInChapter returns, or verse 1 if that leaves 0.
        if (index >= scrollExtent_) {
            book = books.BookAt(total);
            const std::uint16_t chapters = books.ChaptersInBook(book);
            chapter = std::max<std::uint16_t>(books.ChapterNumberAt(chapters), 1);
            verse = static_cast<std::uint16_t>(books.VersesInChapter(chapter) - 1);
            verse = verse == 0 ? std::uint16_t{1} : verse;
        } else {
            // Undoes the chapter count of GetScrollPosition. For index 52 and books of 50 and 40
            // chapters, rest goes from 53 to 3 to -37; the loop stops in the second book, and 40 -
            // 37 gives its third chapter.
            std::int64_t rest = std::int64_t{index} + 1;
            std::uint16_t chapters = 0;
            for (std::uint32_t i = 1; i <= total && rest > 0; ++i) {
                book = books.BookAt(static_cast<std::uint16_t>(i));
                chapters = books.ChaptersInBook(book);
                rest -= chapters;
            }
            // A rest still above 0 means that the list ran out before the index was used up; what
            // remains is then taken as the chapter ordinal in the last book.
            const std::int64_t ordinal = rest > 0 ? rest : chapters + rest;
            // The result isn't needed: ChapterNumberAt is given no book of its own, so the book
            // has to be set in books before it.
            books.ChaptersInBook(book);
            const std::uint16_t number = books.ChapterNumberAt(
                static_cast<std::uint16_t>(std::max<std::int64_t>(ordinal, 1)));
            // The ordinal is a place in the book's chapter list, which may differ from the
            // chapter's number. It serves as the number if the lookup gives 0.
            chapter = number != 0 ? number : ClampToU16(static_cast<std::uint64_t>(ordinal));
        }
        // std::clamp is undefined when its lower bound is above the upper one, so a header with
        // such a range is not applied.
        if (header_.firstBook <= header_.lastBook) {
            book = std::clamp(book, header_.firstBook, header_.lastBook);
        }
        navigator.ShowVerse(book, chapter, verse);
        return;
    }
    // A document with section rows isn't scrolled by index here.
    if (!header_.sectionRows.empty()) {
        return;
    }
    const std::uint32_t first = FirstTextRecord();
    std::uint32_t record = first;
    std::uint32_t offset = 0;
    if (scrollExtent_ == 0) {
        offset = index;
    } else if (header_.compression == ModuleCompression::kPlainText &&
               scrollExtent_ < kFewScrollPositions) {
        std::uint32_t rest = index;
        // Walks the records until the byte index falls inside one: with sizes 4000, 4000 and 1500
        // from record 5 on, 4200 ends at record 6 with 200 left. The loop stops at the last
        // record, so an index past the end lands there, and the offset is then limited to its
        // size.
        while (record + 1 < RecordCount()) {
            const std::uint32_t size = RecordSize(record).value_or(0);
            if (rest < size) {
                break;
            }
            rest -= size;
            ++record;
        }
        offset = std::min(rest, RecordSize(record).value_or(0));
    } else {
        record = first + std::min<std::uint32_t>(index, scrollExtent_);
    }
    navigator.ShowRecord(-1, ClampToU16(record), ClampToU16(offset));
    navigator.RedrawScreen();
}

// Joins the high and low parts of record and offset, so 1 and 44 make 300. Both outputs are set in
// either case: a document that is no e-book gets the start of its text and false.
bool ModuleDocument::PackPosition(std::uint16_t recordHigh, std::uint16_t recordLow,
                                  std::uint16_t offsetHigh, std::uint16_t offsetLow,
                                  std::uint16_t& record, std::uint16_t& offset) const {
    if (!IsEBook()) {
        record = FirstTextRecord();
        offset = 0;
        return false;
    }
    record = static_cast<std::uint16_t>(recordHigh * 256u + recordLow);
    offset = static_cast<std::uint16_t>(offsetHigh * 256u + offsetLow);
    return true;
}

std::string ModuleDocument::FormatPositionPercent(std::uint16_t recordHigh, std::uint16_t recordLow,
                                                  std::uint16_t offsetHigh,
                                                  std::uint16_t offsetLow) {
    const auto record = static_cast<std::uint16_t>(recordHigh * 256u + recordLow);
    const auto offset = static_cast<std::uint16_t>(offsetHigh * 256u + offsetLow);
    // Titles from the table of contents take the place of the percentage, and this is decided
    // before the test for record 0.
    if (UsesTocForTitles()) {
        std::string title;
        GetTocTitleForPosition(title, record, offset);
        return title;
    }
    if (record == 0) {
        return std::string(kNoPositionText);
    }
    // The share of the text records, over an extent of the document's own (its scroll extent
    // stays what the scroll bar uses).
    const std::uint16_t first = FirstTextRecord();
    // The distance from the first text record to the last record, so that the last one reads as
    // 100 percent. A single text record would give 0 and a division by zero, hence the 1 in the
    // next line.
    std::uint16_t extent = static_cast<std::uint16_t>(recordCount_ - first - 1);
    extent = extent == 0 ? std::uint16_t{1} : extent;
    // Whole-number arithmetic that cuts and doesn't round. With 14 records, first 5 and record 8
    // the extent is 8: 300 / 8 is 37 with 4 left, and 4000 / 8 is 500, which prints as 37.500. The
    // offset has no part in it, and records before the text count as 0.
    const std::int64_t hundreds = std::max<std::int64_t>(std::int64_t{record} - first, 0) * 100;
    std::int64_t percent = hundreds / extent;
    std::int64_t thousandths = (hundreds % extent) * 1000 / extent;
    if (percent > 100) {
        percent = 100;
        thousandths = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, " %d.%03ld %%", static_cast<int>(percent),
                  static_cast<long>(thousandths));
    return text;
}

// ---- Search index -------------------------------------------------------------------------------

std::optional<std::string> ModuleDocument::FindSearchIndexFile() {
    std::string_view name;
    if (IsSeptuagint()) {
        name = kSeptuagintIndex;
    } else if (IsHebrewOldTestament()) {
        name = kHebrewIndex;
    } else if (IsGreekNewTestament()) {
        name = kGreekIndex;
        // The plain Greek index serves when the morphology module isn't found. Otherwise the
        // search mode picks between the lemma and the morphology module; the lemma module itself
        // isn't looked up until its path is resolved below.
        if (ModuleFileEnumerator::Shared().LookupEntry(module_names::kGreekMorphologyModule,
                                                       services_.panes.PaneFileCategories())) {
            name = services_.search.GreekSearchMode() == kLemmaSearch
                       ? module_names::kGreekLemmaModule
                       : module_names::kGreekMorphologyModule;
        }
    } else if (HasKeywordLinks()) {
        name = module_names::kKeywordIndexModule;
    } else {
        // A text without a search index is an ordinary case and gives no message, unlike an index
        // file that can't be found.
        return std::nullopt;
    }
    std::string path;
    if (!PdbFile::ResolveModulePath(path, name, "")) {
        services_.reporter.ShowMessage(0, path, kMissingSearchFileCaption);
        return std::nullopt;
    }
    return path;
}

// ---- Private character table --------------------------------------------------------------------

bool ModuleDocument::MapCharToUnicode(std::uint16_t tableId, std::string_view text,
                                      std::span<char16_t> out, std::size_t& outBytes) {
    if (!out.empty()) {
        out[0] = u'\0';
    }
    // The table is kept after its first successful load. One that can't be parsed or has another
    // id is not kept, so the next call reads the record again.
    if (!articles_.characterTable) {
        const SlotRecord record(*this, read_slots::kLookup, kSideTableRecord);
        if (!record.Ok()) {
            return false;
        }
        auto table = CharacterTable::Parse(record.Bytes());
        if (!table || table->tableId != tableId) {
            return false;
        }
        articles_.characterTable = std::move(table);
    }
    // Two zero characters end the text.
    if (out.size() < 2) {
        return false;
    }
    const CharacterTable& table = *articles_.characterTable;
    const std::size_t room = out.size() - 2;
    std::size_t written = 0;
    // Plain char may be signed; as unsigned bytes, lead bytes compare as 128 and above.
    const auto byteAt = [text](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t byte = byteAt(i);
        std::uint8_t first = 0;
        std::uint8_t second = byte;
        if (byte < 128) {
            // A run of spaces is written as one: the second and later spaces are skipped.
            if (byte == ' ' && i > 0 && text[i - 1] == ' ') {
                continue;
            }
        } else {
            // A lead byte needs its second byte.
            if (i + 1 >= text.size()) {
                // A lead byte alone at the end stops the conversion, but what was converted before
                // it stays and the call still succeeds.
                break;
            }
            first = byte;
            second = byteAt(++i);
            // The space after a two-byte character is swallowed. Further spaces in the same run
            // follow a space and are dropped above, so the whole run disappears.
            if (i + 1 < text.size() && text[i + 1] == ' ') {
                ++i;
            }
        }
        const auto unicode = table.Find(first, second);
        // Characters that the table lacks or that no longer fit are left out, and the result is
        // still true.
        if (unicode && written < room) {
            out[written++] = *unicode;
            // The count is added to and not set, so the caller has to start it at 0. The two
            // closing zeros are not included.
            outBytes += 2;
        }
    }
    out[written] = u'\0';
    out[written + 1] = u'\0';
    return true;
}

// ---- Map descriptor -----------------------------------------------------------------------------

std::optional<ByteSpan> ModuleDocument::ReadMapDescriptor(std::uint16_t n) {
    ArticleState& state = articles_;
    if (!open_) {
        return std::nullopt;
    }
    if (!state.mapRead) {
        std::optional<MapRecordHeader> descriptor;
        {
            const SlotRecord record(*this, read_slots::kLookup, kSideTableRecord);
            if (record.Ok()) {
                descriptor = MapRecordHeader::Parse(record.Bytes());
                if (descriptor) {
                    // The bytes are copied because the spans returned below must outlive the slot
                    // record; they point into mapDescriptor. The surrounding block also ends the
                    // record before Close can run.
                    state.mapDescriptor.assign(record.Bytes().begin(), record.Bytes().end());
                }
            }
        }
        // A map without a readable descriptor is of no use, so the whole document is closed.
        if (!descriptor) {
            Close();
            return std::nullopt;
        }
        // Set before the format test, so a refused map shows its message once and later calls
        // return quietly.
        state.mapRead = true;
        // A count outside the range is ignored, and mapDataRecords keeps the value it had.
        if (descriptor->dataRecordCount >= 1 &&
            descriptor->dataRecordCount <= MapRecordHeader::kMaxDataRecords) {
            state.mapDataRecords = descriptor->dataRecordCount;
        }
        if (descriptor->formatWord != 0) {
            state.mapRefused = true;
            services_.reporter.ShowMessage(0, kNewerMapReaderText, kNewerMapReaderCaption);
        }
    }
    if (state.mapRefused) {
        return std::nullopt;
    }
    const ByteSpan bytes(state.mapDescriptor);
    // An entry that exists is returned alone, and its value is noted in mapEntryValue. For other n
    // the result is the whole rest of the descriptor from the first entry on, so callers have to
    // know which of the two they asked for.
    if (n < state.mapDataRecords) {
        if (const auto entry = MapRecordHeader::Entry(bytes, n)) {
            state.mapEntryValue = *ByteReader::U16At(*entry, MapRecordHeader::kEntryValueOffset);
            return entry;
        }
    }
    return bytes.subspan(MapRecordHeader::kEntriesOffset);
}

// Here n is a record number of the module, not an entry of the descriptor. The record is read
// through the text slot, apart from the lookup slot that the descriptor uses.
std::optional<ByteSpan> ModuleDocument::ReadMapRecord(std::uint16_t n) {
    if (!open_ || n >= RecordCount()) {
        return std::nullopt;
    }
    return ReadRecord(read_slots::kText, n);
}

// Returns the number of data records, not a record number. ReadMapDescriptor fills it in, so that
// has to run first.
std::uint16_t ModuleDocument::MapDataRecord() const {
    return IsMapModule() ? articles_.mapDataRecords : std::uint16_t{0};
}

bool ModuleDocument::IsMultiFile() const {
    return (header_.featureFlags & feature_flags::kPartFiles) != 0;
}

// No document counts as the ordinary font kind, 1. Greek is tested before Hebrew, so a document
// that reports both gets 3.
int CurrentDocumentFontKind(const ModuleDocument* document) {
    if (document == nullptr) {
        return 1;
    }
    if (document->UsesGreekFont()) {
        return 3;
    }
    return document->UsesHebrewFont() ? 4 : 1;
}

}  // namespace kel
