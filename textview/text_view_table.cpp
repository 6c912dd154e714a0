// The text view's table rows: "trow" opens a row with its column widths, each "tcell" the next
// cell, and the closing tags end cells and the row, whose borders are drawn then. A row wider
// than the view is shifted by the row state's horizontal scroll offset.
#include <algorithm>
#include <array>

#include "textview/markup_language.h"
#include "textview/text_view.h"
#include "textview/text_view_host.h"
#include "toolkit/drawing/graphics_device.h"

namespace kel {
namespace {

// The steps that find how many table units fit in the view.
constexpr std::array<std::uint16_t, 12> kVisibleWidthSteps = {3000, 1500, 750, 375, 187, 93,
                                                              46,   23,   11,  5,   2,   1};

// The decimal value of every digit in a text, the other characters passed over.
std::uint32_t DigitsValue(std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            // The running value is cut to its low 16 bits after each digit, so a long number wraps
            // instead of saturating: "70000" gives 4464. "1a2" gives 12, and a text with no digits
            // gives 0.
            value = (value * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFFF;
        }
    }
    return value;
}

}  // namespace

bool TextView::BeforeStartMark(const LinkTarget& position, std::uint16_t offset) const {
    // Without a start mark nothing counts as before it, and an offset equal to the mark is already
    // past it.
    if (!HasStartMark() || offset >= startMarkOffset_) {
        return false;
    }
    std::uint16_t record = 0;
    std::uint16_t unused = 0;
    // A position that is not a record position counts as being in the start mark's record.
    return position.GetRecordPosition(record, unused) != 0 || record == startMarkRecord_;
}

bool TextView::LastLineReachedStop() const {
    // An empty list has no last line to read, and a line whose position index lies outside
    // positions_ cannot be compared with the stop position; both count as not reached.
    if (lines_.Empty() || lines_.Back().positionIndex >= positions_.Count()) {
        return false;
    }
    const LineRecord& line = lines_.Back();
    return ReachedStopPosition(positions_[line.positionIndex], line.offset);
}

void TextView::OverflowCell() {
    TableRowState& row = *rowState_;
    row.overflow = true;
    // The old flags are merged with "or" because this can run twice in one cell. The second call
    // finds draw_ and show_ already false, and a plain assignment would lose the values to
    // restore.
    row.savedDraw = row.savedDraw || draw_;
    row.savedShow = row.savedShow || show_;
    draw_ = false;
    show_ = false;
}

void TextView::RestoreCellPassBytes() {
    draw_ = rowState_->savedDraw;
    show_ = rowState_->savedShow;
}

// The breaks above the start mark are counted in skipCount. If the second break of a first cell
// lies at the mark, skipCount goes 0, 1, 2 and drawing comes back at that break. A later cell of
// the row then opens hidden, because skipCount is no longer 0, and stays so until its own line
// count has caught up.
void TextView::AfterCellBreak(std::uint16_t offset) {
    TableRowState& row = *rowState_;
    ++row.cellLineCount;
    if (!startReached_ && HasStartMark() && row.cellLineCount >= row.skipCount) {
        ++row.skipCount;
        if (offset >= startMarkOffset_) {
            RestoreCellPassBytes();
            startReached_ = true;
        }
    } else if (row.skipCount > 0 && row.cellLineCount >= row.skipCount) {
        RestoreCellPassBytes();
    }
}

