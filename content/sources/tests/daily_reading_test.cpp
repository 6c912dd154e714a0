// Daily readings: the tagged plan text, today's entry, passages and the read flags.
#include "content/sources/daily_reading.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "store/testing/fake_services.h"

namespace kel {
namespace {

// The verse is copied into a std::string because operator+ is not relied on to join a string and a
// string_view. The line break belongs to the entry, so a text built from entries has one line for
// each.
std::string Entry(int day, std::string_view verse) {
    return "<entry><date>" + std::to_string(day) + "</date><verse>" + std::string(verse) +
           "</verse></entry>\n";
}

// A plan of the given days, each reading "Gen <day>".
std::string Plan(int days) {
    // The subtitle has to be there for the entries to count: a text without one parses as an empty
    // plan, as AnUnsubtitledTextIsAnEmptyPlan checks.
    std::string text = "<subtitle>January</subtitle>\n";
    for (int day = 1; day <= days; ++day) {
        text += Entry(day, "Gen " + std::to_string(day));
    }
    return text;
}

// Sets month and day only; the other fields keep what a new record holds.
DateRecord Date(std::uint16_t month, std::uint16_t day) {
    DateRecord date;
    date.SetMonth(month);
    date.SetDay(day);
    return date;
}

TEST(DailyReading, ExtractsTaggedElements) {
    std::string out;
    const std::string_view source = "x<date>12</date><verse>Gen 1</verse>";
    auto rest = ExtractTagged(source, out, 10, "<date>");
    ASSERT_TRUE(rest);
    EXPECT_EQ(out, "12");
    EXPECT_EQ(*rest, "</date><verse>Gen 1</verse>");

    // Cut at size - 1 characters.
    rest = ExtractTagged(source, out, 4, "<verse>");
    EXPECT_EQ(out, "Gen");
    // The cut shortens the output but not the search: the rest still begins at the closing tag, so
    // the next element can be read from it.
    EXPECT_EQ(*rest, "</verse>");

    // Without a closing tag the element ends at the next '<'; the rest starts behind the tag.
    rest = ExtractTagged("<subtitle>Plan<entry>", out, 40, "<subtitle>");
    EXPECT_EQ(out, "Plan");
    EXPECT_EQ(*rest, "Plan<entry>");

    // The stale text shows that a failed search empties the output instead of leaving the last
    // result in it.
    out = "old";
    EXPECT_FALSE(ExtractTagged(source, out, 10, "<entry>"));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ExtractTagged(source, out, 0, ""));
}

TEST(DailyReading, CountsOccurrencesAndLines) {
    // Matches do not overlap: one is found at 0, the search goes on at 2 and finds the second
    // there.
    EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2u);
    EXPECT_EQ(CountOccurrences("aaa", "a"), 2u);  // each search goes on two characters on
    EXPECT_EQ(CountOccurrences("<entry><entry>x<entry>", "<entry>"), 3u);
    EXPECT_EQ(CountOccurrences("a", "a"), 1u);
    EXPECT_EQ(CountOccurrences("", "a"), 0u);
    EXPECT_EQ(CountOccurrences("abc", ""), 0u);
    // Line breaks are counted, so the "c" behind the last one adds nothing.
    EXPECT_EQ(CountLines("a\nb\n\nc"), 3u);
}

