#include "toolkit/controls/button_bar.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "toolkit/controls/spacer_button.h"
#include "toolkit/drawing/icon_bitmaps.h"
#include "toolkit/host/host_services.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/scripted_menu_host.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class CommandLog final : public Listener {
public:
    std::int32_t OnNotify(std::uint16_t code, void* data) override {
        heard.push_back(std::to_string(code) + " " + static_cast<ButtonControl*>(data)->GetHint());
        return 0;
    }
    std::vector<std::string> heard;
};

class ButtonBarTest : public ::testing::Test {
protected:
    ButtonBarTest() { bar.SetBounds(0, 0, 20, 100, true); }

    // A button of width w (and preferred width w) in the group with the index, added to the bar.
    ButtonControl& Button(const std::string& hint, int width, int group = kGroupStart,
                          int index = 1) {
        buttons.push_back(std::make_unique<ButtonControl>(toolkit.app, hint, 100 + buttons.size(),
                                                          width, group, index));
        ButtonControl& button = *buttons.back();
        button.SetPreferredWidth(width);
        button.AddListener(&commands);
        bar.AddButton(&button);
        return button;
    }
    static std::vector<int> Lefts(const std::vector<ButtonControl*>& list) {
        std::vector<int> lefts;
        for (const ButtonControl* b : list) {
            lefts.push_back(b->IsVisible() ? b->Left() : -1);
        }
        return lefts;
    }

    TestToolkit toolkit;
    RecordingGraphicsDevice device{toolkit.app};
    ScriptedMenuHost menus;
    CeHostServices services{nullptr, toolkit.app, &menus};
    CommandLog commands;
    ButtonBar bar{nullptr, toolkit.app};
    std::vector<std::unique_ptr<ButtonControl>> buttons;
};

// A row of width 100 with three 30-pixel buttons puts them at x 0, 30 and 60.
TEST_F(ButtonBarTest, ButtonsThatFitAreLaidOutFromTheStart) {
    ButtonControl& a = Button("a", 30, kGroupStart, 1);
    ButtonControl& b = Button("b", 30, kGroupStart, 2);
    ButtonControl& c = Button("c", 30, kGroupStart, 3);
    bar.LayoutButtons();
    EXPECT_EQ(Lefts({&a, &b, &c}), (std::vector<int>{0, 30, 60}));
    EXPECT_EQ(a.Right(), 30);
    EXPECT_EQ(a.Top(), 0);
    EXPECT_EQ(a.Bottom(), 18);  // the bar's height less its border
    EXPECT_EQ(bar.MoreButton(), nullptr);
    // In order of their indices, whatever the order they came in.
    EXPECT_EQ(bar.ButtonAt(0), &a);
    EXPECT_EQ(bar.ButtonAt(2), &c);
    EXPECT_EQ(bar.ButtonAt(3), nullptr);
}

// A button added twice is held once, so a bar that outlives it keeps no stale entry.
TEST_F(ButtonBarTest, AButtonAddedTwiceIsHeldOnce) {
    ButtonControl& a = Button("a", 30);
    bar.AddButton(&a);
    EXPECT_EQ(bar.ButtonCount(), 1);
    buttons.clear();
    EXPECT_EQ(bar.ButtonCount(), 0);
}

