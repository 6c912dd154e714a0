// The pane's scroll bars as the view hears them: the horizontal bar moves a wide table row, the
// vertical bar scrolls the view or, its thumb let go, has the engine move the pane.
#include <gtest/gtest.h>

#include <string>

#include "textview/tests/layout_fixture.h"
#include "toolkit/controls/scroll_bar_control.h"

namespace kel {
namespace {

class BarsPane final : public TextViewPane {
public:
    explicit BarsPane(ToolkitApp& app) : horizontal(app), vertical(app) {
        horizontal.SetHorizontal(true);
        // The thumbs read their positions back only in a box with room to move.
        horizontal.SetBounds(300, 0, 311, 240, true);
        horizontal.Arrange();
        vertical.SetBounds(0, 229, 320, 240, true);
        vertical.Arrange();
    }
    bool HasHorizontalBar() const override { return true; }
    bool IsHorizontalBarVisible() const override { return true; }
    void DrawPane() override { ++draws; }
    ScrollBarWidget* HorizontalScrollBar() override { return &horizontal; }
    ScrollBarWidget* VerticalScrollBar() override { return withVertical ? &vertical : nullptr; }

    ScrollBarControl horizontal;
    ScrollBarControl vertical;
    bool withVertical = true;
    int draws = 0;
};

class Positions final : public Listener {
public:
    std::int32_t OnNotify(std::uint16_t code, void*) override {
        count += code == TextView::kPositionChanged ? 1 : 0;
        return 1;
    }
    int count = 0;
};

class BarsTest : public LayoutTest {
protected:
    BarsTest() {
        MakeView(host, {}, kHeight, &pane);
        view->AddListener(&positions);
    }
    ~BarsTest() override { view->RemoveListener(&positions); }

    BarsPane pane{toolkit.app};
    Positions positions;
};

TEST_F(BarsTest, TheHorizontalBarMovesTheTableRowWithinTheBarsMaximum) {
    Paint("<trow=3000><tcell=0>a</tcell></trow>");
    ASSERT_NE(view->RowState(), nullptr);
    struct Case {
        std::uint16_t code;
        int offset;
        int barPosition;
        int expected;
    };
    // Maximum 100, a page of 40 units.
    const Case cases[] = {
        {kScrollLineForward, 50, 0, 70},   // a whole step passes the end: 20 more
        {kScrollLineForward, 90, 0, 100},  // not even that: the end
        {kScrollLineBack, 70, 0, 10},
        {kScrollLineBack, 30, 0, 0},
        {kScrollPageForward, 50, 0, 90},
        {kScrollPageForward, 70, 0, 100},
        {kScrollPageBack, 30, 0, 0},
        {kScrollThumbMoved, 50, 30, 30},  // back to the thumb
        {kScrollThumbMoved, 20, 60, 60},  // forward to it while it is inside
        {kScrollThumbMoving, 90, 99, 99},
        {kScrollThumbMoved, 90, 130, 100},  // past the maximum: the end
    };
    for (const Case& c : cases) {
        pane.horizontal.SetRange(100);
        pane.horizontal.SetPosition(c.barPosition);
        view->RowState()->visibleWidth = 40;
        view->RowState()->scrollOffset = static_cast<std::uint16_t>(c.offset);
        const int draws = pane.draws;
        const int told = positions.count;
        EXPECT_EQ(view->OnNotify(c.code, &pane.horizontal), 0) << c.code << " at " << c.offset;
        EXPECT_EQ(view->RowState()->scrollOffset, c.expected) << c.code << " at " << c.offset;
        EXPECT_EQ(pane.horizontal.GetPosition(), c.expected);
        EXPECT_EQ(pane.draws, draws + 1);
        EXPECT_EQ(positions.count, told + 1);
    }
    // Nothing to move: at the start going back, and the entry pair.
    for (const std::uint16_t code : {kScrollLineBack, kScrollPageBack, std::uint16_t{1004}}) {
        view->RowState()->scrollOffset = 0;
        const int draws = pane.draws;
        EXPECT_EQ(view->OnNotify(code, &pane.horizontal), 1) << code;
        EXPECT_EQ(view->RowState()->scrollOffset, 0);
        EXPECT_EQ(pane.draws, draws);
    }
    EXPECT_EQ(positions.count, 11);
}

TEST_F(BarsTest, TheVerticalBarScrollsTheViewAndItsThumbMovesThePane) {
    source.Clear();
    for (std::uint16_t v = 1; v <= 40; ++v) {
        source.Add(VersePosition(1, 1, v),
                   Cat({"Verse ", std::to_string(v), " runs on for a line or two of words. "}));
    }
    source.ClearPageCache();
    view->SetPosition(VersePosition(1, 1, 1));
    view->ReloadPage();
    view->DrawContent();
    const auto top = [this] {
        std::uint16_t b = 0, c = 0, v = 0;
        view->PageStart().GetVerse(b, c, v);
        return Cat({std::to_string(v), "@", std::to_string(view->PageStartOffset())});
    };
    const std::string first = top();
    // A page forward and back, from the bar or with no sender.
    EXPECT_EQ(view->OnNotify(kScrollPageForward, &pane.vertical), 0);
    view->DrawContent();
    const std::string second = top();
    EXPECT_NE(second, first);
    EXPECT_EQ(view->OnNotify(kScrollPageBack, nullptr), 0);
    view->DrawContent();
    EXPECT_EQ(top(), first);
    // A row forward and back.
    EXPECT_EQ(view->OnNotify(kScrollLineForward, &pane.vertical), 0);
    view->DrawContent();
    EXPECT_NE(top(), first);
    EXPECT_EQ(view->OnNotify(kScrollLineBack, &pane.vertical), 0);
    view->DrawContent();
    EXPECT_EQ(top(), first);
    EXPECT_EQ(positions.count, 4);
    // The thumb let go: the engine moves the pane to the bar's position; the view tells nobody.
    pane.vertical.SetRange(50);
    pane.vertical.SetPosition(17);
    EXPECT_EQ(view->OnNotify(kScrollThumbMoved, &pane.vertical), 1);
    EXPECT_EQ(host.RecordedScrollPositions(), (std::vector<int>{17}));
    pane.withVertical = false;
    EXPECT_EQ(view->OnNotify(kScrollThumbMoved, nullptr), 1);
    EXPECT_EQ(host.RecordedScrollPositions().size(), 1u);
    // The thumb's moving event and codes no bar sends do nothing.
    EXPECT_EQ(view->OnNotify(kScrollThumbMoving, &pane.vertical), 1);
    EXPECT_EQ(view->OnNotify(1001, &pane.vertical), 1);
    EXPECT_EQ(positions.count, 4);
}

}  // namespace
}  // namespace kel
