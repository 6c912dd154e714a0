// The layout pass: lines, chunks and wrapping, verse breaks, indents, rules, icons, links,
// hidden and command text, stop rules and the tables.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "store/color_table.h"
#include "textview/open_tag_stack.h"
#include "textview/tests/layout_fixture.h"
#include "toolkit/testing/pixels.h"

namespace kel {
namespace {

using Boxes = std::vector<std::string>;

// A host with a verse format of its own.
class FormatHost final : public TextViewHost {
public:
    std::uint32_t VerseFormat() const override { return format; }
    std::uint32_t format = 0;
};

TEST_F(LayoutTest, TwoBreaksMakeTwoLinesOfTheEmptyLineHeight) {
    Paint("<br><br>x");
    EXPECT_EQ(LineBoxes(), (Boxes{"1 0 0 0 16 0", "1 0 16 0 32 0", "0 0 32 8 48 1"}));
    EXPECT_EQ(view->Positions().size(), 1u);
    for (const LineRecord& line : view->Lines()) {
        EXPECT_TRUE(line.drawn);
    }
}

TEST_F(LayoutTest, ALongWordIsCutIntoChunksOf93) {
    Paint(std::string(200, 'a'));
    // Each chunk is wider than the line: each starts a line of its own.
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 16 744 32 93", "0 0 32 744 48 93", "0 0 48 112 64 14"}));
}

TEST_F(LayoutTest, ChunksKeepTheirBlanksAndWrap) {
    // 30 characters fit in a line of 239 pixels; "the " starts the next line.
    Paint("In the beginning was the Word and the Word");
    const Boxes boxes = LineBoxes();
    ASSERT_GE(boxes.size(), 8u);
    EXPECT_EQ(boxes[0], "0 0 0 24 16 3");      // "In "
    EXPECT_EQ(boxes[1], "0 24 0 56 16 4");     // "the "
    EXPECT_EQ(boxes[2], "0 56 0 136 16 10");   // "beginning "
    EXPECT_EQ(boxes[3], "0 136 0 168 16 4");   // "was "
    EXPECT_EQ(boxes[4], "0 168 0 200 16 4");   // "the "
    EXPECT_EQ(boxes[5], "0 0 16 40 32 5");     // "Word " wraps (200 + 40 >= 239)
    // The word numbers count the chunks of the position.
    EXPECT_EQ(view->Lines()[5].wordNumber, 5);
}

TEST_F(LayoutTest, BlanksAfterABlankOrABreakAreSkippedAndTravelAfterALetter) {
    Paint("a <b> b</b><br>  c");
    // " b" keeps no blank: "a " ended in one. After the break the blanks go too.
    // A line break has no width and stands at the start of the line it ends.
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 16 16 2", "0 16 0 24 16 1", "1 0 0 0 16 0",
                                  "0 0 16 8 32 1"}));
}

TEST_F(LayoutTest, ABlankAfterALetterTravelsWithTheNextWord) {
    Paint("a<b>b</b> c");
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 8 16 1", "0 8 0 16 16 1", "0 16 0 32 16 2"}));
}

TEST_F(LayoutTest, TheBlankAfterAWordThatWrappedIsKept) {
    // "1722" does not fit after 27 letters and goes to the next line; the blank after its link
    // stays between it and "the".
    Paint(Cat({std::string(27, 'a'), " <xs=1722>1722</xs> the"}));
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 224 16 28", "0 0 16 32 32 4", "0 32 16 64 32 4"}));
}

TEST_F(LayoutTest, ASingleBlankAtTheLineEndIsDroppedWithoutAnEmptyLine) {
    // 29 letters end at 232; the lone blank would reach the edge (232 + 8 >= 239).
    Paint(Cat({std::string(29, 'a'), "<b> </b>x"}));
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 232 16 29", "0 0 16 8 32 1"}));
}

TEST_F(LayoutTest, BlanksThatStartAWrappedLineAreDropped) {
    Paint(Cat({std::string(29, 'a'), "<b>  x</b>"}));
    // The blanks do not fit and are dropped; "x" starts the next line.
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 232 16 29", "0 0 16 8 32 1"}));
    EXPECT_EQ(view->Lines()[1].offset, 34);
}

