// The location look-ups of ModuleDocument: verse references, key texts, dates and TOC entries
// translated to and from text positions through the index records of the module.
#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "store/module_document.h"
#include "store/roles/user_data.h"
#include "store/slot_record.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::uint32_t kNoIndexLocationEnd = 4;  // records 2 and 3 only
// CollectAnnotatedVerses passes over TOC entries of another level, so that book and chapter
// entries are never looked up as verses with notes.
constexpr std::uint8_t kVerseLevel = 3;
// The marker the decoder puts before a verse with a personal note, and the extra characters of
// a verse marker besides its "%d.%d.%d" text.
constexpr std::size_t kNoteMarkerLength = 21;
constexpr std::size_t kVerseMarkerExtra = 4;
// Note records that hold no note.
constexpr std::uint16_t kNoNoteRecord = 0;
constexpr std::uint16_t kEmptyNoteRecord = 5;
// Fills the position slots that hold no marker. Stored positions are capped at 0xFFFE, so a real
// one can never be taken for it.
constexpr std::uint16_t kNoPosition = 0xFFFF;

// Record counts come from the module's header and may exceed the index area. Stopping at 0 instead
// of wrapping keeps such a range low, where TrailingGroup can tell it from a real one: 10 minus 3
// gives 7, 3 minus 10 gives 0.
std::uint32_t SubtractToZero(std::uint32_t value, std::uint32_t minus) {
    return value > minus ? value - minus : 0;
}

// Book, chapter and verse of a key text ("1.2.3", or "1,2.3").
std::array<std::uint16_t, 3> SplitKey(std::string_view key) {
    std::array<std::uint16_t, 3> numbers{};
    ParseNumberList(key, numbers);
    return numbers;
}

// Has the signature FindIndexedEntryBefore takes as its filter, so the month and day are parsed
// just for the verdict and dropped; FindDateEntry parses them again from the entry it gets.
bool IsDateKey(std::string_view key) {
    int month = 0;
    int day = 0;
    return ParseDateRecordName(key, month, day);
}

// How a scan over index records ended.
enum class Scan { kStopped, kEnded, kFailed };
// What a visitor of index entries asks for next.
enum class Visit { kContinue, kNextRecord, kStop };

// A verse entry of the key-index stream with the book and record set before it.
struct KeyVerse {
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    std::uint16_t record = 0;
    std::uint16_t offset = 0;

    // The record fills the upper 16 bits and the offset the lower 16, so comparing two positions
    // as numbers orders them by record first: record 2, offset 5 gives 0x00020005, which lies
    // before record 3, offset 0.
    std::uint32_t Position() const { return PackPosition(record, offset); }
};

// Visits the verse entries of the key-index stream over the records of a range, up to the TOC
// info record. Each record starts with book and record 0.
template <typename Visitor>
Scan ScanKeyStream(PdbFile& file, int slot, ModuleDocument::RecordRange range, Visitor&& visit) {
    for (std::uint32_t index = range.first; index < range.end; ++index) {
        // The verses are gathered first and visited after the SlotRecord has left its scope, so a
        // visitor runs without the record being held.
        std::vector<KeyVerse> verses;
        {
            const SlotRecord record(file, slot, index);
            if (!record.Ok()) {
                return Scan::kFailed;
            }
            // The stream may end before the range does. The record that ends it is not read for
            // verses, and the scan counts as ended, not failed.
            if (EndsKeyStream(record.Bytes())) {
                return Scan::kEnded;
            }
            std::uint16_t book = 0;
            std::uint16_t textRecord = 0;
            ByteReader in(record.Bytes());
            // An entry with a chapter is a verse and its value is the text offset; one with
            // chapter 0 changes the state for the entries after it. Set book 43, set record 12,
            // then chapter 3 verse 16 with value 250 gives verse 43 3:16 at record 12, offset 250.
            // Chapter-0 entries of another kind are ignored, and so are trailing bytes too short
            // for an entry.
            while (in.Remaining() >= KeyStreamEntry::kSize) {
                const KeyStreamEntry entry = KeyStreamEntry::Read(in);
                if (entry.chapter != 0) {
                    verses.push_back({book, entry.chapter, entry.verse, textRecord, entry.value});
                } else if (entry.verse == KeyStreamEntry::kSetBook) {
                    book = entry.value;
                } else if (entry.verse == KeyStreamEntry::kSetRecord) {
                    textRecord = entry.value;
                }
            }
        }
        for (const KeyVerse& verse : verses) {
            const Visit next = visit(verse);
            if (next == Visit::kStop) {
                return Scan::kStopped;
            }
            // Leaves the rest of this record unvisited but goes on with the next one, unlike
            // kStop, which ends the whole scan.
            if (next == Visit::kNextRecord) {
                break;
            }
        }
    }
    return Scan::kEnded;
}

// Visits the TOC entries of the records of a range (ReadTocEntries: info-record headers passed
// over, chapter-153 entries skipped). A malformed record fails the scan.
template <typename Visitor>
Scan ScanTocEntries(PdbFile& file, int slot, ModuleDocument::RecordRange range, Visitor&& visit) {
    for (std::uint32_t index = range.first; index < range.end; ++index) {
        std::optional<std::vector<TocRecordEntry>> entries;
        {
            const SlotRecord record(file, slot, index);
            if (!record.Ok()) {
                return Scan::kFailed;
            }
            entries = ReadTocEntries(record.Bytes());
        }
        if (!entries) {
            return Scan::kFailed;
        }
        for (const TocRecordEntry& entry : *entries) {
            // Of the visitor's answers just kStop has an effect here; kNextRecord would act like
            // kContinue.
            if (visit(entry) == Visit::kStop) {
                return Scan::kStopped;
            }
        }
    }
    return Scan::kEnded;
}