// Four such buttons overflow (120 > 100): at 96 dpi "More" keeps 16 pixels in reserve, so the
// third button, which would end at 90 + 16, is cut; "More" stands at x 60, and its menu lists
// buttons 3 and 4. Choosing one sends its command from that button.
TEST_F(ButtonBarTest, ButtonsThatDoNotFitGoBehindMore) {
    ButtonControl& a = Button("a", 30, kGroupStart, 1);
    ButtonControl& b = Button("b", 30, kGroupStart, 2);
    ButtonControl& c = Button("c", 30, kGroupStart, 3);
    ButtonControl& d = Button("d", 30, kGroupStart, 4);
    bar.LayoutButtons();
    EXPECT_EQ(Lefts({&a, &b, &c, &d}), (std::vector<int>{0, 30, -1, -1}));
    ImageButton* more = bar.MoreButton();
    ASSERT_NE(more, nullptr);
    EXPECT_TRUE(more->IsVisible());
    EXPECT_TRUE(bar.HasChild(more));
    EXPECT_EQ(more->Left(), 60);
    EXPECT_EQ(more->Right(), 76);
    EXPECT_EQ(more->GetBitmap(), ButtonBar::kMoreBitmap);
    EXPECT_EQ(more->GetHint(), "More");
    EXPECT_EQ(more->ImageWidth(), 12);
    EXPECT_EQ(more->ImageHeight(), 14);

    menus.choices.push_back(103);
    more->SendCommand();
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].rows, (std::vector<std::string>{"c=102", "d=103"}));
    // At More's left, its estimated height (19 x 2 + 2) above its top, but not above 0.
    EXPECT_EQ(menus.shown[0].x, 60);
    EXPECT_EQ(menus.shown[0].y, 0);
    EXPECT_EQ(commands.heard, (std::vector<std::string>{"103 d"}));

    // Nothing chosen, or a command no button carries: nothing sent.
    menus.choices.push_back(0);
    menus.choices.push_back(999);
    more->SendCommand();
    more->SendCommand();
    EXPECT_EQ(commands.heard.size(), 1u);
}

TEST_F(ButtonBarTest, TheMoreMenuOpensAboveTheButton) {
    bar.SetBounds(100, 0, 120, 100, true);
    for (int i = 0; i < 5; ++i) {
        Button(std::string(1, static_cast<char>('a' + i)), 30, kGroupStart, i);
    }
    bar.LayoutButtons();
    bar.MoreButton()->SendCommand();
    ASSERT_EQ(menus.shown.size(), 1u);
    EXPECT_EQ(menus.shown[0].rows.size(), 3u);
    EXPECT_EQ(menus.shown[0].y, 100 - (19 * 3 + 2));
}

// Once made, "More" is not counted as one of the buttons: a bar widened to hold them all shows
// them all.
TEST_F(ButtonBarTest, AWiderBarShowsEveryButtonAgain) {
    std::vector<ButtonControl*> row;
    for (int i = 0; i < 4; ++i) {
        row.push_back(&Button(std::string(1, static_cast<char>('a' + i)), 30, kGroupStart, i));
    }
    bar.LayoutButtons();
    ASSERT_NE(bar.MoreButton(), nullptr);
    bar.SetBounds(0, 0, 20, 120, true);
    bar.LayoutButtons();
    EXPECT_EQ(Lefts(row), (std::vector<int>{0, 30, 60, 90}));
    EXPECT_FALSE(bar.MoreButton()->IsVisible());
    EXPECT_FALSE(bar.HasChild(bar.MoreButton()));
}

// The end group comes in from the right: index 1 at the right edge, index 2 to its left.
TEST_F(ButtonBarTest, TheEndGroupEndsWithItsLowestIndex) {
    ButtonControl& one = Button("1", 20, kGroupEnd, 1);
    ButtonControl& two = Button("2", 20, kGroupEnd, 2);
    ButtonControl& start = Button("s", 20, kGroupStart, 1);
    bar.LayoutButtons();
    EXPECT_EQ(one.Right(), 100);
    EXPECT_EQ(one.Left(), 80);
    EXPECT_EQ(two.Left(), 60);
    EXPECT_EQ(start.Left(), 0);
}

TEST_F(ButtonBarTest, TheFillingButtonTakesTheSpaceLeftWhenItFits) {
    ButtonControl& start = Button("s", 20, kGroupStart, 1);
    ButtonControl& end = Button("e", 20, kGroupEnd, 1);
    ButtonControl& fill = Button("f", 10, kGroupFill, 1);
    bar.LayoutButtons();
    EXPECT_TRUE(fill.IsVisible());
    EXPECT_EQ(fill.Left(), 20);
    EXPECT_EQ(fill.Right(), 80);
    EXPECT_EQ(end.Left(), 80);
    EXPECT_EQ(start.Right(), 20);

    // Wider than the space: hidden while overflow is handled, given the space when it is not
    // (the tab bar).
    fill.SetPreferredWidth(70);
    bar.LayoutButtons();
    EXPECT_FALSE(fill.IsVisible());
    bar.SetOverflowHandling(false);
    fill.SetVisible(false, 0);
    bar.LayoutButtons();
    EXPECT_TRUE(fill.IsVisible());
    EXPECT_EQ(fill.Left(), 20);
    EXPECT_EQ(fill.Right(), 80);
}