TEST_F(LayoutTest, AChunkOfNoWidthIsNeitherRecordedNorCounted) {
    renderer.CurrentStyle().SetSize(2);  // an advance of 1 pixel
    view->Styles().FindStyle("fr")->SetSize(2);
    Paint("a bc");
    // "a " is 2 pixels wide and counts; "bc" too; a single letter would take 1 pixel.
    EXPECT_EQ(LineBoxes().size(), 2u);
    Paint("a b c");
    EXPECT_EQ(view->Lines().back().wordNumber, 1);  // "c" is 1 pixel: not placed
}

TEST_F(LayoutTest, VerseBreaksByVerseFormat) {
    FormatHost formatHost;
    MakeView(formatHost);
    source.Add(VersePosition(1, 2, 19), "a");
    source.Add(VersePosition(1, 2, 20), "b");
    source.Add(VersePosition(1, 2, 21), "c");
    source.Add(VersePosition(1, 3, 1), "d");
    struct Case {
        std::uint32_t format;
        Boxes boxes;
    };
    for (const Case& c : {Case{0, {"0 0 0 8 16 1", "0 0 16 8 32 1", "0 8 16 16 32 1",
                                   "0 0 32 8 48 1"}},
                          Case{2, {"0 0 0 8 16 1", "0 0 16 8 32 1", "0 8 16 16 32 1",
                                   "0 0 32 8 48 1"}},
                          Case{1, {"0 0 0 8 16 1", "0 0 16 8 32 1", "0 0 32 8 48 1",
                                   "0 0 48 8 64 1"}},
                          Case{7, {"0 0 0 8 16 1", "0 0 16 8 32 1", "0 8 16 16 32 1",
                                   "0 0 32 8 48 1"}}}) {
        formatHost.format = c.format;
        view->SetContentSource(&source);
        Paint();
        EXPECT_EQ(LineBoxes(), c.boxes) << "format " << c.format;
        EXPECT_EQ(view->Positions().size(), 4u);
    }
    EXPECT_EQ(view->BlockTags(), ScrollTextWidget::kBlockTagsVerseBreaks);
}

TEST_F(LayoutTest, ATextWithBreaksOfItsOwnIsNotBrokenAtTheTenthVerse) {
    source.Add(VersePosition(1, 2, 19), "a<br>b");
    source.Add(VersePosition(1, 2, 20), "c");
    Paint();
    EXPECT_EQ(view->BlockTags(), ScrollTextWidget::kBlockTagsOwnBreaks);
    EXPECT_EQ(LineBoxes().back(), "0 8 16 16 32 1");  // "c" after "b", on its line
}

TEST_F(LayoutTest, TheWordNumberStartsAgainInEachPosition) {
    source.Add(RecordPosition(5, 0), "a b ");
    source.Add(RecordPosition(5, 4), "c ");  // the same record: the same position entry
    source.Add(RecordPosition(6, 0), "d");
    Paint();
    ASSERT_EQ(view->Lines().size(), 4u);
    EXPECT_EQ(view->Positions().size(), 2u);
    EXPECT_EQ(view->Lines()[2].wordNumber, 2);
    EXPECT_EQ(view->Lines()[3].wordNumber, 0);
    EXPECT_EQ(view->Lines()[3].positionIndex, 1);
}

TEST(ParseColorTest, HexadecimalPairsAndTheirForgivingReading) {
    EXPECT_EQ(TextView::ParseColor("RED", 7), ColorTable::DeviceColor(0x0E, 0xD0, 0));
    EXPECT_EQ(TextView::ParseColor("00FF00", 7), ColorTable::DeviceColor(0, 0xFF, 0));
    EXPECT_EQ(TextView::ParseColor("ff0000", 7), ColorTable::DeviceColor(0xFF, 0, 0));
    EXPECT_EQ(TextView::ParseColor("1234567", 7), 7u);  // too long: the current foreground
    EXPECT_EQ(TextView::ParseColor("", 7), 0u);
    EXPECT_EQ(TextView::HexDigitValue('g'), 0);
    EXPECT_EQ(TextView::HexDigitValue('F'), 15);
}

