/*
 * Turns an item count and a box into rows, columns and bar ranges, then draws the part that the
 * scroll position selects. Setters store values and mark the layout stale; Arrange runs
 * ComputeGrid and PlaceBars, and DrawContent calls it when the mark is set. Bar notices, paging
 * and keys change firstRow_ and firstColumn_, while shownFirstRow_ and shownFirstColumn_ hold what
 * the last draw put on screen. DrawContent compares the two pairs to skip, move or repaint, and -1
 * in the shown pair rules out the first two. Pen handlers and focus events repaint single cells
 * through RedrawItem, outside that pass.
 */
#include "toolkit/controls/scroll_view.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "toolkit/controls/dpi_scale.h"
#include "toolkit/controls/item_source.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// A pitch of 0 or less (a negative spacing) places nothing.
int Per(int length, int pitch) { return pitch > 0 ? length / pitch : 0; }

}  // namespace

ScrollView::ScrollView(Widget* parent, ToolkitApp& app)
    : Widget(parent, app),
      verticalBar_(std::make_unique<ScrollBarControl>(app)),
      horizontalBar_(std::make_unique<ScrollBarControl>(app)) {
    horizontalBar_->SetHorizontal(true);
    // The metric goes through a one-element array because it is read back after AdjustMetric. At a
    // scale of 2 it starts as 20; without a current device that scaled value is used as it stands.
    std::array<std::int16_t, 1> thickness{static_cast<std::int16_t>(kBarThickness * DpiScale())};
    if (GraphicsDevice* device = app.CurrentDevice()) {
        device->AdjustMetric(thickness);
    }
    for (ScrollBarControl* bar : {verticalBar_.get(), horizontalBar_.get()}) {
        bar->SetParent(this);
        // listener_ is declared before both bars, so it is built before them and destroyed after
        // them. Keep that order, since the bars hold its address.
        bar->AddListener(&listener_);
        bar->SetShowMarks(false);
        bar->SetLiveTracking(true);
        bar->ShowStepButtons(false);
        bar->ShowPageButtons(false);
        bar->ShowLineButtons(true);
        AddChild(bar);
    }
    verticalBar_->SetPreferredWidth(thickness[0]);
    horizontalBar_->SetPreferredHeight(thickness[0]);
}

// The source is not owned, so it must still be alive here, or have been replaced by null through
// SetItemSource. The bars are both children and owned by unique_ptr: they are detached now, before
// the members are destroyed and the base destructor runs. The loop relies on each removal lowering
// ChildCount.
ScrollView::~ScrollView() {
    if (source_ != nullptr) {
        source_->RemoveListener(&listener_);
    }
    while (ChildCount() > 0) {
        RemoveChild(ChildAt(0));
    }
}

// With columns fitted to the width and cell stretching off, ComputeGrid replaces this count by its
// own.
void ScrollView::SetColumnCount(int columns) {
    columns_ = columns;
    layoutDirty_ = true;
}
void ScrollView::SetFitColumnsToWidth(bool on) {
    fitColumnsToWidth_ = on;
    layoutDirty_ = true;
}
void ScrollView::SetStretchCellsToColumns(bool on) {
    stretchCellsToColumns_ = on;
    layoutDirty_ = true;
}
void ScrollView::SetStretchCellsToRows(bool on) {
    stretchCellsToRows_ = on;
    layoutDirty_ = true;
}
void ScrollView::SetCellWidth(int width) {
    cellWidth_ = width;
    layoutDirty_ = true;
}
// The cell size is both input and result: ComputeGrid writes the stretched, limited or shrunk size
// back into the same field, and the getter returns that.
void ScrollView::SetCellHeight(int height) {
    cellHeight_ = height;
    layoutDirty_ = true;
}
void ScrollView::SetMaxCellWidth(int width) {
    maxCellWidth_ = width;
    layoutDirty_ = true;
}
void ScrollView::SetMinCellWidth(int width) {
    minCellWidth_ = width;
    layoutDirty_ = true;
}
void ScrollView::SetMaxCellHeight(int height) {
    maxCellHeight_ = height;
    layoutDirty_ = true;
}
void ScrollView::SetMinCellHeight(int height) {
    minCellHeight_ = height;
    layoutDirty_ = true;
}
// Neighbouring cells start one pitch apart, which is size + spacing + 1. With cells of 10, a
// spacing of 1 gives a pitch of 12 and a spacing of -1 makes the cells touch at 10.
void ScrollView::SetCellSpacing(int spacing) {
    spacing_ = spacing;
    layoutDirty_ = true;
}

