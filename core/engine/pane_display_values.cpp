/*
 * Turns the comma-separated texts of a pane's settings into colours and fonts. Colours and fonts
 * go through the same comma cutting and decimal parsing. Missing parts leave a default in place,
 * or for the font quality the caller's value, so a short text still gives a complete result.
 */
#include "core/engine/pane_display_values.h"

#include <algorithm>
#include <vector>

#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::array<std::string_view, PaneDisplayValues::kFontSlots> kDefaultFaces = {
    "Arial", "USAMA NASKH", "mingliu", "Arial", "Angsana New"};
constexpr std::uint32_t kDefaultBack = 0xFFFFFF;

// The text cut at every ",", empty pieces left out, as the settings' font and colour texts were
// taken apart.
std::vector<std::string_view> CutAtCommas(std::string_view text) {
    // The pieces are views into text and must not outlive it. Dropping empty ones moves later ones
    // forward: "Arial,,16" makes 16 the second piece, which Parse takes for the style.
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        if (comma > at) {
            parts.push_back(text.substr(at, comma - at));
        }
        at = comma + 1;
    }
    return parts;
}

}  // namespace

std::uint32_t ParseColorTriplet(std::string_view text) {
    const std::vector<std::string_view> parts = CutAtCommas(text);
    if (parts.size() < 3) {
        return 0;
    }
    std::uint32_t colour = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        // "255,128,0" gives 0x0080FF; a part of 256 wraps to 0.
        colour |= (ParseDecimal(parts[i]) & 0xFF) << (8 * i);
    }
    return colour;
}

PaneDisplayValues PaneDisplayValues::Parse(const PaneDisplayTexts& texts,
                                           std::uint16_t& fontQuality) {
    PaneDisplayValues values;
    values.textColor = ParseColorTriplet(texts.textColor);
    values.backColor = ParseColorTriplet(texts.backColor);
    // Text in the background's own colour could not be read.
    if (values.textColor == values.backColor) {
        values.textColor = 0;
        values.backColor = kDefaultBack;
    }
    for (std::size_t slot = 0; slot < kFontSlots; ++slot) {
        PaneFont& font = values.fonts[slot];
        font.face = kDefaultFaces[slot];
        const std::vector<std::string_view> parts = CutAtCommas(texts.fonts[slot]);
        // "Arial" (five characters) is taken; a four-character face keeps the default.
        if (!parts.empty() && parts[0].size() > kMinFaceLength) {
            font.face = parts[0];
        }
        if (parts.size() > 1) {
            const std::uint32_t style = ParseDecimal(parts[1]);
            // Too large a style falls to 0, not to the maximum as sizes do.
            font.style = style <= kMaxStyle ? style : 0;
        }
        if (parts.size() > 2) {
            // Reading stops at the point before the quality the program writes behind the size.
            font.size = std::clamp(ParseDecimal(parts[2]), kMinSize, kMaxSize);
        }
        if (parts.size() > 3) {
            // The slots share one quality, so the last slot with a fourth part decides. The mask
            // comes before the cap: 256 gives 0, 9 gives 6.
            fontQuality = std::min<std::uint16_t>(ParseDecimal(parts[3]) & 0xFF, kMaxFontQuality);
        }
    }
    return values;
}

}  // namespace kel
