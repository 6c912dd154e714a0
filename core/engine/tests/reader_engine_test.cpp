/*
 * Checks the engine's life cycle on a headless host: what exists before startup, what startup
 * builds from the settings, and what a shutdown leaves behind. Settings have to be written and
 * loaded before Start, which is where pane counts are clamped, old map settings reset and files
 * opened. Some tests stop short of Start to see the engine without a main screen. The last test
 * goes the whole way and draws a real Bible into the window surface.
 */
#include "core/engine/reader_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "core/engine/testing/headless_host.h"
#include "store/module_document.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/word_index_builder.h"

namespace kel {
namespace {

// The settings file of the device root.
void WriteSettings(HeadlessHost& host, std::string_view lines) {
    host.root.WriteFile("Kelvor+.ini", lines);
}

bool LoadAndStart(HeadlessHost& host) {
    // The result of the load is not passed on; what is returned is Start's alone. Tests see
    // whether the settings arrived by their effects.
    host.engine->Interpreter().LoadSettingsFile();
    return host.Start();
}

TEST(ReaderEngineLifeCycle, ThePaneCountIsClampedToOneToSix) {
    struct Case {
        const char* count;
        int panes;
    };
    for (const Case& c : {Case{"0", 1}, Case{"9", 6}, Case{"3", 3}}) {
        SCOPED_TRACE(c.count);
        HeadlessHost host;
        WriteSettings(host, std::string("DeskTop  CurrentVisibleWindows ") + c.count +
                                "\r\nDeskTop  MaxVisibleWindows 0\r\n");
        ASSERT_TRUE(LoadAndStart(host));
        EXPECT_EQ(host.engine->VisiblePaneCount(), c.panes);
        // The stored maximum of 0 is raised to 1, yet the case "9" still opens six panes: the
        // maximum does not limit the count at startup.
        EXPECT_EQ(host.engine->Options().maxVisibleWindows, 1);
        ASSERT_NE(host.panes.container, nullptr);
        EXPECT_EQ(host.panes.container->panes.size(), static_cast<std::size_t>(c.panes));
    }
}

TEST(ReaderEngineLifeCycle, OldMapSettingsAreResetAndCurrentOnesKept) {
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current);
        HeadlessHost host;
        WriteSettings(host, std::string(current ? "DeskTop  mMapAtlasCfgKey 31416\r\n" : "") +
                                "DeskTop  MostAutoVisibleLabels 7\r\nDeskTop  Win3_M_width 90\r\n");
        ASSERT_TRUE(LoadAndStart(host));
        EXPECT_EQ(host.engine->Options().mapAtlasCfgKey, ReaderEngine::kMapSettingsVersion);
        // The key line decides. With 31416 the 7 and the 90 survive; without it they fall back to
        // 25 and 0. Either way the key holds the current version afterwards, so saved settings are
        // not reset again.
        EXPECT_EQ(host.engine->Map().MostAutoVisibleLabels, current ? 7 : 25);
        // "Win3" in the file is slot 2 here, since slots count from 0.
        EXPECT_EQ(host.engine->Slot(2).mapView[3], current ? 90 : 0);
    }
}

TEST(ReaderEngineLifeCycle, AHiddenActivePaneGivesWayToTheLastVisibleOne) {
    HeadlessHost host;
    WriteSettings(host, "DeskTop  CurrentVisibleWindows 4\r\n");
    ASSERT_TRUE(LoadAndStart(host));
    host.engine->SetCurrentPane(3);
    // Panes 0 to 3 are open and 3 is active. Shrinking to two leaves 0 and 1, so the active index
    // must drop to 1, and the container has to agree with the engine on it.
    host.engine->SetVisiblePaneCount(2, false);
    EXPECT_EQ(host.engine->CurrentPaneIndex(), 1);
    EXPECT_EQ(host.panes.container->ActivePane(), host.engine->Pane(1));
}

TEST(ReaderEngineLifeCycle, StartupAndBuildAreIdempotentAndShutdownIsSafeTwice) {
    HeadlessHost host;
    ASSERT_TRUE(host.Start());
    // The pointer is kept to notice a rebuild: a repeated Startup or BuildMainScreen must neither
    // replace the container nor add a second pane to it.
    RecordingPaneContainer* container = host.panes.container;
    EXPECT_TRUE(host.engine->Startup(host.view, host.window, &host.panes, &host.shell));
    EXPECT_TRUE(host.engine->BuildMainScreen());
    EXPECT_EQ(host.panes.container, container);
    EXPECT_EQ(container->panes.size(), 1u);
    host.engine->Shutdown();
    EXPECT_FALSE(host.engine->StartupDone());
    // The work buffers go with the shutdown, although they exist before Startup. Code that runs
    // after Shutdown cannot count on them.
    EXPECT_EQ(host.engine->WorkBuffer(), nullptr);
    EXPECT_EQ(host.engine->Pane(0), nullptr);
    host.engine->Shutdown();
    EXPECT_FALSE(host.engine->StartupDone());
}

