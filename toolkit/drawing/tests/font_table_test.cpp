/*
 * Checks how face names are turned into installed font families, how a requested height becomes a
 * font, and how text styles compare and record changes. The FontTable tests use the real fonts of
 * the machine through Qt, so they depend on what is installed there. The TextStyle test works on
 * values alone and is one long sequence, in which the steps on a and b build on those before.
 */
#include "toolkit/drawing/font_table.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <QString>

#include "toolkit/drawing/text_style.h"

namespace kel {
namespace {

TEST(FontTable, EachFaceHasItsFamily) {
    struct Case {
        std::string_view face;
        std::string_view family;
    };
    // Several spellings share a family: "GreekFont" is matched by its beginning, while "sp" is
    // shorter than three characters and gets the same family as the empty name.
    const Case cases[] = {
        {"Arial", "Liberation Sans"},
        {"arial", "Liberation Sans"},  // names are compared without regard to case
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        {"Tahoma", "DejaVu Sans"},
        {"USAMA NASKH", "DejaVu Sans"},
        {"Greek", "DejaVu Serif"},
        {"spGreek", "DejaVu Serif"},
        {"ezGreek", "DejaVu Serif"},
        {"GreekFont", "DejaVu Serif"},  // the first three characters decide
        {"Hebrew", "Ezra SIL"},
        {"spHebrew", "Ezra SIL"},
        {"ezHebrew", "Ezra SIL"},
        {"spTrans", "Gentium Basic"},
        {"mingliu", "WenQuanYi Micro Hei"},
        {"MingLiU", "WenQuanYi Micro Hei"},
        {"NSimSun", "WenQuanYi Micro Hei"},
        {"SimSun", "WenQuanYi Micro Hei"},
        {"Angsana New", "Liberation Sans"},
        {"", "Liberation Sans"},
        {"sp", "Liberation Sans"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FontTable::FamilyFor(c.face), c.family) << c.face;
    }
}

// Every family the table names, and every stand-in, is installed (scripts/deps installs them).
TEST(FontTable, EveryFamilyIsInstalled) {
    const QStringList installed = QFontDatabase::families();
    for (const std::string_view face :
         {"Arial", "Times New Roman", "Courier New", "Tahoma", "Greek", "Hebrew", "spTrans", "mingliu"}) {
        // The data goes with its length, so the conversion does not rely on a terminating zero.
        const QString family = QString::fromLatin1(FontTable::FamilyFor(face).data(),
                                                   static_cast<qsizetype>(FontTable::FamilyFor(face).size()));
        EXPECT_TRUE(installed.contains(family)) << face;
    }
    for (const std::string_view family : FontTable::StandInFamilies()) {
        EXPECT_TRUE(installed.contains(QString::fromLatin1(family.data(), static_cast<qsizetype>(family.size()))))
            << family;
    }
}

// A font is as high as the devices made it: its cell (ascent and descent) is the height asked
// for, so that Arial's metric twin lays lines out as Arial did.
TEST(FontTable, FontsAreMadeByTheHeightOfTheirCell) {
    FontTable table;
    for (const std::string_view face : {"Arial", "Tahoma", "Greek", "Hebrew", "mingliu"}) {
        for (const int height : {12, 16, 32}) {
            const QFont font = table.MakeFont({face, height, false, false, 0});
            const QFontMetrics metrics(font);
            // A pixel size is a whole number and the metrics are rounded, so the cell may miss the
            // height asked for by one pixel.
            EXPECT_NEAR(metrics.ascent() + metrics.descent(), height, 1) << face << " " << height;
        }
    }
    // A negative height asks for the em size instead of the cell: -20 gives a pixel size of
    // exactly 20.
    const QFont em = table.MakeFont({"Arial", -20, true, true, 0});
    EXPECT_EQ(em.pixelSize(), 20);
    EXPECT_EQ(em.weight(), QFont::Bold);
    EXPECT_TRUE(em.italic());
    // A huge height is held at kMaxPixelSize instead of being passed on to Qt.
    EXPECT_EQ(table.MakeFont({"Arial", 1 << 30, false, false, 0}).pixelSize(), FontTable::kMaxPixelSize);
    // The strategy is a set of bits, so the one of interest is masked out before comparing.
    EXPECT_EQ(table.MakeFont({"Arial", 10, false, false, 3}).styleStrategy() & QFont::NoAntialias,
              QFont::NoAntialias);
}

TEST(TextStyle, StylesAreEqualByWhatTheyDrawWith) {
    TextStyle a;
    TextStyle b;
    EXPECT_TRUE(TextStyle::StyleEquals(a, b));
    a.SetFaceName("Arial");
    EXPECT_FALSE(a.Equals(b));
    b.SetFaceName("Arial");
    // Colours count only where a style has its own.
    a.SetNoForeground(true);
    EXPECT_TRUE(a.Equals(b));
    // Setting a colour makes the foreground count again, so the two styles differ until b gets the
    // same one.
    a.SetForeground(0x123456);
    EXPECT_FALSE(a.Equals(b));
    b.SetForeground(0x123456);
    EXPECT_TRUE(a.Equals(b));
    a.SetBackground(1);
    EXPECT_FALSE(a.Equals(b));
    // Background 1 is still different from b's, but marked as not the style's own it drops out of
    // the comparison.
    a.SetNoBackground(true);
    EXPECT_TRUE(a.Equals(b));
    a.SetFlags(TextStyle::kBold);
    EXPECT_FALSE(a.Equals(b));

    TextStyle c;
    // Marks are cleared first so that IsChanged answers for the SetSize calls below and nothing
    // earlier.
    c.ClearChangeMarks();
    c.SetSize(0);  // the same size: nothing changed
    EXPECT_FALSE(c.IsChanged());
    c.SetSize(12);
    EXPECT_TRUE(c.IsChanged());
    EXPECT_TRUE(c.SizeChanged());
    EXPECT_FALSE(c.FaceChanged());
    c.SetFaceName(std::string(200, 'x'));
    // The 200 characters are cut to the limit, not refused.
    EXPECT_EQ(c.FaceName().size(), TextStyle::kMaxFaceName);
    EXPECT_EQ(c.FirstFaceChar(), 'x');
    // The view is five characters long with a zero in the middle; the name ends at that zero.
    c.SetFaceName(std::string_view("ab\0cd", 5));
    EXPECT_EQ(c.FaceName(), "ab");
    // An empty name has a first character to ask for as well: it is zero.
    EXPECT_EQ(TextStyle().FirstFaceChar(), '\0');
    EXPECT_EQ(TextStyle().GetForeground(), TextStyle::kInitialForeground);
}

}  // namespace
}  // namespace kel
