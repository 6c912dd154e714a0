#include <gtest/gtest.h>

#include "core/engine/engine_verse_chooser.h"
#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "store/color_table.h"
#include "textview/cell_color_ranges.h"
#include "toolkit/screen/key_record.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/panel_stack.h"

namespace kel {
namespace {

class EngineVerseChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Books of both Testaments (the New one starting at Matthew): the book list is split.
        if (!WriteSampleBooks(host, "\\My Documents\\Bible\\WEB.pdb", KEL_SAMPLE_BIBLE,
                              {1, 40, 43})) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
        host.root.WriteFile("Kelvor+.ini",
                            "set  CurrentFileName1 WEB.pdb\r\nDeskTop  Win1Reference Gen 2:4\r\n");
        engine().Interpreter().LoadSettingsFile();
        ASSERT_TRUE(host.Start());
        ASSERT_NE(engine().CurrentDocument(), nullptr);
        host.Pump();
    }
    ReaderEngine& engine() { return *host.engine; }
    PanelStack& panels() { return *engine().Panels(); }

    // The chooser command as the shell runs it: the drawn chooser at the current pane's verse.
    VerseChooserGrid& OpenByCommand() {
        engine().PostViewCommand(ReaderEngine::kVerseChooserCommand);
        for (const std::uint16_t command : host.Pump()) {
            if (command == ReaderEngine::kVerseChooserCommand) {
                engine().ShowVerseChooser(nullptr, 1, 0, 0, 0);
            }
        }
        auto* grid = dynamic_cast<VerseChooserGrid*>(panels().GetActivePanel());
        EXPECT_NE(grid, nullptr);
        return *grid;
    }
    // Taps the cell of the book in whichever grid holds it.
    static void PickBook(VerseChooserGrid& grid, std::uint16_t book) {
        for (VerseChooserItems* items : {&grid.Primary(), &grid.Secondary()}) {
            for (int i = 0; i < items->GetCount(); ++i) {
                if (items->ItemNumber(i) == book) {
                    ScrollView& view = items == &grid.Primary() ? grid.Grid1() : grid.Grid2();
                    grid.OnPick(view, "", 0, 0, i);
                    return;
                }
            }
        }
        ADD_FAILURE() << "book " << book << " is not in the chooser";
    }
    std::array<std::uint16_t, 3> Shown() {
        const std::optional<PanePlace> place = engine().GetPaneVerse(0, true);
        return place ? std::array<std::uint16_t, 3>{place->book, place->chapter, place->verse}
                     : std::array<std::uint16_t, 3>{};
    }
    bool MainScreenOnTop() {
        return panels().GetActivePanel() == static_cast<ScreenPanel*>(engine().MainScreen());
    }

    HeadlessHost host;
};

TEST_F(EngineVerseChooserTest, TheChooserCommandShowsTheBookGridOverTheMainScreen) {
    VerseChooserGrid& grid = OpenByCommand();
    EXPECT_EQ(panels().Count(), 2);
    EXPECT_EQ(grid.Title(), "Select a Book");
    EXPECT_EQ(grid.Primary().Level(), VerseChooserItems::kBooks);
    EXPECT_TRUE(grid.IsSplitShown());
    EXPECT_EQ(grid.Primary().GetCount(), 1);    // Genesis
    EXPECT_EQ(grid.Secondary().GetCount(), 2);  // Matthew, John

    // Shown once: a second request while it is up builds nothing new.
    engine().ShowVerseChooser(nullptr, 1, 0, 0, 0);
    EXPECT_EQ(panels().Count(), 2);

    // It covers the screen: the title bar's green across the top.
    engine().RedrawPanes();
    const QImage picture = host.window.Picture();
    EXPECT_EQ(picture.pixelColor(120, 4), QColor(102, 153, 102));
    // Left open: the engine's shutdown takes it off the stack before its documents go.
}

TEST_F(EngineVerseChooserTest, PickingABookChapterAndVerseMovesTheCurrentPane) {
    ASSERT_EQ(Shown(), (std::array<std::uint16_t, 3>{1, 2, 4}));
    VerseChooserGrid& grid = OpenByCommand();
    PickBook(grid, 43);
    EXPECT_EQ(grid.Primary().Level(), VerseChooserItems::kChapters);
    EXPECT_EQ(grid.Primary().GetCount(), 3);
    grid.OnPick(grid.Grid1(), "", 0, 0, 2);
    EXPECT_EQ(grid.Primary().Level(), VerseChooserItems::kVerses);
    EXPECT_TRUE(grid.Title().starts_with("Select a Verse - ")) << grid.Title();
    grid.OnPick(grid.Grid1(), "", 0, 0, 15);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(panels().Count(), 1);
    EXPECT_EQ(Shown(), (std::array<std::uint16_t, 3>{43, 3, 16}));
    EXPECT_EQ(engine().PendingVerseRef(), (std::array<std::uint16_t, 3>{43, 3, 16}));
}

