/*
 * Sends font text to the Greek or Hebrew routines according to the language number, and looks up
 * digit labels and their values. The conversions work in place and do nothing for other languages.
 */
#include "content/script/script_text.h"

#include <algorithm>
#include <array>

#include "content/script/greek_accents.h"
#include "content/script/hebrew_text.h"

namespace kel {
namespace {

constexpr std::array<std::string_view, kDigitLabelCount> kDigitLabels = {
    "A", "1", "2", "3", "B", "4", "C", "D", "5", "6", "7", "8", "E", "9", "10", "F",
};

}  // namespace

void ConvertFontText(std::string& text, int language) {
    if (language == kLanguageGreek) {
        GreekFontBytesToMarks(text);
    } else if (language == kLanguageHebrew) {
        ConvertHebrewFontText(text);
    }
}

void StripDiacritics(std::string& text, int language) {
    if (language == kLanguageGreek) {
        RemoveGreekSubstitutes(text);
        // Wider than the pair table: this also drops accent bytes that have no substitute, while
        // the call before it handles the ASCII marks.
        text.erase(std::remove_if(text.begin(), text.end(), IsGreekAccent), text.end());
    } else if (language == kLanguageHebrew) {
        text.erase(std::remove_if(text.begin(), text.end(), IsHebrewPoint), text.end());
    }
}

std::string_view DigitLabel(std::size_t n) {
    return n < kDigitLabels.size() ? kDigitLabels[n] : "";
}

int DigitValue(std::size_t n) {
    const std::string_view label = DigitLabel(n);
    if (label.empty()) {
        return 0;
    }
    // Has to come before the single-character reading, which would see only the "1".
    if (label == "10") {
        return 10;
    }
    const char c = label[0];
    // Letters run from 101 for "A" to 106 for "F", clear of the digit values.
    return c >= '1' && c <= '9' ? c - '0' : c + 36;
}

}  // namespace kel