// Moves the listener from the old source to the new one and does no more: selection, scroll
// position and layout stay as they are until a change notice or another call alters them.
void ScrollView::SetItemSource(ItemSource* source) {
    if (source_ != nullptr) {
        source_->RemoveListener(&listener_);
    }
    source_ = source;
    if (source_ != nullptr) {
        source_->AddListener(&listener_);
    }
}

// The scroll position itself stays: firstRow_ and firstColumn_ are untouched, and only the record
// of what is on screen is dropped.
void ScrollView::ResetScroll() {
    shownFirstRow_ = -1;
    shownFirstColumn_ = -1;
}

void ScrollView::ResetSelection(bool none) {
    selectedItem_ = none ? -1 : 0;
    lastSelected_ = 0;
}

int ScrollView::Count() const { return source_ != nullptr ? source_->GetCount() : 0; }

// A hidden bar takes no room, so everything measured through this depends on the bars' visibility
// at the moment of the call. Arrange therefore settles visibility before its second ComputeGrid.
int ScrollView::VerticalBarWidth() const {
    return verticalBar_->IsVisible() ? verticalBar_->GetPreferredWidth() : 0;
}

int ScrollView::HorizontalBarHeight() const {
    return horizontalBar_->IsVisible() ? horizontalBar_->GetPreferredHeight() : 0;
}

int ScrollView::UsableWidth() const { return Width() - VerticalBarWidth() - 1; }

int ScrollView::UsableHeight() const {
    return horizontalBar_->IsVisible() ? Height() - HorizontalBarHeight() : Height() - 1;
}

// Whole rows that fit, not capped by the rows that exist, unlike visibleRows_. With a height of
// 101, no horizontal bar, spacing 1 and cells of 10, this is 99 / 12 = 8.
int ScrollView::RowsPerPage() const {
    return Per(Height() - spacing_ - 1 - HorizontalBarHeight(), RowPitch());
}

int ScrollView::ColumnsPerPage() const {
    return Per(Width() - spacing_ - VerticalBarWidth(), ColumnPitch());
}

// Places a column by what was last drawn, not by firstColumn_, so a single cell repainted between
// a scroll and its draw still lands on its old place. -1 counts as column 0. With Left() 0,
// spacing 1, pitch 12 and shown column 2, column 4 is at 1 + 2 * 12 = 25.
int ScrollView::CellX(int column) const {
    return Left() + spacing_ + (column - std::max(shownFirstColumn_, 0)) * ColumnPitch();
}

int ScrollView::CellY(int row) const {
    return Top() + spacing_ + (row - std::max(shownFirstRow_, 0)) * RowPitch();
}

// Works in a fixed order: column count, row count, stretching, limits, shrinking, then the visible
// counts, each step using the results before it. Resetting shownFirstRow_ makes the next draw a
// full one, as every cell may have moved.
void ScrollView::ComputeGrid() {
    shownFirstRow_ = -1;
    layoutDirty_ = false;
    const int n = Count();
    if (n <= 0) {
        return;
    }
    const int w = UsableWidth();
    const int h = UsableHeight();
    // Fitting picks the column count from the cell width, stretching picks the cell width from the
    // column count. With both flags on neither runs, and the values that were set stay. A width of
    // 99 with spacing 1 and cells of 10 gives 98 / 12 = 8 columns.
    if (fitColumnsToWidth_ && !stretchCellsToColumns_ && cellWidth_ > 0) {
        columns_ = Per(w - spacing_, ColumnPitch());
    }
    // Rounds up so that a partly filled last row counts: 10 items in 4 columns give 13 / 4 = 3
    // rows.
    rows_ = columns_ >= 1 ? (n + columns_ - 1) / columns_ : 0;
    // A stretched cell keeps at least one pixel, whatever room the box leaves.
    if (stretchCellsToRows_ && rows_ > 0) {
        // There is one gap more than there are rows. For a height of 100, spacing 1 and 4 rows, 5
        // gaps of 2 leave 90, so each cell is 22 high.
        cellHeight_ = std::max(1, (h - (spacing_ + 1) * (rows_ + 1)) / rows_);
    }
    if (stretchCellsToColumns_ && !fitColumnsToWidth_ && columns_ >= 1) {
        cellWidth_ = std::max(1, (w - (spacing_ + 1) * (columns_ + 1)) / columns_);
    }
    // Limits of 0 or less are off. The minimum is applied after the maximum, so it wins when the
    // two conflict.
    if (maxCellHeight_ > 0 && cellHeight_ > maxCellHeight_) {
        cellHeight_ = maxCellHeight_;
    }
    if (minCellHeight_ >= 1 && cellHeight_ < minCellHeight_) {
        cellHeight_ = minCellHeight_;
    }
    if (maxCellWidth_ > 0 && cellWidth_ > maxCellWidth_) {
        cellWidth_ = maxCellWidth_;
    }
    if (minCellWidth_ >= 1 && cellWidth_ < minCellWidth_) {
        cellWidth_ = minCellWidth_;
    }
    const int floor = std::max(minCellHeight_, 1);
    // Rows are squeezed before they are scrolled: the height drops a pixel at a time until all
    // rows fit or the floor is reached. With 5 rows, spacing 1 and a height of 104, cells of 20
    // end at 18, because 5 * 21 is 105 and 5 * 20 is 100. A minimum height is what stops this.
    while (rows_ * RowPitch() > h && cellHeight_ > floor) {
        --cellHeight_;
    }
    visibleRows_ = cellHeight_ >= 1 ? std::min(Per(h - spacing_, RowPitch()), rows_) : 0;
    visibleColumns_ =
        cellWidth_ >= 1 ? std::min({Per(w - spacing_, ColumnPitch()), columns_, n}) : 0;
}

