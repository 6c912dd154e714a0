/*
 * Reads the colour runs of a verse out of a chapter record and rewrites them when a range is
 * marked. Reading opens the database on demand, keeps it open for the next verse and gathers the
 * runs into one shared marks object that the next load overwrites. Marking splits the range into
 * one or two chapter spans, repaints each verse in a 256-byte map of its offsets, commits once and
 * closes. A failed open while reading sets a flag that turns later loads away until a close or a
 * marking clears it.
 */
#include "content/userdb/highlights_database.h"

#include <algorithm>

#include "store/color_table.h"
#include "store/roles/display_settings.h"

namespace kel {
namespace {

// Code n is row n - 1, so the order of the rows gives stored codes their meaning; moving a row
// would recolour highlights already in a file.
constexpr std::array<HighlightsDatabase::HighlightColor, HighlightsDatabase::kColorCount> kColors{{
    {"Pink", 0xFF, 0x99, 0x99},
    {"Light Green", 0x99, 0xFF, 0x99},
    {"Yellow", 0xFF, 0xFF, 0x99},
    {"Light Blue", 0x99, 0xFF, 0xFF},
    {"Red", 0xFF, 0x33, 0x33},
    {"Green", 0x33, 0xCC, 0x66},
    {"Orange", 0xFF, 0xCC, 0x66},
    {"Blue", 0x33, 0x99, 0xFF},
}};

constexpr std::size_t kVerseMapSize = 256;

bool IsMarkOf(const NoteIndexEntry& e, std::uint16_t verse) {
    return e.InUse() && !e.IsNote() && e.verse == verse;
}

// A deleted note keeps its text record and its own state, so its slot is not handed to a run and
// the note can still be brought back.
bool IsFreeSlot(const NoteIndexEntry& e) { return e.state == NoteIndexEntry::kFree && !e.IsNote(); }

}  // namespace

HighlightsDatabase::HighlightsDatabase(const UserDatabaseServices& services)
    : NotesDatabase(services) {}

HighlightsDatabase::~HighlightsDatabase() = default;

const HighlightsDatabase::HighlightColor& HighlightsDatabase::ColorAt(int index) {
    // Codes start at 1 and indexes at 0: code 3 is index 2, Yellow. Both -1 and 8 fall back to
    // index 0, Pink.
    return kColors[index >= 0 && index < static_cast<int>(kColorCount)
                       ? static_cast<std::size_t>(index)
                       : 0];
}

std::uint32_t HighlightsDatabase::ColorRgb(int index) {
    const HighlightColor& c = ColorAt(index);
    // Red lands in the low byte: Orange (FF, CC, 66) gives 0x66CCFF.
    return std::uint32_t{c.red} | std::uint32_t{c.green} << 8 | std::uint32_t{c.blue} << 16;
}

std::uint32_t HighlightsDatabase::DisplayColor(int index) {
    const HighlightColor& c = ColorAt(index);
    return ColorTable::ToDeviceColor(ColorTable::StoredColor(c.red, c.green, c.blue));
}

std::uint8_t HighlightsDatabase::StoredCode(std::uint16_t code) {
    // The test is made on all 16 bits before narrowing: 256 becomes 1, where a plain cut to a byte
    // would give 0 and erase. Code 0 passes through, as it ends a run.
    if (code > kColorCount && code != kBoldCode && code != kUnderlineCode) {
        return 1;
    }
    return static_cast<std::uint8_t>(code);
}

void HighlightsDatabase::CheckCurrentColor() {
    DisplaySettings& display = Services().display;
    const std::uint16_t code = display.HighlightColorIndex();
    if (StoredCode(code) != code) {
        display.SetHighlightColorIndex(1);
    }
}

void HighlightsDatabase::Close() {
    NotesDatabase::Close();
    // Choosing a file closes through the base class, which leaves this flag alone, so a failed
    // attempt is not forgotten by the next one.
    unavailable_ = false;
}

void HighlightsDatabase::CollectVerseMarks(const std::vector<NoteIndexEntry>& entries,
                                           std::uint16_t verse, HighlightMarks& marks) {
    for (const NoteIndexEntry& e : entries) {
        if (IsMarkOf(e, verse)) {
            marks.Append(e.second, e.code);
        }
    }
}

const HighlightMarks* HighlightsDatabase::LoadVerseMarks(int pane, std::uint16_t book,
                                                         std::uint16_t chapter,
                                                         std::uint16_t verse) {
    if (Services().display.DisplayHighlighting() == 0 || unavailable_) {
        return nullptr;
    }
    if (pane >= 0) {
        SetPane(pane);
    }
    marks_.Clear();
    LinkTarget position;
    position.SetVerse(book, chapter, verse);
    marks_.SetPosition(position);
    // A change another pane (or program) committed is a new file renamed over the one open here.
    if (IsReplaced()) {
        NotesDatabase::Close();
    }
    // Opening without creating means that showing a verse makes no file. The flag spares the
    // following verses another search; this first failing call still returns marks, without runs.
    if (!IsOpen() && !Open(UserDatabaseKind::kHighlights, false, kCurrentPane)) {
        unavailable_ = true;
    }
    if (IsOpen() && verse < kVerseMapSize) {
        if (const auto record = ChapterRecord(book, chapter)) {
            if (const auto entries = ReadChapter(*record)) {
                CollectVerseMarks(*entries, verse, marks_);
            }
        }
    }
    return &marks_;
}

// Works on a copy that replaces the entries only at the end, so a refusal leaves them as they
// were. With runs (10, code 3) and (20, code 0), marking 15 to 25 with code 5 gives (10, 3), (15,
// 5) and (25, 0).
bool HighlightsDatabase::MarkVerseSpan(std::vector<NoteIndexEntry>& entries, std::uint16_t verse,
                                       std::uint16_t from, std::uint16_t to, std::uint8_t code) {
    if (verse >= kVerseMapSize) {
        return false;
    }
    std::vector<NoteIndexEntry> work = entries;
    // The verse's colours offset by offset, from its runs; its entries are freed.
    std::array<std::uint8_t, kVerseMapSize> map{};
    std::size_t previousStart = 1;
    std::uint8_t previousCode = 0;
    std::size_t verseEntries = 0;
    for (NoteIndexEntry& e : work) {
        if (!IsMarkOf(e, verse)) {
            continue;
        }
        // A run has no stored end: the offsets up to this entry's start take the code of the entry
        // before it, so the runs must stand in rising order.
        for (std::size_t i = previousStart; i < e.second; ++i) {
            map[i] = previousCode;
        }
        previousStart = e.second;
        previousCode = e.code;
        e.verse = 0;
        e.second = 0;
        e.byte2 = 0;
        e.code = 0;
        e.state = NoteIndexEntry::kFree;
        ++verseEntries;
    }
    // A last run that was never ended lasts to the end of the verse.
    for (std::size_t i = previousStart; i < kVerseMapSize; ++i) {
        map[i] = previousCode;
    }
    // The end is exclusive: with to at 255, offset 255 keeps its old code, so an unmarked verse
    // gets an ending entry there. An empty or reversed span changes nothing.
    for (std::size_t i = from; i < std::min<std::size_t>(to, kVerseMapSize); ++i) {
        map[i] = code;
    }
    // The new runs need at most two entries more than the old ones.
    const auto freeEntries =
        static_cast<std::size_t>(std::count_if(work.begin(), work.end(), IsFreeSlot));
    // A span inside one run splits it, adding one change at its start and one at its end. The
    // slots freed above are counted here too.
    if (freeEntries < verseEntries + 2) {
        // A record of 778 entries can still grow to the limit of 790; one of 779 is refused.
        if (work.size() + kGrowth > NoteIndexEntry::kMaxEntries) {
            return false;
        }
        work.resize(work.size() + kGrowth);
    }
    auto nextFree = work.begin();
    std::uint8_t previous = 0;
    for (std::size_t offset = 0; offset < kVerseMapSize; ++offset) {
        // An old run with an invalid code is written back as code 1 and merges with a neighbour of
        // that code.
        const std::uint8_t c = StoredCode(map[offset]);
        if (c == previous) {
            continue;
        }
        previous = c;
        // The search goes on from the last slot used, so the runs are stored in rising order of
        // start, as the reading loop above needs.
        nextFree = std::find_if(nextFree, work.end(), IsFreeSlot);
        if (nextFree == work.end()) {
            continue;  // no room: the change is dropped
        }
        nextFree->verse = static_cast<std::uint8_t>(verse);
        nextFree->second = static_cast<std::uint8_t>(offset);
        nextFree->byte2 = 0;
        nextFree->code = c;
        nextFree->state = NoteIndexEntry::kInUse;
    }
    entries = std::move(work);
    return true;
}

bool HighlightsDatabase::MarkVersesInChapter(std::vector<NoteIndexEntry>& entries,
                                             std::uint16_t verseFrom, std::uint16_t offsetFrom,
                                             std::uint16_t verseTo, std::uint16_t offsetTo,
                                             std::uint8_t code) {
    if (verseFrom == verseTo) {
        return MarkVerseSpan(entries, verseFrom, offsetFrom, offsetTo, code);
    }
    bool marked = false;
    for (std::uint32_t verse = verseFrom; verse <= verseTo && verse < kVerseMapSize; ++verse) {
        const std::uint16_t from = verse == verseFrom ? offsetFrom : 0;
        const std::uint16_t to = verse == verseTo ? offsetTo : kVerseEnd;
        // The call stands before the ||, so a verse is still tried after an earlier one succeeded,
        // and one without room does not stop the rest.
        marked =
            MarkVerseSpan(entries, static_cast<std::uint16_t>(verse), from, to, code) || marked;
    }
    return marked;
}

bool HighlightsDatabase::MarkRange(int pane, const VersePoint& a, const VersePoint& b) {
    if (pane >= 0) {
        SetPane(pane);
    }
    // Marking may create the file, so an earlier failure to open it must not hold back later
    // loads.
    unavailable_ = false;
    CheckCurrentColor();
    const std::uint8_t code = StoredCode(Services().display.HighlightColorIndex());
    if (a.offset >= kMaxRangeOffset || b.offset >= kMaxRangeOffset) {
        return false;
    }
    struct ChapterSpan {
        std::uint16_t book, chapter, verseFrom, offsetFrom, verseTo, offsetTo;
    };
    std::vector<ChapterSpan> spans;
    if (a.book == b.book && a.chapter == b.chapter) {
        spans.push_back({a.book, a.chapter, a.verse, a.offset, b.verse, b.offset});
    } else if (a.book != b.book) {
        spans.push_back({a.book, a.chapter, a.verse, a.offset, a.verse, kVerseEnd});
        spans.push_back({b.book, b.chapter, 1, 0, b.verse, b.offset});
    } else {
        spans.push_back({a.book, a.chapter, a.verse, a.offset,
                         static_cast<std::uint16_t>(a.verse + kNextChapterSpan), kVerseEnd});
        spans.push_back({a.book, b.chapter, 1, 0, b.verse, b.offset});
    }
    if (!OpenForUpdate(UserDatabaseKind::kHighlights, kCurrentPane)) {
        return false;
    }
    bool changed = false;
    for (const ChapterSpan& span : spans) {
        const auto record = ChapterRecord(span.book, span.chapter);
        // A chapter without a record, or without room for the change, is passed over; the other
        // span can still be stored.
        auto entries = record ? ReadChapter(*record) : std::nullopt;
        if (!entries || !MarkVersesInChapter(*entries, span.verseFrom, span.offsetFrom,
                                             span.verseTo, span.offsetTo, code)) {
            continue;
        }
        if (!WriteChapter(*record, *entries)) {
            Close();  // the update is dropped: nothing of the range is stored
            return false;
        }
        changed = true;
    }
    // When no span changed, the close drops the update, and a file that was to be made does not
    // appear.
    const bool stored = changed && Commit();
    Close();
    return stored;
}

}  // namespace kel
