/*
 * Checks the view's arithmetic with exact rectangles, along with the ratios it is built on and the
 * map settings. Most view tests open a world of 1000 units on a screen of 100 pixels, so the whole
 * map shows at one pixel to ten units and results can be worked out by hand. SetView puts the view
 * at a known start, one navigation call follows, and the resulting origin and size are compared.
 * No device is set, so effects are read from the view, its dirty flag and the host's counters.
 */
#include "core/maps/map_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/maps/map_ratio.h"
#include "core/maps/tests/map_test_support.h"
#include "platform/system_info.h"

namespace kel {
namespace {

class MapViewTest : public ::testing::Test, public MapFixture {
protected:
    // A 1000 x 1000 world on a square screen of 100 pixels (a minimum view of 24 x 24).
    void OpenSquare(std::uint32_t kmPerUnit = 0x10000) {
        builder::RawMapModule module = PlaceModule({{500, 500, 6, "Middle"}});
        // The new descriptor replaces the one PlaceModule filled in, shape count included; OpenMap
        // counts the shapes again where it finds 0.
        module.descriptor = TestDescriptor(1000, 1000, kmPerUnit);
        ASSERT_EQ(OpenMap(module), 0);
        // The order is top, left, bottom, right, and the top row moves down by one: rows 1 to 100
        // and columns 0 to 99 make the square.
        ASSERT_EQ(view.SetScreenRect(0, 0, 100, 99), 1);
    }
};

TEST(MapRatioTest, RatiosAndScaledPoints) {
    // Division by zero gives the largest ratio, except 0 / 0, which counts as 1.
    EXPECT_EQ(MakeRatio(7, 0), (MapRatio{65535, 65535}));
    EXPECT_EQ(MakeRatio(0, 0), (MapRatio{1, 0}));
    EXPECT_EQ(MakeRatio(3, 2), (MapRatio{1, 32768}));
    // The fraction is cut, not rounded: 65536 / 3 = 21845.33.
    EXPECT_EQ(MakeRatio(1, 3), (MapRatio{0, 21845}));
    struct Case {
        std::int32_t v;
        MapRatio ratio;
        std::int32_t scaled;
    };
    // Halves round away from zero on both sides, so 1.5 gives 2 and -1.5 gives -2. Results are
    // held within 31999 either way, which is why 40000 does not come out. The last row is 24 x 2.4
    // = 57.6, rounded to 58.
    const std::vector<Case> cases = {
        {10, {1, 32768}, 15},   {-10, {1, 32768}, -15},   {3, {0, 32768}, 2},  // 1.5 rounds up
        {-3, {0, 32768}, -2},   {1000, {40, 0}, 31999},   {-1000, {40, 0}, -31999},
        {24, MakeRatio(240, 100), 58},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScalePoints(c.v, c.ratio), c.scaled) << c.v;
    }
    EXPECT_EQ(TransformPoint(1000, {40, 0}, 5), 40005) << "no limit when transforming";
}

TEST_F(MapViewTest, ScreenRectanglesAndTheMinimumView) {
    struct Case {
        std::int32_t top, left, bottom, right;
        int result;
        MapRect screen;
        std::int32_t minWidth, minHeight;
    };
    // The rows run on one view without a map, and the refused ones expect the rectangle of the row
    // before them. The shorter side gets 24 units and the longer its share, rounded: 240 pixels
    // beside 99 give 24 x 240 / 99 = 58.18, so 58. In the last row the right edge lies left of the
    // left edge, so the rectangle is empty.
    const std::vector<Case> cases = {
        {0, 0, 99, 199, 1, {0, 1, 199, 99}, 48, 24},
        {0, 0, 99, 239, 1, {0, 1, 239, 99}, 58, 24},
        {0, 0, 199, 99, 1, {0, 1, 99, 199}, 24, 48},
        {5, 5, 104, 104, 1, {5, 6, 104, 104}, 24, 24},
        {-1, 0, 99, 99, 0, {5, 6, 104, 104}, 24, 24},  // refused: nothing changes
        {0, 10, 99, 9, 0, {5, 6, 104, 104}, 24, 24},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.SetScreenRect(c.top, c.left, c.bottom, c.right), c.result) << c.right;
        EXPECT_EQ(view.Screen(), c.screen) << c.right;
        EXPECT_EQ(view.MinimumViewWidth(), c.minWidth) << c.right;
        EXPECT_EQ(view.MinimumViewHeight(), c.minHeight) << c.right;
    }
}