// A new box changes how many cells fit and where they go, so the layout and the record of the
// drawn position are both dropped before the base class takes the bounds.
int ScrollView::SetBounds(int top, int left, int bottom, int right, bool apply) {
    layoutDirty_ = true;
    ResetScroll();
    return Widget::SetBounds(top, left, bottom, right, apply);
}

int ScrollView::Arrange() {
    if (!HasValidBounds()) {
        return 0;
    }
    // A new layout returns to the top left, because an old position may lie beyond the new ranges.
    firstRow_ = 0;
    firstColumn_ = 0;
    ResetScroll();
    // Both bars are hidden first so that the first pass measures the whole box. That pass shows
    // which bars are needed, and a second one then measures the room they leave.
    verticalBar_->SetShown(false);
    horizontalBar_->SetShown(false);
    ComputeGrid();
    const int n = Count();
    bool shown = false;
    // With 10 rows at a pitch of 12 and spacing 1 the grid needs 121 pixels: a view 122 high has
    // no bar, one 121 high gets it.
    if (rows_ * RowPitch() + spacing_ > Height() - 1) {
        verticalBar_->SetShown(true);
        shown = true;
    }
    // A single row may hold fewer items than there are columns, so it is compared with the item
    // count: 3 items in 5 columns, all 3 visible, need no bar.
    if ((visibleColumns_ < columns_ && rows_ > 1) || (visibleColumns_ < n && rows_ == 1)) {
        horizontalBar_->SetShown(true);
        shown = true;
    }
    if (shown) {
        ComputeGrid();
    }
    PlaceBars();
    layoutDirty_ = false;
    return 0;
}

void ScrollView::PlaceBars() {
    const int n = Count();
    const int gridRight = Left() + visibleColumns_ * ColumnPitch() + spacing_;
    const int gridBottom =
        visibleRows_ > 0 ? Top() + visibleRows_ * RowPitch() + spacing_ - 1 : Bottom();
    const int barWidth = verticalBar_->GetPreferredWidth();
    const int barHeight = horizontalBar_->GetPreferredHeight();
    int vLeft = gridRight;
    int vBottom = gridBottom;
    // When the flag is set the bars sit against the cells; when clear, the vertical bar goes to
    // the view's right edge and runs to the bottom unless a visible horizontal bar shortens it
    // below.
    if (!horizontalBarFullWidth_) {
        vLeft = Right() - barWidth - 1;
        vBottom = Bottom();
    }
    if (horizontalBar_->IsVisible()) {
        // Against the grid; or, with the bars against the view's edges, along its bottom edge.
        int top =
            horizontalBarFullWidth_ ? gridBottom + (spacing_ <= 0 ? 1 : 0) : Bottom() - barHeight;
        // Keeps the bar from starting above the view or ending below it, but leaves it at least
        // one pixel high. This block must come before the vertical bar is placed, because it may
        // change vBottom.
        top = std::max(top, Top());
        const int bottom = std::max(std::min(top + barHeight, static_cast<int>(Bottom())), top + 1);
        if (!horizontalBarFullWidth_) {
            vBottom = top - 1;
        }
        horizontalBar_->SetBounds(top, Left(), bottom, vLeft, true);
        // A range is the largest first column: 10 columns with 4 visible can start at 0 to 6.
        // Columns that no item reaches are left out.
        horizontalBar_->SetRange(std::min(columns_, n) - visibleColumns_);
        horizontalBar_->SetPosition(firstColumn_);
    }
    if (verticalBar_->IsVisible()) {
        verticalBar_->SetBounds(Top(), vLeft, vBottom, vLeft + barWidth, true);
        // The largest first row, which SetFirstRow uses as its limit: 20 rows at 8 per page give
        // 12. It is negative when a page holds more rows than exist.
        verticalBar_->SetRange(rows_ - RowsPerPage());
        verticalBar_->SetPosition(firstRow_);
    }
}

