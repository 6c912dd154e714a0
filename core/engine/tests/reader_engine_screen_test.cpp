/*
 * Builds the engine's screen on a headless host and checks the result: where the tool bar, tab bar
 * and panes are docked, what is hidden or left out, and how scroll bars and backgrounds follow the
 * settings. A test that needs settings writes "Kelvor+.ini" into the host's device root and calls
 * LoadSettingsFile before Start, since the screen is built from the values loaded by then. After
 * Start the widget tree is read through the engine, and the panes through the host's recording
 * container. Texts of message boxes are collected by the host instead of being shown.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "platform/system_info.h"
#include "toolkit/controls/button_bar.h"
#include "toolkit/screen/container_panel.h"
#include "toolkit/screen/document_list.h"
#include "toolkit/screen/tab_bar.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/toolbar_base.h"

namespace kel {
namespace {

bool Has(const std::string& file, std::string_view line) {
    // The line ends on both sides make this a whole-line match: a search for "Btn2 5" cannot
    // succeed on "Btn2 53" or on the tail of a longer line. For the same reason the very first
    // line of a file is never found, as nothing precedes it.
    return file.find("\r\n" + std::string(line) + "\r\n") != std::string::npos;
}

TEST(ReaderEngineScreen, TheMainScreenHoldsThePanesAndTheToolBarAndIsOnTheStack) {
    HeadlessHost host;
    // No settings are written here, so the expectations below describe the defaults, among them a
    // bottom tool bar of nine buttons that starts open.
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;

    ASSERT_NE(engine.Panels(), nullptr);
    EXPECT_EQ(engine.Panels()->Count(), 1);
    EXPECT_EQ(engine.Panels()->GetActivePanel(), engine.MainScreen());
    EXPECT_FALSE(engine.BuildingFirstScreen());

    // The tool bar's panel sits at the bottom, in the bottom panel of the root; the panes fill
    // what is left above it.
    ContainerPanel* panel = engine.ToolbarContainer();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->GetParent(), nullptr);
    // At the bottom the tool bar hangs two levels below the root, because it shares an
    // intermediate panel with the tab bar. Docked at the top it is a direct child of the root.
    EXPECT_EQ(panel->GetParent()->GetParent(), engine.Root());
    EXPECT_EQ(panel->DockSide(), kDockBottom);
    ButtonBar* bar = engine.Toolbar()->GetBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(panel->GetContent(), bar);
    EXPECT_EQ(bar->GetPreferredHeight(), ToolbarBase::IconHeight() + 2);
    EXPECT_EQ(engine.Toolbar()->ButtonCount(), 9u);
    EXPECT_FALSE(panel->IsCollapsed());
    EXPECT_TRUE(panel->IsCollapseButtonShown());

    Widget& panes = host.panes.container->AsWidget();
    EXPECT_EQ(panes.Top(), 0);
    EXPECT_GT(panes.Bottom(), 0);
    // The comparison is strict: a pane area that ends exactly at the tool bar's top fails as well
    // as one that overlaps it.
    EXPECT_LT(panes.Bottom(), panel->Top());
    EXPECT_EQ(panel->Bottom(), engine.Root()->Bottom());
}

TEST(ReaderEngineScreen, TheToolBarLinesAreReadBeforeStartupAndWrittenBack) {
    HeadlessHost host;
    // Three lines belong to the engine's own tool bar. The last one, "CustomToolbarBtn0 7", has a
    // similar key but belongs to another bar, so 7 must not turn up in the button list.
    host.root.WriteFile("Kelvor+.ini",
                        "DeskTop CustomSecondaryToolbarBtn0 53\r\n"
                        "DeskTop CustomSecondaryToolbarBtn1 36\r\n"
                        "DeskTop CustomSecondaryToolbarBtn2 5\r\n"
                        "DeskTop CustomSecondaryToolbarPos 3\r\n"
                        "DeskTop CustomSecondaryToolbarCol 1\r\n"
                        "DeskTop CustomSecondaryToolbarShowCollapse 1\r\n"
                        "DeskTop CustomToolbarBtn0 7\r\n");
    ReaderEngine& engine = *host.engine;
    ASSERT_TRUE(engine.Interpreter().LoadSettingsFile());
    // The list and the side are already readable here, before Start has built any widget. The
    // three loaded buttons replace the nine defaults instead of being merged with them.
    EXPECT_EQ(engine.Toolbar()->Buttons(), (std::vector<std::uint32_t>{53, 36, 5}));
    EXPECT_EQ(engine.Toolbar()->GetDockSide(), kDockTop);
    ASSERT_TRUE(host.Start());

    // Side 3 docks the panel at the top of the root; it starts collapsed.
    ContainerPanel* panel = engine.ToolbarContainer();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetParent(), engine.Root());
    EXPECT_EQ(panel->DockSide(), kDockTop);
    EXPECT_TRUE(panel->IsCollapsed());
    EXPECT_TRUE(panel->IsCollapseButtonShown());

    ASSERT_TRUE(engine.Interpreter().SaveSettingsFile());
    const std::string file = host.root.ReadFile("Kelvor+.ini");
    EXPECT_TRUE(Has(file, "DeskTop CustomSecondaryToolbarBtn0 53"));
    EXPECT_TRUE(Has(file, "DeskTop CustomSecondaryToolbarBtn2 5"));
    // The loaded list has the indexes 0 to 2, so a line for index 3 would be an entry that did not
    // come from the file.
    EXPECT_FALSE(Has(file, "DeskTop CustomSecondaryToolbarBtn3 49"));
    EXPECT_TRUE(Has(file, "DeskTop CustomSecondaryToolbarPos 3"));
    EXPECT_TRUE(Has(file, "DeskTop CustomSecondaryToolbarCol 1"));
    EXPECT_TRUE(Has(file, "DeskTop CustomSecondaryToolbarShowCollapse 1"));
    // The frame's command-bar tool bar is the shell's: the engine writes none of its lines.
    EXPECT_EQ(file.find("CustomToolbarBtn"), std::string::npos);

    // Write, read, write gives the same file.
    HeadlessHost again;
    again.root.WriteFile("Kelvor+.ini", file);
    ASSERT_TRUE(again.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.engine->Interpreter().SaveSettingsFile());
    // The whole text is compared, so the order and form of the lines must be stable too, not just
    // their values.
    EXPECT_EQ(again.root.ReadFile("Kelvor+.ini"), file);
}

TEST(ReaderEngineScreen, ToolBarLinesPastTheTableOrWithUnknownButtonsAreHarmless) {
    HeadlessHost host;
    std::string lines;
    // 40 lines for a tool bar of 32 buttons; unknown and negative numbers among them.
    for (int i = 0; i < 40; ++i) {
        // Index 1 gets 99999, index 2 gets -5 and the other 38 get the same button 36. Repeats are
        // therefore not merged: with only distinct numbers kept, the count could not reach the
        // table's limit. The 8 lines past index 31 are dropped.
        const int number = i == 1 ? 99999 : i == 2 ? -5 : 36;
        lines += "DeskTop CustomSecondaryToolbarBtn" + std::to_string(i) + " " +
                 std::to_string(number) + "\r\n";
    }
    lines += "DeskTop CustomSecondaryToolbarPos -7\r\n";
    host.root.WriteFile("Kelvor+.ini", lines);
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    EXPECT_EQ(host.engine->Toolbar()->ButtonCount(), ToolbarBase::kMaxButtons);
    ASSERT_TRUE(host.Start());
    // An unknown side leaves the tool bar out of the screen; the screen still draws.
    EXPECT_EQ(host.engine->ToolbarContainer()->GetParent(), nullptr);
    // Nothing is compared after these two calls. They pass by returning with the tool bar outside
    // the widget tree.
    host.engine->Panels()->Redraw();
    host.engine->RedrawPanes();
}

TEST(ReaderEngineScreen, AToolBarWithoutItsCollapseButtonStartsOpen) {
    // A collapsed bar without the button could never be opened again.
    HeadlessHost host;
    // The two lines contradict each other on purpose: start collapsed, but show no button to
    // expand. With both set to 1 the bar does start collapsed, so here the missing button
    // overrides the saved state.
    host.root.WriteFile("Kelvor+.ini", "DeskTop CustomSecondaryToolbarCol 1\r\n"
                                       "DeskTop CustomSecondaryToolbarShowCollapse 0\r\n");
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(host.Start());
    EXPECT_FALSE(host.engine->ToolbarContainer()->IsCollapsed());
    EXPECT_FALSE(host.engine->ToolbarContainer()->IsCollapseButtonShown());
}

TEST(ReaderEngineScreen, ADisabledToolBarStaysCollapsedOutOfTheScreen) {
    HeadlessHost host;
    host.root.WriteFile("Kelvor+.ini", "DeskTop CustomSecondaryToolbarPos 2312\r\n");
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(host.Start());
    ContainerPanel* panel = host.engine->ToolbarContainer();
    ASSERT_NE(panel, nullptr);
    // As with an unknown side, the panel is created but gets no parent, and so takes no room from
    // the panes.
    EXPECT_EQ(panel->GetParent(), nullptr);
    EXPECT_TRUE(panel->IsCollapsed());
    // The panes take the whole screen.
    EXPECT_EQ(host.panes.container->AsWidget().Bottom(), host.engine->Root()->Bottom());
}

TEST(ReaderEngineScreen, ShutdownFreesTheToolBarAndASecondOneDoesNothing) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    host.engine->Shutdown();
    // The getters answer null after Shutdown instead of keeping stale pointers. The second
    // Shutdown below runs in exactly this state.
    EXPECT_EQ(host.engine->Toolbar(), nullptr);
    EXPECT_EQ(host.engine->ToolbarContainer(), nullptr);
    EXPECT_EQ(host.engine->Panels(), nullptr);
    host.engine->Shutdown();
    // Without a tool bar the settings file holds no tool-bar lines.
    ASSERT_TRUE(host.engine->Interpreter().SaveSettingsFile());
    EXPECT_EQ(host.root.ReadFile("Kelvor+.ini").find("CustomSecondaryToolbar"), std::string::npos);
}

TEST(ReaderEngineScreen, TheScrollBarSizeOfTheSettingsGivesTheBarsModeAndSide) {
    struct Case {
        int size;
        int mode;
        // The -1 stands for a side that was never given: it is the value the recording container
        // holds until the engine sets one.
        int side;
        bool shown;
    };
    // 0 none (side unchanged), 1 and 2 on the right, 3 and 4 on the left.
    for (const Case c : {Case{0, 0, -1, false}, Case{1, 1, 1, true}, Case{2, 2, 1, true},
                         Case{3, 1, 0, true}, Case{4, 2, 0, true}}) {
        // Each case needs a fresh host. A side left over from another case would hide whether size
        // 0 leaves it alone.
        HeadlessHost host;
        host.root.WriteFile("Kelvor+.ini", "set  ScrollBarSize " + std::to_string(c.size) + "\r\n");
        ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
        ASSERT_TRUE(host.Start());
        // The engine keeps the setting as one number, while the container receives it split in
        // two: 3 becomes mode 1 on side 0, and 4 becomes mode 2 on side 0.
        EXPECT_EQ(host.engine->GetScrollBarMode(), c.size);
        EXPECT_EQ(host.panes.container->scrollBarMode, c.mode) << c.size;
        EXPECT_EQ(host.panes.container->scrollBarSide, c.side) << c.size;
        EXPECT_EQ(host.panes.container->panes[0]->scrollBar, c.shown) << c.size;
    }
}

TEST(ReaderEngineScreen, TheTextViewsTakeThePaneBackgroundsOfTheSettings) {
    HeadlessHost host;
    // The settings count panes from 1 and the code from 0, so "Win2" is read back at index 1.
    host.root.WriteFile("Kelvor+.ini", "DeskTop  Win2BackColor 10,20,30\r\n");
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(host.Start());
    // The engine is used through the interface the text views see, so the test covers the colours
    // they are actually given.
    const TextViewHost& views = *host.engine;
    EXPECT_EQ(views.PaneBackDisplayColor(1), ColorTable::DeviceColor(10, 20, 30));
    // The colour grid holds it the same way round (red and blue were once exchanged).
    EXPECT_EQ(host.engine->Colors().DisplayColor(1, 1), ColorTable::DeviceColor(10, 20, 30));
    // Pane 1 keeps the background the settings reader starts it with.
    EXPECT_EQ(views.PaneBackDisplayColor(0), ColorTable::DeviceColor(255, 255, 255));
    // Index 6 lies past the six panes, 0 to 5, and gives white too.
    EXPECT_EQ(views.PaneBackDisplayColor(6), ColorTable::DeviceColor(255, 255, 255));
}

// The multimedia content line counts as installed when one of its two known modules is there.
void InstallContentModule(HeadlessHost& host) {
    // Call this before Start, which decides whether a tab bar is built. The file holds plain text,
    // not a real module, so its presence under this name is enough for the check.
    host.root.MakeFolder("My Documents/Bible");
    host.root.WriteFile("My Documents/Bible/Glim_FullComm.pdb", "content");
}

TEST(ReaderEngineScreen, WithoutTheContentLineThereIsNoTabBar) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    EXPECT_FALSE(host.engine->HasGlimoraContent());
    // Neither object is created at all. With the content installed but tabs switched off, both
    // exist and the bar is merely hidden.
    EXPECT_EQ(host.engine->Tabs(), nullptr);
    EXPECT_EQ(host.engine->TabBarPanel(), nullptr);
}

TEST(ReaderEngineScreen, TheDocumentListHasATabPerRuleAboveTheToolBar) {
    HeadlessHost host;
    InstallContentModule(host);
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;
    ASSERT_TRUE(engine.HasGlimoraContent());
    TabBar* tabs = engine.Tabs();
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(engine.Documents(), nullptr);
    // The document list and the tab bar are filled separately; both must match the engine's count,
    // or a tab would stand for the wrong rule.
    EXPECT_EQ(engine.Documents()->TabCount(), engine.TabCount());
    EXPECT_EQ(tabs->ButtonCount(), engine.TabCount());
    EXPECT_TRUE(tabs->IsVisible());
    ASSERT_NE(engine.TabBarPanel(), nullptr);
    EXPECT_TRUE(engine.TabBarPanel()->HasChild(tabs));
    EXPECT_EQ(tabs->GetPreferredHeight(), tabs->TallestButton() + 2);
    // The tabs sit at the top of the bottom panel, the tool bar under them.
    EXPECT_LT(tabs->Bottom(), engine.ToolbarContainer()->Top());
    EXPECT_LT(host.panes.container->AsWidget().Bottom(), tabs->Top());
}

TEST(ReaderEngineScreen, TabsSwitchedOffLeaveTheTabBarOutOfItsPanel) {
    HeadlessHost host;
    InstallContentModule(host);
    host.root.WriteFile("Kelvor+.ini", "DeskTop  UseTabs 0\r\n");
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(host.Start());
    // Switching tabs off does not stop the bar from being built, so a non-null Tabs() does not
    // mean that tabs are on screen. ShowsTabs tells that.
    ASSERT_NE(host.engine->Tabs(), nullptr);
    EXPECT_FALSE(host.engine->ShowsTabs());
    EXPECT_FALSE(host.engine->Tabs()->IsVisible());
    EXPECT_FALSE(host.engine->TabBarPanel()->HasChild(host.engine->Tabs()));
}

TEST(ReaderEngineScreen, ATabWithoutAFileReportsIt) {
    HeadlessHost host;
    InstallContentModule(host);
    ASSERT_TRUE(host.Start());
    // Boxes raised during startup are dropped, so the exact comparison below sees only what the
    // tab raises.
    host.boxes.Clear();
    const std::uint32_t mask = host.engine->TabRule(0)->IncludeMask();
    host.engine->OpenCategoryTab(mask);
    EXPECT_EQ(host.boxes.Texts(),
              std::vector<std::string>{"Could not find a file for the selected category."});
    // Calling back() on an empty vector is undefined, so the test has to stop here if no box was
    // raised.
    ASSERT_FALSE(host.boxes.Boxes().empty());
    EXPECT_EQ(host.boxes.Boxes().back().caption, u"No file");
}

// Draws the whole screen; with KEL_SCREEN_PNG set, saves it there (a look at the result).
TEST(ReaderEngineScreen, TheScreenIsDrawnAtBothResolutions) {
    for (const int dpi : {96, 192}) {
        // The resolution is global and outlives the host. It is set before the host is built, so
        // that the layout uses it from the start, and goes back to 96 after the loop for later
        // tests.
        platform::SetScreenDpi(dpi);
        const int scale = dpi / 96;
        // The surface grows with the resolution: scale is 1 at 96 and 2 at 192, so the buttons
        // have the same relative room in both rounds.
        HeadlessHost host(HeadlessHost::kScreen * scale);
        InstallContentModule(host);
        ASSERT_TRUE(host.Start());
        // Startup may have drawn already; clearing the area makes the check below depend on these
        // two redraws alone.
        host.window.ClearChanged();
        host.engine->Panels()->Redraw();
        host.engine->RedrawPanes();
        EXPECT_FALSE(host.window.ChangedArea().isEmpty());
        // Every default button has room at both resolutions: none goes behind "More".
        EXPECT_EQ(host.engine->Toolbar()->GetBar()->MoreButton(), nullptr) << dpi;
        if (const char* folder = std::getenv("KEL_SCREEN_PNG")) {
            host.window.Picture().save(QString::fromUtf8(folder) +
                                       QStringLiteral("/screen-%1.png").arg(dpi));
        }
        host.engine->Shutdown();
    }
    platform::SetScreenDpi(96);
}

}  // namespace
}  // namespace kel
