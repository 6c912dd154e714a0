/*
 * Decodes and encodes the index structures of a content module. The entry types pair a Read with a
 * Write that takes the fields in the same order, so a change to one needs the same change to the
 * other. The record-level functions sit above them: they check counts and offsets against the
 * record, then hand the bytes to the entry readers. ReadTocEntries and TocInfoRecord::Parse share
 * the loop in ReadEntriesFrom, so they agree on where a record's entries end and which are
 * dropped.
 */
#include "store/format/index_records.h"

#include <algorithm>

#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::string_view kDatePrefix = "date_";
constexpr std::size_t kDateDigits = 4;

// Needs two characters that are already known to be digits; ParseDateRecordName checks both before
// it calls this.
int TwoDigits(std::string_view text) { return (text[0] - '0') * 10 + (text[1] - '0'); }

// A malformed entry: its text offset lies outside its record.
bool TextOutsideRecord(ByteSpan record, const TocRecordEntry& entry) {
    // Offset 0 means the entry has no text, so it is not malformed even though it points at the
    // record's first byte.
    return entry.textOffset != 0 && entry.textOffset >= record.size();
}

// Entries from index first on, as the look-ups take them; nullopt on a malformed entry.
std::optional<std::vector<TocRecordEntry>> ReadEntriesFrom(ByteSpan record, std::size_t first) {
    std::vector<TocRecordEntry> entries;
    // The division drops a trailing partial entry. When first is at or past this count, the loop
    // does not run and the result is an empty list, not nullopt.
    const std::size_t count = record.size() / TocRecordEntry::kSize;
    ByteReader in(record);
    for (std::size_t i = first; i < count; ++i) {
        in.Seek(i * TocRecordEntry::kSize);
        const TocRecordEntry entry = TocRecordEntry::Read(in);
        // The order of the three tests matters. Nothing after the end entry is looked at, so stray
        // bytes there cannot make the record malformed, while a skipped entry still has its text
        // offset checked before it is dropped.
        if (entry.EndsRecord()) {
            break;
        }
        if (TextOutsideRecord(record, entry)) {
            return std::nullopt;
        }
        if (!entry.IsSkipped()) {
            entries.push_back(entry);
        }
    }
    return entries;
}

}  // namespace

// ---- Location index ---------------------------------------------------------------------------

LocationIndexEntry LocationIndexEntry::Read(ByteReader& in) {
    LocationIndexEntry entry;
    entry.key = in.Text(kKeySize);
    entry.record = in.U16();
    entry.offset = in.U16();
    return entry;
}

void LocationIndexEntry::Write(ByteWriter& out) const {
    out.Text(key, kKeySize).U16(record).U16(offset);
}

std::vector<LocationIndexEntry> LocationIndexEntry::ReadAll(ByteSpan record) {
    return ReadWholeEntries<LocationIndexEntry>(record);
}

bool IsVerseKeyText(std::string_view key) {
    // Characters past the 32 that an entry can store have no say in the result, and a NUL ends the
    // key sooner.
    const std::string_view text = key.substr(0, std::min(key.size(), LocationIndexEntry::kKeySize));
    int dots = 0;
    for (const char c : text) {
        if (c == '\0') {
            break;
        }
        if (c == '.') {
            ++dots;
        } else if (!IsDigit(c)) {
            return false;
        }
    }
    return dots == 2;
}

// month and day are written only on success, so a caller's values survive a refused key.
// "date_0704a" gives month 7 and day 4; the trailing letter is checked but not reported.
bool ParseDateRecordName(std::string_view key, int& month, int& day) {
    if (!key.starts_with(kDatePrefix)) {
        return false;
    }
    const std::string_view rest = key.substr(kDatePrefix.size());
    // The length is settled first, so the substr and index operations below stay inside the text:
    // 4 characters, or 5 with the letter.
    if (rest.size() < kDateDigits || rest.size() > kDateDigits + 1) {
        return false;
    }
    if (!IsAllDigits(rest.substr(0, kDateDigits))) {
        return false;
    }
    if (rest.size() > kDateDigits && rest[kDateDigits] != 'a' && rest[kDateDigits] != 'p') {
        return false;
    }
    month = TwoDigits(rest.substr(0, 2));
    day = TwoDigits(rest.substr(2, 2));
    return true;
}

// ---- Key-index stream -------------------------------------------------------------------------

KeyStreamEntry KeyStreamEntry::Read(ByteReader& in) {
    KeyStreamEntry entry;
    entry.chapter = in.U8();
    entry.verse = in.U8();
    entry.value = in.U16();
    return entry;
}