// Overflowing with the start group fitting: "More" goes to the very end, the end group in front
// of it as far as room is left for the filling button.
TEST_F(ButtonBarTest, AnOverflowingBarKeepsItsStartGroupAndFillingButton) {
    ButtonControl& start = Button("s", 20, kGroupStart, 1);
    ButtonControl& fill = Button("f", 20, kGroupFill, 1);
    std::vector<ButtonControl*> end;
    int index = 1;
    for (const char* hint : {"e1", "e2", "e3", "e4"}) {
        end.push_back(&Button(hint, 16, kGroupEnd, index++));
    }
    // Total 20 + 20 + 64 = 104 > 100; reserve 16 + 20; the end group (in list order 4, 3, 2, 1)
    // fits while 36 + 20 + 16k <= 100: two of them.
    bar.LayoutButtons();
    ImageButton* more = bar.MoreButton();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->Left(), 84);
    EXPECT_EQ(Lefts(end), (std::vector<int>{-1, -1, 68, 52}));  // the lower index nearer "More"
    EXPECT_EQ(start.Left(), 0);
    EXPECT_EQ(fill.Left(), 20);
    EXPECT_EQ(fill.Right(), 52);
}

TEST_F(ButtonBarTest, AColumnStacksTheButtonsByTheirHeights) {
    bar.SetBounds(0, 0, 100, 20, true);
    bar.SetVertical(true);
    ButtonControl& a = Button("a", 20, kGroupStart, 1);
    ButtonControl& b = Button("b", 20, kGroupStart, 2);
    ButtonControl& e = Button("e", 20, kGroupEnd, 1);
    for (ButtonControl* button : {&a, &b, &e}) {
        button->SetHeight(30);
        button->SetPreferredHeight(30);
    }
    bar.LayoutButtons();
    EXPECT_EQ(a.Top(), 0);
    EXPECT_EQ(a.Bottom(), 30);
    EXPECT_EQ(b.Top(), 30);
    EXPECT_EQ(e.Top(), 70);
    EXPECT_EQ(e.Bottom(), 100);
    EXPECT_EQ(a.Left(), 0);
    EXPECT_EQ(a.Right(), 19);  // the bar's width less its border, and one
}

TEST_F(ButtonBarTest, MoreIsTwiceAsLargeAbove96Dpi) {
    platform::SetScreenDpi(192);
    for (int i = 0; i < 5; ++i) {
        Button("x", 30, kGroupStart, i);
    }
    bar.LayoutButtons();
    platform::SetScreenDpi(96);
    ImageButton* more = bar.MoreButton();
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->GetBitmap(), ButtonBar::kMoreBitmapHigh);
    EXPECT_EQ(more->ImageWidth(), 24);
    EXPECT_EQ(more->ImageHeight(), 28);
    EXPECT_EQ(more->GetWidth(), 28);
}

// "More" has its pictures, of the image sizes it is made with.
TEST(MoreBitmapsTest, ThePicturesOfMoreAreOfItsImageSizes) {
    const QImage small = LoadBitmapResource(ButtonBar::kMoreBitmap, 96);
    const QImage large = LoadBitmapResource(ButtonBar::kMoreBitmapHigh, 192);
    EXPECT_EQ(small.size(), QSize(ButtonBar::kMoreImageWidth, ButtonBar::kMoreImageHeight));
    EXPECT_EQ(large.size(), QSize(2 * ButtonBar::kMoreImageWidth, 2 * ButtonBar::kMoreImageHeight));
}

// Border mode 2 of width 2 draws two nested one-pixel frames.
TEST_F(ButtonBarTest, ABorderOfTwoDrawsTwoNestedFrames) {
    bar.SetBorderMode(ButtonBar::kFrameBorder);
    bar.SetBorderColor(0x0000FF);
    device.Clear();
    bar.DrawBorder(device);
    EXPECT_EQ(device.Calls(),
              (std::vector<std::string>{
                  "Fore 0x0000ff", "DrawLine 0 20 100 20", "DrawLine 0 0 0 20",
                  "DrawLine 100 0 100 20", "DrawLine 0 0 100 0", "DrawLine 0 19 100 19",
                  "DrawLine 1 0 1 20", "DrawLine 99 0 99 20", "DrawLine 0 1 100 1"}));
    bar.SetBorderMode(ButtonBar::kBottomBorder);
    device.Clear();
    bar.DrawBorder(device);
    EXPECT_EQ(device.CallsOf("DrawLine"),
              (std::vector<std::string>{"DrawLine 0 20 100 20", "DrawLine 0 19 100 19"}));
    bar.SetBorderMode(ButtonBar::kNoBorder);
    device.Clear();
    bar.DrawBorder(device);
    EXPECT_TRUE(device.Calls().empty());
}

