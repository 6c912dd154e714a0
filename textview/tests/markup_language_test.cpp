/*
 * Checks how markup tag names turn into link kinds, open-tag kinds, font tags, block-tag answers
 * and style names. Tests call the lookup functions with literal names and compare the answers,
 * sharing no state with one another. Names are largely matched by prefix, so many cases set a name
 * beside a longer or shorter neighbour to show which entry must be tried first.
 */
#include "textview/markup_language.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(MarkupLanguageTest, LinkKindsByPrefixInTableOrder) {
    struct Case {
        const char* name;
        std::int32_t kind;
        const char* style;
    };
    // The longer prefix has to win: "xmmx" gives 29 through "xmm", although "xm" (11) also begins
    // it. "xcm" is too short for "xcmd" and falls back to "xc", kind 8.
    for (const Case& c : {Case{"xmm", 29, "xmm"}, Case{"xmmx", 29, "xmm"}, Case{"xm", 11, "xm"},
                          Case{"xcmd", 17, "xcmd"}, Case{"xc", 8, "xc"}, Case{"xcm", 8, "xc"},
                          Case{"xhs", 2, "xhs"}, Case{"xhsq", 2, "xhs"}, Case{"xurl", 28, "xurl"},
                          Case{"xrco", 30, "xrco"}, Case{"xb", 1, "xb"}, Case{"xs", 3, "xs"},
                          Case{"xn", 0, "xn"}, Case{"xg", 5, "xg"}, Case{"xh", 6, "xh"},
                          Case{"xf", 16, "xf"}, Case{"xa", 21, "xa"}}) {
        const auto tag = FindLinkTag(c.name);
        // Stops the test before an empty optional is dereferenced below.
        ASSERT_TRUE(tag.has_value()) << c.name;
        EXPECT_EQ(tag->kind, c.kind) << c.name;
        EXPECT_EQ(tag->styleName, c.style) << c.name;
    }
    // A bare "x" names no link, and case counts: "xs" is found, "Xs" is not.
    EXPECT_FALSE(FindLinkTag("x").has_value());
    EXPECT_FALSE(FindLinkTag("Xs").has_value());
}

TEST(MarkupLanguageTest, OpenTagsAreRecognisedInOrder) {
    struct Case {
        const char* name;
        OpenTagKind kind;
    };
    // "fcn" must be tried before "fc", and "ch" and "cmd" before "c". "h" does not work as a
    // prefix: "hx" is kOther, while "px" is still a paragraph.
    for (const Case& c : {Case{"", OpenTagKind::kIgnored}, Case{"a", OpenTagKind::kIgnored},
                          Case{"ab", OpenTagKind::kOther}, Case{"br", OpenTagKind::kBreak},
                          Case{"pnote", OpenTagKind::kNote}, Case{"pnotes", OpenTagKind::kNote},
                          Case{"px", OpenTagKind::kParagraph}, Case{"p", OpenTagKind::kParagraph},
                          Case{"h", OpenTagKind::kHeading}, Case{"hx", OpenTagKind::kOther},
                          Case{"hr", OpenTagKind::kRule}, Case{"hidden", OpenTagKind::kHidden},
                          Case{"v43.1.1", OpenTagKind::kVerse}, Case{"ch", OpenTagKind::kChapter},
                          Case{"cmd", OpenTagKind::kCommand}, Case{"c", OpenTagKind::kCentre},
                          Case{"fcn", OpenTagKind::kFont}, Case{"fc", OpenTagKind::kTextColour},
                          Case{"frx", OpenTagKind::kFont}, Case{"xs", OpenTagKind::kLink},
                          Case{"jpg", OpenTagKind::kPicture}, Case{"bih", OpenTagKind::kHotSpot},
                          Case{"bc", OpenTagKind::kBackColour}, Case{"icn", OpenTagKind::kIcon},
                          Case{"li", OpenTagKind::kListItem}, Case{"ww", OpenTagKind::kListStep},
                          Case{"NW", OpenTagKind::kNoWordCount}, Case{"nw", OpenTagKind::kOther},
                          Case{"rtl", OpenTagKind::kRightToLeft}, Case{"trow", OpenTagKind::kTableRow},
                          Case{"tcell", OpenTagKind::kTableCell}, Case{"button", OpenTagKind::kButton},
                          Case{"nowrap", OpenTagKind::kNoWrap}, Case{"dnt", OpenTagKind::kIndent}}) {
        EXPECT_EQ(ClassifyOpenTag(c.name), c.kind) << c.name;
    }
}

TEST(MarkupLanguageTest, DefaultFontTagsByScript) {
    EXPECT_EQ(DefaultFontTag(3), "fg");
    EXPECT_EQ(DefaultFontTag(4), "fh");
    EXPECT_EQ(DefaultFontTag(5), "fcn");
    EXPECT_EQ(DefaultFontTag(6), "ft");
    EXPECT_EQ(DefaultFontTag(7), "fru");
    EXPECT_EQ(DefaultFontTag(10), "fa");
    // Scripts without a font tag of their own, here 0, 8 and 11, get "fr".
    EXPECT_EQ(DefaultFontTag(0), "fr");
    EXPECT_EQ(DefaultFontTag(8), "fr");
    EXPECT_EQ(DefaultFontTag(11), "fr");
}

TEST(MarkupLanguageTest, BlockTags) {
    bool brk = false;
    EXPECT_TRUE(IsBlockTag("pnote", 0, &brk, false));  // a prefix without a length
    EXPECT_FALSE(brk);
    EXPECT_FALSE(IsBlockTag("pnote", 5, &brk, false));
    EXPECT_TRUE(IsBlockTag("/trow", 5, &brk, false));
    EXPECT_TRUE(brk);
    // Reset by hand, since the call above left it true and the next check must show that "li" does
    // not set it.
    brk = false;
    EXPECT_TRUE(IsBlockTag("li", 2, &brk, false));
    EXPECT_FALSE(brk);  // "li" breaks nothing
    EXPECT_FALSE(IsBlockTag("ch", 2, &brk, false));
    EXPECT_FALSE(IsBlockTag("a", 1, &brk, false));
    // The last argument alone turns "a" into a block tag; "xs" stays out even with it.
    EXPECT_TRUE(IsBlockTag("a", 1, &brk, true));
    EXPECT_FALSE(IsBlockTag("xs", 0, &brk, true));
}

TEST(MarkupLanguageTest, LinkStyleNames) {
    EXPECT_EQ(LinkStyleName(16), "xf");
    EXPECT_EQ(LinkStyleName(12), "");
    // Not a plain inverse of FindLinkTag: "xs" is found as kind 3, yet kind 4 is also named "xs".
    // Numbers outside the table give an empty name.
    EXPECT_EQ(LinkStyleName(4), "xs");
    EXPECT_EQ(LinkStyleName(30), "xrco");
    EXPECT_EQ(LinkStyleName(31), "");
    EXPECT_EQ(LinkStyleName(-1), "");
}

}  // namespace
}  // namespace kel