// The entries of the location-index records, record by record; false when one cannot be read.
template <typename Visitor>
bool ScanLocationIndex(PdbFile& file, int slot, std::uint32_t end, Visitor&& visit) {
    for (std::uint32_t index = ModuleDocument::kFirstIndexRecord; index < end; ++index) {
        std::vector<LocationIndexEntry> entries;
        {
            const SlotRecord record(file, slot, index);
            if (!record.Ok()) {
                return false;
            }
            entries = LocationIndexEntry::ReadAll(record.Bytes());
        }
        // The visitor gets a whole record at a time, because FindIndexedEntryBefore compares a
        // position with the first and last entry of a record. Both a stop and the end of the index
        // return true, so a caller that searches must note for itself whether it found something.
        if (visit(entries) == Visit::kStop) {
            return true;
        }
    }
    return true;
}

}  // namespace

// Switches the document's read slot to 0 for the length of a scope and puts the earlier slot back
// on each way out. Create it after calling IndexSlot(), and pass readSlot_ to the scans inside it:
// another IndexSlot() call would set the word-index slot again and undo the switch.
class ModuleDocument::ReadSlotScope {
public:
    ReadSlotScope(ModuleDocument& document, bool slot0)
        : document_(document), saved_(document.readSlot_), active_(slot0) {
        // Without slot0 the scope changes nothing, so callers can create it unconditionally and
        // hand their own flag through.
        if (active_) {
            document_.readSlot_ = 0;
        }
    }
    ~ReadSlotScope() {
        if (active_) {
            document_.readSlot_ = saved_;
        }
    }
    ReadSlotScope(const ReadSlotScope&) = delete;
    ReadSlotScope& operator=(const ReadSlotScope&) = delete;

private:
    ModuleDocument& document_;
    int saved_;
    bool active_;
};

// ---- The record map -----------------------------------------------------------------------------

int ModuleDocument::IndexSlot() {
    // More than a getter: for word-indexed modules the read slot stays changed after the call, and
    // later reads through readSlot_ use it too. Other modules keep the slot they had.
    if (IsWordIndexed()) {
        readSlot_ = kWordIndexReadSlot;
    }
    return readSlot_;
}

// The record after the last index record. The trailing groups are measured back from here. The
// count is widened to 32 bits before the addition, so a large 16-bit count cannot wrap.
std::uint32_t ModuleDocument::IndexAreaEnd() const {
    return std::uint32_t{header_.indexRecordCount} + kFirstIndexRecord;
}

// The location index takes the whole index area when the flag says so, or when a module of the
// current version has its text starting at or after the end of that area. In other cases the
// look-ups stop before record 4.
std::uint32_t ModuleDocument::LocationIndexEnd() const {
    const std::uint32_t end = IndexAreaEnd();
    if (flags_.locationIndex || (header_.databaseVersion == format::record0::kCurrentVersion &&
                                 header_.firstTextRecord >= end)) {
        return end;
    }
    return kNoIndexLocationEnd;
}

// The index area ends with three groups in this order: key index (a records), TOC (b), titles (c).
// With end0 30, a 5, b 3 and c 4, the key group is records 18 to 22 and the TOC group 23 to 25;
// the end of a range is exclusive. When there are no title records, both values of keyGroup give
// the key group.
ModuleDocument::RecordRange ModuleDocument::GetTrailingRecordRange(bool keyGroup) const {
    const std::uint32_t end0 = IndexAreaEnd();
    const std::uint32_t a = header_.adjustedKeyIndexCount;
    const std::uint32_t b = header_.tocRecordCount;
    const std::uint32_t c = header_.titleRecordCountUsed;
    if (c > 0 && !keyGroup) {
        return {SubtractToZero(end0, c + b), SubtractToZero(end0, c)};
    }
    return {SubtractToZero(end0, c + b + a), SubtractToZero(end0, c + b)};
}

// An empty group is still returned: with no key-index records its first equals its end, and a scan
// over it ends at once. A caller that reads the first record directly has to test for this itself.
std::optional<ModuleDocument::RecordRange> ModuleDocument::TrailingGroup(bool keyGroup) const {
    const RecordRange range = GetTrailingRecordRange(keyGroup);
    // Counts larger than the index area would put the group over the header records.
    if (range.first < kFirstIndexRecord) {
        return std::nullopt;
    }
    return range;
}

std::optional<ModuleDocument::RecordRange> ModuleDocument::VerseIndexScan(
    std::uint32_t from) const {
    const auto group = TrailingGroup(true);
    if (!group) {
        return std::nullopt;
    }
    // Zero means that no jump-table entry applies, which is why the callers pass over entries
    // whose record is 0. The scan then starts behind the first block, which begins with the TOC
    // info record: for group 18 to 22 with one record per block it covers 19 to 22. LoadTocInfo
    // must have run before, as it sets recordsPerBlock.
    if (from == 0) {
        return RecordRange{group->first + locations_.recordsPerBlock, group->end};
    }
    // A jump-table record outside the verse index is a bad index.
    if (from < group->first || from >= group->end) {
        return std::nullopt;
    }
    return RecordRange{from, group->end};
}

// ---- The TOC info record ------------------------------------------------------------------------

