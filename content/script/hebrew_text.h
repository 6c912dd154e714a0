// Hebrew font text. Hebrew modules store each word right to left in a font encoding: ASCII
// letters stand for the Hebrew letters (upper case for some final and dotted forms) and bytes
// above 128 (160 is an ordinary no-break space) for the vowel points.
#pragma once

#include <array>
#include <string>

namespace kel {

struct HebrewPointSubstitute {
    unsigned char pointByte;
    char substitute;
};

// The vowel points that have an ASCII substitute, for display and for HebrewPointToAscii.
inline constexpr std::array<HebrewPointSubstitute, 11> kHebrewPointSubstitutes = {{
    {0xA5, '^'},
    {0xA8, '*'},
    {0xA9, '@'},
    {0xAA, '('},
    {0xAD, '!'},
    {0xB3, ')'},
    {0xB6, '#'},
    {0xB7, '&'},
    {0xB8, '$'},
    {0xB9, '%'},
    {0xBA, '='},
}};

// Any byte above 128 other than 160.
bool IsHebrewPoint(char c);

// In place, the stored text becomes the form the renderer and the clipboard use:
// - at the start of a word (the start of the text, after a blank or "_") K becomes i, M <,
//   N /, P [ and X J (the final letters, the word being stored right to left);
// - o becomes u, "{" and "}" ",", "_" "-"; the point bytes A5 A8 B6 A9 AD B3 B9 B7 B8 AA BA C7
//   become ^ * # @ ! ) % & $ ( = ?;
// - a dagesh byte 9F after the first position is removed and makes the letter before it upper
//   case when that is one of a c d g h i k l m n p s t w x z;
// - any other byte above 128, except 160, becomes "-".
void ConvertHebrewFontText(std::string& text);

// One point byte as its ASCII substitute: A5 "^", A8 "*", A9 "@", AA "(", AD "!", B3 ")",
// B6 "#", B7 "&", B8 "$", B9 "%", BA "="; "{", "}", 160, C6, C7 and bytes below 129 stay; any
// other byte above 128 less 100.
char HebrewPointToAscii(char c);

}  // namespace kel
