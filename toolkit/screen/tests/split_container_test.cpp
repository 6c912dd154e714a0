#include "toolkit/screen/split_container.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/testing/fake_clock.h"
#include "toolkit/testing/fake_pane.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

struct Box {
    int top;
    int bottom;
    bool operator==(const Box&) const = default;
};

class SplitContainerTest : public ::testing::Test {
protected:
    SplitContainerTest() { panes.SetBounds(0, 0, 300, 239, true); }

    FakePane* Add(const std::string& name) {
        auto pane = std::make_unique<FakePane>(toolkit.app, name, log);
        return static_cast<FakePane*>(panes.AddPane(std::move(pane)));
    }
    static Box BoxOf(const Widget& w) { return {w.Top(), w.Bottom()}; }

    TestToolkit toolkit;
    platform::FakeClock clock;
    std::vector<std::string> log;
    SplitContainer panes{toolkit.app};
};

TEST_F(SplitContainerTest, TheFirstPaneTakesTheWholeHeightAndLaterOnesFortyPixelsAtTheFront) {
    panes.SetScrollBarSide(PaneWidget::kBarLeft);
    panes.SetScrollBarMode(3);
    FakePane* first = Add("p1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(BoxOf(*first), (Box{0, 300}));
    EXPECT_EQ(first->Left(), 0);
    EXPECT_EQ(first->Right(), 239);
    EXPECT_EQ(panes.GetActivePane(), first);
    EXPECT_EQ(first->scrollBarSide, PaneWidget::kBarLeft);
    EXPECT_EQ(first->scrollBarMode, 3);

    FakePane* second = Add("p2");
    EXPECT_EQ(BoxOf(*second), (Box{0, 40}));
    EXPECT_EQ(panes.FirstPane(), second);  // child 0
    EXPECT_EQ(panes.PaneAt(1), first);
    EXPECT_EQ(panes.GetActivePane(), first);  // the first stays active
    EXPECT_EQ(second->GetParent(), &panes);

    // Side and mode reach every pane, and new ones.
    panes.SetScrollBarMode(1);
    EXPECT_EQ(first->scrollBarMode, 1);
    EXPECT_EQ(second->scrollBarMode, 1);
    EXPECT_EQ(Add("p3")->scrollBarMode, 1);
    EXPECT_EQ(panes.AddPane(nullptr), nullptr);
}

TEST_F(SplitContainerTest, RemovingTheActivePaneLeavesNoneActive) {
    FakePane* first = Add("p1");
    FakePane* second = Add("p2");
    panes.RemovePane(second);
    EXPECT_EQ(panes.PaneCount(), 1);
    EXPECT_EQ(panes.GetActivePane(), first);
    panes.RemovePane(first);
    EXPECT_EQ(panes.GetActivePane(), nullptr);
    EXPECT_EQ(panes.FirstPane(), nullptr);
    EXPECT_EQ(panes.ColorPane(), nullptr);
    EXPECT_EQ(panes.Hook(7), 0);
}

// Growing from bottom 200 to 300 scales both panes by 1.5, each starting where the one before it
// ends.
TEST_F(SplitContainerTest, ArrangeScalesThePanesByTheNewBottom) {
    SplitContainer container(toolkit.app);
    container.SetBounds(0, 0, 200, 239, true);  // the first arrange: scale 1
    auto a = std::make_unique<FakePane>(toolkit.app, "a", log);
    auto b = std::make_unique<FakePane>(toolkit.app, "b", log);
    FakePane* first = static_cast<FakePane*>(container.AddPane(std::move(a)));
    FakePane* second = static_cast<FakePane*>(container.AddPane(std::move(b)));
    first->SetBounds(0, 0, 100, 239, true);
    second->SetBounds(100, 0, 200, 239, true);
    log.clear();
    container.SetBounds(0, 0, 300, 239, true);
    EXPECT_EQ(BoxOf(*first), (Box{0, 150}));
    EXPECT_EQ(BoxOf(*second), (Box{150, 300}));
    // Each text finds its page again before its pane is placed.
    EXPECT_EQ(log, (std::vector<std::string>{"a text first page", "a text release pictures",
                                             "b text first page", "b text release pictures"}));

    // Shrinking back: heights scaled in whole numbers (single precision gives 99 for 150 x 2/3).
    container.SetBounds(0, 0, 200, 239, true);
    EXPECT_EQ(BoxOf(*first), (Box{0, 100}));
    EXPECT_EQ(BoxOf(*second), (Box{100, 200}));
}

// The scale of an arrange after one whose bottom was 0 (or less) is 1, not a division by zero.
TEST_F(SplitContainerTest, ABottomOfZeroOrLessBeforeGivesNoScale) {
    for (const int before : {0, -5}) {
        SplitContainer container(toolkit.app);
        container.SetBounds(0, 0, 10, 100, true);
        FakePane* pane = static_cast<FakePane*>(
            container.AddPane(std::make_unique<FakePane>(toolkit.app, "p", log)));
        container.SetBounds(0, 0, before, 100, true);
        pane->SetBounds(0, 0, 40, 100, true);
        container.SetBounds(0, 0, 90, 100, true);
        EXPECT_EQ(BoxOf(*pane), (Box{0, 40})) << before;
    }
}

// Exact scales that single precision misses by a row: 100 x 300 / 1000 is 30.
TEST_F(SplitContainerTest, ScaledHeightsAreExact) {
    struct Case {
        int oldBottom;
        int newBottom;
        int height;
        int scaled;
    };
    const Case cases[] = {{1000, 300, 100, 30},
                          {300, 200, 150, 100},
                          {200, 300, 100, 150},
                          {320, 319, 160, 159},
                          {3, 1, 3, 1}};
    for (const Case& c : cases) {
        SplitContainer container(toolkit.app);
        container.SetBounds(0, 0, c.oldBottom, 100, true);
        FakePane* pane = static_cast<FakePane*>(
            container.AddPane(std::make_unique<FakePane>(toolkit.app, "p", log)));
        pane->SetBounds(0, 0, c.height, 100, true);
        container.SetBounds(0, 0, c.newBottom, 100, true);
        EXPECT_EQ(pane->Bottom(), c.scaled) << c.oldBottom << " -> " << c.newBottom;
    }
}

TEST_F(SplitContainerTest, SortingByTopIsStableAndLeavesInvisiblePanesInPlace) {
    FakePane* p30 = Add("30");  // listed last
    FakePane* hidden = Add("hidden");
    FakePane* p10 = Add("10");
    FakePane* p20 = Add("20");  // listed first
    // List order: 20, 10, hidden, 30 -> tops 30, 10, (5), 20.
    p20->SetBounds(30, 0, 40, 10, true);
    p10->SetBounds(10, 0, 20, 10, true);
    hidden->SetBounds(5, 0, 6, 10, true);
    hidden->SetVisible(false, 0);
    p30->SetBounds(20, 0, 30, 10, true);
    panes.SortPanesByTop();
    EXPECT_EQ(panes.PaneAt(0), p10);
    EXPECT_EQ(panes.PaneAt(1), p30);
    EXPECT_EQ(panes.PaneAt(2), hidden);
    EXPECT_EQ(panes.PaneAt(3), p20);

    // Equal tops keep their order.
    p10->SetBounds(0, 0, 1, 10, true);
    p30->SetBounds(0, 0, 2, 10, true);
    p20->SetBounds(0, 0, 3, 10, true);
    panes.SortPanesByTop();
    EXPECT_EQ(panes.PaneAt(0), p10);
    EXPECT_EQ(panes.PaneAt(1), p30);
    EXPECT_EQ(panes.PaneAt(3), p20);
}

// Three visible panes listed with tops 30, 10 and 20 are stacked in the order 10, 20, 30.
TEST_F(SplitContainerTest, ArrangeStacksThePanesInTheOrderOfTheirTops) {
    SplitContainer container(toolkit.app);
    container.SetBounds(0, 0, 90, 100, true);
    std::vector<FakePane*> made;
    for (const char* name : {"c", "b", "a"}) {
        made.push_back(static_cast<FakePane*>(
            container.AddPane(std::make_unique<FakePane>(toolkit.app, name, log))));
    }
    // Listed a, b, c (the last added first) with tops 30, 10, 20.
    made[2]->SetBounds(30, 0, 60, 100, true);
    made[1]->SetBounds(10, 0, 30, 100, true);
    made[0]->SetBounds(20, 0, 50, 100, true);
    container.SetBounds(0, 0, 90, 101, true);  // a new box, the same bottom: scale 1
    EXPECT_EQ(container.PaneAt(0), made[1]);
    EXPECT_EQ(container.PaneAt(1), made[0]);
    EXPECT_EQ(container.PaneAt(2), made[2]);
    EXPECT_EQ(BoxOf(*made[1]), (Box{0, 30}));  // the first counts from the container's top
    EXPECT_EQ(BoxOf(*made[0]), (Box{30, 60}));
    EXPECT_EQ(BoxOf(*made[2]), (Box{60, 90}));
}

TEST_F(SplitContainerTest, ATapOnAnotherPaneClearsTheActiveSelectionAndActivatesIt) {
    FakePane* lower = Add("lower");
    FakePane* upper = Add("upper");
    lower->SetBounds(100, 0, 300, 239, true);
    upper->SetBounds(0, 0, 99, 239, true);
    log.clear();
    EXPECT_TRUE(panes.PenDown(10, 50));
    EXPECT_EQ(panes.GetActivePane(), upper);
    EXPECT_EQ(log, (std::vector<std::string>{"lower text clear selection", "lower draw",
                                             "upper down 10,50"}));

    // A map pane keeps its look; a tap on the active pane itself clears nothing.
    upper->showsMap = true;
    log.clear();
    panes.PenDown(10, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"lower down 10,150"}));
    log.clear();
    panes.PenDown(10, 160);
    EXPECT_EQ(log, (std::vector<std::string>{"lower down 10,160"}));
    EXPECT_EQ(panes.Hook(0), 0);
    EXPECT_FALSE(panes.PenDown(10, 301));  // outside
}