TEST(ReaderEngineLifeCycle, StartupFailsWithoutInitAndBuildFailsWithoutAFirstPane) {
    {
        // This engine is made by hand so that nothing initialises it. It is declared last and is
        // therefore destroyed first, while the view and window are still alive. The scope ends
        // before the full host is created.
        platform::TempDeviceRoot root;
        platform::RecordingViewWindow view;
        ImageWindowSurface window{QSize(240, 320)};
        ReaderEngine engine;
        EXPECT_FALSE(engine.Startup(view, window));
    }
    HeadlessHost host;
    // With no first pane there is nothing to show, so Start as a whole has to report failure and
    // the screen must not count as built.
    host.panes.refusePanes = true;
    EXPECT_FALSE(host.Start());
    EXPECT_FALSE(host.engine->MainScreenBuilt());
}

TEST(ReaderEngineLifeCycle, TheBuffersHaveTheirSizes) {
    HeadlessHost host;
    // Start is not called: the buffers are ready as soon as the host is constructed.
    ASSERT_NE(host.engine->WorkBuffer(), nullptr);
    ASSERT_NE(host.engine->LargeWorkBuffer(), nullptr);
    ASSERT_NE(host.engine->ScratchBuffer(0), nullptr);
    ASSERT_NE(host.engine->ScratchBuffer(1), nullptr);
    EXPECT_EQ(ReaderEngine::kWorkBufferSize, 8000u);
    EXPECT_EQ(ReaderEngine::kLargeWorkBufferSize, 16392u);
}

TEST(ReaderEngineLifeCycle, PanesWithoutAFileGetTheirHintTexts) {
    HeadlessHost host;
    // The first pane names a file that does not exist and the second names none; both end up with
    // a hint instead of a document.
    WriteSettings(host, "DeskTop  CurrentVisibleWindows 2\r\nset  CurrentFileName1 Missing.pdb\r\n");
    ASSERT_TRUE(LoadAndStart(host));
    ASSERT_EQ(host.panes.container->panes.size(), 2u);
    EXPECT_NE(host.panes.container->panes[0]->hint.find("To load a Bible:"), std::string::npos);
    EXPECT_NE(host.panes.container->panes[1]->hint.find("reference window."), std::string::npos);
    // The panes are set up from the options.
    EXPECT_FALSE(host.panes.container->panes[0]->separator);
    EXPECT_TRUE(host.panes.container->panes[1]->separator);
    EXPECT_EQ(host.panes.container->panes[1]->borderInset, 8);
    EXPECT_TRUE(host.panes.container->panes[1]->scrollBar);
    // A refresh is posted once the panes are open.
    EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{ReaderEngine::kRefreshViewCommand});
}

TEST(ReaderEngineLifeCycle, PaneNotificationsAreTakenOnceTheMainScreenIsBuilt) {
    HeadlessHost host;
    PanePositionNotice moved;
    EXPECT_EQ(host.engine->OnNotify(ReaderEngine::kPanePositionChanged, &moved), 0);
    // Before the screen is built even an unknown code gives 0. Afterwards 77 gives 1 while the two
    // known codes still give 0, so a 0 alone does not prove that a notice was acted on.
    EXPECT_EQ(host.engine->OnNotify(77, nullptr), 0);
    ASSERT_TRUE(host.Start());
    EXPECT_EQ(host.engine->OnNotify(ReaderEngine::kIgnoredPaneNotice, nullptr), 0);
    EXPECT_EQ(host.engine->OnNotify(ReaderEngine::kPanePositionChanged, &moved), 0);
    EXPECT_EQ(host.engine->OnNotify(77, nullptr), 1);
}

TEST(ReaderEngineLifeCycle, TheHeadlessEngineOpensAndDrawsTheSampleBible) {
    HeadlessHost host;
    // The sample verses come from outside the test. Without them the test is skipped, not failed.
    if (!WriteSampleGenesis(host, "\\My Documents\\Bible\\WEB-zlib.pdb", KEL_SAMPLE_BIBLE)) {
        GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
    }
    WriteSettings(host, "set  CurrentFileName1 WEB-zlib.pdb\r\nDeskTop  Win1Reference Gen 1:1\r\n");
    ASSERT_TRUE(LoadAndStart(host));
    ModuleDocument* document = host.engine->CurrentDocument();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(host.engine->CurrentPaneKind(), kPaneVerseText);
    EXPECT_EQ(host.panes.container->panes[0]->document, document);
    EXPECT_TRUE(host.panes.container->panes[0]->hint.empty());
    // Genesis 1:1 as book, chapter and verse: the reference from the settings was resolved and
    // stored in the pane's slot.
    EXPECT_EQ(host.engine->Slot(0).savedVerse, (std::array<std::uint16_t, 3>{1, 1, 1}));

    // The screen is drawn into the window surface, without a display.
    host.window.ClearChanged();
    host.engine->RedrawPanes();
    EXPECT_FALSE(host.window.ChangedArea().isEmpty());
    EXPECT_EQ(host.window.Picture().size(), HeadlessHost::kScreen);
}

}  // namespace
}  // namespace kel