bool TextView::OpenTableRow(std::string_view argument, const LinkTarget& position,
                            std::uint16_t offset, std::uint16_t wordNumber) {
    const auto resetRow = [this](TableRowState& row) {
        row.skipCount = 0;
        row.savedDraw = draw_;
        row.savedShow = show_;
        row.cellLineCount = -1;
        row.overflow = false;
    };
    // A state left by an earlier row is reset before EndLine runs, so that the line break does not
    // work with that row's counters. A first row gets its state only after the break.
    if (rowState_ != nullptr) {
        resetRow(*rowState_);
    }
    listIndentColumn_ = 0;
    listIndenting_ = false;
    // This has to be worked out before EndLine, which can move the pen. It is true when the pen
    // still stands at the left edge, exactly on the bottom of the previous row.
    const bool joined = penX_ == Left() && rowState_ != nullptr && rowState_->rowBottom == penY_;
    if (!EndLine(position, offset, wordNumber, kLineRowStart)) {
        return false;
    }
    const auto stopHere = [this] { return stopMode_ <= 1 || LastLineReachedStop(); };
    // Too little height is left for a row. The pass ends here only in the stop modes up to 1 or
    // once the last line has reached the stop position; otherwise layout goes on below the view.
    if (penY_ > Bottom() - 3 && stopHere()) {
        return false;
    }
    if (rowState_ == nullptr) {
        rowState_ = std::make_unique<TableRowState>();
        resetRow(*rowState_);
    }
    TableRowState& row = *rowState_;
    // The search runs backwards to find the newest row start, the one belonging to this row.
    // CloseTableCell marks lines as drawn from this index on.
    for (std::size_t i = lines_.Count(); i-- > 0;) {
        if (lines_[i].kind == kLineRowStart) {
            row.rowMarker = static_cast<std::int32_t>(i);
            break;
        }
    }
    PushOpenTag("trow", argument);

    // Widths beyond the row's 20 columns are not kept.
    row.columns = {};
    int column = 0;
    std::uint32_t total = 0;
    // Commas separate the widths and other characters are ignored. "10,20" gives two columns,
    // "10,20," a third of width 0, and an empty argument one column of width 0.
    for (const char c : argument) {
        if (c >= '0' && c <= '9') {
            if (column < TableRowState::kMaxColumns) {
                TableColumn& current = row.columns[static_cast<std::size_t>(column)];
                current.width = static_cast<std::uint16_t>(current.width * 10 + (c - '0'));
            }
        } else if (c == ',') {
            ++column;
        }
    }
    row.columnCount = static_cast<std::int8_t>(std::min(column + 1, TableRowState::kMaxColumns));
    for (int k = 0; k < row.columnCount; ++k) {
        total += row.columns[static_cast<std::size_t>(k)].width;
    }
    // The sum is held in 32 bits and saturated here, since 20 columns of 16-bit widths can exceed
    // 65535.
    const auto totalUnits = static_cast<std::uint16_t>(std::min<std::uint32_t>(total, 0xFFFF));

    const bool wide = Left() + TableUnitsToPixels(totalUnits) >= Right();
    // A wide row needs the horizontal bar. While the bar is still hidden its height is kept free,
    // so a row that would fit only without the bar ends the pass.
    if (wide && pane_ != nullptr && !pane_->IsHorizontalBarVisible() &&
        penY_ >= Bottom() - pane_->HorizontalBarHeight() - 3 && stopHere()) {
        return false;
    }
    if (wide) {
        row.wide = true;
    }
    row.widestRow = std::max(row.widestRow, totalUnits);
    if (wide) {
        std::uint16_t visible = 0;
        // Each step is tried once, largest first, and kept if the sum still fits. If 1000 units
        // are the most that fit, the steps kept are 750, 187, 46, 11, 5 and 1, which add up to
        // 1000.
        for (const std::uint16_t step : kVisibleWidthSteps) {
            if (TableUnitsToPixels(static_cast<std::uint16_t>(visible + step)) < Width()) {
                visible = static_cast<std::uint16_t>(visible + step);
            }
        }
        row.visibleWidth = visible;
        // An offset left from a wider row is pulled back so that the last 20 units stay in reach:
        // with a total of 500, an offset of 600 becomes 480. A total below 20 gives 0.
        if (row.scrollOffset > totalUnits) {
            row.scrollOffset = static_cast<std::uint16_t>(std::max(0, totalUnits - 20));
        }
        // The row works with its own copy of the offset. A row that fits uses 0 while scrollOffset
        // keeps its value for later wide rows.
        row.rowScrollOffset = row.scrollOffset;
    } else {
        row.rowScrollOffset = 0;
    }
    // Undoes the downward move of the line break, so that consecutive rows touch and leave no
    // empty line between them.
    if (joined) {
        penY_ = static_cast<std::int16_t>(row.rowBottom);
    }
    row.inRow = true;
    row.currentColumn = 0;
    row.cellStart = 0;
    row.cellEnd = row.columns[0].width;
    const int scroll = TableUnitsToPixels(row.rowScrollOffset);
    // Text keeps 2 pixels from both column edges. With Left() at 10, no scrolling and a width that
    // converts to 50 pixels, the cell runs from 12 to 58.
    row.cellPenX = Clamp16(Left() + 2 - scroll);
    row.cellLeft = row.cellPenX;
    row.cellRight = Clamp16(Left() + TableUnitsToPixels(row.columns[0].width) - scroll - 2);
    row.cellPenY = Clamp16(penY_ + 2);
    row.rowBottom = static_cast<std::uint16_t>(row.cellPenY);
    return true;
}

