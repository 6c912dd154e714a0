// The accents and breathings of Greek font text. Greek modules store letters as ASCII letters
// and accents as font bytes above 128 (160 is an ordinary no-break space); each font byte has
// an ASCII substitute that is typed in searches and shown where the font is not used.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace kel {

struct GreekAccentPair {
    char substitute;
    unsigned char fontByte;
};

// The pairs in look-up order: a font byte that has two substitutes is turned into the first
// (A6 into "[", A3 into "]", A5 into "\", A2 into "{", A4 into "}", B0 into "|").
inline constexpr std::array<GreekAccentPair, 20> kGreekAccentPairs = {{
    {'&', 0xEF}, {'[', 0xA6}, {'*', 0xEE}, {']', 0xA3},  {'/', 0xAF}, {'\\', 0xA5}, {'J', 0xAE},
    {'{', 0xA2}, {'j', 0xCE}, {'}', 0xA4}, {'\'', 0xDA}, {'|', 0xB0}, {'v', 0x93},  {'!', 0xA6},
    {'V', 0xC0}, {'#', 0xA3}, {'^', 0xA5}, {'@', 0xA2},  {'$', 0xA4}, {'%', 0xB0},
}};

// The font byte of a substitute, '\0' for any other character.
char GreekMarkToFontByte(char c);
// The substitute of a font byte, '\0' for any other byte.
char GreekFontByteToMark(char c);
// In place: every substitute becomes its font byte, every font byte its substitute.
void GreekMarksToFontBytes(std::string& text);
void GreekFontBytesToMarks(std::string& text);

// Any byte above 128 other than 160.
bool IsGreekAccent(char c);

// In place: drop every font byte, or every substitute, of the pair table.
void RemoveGreekFontBytes(std::string& text);
void RemoveGreekSubstitutes(std::string& text);

// A double quote (final sigma) becomes A7; with the flag, also AE becomes "J", CE "j", DA "v",
// 93 "/" and C0 "\". Other characters are returned unchanged.
char GreekSubstituteFix(char c, bool flag);

// The mark notation of Greek font text: font bytes become substitutes, then "&" becomes "J",
// "[" "*v", "j" "*", "\" "*'" and "{" "Jv". Only the first kMarkNotationLimit characters are
// converted; the result, which may be up to twice as long, is cut at maxLength characters.
inline constexpr std::size_t kMarkNotationLimit = 75;
void GreekFontToMarkNotation(std::string& text, std::size_t maxLength);

// The number of accent bytes among the first n bytes of the text that do not follow a blank
// (accents written over a letter take no room of their own).
std::size_t CountAccentsNotAfterBlank(std::string_view text, std::size_t n);

}  // namespace kel
