/*
 * Drives a PanelStack with panels and widgets that append each call they receive to one string
 * log, and compares that log with the exact sequence expected, so the order of callbacks is tested
 * as well as the end state. The fake screen host writes to the same log, which makes command bar
 * calls visible too. Tests usually build up the stack, clear the log, take one step and compare.
 * The later tests feed key codes and Qt key events through NavigationKeys and hand the resulting
 * records to the stack, which passes them to the focused widget.
 */
#include "toolkit/screen/panel_stack.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/screen_panel.h"
#include "toolkit/testing/fake_screen_host.h"
#include "toolkit/testing/recording_graphics_device.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

// A panel that writes down what the stack tells it, and the pen-downs it gets.
class LoggingPanel final : public ScreenPanel {
public:
    // The log is kept by reference and has to outlive the panel.
    LoggingPanel(ToolkitApp& app, std::string name, std::vector<std::string>& log)
        : ScreenPanel(app), name_(std::move(name)), log_(log) {}

    // Does not call the base, so these panels leave the host's command bar alone; the command bar
    // tests push a MainScreenPanel or a plain ScreenPanel instead.
    void UpdateCommandBar() override { Log("UpdateCommandBar"); }
    // Logs before calling the base, so anything the base call sets off comes later in the log.
    void OnActivated() override {
        Log("OnActivated");
        ScreenPanel::OnActivated();
    }
    void OnDeactivated() override { Log("OnDeactivated"); }
    bool OnShown() override {
        Log("OnShown");
        return ScreenPanel::OnShown();
    }
    bool OnHidden() override {
        Log("OnHidden");
        return ScreenPanel::OnHidden();
    }
    bool OnPenDown(int x, int y) override {
        Log("down " + std::to_string(x) + "," + std::to_string(y));
        return true;
    }
    void Draw(ToolkitApp& app) override {
        Log("Draw");
        ScreenPanel::Draw(app);
    }
    // Ignores its arguments and hands out whatever the test put in first. With the default null
    // the panel offers no widget to focus.
    Widget* FirstFocusable(int, Widget*) override { return first; }

    Widget* first = nullptr;

private:
    void Log(const std::string& what) { log_.push_back(name_ + " " + what); }

    std::string name_;
    std::vector<std::string>& log_;
};

