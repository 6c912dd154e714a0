#include "toolkit/screen/toolbar_base.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/system_info.h"
#include "platform/testing/recording_view_window.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/controls/reference_button.h"
#include "toolkit/drawing/icon_bitmaps.h"
#include "toolkit/screen/toolbar_host.h"
#include "toolkit/testing/fake_screen_host.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

class RecordingToolbarHost final : public ToolbarHost {
public:
    bool IsAutoScrolling() override { return autoScrolling; }
    std::string DocumentTitle() override { return title; }
    void CloseMainWindow() override { ++closes; }

    bool autoScrolling = false;
    std::string title = "WEB Bible with a long title";
    int closes = 0;
};

class ToolbarTest : public ::testing::Test {
protected:
    ToolbarTest() {
        toolkit.app.SetScreen(&screen);
        screen.mainContainer = &main;
        screen.location = {"Genesis 1:1", true};
    }
    // The button numbers of the bar from left to right, after it was laid out at the width.
    std::vector<std::uint32_t> Order(int width = 400) {
        ButtonBar& bar = *toolbar.GetBar();
        bar.SetBounds(0, 0, 16, width, true);
        bar.LayoutButtons();
        std::vector<std::uint32_t> numbers;
        for (int i = 0; i < bar.ButtonCount(); ++i) {
            for (std::size_t row = 0; row < ToolbarBase::ButtonTableSize(); ++row) {
                if (toolbar.RowWidget(row) == bar.ButtonAt(i)) {
                    numbers.push_back(ToolbarBase::ButtonRow(row).number);
                }
            }
        }
        return numbers;
    }
    ButtonControl& Widget(std::uint32_t number) {
        for (std::size_t row = 0; row < ToolbarBase::ButtonTableSize(); ++row) {
            if (ToolbarBase::ButtonRow(row).number == number) {
                return *toolbar.RowWidget(row);
            }
        }
        throw std::logic_error("no such button");
    }

    TestToolkit toolkit;
    RecordingGraphicsDevice device{toolkit.app};
    std::vector<std::string> log;
    FakeScreenHost screen{log};
    kel::Widget main{nullptr, toolkit.app};
    RecordingToolbarHost host;
    platform::RecordingViewWindow view;
    ToolbarBase toolbar{toolkit.app, host, view};
};

TEST(ToolbarButtonTableTest, FiftyFourRowsWithTheirNumbersAndBitmaps) {
    const auto& rows = ToolbarButtonTable();
    EXPECT_EQ(rows.size(), 54U);
    EXPECT_EQ(rows[0].name, "Library");
    EXPECT_EQ(rows[21].toolTip, "Jump to next book of the Bible");
    EXPECT_EQ(rows[53].command, 57665U);
    std::set<std::uint32_t> numbers;
    for (const ToolbarButtonRow& row : rows) {
        numbers.insert(row.number);
        // Every bitmap a button draws is one of ours, at both sizes.
        for (const int dpi : {96, 192}) {
            const int id = dpi > 96 ? row.bitmapHigh : row.bitmap;
            const QImage image = LoadBitmapResource(id, dpi);
            ASSERT_FALSE(image.isNull()) << row.name.data() << " " << id;
            EXPECT_EQ(image.width(), dpi > 96 ? 24 : 12) << id;
            EXPECT_EQ(image.height(), dpi > 96 ? 28 : 14) << id;
        }
    }
    EXPECT_EQ(numbers.size(), 54U);  // one row per number
}

// The default list: the title at the start, the location widget filling the middle, and 36, 40,
// 37, 5, 43, 44, 49 at the end from left to right; the same after a second Rebuild.
TEST_F(ToolbarTest, DefaultButtonsLineUpAroundTheLocationWidget) {
    EXPECT_EQ(toolbar.Buttons(), (std::vector<std::uint32_t>{53, 52, 36, 40, 37, 5, 43, 44, 49}));
    toolbar.CreateBar();
    EXPECT_EQ(toolbar.GetBar()->GetParent(), &main);
    toolbar.Rebuild();
    const std::vector<std::uint32_t> expected{53, 52, 36, 40, 37, 5, 43, 44, 49};
    EXPECT_EQ(Order(), expected);
    EXPECT_TRUE(toolbar.HasFillingWidget());
    ButtonControl& reference = Widget(52);
    // Neighbours share their edge column.
    EXPECT_EQ(reference.Left(), Widget(53).Right());
    EXPECT_EQ(reference.Right(), Widget(36).Left());
    EXPECT_EQ(Widget(49).Right(), 400);

    toolbar.Rebuild();
    EXPECT_EQ(Order(), expected);
    EXPECT_EQ(Widget(49).Right(), 400);
    // The title shows the first 12 characters of the document's title.
    EXPECT_EQ(toolbar.GetTitleWidget()->GetCaption(), "WEB Bible wi");
    EXPECT_EQ(toolbar.GetReferenceWidget()->BookPart().GetCaption(), "Genesis");
}

