// The colours everything draws with, and the screen depth that decides between colour, grey and
// monochrome drawing. The screen's dots per inch and the platform version are answered by
// platform/system_info.h (GetScreenDpi, IsOsVersion5OrLater).
//
// A colour has two 32-bit forms. The stored form is the bytes {pad, red, green, blue} read as a
// little-endian value (red in bits 8-15, green 16-23, blue 24-31, pad 0). The device form is the
// stored value shifted right by 8 (red in bits 0-7, green 8-15, blue 16-23), as drawing takes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kel {

class ColorTable {
public:
    // Two colours whose squared distance is below this are too close to tell apart.
    static constexpr std::uint32_t kDistinctDistance = 33490;
    // The channel step of a contrasting colour.
    static constexpr int kContrastStep = 106;

    static constexpr std::uint32_t StoredColor(std::uint8_t red, std::uint8_t green,
                                               std::uint8_t blue) {
        return static_cast<std::uint32_t>(red) << 8 | static_cast<std::uint32_t>(green) << 16 |
               static_cast<std::uint32_t>(blue) << 24;
    }
    static constexpr std::uint32_t DeviceColor(std::uint8_t red, std::uint8_t green,
                                               std::uint8_t blue) {
        return StoredColor(red, green, blue) >> 8;
    }

    // No grid (0 x 0) until Resize; the reference colours set and the depth read.
    ColorTable();

    // The reference colours, then the default grid when there is one.
    void SetDefaults();
    // Rows and columns, 0 meaning 6 rows and 2 columns (a text and a background colour a row).
    // The same size keeps colours set before; a new size starts from the default grid. False,
    // with no grid left, when the grid cannot be allocated.
    bool Resize(std::uint8_t rows, std::uint8_t columns);
    // False outside the grid.
    bool SetColor(std::uint32_t stored, int row, int column);
    // As SetColor, but a colour too close to the one set at (row, referenceColumn) is replaced by
    // that one's contrasting colour. A reference outside the grid is not compared.
    bool SetColorDistinct(std::uint32_t stored, int row, int column, int referenceColumn);
    // The device colour of a cell; white outside the grid.
    std::uint32_t DisplayColor(int row, int column) const;

    static std::uint32_t ToDeviceColor(std::uint32_t stored) { return stored >> 8; }
    // Red and blue exchanged (bytes 1 and 3), the pad byte cleared.
    static std::uint32_t SwapRedBlue(std::uint32_t value);
    // The sum of the squared differences of red, green and blue.
    static std::uint32_t ColorDistance(std::uint32_t a, std::uint32_t b);
    // Each channel moved by kContrastStep: up when it stays below 256, else down.
    static std::uint32_t ContrastingColor(std::uint32_t stored);

    // Each depth question reads the screen's depth again.
    int BitsPerPixel();
    bool IsColorDisplay();  // 8 bits or more
    bool IsGreyDisplay();   // 2 to 7 bits
    bool IsColorMode();     // the colour flag, after reading the depth
    void RefreshDepth();

    std::uint32_t White() const { return white_; }
    std::uint32_t Black() const { return black_; }
    std::uint32_t LightGrey() const { return lightGrey_; }
    std::uint32_t Grey() const { return grey_; }
    std::uint32_t Accent() const { return accent_; }
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    bool GridSet() const { return gridSet_; }

private:
    bool InGrid(int row, int column) const;
    std::size_t Cell(int row, int column) const;
    void FillDefaultGrid();

    std::uint32_t white_ = 0;
    std::uint32_t black_ = 0;
    std::uint32_t lightGrey_ = 0;
    std::uint32_t grey_ = 0;
    std::uint32_t accent_ = 0;
    std::vector<std::uint32_t> displayGrid_;  // device colours
    std::vector<std::uint32_t> setGrid_;      // stored colours as set
    bool colour_ = false;
    bool gridSet_ = false;
    std::uint8_t bitsPerPixel_ = 0;
    std::uint8_t rows_ = 0;
    std::uint8_t columns_ = 0;
};

}  // namespace kel