// A widget that writes down the focus events it gets.
class FocusLog final : public Widget {
public:
    FocusLog(ToolkitApp& app, std::string name, std::vector<std::string>& log)
        : Widget(nullptr, app), name_(std::move(name)), log_(log) {}
    // The codes the tests rely on are 2 for down, 3 for left, 4 for right, 5 for the action, 6 for
    // gaining the focus and 7 for losing it. The entry is written before the base handles the
    // event, so events that follow from it are logged after it.
    bool HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) override {
        log_.push_back(name_ + " " + std::to_string(code));
        return Widget::HandleFocusEvent(code, argument1, argument2, redraw);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// Connects one stack with a fake host that serves as both the screen and the command bar. Panels
// are owned by the tests; the stack gets plain pointers.
class PanelStackTest : public ::testing::Test {
protected:
    PanelStackTest() {
        toolkit.app.SetScreen(&screen);
        toolkit.app.SetCommandBar(&screen);
        screen.panels = &stack;
        // The right edge comes before the bottom here, while SetBounds takes top, left, bottom,
        // right. The stack is thus 240 wide and 320 high.
        stack.SetArea(0, 0, 240, 320);
    }
    std::unique_ptr<LoggingPanel> Panel(const std::string& name) {
        return std::make_unique<LoggingPanel>(toolkit.app, name, log);
    }

    TestToolkit toolkit;
    // Declared before screen, which takes a reference to it when it is constructed.
    std::vector<std::string> log;
    FakeScreenHost screen{log};
    // Declared last, so it goes before the toolkit and the host, yet after the panels that are
    // locals of a test. A panel that goes leaves the stack, so the stack has to be there still.
    PanelStack stack{toolkit.app};
};

TEST_F(PanelStackTest, PushingAPanelDeactivatesTheOneBelowAndShowsTheNewOne) {
    auto main = Panel("main");
    auto top = Panel("P");
    stack.Push(main.get());
    log.clear();
    stack.Push(top.get());
    // The old panel is deactivated before the new one hears anything, and drawing waits until the
    // new one is shown. Drawing runs from the bottom up, so P lands over main.
    EXPECT_EQ(log,
              (std::vector<std::string>{"main OnDeactivated", "P OnActivated", "P UpdateCommandBar",
                                        "P OnShown", "main Draw", "P Draw"}));
    EXPECT_EQ(stack.GetActivePanel(), top.get());
    EXPECT_TRUE(top->IsVisible());
    // A panel without a box gets the stack's area.
    EXPECT_EQ(top->Bottom(), 320);
    EXPECT_EQ(top->Right(), 240);
}

TEST_F(PanelStackTest, AFourthPushIsIgnoredAndNothingIsDrawnWhileTheFirstScreenIsBuilt) {
    screen.buildingFirstScreen = true;
    auto a = Panel("a");
    auto b = Panel("b");
    auto c = Panel("c");
    auto d = Panel("d");
    stack.Push(a.get());
    stack.Push(b.get());
    stack.Push(c.get());
    // Cleared after the three pushes that fit, so an empty log below means the fourth caused no
    // callback at all, not even a deactivation of c.
    log.clear();
    stack.Push(d.get());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_FALSE(d->IsVisible());
    // An index past the last panel gives null.
    EXPECT_EQ(stack.PanelAt(3), nullptr);
    EXPECT_EQ(stack.GetActivePanel(), c.get());
}

// Pushed twice, a panel is listed once: the second push brings it to the top.
TEST_F(PanelStackTest, PushingAPanelThatIsOnTheStackBringsItToTheTop) {
    auto main = Panel("main");
    auto a = Panel("a");
    auto b = Panel("b");
    stack.Push(main.get());
    stack.Push(a.get());
    stack.Push(b.get());
    log.clear();
    stack.Push(a.get());
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_EQ(stack.PanelAt(0), main.get());
    EXPECT_EQ(stack.PanelAt(1), b.get());
    EXPECT_EQ(stack.PanelAt(2), a.get());
    EXPECT_EQ(stack.GetActivePanel(), a.get());
    // The order main, a, b has become main, b, a, and drawing follows it. There is no OnShown for
    // a, because it was on the stack and visible all along.
    EXPECT_EQ(log, (std::vector<std::string>{"b OnDeactivated", "a OnActivated", "main Draw",
                                             "b Draw", "a Draw"}));
    // A panel that is not on the stack is not brought to its top.
    auto other = Panel("other");
    log.clear();
    stack.BringToTop(other.get());
    EXPECT_EQ(stack.GetActivePanel(), a.get());
    EXPECT_TRUE(log.empty());
    // Removing it once takes it off for good.
    stack.Remove(a.get());
    EXPECT_EQ(stack.Count(), 2);
    stack.Remove(a.get());
    EXPECT_EQ(stack.Count(), 2);
}

TEST_F(PanelStackTest, RemovingTheTopPanelActivatesTheOneBelow) {
    auto main = Panel("main");
    auto top = Panel("P");
    stack.Push(main.get());
    stack.Push(top.get());
    log.clear();
    stack.Remove(top.get());
    // The panel below takes over before the old one is hidden. Its command bar is updated ahead of
    // OnActivated, the reverse of the order on a push.
    EXPECT_EQ(log, (std::vector<std::string>{"P OnDeactivated", "main UpdateCommandBar",
                                             "main OnActivated", "P OnHidden", "main Draw"}));
    EXPECT_FALSE(top->IsVisible());
    stack.Remove(main.get());
    // With the stack empty there is no active panel, and pen and key input is reported as not
    // taken.
    EXPECT_EQ(stack.GetActivePanel(), nullptr);
    EXPECT_FALSE(stack.PenDown(1, 1));
    EXPECT_FALSE(stack.Key(KeyRecord{kNavDown, true, false, false, false}));
}

// A tap on the main screen outside a panel that does not cover the stack activates the main
// screen and is taken; the next tap reaches it.
TEST_F(PanelStackTest, ATapOutsideATopPanelActivatesTheMainScreenFirst) {
    auto main = Panel("main");
    auto top = Panel("P");
    stack.Push(main.get());
    main->FitToPanelStack();
    stack.Push(top.get());
    // Top 100 and bottom 200: a tap at y 10 misses this panel, one at y 150 hits it.
    top->SetBounds(100, 0, 200, 240, true);
    log.clear();
    EXPECT_TRUE(stack.PenDown(10, 10));
    EXPECT_EQ(stack.GetActivePanel(), main.get());
    EXPECT_EQ(stack.PanelAt(0), main.get());  // the main screen keeps its place
    // No "main down" entry, since the first tap is used up by the activation. The active panel
    // need not be the top one: P is still last in the list and so is drawn over main.
    EXPECT_EQ(log, (std::vector<std::string>{"P OnDeactivated", "main OnActivated", "main Draw",
                                             "P Draw"}));
    log.clear();
    EXPECT_TRUE(stack.PenDown(10, 12));
    EXPECT_EQ(log, (std::vector<std::string>{"main down 10,12"}));
    // A tap on the panel shown over it brings that one back.
    log.clear();
    EXPECT_TRUE(stack.PenDown(10, 150));
    EXPECT_EQ(stack.GetActivePanel(), top.get());
    EXPECT_EQ(log.front(), "main OnDeactivated");
}

TEST_F(PanelStackTest, APanelThatCoversTheStackIsDrawnAloneOverTheMainScreen) {
    auto main = Panel("main");
    auto top = Panel("P");
    stack.Push(main.get());
    stack.Push(top.get());
    // Having the stack's area is not enough: in the first push test the new panel ended with that
    // area, and main was drawn all the same. After this call Redraw leaves main out.
    top->FitToPanelStack();
    log.clear();
    stack.Redraw();
    EXPECT_EQ(log, (std::vector<std::string>{"P Draw"}));
}

TEST_F(PanelStackTest, APanelThatGoesLeavesTheStack) {
    auto main = Panel("main");
    auto top = Panel("P");
    stack.Push(main.get());
    stack.Push(top.get());
    // Destroyed without a Remove. The stack must drop its pointer by itself, or the next use would
    // reach a dead panel.
    top.reset();
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_EQ(stack.GetActivePanel(), main.get());
}

// Puts one panel with four widgets on the stack, the focus on A and the log empty. No neighbours
// are linked; each test sets the ones it needs.
class FocusTest : public PanelStackTest {
protected:
    FocusTest() {
        for (const char* name : {"A", "B", "C", "D"}) {
            widgets.push_back(std::make_unique<FocusLog>(toolkit.app, name, log));
        }
        panel = Panel("panel");
        for (auto& widget : widgets) {
            widget->SetParent(panel.get());
            panel->AddChild(widget.get());
        }
        // Has to be set before the push, because showing the panel is what focuses its first
        // widget.
        panel->first = &A();
        stack.Push(panel.get());
        log.clear();
    }
    FocusLog& A() { return *widgets[0]; }
    FocusLog& B() { return *widgets[1]; }
    FocusLog& C() { return *widgets[2]; }
    FocusLog& D() { return *widgets[3]; }
    // Sends a key-down, with the up flag and the other two off, and returns whether the stack took
    // it.
    bool Press(std::uint16_t code) { return stack.Key(KeyRecord{code, true, false, false, false}); }

    std::vector<std::unique_ptr<FocusLog>> widgets;
    std::unique_ptr<LoggingPanel> panel;
};

TEST_F(FocusTest, ShowingAPanelFocusesItsFirstWidget) {
    EXPECT_EQ(panel->GetFocused(), &A());
    EXPECT_TRUE(A().HasFocusFrame());
}

// Down from A, whose neighbour B is invisible and B's neighbour C visible: C gets the focus.
TEST_F(FocusTest, TheFocusMovesPastInvisibleNeighbours) {
    A().SetNavDown(&B());
    B().SetNavDown(&C());
    B().SetVisible(false, 0);
    EXPECT_TRUE(Press(kNavDown));
    EXPECT_EQ(panel->GetFocused(), &C());
    // A gets the key (2) and loses the focus (7), then C gains it (6). B is passed over without
    // any event.
    EXPECT_EQ(log, (std::vector<std::string>{"A 2", "A 7", "C 6"}));

    // No visible neighbour: the focus stays, and the key counts as handled.
    log.clear();
    EXPECT_TRUE(Press(kNavLeft));
    EXPECT_EQ(panel->GetFocused(), &C());
    EXPECT_EQ(log, (std::vector<std::string>{"C 3"}));
}

// A ring of invisible neighbours ends the walk: the focus stays where it was.
TEST_F(FocusTest, ARingOfInvisibleNeighboursLeavesTheFocus) {
    A().SetNavRight(&B());
    B().SetNavRight(&C());
    // The ring runs B, C, B and leaves out A, so a walk that stopped only on returning to its
    // start would never end.
    C().SetNavRight(&B());
    B().SetVisible(false, 0);
    C().SetVisible(false, 0);
    EXPECT_TRUE(Press(kNavRight));
    EXPECT_EQ(panel->GetFocused(), &A());
    // Just the key itself: since the focus does not move, A gets no 7 and no widget gets a 6.
    EXPECT_EQ(log, (std::vector<std::string>{"A 4"}));
}

TEST_F(FocusTest, TheActionKeyGoesToTheFocusAndOtherKeysAndKeyUpsAreNotTaken) {
    EXPECT_TRUE(Press(kNavAction));
    EXPECT_EQ(log, (std::vector<std::string>{"A 5"}));
    log.clear();
    EXPECT_FALSE(Press(65));
    EXPECT_FALSE(stack.Key(KeyRecord{kNavDown, false, true, false, false}));
    EXPECT_TRUE(log.empty());
}

TEST_F(FocusTest, HidingThePanelTakesTheFocusAway) {
    stack.Remove(panel.get());
    EXPECT_EQ(panel->GetFocused(), nullptr);
    EXPECT_FALSE(A().HasFocusFrame());
    // Asks the panel directly, as it is off the stack by now. Without a focused widget even a
    // navigation key is not taken.
    EXPECT_FALSE(panel->OnKey(KeyRecord{kNavDown, true, false, false, false}));
}

// The focused widget that goes (also inside a subtree that goes) leaves no focus behind.
TEST_F(FocusTest, AFocusedWidgetThatGoesLeavesNoFocus) {
    A().SetNavDown(&D());
    Press(kNavDown);
    EXPECT_EQ(panel->GetFocused(), &D());
    // Destroys D while it has the focus; D() must not be called after this.
    widgets[3].reset();
    EXPECT_EQ(panel->GetFocused(), nullptr);
    EXPECT_FALSE(Press(kNavDown));
}

TEST(NavigationKeysTest, ThePocketPcReadsReturnAsTheActionOnlyAfterTheActionKey) {
    NavigationKeys keys(NavigationKeys::ReturnKey::kAfterActionKey);
    EXPECT_EQ(keys.Translate(38), kNavUp);
    EXPECT_EQ(keys.Translate(40), kNavDown);
    EXPECT_EQ(keys.Translate(37), kNavLeft);
    EXPECT_EQ(keys.Translate(39), kNavRight);
    EXPECT_EQ(keys.Translate(13), 13);
    // The code comes back unchanged, but it is remembered: the next 13 becomes the action, and
    // that uses it up, so the 13 after it is plain again.
    EXPECT_EQ(keys.Translate(134), 134);
    EXPECT_EQ(keys.Translate(13), kNavAction);
    EXPECT_EQ(keys.Translate(13), 13);
    EXPECT_EQ(keys.Translate(65), 65);
    // The low 8 bits are 65, which is no navigation key, so the code is returned whole and not cut
    // down to 65.
    EXPECT_EQ(keys.Translate(0x141), 0x141);
}

TEST(NavigationKeysTest, TheSmartphoneReadsEveryReturnAsTheAction) {
    NavigationKeys keys(NavigationKeys::ReturnKey::kAlways);
    EXPECT_EQ(keys.Translate(13), kNavAction);
    EXPECT_EQ(keys.Translate(13), kNavAction);
    EXPECT_EQ(keys.Translate(0x126), kNavUp);  // the low 8 bits: 38
    EXPECT_EQ(keys.Translate(134), 134);
}

// Return after the action key reaches the focused widget as the action with the Pocket PC's
// keys, and Return alone does not; with the Smartphone's every Return does.
TEST_F(FocusTest, ReturnIsTheActionAsTheEditionReadsIt) {
    // Takes the keys by reference, so that what one press leaves behind is still known at the
    // next. An event without a record returns false and never reaches the stack.
    const auto press = [this](NavigationKeys& keys, int qtKey) {
        const QKeyEvent event(QEvent::KeyPress, qtKey, Qt::NoModifier);
        const std::optional<KeyRecord> record = keys.RecordOf(event);
        return record && stack.Key(*record);
    };
    NavigationKeys pocketPc(NavigationKeys::ReturnKey::kAfterActionKey);
    EXPECT_FALSE(press(pocketPc, Qt::Key_Return));
    EXPECT_FALSE(press(pocketPc, Qt::Key_Select));  // the action key itself is the shell's
    EXPECT_TRUE(press(pocketPc, Qt::Key_Return));
    // Three presses, one entry: the first Return and the action key left no trace at the widget.
    EXPECT_EQ(log, (std::vector<std::string>{"A 5"}));
    log.clear();
    NavigationKeys smartphone(NavigationKeys::ReturnKey::kAlways);
    EXPECT_TRUE(press(smartphone, Qt::Key_Return));
    EXPECT_EQ(log, (std::vector<std::string>{"A 5"}));
}

TEST(KeyRecordTest, KeyEventsBecomeRecordsWithTheirRepeat) {
    NavigationKeys keys(NavigationKeys::ReturnKey::kAfterActionKey);
    // The last argument marks the event as an auto-repeat, which is where the record's repeat flag
    // comes from.
    const QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    const std::optional<KeyRecord> held = keys.RecordOf(down);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->code, kNavDown);
    EXPECT_TRUE(held->down);
    EXPECT_FALSE(held->up);
    EXPECT_TRUE(held->repeat);
    EXPECT_FALSE(held->character);

    const QKeyEvent up(QEvent::KeyRelease, Qt::Key_7, Qt::KeypadModifier);
    const std::optional<KeyRecord> released = keys.RecordOf(up);
    ASSERT_TRUE(released);
    // The keypad modifier counts: it is the 7 of the keypad that gives 103.
    EXPECT_EQ(released->code, 103);
    EXPECT_TRUE(released->up);
    EXPECT_FALSE(released->repeat);

    // A modifier key pressed alone makes no record.
    EXPECT_FALSE(keys.RecordOf(QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier)));
    // Qt can send a ShortcutOverride ahead of the KeyPress for the same stroke, so a record for
    // both would report the key twice.
    EXPECT_FALSE(keys.RecordOf(QKeyEvent(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier)));
}

