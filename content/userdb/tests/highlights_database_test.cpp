/*
 * Checks HighlightsDatabase at two levels. The span tests call its static functions on a plain
 * vector of entries, where RunsOf turns the stored entries of one verse back into pairs of start
 * and code; the database tests go through MarkRange and LoadVerseMarks on files. A run lasts until
 * the next start, and code 0 ends the marking. MarkRange is not given a colour: it takes the one
 * in the display settings, so a test sets that first.
 */
#include "content/userdb/highlights_database.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "content/userdb/tests/user_database_fixture.h"

namespace kel {
namespace {

using Runs = std::vector<std::pair<int, int>>;  // (start, code)

Runs RunsOf(const std::vector<NoteIndexEntry>& entries, std::uint16_t verse) {
    HighlightMarks marks;
    HighlightsDatabase::CollectVerseMarks(entries, verse, marks);
    Runs runs;
    for (std::size_t i = 0; i < marks.Count(); ++i) {
        runs.emplace_back(marks.StartAt(i), marks.ColorAt(i));
    }
    return runs;
}

TEST(HighlightSpanTest, SpansMergeWithTheVersesRuns) {
    struct Span {
        std::uint16_t from, to;
        std::uint8_t code;
    };
    struct Case {
        const char* name;
        std::vector<Span> spans;
        Runs runs;
    };
    // Offset 255 stands for the verse end. In the last case the span from 40 to 60 splits the run
    // from 0 to 100, and the outer colour 6 has to come back at 60.
    const Case cases[] = {
        {"unmarked verse", {{10, 20, 3}}, {{10, 3}, {20, 0}}},
        {"overlap", {{10, 20, 3}, {15, 30, 5}}, {{10, 3}, {15, 5}, {30, 0}}},
        {"same colour joins", {{10, 20, 3}, {20, 25, 3}}, {{10, 3}, {25, 0}}},
        {"erased middle", {{10, 20, 3}, {12, 15, 0}}, {{10, 3}, {12, 0}, {15, 3}, {20, 0}}},
        {"erased all", {{10, 20, 3}, {0, 255, 0}}, {}},
        {"from the start", {{0, 5, 2}}, {{0, 2}, {5, 0}}},
        {"to the verse end", {{200, 255, 4}}, {{200, 4}, {255, 0}}},
        {"an unknown colour is Pink", {{1, 2, 9}}, {{1, 1}, {2, 0}}},
        {"bold and underline stay", {{1, 2, 238}, {2, 3, 239}}, {{1, 238}, {2, 239}, {3, 0}}},
        {"inside another run", {{0, 100, 6}, {40, 60, 7}}, {{0, 6}, {40, 7}, {60, 6}, {100, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<NoteIndexEntry> entries;
        for (const Span& span : c.spans) {
            ASSERT_TRUE(
                HighlightsDatabase::MarkVerseSpan(entries, 7, span.from, span.to, span.code))
                << c.name;
        }
        EXPECT_EQ(RunsOf(entries, 7), c.runs) << c.name;
    }
}

TEST(HighlightSpanTest, EntriesOfTheRecord) {
    // A record without entries grows by 12, of which the verse's runs take the first.
    std::vector<NoteIndexEntry> entries;
    ASSERT_TRUE(HighlightsDatabase::MarkVerseSpan(entries, 3, 10, 20, 3));
    ASSERT_EQ(entries.size(), 12u);
    // An entry is ten bytes: verse, start, three zeros, code, two zeros and a state of two bytes.
    // 03 0A with code 03 starts colour 3 at 10, and 03 14 with code 00 ends it at 20.
    EXPECT_EQ(AsString(NoteIndexEntry::ListBytes(entries)).substr(0, 30),
              Hex("03 0A 00 00 00 03 00 00 01 00  03 14 00 00 00 00 00 00 01 00"
                  "00 00 00 00 00 00 00 00 00 00"));
    // Other verses keep their runs; the freed entries are taken again.
    ASSERT_TRUE(HighlightsDatabase::MarkVerseSpan(entries, 4, 0, 5, 2));
    ASSERT_TRUE(HighlightsDatabase::MarkVerseSpan(entries, 3, 0, 30, 8));
    EXPECT_EQ(entries.size(), 12u);
    EXPECT_EQ(RunsOf(entries, 3), (Runs{{0, 8}, {30, 0}}));
    EXPECT_EQ(RunsOf(entries, 4), (Runs{{0, 2}, {5, 0}}));
    // Two free entries are enough for a new run; with fewer the record grows again.
    for (std::uint16_t verse = 10; verse < 14; ++verse) {
        ASSERT_TRUE(HighlightsDatabase::MarkVerseSpan(entries, verse, 1, 2, 1));
    }
    // Verses 3 and 4 hold two entries each, and these four verses take the other 8 of the 12.
    // Verse 14 finds none free, so the record grows by 12 more.
    EXPECT_EQ(entries.size(), 12u);
    ASSERT_TRUE(HighlightsDatabase::MarkVerseSpan(entries, 14, 1, 2, 1));
    EXPECT_EQ(entries.size(), 24u);
}

TEST(HighlightSpanTest, AFullRecordIsNotChanged) {
    // All entries are in use and there is room for 11 more, so a growth of 12 would pass the limit
    // by one. The span is refused before any entry changes.
    std::vector<NoteIndexEntry> entries(NoteIndexEntry::kMaxEntries - 11);
    for (NoteIndexEntry& e : entries) {
        e.verse = 1;
        e.state = NoteIndexEntry::kInUse;
        e.code = 0;
    }
    const auto before = NoteIndexEntry::ListBytes(entries);
    EXPECT_FALSE(HighlightsDatabase::MarkVerseSpan(entries, 2, 10, 20, 3));
    EXPECT_EQ(NoteIndexEntry::ListBytes(entries), before);
    EXPECT_FALSE(HighlightsDatabase::MarkVerseSpan(entries, 256, 10, 20, 3));
}

TEST(HighlightSpanTest, SeveralVersesOfAChapter) {
    std::vector<NoteIndexEntry> entries;
    // Runs from verse 3 at offset 10 to verse 5 at offset 7: the first verse is marked to its end,
    // the one between as a whole, the last up to 7. A range that runs backwards, as 6 to 5 below,
    // marks nothing.
    ASSERT_TRUE(HighlightsDatabase::MarkVersesInChapter(entries, 3, 10, 5, 7, 2));
    EXPECT_EQ(RunsOf(entries, 3), (Runs{{10, 2}, {255, 0}}));
    EXPECT_EQ(RunsOf(entries, 4), (Runs{{0, 2}, {255, 0}}));
    EXPECT_EQ(RunsOf(entries, 5), (Runs{{0, 2}, {7, 0}}));
    EXPECT_FALSE(HighlightsDatabase::MarkVersesInChapter(entries, 6, 0, 5, 7, 2));
    EXPECT_TRUE(RunsOf(entries, 6).empty());
}

TEST(HighlightColorTest, Table) {
    // The low byte is red and the high byte blue: Pink, 0x9999FF, is FF of red with 99 of green
    // and blue.
    const std::uint32_t rgb[] = {0x9999FF, 0x99FF99, 0x99FFFF, 0xFFFF99,
                                 0x3333FF, 0x66CC33, 0x66CCFF, 0xFF9933};
    const std::string_view names[] = {"Pink", "Light Green", "Yellow", "Light Blue",
                                      "Red",  "Green",       "Orange", "Blue"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(HighlightsDatabase::ColorRgb(i), rgb[i]) << i;
        EXPECT_EQ(HighlightsDatabase::DisplayColor(i), rgb[i]) << i;
        EXPECT_EQ(HighlightsDatabase::ColorAt(i).name, names[i]);
    }
    // An index outside 0 to 7 gives the first colour. Stored codes are one higher than indexes, so
    // Pink has index 0 and code 1, and the unknown code 9 becomes 1. Codes 0 and 238 pass
    // unchanged.
    EXPECT_EQ(HighlightsDatabase::ColorRgb(-1), rgb[0]);
    EXPECT_EQ(HighlightsDatabase::ColorRgb(8), rgb[0]);
    EXPECT_EQ(HighlightsDatabase::StoredCode(9), 1);
    EXPECT_EQ(HighlightsDatabase::StoredCode(238), 238);
    EXPECT_EQ(HighlightsDatabase::StoredCode(0), 0);
}

class HighlightsDatabaseTest : public UserDatabaseTest {
protected:
    HighlightsDatabaseTest() { ShowModule("kjv.pdb"); }
    Runs MarksOf(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
        return MarksOf(highlights, 0, book, chapter, verse);
    }
    static Runs MarksOf(HighlightsDatabase& db, int pane, std::uint16_t book, std::uint16_t chapter,
                        std::uint16_t verse) {
        const HighlightMarks* marks = db.LoadVerseMarks(pane, book, chapter, verse);
        Runs runs;
        // A null result and marks without runs both come back as empty runs here. A test that has
        // to tell them apart calls LoadVerseMarks itself.
        for (std::size_t i = 0; marks != nullptr && i < marks->Count(); ++i) {
            runs.emplace_back(marks->StartAt(i), marks->ColorAt(i));
        }
        return runs;
    }
    static constexpr std::string_view kPath = "\\My Documents\\Bible\\kjv-High.pdb";
    HighlightsDatabase highlights{Databases()};
};

TEST_F(HighlightsDatabaseTest, MarkAndLoad) {
    // No file: empty marks once, then none until the file is closed or marked.
    EXPECT_TRUE(MarksOf(1, 1, 1).empty());
    EXPECT_TRUE(highlights.Unavailable());
    EXPECT_EQ(highlights.LoadVerseMarks(0, 1, 1, 1), nullptr);
    EXPECT_FALSE(FileBytes(kPath));

    services.display.highlightColorIndex = 3;
    ASSERT_TRUE(highlights.MarkRange(0, {1, 1, 2, 10}, {1, 1, 2, 20}));
    EXPECT_FALSE(highlights.Unavailable());
    // MarkRange closes the file after writing and ends the unavailable state; the next load opens
    // the file again.
    EXPECT_FALSE(highlights.IsOpen());
    EXPECT_EQ(MarksOf(1, 1, 2), (Runs{{10, 3}, {20, 0}}));
    EXPECT_TRUE(highlights.IsOpen());  // kept open for the next verse
    EXPECT_TRUE(MarksOf(1, 1, 3).empty());
    std::uint16_t book = 0, chapter = 0, verse = 0;
    // The marks carry the place of the last load, verse 3, even though it has no runs.
    EXPECT_EQ(highlights.Marks().GetPosition().GetVerse(book, chapter, verse), 0);
    EXPECT_EQ(verse, 3);

    services.display.displayHighlighting = 0;
    EXPECT_EQ(highlights.LoadVerseMarks(0, 1, 1, 2), nullptr);
}

TEST_F(HighlightsDatabaseTest, RangesAcrossChaptersAndBooks) {
    services.display.highlightColorIndex = 5;
    // Into the next chapter: the first chapter from its verse to ten verses on, the second
    // from verse 1.
    ASSERT_TRUE(highlights.MarkRange(0, {1, 1, 30, 4}, {1, 2, 2, 6}));
    EXPECT_EQ(MarksOf(1, 1, 30), (Runs{{4, 5}, {255, 0}}));
    EXPECT_EQ(MarksOf(1, 1, 40), (Runs{{0, 5}, {255, 0}}));
    EXPECT_TRUE(MarksOf(1, 1, 41).empty());
    EXPECT_EQ(MarksOf(1, 2, 1), (Runs{{0, 5}, {255, 0}}));
    EXPECT_EQ(MarksOf(1, 2, 2), (Runs{{0, 5}, {6, 0}}));
    highlights.Close();
    // Into the next book: the first verse from its offset, the second book's chapter from 1.
    ASSERT_TRUE(highlights.MarkRange(0, {1, 50, 26, 8}, {2, 1, 2, 3}));
    EXPECT_EQ(MarksOf(1, 50, 26), (Runs{{8, 5}, {255, 0}}));
    EXPECT_TRUE(MarksOf(1, 50, 25).empty());
    EXPECT_EQ(MarksOf(2, 1, 1), (Runs{{0, 5}, {255, 0}}));
    EXPECT_EQ(MarksOf(2, 1, 2), (Runs{{0, 5}, {3, 0}}));
}

TEST_F(HighlightsDatabaseTest, ColourAndOffsetRules) {
    services.display.highlightColorIndex = 9;
    ASSERT_TRUE(highlights.MarkRange(0, {1, 1, 1, 0}, {1, 1, 1, 4}));
    EXPECT_EQ(services.display.highlightColorIndex, 1);
    highlights.Close();
    EXPECT_EQ(MarksOf(1, 1, 1), (Runs{{0, 1}, {4, 0}}));
    services.display.highlightColorIndex = 238;
    highlights.CheckCurrentColor();
    EXPECT_EQ(services.display.highlightColorIndex, 238);

    const auto before = FileBytes(kPath);
    // Offset 251 is refused at the start and at the end of a range. As an end, 250 is still taken,
    // which the pane test below uses.
    EXPECT_FALSE(highlights.MarkRange(0, {1, 1, 1, 251}, {1, 1, 1, 252}));
    EXPECT_FALSE(highlights.MarkRange(0, {1, 1, 1, 0}, {1, 1, 1, 251}));
    EXPECT_EQ(FileBytes(kPath), before);
}

// Two panes on one module each keep its highlights file open between verses. A change is
// committed as a new file renamed over the old one, and the other pane reads it on its next verse.
TEST_F(HighlightsDatabaseTest, EachPaneSeesWhatTheOtherMarks) {
    ShowModule("kjv.pdb", false, 0, 0, 1);
    HighlightsDatabase other{Databases()};
    HighlightsDatabase* const panes[] = {&highlights, &other};
    services.display.highlightColorIndex = 3;
    ASSERT_TRUE(highlights.MarkRange(0, {1, 1, 1, 0}, {1, 1, 1, 10}));
    // Both databases load once here and keep the file open, so in each step below the pane that
    // did not mark still has the older file in hand.
    for (int pane = 0; pane < 2; ++pane) {
        EXPECT_EQ(MarksOf(*panes[pane], pane, 1, 1, 1), (Runs{{0, 3}, {10, 0}})) << pane;
    }
    struct Step {
        const char* name;
        int pane;  // the pane that marks
        std::uint16_t code;
        VersePoint from, to;
        Runs runs;  // of the marked verse, as both panes then read it
    };
    // The third step marks 6 to 9 over 4 to 8: colour 2 keeps 4 to 6 and colour 7 takes the rest.
    // The last step erases up to 250, well past the end of the mark at 10.
    const Step steps[] = {
        {"recoloured", 1, 5, {1, 1, 1, 0}, {1, 1, 1, 10}, {{0, 5}, {10, 0}}},
        {"a new mark", 1, 2, {1, 1, 2, 4}, {1, 1, 2, 8}, {{4, 2}, {8, 0}}},
        {"marked back", 0, 7, {1, 1, 2, 6}, {1, 1, 2, 9}, {{4, 2}, {6, 7}, {9, 0}}},
        {"erased", 1, 0, {1, 1, 1, 0}, {1, 1, 1, 250}, {}},
    };
    for (const Step& step : steps) {
        services.display.highlightColorIndex = step.code;
        ASSERT_TRUE(panes[step.pane]->MarkRange(step.pane, step.from, step.to)) << step.name;
        for (int pane = 0; pane < 2; ++pane) {
            EXPECT_EQ(MarksOf(*panes[pane], pane, 1, 1, step.from.verse), step.runs)
                << step.name << ", pane " << pane;
            EXPECT_TRUE(panes[pane]->IsOpen());
        }
    }
}

TEST_F(HighlightsDatabaseTest, AModulesNotesFileKeepsNotesAndHighlightsApart) {
    ShowModule("Book.pdb", true, 40);
    NotesDatabase notes{Databases()};
    // A note at key 0x0105 of record 9: its entry's byte 0 is 1, as verse 1's highlights are.
    ASSERT_TRUE(notes.WriteNote("my note", NotePlace{0, 9, 1, 5}, 0));
    services.display.highlightColorIndex = 2;
    ASSERT_TRUE(highlights.MarkRange(0, {0, 9, 1, 0}, {0, 9, 1, 50}));
    // This span lies inside the first in the same colour, so the runs come out unchanged. The
    // note's entry, with the same byte 0 as theirs, must not be taken for a run while they are
    // merged.
    ASSERT_TRUE(highlights.MarkRange(0, {0, 9, 1, 20}, {0, 9, 1, 30}));
    EXPECT_EQ(MarksOf(0, 9, 1), (Runs{{0, 2}, {50, 0}}));
    EXPECT_EQ(notes.ReadNote(NotePlace{0, 9, 1, 5}, 0), "my note");
    EXPECT_EQ(notes.CountNotes(0), 1u);
    // A note where a highlight run starts finds no note there, and makes its own.
    EXPECT_FALSE(notes.HasNote(NotePlace{0, 9, 0, 0}, 0));
    // Key 0x0132 has the same two bytes as the entry that ends the run of verse 1 at 50 (0x32).
    // The two must stay separate entries, or the note would take the place of the run's end.
    ASSERT_TRUE(notes.WriteNote("second", NotePlace{0, 9, 1, 50}, 0));
    EXPECT_EQ(notes.ReadNote(NotePlace{0, 9, 1, 50}, 0), "second");
    EXPECT_EQ(MarksOf(0, 9, 1), (Runs{{0, 2}, {50, 0}}));
}

}  // namespace
}  // namespace kel
