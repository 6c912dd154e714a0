// Daily readings: a reading plan stored as tagged text, one month of it a text. A plan is a
// "<subtitle>" and "<entry>" elements, each with a "<date>" (the day number) and a "<verse>"
// (the passage to read):
//
//   <subtitle>January</subtitle><entry><date>1</date><verse>Gen 1-3</verse></entry>...
//
// DailyReading is the parsed plan the daily-reading screen shows, from today's entry on. The
// engine keeps, per month, which entries the user has read (twelve rows of read flags); they
// are normalised before they are saved (TrimDailyReadingFlags).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kel {

class VerseRefOwner;

// The date the plan is parsed for: seven 16-bit fields, of which the parse reads the day number
// (field 3) and the month 1 to 12 (field 4). The daily-reading screen fills it.
struct DateRecord {
    static constexpr std::size_t kDayField = 3;
    static constexpr std::size_t kMonthField = 4;

    std::array<std::uint16_t, 7> fields{};

    std::uint16_t Day() const { return fields[kDayField]; }
    std::uint16_t Month() const { return fields[kMonthField]; }
    void SetDay(std::uint16_t day) { fields[kDayField] = day; }
    void SetMonth(std::uint16_t month) { fields[kMonthField] = month; }
};

// Every field 0.
void ClearDateRecord(DateRecord& record);

// The element of a tag in source: the text behind the first occurrence of the tag up to its
// closing tag (the tag's first character, '/', then the rest: "<entry>" closes with
// "</entry>"), or, when the source holds no closing tag, up to the next '<'. At most size - 1
// characters of it go into destination (an element longer than that is cut there). Gives the
// rest of the source from the closing tag, or from just behind the tag when it has no closing
// tag; none, with destination empty, when the source does not hold the tag.
std::optional<std::string_view> ExtractTagged(std::string_view source, std::string& destination,
                                              std::size_t size, std::string_view tag);

// The occurrences of pattern in text, each search going on two characters after the start of
// the match before; 0 for an empty text or pattern. A text that is one match counts 1.
std::size_t CountOccurrences(std::string_view text, std::string_view pattern);
// The line feeds in text.
std::size_t CountLines(std::string_view text);

class DailyReading {
public:
    static constexpr std::size_t kCapacity = 200;
    // Field sizes, each with room for a terminator: at most size - 1 characters are kept.
    static constexpr std::size_t kDateSize = 10;
    static constexpr std::size_t kVerseSize = 40;
    static constexpr std::size_t kSubtitleSize = 40;
    // The buffers an entry is read into while looking for today's entry and while filling.
    static constexpr std::size_t kTodayEntrySize = 118;
    static constexpr std::size_t kEntrySize = 120;

    DailyReading() = default;

    // Parses a month of the plan for a date. The month becomes the date's month less one (0 to
    // 11; any other month gives 0). The first parse (and every parse while the find-today flag
    // is set) looks for the entry whose date is the date's day and makes it today's entry, then
    // clears the flag. The slots are refilled: slot 0 holds the subtitle, slots 1, 2, ... the
    // entries from today's on (at most 199). Today's entry is at most the second-to-last entry,
    // so at least two are shown. A text without a subtitle gives an empty plan.
    void Parse(std::string_view text, const DateRecord& date);

    std::size_t Capacity() const { return kCapacity; }
    // The "<entry>" elements after the subtitle.
    std::size_t Count() const { return count_; }
    // 0 to 11.
    std::uint32_t Month() const { return month_; }
    // The index of today's entry among the plan's entries.
    std::size_t Today() const { return today_; }
    bool FindsToday() const { return findToday_; }
    // Switches the search for today's entry on or off for the next parse.
    void SetFindToday(bool on) { findToday_ = on; }
    // The text parsed last (a copy).
    const std::string& Text() const { return text_; }

    const std::string& Subtitle() const { return verses_[0]; }
    // Slot 0 to 199 (empty past the end): the date label and the passage of an entry.
    const std::string& DateAt(std::size_t slot) const;
    const std::string& VerseAt(std::size_t slot) const;

private:
    std::size_t count_ = 0;
    std::uint32_t month_ = 0;
    std::size_t today_ = 0;
    bool findToday_ = true;
    std::string text_;
    std::array<std::string, kCapacity> dates_;
    std::array<std::string, kCapacity> verses_;
};

// A verse position: book, chapter, verse.
struct ReadingPosition {
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
};

// An entry's passage as the verse to go to (the engine's pending verse): its first 50
// characters with " 1" appended (so a passage without a verse reads verse 1), cut at the first
// '-' (a range reads from its start), parsed as a typed reference with the owner's book names.
// pending becomes the result; true when a book was found. "Gen 1:1-5" gives Genesis 1:1,
// "Gen 3" Genesis 3:1.
bool ParseReadingReference(std::string_view text, ReadingPosition& pending, VerseRefOwner& owner);

// One month's read flags: byte i is '1' when entry i has been read, '0' (or 0) when not.
inline constexpr std::size_t kReadFlagRowSize = 202;
inline constexpr std::size_t kReadFlagMonths = 12;
using ReadFlagRow = std::array<char, kReadFlagRowSize>;
using ReadFlagRows = std::array<ReadFlagRow, kReadFlagMonths>;

// Normalises the twelve rows before they are saved: byte 199 becomes 0; each row ends behind
// its last '1' (behind its first byte when it has none), and every 0 byte before that '1'
// becomes '0'. "00100" followed by zero bytes becomes "001".
void TrimDailyReadingFlags(ReadFlagRows& rows);

}  // namespace kel