// The container's own taps, written down.
class TappedContainer final : public SplitContainer {
public:
    TappedContainer(ToolkitApp& app, std::vector<std::string>& log)
        : SplitContainer(app), log_(log) {}
    bool OnPenDown(int x, int y) override { return Log("container down", x, y); }
    bool OnDoubleTap(int x, int y) override { return Log("container double", x, y); }

private:
    bool Log(const std::string& what, int x, int y) {
        log_.push_back(what + " " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    std::vector<std::string>& log_;
};

TEST_F(SplitContainerTest, TapsOutsideEveryPaneAreTheContainersOwnAtAnyDistance) {
    toolkit.app.SetDoubleTapTime(500);
    TappedContainer container(toolkit.app, log);
    container.SetBounds(0, 0, 300, 239, true);
    FakePane* pane = static_cast<FakePane*>(
        container.AddPane(std::make_unique<FakePane>(toolkit.app, "p", log)));
    pane->SetBounds(0, 0, 100, 239, true);
    log.clear();
    clock.Advance(1000);
    container.PenDown(10, 200);
    clock.Advance(100);
    container.PenDown(200, 290);  // far from the first
    clock.Advance(100);
    container.PenDown(200, 290);
    clock.Advance(501);
    container.PenDown(200, 290);
    // A pane that does not take the tap leaves it to the container.
    pane->handlesPen = false;
    clock.Advance(100);
    container.PenDown(20, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"container down 10,200", "container double 200,290",
                                             "container down 200,290", "container down 200,290",
                                             "p down 20,20", "container double 20,20"}));
}

}  // namespace
}  // namespace kel