void KeyStreamEntry::Write(ByteWriter& out) const { out.U8(chapter).U8(verse).U16(value); }

bool EndsKeyStream(ByteSpan record) {
    // Tests byte 6 alone, where TocInfoRecord::IsMarked also wants byte 7 to match.
    return ByteReader::U8At(record, TocInfoRecord::kMarkOffset) == TocInfoRecord::kMarkByte6;
}

// ---- Table of contents ------------------------------------------------------------------------

TocRecordEntry TocRecordEntry::Read(ByteReader& in) {
    // The two u16 fields, level and book fill bytes 0 to 5, so chapter and verse land on bytes 6
    // and 7, the ones IsMarked tests. An info record's header count at byte 2 is likewise the
    // offset field of its first entry.
    TocRecordEntry entry;
    entry.record = in.U16();
    entry.offset = in.U16();
    entry.level = in.U8();
    entry.book = in.U8();
    entry.chapter = in.U8();
    entry.verse = in.U8();
    entry.textOffset = in.U16();
    entry.childCount = in.U16();
    return entry;
}

void TocRecordEntry::Write(ByteWriter& out) const {
    out.U16(record)
        .U16(offset)
        .U8(level)
        .U8(book)
        .U8(chapter)
        .U8(verse)
        .U16(textOffset)
        .U16(childCount);
}

std::optional<std::vector<TocRecordEntry>> ReadTocEntries(ByteSpan record) {
    std::size_t first = 0;
    if (TocInfoRecord::IsMarked(record)) {
        const std::uint16_t headerEntries =
            ByteReader::U16At(record, TocInfoRecord::kHeaderCountOffset).value_or(0);
        // The marked entry is itself a header entry, so a count of 0 contradicts the mark. In a
        // record of 120 bytes, which holds 10 entries, a count of 3 starts the reading at entry 3,
        // byte 36, and a count of 11 is refused.
        if (headerEntries == 0 || headerEntries > record.size() / TocRecordEntry::kSize) {
            return std::nullopt;
        }
        first = headerEntries;
    }
    return ReadEntriesFrom(record, first);
}

// The view points into the record's own bytes, so it must not be used after they are gone.
std::optional<std::string_view> TocEntryText(ByteSpan record, const TocRecordEntry& entry) {
    if (entry.textOffset == 0 || TextOutsideRecord(record, entry)) {
        return std::nullopt;
    }
    const ByteSpan rest = record.subspan(entry.textOffset);
    std::size_t length = 0;
    // Stopping at the end of the record as well as at a NUL lets the last text go without a
    // terminator.
    while (length < rest.size() && rest[length] != 0) {
        ++length;
    }
    return std::string_view(reinterpret_cast<const char*>(rest.data()), length);
}

JumpTableEntry JumpTableEntry::Read(ByteReader& in) {
    JumpTableEntry entry;
    entry.record = in.U16();
    entry.book = in.U16();
    entry.chapter = in.U16();
    entry.reserved = in.U16();
    return entry;
}

void JumpTableEntry::Write(ByteWriter& out) const {
    out.U16(record).U16(book).U16(chapter).U16(reserved);
}

bool TocInfoRecord::IsMarked(ByteSpan record) {
    return ByteReader::U8At(record, kMarkOffset) == kMarkByte6 &&
           ByteReader::U8At(record, kMarkOffset + 1) == kMarkByte7;
}