TEST(DailyReading, StartsAtTodaysEntry) {
    FakeServices services;
    DailyReading plan;
    EXPECT_TRUE(plan.FindsToday());
    // Months and entries are kept from zero: February gives month 1, and day 3 is the entry at
    // index 2. DateAt and VerseAt count from one, starting at today's entry, so DateAt(3) is index
    // 2 + 3 - 1 = 4, the last of five, and DateAt(4) is already past the end and empty.
    plan.Parse(Plan(5), Date(2, 3));
    // Parsing switches the search off, which is why the second parse below keeps index 2 although
    // its date is the first.
    EXPECT_FALSE(plan.FindsToday());
    EXPECT_EQ(plan.Month(), 1u);
    EXPECT_EQ(plan.Count(), 5u);
    EXPECT_EQ(plan.Today(), 2u);
    EXPECT_EQ(plan.Subtitle(), "January");
    EXPECT_EQ(plan.DateAt(1), "3");
    EXPECT_EQ(plan.VerseAt(1), "Gen 3");
    EXPECT_EQ(plan.DateAt(3), "5");
    EXPECT_EQ(plan.DateAt(4), "");
    EXPECT_EQ(plan.DateAt(500), "");

    // Later parses keep today's index until the search is switched on again.
    plan.Parse(Plan(5), Date(2, 1));
    EXPECT_EQ(plan.Today(), 2u);
    plan.SetFindToday(true);
    plan.Parse(Plan(5), Date(2, 1));
    EXPECT_EQ(plan.Today(), 0u);
    EXPECT_EQ(plan.VerseAt(1), "Gen 1");
}

TEST(DailyReading, ShowsAtLeastTwoEntries) {
    DailyReading plan;
    plan.Parse(Plan(5), Date(1, 5));
    EXPECT_EQ(plan.Today(), 3u);  // the last entry is shown from the second-to-last
    EXPECT_EQ(plan.DateAt(1), "4");
    EXPECT_EQ(plan.DateAt(2), "5");
}

TEST(DailyReading, TodayIsNeverNegative) {
    // Stepping back to the second-to-last entry would give 0 - 2 or 1 - 2 here; the index has to
    // stop at 0, or the unsigned value would wrap.
    for (int entries : {0, 1}) {
        DailyReading plan;
        plan.Parse(Plan(entries), Date(1, 1));
        EXPECT_EQ(plan.Today(), 0u) << entries;
        EXPECT_EQ(plan.Count(), static_cast<std::size_t>(entries));
        EXPECT_EQ(plan.VerseAt(1), entries == 1 ? "Gen 1" : "");
    }
}

TEST(DailyReading, ClampsTheMonth) {
    const std::vector<std::pair<std::uint16_t, std::uint32_t>> months = {
        {1, 0}, {12, 11}, {13, 0}, {0, 0}, {0xFFFF, 0}};
    // Months 1 to 12 become 0 to 11. Anything outside that range, such as 13, 0 or 0xFFFF, falls
    // back to 0 and so can index a table of twelve.
    for (const auto& [month, expected] : months) {
        DailyReading plan;
        plan.Parse(Plan(3), Date(month, 1));
        EXPECT_EQ(plan.Month(), expected) << month;
    }
}

TEST(DailyReading, ReadsEntriesAsTheyStand) {
    DailyReading plan;
    const std::string longVerse(60, 'v');
    const std::string text = "<subtitle>" + std::string(50, 's') + "</subtitle>" +
                             "<entry><date>1</date></entry>" + Entry(2, longVerse) +
                             "<entry><date>3</date><verse>" + std::string(150, 'w') +
                             "</verse></entry>" + Entry(4, "Exo 1");
    plan.Parse(text, Date(1, 1));
    // Subtitle, date and verse hold at most 39 characters: 50 are given here and 39 remain.
    EXPECT_EQ(plan.Subtitle(), std::string(39, 's'));
    EXPECT_EQ(plan.Count(), 4u);
    // Day 1 is the first entry, so today's index is 0 and the numbers below are places in the plan
    // itself.
    EXPECT_EQ(plan.DateAt(1), "1");
    EXPECT_EQ(plan.VerseAt(1), "");  // no verse
    EXPECT_EQ(plan.VerseAt(2), std::string(39, 'v'));
    // An entry longer than its buffer is cut there and still read.
    EXPECT_EQ(plan.DateAt(3), "3");
    EXPECT_EQ(plan.VerseAt(3), std::string(39, 'w'));
    EXPECT_EQ(plan.VerseAt(4), "Exo 1");

    // An empty entry ends the plan.
    plan.Parse("<subtitle>S</subtitle>" + Entry(1, "a") + "<entry></entry>" + Entry(3, "c"),
               Date(1, 1));
    // The second parse no longer searches for today and keeps index 0. The entry behind the empty
    // one is not reached, although its own text is complete.
    EXPECT_EQ(plan.VerseAt(1), "a");
    EXPECT_EQ(plan.VerseAt(2), "");
}

