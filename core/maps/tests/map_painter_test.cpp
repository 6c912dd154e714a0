/*
 * Paints small map modules into a Qt back buffer and checks the colours of its pixels or the
 * record of markers and labels the paint leaves. A test builds a raw module, opens it through the
 * fixture, changes the host's settings and paints. The settings, the view and the picture carry
 * over from one paint to the next within a test, so each case sets what it depends on. World units
 * map to pixels at about 199 / 1000, the screen rectangle being 200 wide and 199 high.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QRegion>
#include <string>
#include <vector>

#include "core/maps/tests/map_test_support.h"
#include "platform/system_info.h"
#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/testing/pixels.h"
#include "toolkit/testing/test_toolkit.h"

namespace kel {
namespace {

constexpr int kSize = 200;
constexpr std::uint32_t kRed = ColorTable::DeviceColor(0xFF, 0, 0);

// The map drawn through the toolkit's Qt device into a 200 x 200 back buffer.
class MapPainterTest : public ::testing::Test, public MapFixture {
protected:
    MapPainterTest() {
        // The depth comes first because SetDisplayDefaults chooses its colours by it. The
        // destructor sets it again, since a test may change it and it outlives the fixture.
        platform::SetScreenBitsPerPixel(16);
        services_.Initialize();
        host.device = toolkit_.app.CurrentDevice();
        host.device->Resize(kSize, kSize);
        host.settings.SetDisplayDefaults(host.colours);
    }
    ~MapPainterTest() override { platform::SetScreenBitsPerPixel(16); }

    // A failed ASSERT_EQ leaves only this helper; the test that called it goes on.
    void Open(const builder::RawMapModule& module) {
        ASSERT_EQ(OpenMap(module), 0);
        view.SetScreenRect(0, 0, kSize - 1, kSize - 1);
    }
    const QImage& Picture() { return *host.device->BackBuffer(); }
    // Marks the view dirty first, because a view that is not dirty returns 0 without drawing and
    // the old picture would be tested.
    int Paint() {
        view.SetDirty(true);
        return view.Paint();
    }

    // services_ is given the window and the toolkit's application, so it is declared after them
    // and destroyed before them.
    TestToolkit toolkit_;
    ImageWindowSurface window_{QSize(kSize, kSize)};
    CeHostServices services_{&window_, toolkit_.app};
};

// A 1000 x 1000 world of 1 km units with a river across it and a country behind it.
builder::RawMapModule RiverMap() {
    builder::RawMapModule module;
    module.descriptor = TestDescriptor(1000, 1000);
    MapPointListHead head;
    head.pointCount = 2;
    MapShape river = module.AddPointList(head, {{0, 500}, {999, 510}});
    river.kind = map_kind::kRiver;
    river.layer = 255;
    river.importance = 3;
    module.shapes.push_back(river);
    return module;
}

TEST_F(MapPainterTest, RiversGoFromWideViews) {
    Open(RiverMap());
    // Settings hold stored colours while the picture is read back as device colours, hence
    // StoredColor here and DeviceColor in kRed.
    host.settings.kindColours[MapSettings::kRiverColour] = ColorTable::StoredColor(0xFF, 0, 0);
    host.settings.ShowOceanImportance = MapSettings::kHidden;
    struct Case {
        int bits;
        std::int32_t width;  // units of 1 km: 0.62 miles each
        bool shown;
    };
    // A width times 0.62137 gives the miles. The limit lies between 390 and 450 miles at 16 bits,
    // and between 39.8 and 41.0 at 4 bits.
    const std::vector<Case> cases = {
        {16, 725, false},  // 450 miles
        {16, 628, true},   // 390 miles
        {4, 64, true},     // 40 miles
        {4, 66, false},    // 41 miles
    };
    for (const Case& c : cases) {
        platform::SetScreenBitsPerPixel(c.bits);
        // The river stays between y 500 and 510, so a view with 500 in its middle contains it at
        // every width. A picture without red then comes from the rule, not from the position.
        view.SetView(100, 500 - c.width / 2, c.width, c.width);
        ASSERT_EQ(Paint(), 0);
        EXPECT_EQ(InkOf(Picture(), kRed).count > 0, c.shown) << c.bits << " " << c.width;
    }
    // Without the automatic rules a threshold of 255 hides every river.
    platform::SetScreenBitsPerPixel(16);
    // The view still has the 66 units of the last case. The river is drawn once before the
    // threshold changes, so its absence afterwards is due to the threshold alone.
    host.settings.UseAutomaticDrawRules = 0;
    ASSERT_EQ(Paint(), 0);
    EXPECT_GT(InkOf(Picture(), kRed).count, 0);
    host.settings.ShowRiverImportance = MapSettings::kHidden;
    ASSERT_EQ(Paint(), 0);
    EXPECT_EQ(InkOf(Picture(), kRed).count, 0);
}

// The 40 towns stand in 4 columns 250 units apart and 10 rows 98 units apart, about 50 and 19
// pixels. Markers stop at exactly 30. Labels have a range because one that overlaps an earlier
// label is left out.
TEST_F(MapPainterTest, TheAutomaticRulesLimitMarkersAndLabels) {
    std::vector<MapPlace> places;
    for (int i = 0; i < 40; ++i) {
        places.push_back({static_cast<std::uint16_t>(20 + (i % 4) * 250),
                          static_cast<std::uint16_t>(10 + (i / 4) * 98), 6,
                          "Town " + std::to_string(i)});
    }
    Open(PlaceModule(places));
    ASSERT_EQ(Paint(), 0);
    EXPECT_EQ(view.LastPaint().markers.size(), 30u);
    EXPECT_LE(view.LastPaint().labels.size(), 15u);
    EXPECT_GE(view.LastPaint().labels.size(), 10u);
    EXPECT_EQ(view.LastPaint().markers.front(), "Town 0") << "in table order";
}

TEST_F(MapPainterTest, OfTwoOverlappingLabelsOnlyTheFirstIsDrawn) {
    // Bethel and Ai are 30 units apart, about 6 pixels, so their labels collide; Gibeon is some 60
    // pixels lower. Losing its label does not cost a place its marker.
    Open(PlaceModule({{100, 500, 3, "Bethel"}, {130, 505, 3, "Ai"}, {100, 800, 3, "Gibeon"}}));
    ASSERT_EQ(Paint(), 0);
    EXPECT_EQ(view.LastPaint().markers, (std::vector<std::string>{"Bethel", "Ai", "Gibeon"}));
    EXPECT_EQ(view.LastPaint().labels, (std::vector<std::string>{"Bethel", "Gibeon"}));
    // The place found last is drawn first, so that the others give way to it.
    std::uint8_t kind = 0;
    ASSERT_EQ(view.FindPlace("Ai", kind, true), 1);
    // The search may have moved the view, so the four zeros bring back the whole world.
    view.SetViewRect(0, 0, 0, 0, false);
    ASSERT_EQ(Paint(), 0);
    EXPECT_EQ(view.LastPaint().labels, (std::vector<std::string>{"Ai", "Gibeon"}));
    EXPECT_EQ(view.LastPaint().markers.front(), "Ai");
}

// A square polygon of layer 12 (or the layer given) over the middle of the map.
builder::RawMapModule LayerMap(std::uint8_t layer) {
    builder::RawMapModule module;
    module.descriptor = TestDescriptor(1000, 1000);
    // Thirteen layers make 12 the last valid index. Layer 3 gets a colour of its own that differs
    // from both themes' colours, so the test can tell which one was used.
    module.descriptor.layerCount = 13;
    module.descriptor.colourLayers[3] = 0x0000FF;
    module.descriptor.colourLayers[12] = 0x00FF00;
    MapPointListHead head;
    head.pointCount = 4;
    MapShape square = module.AddPointList(head, {{200, 200}, {800, 200}, {800, 800}, {200, 800}});
    square.drawing = map_drawing::kPolygon;
    square.kind = map_kind::kCountry;
    square.layer = layer;
    module.shapes.push_back(square);
    return module;
}

TEST_F(MapPainterTest, LayerColoursByTheme) {
    struct Case {
        std::uint16_t theme;
        std::uint8_t layer;
        std::uint32_t colour;
        std::uint16_t themeAfter;
    };
    const std::vector<Case> cases = {
        {0, 12, ColorTable::DeviceColor(0, 0xFF, 0), 0},
        {7, 12, ColorTable::DeviceColor(0, 0xFF, 0), 0},     // the map's own, theme back to 0
        {1, 3, ColorTable::DeviceColor(0x99, 0x33, 0), 1},   // the theme's fourth colour
        {2, 3, ColorTable::DeviceColor(0xFF, 0, 0x33), 2},
        {1, 12, ColorTable::DeviceColor(0, 0xFF, 0), 1},     // beyond the theme: the map's
        {2, 12, ColorTable::DeviceColor(0, 0xFF, 0), 2},
    };
    for (const Case& c : cases) {
        Open(LayerMap(c.layer));
        // Painting may write the theme back, as it does for 7, so every case sets it anew.
        host.settings.MapThemeIndex = c.theme;
        ASSERT_EQ(Paint(), 0);
        // Pixel (100, 100) is near world (502, 497), well inside the square from 200 to 800.
        EXPECT_EQ(DeviceColorAt(Picture(), 100, 100), c.colour) << c.theme << " " << int{c.layer};
        EXPECT_EQ(host.settings.MapThemeIndex, c.themeAfter) << c.theme;
    }
}

TEST_F(MapPainterTest, OutlinesOnlyAndRoutesAreOutlined) {
    for (const bool route : {false, true}) {
        builder::RawMapModule module = LayerMap(255);
        if (route) {
            module.shapes[0].kind = map_kind::kRoute;
        }
        Open(module);
        host.settings.ShowOutlinesOnly = route ? 0 : 1;
        host.settings.ShowOceanImportance = MapSettings::kHidden;
        ASSERT_EQ(Paint(), 0);
        // A middle in this colour means the square was not filled. Its left edge, x = 200, falls
        // at 200 x 0.199 = 39.8, pixel 40.
        const std::uint32_t frame = ColorTable::DeviceColor(0xC0, 0xC0, 0xC0);
        EXPECT_EQ(DeviceColorAt(Picture(), 100, 100), frame) << route;
        EXPECT_NE(DeviceColorAt(Picture(), 40, 100), frame) << route << ": the left edge";
    }
}

TEST_F(MapPainterTest, TheClipRegionIsRestoredAfterPainting) {
    Open(LayerMap(12));
    DeviceContext* dc = host.device->CurrentDc(true);
    ASSERT_NE(dc, nullptr);
    ASSERT_EQ(Paint(), 0);
    EXPECT_FALSE(dc->clipRegion) << "none before, none after";
    host.device->SetForeColor(host.colours.Black());
    // Blackens the first picture, so that green found later must come from the second paint.
    host.device->FillRect(0, 0, kSize - 1, kSize - 1);
    // Covers pixels 0 to 49 both ways, leaving (100, 100) outside.
    dc->clipRegion = QRegion(0, 0, 50, 50);
    ASSERT_EQ(Paint(), 0);
    ASSERT_TRUE(dc->clipRegion);
    EXPECT_EQ(*dc->clipRegion, QRegion(0, 0, 50, 50));
    // The map's own clip replaced the region while it drew.
    EXPECT_EQ(DeviceColorAt(Picture(), 100, 100), ColorTable::DeviceColor(0, 0xFF, 0));
    // And the device's drawing keeps within the context's region again.
    host.device->FillRect(0, 0, kSize - 1, kSize - 1);
    EXPECT_EQ(DeviceColorAt(Picture(), 100, 100), ColorTable::DeviceColor(0, 0xFF, 0));
    EXPECT_EQ(DeviceColorAt(Picture(), 10, 10), host.colours.Black());
}

TEST_F(MapPainterTest, FailuresLeaveTheMapDirty) {
    Open(LayerMap(12));
    host.device = nullptr;
    view.SetDirty(true);
    EXPECT_EQ(view.Paint(), MapView::kNoDevice);
    // Still dirty, so a later paint can try again once there is a device.
    EXPECT_TRUE(view.IsDirty());
    view.SetHold(true);
    EXPECT_FALSE(view.IsDirty());
    // The device is still null, yet the result is 0: a held view returns before it needs one.
    EXPECT_EQ(view.Paint(), 0) << "held: nothing drawn";
}

}  // namespace
}  // namespace kel