bool TextView::OpenTableCell(std::string_view argument, const LinkTarget& position,
                             std::uint16_t offset) {
    // A cell outside a row is not placed.
    if (!InCell()) {
        return true;
    }
    TableRowState& row = *rowState_;
    PushOpenTag("tcell", argument);
    const bool beyond = row.currentColumn >= TableRowState::kMaxColumns;
    if (!beyond) {
        // Only the low 8 bits are kept, so "258" sets the flags to 2. CloseTableRow reads them to
        // decide which borders to leave out.
        row.columns[static_cast<std::size_t>(row.currentColumn)].flags =
            static_cast<std::uint8_t>(DigitsValue(argument));
    }
    // The flags must come back before the visibility test below, which may save them again; saving
    // the hidden values would keep the rest of the row hidden. The overflow mark itself stays set
    // for CloseTableRow.
    if (row.overflow) {
        RestoreCellPassBytes();
    }
    row.cellLineCount = 0;
    std::uint16_t record = 0;
    std::uint16_t unused = 0;
    const std::uint32_t tagRecord =
        position.GetRecordPosition(record, unused) == 0 ? record : startMarkRecord_;
    const bool visible = !HasStartMark() ||
                         (startMarkOffset_ <= offset && tagRecord <= startMarkRecord_);
    if (visible && row.skipCount == 0 && !beyond) {
        startReached_ = true;
    } else {
        // Laid out but not shown: above the start mark of a continued row, or a cell beyond
        // the row's 20 columns.
        row.savedDraw = draw_;
        row.savedShow = show_;
        draw_ = false;
        show_ = false;
        startReached_ = false;
    }
    row.rowTopLine = static_cast<std::int16_t>(row.cellPenY - 2);
    return true;
}

bool TextView::CloseTableCell() {
    if (!InCell()) {
        return true;
    }
    TableRowState& row = *rowState_;
    // savedShow is tested too because an overflowing cell has show_ turned off by now. The loop
    // stops at the first line already marked, so a later cell does not go over the marked lines
    // again.
    if (startReached_ && row.skipCount == 0 && (show_ || row.savedShow) && row.rowMarker >= 0) {
        for (std::size_t i = static_cast<std::size_t>(row.rowMarker);
             i < lines_.Count() && !lines_[i].drawn; ++i) {
            lines_[i].drawn = true;
        }
    }
    // The height of the last line is added because the cell's pen stands at that line's top. A
    // negative bottom is raised to 0, since as an unsigned value it would become a very large one.
    const auto bottom = static_cast<std::uint16_t>(std::max(0, row.cellPenY + lineHeight_));
    if (row.currentColumn < TableRowState::kMaxColumns) {
        TableColumn& column = row.columns[static_cast<std::size_t>(row.currentColumn)];
        column.bottom = std::max(column.bottom, bottom);
        ++row.currentColumn;
    }
    row.rowBottom = std::max(row.rowBottom, bottom);
    // The next cell starts again at the top of the row; penY_ is left alone until CloseTableRow.
    row.cellPenY = Clamp16(penY_ + 2);
    // Cell edges are running sums in table units: with widths 30 and 50 the second cell spans 30
    // to 80. Past the last column the start equals the end, so the cell has no width.
    row.cellStart = row.cellEnd;
    if (row.currentColumn < TableRowState::kMaxColumns) {
        row.cellEnd = static_cast<std::uint16_t>(
            row.cellEnd + row.columns[static_cast<std::size_t>(row.currentColumn)].width);
    }
    const int scroll = TableUnitsToPixels(row.rowScrollOffset);
    row.cellPenX = Clamp16(Left() + TableUnitsToPixels(row.cellStart) - scroll + 2);
    row.cellLeft = row.cellPenX;
    row.cellRight = Clamp16(Left() + TableUnitsToPixels(row.cellEnd) - scroll - 2);
    RestoreCellPassBytes();
    return true;
}