void ScrollView::RedrawAll() {
    if (HasValidBounds()) {
        RedrawNow(true);
    }
}

// All or nothing: with 2 rows above and k of 3 the view stays put, where PageUp would go to the
// top. Without redraw the new position waits for the next DrawContent, which sees it differ from
// the shown one.
void ScrollView::ScrollRowsUp(int k, bool redraw) {
    if (firstRow_ >= k) {
        firstRow_ -= k;
        verticalBar_->SetPosition(firstRow_);
        if (redraw) {
            RedrawAll();
        }
    }
}

void ScrollView::ScrollRowsDown(int k, bool redraw) {
    // The last position allowed is the range itself: with a range of 12, row 11 can go down by 1
    // but not by 2.
    if (firstRow_ <= verticalBar_->GetRange() - k) {
        firstRow_ += k;
        verticalBar_->SetPosition(firstRow_);
        if (redraw) {
            RedrawAll();
        }
    }
}

void ScrollView::PageUp() { SetFirstRow(std::max(firstRow_ - RowsPerPage(), 0), true); }

void ScrollView::PageDown() {
    SetFirstRow(std::min(firstRow_ + RowsPerPage(), verticalBar_->GetRange()), true);
}

void ScrollView::SetFirstRow(int row, bool updateBar) {
    // Zero is applied last, so a negative range still gives row 0.
    row = std::max(std::min(row, verticalBar_->GetRange()), 0);
    if (row == firstRow_) {
        return;
    }
    // Stored before the bar is told, so a notice sent back during SetPosition would find the row
    // unchanged and end at the test above.
    firstRow_ = row;
    if (updateBar) {
        verticalBar_->SetPosition(firstRow_);
    }
    RedrawAll();
}

void ScrollView::ScrollColumnsLeft(int k) {
    if (firstColumn_ >= k) {
        SetFirstColumn(firstColumn_ - k, true);
    }
}

void ScrollView::ScrollColumnsRight(int k) {
    if (firstColumn_ <= horizontalBar_->GetRange() - k) {
        SetFirstColumn(firstColumn_ + k, true);
    }
}

void ScrollView::PageLeft() { SetFirstColumn(firstColumn_ - ColumnsPerPage(), true); }

void ScrollView::PageRight() { SetFirstColumn(firstColumn_ + ColumnsPerPage(), true); }

// Here updateBar governs the redraw as well as the bar: with false the column is stored and
// nothing is drawn, whereas SetFirstRow redraws either way.
void ScrollView::SetFirstColumn(int column, bool updateBar) {
    column = std::max(std::min(std::max(column, 0), horizontalBar_->GetRange()), 0);
    const bool changed = column != firstColumn_;
    firstColumn_ = column;
    if (changed && updateBar) {
        horizontalBar_->SetPosition(firstColumn_);
        RedrawAll();
    }
}

// Scrolls by as little as brings the cell into view, measured from what is on screen. Rows and
// columns are handled apart, so one call may redraw twice. With 5 columns item 13 is row 2, column
// 3.
void ScrollView::ScrollToItem(int index) {
    if (index < 0 || columns_ < 1) {
        return;
    }
    const int row = index / columns_;
    const int column = index - row * columns_;
    const int shownRow = std::max(shownFirstRow_, 0);
    const int shownColumn = std::max(shownFirstColumn_, 0);
    if (row < shownRow) {
        SetFirstRow(row, true);
    } else if (row >= shownRow + visibleRows_) {
        // Makes the row the last visible one: row 9 with 8 visible rows gives a first row of 2.
        SetFirstRow(row - visibleRows_ + 1, true);
    }
    if (column < shownColumn) {
        SetFirstColumn(column, true);
    } else if (column >= shownColumn + ColumnsPerPage()) {
        SetFirstColumn(column - ColumnsPerPage() + 1, true);
    }
}

