// The table of contents, titles and word list of ModuleDocument: the top-level entries and the
// children that the document chooser shows, the title of a position, the heading of a search
// hit and the words of a dictionary's word list.
#include <algorithm>
#include <string>
#include <vector>

#include "store/canon.h"
#include "store/engine_buffers.h"
#include "store/module_document.h"
#include "store/slot_record.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// Stored in titleStartRecord after a failed read. While the title cache holds it, GetPositionTitle
// answers with an empty title and reads nothing.
constexpr std::uint16_t kNoTitles = 0xFFFF;
// Child labels of entries without a text.
constexpr std::uint16_t kChapterLevel = 2;
constexpr std::uint16_t kVerseLevel = 3;
constexpr std::string_view kSirachPrologueLabel = "P";
constexpr std::string_view kUnknownLabel = "?";
constexpr std::string_view kOtherLevelLabel = "?-?-?";
constexpr std::string_view kMissingChildLabel = "?++";

int PlainOrder(std::string_view a, std::string_view b) { return CompareStrings(a, b); }

// The width counts a closing NUL, so at most width - 1 bytes are kept: a width of 16 keeps 15. The
// width must be at least 1, since 0 would wrap around.
std::string Cut(std::string_view text, std::size_t width) {
    return std::string(text.substr(0, std::min(text.size(), width - 1)));
}

// Fills the fields a TOC record entry gives.
void FillFromRecordEntry(TocEntry& entry, const TocRecordEntry& stored) {
    entry.record = stored.record;
    entry.offset = stored.offset;
    entry.level = stored.level;
    entry.book = stored.book;
    entry.chapter = stored.chapter;
    entry.verse = stored.verse;
    entry.childCount = stored.childCount;
}

// The labels of a child entry without a text.
std::string ChildLabel(const TocRecordEntry& child) {
    if (child.level == kChapterLevel) {
        // Chapter numbers from kFirstAdditionChapter up stand for the additions to Esther, which
        // are shown by letter instead of by number.
        if (child.book == canon::kEsther && child.chapter >= canon::kFirstAdditionChapter) {
            return std::string(1, canon::AdditionLetter(child.chapter));
        }
        if (child.book == canon::kSirach && child.chapter >= canon::kSirachPrologueChapter) {
            return std::string(kSirachPrologueLabel);
        }
        return std::to_string(child.chapter);
    }
    if (child.level == kVerseLevel) {
        return std::to_string(child.verse);
    }
    return std::string(kOtherLevelLabel);
}

}  // namespace

// ---- Top-level entries and children
// ---------------------------------------------------------------

std::optional<std::vector<std::uint8_t>> ModuleDocument::ReadTocInfoRecord(bool keyGroup) {
    // A module with neither a key index nor TOC records has no trailing group to look for.
    if (header_.adjustedKeyIndexCount == 0 && header_.tocRecordCount == 0) {
        return std::nullopt;
    }
    const auto group = TrailingGroup(keyGroup);
    if (!group) {
        return std::nullopt;
    }
    const SlotRecord record(*this, IndexSlot(), group->first);
    if (!record.Ok() || !TocInfoRecord::IsMarked(record.Bytes())) {
        return std::nullopt;
    }
    // The bytes are copied because the SlotRecord ends with this function, while callers go on
    // reading entries and their texts.
    return std::vector<std::uint8_t>(record.Bytes().begin(), record.Bytes().end());
}

