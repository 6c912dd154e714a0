// ScrollView: the items of an ItemSource as a grid of equal cells, row by row, with a vertical and
// a horizontal drawn scroll bar. Its user paints the cells (CellPainter) and hears which item was
// chosen (PickHandler), by a tap that starts and ends on the same cell or by the action key on the
// keyboard selection. The grid follows from the item count and the cell-size rules; scrolling by
// whole rows moves what stays visible with one copy inside the back buffer and draws only the rows
// it uncovers.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "store/color_table.h"
#include "toolkit/controls/scroll_bar_control.h"
#include "toolkit/widgets/notifier.h"
#include "toolkit/widgets/widget.h"

namespace kel {

class GraphicsDevice;
class ItemSource;
class ScrollView;

class CellPainter {
public:
    virtual ~CellPainter() = default;
    // Draws the content of one cell inside (x, y, width, height).
    virtual void DrawCell(ScrollView& view, std::string_view text, GraphicsDevice& device,
                          int index, int column, int row, bool pressed, bool selected, int x, int y,
                          int width, int height) = 0;
};

class PickHandler {
public:
    virtual ~PickHandler() = default;
    virtual void OnPick(ScrollView& view, std::string_view text, int column, int row,
                        int index) = 0;
};

class ScrollView : public Widget {
public:
    // The frame of the selected cell.
    static constexpr std::uint32_t kSelectedFrame = ColorTable::DeviceColor(20, 20, 255);
    // The bars' thickness at 96 dpi (doubled above).
    static constexpr int kBarThickness = 10;

    ScrollView(Widget* parent, ToolkitApp& app);
    ~ScrollView() override;

    // Each marks the grid for a new layout before the next draw.
    void SetColumnCount(int columns);
    void SetFitColumnsToWidth(bool on);
    void SetStretchCellsToColumns(bool on);
    void SetStretchCellsToRows(bool on);
    void SetCellWidth(int width);
    void SetCellHeight(int height);
    void SetMaxCellWidth(int width);
    void SetMinCellWidth(int width);
    void SetMaxCellHeight(int height);
    void SetMinCellHeight(int height);
    void SetCellSpacing(int spacing);
    int GetCellWidth() const { return cellWidth_; }
    int GetCellHeight() const { return cellHeight_; }

    // Not owned.
    void SetCellPainter(CellPainter* painter) { painter_ = painter; }
    void SetPickHandler(PickHandler* handler) { picker_ = handler; }
    void SetItemSource(ItemSource* source);
    ItemSource* GetItemSource() const { return source_; }

    void SetHorizontalBarFullWidth(bool on) { horizontalBarFullWidth_ = on; }
    bool IsVerticalBarVisible() const { return verticalBar_->IsVisible(); }
    // The next draw draws everything again.
    void ResetScroll();
    void SetSelected(int index) { selectedItem_ = index; }
    int GetSelected() const { return selectedItem_; }
    // Set: no selection; clear: item 0. The selection to restore becomes 0.
    void ResetSelection(bool none);
    void ScrollToItem(int index);

    // Scrolling: rows and columns by k or by a page, and to a first row or column; each redraws
    // the view at once (with valid bounds) when it moved.
    void ScrollRowsUp(int k, bool redraw);
    void ScrollRowsDown(int k, bool redraw);
    void PageUp();
    void PageDown();
    void SetFirstRow(int row, bool updateBar);
    void ScrollColumnsLeft(int k);
    void ScrollColumnsRight(int k);
    void PageLeft();
    void PageRight();
    void SetFirstColumn(int column, bool updateBar);

    // The item under the point, or -1.
    int HitTest(int x, int y) const;

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    int VisibleRows() const { return visibleRows_; }
    int VisibleColumns() const { return visibleColumns_; }
    int RowsPerPage() const;
    int ColumnsPerPage() const;
    int FirstRow() const { return firstRow_; }
    int FirstColumn() const { return firstColumn_; }
    int PressedItem() const { return pressedItem_; }
    ScrollBarControl& VerticalBar() { return *verticalBar_; }
    ScrollBarControl& HorizontalBar() { return *horizontalBar_; }

    int SetBounds(int top, int left, int bottom, int right, bool apply) override;
    bool PenMove(int x, int y) override;
    void DrawContent() override;
    bool OnPenDown(int x, int y) override;
    bool OnPenUp(int x, int y) override;
    bool OnPenMove(int x, int y) override;
    bool OnTapAndHold(int, int, int, int) override { return true; }
    void PenLeave(int x, int y) override;
    int Arrange() override;
    void CancelPress() override;
    // None while the view is visible and has a selection: the keys move the selection.
    Widget* GetNavUp() const override;
    Widget* GetNavDown() const override;
    Widget* GetNavLeft() const override;
    Widget* GetNavRight() const override;
    // The direction keys move the selection; true while there is one.
    bool HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) override;
    void DrawFocusFrame() override {}

private:
    class ViewListener final : public Listener {
    public:
        explicit ViewListener(ScrollView& view) : view_(view) {}
        std::int32_t OnNotify(std::uint16_t code, void* data) override;

    private:
        ScrollView& view_;
    };

    int RowPitch() const { return cellHeight_ + spacing_ + 1; }
    int ColumnPitch() const { return cellWidth_ + spacing_ + 1; }
    int VerticalBarWidth() const;
    int HorizontalBarHeight() const;
    int UsableWidth() const;
    int UsableHeight() const;
    int Count() const;
    void ComputeGrid();
    void PlaceBars();
    int CellX(int column) const;
    int CellY(int row) const;
    // Draws rows from the first given on, from the first column, within the drawing limits.
    void DrawRows(int fromRow, int toRow, int count);
    void DrawCell(int row, int column, int index, int x, int y);
    // The item's cell alone, at once, when it is on screen.
    void RedrawItem(int index);
    void FillWithBack(int x1, int y1, int x2, int y2);
    void RedrawAll();
    void Pick(int index);
    void OnNotify(std::uint16_t code, void* sender);

    ViewListener listener_{*this};
    bool stretchCellsToColumns_ = false;
    bool stretchCellsToRows_ = false;
    bool fitColumnsToWidth_ = false;
    bool horizontalBarFullWidth_ = true;
    int cellWidth_ = 10;
    int cellHeight_ = 10;
    int maxCellWidth_ = -1;
    int minCellWidth_ = -1;
    int maxCellHeight_ = -1;
    int minCellHeight_ = -1;
    int rows_ = 0;
    int columns_ = 0;
    int spacing_ = 1;
    int pressedItem_ = -1;
    int itemUnderPen_ = -1;
    int selectedItem_ = -1;
    int lastSelected_ = 0;
    int firstRow_ = 0;
    int firstColumn_ = 0;
    int shownFirstRow_ = -1;
    int shownFirstColumn_ = -1;
    int visibleRows_ = 0;
    int visibleColumns_ = 0;
    bool pressedShown_ = false;
    CellPainter* painter_ = nullptr;
    ItemSource* source_ = nullptr;
    PickHandler* picker_ = nullptr;
    bool layoutDirty_ = true;
    std::unique_ptr<ScrollBarControl> verticalBar_;
    std::unique_ptr<ScrollBarControl> horizontalBar_;
};

}  // namespace kel