// FillRect paints in the fore colour, so that is swapped for the fill and put back. The device
// must exist, which DrawContent has checked. The arguments go x before y, unlike SetBounds, which
// takes top before left.
void ScrollView::FillWithBack(int x1, int y1, int x2, int y2) {
    GraphicsDevice& device = *Device();
    const std::uint32_t fore = device.GetForeColor();
    device.SetForeColor(GetBackColor());
    device.FillRect(x1, y1, x2, y2);
    device.SetForeColor(fore);
}

void ScrollView::DrawContent() {
    GraphicsDevice* device = Device();
    if (device == nullptr || source_ == nullptr ||
        (firstRow_ == shownFirstRow_ && shownFirstRow_ >= 0 && firstColumn_ == shownFirstColumn_ &&
         shownFirstColumn_ >= 0)) {
        return;
    }
    // Must come before the row range is chosen: Arrange changes the position and the row counts,
    // and resets the shown row so that this draw is a full one.
    if (layoutDirty_) {
        Arrange();
    }
    device->SetForeColor(GetForeColor());
    device->SetBackColor(GetBackColor());
    const int n = Count();
    if (n == 0) {
        return;
    }
    const int rowPitch = RowPitch();
    const int columnPitch = ColumnPitch();
    int fromRow = firstRow_;
    int toRow = rows_;
    bool incremental = false;
    // Moving pixels works only when rows alone changed since a finished draw. Another first column
    // changes every row, so it takes the full path.
    if (shownFirstRow_ >= 0 && firstColumn_ == shownFirstColumn_ && firstRow_ != shownFirstRow_) {
        const int d = firstRow_ - shownFirstRow_;
        // A scroll by a whole screen or more leaves nothing to move: it is drawn afresh.
        if (std::abs(d) < visibleRows_) {
            incremental = true;
            if (d > 0) {
                // The destination comes first and the source last. Going down 2 rows of 8 at a
                // pitch of 12 moves the 6 rows that start 24 pixels down to the top. The two areas
                // can overlap.
                device->CopyArea(Left(), Top(), columns_ * columnPitch,
                                 (visibleRows_ - d) * rowPitch, Left(), Top() + d * rowPitch);
                const int uncovered = Top() + spacing_ + (visibleRows_ - d) * rowPitch;
                // The moved rows leave their old pixels behind at the bottom, so that strip is
                // cleared before the new rows are drawn into it.
                FillWithBack(Left() + spacing_, uncovered,
                             Left() + spacing_ + ColumnsPerPage() * columnPitch + spacing_ - 1,
                             Bottom());
                // Rows before this one were on screen already and have been moved. From old row 0
                // with 8 visible, drawing starts at row 8 and DrawRows stops at the bottom limit.
                fromRow = shownFirstRow_ + visibleRows_;
            } else {
                device->CopyArea(Left(), Top() + -d * rowPitch, columns_ * columnPitch + spacing_,
                                 (visibleRows_ + d) * rowPitch + spacing_, Left(), Top());
                // This is the old first row, where the moved part begins: going from row 5 to row
                // 3 draws rows 3 and 4.
                toRow = firstRow_ - d;
            }
        }
    }
    if (!incremental) {
        FillWithBack(Left(), Top(), Right(), Bottom());
    }
    // DrawCell sets this again if it draws the pressed cell in its pressed look.
    pressedShown_ = false;
    // The cells are placed from the new first row and column.
    shownFirstRow_ = firstRow_;
    shownFirstColumn_ = firstColumn_;
    DrawRows(fromRow, toRow, n);
    // Without spacing the selected frame lies at the very edge of its cell, so the cell is drawn
    // once more, on top of whatever its neighbours painted.
    if (spacing_ == 0 && selectedItem_ >= 0 && columns_ >= 1) {
        const int row = selectedItem_ / columns_;
        if (row >= firstRow_ && row < firstRow_ + visibleRows_) {
            const int column = selectedItem_ - row * columns_;
            DrawCell(row, column, selectedItem_, CellX(column), CellY(row));
        }
    }
    if (incremental) {
        const int rightOfGrid = verticalBar_->IsVisible()
                                    ? verticalBar_->Right() + 1
                                    : Left() + columns_ * columnPitch + spacing_ + 1;
        if (rightOfGrid <= Right()) {
            FillWithBack(rightOfGrid, Top(), Right(), Bottom());
        }
        const int belowRows = Top() + visibleRows_ * rowPitch + spacing_;
        if (belowRows <= Bottom() && !horizontalBar_->IsVisible()) {
            FillWithBack(Left(), belowRows, Right(), Bottom());
        }
    } else {
        // The full clear above also covered the bars, so they have to be painted again even if
        // nothing about them changed.
        for (ScrollBarControl* bar : {verticalBar_.get(), horizontalBar_.get()}) {
            if (bar->IsVisible()) {
                bar->MarkDirty(true);
                bar->PaintAll();
            }
        }
    }
}

