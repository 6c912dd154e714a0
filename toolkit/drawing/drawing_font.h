// DrawingFont: one font made for drawing, with the glyph each character is drawn with: from the
// font's own family, or, for a character it lacks, from the first stand-in family that has it.
// Characters are drawn one at a time with their glyph as it stands (no shaping, no reordering),
// at whole-pixel advances, so that what is measured is exactly where the next character goes. A
// ligature no family has (the Allah ligature of shaped Arabic) is drawn as the letters it joins.
// Clusters (a letter and the marks on it) are drawn shaped, so that the marks sit on the letter.
#pragma once

#include <QFont>
#include <QRawFont>
#include <cstdint>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

class QPainter;

namespace kel {

class DrawingFont {
public:
    DrawingFont(const QFont& font, std::span<const std::string_view> standIns);

    const QFont& Font() const { return font_; }
    int Ascent() const { return ascent_; }
    // Ascent and descent: the height of a line of the font.
    int CellHeight() const { return cellHeight_; }

    // The advance of a character in whole pixels, and the sum of them over a text.
    int CharWidth(char16_t c);
    int TextWidth(std::u16string_view text);
    // (x, top) is the top left of the character's cell; the painter's pen gives the colour.
    void DrawChar(QPainter& painter, int x, int top, char16_t c);
    // The family whose glyph draws the character; empty when no family has one (it is drawn as
    // its own family's missing-glyph box).
    QString FamilyOf(char16_t c);

    int ClusterWidth(std::u16string_view cluster) const;
    void DrawCluster(QPainter& painter, int x, int top, std::u16string_view cluster) const;

    // The underline of text of the width drawn at (x, top), in the pen's colour.
    void DrawUnderline(QPainter& painter, int x, int top, int width) const;

private:
    struct Glyph {
        int face = -1;  // index into faces_; -1 = no family has it
        quint32 index = 0;
        int advance = 0;
        // Drawn as these characters instead, when it has no glyph of its own.
        std::u16string_view parts;
    };
    const Glyph& GlyphOf(char16_t c);
    Glyph FindGlyph(char16_t c);
    const QRawFont& FaceOf(const Glyph& glyph) const;

    QFont font_;
    std::vector<QRawFont> faces_;  // the own family first, the stand-ins once one is needed
    std::span<const std::string_view> standIns_;
    bool standInsLoaded_ = false;
    int ascent_ = 0;
    int cellHeight_ = 0;
    int underlinePos_ = 0;
    int lineWidth_ = 1;
    std::unordered_map<char16_t, Glyph> glyphs_;
};

// Splits text into clusters: a character and the combining marks after it.
std::vector<std::u16string_view> SplitClusters(std::u16string_view text);

}  // namespace kel