TEST(DailyReading, AnUnsubtitledTextIsAnEmptyPlan) {
    DailyReading plan;
    // A full plan is parsed first, so entries or a subtitle left over from it would show up below.
    // The raw text is kept even when no plan is found in it.
    plan.Parse(Plan(4), Date(1, 1));
    plan.Parse(Entry(1, "Gen 1"), Date(1, 1));
    EXPECT_EQ(plan.Count(), 0u);
    EXPECT_EQ(plan.Subtitle(), "");
    EXPECT_EQ(plan.VerseAt(1), "");
    EXPECT_EQ(plan.Text(), Entry(1, "Gen 1"));
}

TEST(DailyReading, ClearsTheDateRecord) {
    DateRecord date = Date(4, 9);
    date.fields[0] = 2024;
    ClearDateRecord(date);
    // The whole array is compared, so all seven fields must be zero, not just those set above.
    EXPECT_EQ(date.fields, (std::array<std::uint16_t, 7>{}));
}

TEST(DailyReading, ParsesPassagesAsPendingVerses) {
    FakeServices services;
    struct Reference {
        const char* text;
        bool found;
        std::uint16_t book, chapter, verse;
    };
    // A missing verse becomes 1, and a range counts by its start: "Gen 1:1-5" gives verse 1, and
    // "Gen 1-3" gives chapter 1, verse 1.
    const std::vector<Reference> references = {
        {"Gen 1:1-5", true, 1, 1, 1},     {"Gen 3", true, 1, 3, 1},
        {"Gen 1-3", true, 1, 1, 1},       {"Rev 22:21", true, 66, 22, 21},
        {"1 John 3:16", true, 62, 3, 16}, {"Nothing at all", false, 0, 0, 0},
    };
    for (const Reference& r : references) {
        // The nines tell a written field from an untouched one. After a failure the book must be
        // 0; chapter and verse are not checked then.
        ReadingPosition pending{9, 9, 9};
        EXPECT_EQ(ParseReadingReference(r.text, pending, services.verseOwner), r.found) << r.text;
        EXPECT_EQ(pending.book, r.book) << r.text;
        if (r.found) {
            EXPECT_EQ(pending.chapter, r.chapter) << r.text;
            EXPECT_EQ(pending.verse, r.verse) << r.text;
        }
    }
}

// Copies by length, so zero bytes inside the flags survive. The flags must fit the row; the bytes
// behind them stay zero.
ReadFlagRow Row(std::string_view flags) {
    ReadFlagRow row{};
    std::memcpy(row.data(), flags.data(), flags.size());
    return row;
}

// The length is bounded by the row, since a full row need not contain a terminator.
std::string Text(const ReadFlagRow& row) {
    return std::string(row.data(), strnlen(row.data(), row.size()));
}

TEST(DailyReading, TrimsTheReadFlags) {
    ReadFlagRows rows{};
    // A row ends behind its last '1': the two trailing zeros go and "001" stays.
    rows[0] = Row("00100");
    // The escape takes three octal digits, so these are the three bytes '1', zero, '1'. The zero
    // byte in front of the last '1' is turned into the character '0'.
    rows[1] = Row(std::string_view("1\0001", 3));
    rows[2] = Row("0000");
    // With 200 flags the last one gives way to the terminator.
    rows[3] = Row(std::string(200, '1'));
    rows[4] =
        Row(std::string_view("\0\0\0"
                             "1",
                             4));
    TrimDailyReadingFlags(rows);
    EXPECT_EQ(Text(rows[0]), "001");
    EXPECT_EQ(Text(rows[1]), "101");
    EXPECT_EQ(Text(rows[2]), "0");  // no '1': ended behind the first byte
    EXPECT_EQ(Text(rows[3]), std::string(199, '1'));
    EXPECT_EQ(Text(rows[4]), "0001");
    EXPECT_EQ(Text(rows[11]), "");
}

}  // namespace
}  // namespace kel