void ScrollView::DrawRows(int fromRow, int toRow, int count) {
    if (columns_ < 1) {
        return;
    }
    const int rightLimit = Right() - VerticalBarWidth();
    const int bottomLimit = Bottom() - HorizontalBarHeight();
    for (int row = fromRow; row < toRow; ++row) {
        const int y = CellY(row);
        // Stops at the first row that does not fit whole, but the first row is drawn however tall
        // it is. With a limit of 100, spacing 1 and cells of 10, a row at 87 is drawn and one at
        // 88 is not.
        if (row > firstRow_ && y + cellHeight_ + spacing_ + 1 >= bottomLimit) {
            return;
        }
        for (int column = firstColumn_; column < columns_; ++column) {
            const int index = row * columns_ + column;
            if (index >= count) {
                // Leaves both loops, since every index in a later row is higher still.
                return;
            }
            const int x = CellX(column);
            DrawCell(row, column, index, x, y);
            // Tests the right edge of the next cell after drawing this one, so the first column is
            // drawn even in a view narrower than a cell.
            if (x + ColumnPitch() + cellWidth_ > rightLimit) {
                break;
            }
        }
    }
}

void ScrollView::DrawCell(int row, int column, int index, int x, int y) {
    GraphicsDevice* device = Device();
    if (device == nullptr || row < 0 || column < 0 || index < 0 || x < 0 || y < 0) {
        return;
    }
    const std::string_view text =
        source_ != nullptr ? source_->GetItemText(row, column, index) : std::string_view{};
    // The pressed look needs the pen to be on the very item it went down on; sliding off removes
    // it without ending the press.
    const bool pressed = index == pressedItem_ && index == itemUnderPen_;
    if (pressed) {
        pressedShown_ = true;
    }
    const bool selected = index == selectedItem_;
    if (painter_ != nullptr) {
        painter_->DrawCell(*this, text, *device, index, column, row, pressed, selected, x, y,
                           cellWidth_, cellHeight_);
    }
    // Rings are drawn from the outside in, after the painter. The first spacing_ rings lie in the
    // gap and a selected cell gets two more over its own edge: at x 1 with spacing 1 and width 10
    // they run 0 to 12, 1 to 11 and 2 to 10.
    const int frames = spacing_ + (selected ? 2 : 0);
    const std::uint32_t fore = device->GetForeColor();
    device->SetForeColor(selected ? kSelectedFrame : App().Colors().Black());
    for (int i = 0; i < frames; ++i) {
        const int l = x - spacing_ + i;
        const int t = y - spacing_ + i;
        const int r = x + cellWidth_ + spacing_ - i;
        const int b = y + cellHeight_ + spacing_ - i;
        device->DrawLine(l, t, r, t);
        device->DrawLine(l, b, r, b);
        device->DrawLine(l, t, l, b);
        device->DrawLine(r, t, r, b);
    }
    device->SetForeColor(fore);
}

// Callers may pass -1, which does nothing. Before the first full draw, or for a cell not wholly
// inside the view, it also does nothing. It runs outside the normal draw, so it opens and flushes
// its own.
void ScrollView::RedrawItem(int index) {
    GraphicsDevice* device = Device();
    if (device == nullptr || index < 0 || columns_ < 1 || shownFirstRow_ < 0) {
        return;
    }
    const int row = index / columns_;
    const int column = index - row * columns_;
    if (row < shownFirstRow_ || column < shownFirstColumn_) {
        return;
    }
    const int x = CellX(column);
    const int y = CellY(row);
    if (y + cellHeight_ + spacing_ > Bottom() || x + cellWidth_ > Right()) {
        return;
    }
    device->BeginDraw(App());
    DrawCell(row, column, index, x, y);
    device->Flush(Top(), Left(), Bottom(), Right());
}