bool TextView::CloseTableRow() {
    // A row's end outside a row is passed over.
    if (!InCell()) {
        return true;
    }
    TableRowState& row = *rowState_;
    row.inRow = false;
    bool carries = false;
    for (int k = 0; k < row.columnCount; ++k) {
        const TableColumn& column = row.columns[static_cast<std::size_t>(k)];
        // The deepest bottom of the continuing columns is carried from row to row. The first row
        // without such a column is made at least that deep and clears the carried value.
        if ((column.flags & TableRowState::kContinues) != 0) {
            row.carriedBottom = std::max(row.carriedBottom, column.bottom);
            carries = true;
        }
    }
    if (!carries) {
        row.rowBottom = std::max(row.rowBottom, row.carriedBottom);
        row.carriedBottom = 0;
    }
    GraphicsDevice* device = Device();
    if (draw_ && device != nullptr) {
        const int bottom = std::min<int>(row.rowBottom, Bottom());
        const int scroll = TableUnitsToPixels(row.rowScrollOffset);
        if (row.rowScrollOffset == 0) {
            device->DrawLine(Left(), penY_, Left(), bottom);
        }
        std::uint32_t sum = 0;
        for (int k = 0; k < row.columnCount; ++k) {
            const TableColumn& column = row.columns[static_cast<std::size_t>(k)];
            const std::uint32_t start = sum;
            sum += column.width;
            const auto x = static_cast<std::int32_t>(sum) - row.rowScrollOffset;
            // An edge scrolled out to the left gives zero or less and must not reach the unsigned
            // conversion. With widths 30 and 50 and an offset of 40, the edges lie at -10, which
            // is skipped, and 40.
            if (x > 0) {
                const int at = Left() + TableUnitsToPixels(static_cast<std::uint16_t>(x));
                if (Left() < at && at < Right()) {
                    device->DrawLine(at, penY_, at, bottom);
                }
            }
            const int x1 = Left() + TableUnitsToPixels(static_cast<std::uint16_t>(start)) - scroll + 2;
            const int x2 = Left() + TableUnitsToPixels(static_cast<std::uint16_t>(sum)) - scroll - 2;
            // The 2-pixel margins are taken off again and the edges limited to the view, so a
            // column wholly outside ends with a equal to b and gets no horizontal lines.
            const int a = std::clamp(x1 - 2, static_cast<int>(Left()), static_cast<int>(Right()));
            const int b = std::clamp(x2 + 2, static_cast<int>(Left()), static_cast<int>(Right()));
            if ((column.flags & TableRowState::kContinues) == 0 && a < b &&
                row.rowBottom <= Bottom()) {
                device->DrawLine(a, row.rowBottom, b, row.rowBottom);
            }
            // A row continued from above the start mark has skipCount above 0 and gets no top
            // border, as its real top is not in this view.
            if (row.skipCount == 0 && startReached_ &&
                (column.flags & TableRowState::kNoTopBorder) == 0 && a < b) {
                device->DrawLine(a, row.rowTopLine, b, row.rowTopLine);
            }
        }
    }
    penY_ = Clamp16(std::max<int>(penY_, row.rowBottom));
    if (penY_ >= Bottom()) {
        if (stopMode_ <= 1 || LastLineReachedStop()) {
            return false;
        }
    }
    startReached_ = true;
    // An overflowing cell does not stop the row at once: its remaining cells and borders are
    // finished first, and the pass ends here.
    return !row.overflow;
}

}  // namespace kel