TEST_F(PanelStackTest, TheMainScreenSwitchesTheCommandBarToTheDocumentMode) {
    MainScreenPanel main(toolkit.app);
    screen.documentMode = 0;
    stack.Push(&main);
    auto top = Panel("P");
    stack.Push(top.get());
    stack.Remove(top.get());
    screen.documentMode = 6;
    stack.Push(top.get());
    stack.Remove(top.get());
    std::vector<std::string> switches;
    for (const std::string& line : log) {
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test. It skips the entries of P and the host's other calls.
        if (line.rfind("SwitchCommandBar", 0) == 0) {
            switches.push_back(line);
        }
    }
    // The first time a mode of 0 counts as 1; later ones are passed on as they are.
    EXPECT_EQ(switches, (std::vector<std::string>{"SwitchCommandBar 1", "SwitchCommandBar 0",
                                                  "SwitchCommandBar 6"}));
}

TEST_F(PanelStackTest, AnotherPanelOnTopEmptiesTheCommandBar) {
    ScreenPanel plain(toolkit.app);
    stack.Push(&plain);
    // The plain panel writes no log, so this entry comes from the host.
    EXPECT_EQ(log.front(), "ClearCommandBar");
}

TEST_F(PanelStackTest, TheContextGestureIsNotOfferedOnTheBarsOfTheScreen) {
    MainScreenPanel main(toolkit.app);
    Widget container(nullptr, toolkit.app);
    Widget toolbar(&container, toolkit.app);
    Widget media(&container, toolkit.app);
    container.SetBounds(0, 0, 320, 240, true);
    // Top 300 to bottom 320, with the media area at 280 to 299 above it. The taps at y 10, 290 and
    // 310 therefore fall on neither, on the media area and on the tool bar.
    toolbar.SetBounds(300, 0, 320, 240, true);
    media.SetBounds(280, 0, 299, 240, true);
    screen.mainContainer = &container;
    screen.toolbarPanel = &toolbar;
    screen.mediaArea = &media;
    EXPECT_TRUE(main.HitTest(10, 10));
    EXPECT_FALSE(main.HitTest(10, 290));  // the media area
    EXPECT_TRUE(main.HitTest(10, 310));   // the tool bar is not in the container yet
    // The container has been the tool bar's parent since construction, but what counts is being in
    // its list of children. The media area blocks the gesture without being added.
    container.AddChild(&toolbar);
    EXPECT_FALSE(main.HitTest(10, 310));
    // A hidden bar gives its area back to the gesture, and the same holds for the media area
    // below.
    toolbar.SetVisible(false, 0);
    EXPECT_TRUE(main.HitTest(10, 310));
    media.SetVisible(false, 0);
    EXPECT_TRUE(main.HitTest(10, 290));
}

}  // namespace
}  // namespace kel
