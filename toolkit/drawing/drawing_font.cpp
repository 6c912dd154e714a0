#include "toolkit/drawing/drawing_font.h"

#include <QChar>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cmath>
#include <limits>

namespace kel {
namespace {

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Ligatures that shaped text uses but the fonts may lack, as the presentation forms they join
// (left to right): the Allah ligature of heh, lam, lam and alef.
struct LigatureParts {
    char16_t ligature;
    std::u16string_view parts;
};
constexpr LigatureParts kLigatureParts[] = {
    {0xFDF2, u"\uFEEA\uFEE0\uFEDF\uFE8D"},
};

bool IsMark(char16_t c) {
    const QChar::Category category = QChar(c).category();
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
           category == QChar::Mark_Enclosing;
}

}  // namespace

DrawingFont::DrawingFont(const QFont& font, std::span<const std::string_view> standIns)
    : font_(font), standIns_(standIns) {
    const QFontMetrics metrics(font_);
    ascent_ = metrics.ascent();
    cellHeight_ = metrics.ascent() + metrics.descent();
    underlinePos_ = metrics.underlinePos();
    // A line width of 0 would make the underline a rectangle without height.
    lineWidth_ = std::max(1, metrics.lineWidth());
    // Put in without a test of its validity: FaceOf falls back to index 0, so the list must not be
    // empty.
    faces_.push_back(QRawFont::fromFont(font_));
}

DrawingFont::Glyph DrawingFont::FindGlyph(char16_t c) {
    Glyph glyph;
    if (!standInsLoaded_ && !faces_.front().supportsCharacter(QChar{c})) {
        // Set before the loop, so the families are tried once even when none of them gives a valid
        // face.
        standInsLoaded_ = true;
        for (const std::string_view family : standIns_) {
            QFont standIn(font_);
            standIn.setFamily(QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size())));
            QRawFont raw = QRawFont::fromFont(standIn);
            if (raw.isValid()) {
                faces_.push_back(raw);
            }
        }
    }
    for (std::size_t i = 0; i < faces_.size(); ++i) {
        if (faces_[i].isValid() && faces_[i].supportsCharacter(QChar{c})) {
            glyph.face = static_cast<int>(i);
            break;
        }
    }
    // With no face found this is the own face, and the index and advance are what that face gives
    // for a character it lacks.
    const QRawFont& raw = FaceOf(glyph);
    if (raw.isValid()) {
        const QList<quint32> indexes = raw.glyphIndexesForString(QString(QChar{c}));
        if (!indexes.isEmpty()) {
            glyph.index = indexes.front();
            const QList<QPointF> advances = raw.advancesForGlyphIndexes(indexes);
            // Rounded to the nearest pixel: an advance of 7.4 counts as 7, one of 7.5 as 8.
            glyph.advance =
                advances.isEmpty() ? 0 : static_cast<int>(std::lround(advances.front().x()));
        }
    }
    return glyph;
}

const QRawFont& DrawingFont::FaceOf(const Glyph& glyph) const {
    return faces_[glyph.face >= 0 ? static_cast<std::size_t>(glyph.face) : 0];
}

const DrawingFont::Glyph& DrawingFont::GlyphOf(char16_t c) {
    if (const auto found = glyphs_.find(c); found != glyphs_.end()) {
        return found->second;
    }
    Glyph glyph = FindGlyph(c);
    if (glyph.face < 0) {
        for (const LigatureParts& ligature : kLigatureParts) {
            if (ligature.ligature != c) {
                continue;
            }
            Glyph joined;
            joined.parts = ligature.parts;
            for (const char16_t part : ligature.parts) {
                const Glyph partGlyph = FindGlyph(part);
                // The first part that has a face lends it to the whole. It serves the test below
                // and FamilyOf; DrawChar looks up the face of each part by itself.
                joined.face = joined.face < 0 ? partGlyph.face : joined.face;
                joined.advance += partGlyph.advance;
            }
            if (joined.face >= 0) {
                glyph = joined;
            }
        }
    }
    // References into an unordered_map outlast later insertions. DrawChar relies on this: it holds
    // a ligature's entry while looking up the parts may add entries of their own.
    return glyphs_.emplace(c, glyph).first->second;
}

int DrawingFont::CharWidth(char16_t c) { return GlyphOf(c).advance; }

int DrawingFont::TextWidth(std::u16string_view text) {
    long long total = 0;
    for (const char16_t c : text) {
        total += CharWidth(c);
    }
    // Summed in 64 bits and capped, so a very long text gives the largest int and not an
    // overflowed width.
    return static_cast<int>(std::min<long long>(total, std::numeric_limits<int>::max()));
}

void DrawingFont::DrawChar(QPainter& painter, int x, int top, char16_t c) {
    const Glyph& glyph = GlyphOf(c);
    if (!glyph.parts.empty()) {
        // The call goes one level down and no further, as no part in kLigatureParts is itself a
        // ligature listed there. The steps add up to the advance GlyphOf stored for the whole.
        for (const char16_t part : glyph.parts) {
            DrawChar(painter, x, top, part);
            x += CharWidth(part);
        }
        return;
    }
    const QRawFont& raw = FaceOf(glyph);
    if (!raw.isValid()) {
        return;
    }
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({glyph.index});
    run.setPositions({QPointF(0, 0)});
    // Glyphs are placed by their baseline: a cell with its top at 10 and an ascent of 12 has it at
    // 22.
    painter.drawGlyphRun(QPointF(x, top + ascent_), run);
}

QString DrawingFont::FamilyOf(char16_t c) {
    const Glyph& glyph = GlyphOf(c);
    return glyph.face >= 0 ? FaceOf(glyph).familyName() : QString();
}

int DrawingFont::ClusterWidth(std::u16string_view cluster) const {
    return QFontMetrics(font_).horizontalAdvance(ToQString(cluster));
}

void DrawingFont::DrawCluster(QPainter& painter, int x, int top, std::u16string_view cluster) const {
    painter.setFont(font_);
    // Left to right as it stands: the text arrives in the order it is to be seen.
    painter.drawText(QPointF(x, top + ascent_), ToQString(cluster), Qt::TextForceLeftToRight, 0);
}

void DrawingFont::DrawUnderline(QPainter& painter, int x, int top, int width) const {
    if (width <= 0) {
        return;
    }
    painter.fillRect(QRect(x, top + ascent_ + underlinePos_, width, lineWidth_), painter.pen().color());
}

std::vector<std::u16string_view> SplitClusters(std::u16string_view text) {
    std::vector<std::u16string_view> clusters;
    std::size_t start = 0;
    for (std::size_t i = 1; i <= text.size(); ++i) {
        // The end of the text closes the last cluster. "e", U+0301, "a" gives one cluster of two
        // units and one of one. A mark at the very start is not tested and opens a cluster; empty
        // text gives none. The views point into the caller's text, which must outlive them.
        if (i == text.size() || !IsMark(text[i])) {
            clusters.push_back(text.substr(start, i - start));
            start = i;
        }
    }
    return clusters;
}

}  // namespace kel
