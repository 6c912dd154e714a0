// TableRowState: the table row being laid out. Inside a cell the layout uses the cell's pen and
// edges instead of the view's, so each cell wraps within its column; the row is as tall as its
// tallest cell. A row wider than the view is shifted by a horizontal scroll offset (table units)
// that the pane's horizontal bar moves; the offset and the bar's guard outlive the pass.
#pragma once

#include <array>
#include <cstdint>

namespace kel {

struct TableColumn {
    std::uint16_t width = 0;   // table units
    std::uint16_t bottom = 0;  // the lowest line bottom of the cell, pixels
    std::uint8_t clipped = 0;  // chunks not drawn: outside the view
    std::uint8_t placed = 0;
    std::uint8_t flags = 0;  // kNoTopBorder, kContinues
};

struct TableRowState {
    // A row holds at most this many columns; further widths and cells are not placed.
    static constexpr int kMaxColumns = 20;
    // Cell flags.
    static constexpr std::uint8_t kNoTopBorder = 1;
    // The cell goes on into the next row: no bottom border, its bottom carried on.
    static constexpr std::uint8_t kContinues = 2;

    // What Begin keeps: everything else starts afresh.
    void ClearForPass() {
        const std::uint16_t scroll = scrollOffset;
        const std::uint16_t guard = barGuard;
        *this = TableRowState{};
        scrollOffset = scroll;
        barGuard = guard;
    }

    std::array<TableColumn, kMaxColumns> columns{};
    std::int16_t cellPenX = 0;
    std::int16_t cellPenY = 0;
    std::uint16_t rowBottom = 0;
    std::uint16_t carriedBottom = 0;
    std::int16_t cellLeft = 0;
    std::int16_t cellRight = 0;
    std::int16_t rowTopLine = 0;
    std::uint16_t cellStart = 0;  // table units from the row's left
    std::uint16_t cellEnd = 0;
    std::uint16_t scrollOffset = 0;  // kept from pass to pass
    std::uint16_t barGuard = 0;      // kept from pass to pass
    std::uint16_t rowScrollOffset = 0;
    std::uint16_t widestRow = 0;
    std::uint16_t visibleWidth = 0;
    std::int8_t currentColumn = 0;
    std::int8_t columnCount = 0;
    bool inRow = false;
    bool wide = false;
    std::int32_t skipCount = 0;
    std::int32_t cellLineCount = 0;
    bool savedDraw = false;
    bool savedShow = false;
    std::int32_t rowMarker = -1;
    bool overflow = false;
};

}  // namespace kel