// A number listed twice (a hand-edited settings file) shows its button once, at its first place.
TEST_F(ToolbarTest, AButtonListedTwiceKeepsItsFirstPlace) {
    toolbar.ClearButtons();
    for (const std::uint32_t number : {36u, 40u, 36u, 37u}) {
        toolbar.AddButton(number);
    }
    toolbar.CreateBar();
    toolbar.Rebuild();
    EXPECT_EQ(Order(), (std::vector<std::uint32_t>{36, 40, 37}));
}

// Without the location widget every button lines up from the start in list order.
TEST_F(ToolbarTest, WithoutTheLocationWidgetAllStartFromTheLeft) {
    toolbar.ClearButtons();
    for (const std::uint32_t number : {5u, 0u, 99u, 36u, 2u}) {
        toolbar.AddButton(number);
    }
    toolbar.CreateBar();
    toolbar.Rebuild();
    EXPECT_EQ(Order(), (std::vector<std::uint32_t>{5, 0, 36, 2}));  // 99 is no button
    EXPECT_FALSE(toolbar.HasFillingWidget());
    EXPECT_EQ(Widget(5).Left(), 0);
}

TEST_F(ToolbarTest, AThirtyThirdNumberIsIgnored) {
    toolbar.ClearButtons();
    for (std::uint32_t i = 0; i < 33; ++i) {
        toolbar.AddButton(i % 10);
    }
    EXPECT_EQ(toolbar.ButtonCount(), 32U);
    EXPECT_EQ(toolbar.FindRowOfButton(31)->number, 1U);
    EXPECT_EQ(toolbar.FindRowOfButton(32), nullptr);
}

// At 120 dpi an image button is 24 + 4 wide and 28 + 2 high, with the bitmap above 96 dpi.
TEST_F(ToolbarTest, ImageButtonsAreLargerAbove96Dpi) {
    platform::SetScreenDpi(120);
    toolbar.CreateBar();
    toolbar.CreateButtonWidget(5);
    auto& button = static_cast<ImageButton&>(Widget(5));
    EXPECT_EQ(button.GetWidth(), 28);
    EXPECT_EQ(button.GetHeight(), 30);
    EXPECT_EQ(button.GetBitmap(), 7970);
    EXPECT_EQ(button.GetHint(), "Search Next");
    platform::SetScreenDpi(96);
    EXPECT_EQ(ToolbarBase::IconWidth(), 12);
    EXPECT_EQ(ToolbarBase::IconHeight(), 14);
}

// Above 96 dpi the title widget's caption doubles with the icons.
TEST_F(ToolbarTest, TheTitleDoublesAbove96Dpi) {
    toolbar.CreateBar();
    toolbar.CreateButtonWidget(ToolbarBase::kTitleButton);
    const CaptionButton& small = *toolbar.GetTitleWidget();
    ToolbarBase doubled{toolkit.app, host, view};
    platform::SetScreenDpi(192);
    doubled.CreateBar();
    doubled.CreateButtonWidget(ToolbarBase::kTitleButton);
    platform::SetScreenDpi(96);
    const CaptionButton& big = *doubled.GetTitleWidget();
    EXPECT_EQ(small.GetFontSize(), 12);
    EXPECT_EQ(big.GetFontSize(), 24);
    EXPECT_EQ(big.GetHorizontalPadding(), 2 * small.GetHorizontalPadding());
    EXPECT_EQ(big.GetVerticalPadding(), 2 * small.GetVerticalPadding());
}

// A tap sends the button's command to the view; "Exit" closes the main window; the auto scroll
// button does nothing while auto scrolling; holds and presses are no commands.
TEST_F(ToolbarTest, TappedButtonsBecomeViewCommands) {
    toolbar.ClearButtons();
    for (const std::uint32_t number : {5u, 55u, 37u}) {
        toolbar.AddButton(number);
    }
    toolbar.CreateBar();
    toolbar.Rebuild();
    Widget(5).SendCommand();
    Widget(55).SendCommand();
    host.autoScrolling = true;
    Widget(37).SendCommand();
    host.autoScrolling = false;
    Widget(37).SendCommand();
    toolbar.OnNotify(kButtonHeld, &Widget(5));
    toolbar.OnNotify(kButtonPressed, &Widget(5));
    EXPECT_EQ(view.Pump(), (std::vector<std::uint16_t>{2134, 2935}));
    EXPECT_EQ(host.closes, 1);
}

// The map set replaces the list's buttons in the bar, and the list comes back with Rebuild.
TEST_F(ToolbarTest, MapButtonSetReplacesTheList) {
    toolbar.CreateBar();
    toolbar.Rebuild();
    toolbar.LoadMapButtonSet();
    EXPECT_EQ(Order(), (std::vector<std::uint32_t>{12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_FALSE(Widget(36).IsVisible());
    toolbar.Rebuild();
    EXPECT_EQ(Order().size(), 9U);
    EXPECT_EQ(Order().front(), 53U);
}

// Without a bar a button is not made.
TEST_F(ToolbarTest, NoWidgetWithoutABar) {
    toolbar.CreateButtonWidget(5);
    EXPECT_EQ(toolbar.RowWidget(6), nullptr);
}

}  // namespace
}  // namespace kel