// The key focus moves along the buttons, over a spacer; past the last it leaves the bar, whose
// own neighbours then apply again.
TEST_F(ButtonBarTest, TheFocusMovesAlongTheButtonsAndLeavesPastTheLast) {
    Widget right(nullptr, toolkit.app);
    bar.SetNavRight(&right);
    Button("a", 20, kGroupStart, 1);
    SpacerButton spacer(toolkit.app, 5);
    spacer.SetSortKeys(kGroupStart, 2);
    bar.AddButton(&spacer);
    Button("b", 20, kGroupStart, 3);
    bar.LayoutButtons();

    EXPECT_TRUE(bar.HandleFocusEvent(kFocusGained, 0, nullptr, false));
    EXPECT_EQ(bar.FocusIndex(), 0);
    EXPECT_EQ(bar.GetNavRight(), nullptr);  // the bar keeps the focus
    EXPECT_TRUE(bar.ButtonAt(0)->HasFocusFrame());
    bar.HandleFocusEvent(kFocusRight, 0, nullptr, false);
    EXPECT_EQ(bar.FocusIndex(), 2);  // past the spacer
    EXPECT_FALSE(bar.ButtonAt(0)->HasFocusFrame());
    EXPECT_TRUE(bar.ButtonAt(2)->HasFocusFrame());
    bar.HandleFocusEvent(kFocusAction, 0, nullptr, false);
    EXPECT_EQ(commands.heard, (std::vector<std::string>{"101 b"}));
    bar.HandleFocusEvent(kFocusRight, 0, nullptr, false);
    EXPECT_EQ(bar.FocusIndex(), -1);
    EXPECT_EQ(bar.GetNavRight(), &right);

    // Coming in from the right (moving left) starts at the last button.
    bar.HandleFocusEvent(kFocusGained, kFocusLeft, nullptr, false);
    EXPECT_EQ(bar.FocusIndex(), 2);
    bar.HandleFocusEvent(kFocusLeft, 0, nullptr, false);
    EXPECT_EQ(bar.FocusIndex(), 0);
    bar.HandleFocusEvent(kFocusDown, 0, nullptr, false);
    EXPECT_EQ(bar.FocusIndex(), -1);
    bar.RemoveAllButtons();
}

TEST_F(ButtonBarTest, EveryButtonHearsTheBarsEvents) {
    ButtonControl& a = Button("a", 20);
    ButtonControl& b = Button("b", 20);
    a.SetHeight(10);
    b.SetHeight(30);
    EXPECT_EQ(bar.TallestButton(), 0);  // natural heights: 0 for plain buttons
    bar.LayoutButtons();
    bar.PenDown(a.Left() + 1, 1);
    EXPECT_TRUE(a.IsPressed());
    bar.PenLeave(200, 200);
    EXPECT_FALSE(a.IsPressed());
    EXPECT_EQ(commands.heard, (std::vector<std::string>{"21 a", "24 a"}));
    bar.PenDown(a.Left() + 1, 1);
    bar.CancelAllPresses();
    EXPECT_FALSE(a.IsPressed());
    EXPECT_FALSE(bar.IsAnyHintShown());
}

TEST_F(ButtonBarTest, TheBarLaysItsButtonsOutBeforeItDraws) {
    ButtonControl& a = Button("a", 20);
    EXPECT_TRUE(bar.IsLayoutPending());
    bar.Draw(toolkit.app);
    EXPECT_FALSE(bar.IsLayoutPending());
    EXPECT_EQ(a.Left(), 0);
    bar.SetBounds(0, 10, 20, 100, true);  // a new box
    EXPECT_TRUE(bar.IsLayoutPending());
    bar.Draw(toolkit.app);
    EXPECT_EQ(a.Left(), 10);
}

}  // namespace
}  // namespace kel