// Divides by the pitch, so the gaps belong to cells too: with Left() 0, pitch 12 and first column
// 3, x of 30 is column 5. Cells cut off by the page and the empty places of the last row give -1.
int ScrollView::HitTest(int x, int y) const {
    if (x < Left() || y < Top() || columns_ < 1) {
        return -1;
    }
    const int rowPitch = RowPitch();
    const int columnPitch = ColumnPitch();
    if (rowPitch <= 0 || columnPitch <= 0) {
        return -1;
    }
    const int column = firstColumn_ + (x - Left()) / columnPitch;
    const int row = firstRow_ + (y - Top()) / rowPitch;
    if (column >= firstColumn_ + ColumnsPerPage() || column >= columns_ ||
        row >= firstRow_ + RowsPerPage() || row >= rows_) {
        return -1;
    }
    const int index = row * columns_ + column;
    return index < Count() ? index : -1;
}

bool ScrollView::PenMove(int x, int y) {
    // Over the vertical bar the view follows the move itself as well, so a press begun on a cell
    // is noticed as having left it.
    if (ChildAtPoint(x, y) == verticalBar_.get()) {
        OnPenMove(x, y);
    }
    return Widget::PenMove(x, y);
}

bool ScrollView::OnPenDown(int x, int y) {
    pressedItem_ = HitTest(x, y);
    // Both fields must be set before the redraw, because DrawCell shows the press only when they
    // agree.
    itemUnderPen_ = pressedItem_;
    pressedShown_ = false;
    RedrawItem(pressedItem_);
    return true;
}

bool ScrollView::OnPenMove(int x, int y) {
    itemUnderPen_ = HitTest(x, y);
    // Repaints only when the pressed look has to change, not on every move. pressedShown_ tells
    // what is on screen, and DrawCell turns it back on.
    if (pressedShown_ && itemUnderPen_ != pressedItem_) {
        pressedShown_ = false;
        RedrawItem(pressedItem_);
    } else if (!pressedShown_ && pressedItem_ >= 0 && itemUnderPen_ == pressedItem_) {
        RedrawItem(pressedItem_);
    }
    return true;
}

bool ScrollView::OnPenUp(int x, int y) {
    const int pressed = pressedItem_;
    if (pressed >= 0 && HitTest(x, y) == pressed) {
        // The handler runs while the press is still recorded, and members are used after it
        // returns, so it must not destroy the view.
        Pick(pressed);
    }
    pressedItem_ = -1;
    itemUnderPen_ = -1;
    if (pressedShown_) {
        pressedShown_ = false;
        RedrawItem(pressed);
    }
    return true;
}

// Choosing an item leaves the keyboard selection alone. Without a source the handler gets an empty
// text.
void ScrollView::Pick(int index) {
    if (picker_ == nullptr || index < 0 || columns_ < 1) {
        return;
    }
    const int row = index / columns_;
    const int column = index - row * columns_;
    const std::string_view text =
        source_ != nullptr ? source_->GetItemText(row, column, index) : std::string_view{};
    picker_->OnPick(*this, text, column, row, index);
}

void ScrollView::PenLeave(int x, int y) {
    // The pressed item is kept, so coming back onto it shows the press again. CancelPress forgets
    // it, and a later pen-up then picks nothing.
    itemUnderPen_ = -1;
    if (pressedShown_) {
        pressedShown_ = false;
        RedrawItem(pressedItem_);
    }
    Widget::PenLeave(x, y);
}

void ScrollView::CancelPress() {
    const int pressed = pressedItem_;
    itemUnderPen_ = -1;
    pressedItem_ = -1;
    if (pressedShown_) {
        pressedShown_ = false;
        RedrawItem(pressed);
    }
    Widget::CancelPress();
}

Widget* ScrollView::GetNavUp() const {
    // Once a key has moved the selection off the grid and set it to -1, the base class's neighbour
    // is returned again, which lets the focus leave.
    return IsVisible() && selectedItem_ >= 0 ? nullptr : Widget::GetNavUp();
}
Widget* ScrollView::GetNavDown() const {
    return IsVisible() && selectedItem_ >= 0 ? nullptr : Widget::GetNavDown();
}
Widget* ScrollView::GetNavLeft() const {
    return IsVisible() && selectedItem_ >= 0 ? nullptr : Widget::GetNavLeft();
}
Widget* ScrollView::GetNavRight() const {
    return IsVisible() && selectedItem_ >= 0 ? nullptr : Widget::GetNavRight();
}

