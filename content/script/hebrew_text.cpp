/*
 * Turns stored Hebrew font text into its display form in one pass, and maps single point bytes to
 * ASCII. Both conversions use the shared point table but treat the bytes it lacks differently. The
 * pass carries two things from one character to the next: whether a word starts here, and the
 * output so far, whose last character a dagesh may still change.
 */
#include "content/script/hebrew_text.h"

#include <string_view>
#include <utility>

namespace kel {
namespace {

unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

char PointSubstitute(unsigned char b) {
    for (const HebrewPointSubstitute& point : kHebrewPointSubstitutes) {
        if (point.pointByte == b) {
            return point.substitute;
        }
    }
    return '\0';
}

// At the start of a word, which is the end of a word stored right to left: the final letters.
char WordStartForm(char c) {
    constexpr std::pair<char, char> kFinalForms[] = {
        {'K', 'i'}, {'M', '<'}, {'N', '/'}, {'P', '['}, {'X', 'J'}};
    for (const auto& [letter, finalForm] : kFinalForms) {
        if (letter == c) {
            return finalForm;
        }
    }
    return c;
}

constexpr unsigned char kDagesh = 0x9F;
constexpr std::string_view kDageshLetters = "acdghiklmnpstwxz";

}  // namespace

bool IsHebrewPoint(char c) { return Byte(c) > 128 && Byte(c) != 160; }

void ConvertHebrewFontText(std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool wordStart = true;
    for (const char original : text) {
        char c = wordStart ? WordStartForm(original) : original;
        // Judged on the stored character, because "_" has become "-" in the output.
        wordStart = original == ' ' || original == '_';
        // Tested ahead of the point rules, which would turn 9F into "-"; a 9F with no output
        // before it does go that way.
        if (Byte(c) == kDagesh && !out.empty()) {
            char& before = out.back();
            if (kDageshLetters.find(before) != std::string_view::npos) {
                before = static_cast<char>(before - 'a' + 'A');
            }
            continue;
        }
        if (const char point = PointSubstitute(Byte(c)); point != '\0') {
            c = point;
        } else if (c == 'o') {
            c = 'u';
        } else if (c == '{' || c == '}') {
            c = ',';
        } else if (c == '_') {
            c = '-';
        } else if (Byte(c) == 0xC7) {
            c = '?';
        } else if (IsHebrewPoint(c)) {
            // Catches the remaining points, so it has to stay behind the table look-up and the C7
            // test.
            c = '-';
        }
        out += c;
    }
    text = std::move(out);
}

char HebrewPointToAscii(char c) {
    const unsigned char b = Byte(c);
    if (b < 129 || b == 160 || b == 0xC6 || b == 0xC7) {
        return c;
    }
    if (const char point = PointSubstitute(b); point != '\0') {
        return point;
    }
    // For example 9F, which is 159, gives 59, the code of ";".
    return static_cast<char>(b - 100);
}

}  // namespace kel