bool ModuleDocument::LoadTocInfo() {
    LocationState& state = locations_;
    // The jump count doubles as the mark that the TOC info was worked out. Later calls answer from
    // the stored state, including a stored bad result.
    if (state.jumpCount != kNotComputed) {
        return !state.tocInfoBad;
    }
    // No TOC (usable: the verse index then has one record per block), or a bad one.
    const auto storeNone = [&state](bool bad) {
        state.tocCounts = {};
        state.recordsPerBlock = 1;
        state.jumpTable.clear();
        state.jumpStarts.clear();
        state.jumpCount = 0;
        state.tocInfoBad = bad;
        return !bad;
    };
    if (header_.adjustedKeyIndexCount == 0 && header_.tocRecordCount == 0) {
        return storeNone(false);
    }
    // The info record is the first one of the TOC group, or of the key-index group when the module
    // has no TOC records.
    const auto group = TrailingGroup(header_.tocRecordCount == 0);
    if (!group) {
        return storeNone(true);
    }
    std::optional<TocInfoRecord> info;
    bool marked = false;
    {
        const SlotRecord record(*this, IndexSlot(), group->first);
        if (!record.Ok()) {
            // Nothing is stored when the record cannot be read, so the next call tries again. A
            // record that was read but is malformed is remembered as bad.
            return false;
        }
        marked = TocInfoRecord::IsMarked(record.Bytes());
        info = TocInfoRecord::Parse(record.Bytes());
    }
    // A record that carries the TOC mark but does not parse is damaged, and look-ups through it
    // fail. One without the mark just means there is no TOC info, and the verse index stays usable
    // with the default block size.
    if (!info) {
        return storeNone(marked);
    }
    state.tocCounts = info->counts;
    state.recordsPerBlock = info->recordsPerBlock;
    state.jumpTable = info->jumpTable;
    state.jumpCount = static_cast<std::uint16_t>(info->jumpTable.size());
    state.tocInfoBad = false;
    // Where each book's text starts: its first top-level entry.
    state.jumpStarts.clear();
    for (const JumpTableEntry& jump : state.jumpTable) {
        const auto top =
            std::find_if(info->topEntries.begin(), info->topEntries.end(),
                         [&jump](const TocRecordEntry& entry) { return entry.book == jump.book; });
        // One start is stored per jump-table entry, with kNoStart for a book that has no top-level
        // entry. ReferenceAtPositionIndexed reads both lists with the same index, so they must
        // keep equal length.
        state.jumpStarts.push_back(top != info->topEntries.end() ? top->Position() : kNoStart);
    }
    return true;
}

// Failure gives four zero counts. A module without a TOC also gives zeros but returns true, so the
// return value is what separates the two.
bool ModuleDocument::GetTocCounts(std::array<std::uint16_t, 4>& counts) {
    const bool read = LoadTocInfo();
    counts = read ? locations_.tocCounts : std::array<std::uint16_t, 4>{};
    return read;
}

// ---- From a reference to a position -------------------------------------------------------------

bool ModuleDocument::LocateReference(std::string_view key, std::uint16_t book,
                                     std::uint16_t chapter, std::uint16_t verse,
                                     LocationIndexEntry& entry) {
    // The key index is tried first, by numbers. A miss there is not final: the reference goes on
    // to the look-ups by key text below.
    if (header_.adjustedKeyIndexCount > 0) {
        std::uint16_t b = book;
        std::uint16_t c = chapter;
        std::uint16_t v = verse;
        // A key is taken apart only when the caller gave no book; a given book, chapter and verse
        // win over the text of the key.
        if (!key.empty() && book == 0) {
            const auto numbers = ParseDottedTriple(key);
            b = ClampToU16(numbers[0]);
            c = ClampToU16(numbers[1]);
            v = ClampToU16(numbers[2]);
        }
        const bool found = header_.indexedToc ? LocateInVerseIndex(b, c, v, entry)
                                              : LocateInLocationIndex(b, c, v, entry);
        if (found) {
            // The index look-ups write a key built from the numbers. The caller's own spelling is
            // put back, so the entry carries the key that was asked for.
            if (!key.empty()) {
                entry.key = std::string(key);
            }
            return true;
        }
    }
    const std::string text = key.empty() ? VerseKey(book, chapter, verse) : std::string(key);
    // A key that is not a Strong's number, or is missing from that index, still gets its chance as
    // plain text in the location index.
    if (flags_.strongsHebrew && LocateStrongsKey(text, entry)) {
        return true;
    }
    return LocateKeyText(text, entry);
}

// Takes keys such as "H430" or "G26": the letter must match and the rest is compared as a number,
// not as text. The index runs from its own first record up to the first text record, and a record
// that cannot be read or parsed ends the search as not found.
bool ModuleDocument::LocateStrongsKey(std::string_view key, LocationIndexEntry& entry) {
    if (key.empty() || (key[0] != 'H' && key[0] != 'G')) {
        return false;
    }
    std::string digits(key.substr(1));
    bool isNumber = false;
    const std::uint32_t number = ParseDecimalTrimmed(digits, &isNumber);
    if (!isNumber) {
        return false;
    }
    const int slot = IndexSlot();
    const std::uint32_t first = header_.strongsKeyIndexRecord;
    std::uint32_t left = 0;
    for (std::uint32_t index = first; index < header_.firstTextRecord; ++index) {
        std::optional<StrongsKeyRecord> parsed;
        {
            const SlotRecord record(*this, slot, index);
            if (!record.Ok()) {
                return false;
            }
            parsed = StrongsKeyRecord::Parse(record.Bytes(), index == first);
        }
        if (!parsed) {
            return false;
        }
        // The total tells how many entries the index holds over all its records, and left counts
        // down across them. With a total of 5 and 3 entries in the first record, 2 are left for
        // the second; anything stored behind those is not looked at. If no total was given, left
        // stays 0 and the search fails at the first record.
        if (parsed->total) {
            left = *parsed->total;
        }
        for (const StrongsKeyEntry& strongs : parsed->entries) {
            if (left == 0) {
                return false;
            }
            --left;
            if (strongs.letter == key[0] && strongs.number == number) {
                entry = {std::string(key), strongs.record, strongs.offset};
                return true;
            }
        }
        if (left == 0) {
            return false;
        }
    }
    return false;
}

