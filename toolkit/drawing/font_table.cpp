#include "toolkit/drawing/font_table.h"

#include <QFontMetricsF>
#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "store/text_helpers.h"
#include "toolkit/toolkit_host.h"

namespace kel {
namespace {

struct FaceFamily {
    std::string_view face;
    std::string_view family;
};

// The faces the program names, by name.
constexpr FaceFamily kFacesByName[] = {
    // The face of plain text and of the device's own text: Liberation Sans is metric-compatible
    // with Arial, so words take the widths the layout counts on and lines break where they did.
    {"Arial", "Liberation Sans"},
    // Metric-compatible serif and fixed faces, for the same reason.
    {"Times New Roman", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    // The system face of the devices (dialogs, the default of the display options): a sans face
    // that, as Tahoma did, has Latin, Greek, Cyrillic, Hebrew and Arabic.
    {"Tahoma", "DejaVu Sans"},
    // The Arabic face of the display options: DejaVu Sans has the Arabic presentation forms that
    // shaped Arabic text is drawn in.
    {"USAMA NASKH", "DejaVu Sans"},
    // Simplified Chinese (the other Chinese faces start with "m", "M" or "N").
    {"SimSun", "WenQuanYi Micro Hei"},
};

// The faces of the font encodings and the Chinese faces.
// Greek text becomes precomposed polytonic letters and combining accents: DejaVu Serif has all of
// them (Gentium Basic, a Latin face, has no Greek).
constexpr std::string_view kGreekFamily = "DejaVu Serif";
// Ezra SIL is made for pointed Biblical Hebrew: letters, vowel points, dagesh and meteg placed on
// their letter.
constexpr std::string_view kHebrewFamily = "Ezra SIL";
// Transliteration is Windows-1252 text with Latin diacritics: Gentium Basic is a book face made
// for such text and has every letter of the code page.
constexpr std::string_view kTransliterationFamily = "Gentium Basic";
// WenQuanYi Micro Hei has both the simplified and the traditional characters.
constexpr std::string_view kChineseFamily = "WenQuanYi Micro Hei";

// For characters a family lacks: the broad faces first, then those of one script each.
constexpr std::array<std::string_view, 5> kStandIns = {
    "DejaVu Sans", "DejaVu Serif", "Ezra SIL", "WenQuanYi Micro Hei", "Liberation Sans"};

constexpr int kReferencePixels = 200;

bool StartsWith(std::string_view face, std::string_view prefix) {
    return face.substr(0, prefix.size()) == prefix;
}

QString ToQString(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<FontEncoding> FontEncodingOfFace(std::string_view face) {
    struct Prefix {
        std::string_view prefix;
        FontEncoding encoding;
    };
    // The first three characters of each face name decide.
    constexpr Prefix kPrefixes[] = {
        {"Gre", FontEncoding::kGreek},      {"spG", FontEncoding::kSpGreek},
        {"ezG", FontEncoding::kEzGreek},    {"spH", FontEncoding::kSpHebrew},
        {"ezH", FontEncoding::kEzHebrew},   {"spT", FontEncoding::kSpTrans},
        {"Heb", FontEncoding::kHebrew},
    };
    for (const Prefix& p : kPrefixes) {
        if (StartsWith(face, p.prefix)) {
            return p.encoding;
        }
    }
    return std::nullopt;
}

bool IsChineseFace(std::string_view face) {
    return !face.empty() && (face.front() == 'm' || face.front() == 'M' || face.front() == 'N');
}

std::string_view FontTable::FamilyFor(std::string_view face) {
    for (const FaceFamily& entry : kFacesByName) {
        if (CompareNoCase(face, entry.face) == 0) {
            return entry.family;
        }
    }
    if (const auto encoding = FontEncodingOfFace(face)) {
        switch (*encoding) {
            case FontEncoding::kGreek:
            case FontEncoding::kSpGreek:
            case FontEncoding::kEzGreek:
                return kGreekFamily;
            case FontEncoding::kHebrew:
            case FontEncoding::kSpHebrew:
            case FontEncoding::kEzHebrew:
                return kHebrewFamily;
            case FontEncoding::kSpTrans:
                return kTransliterationFamily;
        }
    }
    return IsChineseFace(face) ? kChineseFamily : kDefaultFamily;
}

std::span<const std::string_view> FontTable::StandInFamilies() { return kStandIns; }

double FontTable::CellRatio(const QString& family) {
    if (const auto found = cellRatio_.find(family); found != cellRatio_.end()) {
        return found->second;
    }
    QFont reference(family);
    reference.setPixelSize(kReferencePixels);
    const QFontMetricsF metrics(reference);
    double ratio = (metrics.ascent() + metrics.descent()) / kReferencePixels;
    if (!(ratio > 0.1)) {
        ratio = 1.0;  // a font without sensible metrics: the em is the cell
    }
    cellRatio_.emplace(family, ratio);
    return ratio;
}

QFont FontTable::MakeFont(const FontRequest& request) {
    const QString family = ToQString(FamilyFor(request.face));
    int pixels = 0;
    if (request.height < 0) {
        pixels = request.height == std::numeric_limits<int>::min() ? kMaxPixelSize : -request.height;
    } else {
        const int cell = request.height > 0 ? request.height : kDefaultHeight;
        pixels = static_cast<int>(std::lround(std::min(cell, kMaxPixelSize * 4) / CellRatio(family)));
    }
    QFont font(family);
    font.setPixelSize(std::clamp(pixels, 1, kMaxPixelSize));
    font.setWeight(request.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(request.italic);
    // Text is measured and placed character by character, as the devices drew it.
    font.setKerning(false);
    QFont::StyleStrategy strategy = QFont::PreferDefault;
    if (request.quality == ToolkitHost::kQualityNonAntialiased) {
        strategy = QFont::NoAntialias;
    } else if (request.quality >= ToolkitHost::kQualityAntialiased) {
        strategy = QFont::PreferAntialias;
    }
    font.setStyleStrategy(strategy);
    return font;
}

}  // namespace kel
