// Conversions of font-encoded text chosen by the module's language number, and the digit
// labels of the same family.
//
// The language is the plain script code of the module (the text script of its header), passed
// by the caller, so that these helpers need no open module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kel {

inline constexpr int kLanguageGreek = 3;
inline constexpr int kLanguageHebrew = 4;

// The language of a text script code whose text carries Greek accents or Hebrew points (the
// scripts 3 and 8, 4 and 9); 0 for the others.
constexpr int DiacriticLanguage(std::uint16_t script) {
    switch (script) {
        case 3:
        case 8:
            return kLanguageGreek;
        case 4:
        case 9:
            return kLanguageHebrew;
        default:
            return 0;
    }
}

// In place: Greek text gets its accent substitutes (GreekFontBytesToMarks), Hebrew text its
// display form (ConvertHebrewFontText); other languages are left alone.
void ConvertFontText(std::string& text, int language);

// In place, for searching and copying: Greek loses its accent substitutes and then its accent
// bytes, Hebrew its vowel points; other languages are left alone.
void StripDiacritics(std::string& text, int language);

// The 16 digit labels "A", "1", "2", "3", "B", "4", "C", "D", "5", "6", "7", "8", "E", "9",
// "10", "F"; "" for n of 16 or more.
inline constexpr std::size_t kDigitLabelCount = 16;
std::string_view DigitLabel(std::size_t n);
// The value of label n: 1 to 9 for a digit, 10 for "10", the letter's code + 36 for a letter
// (101 for "A"); 0 for n of 16 or more.
int DigitValue(std::size_t n);

}  // namespace kel