TEST_F(MapViewTest, OpeningShowsTheWholeWorld) {
    OpenSquare();
    EXPECT_TRUE(view.IsWholeMapVisible());
    EXPECT_EQ(view.GetViewRect(), (MapView::ViewPlace{0, 0, 1000, 1000}));
    EXPECT_EQ(view.ScreenPerWorld(), MakeRatio(100, 1000));
    EXPECT_EQ(view.WorldPerScreen(), MakeRatio(1000, 100));
    EXPECT_TRUE(view.IsDirty());
}

TEST_F(MapViewTest, ZoomingOutAndIn) {
    OpenSquare();
    struct Case {
        std::string name;
        std::uint16_t setting;
        char key;
        MapView::ViewPlace from;
        MapView::ViewPlace to;
        std::uint16_t settingAfter;
    };
    // Going out, settings 0, 1 and 2 multiply the size by 4, 3 and 2, and the origin moves back by
    // the old size over the same number: 200 - 100 / 4 = 175. Going in, they leave 1/4, 3/8 and
    // 1/2 of the size, and the origin moves on by a quarter: 0 + 400 / 4 = 100. A setting above 2
    // works as 2 and is stored as 2. Where 400 x 4 = 1600 exceeds the world, the view is held to
    // 1000.
    const std::vector<Case> cases = {
        {"factor 0 out", 0, '-', {200, 200, 100, 100}, {175, 175, 400, 400}, 0},
        {"factor 1 out", 1, '-', {300, 300, 90, 90}, {270, 270, 270, 270}, 1},
        {"factor 2 out", 2, '-', {300, 300, 100, 100}, {250, 250, 200, 200}, 2},
        {"factor 5 out is 2", 5, '-', {300, 300, 100, 100}, {250, 250, 200, 200}, 2},
        {"out, held in the world", 0, '-', {0, 0, 400, 400}, {0, 0, 1000, 1000}, 0},
        {"factor 0 in", 0, '+', {0, 0, 400, 400}, {100, 100, 100, 100}, 0},
        {"factor 1 in", 1, '+', {0, 0, 400, 400}, {100, 100, 150, 150}, 1},
        {"factor 5 in is 2", 5, '+', {0, 0, 400, 400}, {100, 100, 200, 200}, 2},
        {"in at the minimum", 2, '+', {10, 10, 24, 24}, {10, 10, 24, 24}, 2},
    };
    for (const Case& c : cases) {
        host.settings.MapZoomFactor = c.setting;
        view.SetView(c.from.x, c.from.y, c.from.height, c.from.width);
        // A factor of 0 makes the step come from the setting.
        const int changed = view.ZoomStep(c.key, 0, 0, true);
        EXPECT_EQ(view.GetViewRect(), c.to) << c.name;
        // The result tells whether the view moved: at the minimum of 24 units zooming in changes
        // nothing and gives 0.
        EXPECT_EQ(changed, c.from == c.to ? 0 : 1) << c.name;
        EXPECT_EQ(host.settings.MapZoomFactor, c.settingAfter) << c.name;
    }
    // Zooming out of the whole map does nothing; zooming in takes what the screen shows about the
    // middle (here the whole world), then the factor from that origin.
    view.SetViewRect(0, 0, 0, 0, false);
    EXPECT_EQ(view.ZoomStep('-', 0, 0, false), 0);
    // The cases above zoomed with redraw on and may have counted refreshes already.
    host.refreshes = 0;
    // 8192 / 65536 is 1/8, so 1000 units become 125.
    EXPECT_EQ(view.ZoomStep('+', 0, 8192, true), 1);
    EXPECT_EQ(view.GetViewRect(), (MapView::ViewPlace{0, 0, 125, 125}));
    EXPECT_EQ(host.refreshes, 1) << "the caption's width follows";
}

TEST_F(MapViewTest, PanningAndCentring) {
    OpenSquare();
    view.Pan('R');
    EXPECT_TRUE(view.IsWholeMapVisible()) << "nothing moves while the whole map shows";
    // An odd size shows the rounding: half of 101 is taken as 50, so left goes from 400 to 350.
    view.SetView(400, 400, 101, 101);
    view.Pan('L');
    EXPECT_EQ(view.View().x0, 350);
    view.Pan('D');
    EXPECT_EQ(view.View().y0, 450);
    view.Pan('U');
    // Any letter other than D, L and R pans up, so these two calls together move from 450 to 350.
    view.Pan('?');
    EXPECT_EQ(view.View().y0, 350);
    // The origin would be 990 - 50 = 940 and 5 - 50 = -45. It is held at 1000 - 101 = 899 and at
    // 0, with the size kept.
    EXPECT_TRUE(view.CenterOn(990, 5));
    EXPECT_EQ(view.GetViewRect(), (MapView::ViewPlace{899, 0, 101, 101})) << "kept in the world";
    EXPECT_FALSE(view.CenterOn(990, 5));
    // The pen on the drawn view pans by its offset from the middle; off it nothing.
    view.SetView(400, 400, 100, 100);
    const MapRect box = view.ViewScreenBox();
    // 100 units on 100 pixels is one to one, and the box starts at row 1 like the screen
    // rectangle.
    EXPECT_EQ(box, (MapRect{0, 1, 99, 100}));
    // The middle of the box is (49, 50), so this point is 10 pixels to the right, which here is 10
    // units. Column 100 is just past the box.
    EXPECT_EQ(view.PanToPoint(49 + 10, 50), 1);
    EXPECT_EQ(view.View().x0, 410);
    EXPECT_EQ(view.PanToPoint(100, 50), 0);
}

