// A pane's display options as values: its text and background colours and its five font slots,
// read from the texts the settings file keeps for it ("r,g,b" colours and "face,style,size.q"
// fonts).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine/engine_options.h"
#include "store/color_table.h"

namespace kel {

struct PaneFont {
    std::string face;
    std::uint32_t style = 0;  // 0 normal, 4 bold, 2 italic
    std::uint32_t size = 16;
};

struct PaneDisplayValues {
    // The font slots, in the settings file's order.
    static constexpr std::size_t kMainFont = 0;
    static constexpr std::size_t kArabicFont = 1;
    static constexpr std::size_t kChineseFont = 2;
    static constexpr std::size_t kRussianFont = 3;
    static constexpr std::size_t kThaiFont = 4;
    static constexpr std::size_t kFontSlots = 5;
    // A face read from a font text must be longer than this to replace the slot's default.
    static constexpr std::size_t kMinFaceLength = 4;
    static constexpr std::uint32_t kMaxStyle = 8;
    static constexpr std::uint32_t kMinSize = 8;
    static constexpr std::uint32_t kMaxSize = 80;
    static constexpr std::uint16_t kMaxFontQuality = 6;

    // Colours as red | green << 8 | blue << 16.
    std::uint32_t textColor = 0x000000;
    std::uint32_t backColor = 0xFFFFFF;
    std::array<PaneFont, kFontSlots> fonts;

    // The values of a pane's texts: equal colours (both empty, say) become black on white; each
    // font slot starts from its default face ("Arial", "USAMA NASKH", "mingliu", "Arial",
    // "Angsana New"), style 0 and size 16. A font text's fourth part, when it has one, sets the
    // font quality.
    static PaneDisplayValues Parse(const PaneDisplayTexts& texts, std::uint16_t& fontQuality);
};

// "r,g,b" as red | green << 8 | blue << 16, the low 8 bits of each number; 0 when a part is
// missing.
std::uint32_t ParseColorTriplet(std::string_view text);

// The parts of a colour made by ParseColorTriplet.
constexpr std::uint8_t RedOf(std::uint32_t rgb) { return static_cast<std::uint8_t>(rgb & 0xFF); }
constexpr std::uint8_t GreenOf(std::uint32_t rgb) {
    return static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
}
constexpr std::uint8_t BlueOf(std::uint32_t rgb) {
    return static_cast<std::uint8_t>((rgb >> 16) & 0xFF);
}
// Such a colour in the colour table's stored form.
constexpr std::uint32_t StoredColorOf(std::uint32_t rgb) {
    return ColorTable::StoredColor(RedOf(rgb), GreenOf(rgb), BlueOf(rgb));
}

}  // namespace kel
