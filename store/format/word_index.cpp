/*
 * Reads and writes the dictionary headers of word-compressed modules and the codes and verse
 * markers of their texts. A first dictionary header is read in two steps on one reader, ReadLead
 * and then ReadRest, because the lead holds the count that sizes the chapter index. Kept bytes are
 * skipped on reading and written as zeros, so positions survive a round trip but those bytes'
 * values do not. The mode flags are not stored with the values: reader and writer must be given
 * the same ones.
 */
#include "store/format/word_index.h"

#include <algorithm>

namespace kel::format::word_index {
namespace {

// The kept bytes of the first dictionary record's header.
constexpr std::size_t kKeptAfterKind = 2;
constexpr std::size_t kKeptAfterNumbers = 5;
constexpr std::size_t kKeptAfterPairCount = 1;
constexpr std::size_t kKeptBeforeMark = 2;
constexpr std::size_t kKeptAfterMark = 4;
constexpr std::size_t kKeptBeforeRanges = 3;
constexpr std::size_t kKeptAfterRangeCount = 1;
constexpr std::size_t kChapterEntryKept = 2;
constexpr std::size_t kRangeKept = 2;

}  // namespace

// ---- Dictionary records ------------------------------------------------------------------------

ChapterIndexEntry ChapterIndexEntry::Read(ByteReader& in) {
    ChapterIndexEntry entry;
    entry.book = in.U8();
    entry.chapter = in.U8();
    entry.record = in.U16();
    in.Skip(kChapterEntryKept);
    return entry;
}

void ChapterIndexEntry::Write(ByteWriter& out) const {
    out.U8(book).U8(chapter).U16(record).Zeros(kChapterEntryKept);
}

DictionaryRange DictionaryRange::Read(ByteReader& in) {
    DictionaryRange range;
    range.recordOffset = in.U16();
    in.Skip(kRangeKept);
    range.firstIndex = in.U16();
    range.lastIndex = in.U16();
    return range;
}

void DictionaryRange::Write(ByteWriter& out) const {
    out.U16(recordOffset).Zeros(kRangeKept).U16(firstIndex).U16(lastIndex);
}

DictionaryHeader DictionaryHeader::ReadLead(ByteReader& in) {
    DictionaryHeader h;
    h.kind = in.U8();
    h.zero = in.U8();
    in.Skip(kKeptAfterKind);
    h.chapterEntries = in.U8();
    h.dictionaryCount = in.U8();
    return h;
}

// Needs chapterEntries from ReadLead and the reader just after the lead. The lists are replaced,
// not added to, so a header can be read into again.
void DictionaryHeader::ReadRest(ByteReader& in, bool indexed) {
    chapterIndex =
        ReadWholeEntries<ChapterIndexEntry>(in.Bytes(ChapterIndexEntry::kSize * chapterEntries));
    tableOffset = in.U8();
    wordStartOffset = in.U8();
    noVerseNumbers = in.U8();
    in.Skip(kKeptAfterNumbers);
    const std::uint8_t pairCount = in.U8();
    in.Skip(kKeptAfterPairCount);
    const ByteSpan pairs = in.Bytes(2u * pairCount);
    substitutions.clear();
    // Testing p + 1 also handles an empty table, where size() - 1 would wrap round.
    for (std::size_t p = 0; p + 1 < pairs.size(); p += 2) {
        substitutions.emplace_back(pairs[p], pairs[p + 1]);
    }
    digraphCount = in.U8();
    digraphWidth = in.U8();
    const ByteSpan table = in.Bytes(std::size_t{digraphCount} * digraphWidth);
    digraphs.clear();
    // The subtraction wraps at 256 and Write's addition undoes it: with offset 200 a stored 5
    // becomes 61, and 61 + 200 is stored as 5 again. The offset therefore has to be read before
    // the table.
    std::transform(table.begin(), table.end(), std::back_inserter(digraphs),
                   [this](std::uint8_t b) { return static_cast<std::uint8_t>(b - tableOffset); });
    in.Skip(kKeptBeforeMark);
    mark = in.U8();
    in.Skip(kKeptAfterMark);
    // Reset even for a scanned dictionary, so that no ranges or word count remain from an earlier
    // read.
    ranges.clear();
    wordCount = 0;
    if (indexed) {
        in.Skip(kKeptBeforeRanges);
        const std::uint8_t rangeCount = in.U8();
        in.Skip(kKeptAfterRangeCount);
        ranges = ReadWholeEntries<DictionaryRange>(in.Bytes(DictionaryRange::kSize * rangeCount));
        wordCount = in.U16();
    }
}

void DictionaryHeader::Write(ByteWriter& out, bool indexed) const {
    out.U8(kind).U8(zero).Zeros(kKeptAfterKind);
    // The counts come from the lists, not from chapterEntries or digraphCount, so changing a list
    // is enough. Each is one byte, which limits a list to 255 entries.
    out.U8(static_cast<std::uint8_t>(chapterIndex.size())).U8(dictionaryCount);
    out.Bytes(ByteSpan(WholeEntryBytes(chapterIndex)));
    out.U8(tableOffset).U8(wordStartOffset).U8(noVerseNumbers).Zeros(kKeptAfterNumbers);
    out.U8(static_cast<std::uint8_t>(substitutions.size())).Zeros(kKeptAfterPairCount);
    for (const auto& [stored, shown] : substitutions) {
        out.U8(stored).U8(shown);
    }
    // The reader takes count times width bytes, so digraphWidth must be 2 to match the division
    // here: 50 bytes are written as 25 digraphs of width 2.
    out.U8(static_cast<std::uint8_t>(digraphs.size() / kDigraphWidth)).U8(digraphWidth);
    for (const std::uint8_t c : digraphs) {
        out.U8(static_cast<std::uint8_t>(c + tableOffset));
    }
    out.Zeros(kKeptBeforeMark).U8(mark).Zeros(kKeptAfterMark);
    if (indexed) {
        out.Zeros(kKeptBeforeRanges).U8(static_cast<std::uint8_t>(ranges.size()));
        out.Zeros(kKeptAfterRangeCount).Bytes(ByteSpan(WholeEntryBytes(ranges)));
        // Unlike the other counts this one is taken from its field, so the caller sets it to the
        // number of words that follow.
        out.U16(wordCount);
    }
}

std::optional<std::uint16_t> FurtherFirstCode(ByteSpan record) {
    // The length is tested first, so neither the comparison nor the u16 at bytes 9 and 10 reads
    // past the record.
    if (record.size() < kFurtherWords ||
        !std::equal(kFurtherMark.begin(), kFurtherMark.end(), record.begin())) {
        return std::nullopt;
    }
    return ByteReader::U16At(record, kFurtherFirstCode);
}

void WriteFurtherHeader(ByteWriter& out, std::uint16_t firstCode) {
    // Two mark bytes and 7 zeros put the first code at byte 9, and the words can follow at byte
    // 11.
    out.Bytes(kFurtherMark).Zeros(kFurtherFirstCode - kFurtherMark.size()).U16(firstCode);
}

// ---- Words of scanned dictionaries -------------------------------------------------------------

std::string UndoSubstitutions(std::string_view word,
                              std::span<const std::pair<std::uint8_t, std::uint8_t>> pairs) {
    std::string out(word);
    // Each character is looked up once, so a result is not substituted again: with the pairs (a,
    // b) and (b, c), a "c" becomes "b" and not "a". If two pairs share a shown character, the
    // first one wins.
    for (char& c : out) {
        const auto pair = std::find_if(pairs.begin(), pairs.end(), [c](const auto& p) {
            // Without the cast a char above 127 would be negative where char is signed, and would
            // match no pair.
            return p.second == static_cast<std::uint8_t>(c);
        });
        if (pair != pairs.end()) {
            c = static_cast<char>(pair->first);
        }
    }
    return out;
}

// With digraphs "th" (1) and "he" (2), "then" becomes 1, 'e', 'n': "th" uses up the 'h', so "he"
// is not found.
std::string CompressDigraphs(std::string_view word, std::span<const std::uint8_t> digraphs) {
    const std::size_t count = digraphs.size() / DictionaryHeader::kDigraphWidth;
    std::string out;
    for (std::size_t i = 0; i < word.size(); ++i) {
        // d equal to count means no match, which is also how the last character, having no
        // partner, gets copied.
        std::size_t d = count;
        if (i + 1 < word.size()) {
            for (d = 0; d < count; ++d) {
                if (static_cast<char>(digraphs[2 * d]) == word[i] &&
                    static_cast<char>(digraphs[2 * d + 1]) == word[i + 1]) {
                    break;
                }
            }
        }
        if (d < count) {
            // Numbers start at 1, so a digraph never puts a zero byte into the word.
            out += static_cast<char>(d + 1);
            ++i;
        } else {
            out += word[i];
        }
    }
    return out;
}

// ---- Compression-5 text ------------------------------------------------------------------------

VerseMarker VerseMarker::Read(ByteReader& in) {
    VerseMarker marker;
    // The lead byte is not checked here; ReadScannedItem has already peeked at it to choose this
    // path.
    in.Skip(1);
    marker.book = in.U8();
    marker.chapter = in.U8();
    marker.verse = in.U8();
    return marker;
}

void VerseMarker::Write(ByteWriter& out) const { out.U8(kLead).U8(book).U8(chapter).U8(verse); }

std::optional<ScannedItem> ReadScannedItem(ByteReader& in, bool mode256) {
    const auto lead = in.PeekU8();
    if (!lead) {
        return std::nullopt;
    }
    // The length is worked out from the peeked byte before anything is taken, so an item cut off
    // by the end of the text leaves the reader where it was.
    const std::size_t length =
        *lead == VerseMarker::kLead ? VerseMarker::kSize : ScannedCodeLength(*lead, mode256);
    if (in.Remaining() < length) {
        return std::nullopt;
    }
    ScannedItem item;
    if (*lead == VerseMarker::kLead) {
        item.marker = true;
        item.verse = VerseMarker::Read(in);
    } else {
        item.code = length == 2 ? in.U16() : in.U8();
    }
    return item;
}

void WriteScannedCode(ByteWriter& out, std::uint16_t code, bool mode256) {
    // The reader tells lengths apart by the first byte alone. Code 127 is the byte 7F; 32769 is 80
    // 01, whose first byte is not below 128. Outside 256 mode codes 128 to 32767 must not be
    // passed in: 300 would be 01 2C and read back as code 1.
    if (!mode256 && code < kCode128) {
        out.U8(static_cast<std::uint8_t>(code));
    } else {
        out.U16(code);
    }
}

// ---- Compression-8 text ------------------------------------------------------------------------

std::optional<IndexedItem> ReadIndexedItem(ByteReader& in) {
    if (in.Remaining() < kUnitSize) {
        return std::nullopt;
    }
    IndexedItem item;
    item.unit = in.U16();
    // Word codes start at 258 (01 02), so their high byte is not 0 and they cannot be taken for a
    // marker.
    if ((item.unit >> 8) != 0) {
        return item;
    }
    item.marker = true;
    const auto none = [](std::uint16_t value, std::uint16_t noneValue) {
        return value == noneValue ? std::uint16_t{0} : value;
    };
    item.book = none(item.unit & 0xFF, kNoBook);
    // A single leftover byte is not taken: the marker is returned with chapter and verse 0, and
    // the next call gives nullopt.
    if (in.Remaining() >= kUnitSize) {
        item.chapter = none(in.U8(), kNoChapter);
        item.verse = none(in.U8(), kNoVerse);
    }
    return item;
}

void WriteIndexedMarker(ByteWriter& out, std::uint8_t book, std::uint8_t chapter,
                        std::uint8_t verse) {
    // The book is one byte, so its unit has the high byte 0 that opens a marker. A book of 89, a
    // chapter of 155 or a verse of 203 reads back as 0.
    out.U16(book).U8(chapter).U8(verse);
}

void WriteIndexedCode(ByteWriter& out, std::uint16_t code, bool blankFollows) {
    // Code 258 (0102) with a blank is stored as 8102. The code must then be at most 7FFF, and for
    // kinds without the blank bit blankFollows must be false, since their reader would take the
    // bit as part of the code.
    out.U16(blankFollows ? static_cast<std::uint16_t>(code | kBlankBit) : code);
}

}  // namespace kel::format::word_index