TEST_F(LayoutTest, ATextColourLastsToItsClosingTag) {
    UseModule();
    Paint("a<fc=00FF00>b</fc>c");
    const std::uint32_t green = ColorTable::DeviceColor(0, 0xFF, 0);
    EXPECT_GT(CountColour(Picture(), QRect(8, 0, 8, 16), green), 0);
    EXPECT_EQ(CountColour(Picture(), QRect(0, 0, 8, 16), green), 0);
    EXPECT_EQ(CountColour(Picture(), QRect(16, 0, 8, 16), green), 0);
}

TEST_F(LayoutTest, ARuleDrawsItsThicknessCentredInItsLine) {
    Paint("x<hr=4>y");
    const std::uint32_t black = toolkit.host.colours.Black();
    // The rule's line runs from 16 to 32: four lines from 22.
    for (int y = 20; y < 28; ++y) {
        const int ink = CountColour(Picture(), QRect(0, y, 240, 1), black);
        EXPECT_EQ(ink, y >= 22 && y <= 25 ? 240 : 0) << "row " << y;
    }
    EXPECT_EQ(LineBoxes()[1], "1 0 0 0 16 0");
    EXPECT_EQ(LineBoxes()[2], "1 0 16 0 32 0");
    EXPECT_EQ(view->Lines()[2].offset, 7);  // the rule's line ends after the tag
    Paint("x<hr>y");
    EXPECT_EQ(CountColour(Picture(), QRect(0, 16, 240, 16), black), 0);
    EXPECT_EQ(LineBoxes().back(), "0 0 32 8 48 1");
}

TEST_F(LayoutTest, RightToLeftChunksGoLeftOfThePenWithTheirBlanksInFront) {
    view->SetRightToLeft(true);
    Paint("abc de");
    // "abc " (32 pixels) from the right edge 239 to 207, its blank drawn first; then "de".
    EXPECT_EQ(LineBoxes(), (Boxes{"0 207 0 239 16 4", "0 191 0 207 16 2"}));
    // A chunk that would pass the left end starts the next line at the right edge.
    Paint(Cat({std::string(25, 'a'), " ", std::string(10, 'b')}));
    EXPECT_EQ(LineBoxes(), (Boxes{"0 31 0 239 16 26", "0 159 16 239 32 10"}));
    // "rtl" in a left-to-right view: a break whose line starts at the right, where the next
    // lines run from; "/rtl" breaks back to the left.
    view->SetRightToLeft(false);
    Paint("x<rtl>ab</rtl>y");
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 8 16 1", "1 239 0 239 16 0", "0 223 16 239 32 2",
                                  "1 0 16 0 32 0", "0 0 32 8 48 1"}));
}

TEST_F(LayoutTest, AHeadingReplayedInPrefixModeRecordsItsBreakWithoutMovingThePen) {
    UseModule();
    source.Clear();
    source.Add(RecordPosition(5), "abc</h>d");
    // The prefix of a page that starts inside a heading: the default font tag, then "h".
    view->SetPageStart(RecordPosition(5), 0, std::string("fr\0h\0\0", 6));
    view->DrawContent();
    // The break of the replayed "h" (at its indent) stays on the first line, and so does the
    // heading's text.
    EXPECT_EQ(LineBoxes(), (Boxes{"1 32 0 32 16 0", "0 32 0 56 16 3", "1 0 0 0 16 0",
                                  "0 0 16 8 32 1"}));
}

TEST_F(LayoutTest, IndentsAndLists) {
    // A view narrower than 200 pixels indents nothing.
    view->SetBounds(0, 0, kHeight - 1, 198, true);
    Paint("<dnt>x");
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 8 16 1"}));
    view->SetBounds(0, 0, kHeight - 1, kWidth - 1, true);
    Paint("<p>x");
    EXPECT_EQ(LineBoxes(), (Boxes{"1 0 0 0 16 0", "0 32 16 40 32 1"}));  // 4 blanks
    // "li=3": the column is 2 widths of "X"; the pen moves to it at each line start.
    Paint("<li=3>x<br>y<li=0>z");
    // "br" ends list indenting.
    EXPECT_EQ(LineBoxes(), (Boxes{"1 16 0 16 16 0", "0 16 16 24 32 1", "1 0 16 0 32 0",
                                  "0 0 32 8 48 1", "1 0 32 0 48 0", "0 0 48 8 64 1"}));
    Paint("<li=3>x<li=3>y");
    EXPECT_EQ(LineBoxes(), (Boxes{"1 16 0 16 16 0", "0 16 16 24 32 1", "1 16 16 16 32 0",
                                  "0 16 32 24 48 1"}));
    // Anything but a digit counts as the first column.
    Paint("<li=q>x");
    EXPECT_EQ(LineBoxes().back(), "0 0 16 8 32 1");
}

