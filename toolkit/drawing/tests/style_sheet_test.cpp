/*
 * Checks how text styles combine and how a style sheet turns tag names into pushes and pops on a
 * text renderer. The style tests use bare TextStyle objects. Most sheet tests share a fixture and
 * call BeginPage first, which makes the default renderer current with the main style. They then
 * read the outcome from the renderer's current style, the flag filled in by reference and the
 * number of saved levels.
 */
#include "toolkit/drawing/style_sheet.h"

#include <gtest/gtest.h>

#include <memory>

#include "store/color_table.h"
#include "toolkit/testing/fixed_advance_text_renderer.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

TEST(TextStyleTest, AssignKeepsTheHeightAndFaceASourceDoesNotHave) {
    TextStyle target;
    target.SetSize(20);
    target.SetFaceName("Tahoma");
    target.SetForeground(5);
    // Clears the marks left by the setters above, so the checks below see only what Assign itself
    // marks.
    target.ClearChangeMarks();
    TextStyle source;  // height 0, no face, no colours of its own
    source.SetFlags(TextStyle::kItalic);
    target.Assign(source);
    EXPECT_EQ(target.GetSize(), 20u);
    EXPECT_EQ(target.FaceName(), "Tahoma");
    EXPECT_EQ(target.GetFlags(), TextStyle::kItalic);
    // The colours come over with their marks: the source has none of its own.
    EXPECT_TRUE(target.IsForegroundDefault());
    EXPECT_TRUE(target.IsChanged());
    EXPECT_FALSE(target.SizeChanged());
    EXPECT_FALSE(target.FaceChanged());
}

TEST(TextStyleTest, MergeOrsTheFlagsAndTakesOnlyColoursOfTheSourcesOwn) {
    TextStyle bold;
    bold.SetAll(TextStyle::kBold, "Tahoma", 16, 0x112233, 0x445566, false, false);
    TextStyle italic;
    italic.SetAll(TextStyle::kItalic, nullptr, 0, 1, 2, true, true);  // app colours
    // The null face and height 0 leave the target's own in place, and the two true arguments mark
    // the source's colours 1 and 2 as not its own, so they are passed over. The flags combine as 4
    // | 2 = 6.
    bold.Merge(italic);
    EXPECT_EQ(bold.GetFlags(), 6u);
    EXPECT_EQ(bold.GetForeground(), 0x112233u);
    EXPECT_EQ(bold.GetBackground(), 0x445566u);
    EXPECT_EQ(bold.GetSize(), 16u);
    EXPECT_EQ(bold.FaceName(), "Tahoma");

    TextStyle red;
    red.SetForeground(0x0000FF);
    // Only the foreground was set on the source, so the background must survive the merge.
    bold.Merge(red);
    EXPECT_EQ(bold.GetForeground(), 0x0000FFu);
    EXPECT_EQ(bold.GetBackground(), 0x445566u);
}

TEST(TextStyleTest, ChangeMarksOfTheSizeAndFlagSetters) {
    TextStyle style;
    style.SetSize(12);
    style.ClearChangeMarks();
    style.SetSize(12);
    EXPECT_FALSE(style.IsChanged());
    // Unlike SetSize, which ignores an equal value, SetFlags marks a change even when the flags
    // stay the same.
    style.SetFlags(style.GetFlags());
    EXPECT_TRUE(style.IsChanged());
}

TEST(TextStyleTest, ColoursWithoutTheirMarkDoNotCount) {
    TextStyle a;
    TextStyle b;
    a.SetAll(0, "x", 10, 1, 7, true, true);
    b.SetAll(0, "x", 10, 2, 8, true, true);
    EXPECT_TRUE(TextStyle::StyleEquals(a, b));
    // The value 2 was already given to b, so what differs now is that the colour counts as its
    // own.
    b.SetForeground(2);
    EXPECT_FALSE(a.Equals(b));
}

class StyleSheetTest : public ::testing::Test {
protected:
    StyleSheetTest() {
        sheet.SetDefaultRenderer(&renderer);
        sheet.BaseStyle().SetAll(0, "Tahoma", 16, 0, 0xFFFFFF, false, false);
    }

    // The toolkit comes first because the renderer and the sheet are built from its app. The sheet
    // is declared last and so is destroyed before the renderer it points to.
    TestToolkit toolkit;
    FixedAdvanceTextRenderer renderer{toolkit.app, 5, 12};
    StyleSheet sheet{toolkit.app};
};

TEST_F(StyleSheetTest, DefaultStylesAndFlags) {
    const ColorTable& colours = toolkit.host.colours;
    sheet.BeginPage();
    struct Case {
        const char* name;
        std::uint32_t flags;
        std::uint8_t flag;
    };
    for (const Case& c : {Case{"b", 4, 0}, Case{"i", 2, 0}, Case{"h", 4, 1}, Case{"v", 0, 1},
                          Case{"j", 0, 0}, Case{"fr", 0, 0}, Case{"fcn", 0, 0},
                          Case{"HighlightingUnderline", 8, 0}, Case{"xs", 8, 1},
                          Case{"xrco", 8, 1}}) {
        const TextStyle* style = sheet.FindStyle(c.name);
        ASSERT_NE(style, nullptr) << c.name;
        EXPECT_EQ(style->GetFlags(), c.flags) << c.name;
        // Starts at a value no case expects, so a push that failed to write the flag would show.
        std::uint8_t flag = 9;
        sheet.PushStyle(c.name, flag);
        EXPECT_EQ(flag, c.flag) << c.name;
        // Undoes the push at once, so the ten cases do not pile up saved levels.
        sheet.PopStyle(c.name, flag);
    }
    const TextStyle* bold = sheet.FindStyle("b");
    EXPECT_EQ(bold->GetForeground(), colours.Black());
    EXPECT_TRUE(bold->IsForegroundDefault());
    EXPECT_TRUE(bold->IsBackgroundDefault());
    EXPECT_EQ(sheet.FindStyle("zz"), nullptr);
    EXPECT_EQ(sheet.FindStyle("B"), nullptr);  // names are case-sensitive
}

