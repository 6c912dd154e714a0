// The pen on the page and what tapped links become: taps, drags, double taps, tap-and-hold,
// the link requests of each kind, the rows of auto scrolling and the view's box in its pane.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "textview/tests/layout_fixture.h"

namespace kel {
namespace {

// A page of lines 0 to count-1, one word a line, each line 16 pixels high.
std::string OneWordALine(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += std::string(28, static_cast<char>('a' + i)) + " ";
    }
    return text;
}

int LineY(int line) { return line * 16 + 8; }

class PenTest : public LayoutTest {};

TEST_F(PenTest, ANoteLinkInARecordGivesTheRecordAndTheLineOffsetLessTheTag) {
    Paint("<xn=3>n</xn>");
    const LinkTarget line = RecordPosition(300, 0);
    // Record 300 comes back as the bytes 1 and 44 (256 + 44). The offset 300 comes back as 1 and
    // 36, which is 292, so 8 have been taken off; the final 3 is the number in the tag.
    ASSERT_TRUE(view->ActivateLink(0, 0, 0, &line, 300, 1));
    ASSERT_EQ(host.RecordedLinks().size(), 1u);
    std::uint16_t a = 0, b = 0, c = 0, d = 0, note = 0;
    ASSERT_EQ(host.RecordedLinks()[0].target.GetNoteLink(a, b, c, d, note), 0);
    EXPECT_EQ((std::array<std::uint16_t, 5>{a, b, c, d, note}),
              (std::array<std::uint16_t, 5>{1, 44, 1, 36, 3}));
    // In a verse document the note is anchored at the verse.
    const LinkTarget verse = VersePosition(43, 3, 16);
    // The same offset 300 is passed, but the fourth value is now 0: a verse anchor carries no
    // offset into the line.
    ASSERT_TRUE(view->ActivateLink(0, 0, 0, &verse, 300, 1));
    ASSERT_EQ(host.RecordedLinks()[1].target.GetNoteLink(a, b, c, d, note), 0);
    EXPECT_EQ((std::array<std::uint16_t, 5>{a, b, c, d, note}),
              (std::array<std::uint16_t, 5>{43, 3, 16, 0, 3}));
}

TEST_F(PenTest, LinkKindsBecomeTheirRequests) {
    struct Case {
        std::string markup;
        std::int32_t kind;
        std::uint16_t first, second;  // record and offset, or chapter and verse
        std::string shortText;
    };
    // The text after the semicolon becomes the request's short text. Without a second number the
    // record is dropped too: "12" alone gives 0 and 0, not 12 and 0.
    const Case cases[] = {
        {"<xrco=12,345;Label>x</xrco>", kLinkRecordOffset, 12, 345, "Label"},
        {"<xrco=12>x</xrco>", kLinkRecordOffset, 0, 0, ""},
        {"<xb=43.3.16>x</xb>", kLinkVerse, 3, 16, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        Paint(c.markup);
        // The host keeps the requests of earlier cases, so each case checks that exactly one was
        // added and reads the last.
        const std::size_t before = host.RecordedLinks().size();
        ASSERT_TRUE(view->ActivateLink(0, 0, 0, &view->Positions()[0], 0, 0));
        ASSERT_EQ(host.RecordedLinks().size(), before + 1);
        const LinkRequest& request = host.RecordedLinks().back();
        EXPECT_EQ(request.target.Kind(), c.kind);
        std::uint16_t first = 0, second = 0, book = 0;
        if (c.kind == kLinkVerse) {
            // The getters return 0 on success, and each is asked only of a target of its own kind.
            ASSERT_EQ(request.target.GetVerse(book, first, second), 0);
            EXPECT_EQ(book, 43);
        } else {
            ASSERT_EQ(request.target.GetRecordOffsetLink(first, second), 0);
        }
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(request.target.Text(), c.shortText);
        EXPECT_EQ(request.source, &source);
        // The origin is the position handed to ActivateLink, here the first of the view's own,
        // which lies in record 5.
        EXPECT_TRUE(request.origin.IsEqual(RecordPosition(5)));
    }
    // A link index past the table asks nothing.
    const std::size_t before = host.RecordedLinks().size();
    // The last markup painted holds one link, so index 5 is out of range. The call must fail
    // without reaching the host.
    EXPECT_FALSE(view->ActivateLink(0, 0, 5, nullptr, 0, 0));
    EXPECT_EQ(host.RecordedLinks().size(), before);
}

TEST_F(PenTest, ATapOnALinkSelectsItsLineAndSendsTheRequest) {
    Paint("plain <xf=grace>grace</xf> words");
    // Looked up before the tap, so that the selection can be compared with the line under the pen.
    const auto line = view->LineAt(60, 8);
    ASSERT_TRUE(line.has_value());
    EXPECT_TRUE(view->OnPenDown(60, 8));
    // The request goes out when the pen is lifted, and the true result tells that the tap was
    // used. The selection stays, though the pen is idle again.
    EXPECT_TRUE(view->OnPenUp(60, 8));
    EXPECT_EQ(view->FirstSelected(), *line);
    EXPECT_EQ(view->LastSelected(), *line);
    ASSERT_EQ(host.RecordedLinks().size(), 1u);
    std::string word;
    ASSERT_EQ(host.RecordedLinks()[0].target.GetWord(word), 0);
    EXPECT_EQ(word, "grace");
    EXPECT_EQ(host.RecordedLinks()[0].flag, 0u);
    EXPECT_EQ(view->PenMode(), TextView::kPenIdle);
    // A tap on plain text clears the selection and follows nothing.
    view->OnPenDown(4, 8);
    EXPECT_FALSE(view->OnPenUp(4, 8));
    EXPECT_EQ(view->LastSelected(), TextView::kNoLine);
    EXPECT_EQ(host.RecordedLinks().size(), 1u);
}

TEST_F(PenTest, WithoutSkippingTheLinkMarkTheLinksFirstLineIsSelected) {
    view->SetSkipLinkMark(0);
    Paint(Cat({OneWordALine(2), "<xf=grace>grace</xf>"}));
    ASSERT_EQ(view->Links().size(), 1u);
    const std::uint16_t first = view->Links()[0].firstLine;
    ASSERT_TRUE(view->ActivateLink(0, 0, 0, &view->Positions()[0], 0, 0));
    EXPECT_EQ(view->FirstSelected(), first);
    EXPECT_EQ(view->LastSelected(), first);
}

TEST_F(PenTest, ADragSelectsTheLinesBetweenItsEndsAndBackToOneLine) {
    Paint(OneWordALine(10));
    ASSERT_EQ(view->LineAt(4, LineY(7)), std::optional<std::uint16_t>(7));
    view->OnPenDown(4, LineY(7));
    EXPECT_EQ(view->LastSelected(), TextView::kNoLine);  // no selection yet
    view->OnPenMove(4, LineY(3));
    EXPECT_EQ(view->PenMode(), TextView::kPenDragging);
    EXPECT_EQ(view->FirstSelected(), 3);
    EXPECT_EQ(view->LastSelected(), 7);
    view->OnPenMove(4, LineY(7));
    EXPECT_EQ(view->FirstSelected(), 7);
    EXPECT_EQ(view->LastSelected(), 7);
    EXPECT_TRUE(view->OnPenUp(4, LineY(7)));
    EXPECT_EQ(view->FirstSelected(), 7);  // kept after the drag
    std::array<char, 64> text{};
    // The returned length bounds the view of the buffer: 28 letters and the space after them.
    EXPECT_EQ(std::string_view(text.data(), view->GetSelectedText(text)),
              std::string(28, 'h') + " ");
    // A drag that starts beside the text anchors at the first line it meets.
    view->OnPenDown(4, 300);
    view->OnPenMove(4, LineY(2));
    view->OnPenMove(4, LineY(4));
    EXPECT_EQ(view->FirstSelected(), 2);
    EXPECT_EQ(view->LastSelected(), 4);
}

TEST_F(PenTest, DoubleTapSelectsTheLineAndTapAndHoldAsksForTheWordMenu) {
    Paint(OneWordALine(4));
    EXPECT_TRUE(view->OnDoubleTap(4, LineY(2)));
    EXPECT_EQ(view->FirstSelected(), 2);
    EXPECT_EQ(view->LastSelected(), 2);
    std::uint16_t first = 0, last = 0;
    view->GetSelectionOffsets(first, last);
    // Selection offsets are word numbers, not line indexes or text offsets.
    EXPECT_EQ(first, view->Lines()[2].wordNumber);
    LinkTarget a, b;
    EXPECT_TRUE(view->GetSelectionPositions(&a, &b));
    // The two points differ in x so that the menu check can tell them apart: the menu opens at the
    // second, x = 6.
    EXPECT_TRUE(view->OnTapAndHold(4, LineY(1), 6, LineY(1)));
    EXPECT_EQ(view->PenMode(), TextView::kPenHeld);
    ASSERT_EQ(host.RecordedWordMenus().size(), 1u);
    EXPECT_EQ(host.RecordedWordMenus()[0], std::make_pair(6, LineY(1)));
    // Lifting the pen after the menu clears the selection.
    EXPECT_TRUE(view->OnPenUp(4, LineY(1)));
    EXPECT_EQ(view->LastSelected(), TextView::kNoLine);
    view->GetSelectionOffsets(first, last);
    // With no selection the offsets are set to kNoLine as well, rather than left at their old
    // values.
    EXPECT_EQ(first, TextView::kNoLine);
    EXPECT_FALSE(view->GetSelectionPositions(&a, &b));
    // Filled with 'x' first, so the check below proves that a miss writes an empty string instead
    // of leaving the buffer alone.
    std::array<char, 64> text{'x'};
    EXPECT_EQ(view->GetTextAtPoint(text, 4, 300), 0u);
    EXPECT_EQ(text[0], '\0');
    EXPECT_EQ(view->GetTextAtPoint(text, 4, LineY(1)), 29u);
}

// A pane with margins, and one that draws its children itself.
class MarginPane final : public TextViewPane {
public:
    bool IsSelfDrawn() const override { return selfDrawn; }
    bool AutoScrolls() const override { return autoScrolls; }
    int Margin() const override { return 3; }
    int SeparatorLines() const override { return 2; }
    int TopOffset() const override { return 10; }
    // Plain fields, so that a test can change the pane's answers after the view has been made.
    bool selfDrawn = false;
    bool autoScrolls = false;
};

TEST_F(PenTest, TheViewKeepsInsideThePanesMarginUnlessThePaneAutoScrolls) {
    MarginPane pane;
    MakeView(host, {}, kHeight, &pane);
    // The top is the sum of the pane's top offset, separator lines and margin: 10 + 2 + 3 = 15.
    // The other sides keep only the margin of 3.
    EXPECT_EQ(view->Top(), 15);
    EXPECT_EQ(view->Left(), 3);
    EXPECT_EQ(view->Bottom(), kHeight - 1 - 3);
    EXPECT_EQ(view->Right(), kWidth - 1 - 3);
    pane.autoScrolls = true;
    // The bounds are set again after the flag changes, and now come through as given, with neither
    // margin nor top offset applied.
    view->SetBounds(0, 0, 100, 100, true);
    EXPECT_EQ(view->Top(), 0);
    EXPECT_EQ(view->Right(), 100);
    // While the pane draws itself the pen does nothing.
    pane.selfDrawn = true;
    Paint(OneWordALine(2));
    // The point lies on the first line, so a refusal comes from the pane's state and not from
    // missing the text.
    EXPECT_FALSE(view->OnPenDown(4, 8));
    EXPECT_FALSE(view->OnDoubleTap(4, 8));
    EXPECT_FALSE(view->OnTapAndHold(4, 8, 4, 8));
    EXPECT_EQ(view->PenMode(), TextView::kPenIdle);
    EXPECT_EQ(view->FirstSelected(), TextView::kNoLine);
}

TEST_F(PenTest, RowsAreTheDistinctTopsOfTheDrawnLines) {
    EXPECT_EQ(view->RowAtY(0), -1);  // nothing laid out
    EXPECT_EQ(view->RowTop(1), -1);
    EXPECT_EQ(view->RowBottom(1), -1);
    Paint("one two<br><br>three");
    // Row 1: "one " "two" and the break; row 2: a break; row 3: "three".
    EXPECT_EQ(view->RowAtY(5), 1);
    EXPECT_EQ(view->RowAtY(20), 2);
    EXPECT_EQ(view->RowAtY(40), 3);
    EXPECT_EQ(view->RowAtY(200), -1);
    // Row 0 is treated unevenly: its top is 0, but its bottom is -1, as for a row that does not
    // exist.
    EXPECT_EQ(view->RowTop(0), 0);
    EXPECT_EQ(view->RowTop(2), 16);
    EXPECT_EQ(view->RowTop(3), 32);
    EXPECT_EQ(view->RowBottom(0), -1);
    // The bottom is exclusive: row 3 starts at 32 and is 16 high, so it gives 48, not 47.
    EXPECT_EQ(view->RowBottom(3), 48);
    EXPECT_EQ(view->RowBottom(4), -1);
    EXPECT_TRUE(view->RowNumberHasText(1));
    EXPECT_FALSE(view->RowNumberHasText(2));
    // RowHasText takes the row's top in pixels, unlike RowNumberHasText above: 32 is the top of
    // row 3.
    EXPECT_TRUE(view->RowHasText(32));
}

}  // namespace
}  // namespace kel