TEST_F(LayoutTest, ListIndentingMovesThePenToTheColumnOnlyFromItsLeft) {
    Paint("<li=5>abcdefgh<ww>x");
    // The column is 4 X widths (32); "ww" moves it on by one (40): the pen at 32 + 64 = 96 is
    // right of it and stays.
    EXPECT_EQ(LineBoxes().back(), "0 96 16 104 32 1");
}

TEST_F(LayoutTest, CentredRunsAndTheWordNumber) {
    Paint("<c>ab</c>");
    // (239 - 16) / 2 = 111.
    EXPECT_EQ(LineBoxes()[1], "0 111 16 127 32 2");
    Paint("<c><NW>ab cd</NW></c>");
    for (const LineRecord& line : view->Lines()) {
        EXPECT_EQ(line.wordNumber, 0);
    }
}

TEST_F(LayoutTest, IconsAndUnknownIconNumbers) {
    Paint("a<icn=8501>b<icn=12>c<icn=4>");
    // Icon 12 is no icon: it is passed over and the rest of the page is laid out.
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 8 16 1", "2 8 0 19 11 0", "0 19 0 27 16 1",
                                  "0 27 0 35 16 1", "2 35 0 46 11 0"}));
    EXPECT_EQ(TextView::IconKind(8501), 1);
    EXPECT_EQ(TextView::IconKind(3122), 1);
    EXPECT_EQ(TextView::IconKind(2), 0);
    EXPECT_EQ(TextView::IconKind(11), 24);
    EXPECT_FALSE(TextView::IconKind(0));
    EXPECT_FALSE(TextView::IconKind(12));
}

TEST_F(LayoutTest, LinksCoverTheLinesOfTheirText) {
    Paint("a <xs=1722>In the</xs> b <xb=43.1.1;John 1:1>x</xb><pnote>");
    ASSERT_EQ(view->Links().size(), 3u);
    const LinkRecord& strongs = view->Links()[0];
    EXPECT_EQ(strongs.kind, 3);
    EXPECT_EQ(strongs.Target(), "1722");
    EXPECT_EQ(strongs.firstLine, 1);
    EXPECT_EQ(strongs.endLine, 3);
    EXPECT_EQ(view->Links()[1].kind, 1);
    EXPECT_EQ(view->Links()[1].Target(), "43.1.1;John 1:1");
    EXPECT_EQ(view->Links()[2].kind, 0);
    EXPECT_EQ(view->Links()[2].Target(), "99");
    EXPECT_EQ(view->Lines()[view->Links()[2].firstLine].BaseKind(), kLineIcon);
}

TEST_F(LayoutTest, AMeasuringPassRecordsNoLinksAndOnlyTheFirstChunkOfALine) {
    Measure("a b <xs=1>c</xs><br>d e");
    EXPECT_TRUE(view->Links().empty());
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 16 16 2", "1 0 0 0 16 0", "0 0 16 16 32 2"}));
    for (const LineRecord& line : view->Lines()) {
        EXPECT_FALSE(line.drawn);
    }
}

TEST_F(LayoutTest, HiddenTextIsNotLaidOutAndItsNestingIsCounted) {
    Paint("a<hidden>b<hidden>c</hidden>d</hidden>e</hidden>f<xs=1>g</xs>");
    // Only a, e, f and g; a stray closing tag changes nothing.
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 8 16 1", "0 8 0 16 16 1", "0 16 0 24 16 1",
                                  "0 24 0 32 16 1"}));
    EXPECT_EQ(view->Links().size(), 1u);  // drawing came back at the outermost closing tag
}