// Compares the text exactly, so "1.2.3" and "1,2.3" are different keys. The first match in stored
// order wins, and entry stays as it was when there is none.
bool ModuleDocument::LocateKeyText(std::string_view key, LocationIndexEntry& entry) {
    bool found = false;
    const bool read = ScanLocationIndex(*this, IndexSlot(), LocationIndexEnd(),
                                        [&](const std::vector<LocationIndexEntry>& entries) {
                                            for (const LocationIndexEntry& candidate : entries) {
                                                if (candidate.key == key) {
                                                    entry = candidate;
                                                    found = true;
                                                    return Visit::kStop;
                                                }
                                            }
                                            return Visit::kContinue;
                                        });
    return read && found;
}

// Walks the key-index stream for the verse or, if it is missing, the nearest one before it. With
// 3:16 and 3:18 stored, 3:17 goes to 3:16. A reference behind the book's last stored verse is not
// found, since no later verse of the same book stops the walk; LocateReference then tries the key
// text. Book 0 and chapter 0 are refused because no verse can have chapter 0 in the stream.
bool ModuleDocument::LocateInLocationIndex(std::uint16_t book, std::uint16_t chapter,
                                           std::uint16_t verse, LocationIndexEntry& entry) {
    if (header_.databaseVersion != format::record0::kCurrentVersion || book == 0 || chapter == 0) {
        return false;
    }
    const auto group = TrailingGroup(true);
    if (!group) {
        return false;
    }
    std::optional<KeyVerse> previous;
    std::optional<KeyVerse> result;
    const Scan scan = ScanKeyStream(*this, IndexSlot(), *group, [&](const KeyVerse& kv) {
        if (kv.book == book) {
            if (kv.chapter == chapter && kv.verse == verse) {
                result = kv;
                return Visit::kStop;
            }
            if (kv.chapter > chapter || (kv.chapter == chapter && kv.verse > verse)) {
                // The verse before it, unless that one belongs to another book: a reference
                // before the book's first indexed verse goes to that verse.
                result = previous && previous->book == book ? *previous : kv;
                return Visit::kStop;
            }
        }
        previous = kv;
        return Visit::kContinue;
    });
    if (scan == Scan::kFailed || !result) {
        return false;
    }
    // The key names the verse that was asked for, even when the position belongs to its neighbour.
    entry = {VerseKey(book, chapter, verse), result->record, result->offset};
    return true;
}

// Finds the verse in the verse index, or else the nearest entry before it in the same book, or
// else the book's first entry. Unlike LocateInLocationIndex, it also answers for references behind
// the book's last entry. The last answer is kept, so asking for the same verse again reads no
// records.
bool ModuleDocument::LocateInVerseIndex(std::uint16_t book, std::uint16_t chapter,
                                        std::uint16_t verse, LocationIndexEntry& entry) {
    if (header_.databaseVersion != format::record0::kCurrentVersion) {
        return false;
    }
    LocationState& state = locations_;
    if (state.verseCached && state.verseBook == book && state.verseChapter == chapter &&
        state.verseNumber == verse) {
        entry = {VerseKey(book, chapter, verse), state.verseRecord, state.verseOffset};
        return true;
    }
    if (book == 0 || chapter == 0 || !LoadTocInfo()) {
        return false;
    }
    std::uint32_t from = 0;
    // The jump table lets the scan begin at the book's own record. A book without a usable entry
    // leaves from at 0, and the scan runs over the index from its second block.
    for (const JumpTableEntry& jump : state.jumpTable) {
        if (jump.book == book && jump.record != 0) {
            from = jump.record;
            break;
        }
    }
    const auto range = VerseIndexScan(from);
    if (!range) {
        return false;
    }
    std::optional<TocRecordEntry> exact;
    std::optional<TocRecordEntry> best;
    std::optional<TocRecordEntry> firstOfBook;
    const auto later = [](const TocRecordEntry& a, const TocRecordEntry& b) {
        return a.chapter > b.chapter || (a.chapter == b.chapter && a.verse > b.verse);
    };
    const Scan scan = ScanTocEntries(*this, IndexSlot(), *range, [&](const TocRecordEntry& e) {
        // Entries of other books are passed over until the wanted book begins; the first foreign
        // entry after that ends the scan. This relies on the entries of a book lying together.
        if (e.book != book) {
            return firstOfBook ? Visit::kStop : Visit::kContinue;
        }
        if (!firstOfBook) {
            firstOfBook = e;
        }
        // Best moves towards the reference without passing it. For 5:10 with 4:1, 4:20, 5:1, 5:8
        // and 5:12 stored, it goes 4:1, 4:20, 5:1, 5:8, and 5:12 is left out. In an earlier
        // chapter the last stored entry wins; in the wanted chapter, the highest verse below the
        // one asked for.
        if (e.chapter == chapter) {
            if (e.verse == verse) {
                exact = e;
                return Visit::kStop;
            }
            if (e.verse < verse && (!best || later(e, *best))) {
                best = e;
            }
        } else if (best ? e.chapter == best->chapter ||
                              (e.chapter > best->chapter && e.chapter < chapter)
                        : e.chapter < chapter) {
            best = e;
        }
        return Visit::kContinue;
    });
    if (scan == Scan::kFailed) {
        return false;
    }
    // Nothing before the reference: the book's first entry; a book not indexed: not found.
    const std::optional<TocRecordEntry>& found = exact ? exact : best ? best : firstOfBook;
    if (!found) {
        return false;
    }
    // The cache is keyed by the reference asked for, not by the entry found, so a verse answered
    // by its neighbour is also served from it.
    state.verseCached = true;
    state.verseBook = book;
    state.verseChapter = chapter;
    state.verseNumber = verse;
    state.verseRecord = found->record;
    state.verseOffset = found->offset;
    entry = {VerseKey(book, chapter, verse), found->record, found->offset};
    return true;
}

