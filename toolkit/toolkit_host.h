// ToolkitHost: what the toolkit asks of the program that owns it (the reader engine): its
// colours and display depth, and the font quality setting its text is drawn with.
#pragma once

#include <cstdint>

namespace kel {

class ColorTable;

class ToolkitHost {
public:
    // FontQuality values (0 to 6): the antialiasing of drawn text.
    static constexpr std::uint16_t kQualityDefault = 0;
    static constexpr std::uint16_t kQualityNonAntialiased = 3;
    static constexpr std::uint16_t kQualityAntialiased = 4;
    // ClearType: bold and italic text is measured a pixel wider for each.
    static constexpr std::uint16_t kQualityClearType = 5;

    virtual ~ToolkitHost() = default;

    virtual ColorTable& Colors() = 0;
    virtual std::uint16_t FontQuality() const = 0;
};

}  // namespace kel
