// Where the page starts and how it moves: block starts, rows, pages, the picture at the top and
// the page's place as bookmarks keep it.
#include <gtest/gtest.h>

#include <string>

#include "textview/tests/layout_fixture.h"

namespace kel {
namespace {

class ScrollTest : public LayoutTest {
protected:
    // Chapter 1 of book 1, verses 1 to count, each of a few lines.
    void Verses(int count) {
        source.Clear();
        for (int v = 1; v <= count; ++v) {
            source.Add(VersePosition(1, 1, static_cast<std::uint16_t>(v)),
                       Cat({"Verse ", std::to_string(v),
                            " and the words of it run on for a line or two more. "}));
        }
        source.ClearPageCache();
    }
    void Show(const LinkTarget& position) {
        view->SetPosition(position);
        view->ReloadPage();
        view->DrawContent();
    }
    std::string Top() const {
        std::uint16_t b = 0, c = 0, v = 0;
        view->PageStart().GetVerse(b, c, v);
        return Cat({std::to_string(v), "@", std::to_string(view->PageStartOffset())});
    }
    // The text offset of the first drawn line of text: where the page shows its first words.
    int FirstDrawn() const {
        for (const LineRecord& line : view->Lines()) {
            if (line.drawn && line.count > 0) {
                return static_cast<int>(line.offset);
            }
        }
        return -1;
    }
    // Pages forward from the page shown to the end of the text, each page's top (as top gives
    // it) another, then back over every page to the top of the page before it.
    template <typename TopOf>
    void ExpectPagesReturn(TopOf top, int maxPages, std::size_t minPages) {
        std::vector<decltype(top())> tops{top()};
        for (int page = 0; page < maxPages && !view->EndReached(); ++page) {
            view->ScrollForward(1, TextView::kUnitPages, true);
            view->DrawContent();
            tops.push_back(top());
            ASSERT_NE(tops.back(), tops[tops.size() - 2]) << "no progress at page " << page;
        }
        EXPECT_TRUE(view->EndReached());
        ASSERT_GT(tops.size(), minPages);
        for (std::size_t i = tops.size() - 1; i > 0; --i) {
            view->ScrollBackward(1, TextView::kUnitPages, true);
            view->DrawContent();
            EXPECT_EQ(top(), tops[i - 1]) << "back from page " << i;
        }
    }
};

TEST_F(ScrollTest, StepsBackToTheVerseTheFormatBreaksAt) {
    Verses(25);
    struct Case {
        std::uint16_t from;
        std::uint16_t expected;
    };
    for (const Case c : {Case{23, 20}, Case{3, 1}, Case{12, 10}}) {
        LinkTarget at = VersePosition(1, 1, c.from);
        std::uint16_t offset = 0;
        int reason = -1;
        ASSERT_TRUE(view->FindPreviousBlockStart(source, at, offset, 0, reason, nullptr, false));
        std::uint16_t b = 0, ch = 0, v = 0;
        at.GetVerse(b, ch, v);
        EXPECT_EQ(v, c.expected) << c.from;
        EXPECT_EQ(offset, 0);
    }
    // Verse format 1: inside a verse, its start at once.
    LinkTarget at = VersePosition(1, 1, 7);
    std::uint16_t offset = 40;
    int reason = -1;
    ASSERT_TRUE(view->FindPreviousBlockStart(source, at, offset, 1, reason, nullptr, false));
    EXPECT_TRUE(at.IsEqual(VersePosition(1, 1, 7)));
    EXPECT_EQ(offset, 0);
    // Nothing before the first character: the start of the text.
    at = VersePosition(1, 1, 1);
    offset = 0;
    EXPECT_FALSE(view->FindPreviousBlockStart(source, at, offset, 0, reason, nullptr, false));
    EXPECT_EQ(reason, TextView::kSearchAtStart);
}

TEST_F(ScrollTest, ThePageLocationIsPastTheBlockTagOrBeforeAPicture) {
    source.Clear();
    source.Add(RecordPosition(300), Cat({"0123456789<p>", std::string(60, 'x')}));
    source.ClearPageCache();
    view->SetPosition(RecordPosition(300, 50));
    EXPECT_EQ(view->GetPageLocation(false), (std::array<std::uint8_t, 4>{1, 44, 0, 13}));
    // A picture tag near the record start: the offset before the tag stops at 0.
    source.Clear();
    source.Add(RecordPosition(300), Cat({"ab<jpg=1>", std::string(60, 'x')}));
    source.ClearPageCache();
    view->SetPosition(RecordPosition(300, 30));
    EXPECT_EQ(view->GetPageLocation(false), (std::array<std::uint8_t, 4>{1, 44, 0, 0}));
    EXPECT_EQ(view->GetPageLocation(true), (std::array<std::uint8_t, 4>{1, 44, 0, 2}));
    // At a block tag itself.
    source.Clear();
    source.Add(RecordPosition(2), Cat({std::string(30, 'y'), "<br>zz"}));
    source.ClearPageCache();
    view->SetPosition(RecordPosition(2, 30));
    EXPECT_EQ(view->GetPageLocation(false), (std::array<std::uint8_t, 4>{0, 2, 0, 34}));
}

TEST_F(ScrollTest, APictureScrolledAtTheTopGoesBackFirst) {
    Verses(3);
    Show(VersePosition(1, 1, 1));
    const std::string top = Top();
    view->SetPictureOffset(35);
    view->ScrollBackward(1, TextView::kUnitRows, false);
    EXPECT_EQ(view->PictureOffset(), 19);
    EXPECT_EQ(Top(), top);
    view->SetPictureOffset(12);
    view->ScrollBackward(1, TextView::kUnitRows, false);
    EXPECT_EQ(view->PictureOffset(), 0);
    EXPECT_EQ(Top(), top);
}

// Counts the position broadcasts.
class Counter final : public Listener {
public:
    std::int32_t OnNotify(std::uint16_t code, void*) override {
        if (code == TextView::kPositionChanged) {
            ++count;
        }
        return 1;
    }
    int count = 0;
};

TEST_F(ScrollTest, ARowForwardAndARowBackReturn) {
    Verses(10);
    Counter counter;
    view->AddListener(&counter);
    Show(VersePosition(1, 1, 4));
    const std::string top = Top();
    view->ScrollForward(1, TextView::kUnitRows, false);
    view->DrawContent();
    EXPECT_NE(Top(), top);
    view->ScrollBackward(1, TextView::kUnitRows, false);
    view->DrawContent();
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(counter.count, 2);
    // A quiet step tells nobody; a unit of 6 does nothing.
    view->ScrollForward(1, TextView::kUnitRows, true);
    view->ScrollForward(1, 6, false);
    EXPECT_EQ(counter.count, 2);
    view->RemoveListener(&counter);
}

TEST_F(ScrollTest, PagingForwardThenBackReturnsToTheSameTopAndStopsAtTheEnd) {
    Verses(40);
    Show(VersePosition(1, 1, 1));
    ExpectPagesReturn([this] { return Top(); }, 100, 3);
}

TEST_F(ScrollTest, APageBackFarFromAnyBlockTagReturnsToThePageBefore) {
    // Forty records of words and not one tag: the only block start is the start of the text,
    // more rows back than 16-bit line coordinates reach.
    source.Clear();
    for (std::uint16_t record = 1; record <= 40; ++record) {
        std::string words;
        while (words.size() < 2000) {
            words += "word" + std::to_string(record) + " ";
        }
        source.Add(RecordPosition(record), words);
    }
    source.ClearPageCache();
    Show(RecordPosition(1, 0));
    const auto top = [this] {
        std::uint16_t record = 0, unused = 0;
        view->PageStart().GetRecordPosition(record, unused);
        return Cat({std::to_string(record), "@", std::to_string(view->PageStartOffset())});
    };
    // Over 2048 rows of 16 pixels down, and not at the end.
    std::string before;
    for (int page = 0; page < 130; ++page) {
        before = top();
        view->ScrollForward(1, TextView::kUnitPages, true);
        view->DrawContent();
    }
    ASSERT_FALSE(view->EndReached());
    ASSERT_GE(std::stoi(top()), 25) << top();
    view->ScrollBackward(1, TextView::kUnitPages, true);
    view->DrawContent();
    EXPECT_EQ(top(), before);
}

TEST_F(ScrollTest, AListItemsLevelIsFoundBackOverTheTagsUpToABlockTag) {
    struct Case {
        const char* text;
        std::uint16_t offset;  // inside the last word
        bool inItem;
        std::uint16_t level;
    };
    const Case cases[] = {
        {"<p>aa<li=2>bbbb", 13, true, 1}, {"<li>xxxx", 6, true, 0},
        {"<li=1>xxxx", 8, true, 0},       {"<li=3><b>xx</b>yy", 17, true, 2},
        {"<li=2>aa<p>bbbb", 13, false, 0}, {"aa<br>bbbb", 8, false, 0},
    };
    for (const Case& c : cases) {
        Paint(c.text);  // the text's own block tags mark it as breaking itself
        ASSERT_EQ(view->BlockTags(), ScrollTextWidget::kBlockTagsOwnBreaks) << c.text;
        std::uint16_t level = 99;
        EXPECT_EQ(view->ListLevelAt(source, RecordPosition(5), c.offset, level), c.inItem)
            << c.text;
        if (c.inItem) {
            EXPECT_EQ(level, c.level) << c.text;
        }
    }
    // A text whose line breaks the layout makes has no list items.
    view->SetContentSource(&source);
    std::uint16_t level = 0;
    source.Clear();
    source.Add(RecordPosition(5), "<li=2>bbbb");
    source.ClearPageCache();
    EXPECT_FALSE(view->ListLevelAt(source, RecordPosition(5), 8, level));
}

TEST_F(ScrollTest, RowsIntoATableRowStartAtItsMarkerAndDrawFromTheNewTopBothWays) {
    source.Clear();
    source.Add(RecordPosition(5), "xx<br>yy<br><trow=1000,1000><tcell=0>aa<br>bb<br>cc<br>dd"
                                  "</tcell><tcell=0>ee</tcell></trow>ff");
    source.ClearPageCache();
    Show(RecordPosition(5, 0));
    // Down a row at a time: "xx", "yy", the row from "aa", then from "bb" and "cc" with the
    // page starting at the row's marker and the row's lines above left undrawn.
    std::vector<int> down{FirstDrawn()};
    for (int step = 0; step < 4; ++step) {
        view->ScrollForward(1, TextView::kUnitRows, true);
        view->DrawContent();
        down.push_back(FirstDrawn());
    }
    EXPECT_EQ(down, (std::vector<int>{0, 6, 37, 43, 49}));
    EXPECT_TRUE(view->HasStartMark());
    EXPECT_EQ(view->PageStartOffset(), 12);
    // And back up the same rows: a row back inside the table moves the mark, not out of it.
    std::vector<int> up{FirstDrawn()};
    for (int step = 0; step < 4; ++step) {
        view->ScrollBackward(1, TextView::kUnitRows, true);
        view->DrawContent();
        up.push_back(FirstDrawn());
    }
    EXPECT_EQ(up, (std::vector<int>{49, 43, 37, 6, 0}));
}

TEST_F(ScrollTest, PagesThroughTableRowsTallerThanThePageReturnBothWays) {
    // Rows of two cells, the first of 30 lines: each row runs over more than one page.
    std::string text = "before<br>";
    for (int row = 0; row < 4; ++row) {
        text += "<trow=1000,1000><tcell=0>";
        for (int line = 0; line < 30; ++line) {
            text += Cat({"r", std::to_string(row), "l", std::to_string(line), "<br>"});
        }
        text += "</tcell><tcell=0>right</tcell></trow>";
    }
    text += "after";
    source.Clear();
    source.Add(RecordPosition(5), text);
    source.ClearPageCache();
    Show(RecordPosition(5, 0));
    // Tops are the first drawn lines: inside a row the page starts at the row's marker.
    ExpectPagesReturn([this] { return FirstDrawn(); }, 40, 6);
}

TEST_F(ScrollTest, APageForwardWithAPictureAndItsControlsAtTheBottomGoesOnWithThePicture) {
    // With overlapping pages, so that no row step follows.
    class OverlapHost final : public TextViewHost {
    public:
        std::uint32_t ScrollLinesOverlap() const override { return 1; }
    } overlapHost;
    MakeView(overlapHost);
    const std::vector<std::uint16_t> records = UseModule(0, {Jpeg(400, 300)});
    ASSERT_EQ(records.size(), 1u);
    source.Clear();
    source.Add(RecordPosition(5), Cat({"top<br><jpg=4,", std::to_string(records[0]), "></jpg>"}));
    source.ClearPageCache();
    Show(RecordPosition(5, 0));
    const std::vector<LineRecord>& lines = view->Lines();
    ASSERT_GT(lines.size(), 5u);
    ASSERT_EQ(lines[lines.size() - 5].BaseKind(), kLinePicture) << ::testing::PrintToString(LineBoxes());
    view->ScrollForward(1, TextView::kUnitPages, true);
    ASSERT_NE(view->Pictures(), nullptr);
    // The picture is 150 pixels high at reduction 2, all of it shown.
    EXPECT_EQ(view->PictureOffset(), 150);
    EXPECT_EQ(view->PageStartOffset(), 7);  // the picture's tag
    MakeView(host);
}

TEST_F(ScrollTest, APlaceThatCannotBeReachedEndsTheSearch) {
    Verses(3);
    // Past the end of the record's text, and in a verse the text does not hold.
    source.Add(RecordPosition(9), "short<p>text");
    source.ClearPageCache();
    Show(RecordPosition(9, 4000));
    Show(VersePosition(1, 1, 70));
    SUCCEED();
}

}  // namespace
}  // namespace kel