// ---- From a position to a reference -------------------------------------------------------------

bool ModuleDocument::FindLocationEntry(LocationIndexEntry& entry, bool after) {
    // The entry serves as input and output: its position says where to look, and it is overwritten
    // only on success.
    const std::uint32_t wanted = entry.Position();
    std::optional<LocationIndexEntry> previous;
    std::optional<LocationIndexEntry> result;
    bool ended = false;
    const bool read = ScanLocationIndex(
        *this, IndexSlot(), LocationIndexEnd(), [&](const std::vector<LocationIndexEntry>& all) {
            for (const LocationIndexEntry& e : all) {
                if (!IsVerseKeyText(e.key)) {
                    continue;
                }
                // Looks for the first pair of neighbours around the position. With verses at 100,
                // 200 and 300, asking at 200 gives 200 when after is set and 100 when not. The
                // first entry needs a position strictly before it, so asking at 100 pairs 100 with
                // 200. Behind 300 no pair exists and the look-up fails.
                if (e.Position() >= wanted &&
                    (previous ? previous->Position() <= wanted : wanted < e.Position())) {
                    result = after ? std::optional<LocationIndexEntry>(e) : previous;
                    ended = true;
                    return Visit::kStop;
                }
                previous = e;
            }
            return Visit::kContinue;
        });
    if (!read || !ended || !result) {
        return false;
    }
    entry = *result;
    return true;
}

// Reads the verse entries of the location index once and keeps their positions and numbers, so
// repeated look-ups do not read the records again. Entries whose key is no verse are left out. If
// a record cannot be read, the entries before it are kept and complete is false.
const ModuleDocument::VersePositions& ModuleDocument::LocationVersePositions() {
    std::optional<VersePositions>& cached = locations_.versePositions;
    if (cached) {
        return *cached;
    }
    VersePositions& positions = cached.emplace(VersePositions{});
    positions.complete = ScanLocationIndex(
        *this, IndexSlot(), LocationIndexEnd(), [&](const std::vector<LocationIndexEntry>& all) {
            for (const LocationIndexEntry& e : all) {
                if (!IsVerseKeyText(e.key)) {
                    continue;
                }
                // A single step backwards rules out bisection for the whole list; equal positions
                // do not.
                if (!positions.entries.empty() &&
                    e.Position() < positions.entries.back().position) {
                    positions.ascending = false;
                }
                positions.entries.push_back({e.Position(), SplitKey(e.key)});
            }
            return Visit::kContinue;
        });
    return positions;
}

// Gives the same answers as FindLocationEntry, but from the cached list. The call to IndexSlot
// stays outside the cached part, so the read slot is set even when no record is read. Modules with
// a verse index go to ReferenceAtPositionIndexed instead, which treats an entry exactly at the
// position differently.
bool ModuleDocument::ReferenceAtPosition(std::uint16_t record, std::uint16_t offset,
                                         PositionReference& out, bool after) {
    if (header_.indexedToc) {
        return ReferenceAtPositionIndexed(record, offset, out,
                                          after ? PositionMode::kAfter : PositionMode::kBefore);
    }
    // As FindLocationEntry walks the index: the first verse entry at or after the position whose
    // entry before lies at or before it (or, for the first entry, after the position). Ascending
    // positions find it by bisection.
    IndexSlot();
    const VersePositions& positions = LocationVersePositions();
    const auto& entries = positions.entries;
    const std::uint32_t wanted = PackPosition(record, offset);
    std::size_t found = entries.size();
    if (positions.ascending) {
        found = static_cast<std::size_t>(
            std::lower_bound(entries.begin(), entries.end(), wanted,
                             [](const VersePositions::Entry& e, std::uint32_t position) {
                                 return e.position < position;
                             }) -
            entries.begin());
        // Bisection stops on the first entry when the position equals it, whereas the walk needs
        // an entry before it and moves on to the second. With 100, 200 and 300, asking at 100 must
        // therefore give index 1, not 0. If there is just one entry, index 1 is past the end and
        // the look-up fails, as the walk does.
        if (found == 0 && !entries.empty() && entries[0].position == wanted) {
            found = 1;
        }
    } else {
        // Out-of-order positions need the walk itself, with the same test on each pair of
        // neighbours.
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].position >= wanted &&
                (i > 0 ? entries[i - 1].position <= wanted : wanted < entries[i].position)) {
                found = i;
                break;
            }
        }
    }
    // Not found: the walk reached the end of the index, or a record it could not read.
    if (found >= entries.size() || (!after && found == 0)) {
        return false;
    }
    const VersePositions::Entry& e = entries[after ? found : found - 1];
    out = {e.reference[0], e.reference[1], e.reference[2],
           static_cast<std::uint16_t>(e.position >> 16),
           static_cast<std::uint16_t>(e.position & 0xFFFF)};
    return true;
}

// Gives the verse a position lies in: the entry at the position or the nearest before it. The
// three numbers are written only on success.
bool ModuleDocument::ReferenceForPosition(std::uint16_t record, std::uint16_t offset,
                                          std::uint16_t& book, std::uint16_t& chapter,
                                          std::uint16_t& verse) {
    if (header_.indexedToc) {
        PositionReference found;
        if (!ReferenceAtPositionIndexed(record, offset, found, PositionMode::kPlain)) {
            return false;
        }
        book = found.book;
        chapter = found.chapter;
        verse = found.verse;
        return true;
    }
    std::string key;
    if (!FindKeyForPosition(record, offset, key)) {
        return false;
    }
    // The key comes either from the key-index stream, as "1,2.3", or from the location index in
    // its stored form; SplitKey takes both.
    const auto numbers = SplitKey(key);
    book = numbers[0];
    chapter = numbers[1];
    verse = numbers[2];
    return true;
}