namespace {

// Top-level entry index of an info record; false when it does not lie inside the record, is the
// entry that ends the record's entries, or its text offset lies outside the record.
bool FillTopEntry(ByteSpan info, std::uint16_t index, TocEntry& entry, BookNameTable& names) {
    const std::size_t at = (TocInfoRecord::kFirstTopEntry + index) * TocRecordEntry::kSize;
    // The first test must precede the subtraction: the sizes are unsigned, so an offset past the
    // end would wrap to a huge remainder and pass.
    if (at > info.size() || info.size() - at < TocRecordEntry::kSize) {
        return false;
    }
    ByteReader in(info, at);
    const TocRecordEntry stored = TocRecordEntry::Read(in);
    if (stored.EndsRecord()) {
        return false;
    }
    std::optional<std::string_view> text;
    // A text offset of 0 means the entry has no text and gets its labels from the book names. Any
    // other offset must resolve, or the entry is refused.
    if (stored.textOffset != 0) {
        text = TocEntryText(info, stored);
        if (!text) {
            return false;
        }
    }
    // The caller's entry is first touched here, after the last check, so a false return leaves it
    // as it was.
    ClearTocEntry(entry);
    FillFromRecordEntry(entry, stored);
    entry.siblingIndex = index;
    // GetTocChildren computes the block of the children from topIndex, so it has to be the entry's
    // place in the info record.
    entry.topIndex = index;
    if (text) {
        ParseTocEntry(entry, *text);
    } else {
        const std::string shortName = names.ShortName(stored.book);
        entry.firstLabel = Cut(shortName, TocEntry::kFirstLabelSize);
        entry.secondLabel = Cut(shortName, TocEntry::kSecondLabelSize);
        entry.title = Cut(names.FullName(stored.book), TocEntry::kTitleSize);
    }
    return true;
}

}  // namespace

bool ModuleDocument::GetTocTopEntry(TocEntry& entry, std::uint16_t index, bool keyGroup) {
    const auto info = ReadTocInfoRecord(keyGroup);
    return info && FillTopEntry(*info, index, entry, services_.verseOwner.BookNames());
}

// Reads the info record once and fills entries until the span is full or FillTopEntry refuses an
// index. The result counts the filled ones; the rest of the span is not touched.
std::size_t ModuleDocument::GetTocTopEntries(std::span<TocEntry> entries, bool keyGroup) {
    const auto info = ReadTocInfoRecord(keyGroup);
    if (!info) {
        return 0;
    }
    std::size_t filled = 0;
    // The bound of 0xFFFF keeps the cast below from wrapping back to entry 0 on a very large span.
    while (filled < entries.size() && filled <= 0xFFFF &&
           FillTopEntry(*info, static_cast<std::uint16_t>(filled), entries[filled],
                        services_.verseOwner.BookNames())) {
        ++filled;
    }
    return filled;
}

