/*
 * Checks Arabic shaping from single characters up to whole strings. Strings go into ShapeArabic in
 * logical order, as read, and come out in visual order, left to right, with letters replaced by
 * their presentation forms. The classes tested first explain the shaping cases: a letter's form
 * depends on how its neighbours join, and a mark between two letters does not break their join.
 */
#include "content/script/arabic_shaping.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

constexpr char16_t kAlef = 0x0627;
constexpr char16_t kBeh = 0x0628;
constexpr char16_t kLam = 0x0644;
constexpr char16_t kHeh = 0x0647;
constexpr char16_t kWaw = 0x0648;
constexpr char16_t kFatha = 0x064E;
constexpr char16_t kShadda = 0x0651;
constexpr char16_t kSukun = 0x0652;
constexpr char16_t kDaggerAlef = 0x0670;

TEST(ArabicClasses, MarksAndJoiningClasses) {
    // These are the ends of the runs of marks, and the next string holds code points just outside
    // them, so a range bound moved by one fails here.
    const std::u16string_view harakat =
        u"\u0610\u0615\u064B\u0658\u0670\u06D6\u06DC\u06DF\u06E4\u06E7\u06E8\u06EA\u06ED\uFE7E";
    for (const char16_t c : harakat) {
        EXPECT_TRUE(IsHaraka(c)) << std::hex << static_cast<int>(c);
        EXPECT_TRUE(IsZeroWidthCharacter(c)) << std::hex << static_cast<int>(c);
    }
    const std::u16string_view others = u"\u060F\u0616\u064A\u0659\u06DD\u06E9\u06EE\uFE7D";
    for (const char16_t c : others) {
        EXPECT_FALSE(IsHaraka(c)) << std::hex << static_cast<int>(c);
    }
    // Zero width is wider than haraka: RemoveHarakat keeps U+200B.
    EXPECT_TRUE(IsZeroWidthCharacter(0x200B));
    EXPECT_FALSE(IsZeroWidthCharacter(u' '));
    EXPECT_FALSE(IsZeroWidthCharacter(kAlef));

    // Forward means a link to the letter before in logical order, backward a link to the letter
    // after: alef, which joins just the letter before it, is forward alone. Fatha has all three
    // flags false because a mark neither joins nor breaks a join, so nonJoining is not the
    // negation of the other two.
    struct Case {
        char16_t c;
        bool backward;
        bool forward;
        bool nonJoining;
    };
    const Case cases[] = {
        {kBeh, true, true, false},     {kAlef, false, true, false},   {0x0640, true, true, false},
        {0x200D, true, true, false},   // join-causing, though outside the Arabic block
        {0x0710, false, true, false},  // a Syriac letter
        {kFatha, false, false, false}, {0xFE7E, false, false, false}, {0x0621, false, false, true},
        {0x0674, false, false, true},  {0x06DD, false, false, true},  {0x0660, false, false, true},
        {0x0600, false, false, true},  {u'a', false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(JoinsBackward(c.c), c.backward) << std::hex << static_cast<int>(c.c);
        EXPECT_EQ(JoinsForward(c.c), c.forward) << std::hex << static_cast<int>(c.c);
        EXPECT_EQ(IsNonJoining(c.c), c.nonJoining) << std::hex << static_cast<int>(c.c);
    }
}

// The two joining tables hold 65 letters each and do not overlap.
TEST(ArabicClasses, JoiningTablesHold65LettersEach) {
    int rightJoining = 0;
    int dualJoining = 0;
    for (char16_t c = 0x0600; c < 0x0800; ++c) {
        if (c == 0x0640) {
            continue;  // tatweel joins both ways without being a letter
        }
        // Counts characters that join on one side. The check below rules out joining backward
        // alone, so the next line counts those that join on both sides.
        rightJoining += JoinsForward(c) && !JoinsBackward(c);
        dualJoining += JoinsBackward(c);
        EXPECT_FALSE(JoinsBackward(c) && !JoinsForward(c)) << std::hex << static_cast<int>(c);
    }
    EXPECT_EQ(rightJoining, 65);
    EXPECT_EQ(dualJoining, 65);
}

struct ShapeCase {
    const char* name;
    std::u16string logical;
    std::u16string visual;
};

TEST(ShapeArabic, HandCheckedStrings) {
    // In "lam-alef after beh" the pair fuses into the final ligature FEFC because beh joins it,
    // beh takes its initial form FE91, and the reversal puts beh last. Marks stay behind their
    // base and digit runs keep their order through that reversal. The Allah ligature needs an alef
    // not joined to the letter before: waw does not join onward, so wallah gets it, while in
    // billah the alef is tied to beh.
    const ShapeCase cases[] = {
        {"lam-alef", {kLam, kAlef}, {0xFEFB}},
        {"lam-alef after beh", {kBeh, kLam, kAlef}, {0xFEFC, 0xFE91}},
        {"lam-alef with hamza above", {kLam, 0x0623}, {0xFEF7}},
        {"haraka on the lam", {kLam, kFatha, kAlef}, {0xFEFB, kFatha}},
        {"haraka on the alef", {kLam, kAlef, kFatha}, {0xFEFB, kFatha}},
        {"beh alef beh", {kBeh, kAlef, kBeh}, {0xFE8F, 0xFE8E, 0xFE91}},
        {"medial beh", {kBeh, kBeh, kBeh}, {0xFE90, 0xFE92, 0xFE91}},
        {"digits stay in order",
         {u'1', u'2', u' ', kBeh, kAlef, kBeh},
         {0xFE8F, 0xFE8E, 0xFE91, u' ', u'1', u'2'}},
        {"digits inside",
         {kBeh, u' ', u'2', u'0', u'2', u'4', u' ', kBeh},
         {0xFE8F, u' ', u'2', u'0', u'2', u'4', u' ', 0xFE8F}},
        {"leading blanks stay first", {u' ', u' ', kBeh, kBeh}, {u' ', u' ', 0xFE90, 0xFE91}},
        {"brackets are mirrored",
         {u'(', kBeh, u')', u'<', u'[', 0x00AB},
         {0x00BB, u']', u'>', u'(', 0xFE8F, u')'}},
        {"sukun", {kBeh, kSukun}, {0xFE8F, 0xFE7E}},
        {"hamza", {0x0621}, {0xFE80}},
        {"a missing form", {0x0649, kBeh}, {0xFE90, 0x0649}},  // alef maksura has no initial form
        {"tatweel joins", {kBeh, 0x0640}, {0x0640, 0xFE91}},
        {"zero width joiner joins", {kBeh, 0x200D}, {0x200D, 0xFE91}},
        {"Allah", {kAlef, kLam, kLam, kHeh}, {0xFDF2}},
        {"Allah with its marks",
         {kAlef, kLam, kLam, kShadda, kDaggerAlef, kHeh},
         {0xFDF2, kShadda, kDaggerAlef}},
        {"wallah", {kWaw, kAlef, kLam, kLam, kHeh}, {0xFDF2, 0xFEED}},
        // Without the alef the ligature would draw one that is not there.
        {"lillah", {kLam, kLam, kHeh}, {0xFEEA, 0xFEE0, 0xFEDF}},
        {"billah", {kBeh, kAlef, kLam, kLam, kHeh}, {0xFEEA, 0xFEE0, 0xFEDF, 0xFE8E, 0xFE91}},
        {"empty", {}, {}},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(ShapeArabic(c.logical), c.visual) << c.name;
    }
}

TEST(ShapeIfArabic, OnlyTextWithArabicIsShaped) {
    // Without Arabic letters even the brackets stay unmirrored.
    EXPECT_EQ(ShapeIfArabic(u"abc (x) 12"), u"abc (x) 12");
    EXPECT_EQ(ShapeIfArabic(std::u16string{kBeh, u' ', u'a', u'b'}),
              (std::u16string{u'b', u'a', u' ', 0xFE8F}));  // the whole run is reversed
}

TEST(RemoveHarakat, DropsTheMarksOnly) {
    // U+FE7E goes too, being the form in which ShapeArabic writes a sukun.
    EXPECT_EQ(RemoveHarakat(std::u16string{kBeh, kFatha, kAlef, 0xFE7E, 0x200B, u'x'}),
              (std::u16string{kBeh, kAlef, 0x200B, u'x'}));
    EXPECT_EQ(RemoveHarakat(u""), u"");
}

}  // namespace
}  // namespace kel