// With entries at 100, 200 and 300, position 200 gives 200 in kPlain, 300 in kAfter and 100 in
// kBefore. Position 250 gives 200, 300 and 200. Before the first scanned entry, kPlain and kBefore
// find nothing.
bool ModuleDocument::ReferenceAtPositionIndexed(std::uint16_t record, std::uint16_t offset,
                                                PositionReference& out, PositionMode mode) {
    if (header_.databaseVersion != format::record0::kCurrentVersion) {
        return false;
    }
    LocationState& state = locations_;
    const std::uint32_t wanted = PackPosition(record, offset);
    // The cache holds the entry last returned, in whatever mode, under that entry's own position.
    // It therefore serves a plain look-up exactly at that entry, not one somewhere inside the
    // verse.
    if (mode == PositionMode::kPlain && state.referenceCached &&
        PackPosition(state.reference.record, state.reference.offset) == wanted) {
        out = state.reference;
        return true;
    }
    if (!LoadTocInfo()) {
        return false;
    }
    // The last book that starts before the position (at it, except when looking back).
    std::uint32_t from = 0;
    // Looking back from the very start of a book needs the entries of the book before it. With
    // books starting at 1000 and 5000, position 5000 scans from the first book's record in kBefore
    // and from the second's in the other modes. The loop has no early exit: the last match in the
    // table counts.
    for (std::size_t i = 0; i < state.jumpTable.size(); ++i) {
        const std::uint32_t start = state.jumpStarts[i];
        const bool starts = mode == PositionMode::kBefore ? start < wanted : start <= wanted;
        if (start != kNoStart && starts && state.jumpTable[i].record != 0) {
            from = state.jumpTable[i].record;
        }
    }
    const auto range = VerseIndexScan(from);
    if (!range) {
        return false;
    }
    std::optional<TocRecordEntry> previous;
    std::optional<TocRecordEntry> result;
    std::optional<TocRecordEntry> last;
    const Scan scan = ScanTocEntries(*this, IndexSlot(), *range, [&](const TocRecordEntry& e) {
        // Kept apart from previous, which takes just entries strictly before the position; in
        // kAfter an entry at the position itself reaches only last.
        last = e;
        if (e.Position() < wanted) {
            previous = e;
            return Visit::kContinue;
        }
        if (e.Position() == wanted) {
            switch (mode) {
                case PositionMode::kPlain:
                    result = e;
                    return Visit::kStop;
                case PositionMode::kAfter:
                    return Visit::kContinue;
                case PositionMode::kBefore:
                    result = previous;
                    return Visit::kStop;
            }
        }
        result = mode == PositionMode::kAfter ? std::optional<TocRecordEntry>(e) : previous;
        return Visit::kStop;
    });
    if (scan == Scan::kFailed) {
        return false;
    }
    // When the scan runs out, the last entry answers, in kAfter too, though it does not lie after
    // the position. NextIndexedVerse depends on this and compares the positions to notice that
    // there is no next verse.
    if (scan == Scan::kEnded && last && last->Position() <= wanted) {
        result = last;
    }
    if (!result) {
        return false;
    }
    out = {result->book, result->chapter, result->verse, result->record, result->offset};
    state.reference = out;
    state.referenceCached = true;
    return true;
}

// Finds the last entry at or before a position among those whose key passes the filter. With
// records holding 100, 200 and 300, 400: position 250 gives 200, carried over from the first
// record; 350 gives 300 from inside the second; 500 gives 400 after the index has run out; 50
// gives nothing.
bool ModuleDocument::FindIndexedEntryBefore(std::uint32_t position,
                                            bool (*passes)(std::string_view),
                                            LocationIndexEntry& entry) {
    std::optional<LocationIndexEntry> carried;
    std::optional<LocationIndexEntry> result;
    bool decided = false;
    const bool read = ScanLocationIndex(
        *this, IndexSlot(), LocationIndexEnd(), [&](const std::vector<LocationIndexEntry>& all) {
            std::vector<LocationIndexEntry> valid;
            std::copy_if(all.begin(), all.end(), std::back_inserter(valid),
                         [passes](const LocationIndexEntry& e) { return passes(e.key); });
            // A record without a passing key must be skipped here, as front() and back() below
            // need at least one entry.
            if (valid.empty()) {
                return Visit::kContinue;
            }
            if (position < valid.front().Position()) {
                result = carried;
                decided = true;
                return Visit::kStop;
            }
            if (position >= valid.back().Position()) {
                // The answer may still be this entry or one in a later record, so it is carried
                // until a record begins behind the position or the index ends.
                carried = valid.back();
                return Visit::kContinue;
            }
            for (const LocationIndexEntry& e : valid) {
                if (e.Position() <= position) {
                    result = e;
                }
            }
            decided = true;
            return Visit::kStop;
        });
    if (!read) {
        return false;
    }
    if (!decided) {
        result = carried;
    }
    if (!result) {
        return false;
    }
    entry = *result;
    return true;
}

// Asks the key-index stream first and falls back to the verse keys of the location index. With a
// verse index the first step gives nothing, because ReferenceKeyAtPosition refuses kNone there,
// and the location index answers.
bool ModuleDocument::FindKeyForPosition(std::uint16_t record, std::uint16_t offset,
                                        std::string& key) {
    if (header_.adjustedKeyIndexCount > 0) {
        PositionKey position;
        position.record = record;
        position.offset = offset;
        if (ReferenceKeyAtPosition(position, KeyStep::kNone)) {
            key = position.key;
            return true;
        }
    }
    LocationIndexEntry entry;
    if (!FindIndexedEntryBefore(PackPosition(record, offset), IsVerseKeyText, entry)) {
        return false;
    }
    key = entry.key;
    return true;
}

