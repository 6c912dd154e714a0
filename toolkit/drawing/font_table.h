// The fonts text is drawn with. The program names Windows faces; each maps to a free font that
// scripts/deps installs from Debian and fontconfig finds, in one table (font_table.cpp says why
// each was chosen). Fonts are made as the devices made them: the height asked for is the height
// of the font's cell (ascent and descent), so a metric-compatible font lays text out in the
// same lines.
#pragma once

#include <QFont>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "content/script/font_encoding.h"

namespace kel {

// The program's 8-bit font encodings go by face: "Greek", "spGreek", "ezGreek", "spHebrew",
// "ezHebrew", "spTrans" and "Hebrew", told apart by their first three characters.
std::optional<FontEncoding> FontEncodingOfFace(std::string_view face);
// Faces that start with "m", "M" or "N" draw Chinese text (the code page 950 of their modules).
bool IsChineseFace(std::string_view face);

struct FontRequest {
    std::string_view face;
    int height = 0;  // cell height in pixels; 0 the default, below 0 the height of the em
    bool bold = false;
    bool italic = false;
    std::uint16_t quality = 0;  // FontQuality
};

class FontTable {
public:
    static constexpr std::string_view kDefaultFamily = "Liberation Sans";
    // The cell height of a style without a height of its own.
    static constexpr int kDefaultHeight = 16;
    // No font is made larger than this, whatever a style asks for.
    static constexpr int kMaxPixelSize = 512;

    // The family of a face: by its name (compared without regard to case), then by its font
    // encoding or as a Chinese face, else Liberation Sans.
    static std::string_view FamilyFor(std::string_view face);
    // The families that stand in, in this order, for a character a family lacks.
    static std::span<const std::string_view> StandInFamilies();

    QFont MakeFont(const FontRequest& request);

private:
    // Cell height per pixel of em, for each family made so far.
    double CellRatio(const QString& family);

    std::map<QString, double> cellRatio_;
};

}  // namespace kel
