/*
 * Converts text one unit at a time, with UTF-16 as the middle form between the code page and
 * UTF-8. The two character functions share one table for 0x80 to 0x9F, and the whole-text
 * conversions cut their input at the first NUL before they map it. Cp1252ToUtf8 and Utf8ToCp1252
 * chain two of these conversions and pass the text's own size, which lifts the default length
 * limit. The UTF-8 decoder reports no error on malformed bytes, so a caller that must refuse them
 * asks IsValidUtf8 first.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <array>

namespace kel::platform {
namespace {

// 0x80 to 0x9F of Windows-1252; the undefined bytes keep their own value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string_view UpToNul(std::string_view text) {
    const auto nul = text.find('\0');
    return nul == std::string_view::npos ? text : text.substr(0, nul);
}

std::u16string_view UpToNul(std::u16string_view text) {
    const auto nul = text.find(u'\0');
    return nul == std::u16string_view::npos ? text : text.substr(0, nul);
}

}  // namespace

char16_t Cp1252ToChar16(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) {
        return kHighControls[c - 0x80u];
    }
    return c;
}

// Takes the ranges that are equal in both sets first, then searches the table backwards from value
// to index: 0x2122 sits at index 25 and gives byte 0x99. A C1 value in the table, such as 0x81,
// comes back as itself; one that is not, such as 0x80, becomes '?'.
char Char16ToCp1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

std::u16string CharToWide(std::string_view text, std::size_t maxLength) {
    text = UpToNul(text.substr(0, std::min(text.size(), maxLength)));
    std::u16string out;
    out.reserve(text.size());
    for (const char c : text) {
        out.push_back(Cp1252ToChar16(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string WideToChar(std::u16string_view text, std::size_t maxLength) {
    text = UpToNul(text.substr(0, std::min(text.size(), maxLength)));
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        out.push_back(Char16ToCp1252(c));
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    text = UpToNul(text);
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char16_t value = 0;
        if (lead < 0x80) {
            value = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            value = static_cast<char16_t>(lead & 0x1F);
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            value = static_cast<char16_t>(lead & 0x0F);
        } else {
            // A four-byte character leaves nothing in the output: its lead and its three
            // continuation bytes are each skipped here in turn.
            ++i;  // a stray continuation byte or a lead byte of a longer sequence
            continue;
        }
        // i is below the size here, so the subtraction cannot wrap. With 3 bytes of text and a
        // three-byte lead at index 1, extra is 2 but only 1 byte follows.
        if (extra > text.size() - i - 1) {
            break;  // the sequence would run past the end (or into the terminator)
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            // Each continuation byte adds six low bits: E2 82 AC runs through 0x2 and 0x82 to
            // 0x20AC. Three bytes carry 16 bits at most, so the value fits one char16_t.
            value = static_cast<char16_t>((value << 6) |
                                          (static_cast<unsigned char>(text[i + k]) & 0x3F));
        }
        out.push_back(value);
        i += extra + 1;
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    text = UpToNul(text);
    std::string out;
    out.reserve(text.size());
    for (const char16_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            // The 16 bits are split 4, 6 and 6: 0x20AC gives E2 82 AC.
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view text) {
    return Utf16ToUtf8(CharToWide(text, text.size()));
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The length of the sequence and the range its second byte must lie in (which rules out
        // overlong forms, surrogates and values above U+10FFFF).
        std::size_t length = 1;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // After E0 a second byte below A0 would encode a value under 0x800, which has a
            // shorter form; after ED one above 9F would encode a surrogate, 0xD800 to 0xDFFF.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            // F4 8F BF BF is U+10FFFF, so F4 90 would already be too high.
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (length > text.size() - i) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string Utf8ToCp1252(std::string_view text) {
    const std::u16string wide = Utf8ToUtf16(text);
    return WideToChar(wide, wide.size());
}

}  // namespace kel::platform