TEST_F(MapViewTest, GeographicPositions) {
    EXPECT_EQ(view.GoToGeo(31, 0, 35, 0), MapView::kGeoNoDocument);
    OpenSquare();
    // The north edge belongs to the map; 1/65536 degree north of it does not.
    EXPECT_EQ(view.GeoToWorld(35, 0, 33, 0), (MapDescriptor::WorldPoint{429, 0}));
    EXPECT_FALSE(view.GeoToWorld(35, 1, 33, 0));
    EXPECT_EQ(view.GoToGeo(35, 1, 33, 0), MapView::kGeoOutside);
    // With the whole map showing there is nothing to centre, so the position is valid but the view
    // stays.
    EXPECT_EQ(view.GoToGeo(32, 0, 33, 0), MapView::kGeoWholeMap);
    view.SetView(0, 0, 100, 100);
    EXPECT_EQ(view.GoToGeo(32, 0, 33, 0), MapView::kGeoDone);
    // 32 N is 3 degrees below the top, y = 3 / 5 x 1000 = 600. Half a view of 100 taken from (429,
    // 600) gives (379, 550).
    EXPECT_EQ(view.GetViewRect(), (MapView::ViewPlace{379, 550, 100, 100}));
    EXPECT_EQ(view.GoToGeo(32, 0, 33, 0), MapView::kGeoUnchanged);
}

TEST_F(MapViewTest, FindingPlaces) {
    builder::RawMapModule module = PlaceModule(
        {{100, 100, 3, "Jerusalem Gate"}, {800, 700, 6, "JERUSALEM"}, {300, 300, 2, "Jericho"}});
    // A lake whose label is "Jerusalem Pool" and an unlabelled line.
    MapPointListHead head;
    head.pointCount = 2;
    head.label = "Jerusalem Pool";
    head.labelX = 50;
    head.labelY = 60;
    MapShape pool = module.AddPointList(head, {{10, 10}, {90, 900}});
    pool.kind = map_kind::kLake;
    module.shapes.push_back(pool);
    head.label.clear();
    module.shapes.push_back(module.AddPointList(head, {{1, 1}, {2, 2}}));
    // PlaceModule had set the count to 1. With 0 OpenMap counts all three shapes, so the point
    // lists are searched too.
    module.descriptor.shapeCount = 0;
    ASSERT_EQ(OpenMap(module), 0);
    view.SetScreenRect(0, 0, 100, 99);
    view.SetView(0, 0, 100, 100);
    std::uint8_t kind = 0;
    EXPECT_EQ(view.FindPlace("jerusalem", kind, true), 2);
    EXPECT_EQ(view.Found().name, "JERUSALEM") << "the equal name wins over the earlier one";
    EXPECT_EQ(kind, map_kind::kCity);
    // The place at (800, 700) is in the middle: 50 less each way.
    EXPECT_EQ(view.GetViewRect(), (MapView::ViewPlace{750, 650, 100, 100}));
    EXPECT_EQ(view.FindPlace("jerusalem", kind, false), 3) << "the lake's label too";
    EXPECT_EQ(view.FindPlace("pool", kind, false), 1);
    EXPECT_EQ(kind, map_kind::kLake);
    // Shape 0 is the list of places, so the lake is shape 1.
    EXPECT_EQ(view.Found().shape, 1);
    // The lake's box (0..900 high) is brought into view by zooming out.
    EXPECT_GE(view.View().Height(), 891);
    // Every name holds the empty text, yet an empty search matches nothing.
    EXPECT_EQ(view.FindPlace("", kind, false), 0);
    EXPECT_EQ(view.FindPlace("Nineveh", kind, false), 0);
    EXPECT_EQ(view.Found().name, "Jerusalem Pool") << "a failed search keeps the last place";
}