bool ModuleDocument::FindDateEntry(std::uint16_t record, std::uint16_t offset, int& month,
                                   int& day) {
    LocationIndexEntry entry;
    return FindIndexedEntryBefore(PackPosition(record, offset), IsDateKey, entry) &&
           ParseDateRecordName(entry.key, month, day);
}

// With kNone it names the verse at or before the position and leaves the record and offset alone,
// setting verseOffset to where that verse starts. The other steps move the position to the
// neighbouring verse. On failure in the key-index stream nothing is changed.
bool ModuleDocument::ReferenceKeyAtPosition(PositionKey& position, KeyStep step, bool slot0) {
    if (header_.databaseVersion != format::record0::kCurrentVersion) {
        return false;
    }
    // With a verse index, the record and offset are moved through the position entries, while the
    // key text is built from the book, chapter and verse already in position.
    if (header_.indexedToc) {
        return step != KeyStep::kNone &&
               FormatLocationKey(position.record, position.offset, position.key, step,
                                 position.book, position.chapter, position.verse);
    }
    const auto group = TrailingGroup(true);
    if (!group) {
        return false;
    }
    IndexSlot();
    const ReadSlotScope scope(*this, slot0);
    const std::uint32_t wanted = PackPosition(position.record, position.offset);
    std::optional<KeyVerse> previous;
    std::optional<KeyVerse> result;
    // The slot is read from readSlot_ because the scope above may have set it to 0.
    const Scan scan = ScanKeyStream(*this, readSlot_, *group, [&](const KeyVerse& kv) {
        if (kv.Position() < wanted) {
            previous = kv;
            return Visit::kContinue;
        }
        if (kv.Position() == wanted) {
            switch (step) {
                case KeyStep::kNone:
                    result = kv;
                    return Visit::kStop;
                case KeyStep::kPrevious:
                    result = previous;
                    return Visit::kStop;
                case KeyStep::kNext:
                    return Visit::kContinue;
            }
        }
        switch (step) {
            case KeyStep::kNext:
                result = kv;
                return Visit::kStop;
            case KeyStep::kPrevious:
                result = previous;
                return Visit::kStop;
            case KeyStep::kNone:
                break;
        }
        // For kNone an entry behind the position settles just its own record. Later records are
        // still looked at, and an exact match or a closer start there replaces what previous
        // holds.
        return Visit::kNextRecord;
    });
    if (scan == Scan::kFailed) {
        return false;
    }
    // No verse starts exactly at the position, so the position lies inside the verse that starts
    // before it.
    if (!result && step == KeyStep::kNone && previous && previous->chapter > 0) {
        result = previous;
    }
    if (!result) {
        return false;
    }
    position.key = FormatRecordKey(result->book, result->chapter, result->verse);
    position.verseOffset = result->offset;
    position.book = result->book;
    position.chapter = result->chapter;
    position.verse = result->verse;
    if (step != KeyStep::kNone) {
        position.record = result->record;
        position.offset = result->offset;
    }
    return true;
}

// Writes the form with a comma after the book, such as "1,2.3". The marks for no chapter and no
// verse become 0, so an entry for the whole of book 19 reads "19,0.0".
std::string ModuleDocument::FormatRecordKey(std::uint16_t book, std::uint16_t chapter,
                                            std::uint16_t verse) {
    const std::uint16_t c = chapter == VerseRef::kNoChapter ? std::uint16_t{0} : chapter;
    const std::uint16_t v = verse == VerseRef::kNoVerse ? std::uint16_t{0} : verse;
    return std::to_string(book) + "," + std::to_string(c) + "." + std::to_string(v);
}

// Reads from slot 0 whatever the module's usual slot is, which comes back on return. The text is
// written even when the step fails; only the return value tells whether record and offset moved.
bool ModuleDocument::FormatLocationKey(std::uint16_t& record, std::uint16_t& offset,
                                       std::string& text, KeyStep step, std::uint16_t book,
                                       std::uint16_t chapter, std::uint16_t verse) {
    IndexSlot();
    const ReadSlotScope scope(*this, true);
    const bool moved = ScanPositionEntries(readSlot_, record, offset, step);
    text = VerseKey(book, chapter, verse);
    return moved;
}

bool ModuleDocument::ScanLocationRecords(std::uint16_t& record, std::uint16_t& offset,
                                         KeyStep step) {
    return ScanPositionEntries(IndexSlot(), record, offset, step);
}

// Steps through a list of bare positions, without references. Record and offset change only when a
// neighbour is found; kNone has no neighbour to look for and returns false.
bool ModuleDocument::ScanPositionEntries(int slot, std::uint16_t& record, std::uint16_t& offset,
                                         KeyStep step) {
    if (step == KeyStep::kNone) {
        return false;
    }
    // The second half of the title group, without its last record.
    const std::uint32_t end0 = IndexAreaEnd();
    // With end0 30 and 8 title records, the scan covers records 26 to 28. Two title records or
    // fewer leave no record to scan, and the step fails.
    const std::uint32_t first = SubtractToZero(end0, header_.titleRecordCountUsed / 2u);
    const std::uint32_t end = SubtractToZero(end0, 1);
    if (first < kFirstIndexRecord) {
        return false;
    }
    const std::uint32_t wanted = PackPosition(record, offset);
    for (std::uint32_t index = first; index < end; ++index) {
        std::vector<TocPositionEntry> entries;
        {
            const SlotRecord stored(*this, slot, index);
            if (!stored.Ok()) {
                return false;
            }
            entries = TocPositionEntry::ReadAll(stored.Bytes());
        }
        std::optional<TocPositionEntry> found;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::uint32_t at = entries[i].Position();
            // With 100, 200 and 300 in a record, stepping from 200 gives 300 forwards and 100
            // backwards. A position between entries, such as 250, gives 300 and 200.
            if (step == KeyStep::kPrevious) {
                if (at >= wanted) {
                    if (i > 0) {
                        found = entries[i - 1];
                    }
                    break;
                }
            } else if (at == wanted) {
                // When the position is the last entry of its record, nothing is found here and the
                // first later entry of the next record becomes the answer through the branch
                // below.
                if (i + 1 < entries.size()) {
                    found = entries[i + 1];
                }
                break;
            } else if (at > wanted) {
                found = entries[i];
                break;
            }
        }
        if (found) {
            record = found->record;
            offset = found->offset;
            return true;
        }
    }
    return false;
}