TEST_F(LayoutTest, AnUnclosedHiddenSectionDoesNotOutliveItsPass) {
    Paint("a<hidden>b");
    Paint("c<xs=1>d</xs>");
    EXPECT_EQ(LineBoxes().size(), 2u);
    EXPECT_EQ(view->Links().size(), 1u);
}

TEST_F(LayoutTest, NoWrapCutsTheLineAtTheEdge) {
    Paint(Cat({"<nowrap>", std::string(40, 'a'), " b</nowrap>"}));
    ASSERT_GE(view->Lines().size(), 1u);
    EXPECT_EQ(view->Lines()[0].top, 0);
    for (const LineRecord& line : view->Lines()) {
        EXPECT_EQ(line.top, 0);  // no line break
    }
}

TEST_F(LayoutTest, ThePageBottomEndsAPaintingPass) {
    std::string many;
    for (int i = 0; i < 40; ++i) {
        many += "line<br>";
    }
    Paint(many);
    // 19 lines of 16 fit above 319; the twentieth would reach the bottom.
    EXPECT_FALSE(view->EndReached());
    EXPECT_EQ(view->Lines().back().bottom, 304);
    Measure(many);  // a measuring pass that never stops reaches the end
    EXPECT_TRUE(view->EndReached());
    EXPECT_EQ(view->Lines().back().top, 39 * 16);
}

TEST_F(LayoutTest, WithoutARendererThePassEndsBeforeMeasuring) {
    // No renderer at the page start (the pane has not set one) and none behind "fr": nothing can
    // be measured, so the pass ends at its first text or styled tag.
    view->Styles().SetDefaultRenderer(nullptr);
    for (const std::string_view page : {"abc <b>def</b>", "<b>abc</b> def", "<br>abc"}) {
        Paint(page);
        EXPECT_FALSE(view->EndReached()) << page;
        for (const LineRecord& line : view->Lines()) {
            EXPECT_NE(line.BaseKind(), kLineText) << page;
        }
    }
    UseModule();  // the default font tag "fr" comes first
    Paint("abc");
    EXPECT_FALSE(view->EndReached());
    EXPECT_TRUE(view->Lines().empty());
}

TEST_F(LayoutTest, StopModes) {
    source.Add(RecordPosition(12, 0), "abc def ghi");
    const LinkTarget stop = RecordPosition(12, 0);
    std::uint16_t offset = 4;
    view->MeasurePass(RecordPosition(12, 0), 0, {}, TextView::kStopAtOffset, &stop, &offset);
    // Stopped at the chunk that starts at offset 4, recorded.
    EXPECT_EQ(view->Lines().back().offset, 4);
    EXPECT_FALSE(view->EndReached());
    offset = 5;
    view->MeasurePass(RecordPosition(12, 0), 0, {}, TextView::kStopAtOffset, &stop, &offset);
    EXPECT_TRUE(view->EndReached());  // no chunk starts at exactly 5
    offset = 4;
    view->MeasurePass(RecordPosition(12, 0), 0, {}, TextView::kStopPastOffset, &stop, &offset);
    EXPECT_EQ(view->Lines().back().offset, 8);  // the first chunk past offset 4
    EXPECT_FALSE(view->EndReached());

    // Mode 4 with record positions compares records first: any place of a later record is past.
    const LinkTarget earlier = RecordPosition(11, 100);
    view->MeasurePass(RecordPosition(12, 0), 0, {}, TextView::kStopPastOffset, &earlier, nullptr);
    EXPECT_EQ(view->Lines().size(), 1u);
    EXPECT_EQ(view->Lines().back().offset, 0);
    // Mode 2 stops at the first chunk of the position.
    source.Add(RecordPosition(13, 0), "jkl");
    const LinkTarget next = RecordPosition(13, 0);
    view->MeasurePass(RecordPosition(12, 0), 0, {}, TextView::kStopAtPosition, &next, nullptr);
    EXPECT_EQ(view->Lines().back().positionIndex, 1);
    EXPECT_FALSE(view->EndReached());
}