TEST_F(StyleSheetTest, BeginPageTakesTheMainStyle) {
    // Size 18 differs from the base style's 16, which shows that the page starts from "fr" and not
    // from the base style.
    sheet.FindStyle("fr")->SetAll(0, "Tahoma", 18, 0x10, 0x20, false, false);
    EXPECT_EQ(sheet.BeginPage(), &renderer);
    EXPECT_EQ(renderer.CurrentStyle().GetSize(), 18u);
    EXPECT_FALSE(renderer.CurrentStyle().IsChanged());
    EXPECT_EQ(sheet.CurrentRenderer(), &renderer);
}

TEST_F(StyleSheetTest, SevenNestedBoldTagsDropTheOldestLevel) {
    sheet.BeginPage();
    // A size other than the base style's 16, so the last check can tell the base style from a
    // restored level.
    renderer.CurrentStyle().SetSize(10);
    std::uint8_t flag = 1;
    for (int i = 0; i < 7; ++i) {
        sheet.PushStyle("b", flag);
        // The depth stops at the limit: the seventh push has i + 1 = 7 but still leaves 6 levels.
        EXPECT_EQ(sheet.Depth(), std::min(i + 1, StyleSheet::kMaxLevels));
    }
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(renderer.CurrentStyle().GetFlags(), TextStyle::kBold);
    for (int i = 0; i < 6; ++i) {
        sheet.PopStyle("b", flag);
    }
    EXPECT_EQ(sheet.Depth(), 0);
    // The level saved by the first push (plain) was dropped: the sixth pop restores a bold one.
    EXPECT_EQ(renderer.CurrentStyle().GetFlags(), TextStyle::kBold);
    sheet.PopStyle("b", flag);  // the seventh: the base style in the default renderer
    EXPECT_EQ(renderer.CurrentStyle().GetFlags(), 0u);
    EXPECT_EQ(renderer.CurrentStyle().GetSize(), 16u);
}

TEST_F(StyleSheetTest, AnUnknownNameChangesNothing) {
    sheet.BeginPage();
    // BeginPage may have selected fonts already, so the count is compared with this one and not
    // with zero.
    const int selected = renderer.fontsSelected;
    std::uint8_t flag = 7;
    EXPECT_EQ(sheet.PushStyle("zz", flag), &renderer);
    EXPECT_EQ(sheet.PopStyle("zz", flag), &renderer);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(sheet.Depth(), 0);
    EXPECT_EQ(renderer.fontsSelected, selected);
}

TEST_F(StyleSheetTest, PopRestoresTheLatestLevelWhateverOpenedIt) {
    sheet.BeginPage();
    std::uint8_t flag = 1;
    sheet.PushStyle("i", flag);
    sheet.PushStyle("b", flag);
    EXPECT_EQ(renderer.CurrentStyle().GetFlags(), 6u);
    // The top level holds the style from before the latest push, here italic alone, not the
    // combined style now in use.
    EXPECT_EQ(sheet.TopLevelStyle()->GetFlags(), TextStyle::kItalic);
    sheet.PopStyle("i", flag);  // restores the level "b" saved
    EXPECT_EQ(renderer.CurrentStyle().GetFlags(), TextStyle::kItalic);
}

TEST_F(StyleSheetTest, ASlotsOwnRendererBecomesCurrentAndComesBack) {
    FixedAdvanceTextRenderer greek(toolkit.app, 7, 14);
    // The sheet takes over the style, while the renderer remains a local of this test.
    sheet.AddStyle("fg", 0, std::make_unique<TextStyle>(), &greek);
    sheet.BeginPage();
    std::uint8_t flag = 1;
    EXPECT_EQ(sheet.PushStyle("fg", flag), &greek);
    EXPECT_EQ(greek.fontsSelected, 1);  // a renderer that was not current selects its font
    EXPECT_EQ(sheet.PopStyle("fg", flag), &renderer);
}

TEST_F(StyleSheetTest, SetBackgroundAllReachesEverySavedLevel) {
    sheet.BeginPage();
    std::uint8_t flag = 1;
    sheet.PushStyle("b", flag);
    sheet.PushStyle("i", flag);
    sheet.SetBackgroundAll(0x123456);
    // This brings back a style saved before the background was set, so the new colour can only be
    // there if the saved level was changed too.
    sheet.PopStyle("i", flag);
    EXPECT_EQ(renderer.CurrentStyle().GetBackground(), 0x123456u);
    EXPECT_FALSE(renderer.CurrentStyle().IsBackgroundDefault());
}

TEST(StyleSheetNoRendererTest, PopWithoutLevelsOrDefaultRendererKeepsTheCurrentOne) {
    TestToolkit toolkit;
    // Built without the fixture, so no default renderer is set and there is no current one to
    // return.
    StyleSheet sheet(toolkit.app);
    std::uint8_t flag = 1;
    EXPECT_EQ(sheet.PushStyle("b", flag), nullptr);
    EXPECT_EQ(sheet.PopStyle("b", flag), nullptr);
    EXPECT_EQ(sheet.BeginPage(), nullptr);
}

}  // namespace
}  // namespace kel
