#include "toolkit/controls/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "toolkit/controls/item_source.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class NumberSource final : public ItemSource {
public:
    using ItemSource::ItemSource;
    int GetCount() override { return count; }
    std::string_view GetItemText(int /*row*/, int /*column*/, int index) override {
        text = std::to_string(index);
        return text;
    }
    int count = 0;
    std::string text;
};

// Writes down each cell drawn and each pick.
class Recorder final : public CellPainter, public PickHandler {
public:
    void DrawCell(ScrollView& /*view*/, std::string_view text, GraphicsDevice& /*device*/,
                  int /*index*/, int /*column*/, int /*row*/, bool pressed, bool selected, int x,
                  int y, int /*width*/, int /*height*/) override {
        cells.push_back(std::string(text) + (pressed ? "p" : "") + (selected ? "s" : "") + "@" +
                        std::to_string(x) + "," + std::to_string(y));
    }
    void OnPick(ScrollView& /*view*/, std::string_view text, int column, int row,
                int index) override {
        picks.push_back(std::string(text) + " c" + std::to_string(column) + " r" +
                        std::to_string(row) + " i" + std::to_string(index));
    }
    std::vector<std::string> cells;
    std::vector<std::string> picks;
};

class ScrollViewTest : public ::testing::Test {
protected:
    ScrollViewTest() {
        view.SetItemSource(&source);
        view.SetCellPainter(&recorder);
        view.SetPickHandler(&recorder);
        view.SetCellWidth(20);  // pitches 22 across, 12 down
        view.SetCellHeight(10);
    }
    // Items in the columns, in a box of the size at the origin.
    void Grid(int items, int columns, int height, int width) {
        source.count = items;
        view.SetColumnCount(columns);
        view.SetBounds(0, 0, height, width, true);
    }
    void Draw() {
        recorder.cells.clear();
        device.Clear();
        view.DrawContent();
    }
    // The middle of the item's cell with nothing scrolled.
    int X(int column) const { return 1 + column * 22 + 10; }
    int Y(int row) const { return 1 + row * 12 + 5; }
    int Down(int from) {
        view.SetSelected(from);
        view.HandleFocusEvent(kFocusDown, 0, nullptr, false);
        return view.GetSelected();
    }

    TestToolkit toolkit;
    platform::FakeClock clock;
    RecordingGraphicsDevice device{toolkit.app};
    NumberSource source{toolkit.app};
    Recorder recorder;
    ScrollView view{nullptr, toolkit.app};
};

TEST_F(ScrollViewTest, TwentyFiveItemsInFiveColumnsMakeFiveRows) {
    Grid(25, 5, 100, 120);
    EXPECT_EQ(view.Rows(), 5);
    EXPECT_EQ(view.VisibleRows(), 5);
    EXPECT_EQ(view.VisibleColumns(), 5);
    EXPECT_FALSE(view.IsVerticalBarVisible());
    Draw();
    ASSERT_EQ(recorder.cells.size(), 25U);
    EXPECT_EQ(recorder.cells[0], "0@1,1");
    EXPECT_EQ(recorder.cells[6], "6@23,13");
    // The grid lines around each cell, in black.
    EXPECT_EQ(device.CallsOf("DrawLine").size(), 25U * 4);
}

// A tap picks the cell it started and ended on; beyond the last item, or ending elsewhere,
// nothing.
TEST_F(ScrollViewTest, TapPicksTheCellPressedAndReleased) {
    Grid(23, 5, 100, 120);
    Draw();
    EXPECT_EQ(view.HitTest(X(3), Y(4)), -1);  // right of the last item (22, row 4 column 2)
    EXPECT_EQ(view.HitTest(X(2), Y(4)), 22);
    view.PenDown(X(3), Y(4));
    view.PenUp(X(3), Y(4));
    EXPECT_TRUE(recorder.picks.empty());
    clock.Advance(1000);  // no double tap

    recorder.cells.clear();
    view.PenDown(X(1), Y(1));
    EXPECT_EQ(recorder.cells, (std::vector<std::string>{"6p@23,13"}));
    view.PenMove(X(2), Y(1));  // off the cell: drawn unpressed
    EXPECT_EQ(recorder.cells.back(), "6@23,13");
    view.PenUp(X(2), Y(1));
    EXPECT_TRUE(recorder.picks.empty());

    clock.Advance(1000);
    view.PenDown(X(1), Y(1));
    view.PenMove(X(2), Y(1));
    view.PenMove(X(1), Y(1));  // back on it: pressed again
    EXPECT_EQ(recorder.cells.back(), "6p@23,13");
    view.PenUp(X(1), Y(1));
    EXPECT_EQ(recorder.picks, (std::vector<std::string>{"6 c1 r1 i6"}));
    EXPECT_EQ(view.PressedItem(), -1);
}

// Stretched to the rows, 3 rows in a usable height of 100 with spacing 1 are (100 - 2 x 4) / 3 =
// 30 high, or the maximum; a box too small for them leaves cells of 1 pixel, never 0 or less.
TEST_F(ScrollViewTest, StretchedCellsFollowTheBoxAndStayAtLeastOnePixel) {
    view.SetStretchCellsToRows(true);
    Grid(9, 3, 101, 200);
    EXPECT_EQ(view.GetCellHeight(), 30);
    view.SetMaxCellHeight(20);
    view.Arrange();
    EXPECT_EQ(view.GetCellHeight(), 20);

    ScrollView tiny(nullptr, toolkit.app);
    tiny.SetItemSource(&source);
    tiny.SetStretchCellsToRows(true);
    tiny.SetStretchCellsToColumns(true);
    tiny.SetColumnCount(3);
    tiny.SetBounds(0, 0, 5, 5, true);
    EXPECT_EQ(tiny.GetCellHeight(), 1);
    EXPECT_EQ(tiny.GetCellWidth(), 1);
    EXPECT_EQ(tiny.HitTest(2, 2), tiny.HitTest(2, 2));  // no division by zero
}

