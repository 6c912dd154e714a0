/*
 * Turns a choice number into a name and a colour. One row number picks both the entry of the
 * colour table and the string resource, counted on from the first colour name, so the table and
 * those strings must keep the same order.
 */
#include "core/engine/red_letter_colors.h"

#include <array>

#include "platform/code_page.h"
#include "store/program_string_table.h"

namespace kel {
namespace {

struct Rgb {
    std::uint16_t red, green, blue;
};

// 1000 lies above the 0 to 255 range of the real colours here, so it cannot be taken for one.
constexpr std::uint16_t kNone = RedLetterColorChoice::kNoColor;
// Red, Disabled, Light Red, Dark Red, White, Black, Blue, Green.
constexpr std::array<Rgb, 8> kChoices = {{{255, 0, 0},
                                          {kNone, kNone, kNone},
                                          {255, 128, 128},
                                          {200, 0, 0},
                                          {255, 255, 255},
                                          {0, 0, 0},
                                          {0, 0, 255},
                                          {0, 255, 0}}};

}  // namespace

RedLetterColorChoice GetRedLetterColorChoice(int index) {
    // An index of -1 or 8 falls back to row 0, red, so the table is never read out of bounds.
    const std::size_t row = index >= 0 && static_cast<std::size_t>(index) < kChoices.size()
                                ? static_cast<std::size_t>(index)
                                : 0;
    RedLetterColorChoice choice;
    choice.name = platform::WideToChar(
        ProgramString(program_strings::kFirstRedLetterColorName + static_cast<std::uint32_t>(row)),
        RedLetterColorChoice::kMaxNameLength);
    choice.count = static_cast<int>(kChoices.size());
    choice.red = kChoices[row].red;
    choice.green = kChoices[row].green;
    choice.blue = kChoices[row].blue;
    return choice;
}

}  // namespace kel
