// The red-letter colour choices: the colour the words of Jesus ("j" text) are drawn in.
#pragma once

#include <cstdint>
#include <string>

namespace kel {

struct RedLetterColorChoice {
    // At most kMaxNameLength characters of the choice's string resource.
    std::string name;
    int count = 0;
    // 1000 each for "Disabled": no colour of its own, the pane's text colour is used.
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;

    static constexpr std::size_t kMaxNameLength = 10;
    static constexpr std::uint16_t kNoColor = 1000;
    bool IsDisabled() const { return red == kNoColor; }
};

// Choice 0..7 (any other index gives choice 0) and the number of choices, 8.
RedLetterColorChoice GetRedLetterColorChoice(int index);

}  // namespace kel