// Scans the block of the parent's top-level entry, first for the parent itself and then for
// entries one level deeper. A negative only asks for as many children as fit. Otherwise only is
// the index of a single child, which goes to children[0], so the span must then have room for one.
std::size_t ModuleDocument::GetTocChildren(const TocEntry& parent, std::span<TocEntry> children,
                                           bool keyGroup, int only) {
    if ((header_.adjustedKeyIndexCount == 0 && header_.tocRecordCount == 0) || !LoadTocInfo()) {
        return 0;
    }
    const auto group = TrailingGroup(keyGroup);
    if (!group) {
        return 0;
    }
    const std::uint32_t perBlock = locations_.recordsPerBlock;
    // The block at group->first begins with the info record, so the children of top entry 0 start
    // one block later. With first 100, 4 records per block and topIndex 2, the scan covers records
    // 112 to 115.
    const std::uint32_t first = group->first + (std::uint32_t{parent.topIndex} + 1) * perBlock;
    // TOC blocks lie inside the index area.
    const std::uint32_t end = std::min(first + perBlock, IndexAreaEnd());
    const std::size_t wanted =
        only >= 0 ? 1 : std::min<std::size_t>(parent.childCount, children.size());
    // In the key group, a chapter's children with a smaller book or chapter number than the parent
    // are passed over and not counted.
    const bool skipEarlier = keyGroup && parent.level == kChapterLevel;
    bool parentFound = false;
    std::size_t found = 0;
    bool done = wanted == 0 || parent.childCount == 0;
    for (std::uint32_t index = first; index < end && !done; ++index) {
        const SlotRecord record(*this, IndexSlot(), index);
        if (!record.Ok()) {
            // A failed read gives 0 even when earlier records have already filled some children,
            // so the span's content must not be used then.
            return 0;
        }
        const auto entries = ReadTocEntries(record.Bytes());
        if (!entries) {
            return 0;
        }
        for (const TocRecordEntry& e : *entries) {
            // The parent is recognized by level, record and offset together. parentFound outlives
            // the record, so children may continue in the next records of the block.
            if (!parentFound) {
                parentFound = e.level == parent.level && e.record == parent.record &&
                              e.offset == parent.offset;
                continue;
            }
            // Entries of another level are stepped over, not taken as the end; the scan stops by
            // count or at the end of the block.
            if (e.level != parent.level + 1 ||
                (skipEarlier && (e.book < parent.book || e.chapter < parent.chapter))) {
                continue;
            }
            // Children that are not written are counted too, so siblingIndex is the place among
            // the parent's children even when a single one is asked for.
            const std::size_t k = found++;
            if (only < 0 || k == static_cast<std::size_t>(only)) {
                TocEntry& child = children[only < 0 ? k : 0];
                ClearTocEntry(child);
                FillFromRecordEntry(child, e);
                child.siblingIndex = static_cast<std::uint16_t>(k);
                child.topIndex = parent.topIndex;
                if (const auto text = TocEntryText(record.Bytes(), e)) {
                    // The unknown label goes in before the parse, so it remains wherever the parse
                    // sets nothing.
                    SetTocEntryTitles(child, kUnknownLabel);
                    ParseTocEntry(child, *text);
                } else {
                    SetTocEntryTitles(child, ChildLabel(e));
                }
            }
            if ((only >= 0 && k == static_cast<std::size_t>(only)) || found >= parent.childCount ||
                (only < 0 && found >= wanted)) {
                done = true;
                break;
            }
        }
    }
    if (only >= 0) {
        // Child only exists when more than only children were counted: for only = 3 the scan must
        // have found at least 4.
        return found > static_cast<std::size_t>(only) ? 1 : 0;
    }
    // Places that childCount promises but the block does not supply get a visible placeholder.
    // With childCount 5, room for 10 and 3 found, children 3 and 4 are padded and the result is
    // still 3.
    for (std::size_t k = found; k < wanted; ++k) {
        ClearTocEntry(children[k]);
        SetTocEntryTitles(children[k], kMissingChildLabel);
    }
    return std::min(found, wanted);
}

// ---- Titles of positions ------------------------------------------------------------------------