std::optional<TocInfoRecord> TocInfoRecord::Parse(ByteSpan record) {
    // The size test must come before the dereferences below: the last fixed field is the u16 at
    // 62, so 64 bytes are enough for each of them to hold a value.
    if (!IsMarked(record) || record.size() < kMinimumSize) {
        return std::nullopt;
    }
    TocInfoRecord info;
    info.headerEntries = *ByteReader::U16At(record, kHeaderCountOffset);
    if (info.headerEntries == 0 || info.headerEntries > record.size() / TocRecordEntry::kSize) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < kCountOffsets.size(); ++i) {
        info.counts[i] = *ByteReader::U16At(record, kCountOffsets[i]);
    }
    info.recordsPerBlock = *ByteReader::U16At(record, kRecordsPerBlockOffset);
    if (info.recordsPerBlock == 0) {
        return std::nullopt;
    }
    // An empty optional compares unequal to a number, so a record too short for the jump mark
    // counts as unmarked and gets a jump count of 0.
    const bool marked = ByteReader::U16At(record, kJumpMarkOffset) == kJumpMark1 &&
                        ByteReader::U16At(record, kJumpMarkOffset + 2) == kJumpMark2;
    const std::uint16_t jumpCount =
        marked ? ByteReader::U16At(record, kJumpCountOffset).value_or(0) : std::uint16_t{0};
    // More than 90 entries reads as none, and so does a table that runs past the record.
    if (jumpCount <= kMaxJumpEntries &&
        kJumpTableOffset + std::size_t{jumpCount} * JumpTableEntry::kSize <= record.size()) {
        // A full table of 90 entries ends at byte 84 + 90 * 8 = 804, ahead of the top-level
        // entries, which start at 80 * 12 = 960. A table that fails the test leaves jumpTable
        // empty without refusing the record.
        ByteReader in(record, kJumpTableOffset);
        for (std::uint16_t i = 0; i < jumpCount; ++i) {
            info.jumpTable.push_back(JumpTableEntry::Read(in));
        }
    }
    // The start is fixed and does not depend on headerEntries. A record with 80 entries or fewer
    // gives an empty list, but one malformed top-level entry refuses the whole record.
    auto top = ReadEntriesFrom(record, kFirstTopEntry);
    if (!top) {
        return std::nullopt;
    }
    info.topEntries = std::move(*top);
    return info;
}

// ---- Title group ------------------------------------------------------------------------------

TocTitleEntry TocTitleEntry::Read(ByteReader& in) {
    TocTitleEntry entry;
    entry.record = in.U16();
    entry.offset = in.U16();
    entry.textRecord = in.U16();
    entry.textOffset = in.U16();
    return entry;
}

void TocTitleEntry::Write(ByteWriter& out) const {
    out.U16(record).U16(offset).U16(textRecord).U16(textOffset);
}

TocPositionEntry TocPositionEntry::Read(ByteReader& in) {
    TocPositionEntry entry;
    entry.record = in.U16();
    entry.offset = in.U16();
    entry.value1 = in.U16();
    entry.value2 = in.U16();
    return entry;
}

void TocPositionEntry::Write(ByteWriter& out) const {
    out.U16(record).U16(offset).U16(value1).U16(value2);
}

std::vector<TocPositionEntry> TocPositionEntry::ReadAll(ByteSpan record) {
    return ReadWholeEntries<TocPositionEntry>(record);
}

// ---- Strong's key index -----------------------------------------------------------------------

StrongsKeyEntry StrongsKeyEntry::Read(ByteReader& in) {
    // The fields are packed, 1 + 4 + 2 + 2 = 9 bytes, with the number starting at byte 1. They
    // have to be read one by one, since a struct copied whole would have padding.
    StrongsKeyEntry entry;
    entry.letter = static_cast<char>(in.U8());
    entry.number = in.U32();
    entry.record = in.U16();
    entry.offset = in.U16();
    return entry;
}

void StrongsKeyEntry::Write(ByteWriter& out) const {
    out.U8(static_cast<std::uint8_t>(letter)).U32(number).U16(record).U16(offset);
}

// The record does not say whether it opens with the total, so the caller must pass first
// correctly; otherwise the total's upper half would be taken for the entry count.
std::optional<StrongsKeyRecord> StrongsKeyRecord::Parse(ByteSpan record, bool first) {
    if (record.size() < kMinimumSize) {
        return std::nullopt;
    }
    StrongsKeyRecord parsed;
    ByteReader in(record);
    if (first) {
        parsed.total = in.U32();
    }
    const std::uint16_t count = in.U16();
    // Checking the count against the bytes left comes before the reserve and the loop: 3 entries
    // need 27 bytes after the count. Bytes beyond the entries are ignored.
    if (in.Failed() || std::size_t{count} * StrongsKeyEntry::kSize > in.Remaining()) {
        return std::nullopt;
    }
    parsed.entries.reserve(count);
    for (std::uint16_t i = 0; i < count; ++i) {
        parsed.entries.push_back(StrongsKeyEntry::Read(in));
    }
    return parsed;
}

void StrongsKeyRecord::Write(ByteWriter& out) const {
    // The presence of total picks the layout, so it must be set just for the record that will be
    // parsed with first as true.
    if (total) {
        out.U32(*total);
    }
    out.U16(static_cast<std::uint16_t>(entries.size()));
    for (const StrongsKeyEntry& entry : entries) {
        entry.Write(out);
    }
}

}  // namespace kel