// With 8 rows visible, scrolling down one row copies 7 rows up and draws the new last row; up one
// row copies 7 down and draws the new first row; a jump of 8 rows or more draws everything.
TEST_F(ScrollViewTest, RowScrollingCopiesWhatStaysVisible) {
    // Without a minimum the cells would shrink until all 20 rows fit.
    view.SetMinCellHeight(10);
    Grid(80, 4, 100, 120);  // 20 rows, 8 visible, the vertical bar shown
    ASSERT_EQ(view.Rows(), 20);
    ASSERT_EQ(view.VisibleRows(), 8);
    ASSERT_TRUE(view.IsVerticalBarVisible());
    EXPECT_EQ(view.VerticalBar().GetRange(), 12);
    Draw();
    EXPECT_EQ(recorder.cells.size(), 32U);

    view.ScrollRowsDown(1, false);
    Draw();
    EXPECT_EQ(device.CallsOf("CopyArea"), (std::vector<std::string>{"CopyArea 0 0 88 84 0 12"}));
    EXPECT_EQ(recorder.cells,
              (std::vector<std::string>{"32@1,85", "33@23,85", "34@45,85", "35@67,85"}));

    view.ScrollRowsUp(1, false);
    Draw();
    EXPECT_EQ(device.CallsOf("CopyArea"), (std::vector<std::string>{"CopyArea 0 12 89 85 0 0"}));
    EXPECT_EQ(recorder.cells, (std::vector<std::string>{"0@1,1", "1@23,1", "2@45,1", "3@67,1"}));

    for (const int jump : {8, 12}) {
        view.SetFirstRow(0, true);
        recorder.cells.clear();
        device.Clear();
        view.SetFirstRow(jump, true);  // drawn at once
        EXPECT_TRUE(device.CallsOf("CopyArea").empty()) << jump;
        EXPECT_EQ(recorder.cells.size(), 32U) << jump;
        EXPECT_EQ(recorder.cells.front(), std::to_string(jump * 4) + "@1,1");
    }
    // Past the range it stops at the last page.
    view.ScrollRowsDown(1, false);
    EXPECT_EQ(view.FirstRow(), 12);
    view.PageUp();
    EXPECT_EQ(view.FirstRow(), 4);
}

// The keys move the selection: down from the second-last row of a partial last row goes to the
// last item, down from the last row lets the focus go; the focus coming from below selects the
// last item.
TEST_F(ScrollViewTest, KeysMoveTheSelection) {
    Grid(23, 5, 100, 120);
    EXPECT_EQ(Down(18), 22);
    EXPECT_EQ(Down(22), -1);
    EXPECT_EQ(Down(12), 17);
    view.SetSelected(2);
    EXPECT_FALSE(view.HandleFocusEvent(kFocusUp, 0, nullptr, false));
    EXPECT_EQ(view.GetSelected(), -1);
    // Without a selection a key brings back the last one a key chose.
    EXPECT_TRUE(view.HandleFocusEvent(kFocusRight, 0, nullptr, false));
    EXPECT_EQ(view.GetSelected(), 17);
    view.SetSelected(22);
    EXPECT_FALSE(view.HandleFocusEvent(kFocusRight, 0, nullptr, false));
    view.HandleFocusEvent(kFocusLost, 0, nullptr, false);
    view.HandleFocusEvent(kFocusGained, kFocusUp, nullptr, false);
    EXPECT_EQ(view.GetSelected(), 22);
    EXPECT_EQ(view.GetNavDown(), nullptr);
    view.HandleFocusEvent(kFocusAction, 0, nullptr, false);
    EXPECT_EQ(recorder.picks, (std::vector<std::string>{"22 c2 r4 i22"}));
}

// The bar's line and thumb reports scroll the rows.
TEST_F(ScrollViewTest, VerticalBarScrollsTheRows) {
    view.SetMinCellHeight(10);
    Grid(80, 4, 100, 120);
    ScrollBarControl& bar = view.VerticalBar();
    const int lineForward =
        (bar.Step(kStepLineForward).Top() + bar.Step(kStepLineForward).Bottom()) / 2;
    bar.PenDown(bar.Left() + 5, lineForward);
    bar.PenUp(bar.Left() + 5, lineForward);
    EXPECT_EQ(view.FirstRow(), 1);
    EXPECT_EQ(bar.GetPosition(), 1);
    // A thumb let go reports its position, which the view scrolls to.
    bar.SetPosition(7);
    ScrollThumb& thumb = bar.Thumb();
    const int grip = thumb.Top() + thumb.Offset() + thumb.Length() / 2;
    bar.PenDown(bar.Left() + 5, grip);
    bar.PenUp(bar.Left() + 5, grip);
    EXPECT_GT(view.FirstRow(), 1);
    EXPECT_EQ(view.FirstRow(), bar.GetPosition());
}

}  // namespace
}  // namespace kel
