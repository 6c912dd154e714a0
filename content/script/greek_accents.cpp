/*
 * Translates Greek accent marks between font bytes and ASCII substitutes, and removes, counts or
 * rewrites them. The two single-character look-ups scan the shared pair table and give '\0' when
 * nothing matches; the in-place conversions and the removal predicates are built on them.
 * GreekFontToMarkNotation first runs the font-byte conversion and then rewrites the substitutes it
 * produced.
 */
#include "content/script/greek_accents.h"

#include <algorithm>
#include <utility>

namespace kel {
namespace {

// Plain char may be signed; byte EF would then be negative and fail both the table comparison and
// a test such as > 128.
unsigned char Byte(char c) { return static_cast<unsigned char>(c); }

bool IsFontByte(char c) { return GreekFontByteToMark(c) != '\0'; }
bool IsSubstitute(char c) { return c != '\0' && GreekMarkToFontByte(c) != '\0'; }

template <typename Predicate>
void RemoveIf(std::string& text, Predicate drop) {
    text.erase(std::remove_if(text.begin(), text.end(), drop), text.end());
}

}  // namespace

char GreekMarkToFontByte(char c) {
    for (const GreekAccentPair& pair : kGreekAccentPairs) {
        if (pair.substitute == c) {
            return static_cast<char>(pair.fontByte);
        }
    }
    return '\0';
}

char GreekFontByteToMark(char c) {
    for (const GreekAccentPair& pair : kGreekAccentPairs) {
        if (pair.fontByte == Byte(c)) {
            return pair.substitute;
        }
    }
    return '\0';
}

void GreekMarksToFontBytes(std::string& text) {
    for (char& c : text) {
        if (const char font = GreekMarkToFontByte(c); font != '\0') {
            c = font;
        }
    }
}

// One byte replaces one byte, so the length stays. A round trip can change a mark: "!" becomes A6,
// which comes back as "[", the first pair with that byte.
void GreekFontBytesToMarks(std::string& text) {
    for (char& c : text) {
        if (const char mark = GreekFontByteToMark(c); mark != '\0') {
            c = mark;
        }
    }
}

bool IsGreekAccent(char c) { return Byte(c) > 128 && Byte(c) != 160; }

void RemoveGreekFontBytes(std::string& text) { RemoveIf(text, IsFontByte); }

void RemoveGreekSubstitutes(std::string& text) { RemoveIf(text, IsSubstitute); }

char GreekSubstituteFix(char c, bool flag) {
    if (c == '"') {
        return static_cast<char>(0xA7);
    }
    if (!flag) {
        return c;
    }
    constexpr std::pair<unsigned char, char> kFixes[] = {
        {0xAE, 'J'}, {0xCE, 'j'}, {0xDA, 'v'}, {0x93, '/'}, {0xC0, '\\'}};
    for (const auto& [from, to] : kFixes) {
        if (from == Byte(c)) {
            return to;
        }
    }
    return c;
}

void GreekFontToMarkNotation(std::string& text, std::size_t maxLength) {
    std::string copy = text.substr(0, kMarkNotationLimit);
    GreekFontBytesToMarks(copy);
    text.clear();
    // The text is rebuilt from the copy because a mark can grow: byte A6 is "[" by now and gives
    // "*v".
    for (const char c : copy) {
        switch (c) {
            case '&':
                text += 'J';
                break;
            case '[':
                text += "*v";
                break;
            case 'j':
                text += '*';
                break;
            case '\\':
                text += "*'";
                break;
            case '{':
                text += "Jv";
                break;
            default:
                text += c;
                break;
        }
    }
    // The cut counts characters of the result, so it can separate the two characters of one mark.
    if (text.size() > maxLength) {
        text.resize(maxLength);
    }
}

std::size_t CountAccentsNotAfterBlank(std::string_view text, std::size_t n) {
    const std::size_t end = std::min(n, text.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < end; ++i) {
        // Testing i == 0 first keeps text[i - 1] in range. Of two accents after a blank the second
        // counts, since it follows an accent.
        if (IsGreekAccent(text[i]) && (i == 0 || text[i - 1] != ' ')) {
            ++count;
        }
    }
    return count;
}

}  // namespace kel
