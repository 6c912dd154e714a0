// The shell's rules that need no window: the hot-key table, the pen's hold, the command file's
// lines, module-name tails, the size corrections and the command bar's strip.
#include <gtest/gtest.h>

#include "shell_ppc/command_file.h"
#include "shell_ppc/hot_key_actions.h"
#include "shell_ppc/module_name_tail.h"
#include "shell_ppc/pen_tracker.h"
#include "shell_ppc/view_metrics.h"
#include "toolkit/screen/key_record.h"

namespace kel::shell {
namespace {

TEST(HotKeyActions, TableAndNames) {
    EXPECT_EQ(HotKeyActionCount(), 36);
    EXPECT_EQ(HotKeyActionCommand(1), 2130);
    EXPECT_EQ(HotKeyActionCommand(35), 2832);
    EXPECT_EQ(HotKeyActionName(34), u"Toggle Full Screen");
    EXPECT_EQ(HotKeyActionNameForCommand(2889), u"Atlas to Jerusalem");
    // A command outside the table gives "undefined", while an index outside it gives an empty
    // name, as the last line checks.
    EXPECT_EQ(HotKeyActionNameForCommand(4242), u"undefined");
    // Indexes run from 0 to 35, so 36 is the first one past the end; it yields command 0.
    EXPECT_EQ(HotKeyActionCommand(36), 0);
    EXPECT_EQ(HotKeyActionName(-1), u"");
}

TEST(PenTracker, HoldOnlyAfterMoreThanHalfASecondWithinTwoPixels) {
    PenTracker pen;
    pen.Down(100, 100, 1000, true);
    EXPECT_FALSE(pen.HoldDue(1500));  // exactly 500 ms is not yet a hold
    EXPECT_TRUE(pen.HoldDue(1501));
    pen.Move(103, 100);  // strayed 3 pixels
    EXPECT_FALSE(pen.HoldDue(1600));
    // Both axes are off by 2, a straight-line distance of about 2.8, so a limit of 2 on that
    // distance would fail here.
    pen.Move(102, 98);  // back within 2: only the last point counts
    EXPECT_TRUE(pen.HoldDue(1600));
    pen.Up();
    EXPECT_FALSE(pen.HoldDue(2000));
    // 2000 ms is far beyond the hold time, so only the false flag can keep the hold from coming
    // due.
    pen.Down(10, 10, 0, false);  // a point a panel took for its own gesture
    EXPECT_FALSE(pen.HoldDue(2000));
}

TEST(PenTracker, TickWrapsLikeTheDeviceCounter) {
    PenTracker pen;
    // Unsigned 32-bit subtraction carries across the wrap: 0x200 - 0xFFFFFF00 = 0x300, or 768 ms,
    // which is over 500.
    pen.Down(5, 5, 0xFFFFFF00u, true);
    EXPECT_TRUE(pen.HoldDue(0x200));
}

TEST(NavigationKeys, ArrowsActionAndReturn) {
    NavigationKeys keys(NavigationKeys::ReturnKey::kAfterActionKey);
    EXPECT_EQ(keys.Translate(37), 4099);
    EXPECT_EQ(keys.Translate(38), 4097);
    EXPECT_EQ(keys.Translate(39), 4100);
    EXPECT_EQ(keys.Translate(40), 4098);
    // The order of these calls matters, since the object keeps state: 13 passes through unchanged
    // until 134 has been seen, then turns into 4101 once and is plain 13 again.
    EXPECT_EQ(keys.Translate(13), 13);
    EXPECT_EQ(keys.Translate(134), 134);
    EXPECT_EQ(keys.Translate(13), 4101);
    EXPECT_EQ(keys.Translate(13), 13);
}

TEST(CommandFile, SeparatorsRunTheSameLines) {
    const std::vector<std::string> expected = {"set a 1", "menu delete", "key x y"};
    // Blank lines vanish, any run of CR and LF counts as one break, and a last line needs no
    // terminator.
    for (const std::string_view text : {"set a 1\nmenu delete\nkey x y", "set a 1\r\nmenu delete\r\nkey x y\r\n",
                                        "\n\nset a 1\n\n\r\nmenu delete\r\r\nkey x y\n\n"}) {
        EXPECT_EQ(SplitCommandFileText(text), expected) << text;
    }
    EXPECT_TRUE(SplitCommandFileText("").empty());
    EXPECT_TRUE(SplitCommandFileText("\r\n\r\n").empty());
}

struct TailCase {
    const char* name;
    const char* base;
    char separator;
    std::array<std::uint16_t, 3> verse;
};

TEST(ModuleNameTail, TailsAndVerses) {
    // A missing or zero number becomes 1, and a book out of range becomes 1 while its chapter and
    // verse are kept, as in 99999999.7.7 giving 1, 7, 7.
    const TailCase cases[] = {
        {"KJV#40.1.1", "KJV", '#', {40, 1, 1}},
        {"KJV#43.3.16", "KJV", '#', {43, 3, 16}},
        {"KJV#85.1.1", "KJV", '#', {1, 1, 1}},  // past the last book
        {"KJV#1.2.3", "KJV", '#', {1, 2, 3}},   // book 1 stays the default
        {"KJV#40", "KJV", '#', {40, 1, 1}},     // only the book
        {"KJV#40.0.5", "KJV", '#', {40, 1, 5}},
        {"KJV#40:2", "KJV", '#', {40, 2, 1}},
        {"KJV#99999999.7.7", "KJV", '#', {1, 7, 7}},
        {"A@B#19.23.1", "A@B", '#', {19, 23, 1}},  // the last separator counts
        {"Dict@grace", "Dict", '@', {1, 1, 1}},
        {"WEB", "WEB", '\0', {1, 1, 1}},
    };
    for (const TailCase& c : cases) {
        const ModuleNameTail split = SplitModuleName(c.name);
        EXPECT_EQ(split.base, c.base) << c.name;
        EXPECT_EQ(split.separator, c.separator) << c.name;
        // Only '#' tails are read as verses, so the verse in the '@' and '\0' rows is filler that
        // is not compared.
        if (c.separator == '#') {
            EXPECT_EQ(VerseOfTail(split.tail), c.verse) << c.name;
        }
    }
}

TEST(ViewMetrics, SizeCorrectionsAbove96Dpi) {
    EXPECT_EQ(CorrectedViewHeight(192, 480, 562), 536);
    EXPECT_EQ(CorrectedViewHeight(192, 640, 402), 376);
    // From here each call misses one condition: the height belongs to the other width, the dpi is
    // not above 96, or the height is neither 402 nor 562.
    EXPECT_EQ(CorrectedViewHeight(192, 640, 562), 562);
    EXPECT_EQ(CorrectedViewHeight(192, 480, 402), 402);
    EXPECT_EQ(CorrectedViewHeight(96, 480, 562), 562);
    EXPECT_EQ(CorrectedViewHeight(192, 480, 600), 600);
}

TEST(ViewMetrics, CommandStripWidth) {
    // Nine buttons: 9 * 12 = 108 for the images plus 9 * 12 * 6 = 648 for the gap. Six buttons use
    // the factor 5: 72 + 360 = 432.
    EXPECT_EQ(CommandStripWidth(9, 12), 756);
    EXPECT_EQ(CommandStripWidth(6, 12), 432);
    EXPECT_EQ(CommandStripWidth(7, 12), 12 * 7 + 7 * 12 * 6);
    EXPECT_EQ(CommandStripWidth(0, 12), 0);
}

}  // namespace
}  // namespace kel::shell