// ---- Word offsets and note markers --------------------------------------------------------------

std::uint32_t ModuleDocument::TextOffsetInRecord(std::uint16_t record, std::uint16_t wordOffset) {
    if (!IsWordIndexed()) {
        return wordOffset;
    }
    // Besides the cases without an answer, this guards the subtraction below: a record before the
    // first text record would wrap around.
    if (!searchEngine_ || wordOffset == 0 || record < header_.firstTextRecord) {
        return 0;
    }
    readSlot_ = kWordIndexReadSlot;
    // The search engine takes the record both by its number in the file and counted from the first
    // text record. The offset is widened before it is doubled, so 40000 becomes 80000 and does not
    // wrap at 16 bits. A failed measurement gives 0, the start of the record.
    const auto measured = searchEngine_->MeasureRecordText(
        record, static_cast<std::uint16_t>(record - header_.firstTextRecord),
        std::size_t{wordOffset} * 2);
    return measured ? static_cast<std::uint32_t>(std::min<std::size_t>(*measured, 0xFFFFFFFF)) : 0;
}

// Collects where the note markers of one text record go, in index order, and leaves the unused
// slots at kNoPosition. True means that a further verse with a note found no room; false covers
// both a complete list and a failure, so callers must read the positions themselves.
bool ModuleDocument::CollectAnnotatedVerses(std::uint16_t record,
                                            std::span<std::uint16_t> positions, bool slot0,
                                            int pane) {
    // Filled before the first check, so an early return also leaves an empty list and no old
    // positions.
    std::fill(positions.begin(), positions.end(), kNoPosition);
    if (header_.databaseVersion != format::record0::kCurrentVersion) {
        return false;
    }
    const auto group = TrailingGroup(true);
    if (!group || group->first >= group->end) {
        return false;
    }
    NoteLookup& notes = services_.userData.Notes();
    // The notes are opened after the checks that can return early. From here on the function has
    // to run through to CloseNotes, so a new return in between would leave them open.
    if (!notes.OpenNotes(pane)) {
        return false;
    }
    IndexSlot();
    const ReadSlotScope scope(*this, slot0);
    std::size_t stored = 0;
    bool full = false;
    // Stores the marker position of a verse with a note; false once the positions are full.
    const auto mark = [&](std::uint16_t book, std::uint16_t chapter, std::uint16_t verse,
                          std::uint16_t offset) {
        const std::uint16_t note = notes.NoteRecord(book, chapter, verse);
        if (note == kNoNoteRecord || note == kEmptyNoteRecord) {
            return true;
        }
        // Tested only once a verse is known to have a note, so a list that is filled exactly does
        // not count as too small.
        if (stored == positions.size()) {
            full = true;
            return false;
        }
        // Each marker already stored pushes the later text on by its length. For the third verse
        // with a note, a key text of 6 characters and offset 300, this gives 2 * 21 + 6 + 300 + 4
        // = 352.
        const std::size_t at = stored * kNoteMarkerLength + VerseKey(book, chapter, verse).size() +
                               offset + kVerseMarkerExtra;
        positions[stored++] = static_cast<std::uint16_t>(std::min<std::size_t>(at, 0xFFFE));
        return true;
    };
    bool tocForm = false;
    {
        // The key group holds either TOC entries or a key-index stream, and its first record tells
        // which. If that record cannot be read, the stream form is assumed.
        const SlotRecord first(*this, readSlot_, group->first);
        tocForm = first.Ok() && TocInfoRecord::IsMarked(first.Bytes());
    }
    if (tocForm) {
        ScanTocEntries(*this, readSlot_, *group, [&](const TocRecordEntry& e) {
            // The entries are expected in the order of their text records, so the first one of a
            // later record ends the scan. The scan's own result is not used: after a failure the
            // positions found so far stand.
            if (e.record > record) {
                return Visit::kStop;
            }
            // Turning the marks for no chapter and no verse into 0 lets the test below drop
            // entries that name no single verse.
            const std::uint16_t chapter = e.chapter == VerseRef::kNoChapter ? 0 : e.chapter;
            const std::uint16_t verse = e.verse == VerseRef::kNoVerse ? 0 : e.verse;
            if (e.record == record && e.level == kVerseLevel && e.book != 0 && chapter != 0 &&
                verse != 0 && !mark(e.book, chapter, verse, e.offset)) {
                return Visit::kStop;
            }
            return Visit::kContinue;
        });
    } else {
        ScanKeyStream(*this, readSlot_, *group, [&](const KeyVerse& kv) {
            if (kv.record > record) {
                return Visit::kStop;
            }
            if (kv.record == record && !mark(kv.book, kv.chapter, kv.verse, kv.offset)) {
                return Visit::kStop;
            }
            return Visit::kContinue;
        });
    }
    notes.CloseNotes();
    return full;
}

}  // namespace kel
