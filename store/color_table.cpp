/*
 * Holds each grid cell in both colour forms, stored in setGrid_ and device in displayGrid_. Once
 * Resize has sized the two vectors, SetColor is the one place that writes a cell, which keeps them
 * in step. The constructor leaves the grid empty; Resize fills in the defaults when there are
 * cells to fill. Questions about the screen's depth read it again before they answer.
 */
#include "store/color_table.h"

#include <algorithm>
#include <array>
#include <new>

#include "platform/system_info.h"

namespace kel {
namespace {

constexpr std::uint8_t kDefaultRows = 6;
constexpr std::uint8_t kDefaultColumns = 2;

// Text colour and background colour of each row, taken in row order whatever the grid's shape.
constexpr std::array<std::uint32_t, 14> kDefaultGrid = {
    ColorTable::StoredColor(0, 0, 0),  ColorTable::StoredColor(255, 255, 255),
    ColorTable::StoredColor(0, 0, 0),  ColorTable::StoredColor(153, 204, 255),
    ColorTable::StoredColor(0, 0, 0),  ColorTable::StoredColor(255, 255, 204),
    ColorTable::StoredColor(0, 51, 0), ColorTable::StoredColor(170, 170, 170),
    ColorTable::StoredColor(0, 51, 0), ColorTable::StoredColor(170, 170, 170),
    ColorTable::StoredColor(0, 51, 0), ColorTable::StoredColor(170, 170, 170),
    ColorTable::StoredColor(0, 51, 0), ColorTable::StoredColor(170, 170, 170),
};

// Cells past the built-in values: black text (column 0) on white (every further column), the
// plainest readable pair.
std::uint32_t DefaultColor(std::size_t index, int column) {
    // The index is the flat cell number, so the value a cell gets depends on the grid's width:
    // index 3 is row 1, column 1 with two columns, but row 1, column 0 with three.
    if (index < kDefaultGrid.size()) {
        return kDefaultGrid[index];
    }
    return column == 0 ? ColorTable::StoredColor(0, 0, 0) : ColorTable::StoredColor(255, 255, 255);
}

int Red(std::uint32_t stored) { return static_cast<int>(stored >> 8 & 0xFF); }
int Green(std::uint32_t stored) { return static_cast<int>(stored >> 16 & 0xFF); }
int Blue(std::uint32_t stored) { return static_cast<int>(stored >> 24 & 0xFF); }

// 149 goes up to 255 and 150 goes down to 44. Only channels from 150 up go down, so the result
// cannot fall below 0.
std::uint8_t Contrast(int channel) {
    const int up = channel + ColorTable::kContrastStep;
    return static_cast<std::uint8_t>(up < 256 ? up : channel - ColorTable::kContrastStep);
}

}  // namespace

ColorTable::ColorTable() {
    RefreshDepth();
    SetDefaults();
}

void ColorTable::SetDefaults() {
    accent_ = DeviceColor(20, 20, 255);
    white_ = DeviceColor(255, 255, 255);
    black_ = DeviceColor(0, 0, 0);
    lightGrey_ = DeviceColor(0xDD, 0xDD, 0xDD);
    grey_ = DeviceColor(0xAA, 0xAA, 0xAA);
    FillDefaultGrid();
}

bool ColorTable::Resize(std::uint8_t rows, std::uint8_t columns) {
    if (rows == 0) {
        rows = kDefaultRows;
    }
    if (columns == 0) {
        columns = kDefaultColumns;
    }
    if (rows == rows_ && columns == columns_) {
        if (!gridSet_) {
            FillDefaultGrid();
        }
        return true;
    }
    // The old grid is given up before allocating, so a failure leaves a 0 by 0 table in which
    // InGrid refuses all cells.
    displayGrid_.clear();
    setGrid_.clear();
    rows_ = 0;
    columns_ = 0;
    gridSet_ = false;
    const std::size_t cells = std::size_t{rows} * columns;
    try {
        displayGrid_.assign(cells, 0);
        setGrid_.assign(cells, 0);
    } catch (const std::bad_alloc&) {
        displayGrid_ = {};
        setGrid_ = {};
        return false;
    }
    // Set only after both vectors have their cells, because InGrid bounds the indexing by these
    // two, and before the fill, which needs them.
    rows_ = rows;
    columns_ = columns;
    FillDefaultGrid();
    return true;
}

bool ColorTable::SetColor(std::uint32_t stored, int row, int column) {
    if (!InGrid(row, column)) {
        return false;
    }
    // The pad byte is cleared: 0x123456FF is kept as 0x12345600 and shown as 0x00123456.
    const std::uint32_t colour = stored & 0xFFFFFF00u;
    setGrid_[Cell(row, column)] = colour;
    displayGrid_[Cell(row, column)] = ToDeviceColor(colour);
    gridSet_ = true;
    return true;
}

bool ColorTable::SetColorDistinct(std::uint32_t stored, int row, int column, int referenceColumn) {
    if (!InGrid(row, column)) {
        return false;
    }
    if (InGrid(row, referenceColumn)) {
        const std::uint32_t reference = setGrid_[Cell(row, referenceColumn)];
        // Against black, (100, 100, 100) has distance 30000, below 33490, and becomes (106, 106,
        // 106). The reference comes from setGrid_ because ColorDistance takes stored colours.
        if (ColorDistance(stored, reference) < kDistinctDistance) {
            stored = ContrastingColor(reference);
        }
    }
    return SetColor(stored, row, column);
}

std::uint32_t ColorTable::DisplayColor(int row, int column) const {
    return InGrid(row, column) ? displayGrid_[Cell(row, column)] : white_;
}

std::uint32_t ColorTable::SwapRedBlue(std::uint32_t value) {
    // 0x11223300 becomes 0x33221100.
    return (value & 0x00FF0000u) | (value & 0x0000FF00u) << 16 | (value & 0xFF000000u) >> 16;
}

std::uint32_t ColorTable::ColorDistance(std::uint32_t a, std::uint32_t b) {
    const int red = Red(a) - Red(b);
    const int green = Green(a) - Green(b);
    const int blue = Blue(a) - Blue(b);
    return static_cast<std::uint32_t>(red * red + green * green + blue * blue);
}

std::uint32_t ColorTable::ContrastingColor(std::uint32_t stored) {
    // Each channel moves by exactly 106, so the result is 3 * 106 * 106 = 33708 from the given
    // colour, just over kDistinctDistance. A smaller step would break that.
    return StoredColor(Contrast(Red(stored)), Contrast(Green(stored)), Contrast(Blue(stored)));
}

int ColorTable::BitsPerPixel() {
    RefreshDepth();
    return bitsPerPixel_;
}

bool ColorTable::IsColorDisplay() { return BitsPerPixel() >= 8; }

bool ColorTable::IsGreyDisplay() {
    const int bits = BitsPerPixel();
    return bits >= 2 && bits < 8;
}

bool ColorTable::IsColorMode() {
    RefreshDepth();
    return colour_;
}

void ColorTable::RefreshDepth() {
    // Clamped before the cast, since a depth of 256 would otherwise wrap to 0 and read as
    // monochrome.
    bitsPerPixel_ = static_cast<std::uint8_t>(std::clamp(platform::ScreenBitsPerPixel(), 0, 255));
    colour_ = bitsPerPixel_ >= 8;
}

bool ColorTable::InGrid(int row, int column) const {
    // The arguments are signed so that a negative row or column is refused here, before Cell casts
    // it to an unsigned type.
    return row >= 0 && row < rows_ && column >= 0 && column < columns_;
}

std::size_t ColorTable::Cell(int row, int column) const {
    return static_cast<std::size_t>(row) * columns_ + static_cast<std::size_t>(column);
}

void ColorTable::FillDefaultGrid() {
    if (setGrid_.empty() || rows_ == 0 || columns_ == 0) {
        return;
    }
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const std::uint32_t colour = DefaultColor(Cell(row, column), column);
            // Column 0 must be written first in its row: the other columns are compared with the
            // value it leaves in setGrid_.
            if (column == 0) {
                SetColor(colour, row, column);
            } else {
                SetColorDistinct(colour, row, column, 0);
            }
        }
    }
    gridSet_ = true;
}

}  // namespace kel