TEST_F(EngineVerseChooserTest, GoChoosesTheFirstVerseOfTheLevelReached) {
    struct Case {
        const char* name;
        int chapterPick;  // -1: Go at the chapter list
        std::array<std::uint16_t, 3> shown;
    };
    const Case cases[] = {
        {"Go at the chapters", -1, {43, 1, 1}},
        {"Go at the verses", 1, {43, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VerseChooserGrid& grid = OpenByCommand();
        PickBook(grid, 43);
        if (c.chapterPick >= 0) {
            grid.OnPick(grid.Grid1(), "", 0, 0, c.chapterPick);
        }
        grid.OnCommand(VerseChooserGrid::kGo);
        EXPECT_TRUE(MainScreenOnTop());
        EXPECT_EQ(Shown(), c.shown);
    }
    // Go at the book list closes the chooser where the pane is.
    VerseChooserGrid& grid = OpenByCommand();
    grid.OnCommand(VerseChooserGrid::kGo);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(Shown(), (std::array<std::uint16_t, 3>{43, 2, 1}));
}

TEST_F(EngineVerseChooserTest, CancelAndBackReturnToTheMainScreenUnchanged) {
    const std::size_t moves = host.panes.container->panes[0]->moves.size();
    VerseChooserGrid& grid = OpenByCommand();
    PickBook(grid, 43);
    grid.OnCommand(VerseChooserGrid::kCancel);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(panels().Count(), 1);

    // Back steps out a level at a time, and out of the chooser at the book list.
    VerseChooserGrid& again = OpenByCommand();
    EXPECT_EQ(again.Primary().Level(), VerseChooserItems::kBooks);
    PickBook(again, 1);
    again.OnCommand(VerseChooserGrid::kBack);
    EXPECT_EQ(again.Title(), "Select a Book");
    EXPECT_FALSE(MainScreenOnTop());
    again.OnCommand(VerseChooserGrid::kBack);
    EXPECT_TRUE(MainScreenOnTop());

    EXPECT_EQ(host.panes.container->panes[0]->moves.size(), moves);
    EXPECT_EQ(Shown(), (std::array<std::uint16_t, 3>{1, 2, 4}));
}

TEST_F(EngineVerseChooserTest, OptionsThatSwitchToTheDialogChooserCloseTheDrawnOne) {
    // Without the shell's dialog the chooser stays.
    VerseChooserGrid& grid = OpenByCommand();
    grid.OnCommand(VerseChooserGrid::kOptions);
    EXPECT_FALSE(MainScreenOnTop());
    EXPECT_TRUE(host.Pump().empty());

    // The dialog leaves the drawn chooser on: it stays, and nothing is posted.
    int runs = 0;
    engine().SetVerseChooserOptions([&] { ++runs; });
    grid.OnCommand(VerseChooserGrid::kOptions);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(MainScreenOnTop());
    EXPECT_TRUE(host.Pump().empty());

    // The dialog switches to the dialog chooser: the drawn one closes and the chooser command
    // is posted for the shell.
    engine().SetVerseChooserOptions([&] { engine().Options().verseChooserType = 2; });
    grid.OnCommand(VerseChooserGrid::kOptions);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(host.Pump(), (std::vector<std::uint16_t>{ReaderEngine::kVerseChooserCommand}));
}

TEST_F(EngineVerseChooserTest, ThePenAndTheBackKeyReachTheChooserThroughThePanelStack) {
    VerseChooserGrid& grid = OpenByCommand();
    // A tap on grid 1's first cell, Genesis, as the shell hands the pen to the panel stack.
    const int x = grid.Grid1().Left() + 4;
    const int y = grid.Grid1().Top() + 4;
    panels().PenDown(x, y);
    panels().PenUp(x, y);
    EXPECT_EQ(grid.Primary().Level(), VerseChooserItems::kChapters);
    EXPECT_TRUE(grid.Title().starts_with("Select a Chapter - ")) << grid.Title();
    KeyRecord back;
    back.code = VerseChooserGrid::kBackKey;
    back.up = true;
    panels().Key(back);
    EXPECT_EQ(grid.Title(), "Select a Book");
    panels().Key(back);
    EXPECT_TRUE(MainScreenOnTop());
    EXPECT_EQ(Shown(), (std::array<std::uint16_t, 3>{1, 2, 4}));
}

TEST_F(EngineVerseChooserTest, TheChooserDrawsWithTheEnginesSettings) {
    // The settings file's record is the chooser's: sorted book names make one grid.
    engine().Interpreter().Execute("DeskTop VCSortBooksAlpha 1");
    VerseChooserGrid& grid = OpenByCommand();
    EXPECT_FALSE(grid.IsSplitShown());
    grid.OnCommand(VerseChooserGrid::kCancel);

    // A range read from the settings file colours the cells: Genesis in the range's colour.
    engine().Interpreter().Execute("DeskTop VCSortBooksAlpha 0");
    engine().Interpreter().Execute("DeskTop VCColors0StartIndex 1");
    engine().Interpreter().Execute("DeskTop VCColors0EndIndex 1");
    const std::uint32_t blue = ColorTable::DeviceColor(0, 0, 255);
    engine().Interpreter().Execute("DeskTop VCColors0BackColor " + std::to_string(blue));
    const CellColorRanges& ranges = engine().ChooserSettings().ranges;
    ASSERT_EQ(ranges.Count(), 1);
    EXPECT_EQ(ranges.CellColor(1, CellColorRanges::kBooks, false), blue);
}

}  // namespace
}  // namespace kel