bool ModuleDocument::FindTocEntryForPosition(TocEntry& entry, bool kind) {
    // The title entries: the first half of the title group, without its last record.
    const std::uint32_t c = header_.titleRecordCountUsed;
    const std::uint32_t end0 = IndexAreaEnd();
    // c > end0 is tested before the subtraction, which would wrap otherwise. Having no title
    // records is no failure: the entry stays as it is and the result is true.
    if (c == 0 || c > end0 || end0 - c < kFirstIndexRecord) {
        return true;
    }
    const std::uint32_t first = end0 - c;
    // With 10 title records and an index area ending at 200, first is 190 and halfEnd 195. The
    // loop then reads 190 to 193 and leaves out 194.
    const std::uint32_t halfEnd = first + c / 2;
    const std::uint32_t wanted = PackPosition(entry.record, entry.offset);
    std::optional<TocTitleEntry> best;
    for (std::uint32_t index = first; index + 1 < halfEnd; ++index) {
        const SlotRecord record(*this, read_slots::kLookup, index);
        if (!record.Ok()) {
            return false;
        }
        ByteReader in(record.Bytes());
        while (in.Remaining() >= TocTitleEntry::kSize) {
            const TocTitleEntry title = TocTitleEntry::Read(in);
            // The kind shares a field with the record number, so its bit is masked off before the
            // position is packed for comparison.
            const bool secondKind = (title.record & TocTitleEntry::kSecondKind) != 0;
            const auto at =
                PackPosition(static_cast<std::uint16_t>(title.record & ~TocTitleEntry::kSecondKind),
                             title.offset);
            // kind true selects entries without the kSecondKind bit. A later match replaces an
            // earlier one, so the last stored entry at or before the position wins.
            if (secondKind != kind && at <= wanted) {
                best = title;
            }
        }
    }
    if (!best) {
        return true;
    }
    const SlotRecord text(*this, read_slots::kLookup, best->textRecord);
    if (!text.Ok()) {
        return false;
    }
    const ByteSpan bytes = text.Bytes();
    // An offset at the end of the record is refused as well, since no text could start there.
    if (best->textOffset >= bytes.size()) {
        return false;
    }
    // ParseTocEntry ends the text at its NUL.
    const ByteSpan rest = bytes.subspan(best->textOffset);
    ParseTocEntry(entry, std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    return true;
}

// The title is the second label of the entry found. It is assigned even when the read fails, so
// the result must be checked to tell a failure from a position without a title.
bool ModuleDocument::GetTocTitleForPosition(std::string& title, std::uint16_t record,
                                            std::uint16_t offset) {
    TocEntry entry;
    entry.record = record;
    entry.offset = offset;
    const bool read = FindTocEntryForPosition(entry, true);
    title = entry.secondLabel;
    return read;
}

// A key index takes precedence: a module with both a key index and TOC records gives false.
bool ModuleDocument::UsesTocForTitles() const {
    return header_.tocRecordCount > 0 && header_.adjustedKeyIndexCount == 0;
}

// The title records follow the text records, and their first half holds the headings. With first
// text record 1, 300 text records and 10 title records, this is 301 up to but not including 306.
ModuleDocument::RecordRange ModuleDocument::HeadingRecords() const {
    const std::uint32_t first = std::uint32_t{header_.firstTextRecord} + header_.textRecordCount;
    return {first, first + header_.titleRecordCountUsed / 2u};
}

// The second half of the title records, directly after the headings: 306 up to 311 in the same
// example. With an odd count the last record belongs to neither range.
ModuleDocument::RecordRange ModuleDocument::PositionTitleRecords() const {
    const RecordRange headings = HeadingRecords();
    return {headings.end, headings.end + header_.titleRecordCountUsed / 2u};
}

// Looks for the stored range that covers the position and remembers it, so that further positions
// in the same range need no read. An empty result with found false means there is no title or it
// could not be read.
std::string ModuleDocument::GetPositionTitle(std::uint16_t record, std::uint16_t offset,
                                             bool& found) {
    found = false;
    if (!IsWordIndexed()) {
        return {};
    }
    TocState& state = toc_;
    const std::uint32_t wanted = PackPosition(record, offset);
    if (state.titleCached) {
        if (state.titleStartRecord == kNoTitles) {
            return {};
        }
        // Both ends of the cached range belong to it. A position outside falls through to a new
        // scan.
        if (PackPosition(state.titleStartRecord, state.titleStartOffset) <= wanted &&
            wanted <= PackPosition(state.titleEndRecord, state.titleEndOffset)) {
            found = true;
            return state.title;
        }
    }
    const RecordRange range = PositionTitleRecords();
    for (std::uint32_t index = range.first; index < range.end; ++index) {
        std::vector<PositionTitleEntry> entries;
        {
            const SlotRecord stored(*this, read_slots::kLookup, index);
            if (!stored.Ok()) {
                // The failure is cached too, so later calls return at once instead of trying the
                // unreadable record again.
                state.titleCached = true;
                state.titleStartRecord = kNoTitles;
                return {};
            }
            entries = PositionTitleEntry::ReadAll(stored.Bytes());
        }
        for (const PositionTitleEntry& entry : entries) {
            if (entry.Covers(wanted)) {
                state.titleCached = true;
                state.titleStartRecord = entry.startRecord;
                state.titleStartOffset = entry.startOffset;
                state.titleEndRecord = entry.endRecord;
                state.titleEndOffset = entry.endOffset;
                state.title = entry.title;
                found = true;
                return entry.title;
            }
        }
    }
    // A position that no range covers leaves the cache as it was, so asking for it again repeats
    // the scan.
    return {};
}

// Finds the last heading of the chosen kind strictly before the position. False means a record
// could not be read; true with an unchanged title means no heading comes before.
bool ModuleDocument::FindSectionTitle(std::uint16_t record, std::uint16_t offset, bool kind,
                                      std::string& title) {
    const std::uint32_t wanted = PackPosition(record, offset);
    const RecordRange range = HeadingRecords();
    std::optional<HeadingEntry> before;
    for (std::uint32_t index = range.first; index < range.end; ++index) {
        std::vector<HeadingEntry> entries;
        {
            const SlotRecord stored(*this, read_slots::kLookup, index);
            if (!stored.Ok()) {
                return false;
            }
            entries = HeadingEntry::ReadAll(stored.Bytes());
        }
        for (const HeadingEntry& entry : entries) {
            // As in FindTocEntryForPosition, kind true takes the headings that are not of the
            // second kind.
            if (entry.IsSecondKind() == kind) {
                continue;
            }
            // The scan stops at the first heading at or after the position, which relies on
            // headings being stored in ascending order. With headings at 10, 20 and 30, position
            // 25 gives the one at 20, and position 20 gives the one at 10.
            if (entry.Position() >= wanted) {
                if (before) {
                    title = before->text;
                }
                return true;
            }
            before = entry;
        }
    }
    if (before) {
        title = before->text;
    }
    return true;
}

// ---- Word list ----------------------------------------------------------------------------------

bool ModuleDocument::NextWordListRecord() {
    TocState& state = toc_;
    // wordRecordsRead is both the count of records read and the offset of the next one, so this
    // limit bounds the whole list.
    if (state.wordRecordsRead >= WordListChunk::kMaxRecords) {
        return false;
    }
    const bool first = state.wordRecordsRead == 0;
    const SlotRecord record(
        *this, IndexSlot(),
        header_.wordListRecord + static_cast<std::uint32_t>(state.wordRecordsRead));
    if (!record.Ok()) {
        return false;
    }
    const auto chunk = WordListChunk::Parse(record.Bytes(), first);
    if (!chunk) {
        return false;
    }
    if (first) {
        // The total comes from the first record and covers the list across its records, so later
        // chunks must not replace it.
        state.wordTotal = *chunk->total;
    }
    state.wordChunk.assign(chunk->data.begin(), chunk->data.end());
    state.wordChunkRead = 0;
    ++state.wordRecordsRead;
    return true;
}

// Gives the list as one stream of bytes across its records. Once the end or a failure is met,
// wordListEnded keeps further calls from reading until ReadWordList starts over.
bool ModuleDocument::NextWordListByte(std::uint8_t& byte) {
    TocState& state = toc_;
    if (state.wordListEnded) {
        return false;
    }
    // The first record has to be loaded before the loop below, because wordTotal is not known
    // until then.
    if (state.wordRecordsRead == 0 && !NextWordListRecord()) {
        state.wordListEnded = true;
        return false;
    }
    // This is a loop because a record may carry an empty chunk; it goes on to the next until there
    // is a byte to give.
    while (state.wordTotalRead < state.wordTotal && state.wordChunkRead >= state.wordChunk.size()) {
        if (!NextWordListRecord()) {
            state.wordListEnded = true;
            return false;
        }
    }
    // The total ends the list even if the current chunk still has bytes left.
    if (state.wordTotalRead >= state.wordTotal) {
        state.wordListEnded = true;
        return false;
    }
    byte = state.wordChunk[state.wordChunkRead++];
    ++state.wordTotalRead;
    return true;
}

bool ModuleDocument::NextWord(std::string& word, bool& skipped) {
    word.clear();
    skipped = false;
    std::uint8_t byte = 0;
    bool any = false;
    while (NextWordListByte(byte)) {
        if (byte == WordListChunk::kWordEnd) {
            return true;
        }
        // The marker counts only as the first byte of a word; later in the word the same value is
        // kept as text.
        if (!any && byte == WordListChunk::kWordSkipped) {
            // An overlong word is cut to the slot's text size, but its remaining bytes are still
            // consumed so that the next call starts at the next word.
            skipped = true;
        } else if (word.size() < EngineBuffers::kWordTextSize - 1) {
            word.push_back(static_cast<char>(byte));
        }
        any = true;
    }
    // Bytes read without a closing end byte still make a last word. With none read, the list is
    // over.
    return any;
}

// Fills the word slots with matching words and returns how many were placed. With skip set, index
// says how many matches to pass first. On return it is the zero-based place of the first word
// placed, or the number of words read if there was none.
std::uint16_t ModuleDocument::ReadWordList(std::uint16_t& index, std::string_view prefix, bool skip,
                                           std::uint16_t count, int compareMode) {
    auto& slots = services_.buffers.wordSlots;
    const std::size_t wanted = std::min<std::size_t>(count, slots.size());
    const std::size_t n = prefix.size();
    const bool fromPrefix = (header_.secondFlags & second_flags::kWordsFromPrefix) != 0;
    // The alphabet orders come with the services; without them words compare byte by byte.
    const ScriptWordOrder& orders = services_.hooks.wordOrder;
    ScriptWordOrder::Compare scriptOrder =
        compareMode == kCompareGreek ? orders.greek : orders.hebrew;
    if (scriptOrder == nullptr) {
        scriptOrder = PlainOrder;
    }
    const auto matches = [&](const std::string& word) {
        if (compareMode == kCompareGreek || compareMode == kCompareHebrew) {
            const int order = scriptOrder(word, prefix);
            // Script order decides first, and the comparison without case settles ties, so these
            // lists run from the prefix onward and are not limited to words beginning with it.
            return order > 0 || (order == 0 && CompareNoCase(word, prefix) >= 0);
        }
        const int order = CompareNoCaseN(word, prefix, n);
        // For the prefix "lo", "long" matches either way, while "man" matches only when the
        // module's flag lets the list run on past the prefix.
        return order == 0 || (fromPrefix && order > 0);
    };

    // The list starts again; its first text (up to the first byte 1) is not a word.
    toc_.wordRecordsRead = 0;
    toc_.wordTotal = toc_.wordTotalRead = 0;
    toc_.wordChunk.clear();
    toc_.wordChunkRead = 0;
    toc_.wordListEnded = false;
    std::uint8_t byte = 0;
    while (NextWordListByte(byte) && byte != WordListChunk::kWordEnd) {
    }

    std::uint16_t toPass = skip ? index : std::uint16_t{0};
    std::uint32_t number = 0;
    std::size_t placed = 0;
    std::string word;
    bool continuation = false;
    while (placed < wanted && NextWord(word, continuation)) {
        // Skipped, empty and unmatched words are counted too, because the article key is made from
        // a word's place in the full list.
        ++number;
        if (continuation || word.empty() || !matches(word)) {
            continue;
        }
        if (toPass > 0) {
            --toPass;
            continue;
        }
        if (placed == 0) {
            // number starts at 1 and index at 0: if the first word placed is the sixth of the
            // list, index becomes 5.
            index = ClampToU16(number - 1);
        }
        slots[placed++] = {word, ArticleKey(number), ClampToU16(number)};
    }
    if (placed == 0) {
        index = ClampToU16(number);
    }
    // Slots beyond the placed words are emptied so that no words of an earlier call remain in the
    // shared buffer.
    for (std::size_t i = placed; i < slots.size(); ++i) {
        slots[i] = {};
    }
    return static_cast<std::uint16_t>(placed);
}

}  // namespace kel
