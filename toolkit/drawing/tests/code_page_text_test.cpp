#include "toolkit/drawing/code_page_text.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(ChineseToUtf16, BothCodePagesAndTheirFaults) {
    struct Case {
        ChineseCodePage codePage;
        std::string_view text;
        std::u16string_view unicode;
    };
    const Case cases[] = {
        {ChineseCodePage::k936, "\xCC\xAB\xB3\xF5 ab", u"太初 ab"},
        {ChineseCodePage::k950, "\xA4\xD3\xAA\xEC\xA6\xB3\xB9\x44", u"太初有道"},
        {ChineseCodePage::k936, "", u""},
        // A lead byte at the very end has nothing to go with: it is dropped.
        {ChineseCodePage::k936, "a\xCC", u"a"},
        // A byte the code page does not define becomes U+FFFD, and the text goes on.
        {ChineseCodePage::k950, "a\xFF" "b", u"a\uFFFD" "b"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChineseToUtf16(c.codePage, c.text), c.unicode) << c.text;
    }
    // Longer than one conversion buffer.
    std::string many;
    for (int i = 0; i < 300; ++i) {
        many += "\xB5\xC0";
    }
    EXPECT_EQ(ChineseToUtf16(ChineseCodePage::k936, many), std::u16string(300, u'道'));
}

}  // namespace
}  // namespace kel