TEST_F(LayoutTest, APositionTableThatCannotGrowDropsItsOldestEntry) {
    MakeView(host, TextViewLimits{16, 32768, 32768}, 32000);
    for (std::uint16_t r = 0; r < 20; ++r) {
        source.Add(RecordPosition(r), Cat({"w", std::to_string(r), "<br>"}));
    }
    Paint();
    // A table of 16 makes room at 15: the first five positions and their lines are gone.
    ASSERT_EQ(view->Positions().size(), 15u);
    std::uint16_t record = 0;
    std::uint16_t unused = 0;
    ASSERT_EQ(view->Positions().front().GetRecordPosition(record, unused), 0);
    EXPECT_EQ(record, 5);
    EXPECT_EQ(view->Lines().size(), 30u);
    for (std::size_t i = 0; i < view->Lines().size(); ++i) {
        EXPECT_EQ(view->Lines()[i].positionIndex, i / 2);
    }
}

TEST_F(LayoutTest, ALineTableThatCanNeitherGrowNorMakeRoomEndsThePass) {
    MakeView(host, TextViewLimits{32768, 64, 32}, 32000);
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "<xs=1>w</xs> ";
    }
    Paint(text);
    EXPECT_FALSE(view->EndReached());
    EXPECT_LE(view->Lines().size(), 64u);
    EXPECT_LE(view->Links().size(), 32u);
}

TEST_F(LayoutTest, CommandTextIsCollectedAndHandedOnOncePerPageShown) {
    Paint("a<cmd>go next</cmd>b");
    EXPECT_EQ(view->PageCommands(), (std::vector<std::string>{"go next"}));
    ASSERT_EQ(host.RecordedCommands().size(), 1u);
    EXPECT_EQ(host.RecordedCommands()[0].line, "go next");
    EXPECT_EQ(host.RecordedCommands()[0].origin, CommandOrigin::kModuleText);
    // Painted again (a selection, a repaint): nothing more is handed on.
    view->DrawContent();
    EXPECT_EQ(host.RecordedCommands().size(), 1u);
    // Measuring passes hand nothing on.
    Measure();
    EXPECT_EQ(host.RecordedCommands().size(), 1u);
    // The page reloaded is shown anew.
    view->ResetLayout();
    view->SetPageStart(RecordPosition(5), 0);
    view->DrawContent();
    EXPECT_EQ(host.RecordedCommands().size(), 2u);
    // A long command keeps 95 characters.
    Paint(Cat({"<cmd>", std::string(120, 'c'), "</cmd>"}));
    EXPECT_EQ(view->PageCommands().back(), std::string(95, 'c'));
}

TEST_F(LayoutTest, ReadLinesTextJoinsLinesWithOneBlankAndLeavesTagsOut) {
    Paint("In the <b>beginning</b><br>was<i>the</i>Word");
    std::array<char, 100> text{};
    const std::size_t all = view->ReadLinesText(text, 0, 100);
    EXPECT_EQ(std::string_view(text.data(), all), "In the beginning was the Word");
    // At most the buffer's size less one, always terminated.
    std::array<char, 5> small{};
    EXPECT_EQ(view->ReadLinesText(small, 0, 100), 4u);
    EXPECT_EQ(std::string_view(small.data()), "In t");
    std::array<char, 1> one = {'x'};
    EXPECT_EQ(view->ReadLinesText(one, 0, 100), 0u);
    EXPECT_EQ(one[0], '\0');
    // No room at all: nothing is written.
    EXPECT_EQ(view->ReadLinesText(std::span<char>(one.data(), 0), 0, 100), 0u);
}

TEST_F(LayoutTest, SavedStatesOfLineStarts) {
    Paint("<b>a</b><br><i>b<br>c</i>");
    std::vector<std::uint16_t> states;
    for (const LineRecord& line : view->Lines()) {
        states.push_back(line.state);
    }
    // "a" (b open) and "b", "c" (i open) start lines; breaks save nothing.
    EXPECT_NE(states[0], 0);
    EXPECT_EQ(states[1], 0);
    EXPECT_NE(states[2], 0);
    EXPECT_NE(states[2], states[0]);
    EXPECT_EQ(states[4], states[2]);
}

}  // namespace
}  // namespace kel