TEST_F(MapViewTest, TheWidthOfTheViewInMiles) {
    struct Case {
        std::uint32_t kmPerUnit;
        std::int32_t width;
        std::string text;
    };
    // The first row is 160 units of 1/16 km, 10 km or 6.2 miles. A scale of 0 gives 0 miles and
    // therefore no text.
    const std::vector<Case> cases = {
        {0x10000 / 16, 160, " 6 mi"},      // 10 km
        {0x10000, 1000, " 621 mi"},        // 621.37
        {0x10000, 30000, " 18641 mi"},     // beyond 32 bits in 1/65536 kilometres
        {0, 1000, ""},
    };
    for (const Case& c : cases) {
        // The world is 30000 units wide so that the widest case is not cut down to fit.
        builder::RawMapModule module = PlaceModule({{5, 5, 1, "A"}}, 30000, 30000);
        module.descriptor.kmPerUnit = static_cast<std::uint16_t>(c.kmPerUnit >> 16);
        module.descriptor.kmPerUnitFraction = static_cast<std::uint16_t>(c.kmPerUnit & 0xFFFF);
        ASSERT_EQ(OpenMap(module), 0);
        view.SetScreenRect(0, 0, 100, 99);
        view.SetView(0, 0, c.width, c.width);
        EXPECT_EQ(view.FormatViewWidth(), c.text) << c.width;
    }
    // 32768 is exactly half a mile and rounds up; one less rounds down.
    EXPECT_EQ(MapView::FormatMiles({2, 32768}), " 3 mi");
    EXPECT_EQ(MapView::FormatMiles({2, 32767}), " 2 mi");
    EXPECT_EQ(MapView::FormatMiles({0, 0}), "");
}

TEST(MapSettingsTest, MoreCitiesAndRivers) {
    FakeServices services;
    MapSettings settings;
    settings.UseAutomaticDrawRules = 0;
    // The steps go down to 0, then to 255, and from there to 6 again. A value between, such as 9,
    // also goes to 6.
    const std::vector<std::pair<std::uint16_t, std::uint16_t>> steps = {
        {0, 255}, {9, 6}, {6, 5}, {1, 0}, {255, 6}};
    for (const auto& [from, to] : steps) {
        settings.ShowCityImportance = from;
        EXPECT_TRUE(settings.StepCityImportance(services.reporter));
        EXPECT_EQ(settings.ShowCityImportance, to) << from;
    }
    EXPECT_TRUE(services.reporter.messages.empty());
    settings.UseAutomaticDrawRules = 1;
    // With the automatic rules on, the step is refused: the value stays at 6 and one message is
    // reported.
    EXPECT_FALSE(settings.StepCityImportance(services.reporter));
    EXPECT_EQ(settings.ShowCityImportance, 6);
    ASSERT_EQ(services.reporter.messages.size(), 1u);
    EXPECT_EQ(services.reporter.messages[0].text,
              "Map \"Auto Draw\" must be disabled for this option.");
    EXPECT_EQ(services.reporter.messages[0].caption, "Oops...");
    EXPECT_EQ(services.reporter.messages[0].code, 0);
    // Unlike the city step, the toggle works while the automatic rules are on. It changes between
    // 255, which hides the rivers, and 0.
    settings.ToggleRivers();
    EXPECT_EQ(settings.ShowRiverImportance, 255);
    settings.ToggleRivers();
    EXPECT_EQ(settings.ShowRiverImportance, 0);
}

TEST(MapSettingsTest, DisplayDefaultsByDepth) {
    ColorTable colours;
    struct Case {
        int bits;
        std::uint16_t useMapColors;
        std::uint16_t outlinesOnly;
        std::uint32_t ocean;
        std::uint32_t route;
    };
    const std::vector<Case> cases = {
        {16, 1, 0, ColorTable::StoredColor(0x75, 0xB5, 0xFF), ColorTable::StoredColor(0xFF, 0xFF, 0)},
        {4, 0, 0, ColorTable::StoredColor(0x99, 0x99, 0x99), ColorTable::StoredColor(0x55, 0x55, 0x55)},
        {1, 0, 1, colours.Black() << 8, colours.White() << 8},
    };
    for (const Case& c : cases) {
        // The depth must be set before SetDisplayDefaults, which reads it. Each case has new
        // settings, so no value is left from the depth before.
        platform::SetScreenBitsPerPixel(c.bits);
        MapSettings settings;
        settings.SetDisplayDefaults(colours);
        EXPECT_EQ(settings.UseMapColors, c.useMapColors) << c.bits;
        EXPECT_EQ(settings.ShowOutlinesOnly, c.outlinesOnly) << c.bits;
        EXPECT_EQ(settings.kindColours[MapSettings::kOceanColour], c.ocean) << c.bits;
        EXPECT_EQ(settings.kindColours[MapSettings::kRouteColour], c.route) << c.bits;
    }
    // There is no fixture here to put the depth back for the tests that follow.
    platform::SetScreenBitsPerPixel(16);
}

}  // namespace
}  // namespace kel
