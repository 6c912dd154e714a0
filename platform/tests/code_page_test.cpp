#include "platform/code_page.h"

#include <gtest/gtest.h>

namespace kel::platform {
namespace {

TEST(CodePage, Windows1252BothWays) {
    EXPECT_EQ(CharToWide("A\x80\x85\xE9\x81"), u"A\u20AC\u2026\u00E9\u0081");
    EXPECT_EQ(WideToChar(u"A\u20AC\u2026\u00E9\u0081"), "A\x80\x85\xE9\x81");
    EXPECT_EQ(WideToChar(u"\u05D0x"), "?x");  // Hebrew is not in the code page
    for (int c = 1; c < 256; ++c) {
        EXPECT_EQ(static_cast<unsigned char>(
                      Char16ToCp1252(Cp1252ToChar16(static_cast<unsigned char>(c)))),
                  c);
    }
}

TEST(CodePage, ConversionsStopAtTheTerminatorAndTheLimit) {
    EXPECT_EQ(CharToWide(std::string_view("ab\0cd", 5)), u"ab");
    EXPECT_EQ(CharToWide("abcdef", 3), u"abc");
    EXPECT_EQ(CharToWide(std::string(kMaxConvertedText + 5, 'x')).size(), kMaxConvertedText);
    EXPECT_EQ(WideToChar(std::u16string_view(u"ab\0cd", 5)), "ab");
}

TEST(CodePage, Utf16ToUtf8) {
    EXPECT_EQ(Utf16ToUtf8(u"\u00E9"), "\xC3\xA9");
    EXPECT_EQ(Utf16ToUtf8(u"\u05D0"), "\xD7\x90");
    EXPECT_EQ(Utf16ToUtf8(u"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(Utf16ToUtf8(u"a"), "a");
    // The edges of the one-, two- and three-byte forms.
    EXPECT_EQ(Utf16ToUtf8(u"\u007F"), "\x7F");
    EXPECT_EQ(Utf16ToUtf8(u"\u0080"), "\xC2\x80");
    EXPECT_EQ(Utf16ToUtf8(u"\u07FF"), "\xDF\xBF");
    EXPECT_EQ(Utf16ToUtf8(u"\u0800"), "\xE0\xA0\x80");
    EXPECT_EQ(Utf16ToUtf8(u"\uFFFF"), "\xEF\xBF\xBF");
    EXPECT_EQ(Utf16ToUtf8(std::u16string_view(u"a\u00E9\0b", 4)), "a\xC3\xA9");  // stops at a zero
}

TEST(CodePage, Utf8ToUtf16FollowsTheProgramsRules) {
    struct Case {
        std::string_view in;
        std::u16string out;
    };
    const Case cases[] = {
        {"\xC3\xA9", u"\u00E9"},
        {"\xE2\x82\xAC!", u"\u20AC!"},
        {"a\x80"
         "b",
         u"ab"},                                      // stray continuation byte skipped
        {"a\xF0\x9F\x98\x80", u"a"},                  // four-byte lead and its tail skipped
        {"ab\xE2\x82", u"ab"},                        // sequence past the end ends the text
        {std::string_view("a\xC3\0\xA9x", 5), u"a"},  // never reads past the terminator
        {"\xC3\x29", u"\u00E9"},                      // following bytes are taken as they come
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
    }
}

TEST(CodePage, WellFormedUtf8) {
    struct Case {
        std::string_view text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"N MSN", true},
        {"N\xC3\xA9MSN", true},               // é
        {"\xE2\x82\xAC", true},               // €
        {"\xF0\x9F\x98\x80", true},           // U+1F600
        {"\xF4\x8F\xBF\xBF", true},           // U+10FFFF
        {std::string_view("a\0b", 3), true},  // a NUL is a character
        {"N\xE9MSN", false},                  // Windows-1252 é
        {"\x80", false},                      // stray continuation byte
        {"\xC3", false},                      // cut short
        {"\xE2\x82", false},
        {"\xC3\x29", false},          // continuation missing
        {"\xC0\xAF", false},          // overlong '/'
        {"\xE0\x80\xAF", false},      // overlong
        {"\xF0\x8F\xBF\xBF", false},  // overlong
        {"\xED\xA0\x80", false},      // a surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false},
        {"\xFF", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(std::string(c.text));
    }
}

TEST(CodePage, HostNames) {
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9"), "Caf\xC3\xA9");
    EXPECT_EQ(Utf8ToCp1252("Caf\xC3\xA9"), "Caf\xE9");
}

}  // namespace
}  // namespace kel::platform