bool ScrollView::HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) {
    Widget::HandleFocusEvent(code, argument1, argument2, redraw);
    const int n = Count();
    const int old = selectedItem_;
    bool scroll = true;
    switch (code) {
        case kFocusUp:
        case kFocusDown:
        case kFocusLeft:
        case kFocusRight:
            if (old < 0) {
                // Back to where it was, without scrolling there.
                selectedItem_ = lastSelected_;
                scroll = false;
            } else if (code == kFocusUp) {
                // Above the first row the selection becomes -1, and the false result tells the
                // caller that the grid is left.
                selectedItem_ = old - columns_ >= 0 ? old - columns_ : -1;
            } else if (code == kFocusDown) {
                selectedItem_ = old + columns_;
                if (selectedItem_ >= n) {
                    // A short last row still catches the key: with 10 items in 4 columns, 7 goes
                    // to 9, while 8, already in the last row, gives -1. The columns_ test also
                    // prevents a division by zero.
                    const bool lastRow = columns_ < 1 || old / columns_ == (n - 1) / columns_;
                    selectedItem_ = lastRow ? -1 : n - 1;
                }
            } else if (code == kFocusLeft) {
                // Left and right run through the items in order and cross row ends: in 4 columns,
                // right from 3 gives 4.
                selectedItem_ = old - 1;
            } else {
                selectedItem_ = old + 1 < n ? old + 1 : -1;
            }
            break;
        case kFocusAction:
            if (old >= 0) {
                Pick(old);
            }
            return old >= 0;
        case kFocusGained:
            if (old < 0) {
                // Focus arriving by the up key enters at the last item and by the down key at the
                // first; otherwise the earlier selection returns. An existing selection is kept.
                selectedItem_ = argument1 == kFocusUp     ? n - 1
                                : argument1 == kFocusDown ? 0
                                                          : lastSelected_;
            }
            break;
        case kFocusLost:
            selectedItem_ = -1;
            break;
        default:
            return false;
    }
    if (selectedItem_ >= 0) {
        // Only real items are remembered, so losing the focus does not erase the place to return
        // to.
        lastSelected_ = selectedItem_;
    }
    if (redraw && selectedItem_ != old) {
        if (scroll && selectedItem_ >= 0) {
            // Scrolling comes first so that both cells are then repainted at their new places. The
            // new cell is painted last: at a spacing of 1 neighbours share a frame line, and the
            // selected colour has to win it.
            ScrollToItem(selectedItem_);
        }
        RedrawItem(old);
        RedrawItem(selectedItem_);
    } else if (redraw && code == kFocusGained && selectedItem_ >= 0) {
        ScrollToItem(selectedItem_);
    }
    return selectedItem_ >= 0;
}

std::int32_t ScrollView::ViewListener::OnNotify(std::uint16_t code, void* data) {
    // The data pointer is passed on as the sender, which the view compares with its source and its
    // bars.
    view_.OnNotify(code, data);
    return 0;
}

void ScrollView::OnNotify(std::uint16_t code, void* sender) {
    if (sender == source_ && source_ != nullptr && code == kItemsChanged) {
        // Indexes may now mean other items, so a press in progress is dropped. The selection is
        // kept, and Arrange goes back to the top left.
        pressedItem_ = -1;
        itemUnderPen_ = -1;
        shownFirstRow_ = -1;
        shownFirstColumn_ = -1;
        if (HasValidBounds()) {
            Arrange();
        }
        return;
    }
    if (sender == verticalBar_.get()) {
        switch (code) {
            case kScrollLineBack:
                ScrollRowsUp(1, true);
                break;
            case kScrollLineForward:
                ScrollRowsDown(1, true);
                break;
            case kScrollPageBack:
                PageUp();
                break;
            case kScrollPageForward:
                PageDown();
                break;
            case kScrollThumbMoved:
                SetFirstRow(verticalBar_->GetPosition(), true);
                break;
            case kScrollThumbMoving:
                // While the thumb is dragged the bar already holds the position, so it is read but
                // not written back.
                SetFirstRow(verticalBar_->GetPosition(), false);
                break;
            default:
                break;
        }
    } else if (sender == horizontalBar_.get()) {
        switch (code) {
            case kScrollLineBack:
                ScrollColumnsLeft(1);
                break;
            case kScrollLineForward:
                ScrollColumnsRight(1);
                break;
            case kScrollPageBack:
                PageLeft();
                break;
            case kScrollPageForward:
                PageRight();
                break;
            case kScrollThumbMoved:
            case kScrollThumbMoving:
                // Both codes pass true, since SetFirstColumn would not redraw otherwise.
                SetFirstColumn(horizontalBar_->GetPosition(), true);
                break;
            default:
                break;
        }
    }
}

}  // namespace kel
