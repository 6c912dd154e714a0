#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/controls/border_frame.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/screen/percent_layout.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

struct Box {
    int top;
    int left;
    int bottom;
    int right;
    bool operator==(const Box&) const = default;
};

Box BoxOf(const Widget& w) { return {w.Top(), w.Left(), w.Bottom(), w.Right()}; }

class LayoutTest : public ::testing::Test {
protected:
    // A child of the parent, added now (so listed before the ones added earlier).
    Widget& Child(int side, int preferredHeight, int preferredWidth) {
        children.push_back(std::make_unique<Widget>(&parent, toolkit.app));
        Widget& child = *children.back();
        child.SetDockSide(side);
        child.SetPreferredHeight(preferredHeight);
        child.SetPreferredWidth(preferredWidth);
        parent.AddChild(&child);
        return child;
    }

    TestToolkit toolkit;
    Widget parent{nullptr, toolkit.app};
    std::vector<std::unique_ptr<Widget>> children;
};

// A box of height 100: a top child of 20, a bottom child of 10 and a filling child.
TEST_F(LayoutTest, DockingPutsTopAndBottomChildrenFirstAndFillsTheRest) {
    DockLayout dock;
    Widget& fill = Child(kDockFill, -1, -1);
    Widget& bottom = Child(kDockBottom, 10, -1);
    Widget& top = Child(kDockTop, 20, -1);
    parent.SetLayoutDelegate(&dock);
    parent.SetBounds(0, 0, 100, 50, true);
    EXPECT_EQ(BoxOf(top), (Box{0, 0, 20, 50}));
    EXPECT_EQ(BoxOf(bottom), (Box{90, 0, 100, 50}));
    EXPECT_EQ(BoxOf(fill), (Box{21, 0, 89, 50}));
    // The preferred height of the whole: each docked child's and one row.
    EXPECT_EQ(parent.GetPreferredHeight(), (20 + 1) + (10 + 1));
}

// Two left children of width 10 from x 0: the one listed first gets columns 0-9, the next 11-20.
TEST_F(LayoutTest, LeftChildrenLeaveAColumnBetweenThem) {
    DockLayout dock;
    Widget& second = Child(kDockLeft, -1, 10);
    Widget& first = Child(kDockLeft, -1, 10);
    Widget& right = Child(kDockRight, -1, 5);
    parent.SetLayoutDelegate(&dock);
    parent.SetBounds(0, 0, 30, 100, true);
    EXPECT_EQ(BoxOf(first), (Box{0, 0, 30, 9}));
    EXPECT_EQ(BoxOf(second), (Box{0, 11, 30, 20}));
    EXPECT_EQ(BoxOf(right), (Box{0, 95, 30, 99}));
    EXPECT_EQ(parent.GetPreferredWidth(), 11 + 11 + 6);
}

// What does not fit keeps its old box and takes no space; hidden and undocked children are not
// placed; only the first filling child fills.
TEST_F(LayoutTest, WhatDoesNotFitIsSkipped) {
    DockLayout dock;
    Widget& secondFill = Child(kDockFill, -1, -1);
    Widget& fill = Child(kDockFill, -1, -1);
    Widget& disabled = Child(2312, 10, 10);
    Widget& hidden = Child(kDockTop, 10, -1);
    Widget& tooTall = Child(kDockTop, 60, -1);
    hidden.SetVisible(false, 0);
    tooTall.SetBounds(1, 1, 2, 2, true);
    parent.SetLayoutDelegate(&dock);
    parent.SetBounds(0, 0, 50, 100, true);
    EXPECT_EQ(BoxOf(tooTall), (Box{1, 1, 2, 2}));
    EXPECT_FALSE(hidden.HasValidBounds());
    EXPECT_FALSE(disabled.HasValidBounds());
    EXPECT_EQ(BoxOf(fill), (Box{0, 0, 50, 100}));
    EXPECT_FALSE(secondFill.HasValidBounds());
}

TEST_F(LayoutTest, TheDecorationIsLeftFreeOnEverySide) {
    DockLayout dock;
    BorderFrame frame;
    frame.SetWidth(2);
    Widget& fill = Child(kDockFill, -1, -1);
    parent.SetDecoration(&frame);
    parent.SetLayoutDelegate(&dock);
    parent.SetBounds(0, 0, 50, 100, true);
    EXPECT_EQ(BoxOf(fill), (Box{2, 2, 48, 98}));
}

// 30 % of 100 rows is 30 rows (in single precision 30 * 0.01 * 100 is 29.999998).
TEST_F(LayoutTest, PercentSharesAreExact) {
    struct Case {
        int percent;
        int height;
        int share;
    };
    const Case cases[] = {{30, 100, 30}, {70, 100, 70}, {29, 100, 29}, {57, 100, 57},
                          {10, 99, 9},   {100, 37, 37}, {0, 50, 0},    {-10, 50, -5}};
    for (const Case& c : cases) {
        EXPECT_EQ(PercentLayout::Share(c.percent, c.height), c.share)
            << c.percent << " of " << c.height;
    }
}

TEST_F(LayoutTest, PercentLayoutDividesTheBoxFromTheTop) {
    PercentLayout percent;
    Widget& foot = Child(210, -1, -1);    // 10 % at the bottom
    Widget& middle = Child(150, -1, -1);  // 50 % below the top part
    Widget& top = Child(30, -1, -1);      // 30 % at the top
    foot.SetVisible(false, 0);            // visibility is not consulted
    parent.SetLayoutDelegate(&percent);
    parent.SetBounds(0, 0, 100, 40, true);
    EXPECT_EQ(BoxOf(top), (Box{0, 0, 30, 40}));
    EXPECT_EQ(BoxOf(middle), (Box{31, 0, 81, 40}));
    EXPECT_EQ(BoxOf(foot), (Box{90, 0, 100, 40}));
    EXPECT_EQ(parent.GetPreferredHeight(), -1);
}

TEST_F(LayoutTest, PercentLayoutGivesEveryPartARowAtLeast) {
    PercentLayout percent;
    Widget& foot = Child(200 + 1, -1, -1);  // 1 % of 50: less than a row
    Widget& rest = Child(200, -1, -1);      // all the rest
    Widget& top = Child(0, -1, -1);
    parent.SetLayoutDelegate(&percent);
    parent.SetBounds(10, 0, 60, 40, true);
    EXPECT_EQ(BoxOf(top), (Box{10, 0, 11, 40}));
    EXPECT_EQ(BoxOf(rest), (Box{12, 0, 60, 40}));
    EXPECT_EQ(BoxOf(foot), (Box{59, 0, 60, 40}));
}

}  // namespace
}  // namespace kel
