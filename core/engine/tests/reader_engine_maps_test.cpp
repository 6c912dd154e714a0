// The engine's map commands on the current pane's map, the redraw of the map panes, the saved
// map views in the settings file and the width text of the caption, through the headless host
// with the sample atlas built by the module builder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/reader_engine.h"
#include "core/engine/tests/engine_fixture.h"
#include "core/maps/map_settings.h"
#include "core/maps/map_view.h"
#include "store/color_table.h"
#include "toolkit/controls/reference_button.h"
#include "toolkit/screen/toolbar_base.h"
#include "toolkit/screen/toolbar_button_table.h"
#include "tools/module_builder/map_builder.h"

namespace kel {
namespace {

constexpr std::string_view kFolder = "\\My Documents\\Bible\\";

// Reads the file in binary mode, so its line ends reach the parser unchanged; a file that cannot
// be opened gives an empty string.
std::string SampleAtlasText() {
    std::ifstream in(KEL_SAMPLE_ATLAS, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Degrees as whole degrees and 1/65536 of a degree.
struct Geo {
    std::int16_t degrees;
    std::uint16_t fraction;
};
// Splits a value into its whole part and a rounded 16-bit fraction: 31.778 gives 31 and 0.778 *
// 65536, which is 50987. The value must not be negative, because the cast cuts towards zero and
// would leave a negative fraction that the unsigned field cannot hold.
Geo GeoOf(double degrees) {
    const auto whole = static_cast<std::int16_t>(degrees);
    return {whole, static_cast<std::uint16_t>((degrees - whole) * 65536.0 + 0.5)};
}

// The edges count as inside, and the view must have x0 <= x1 and y0 <= y1.
bool Holds(const MapRect& view, const MapDescriptor::WorldPoint& point) {
    return view.x0 <= point.x && point.x <= view.x1 && view.y0 <= point.y && point.y <= view.y1;
}

class MapCommandsTest : public EngineFixture {
protected:
    // The sample atlas (its text changed by the test) in the module folder as "Atlas".
    void WriteAtlas(std::string text = SampleAtlasText()) { WriteAtlasTo(host, text); }
    // Parses the atlas text, builds the module and writes it into the given host's folder, which
    // has to exist before the write. It takes the host as an argument so that a test with a second
    // host can fill that one as well. A failed ASSERT leaves only this function, and the calling
    // test goes on.
    static void WriteAtlasTo(HeadlessHost& to, const std::string& text = SampleAtlasText()) {
        std::string error;
        const auto source = builder::ReadMapSource(text, error);
        ASSERT_TRUE(source) << error;
        const auto pdb = builder::BuildMapModule(*source, error);
        ASSERT_TRUE(pdb) << error;
        to.root.MakeFolder("My Documents/Bible");
        ASSERT_TRUE(pdb->Write(std::string(kFolder) + "Atlas.pdb"));
    }
    // The atlas in pane 0 on a 240 x 320 screen, the whole map shown.
    void OpenAtlas(int panes = 1) {
        // The modules are written before Start, so they are in the folder when the engine comes
        // up. The Bible is there for tests that put something other than a map in a pane.
        WriteAtlas();
        WriteBible("Bible.pdb");
        Start(panes);
        ASSERT_EQ(engine.OpenFileInPane(0, "Atlas", false, false), 1);
        ASSERT_EQ(engine.Slot(0).kind, kPaneMap);
        ASSERT_NE(Map(), nullptr);
        ASSERT_TRUE(Map()->IsOpen());
        // The corners are inclusive, so 319 and 239 stand for a screen 320 high and 240 wide. In
        // the view rectangle after it, a height and width of 0 ask for the whole map.
        Map()->SetScreenRect(0, 0, 319, 239);
        Map()->SetViewRect(0, 0, 0, 0, false);
    }
    MapView* Map(int pane = 0) { return Pane(pane).GetMapView(); }
    MapView::ViewPlace View() { return Map()->GetViewRect(); }
};

TEST_F(MapCommandsTest, TheMapButtonsCommandsZoomAndPanTheCurrentMap) {
    OpenAtlas();
    const MapView::ViewPlace whole = View();
    // Moves do nothing while the whole map shows.
    EXPECT_TRUE(engine.RunMapCommand(ReaderEngine::kMapMoveLeftCommand));
    // The true above says only that the command belongs to the map, not that the view changed.
    EXPECT_EQ(View(), whole);

    // Empties the queue of commands left from start-up and opening, so that the refresh found
    // below can only come from the zoom.
    host.Pump();
    engine.SetRefreshReady(true);
    ASSERT_TRUE(engine.RunMapCommand(ReaderEngine::kMapZoomInCommand));
    // The caption is refreshed for the new width.
    const std::vector<std::uint16_t> posted = host.Pump();
    EXPECT_NE(std::find(posted.begin(), posted.end(), ReaderEngine::kRefreshViewCommand),
              posted.end());
    ASSERT_TRUE(engine.RunMapCommand(ReaderEngine::kMapZoomInCommand));
    const MapView::ViewPlace zoomed = View();
    EXPECT_LT(zoomed.width, whole.width);
    EXPECT_LT(zoomed.height, whole.height);
    // Away from the edges, so that every half-view move is made in full.
    Map()->CenterOn(whole.x + whole.width / 2, whole.y + whole.height / 2);
    const MapView::ViewPlace middle = View();
    const int dx = middle.width / 2;
    const int dy = middle.height / 2;
    struct Case {
        std::uint16_t command;
        int dx;
        int dy;
    };
    for (const Case& c : {Case{ReaderEngine::kMapMoveLeftCommand, -dx, 0},
                          Case{ReaderEngine::kMapMoveRightCommand, dx, 0},
                          Case{ReaderEngine::kMapMoveUpCommand, 0, -dy},
                          Case{ReaderEngine::kMapMoveDownCommand, 0, dy}}) {
        SCOPED_TRACE(c.command);
        // Every move starts from the same middle view, otherwise the steps would add up and could
        // run into an edge. SetViewRect takes the height before the width.
        Map()->SetViewRect(middle.x, middle.y, middle.height, middle.width, false);
        ASSERT_TRUE(engine.RunMapCommand(c.command));
        const MapView::ViewPlace moved = View();
        EXPECT_EQ(moved.x, middle.x + c.dx);
        EXPECT_EQ(moved.y, middle.y + c.dy);
        EXPECT_EQ(moved.width, middle.width);
        EXPECT_EQ(moved.height, middle.height);
    }

    Map()->SetViewRect(middle.x, middle.y, middle.height, middle.width, false);
    ASSERT_TRUE(engine.RunMapCommand(ReaderEngine::kMapZoomOutCommand));
    EXPECT_GT(View().width, middle.width);

    // Other commands are not the map's.
    EXPECT_FALSE(engine.RunMapCommand(2828));
    EXPECT_FALSE(engine.RunMapCommand(2890));
    EXPECT_FALSE(engine.RunMapCommand(2880));
}

TEST_F(MapCommandsTest, EveryMapButtonButTheCityListSendsAMapCommand) {
    OpenAtlas();
    int mapButtons = 0;
    for (const ToolbarButtonRow& row : ToolbarButtonTable()) {
        // Rows 12 to 20 are the map buttons, which makes nine. The count checked after the loop
        // keeps the test from passing when the table no longer holds those rows.
        if (row.number < 12 || row.number > 20) {
            continue;
        }
        SCOPED_TRACE(row.name);
        ++mapButtons;
        // The city list is the dictionary input of the view, not a map command.
        EXPECT_EQ(engine.RunMapCommand(static_cast<std::uint16_t>(row.command)),
                  row.command != 2828);
    }
    EXPECT_EQ(mapButtons, 9);
}

TEST_F(MapCommandsTest, CommandsLeaveAPaneThatShowsNoMapAlone) {
    OpenAtlas();
    ASSERT_TRUE(engine.RunMapCommand(ReaderEngine::kMapZoomInCommand));
    const MapView::ViewPlace zoomed = View();
    ASSERT_EQ(engine.OpenFileInPane(0, "Bible", false, false), 1);
    EXPECT_EQ(engine.CurrentMapView(), nullptr);
    // The loop relies on the map command numbers running on from zoom-in to Jerusalem. The two
    // commands left out change the engine's map settings and not the view, so they say nothing
    // about whether the old map was left alone. The others still return true, as map commands,
    // although no map is current.
    for (std::uint16_t command = ReaderEngine::kMapZoomInCommand;
         command <= ReaderEngine::kMapJerusalemCommand; ++command) {
        if (command != ReaderEngine::kMapMoreCitiesCommand &&
            command != ReaderEngine::kMapToggleRiversCommand) {
            EXPECT_TRUE(engine.RunMapCommand(command));
        }
    }
    EXPECT_EQ(Map()->GetViewRect(), zoomed);
    EXPECT_EQ(engine.MapWidthText(), "");
}

TEST_F(MapCommandsTest, MoreCitiesStepsTheCityImportanceOnlyWithoutAutoDraw) {
    OpenAtlas();
    MapSettings& settings = engine.Map();
    settings.ShowCityImportance = 3;
    ASSERT_EQ(settings.UseAutomaticDrawRules, 1);
    EXPECT_TRUE(engine.RunMapCommand(ReaderEngine::kMapMoreCitiesCommand));
    ASSERT_EQ(host.boxes.Texts().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "Map \"Auto Draw\" must be disabled for this option.");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Oops...");
    EXPECT_EQ(settings.ShowCityImportance, 3);

    settings.UseAutomaticDrawRules = 0;
    struct Case {
        std::uint16_t before;
        std::uint16_t after;
    };
    // The value steps down by one, goes from 0 to 255 and from there back to 6, so repeated use
    // runs in a circle. A value above the range, such as 9, also lands on 6 and does not count
    // down from where it is.
    for (const Case& c : {Case{6, 5}, Case{1, 0}, Case{0, 255}, Case{255, 6}, Case{9, 6}}) {
        SCOPED_TRACE(c.before);
        settings.ShowCityImportance = c.before;
        // The hold is set by hand so that the check below can show that the command releases it; a
        // held map would otherwise carry the hold over from before.
        Map()->SetHold(true);
        engine.MapMoreCities();
        EXPECT_EQ(settings.ShowCityImportance, c.after);
        // The map pane draws its layers again on its next paint.
        EXPECT_TRUE(Map()->IsDirty());
        EXPECT_FALSE(Map()->IsHeld());
    }
    EXPECT_EQ(host.boxes.Texts().size(), 1u);
}

TEST_F(MapCommandsTest, ToggleRiversHidesAndShowsRiversAndRedrawsTheMap) {
    OpenAtlas();
    MapSettings& settings = engine.Map();
    settings.ShowRiverImportance = 4;
    Map()->SetHold(true);
    engine.MapToggleRivers();
    EXPECT_EQ(settings.ShowRiverImportance, MapSettings::kHidden);
    EXPECT_TRUE(Map()->IsDirty());
    // The earlier importance of 4 is not remembered: hiding overwrites it, and showing the rivers
    // again sets 0.
    engine.MapToggleRivers();
    EXPECT_EQ(settings.ShowRiverImportance, 0);
}

TEST_F(MapCommandsTest, RedrawMapPanesOpensAMapThatIsNotOpenYet) {
    WriteAtlas();
    Start();
    // The pane's map view comes after its document: the map is not opened with it.
    Pane(0).mapHost = nullptr;
    ASSERT_EQ(engine.OpenFileInPane(0, "Atlas", false, false), 1);
    ASSERT_EQ(engine.Slot(0).kind, kPaneMap);
    Pane(0).mapHost = &engine.MapViewHost();
    // Without a map host the document still set the slot's kind, but its map stayed closed.
    // Putting the host back does not open it either, so the opening checked below is the work of
    // RedrawMapPanes.
    ASSERT_FALSE(Map()->IsOpen());
    engine.RedrawMapPanes(true);
    EXPECT_TRUE(Map()->IsOpen());
    EXPECT_TRUE(Map()->IsDirty());
    EXPECT_TRUE(Pane(0).IsDirty());
}

TEST_F(MapCommandsTest, JerusalemIsFoundByItsName) {
    OpenAtlas();
    const MapView::ViewPlace whole = View();
    ASSERT_TRUE(engine.RunMapCommand(ReaderEngine::kMapJerusalemCommand));
    EXPECT_EQ(Map()->Found().name, "Jerusalem");
    EXPECT_LT(View().width, whole.width);
    const Geo latitude = GeoOf(31.778);
    const Geo longitude = GeoOf(35.235);
    // The test gives the position as 31.778 and 35.235 degrees and asks only that it lies inside
    // the zoomed view, not that it is the exact centre.
    const auto at = Map()->GeoToWorld(latitude.degrees, latitude.fraction, longitude.degrees,
                                      longitude.fraction);
    ASSERT_TRUE(at);
    EXPECT_TRUE(Holds(Map()->View(), *at));
}

TEST_F(MapCommandsTest, WithoutAPlaceOfThatNameJerusalemIsFoundByItsLatitudeAndLongitude) {
    std::string text = SampleAtlasText();
    const std::size_t at = text.find("6 Jerusalem");
    ASSERT_NE(at, std::string::npos);
    // The 11 characters replaced are the whole of the search text, so the leading 6 is written
    // back and only the name changes. OpenAtlas cannot be used here, since it writes the unchanged
    // sample.
    text.replace(at, 11, "6 Zion");
    WriteAtlas(text);
    Start();
    ASSERT_EQ(engine.OpenFileInPane(0, "Atlas", false, false), 1);
    Map()->SetScreenRect(0, 0, 319, 239);
    Map()->SetViewRect(0, 0, 0, 0, false);
    const MapView::ViewPlace whole = View();

    engine.MapShowJerusalem();
    EXPECT_TRUE(Map()->Found().name.empty());
    const MapView::ViewPlace view = View();
    EXPECT_LT(view.width, whole.width);
    // The fractions are in 1/65536 of a degree: 50246 is about 0.767 and 15290 about 0.233, so the
    // point is near 31.767 and 35.233 degrees. It is a fixed position, used when the name search
    // finds nothing.
    const auto centre = Map()->GeoToWorld(31, 50246, 35, 15290);
    ASSERT_TRUE(centre);
    EXPECT_TRUE(Holds(Map()->View(), *centre));
    // Centred, unless the world's edge held the view back.
    EXPECT_LE(std::abs(view.x + view.width / 2 - centre->x), 1);
    // A difference of 1 is allowed because halving a whole-number height or width drops the
    // remainder.
    EXPECT_LE(std::abs(view.y + view.height / 2 - centre->y), 1);
}

TEST_F(MapCommandsTest, SavedMapViewsGoToTheSettingsFileAndComeBackWithTheMap) {
    OpenAtlas(2);
    ASSERT_EQ(engine.OpenFileInPane(1, "Bible", false, false), 1);
    // A pane that never showed a map keeps the view its settings gave it.
    engine.Slot(1).mapView = {1, 2, 30, 40};
    engine.RunMapCommand(ReaderEngine::kMapZoomInCommand);
    engine.RunMapCommand(ReaderEngine::kMapJerusalemCommand);
    const MapView::ViewPlace saved = View();
    ASSERT_TRUE(engine.Interpreter().SaveSettingsFile());
    const std::string file = host.root.ReadFile("Kelvor+.ini");
    for (const std::string& line :
         {"DeskTop  Win1_M_xOrigin " + std::to_string(saved.x),
          "DeskTop  Win1_M_yOrigin " + std::to_string(saved.y),
          "DeskTop  Win1_M_height " + std::to_string(saved.height),
          "DeskTop  Win1_M_width " + std::to_string(saved.width), std::string("DeskTop  Win2_M_width 40")}) {
        // The line ends on both sides make the match cover a whole line; without them a saved
        // width of 4 would also be found in a line that says 40.
        EXPECT_NE(file.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    }

    HeadlessHost second;
    // The second host has a folder of its own, so it needs its own copy of the atlas before Start,
    // or there would be no map to open again.
    WriteAtlasTo(second);
    second.root.WriteFile("Kelvor+.ini", file);
    ASSERT_TRUE(second.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(second.Start());
    // The four values are x, y, height and width, in that order; the 40 is the one the file holds
    // as Win2_M_width.
    EXPECT_EQ(second.engine->Slot(1).mapView, (std::array<std::uint16_t, 4>{1, 2, 30, 40}));
    // The start-up opened the atlas in pane 1 again, at its saved view.
    ASSERT_EQ(second.engine->Slot(0).kind, kPaneMap);
    MapView* map = second.panes.container->panes.at(0)->GetMapView();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->GetViewRect(), saved);
}

TEST_F(MapCommandsTest, TheWidthTextIsTheCurrentMapsViewWidth) {
    OpenAtlas();
    const std::string whole = engine.MapWidthText();
    EXPECT_EQ(whole, Map()->FormatViewWidth());
    ASSERT_TRUE(whole.starts_with(" "));
    EXPECT_TRUE(whole.ends_with(" mi"));
    engine.MapZoomIn();
    EXPECT_EQ(engine.MapWidthText(), Map()->FormatViewWidth());
    EXPECT_NE(engine.MapWidthText(), whole);

    // The tool bar's location button shows it in place of a verse.
    ReferenceButton* location = engine.Toolbar()->GetReferenceWidget();
    ASSERT_NE(location, nullptr);
    // The labels are refreshed by a direct call, so the test does not depend on the refresh
    // command being posted and pumped.
    engine.RefreshToolbarLabels();
    EXPECT_EQ(location->BookPart().GetCaption(), engine.MapWidthText());
}

TEST(MapSettingsOfTheEngine, OldSettingsLoseTheirMapDisplayButKeepZoomAndTheme) {
    for (const bool current : {false, true}) {
        SCOPED_TRACE(current);
        HeadlessHost host;
        // The two rounds differ only in the mMapAtlasCfgKey line. With it, the saved importance 3,
        // draw rules 0 and origin 12 are kept; without it they fall back to 0, 1 and 0. The zoom
        // factor and theme index come through in both rounds, so those two must stay outside the
        // reset.
        host.root.WriteFile("Kelvor+.ini",
                            std::string(current ? "DeskTop  mMapAtlasCfgKey 31416\r\n" : "") +
                                "DeskTop  ShowCityImportance 3\r\nDeskTop  UseAutomaticDrawRules 0\r\n"
                                "DeskTop  MapZoomFactor 1\r\nDeskTop  MapThemeIndex 2\r\n"
                                "DeskTop  Win1_M_xOrigin 12\r\n");
        ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
        ASSERT_TRUE(host.Start());
        const MapSettings& map = host.engine->Map();
        EXPECT_EQ(map.ShowCityImportance, current ? 3 : 0);
        EXPECT_EQ(map.UseAutomaticDrawRules, current ? 0 : 1);
        EXPECT_EQ(map.MapZoomFactor, 1);
        EXPECT_EQ(map.MapThemeIndex, 2);
        EXPECT_EQ(host.engine->Slot(0).mapView[0], current ? 12 : 0);
        // The colours of the display the engine started on.
        EXPECT_EQ(map.kindColours[MapSettings::kCityColour], ColorTable::StoredColor(0xFF, 0, 0));
    }
}

TEST(MapSettingsOfTheEngine, TheZoomStepIsTheSmallOneByDefault) {
    HeadlessHost host;
    // The engine is neither started nor given settings here, so this is the value it is
    // constructed with.
    EXPECT_EQ(host.engine->Map().MapZoomFactor, MapSettings::kZoomSmall);
}

}  // namespace
}  // namespace kel
