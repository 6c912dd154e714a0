/*
 * Writes map modules into a temporary device folder, opens them through ModuleDocument and
 * MapModule, and checks both what is read and how damaged data is refused. A test fills a
 * RawMapModule, often spoils one value, and passes it to the fixture's Open, which builds the file
 * and returns the map's result code. The descriptor and the table of shapes lie in record 2, and
 * the shapes point by record and offset into the data records that follow. The last test uses no
 * file and checks the conversion from degrees to world units.
 */
#include "store/map_module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/module_folder_list.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/map_builder.h"

namespace kel {
namespace {

using builder::RawMapModule;

// A descriptor of a 0..width-1 by 0..height-1 world over 30..35 N, 30..37 E.
MapDescriptor Descriptor(std::uint16_t width = 1000, std::uint16_t height = 800) {
    // Each position is whole degrees and a fraction in 65536ths, so {35, 0} is exactly 35 degrees.
    // Width and height are sizes: a width of 1000 gives a right edge of 999.
    return builder::WorldDescriptor(width, height, {35, 0}, {30, 0}, {30, 0}, {37, 0}, 0x8000);
}

// A module of count labelled point lists of two points each.
RawMapModule PointLists(std::uint16_t count) {
    RawMapModule module;
    module.descriptor = Descriptor();
    // The count in the descriptor is set separately from the shapes vector. A test that adds
    // shapes later has to bring it up to date itself.
    module.descriptor.shapeCount = count;
    for (std::uint16_t i = 0; i < count; ++i) {
        MapPointListHead head;
        head.pointCount = 2;
        head.label = "Shape " + std::to_string(i);
        // The second point and the label both depend on i, so reading the data of the wrong shape
        // shows at once. AddPointList stores the data and returns an entry for it, which joins the
        // table only through the push_back below.
        MapShape shape = module.AddPointList(head, {{10, 20}, {30, static_cast<std::uint16_t>(40 + i)}});
        shape.kind = map_kind::kRiver;
        module.shapes.push_back(shape);
    }
    return module;
}

class MapModuleTest : public ::testing::Test {
protected:
    // The folder list is a single object that outlives a test, so it is emptied before and after;
    // otherwise modules found by one test could be seen by the next.
    MapModuleTest() { ModuleFolderList::Instance().Clear(); }
    ~MapModuleTest() override { ModuleFolderList::Instance().Clear(); }

    int Open(const RawMapModule& module) {
        // Some tests call Open many times in a loop, and each call writes to the same path, so the
        // previous document is closed before its file is replaced.
        doc_.Close();
        EXPECT_TRUE(module.Build().Write("\\Map.pdb"));
        EXPECT_TRUE(doc_.Open("\\Map.pdb"));
        EXPECT_TRUE(doc_.IsMapModule());
        // Anything reported while the document itself was opened is discarded, so Messages returns
        // only what opening the map reported.
        services_.reporter.messages.clear();
        return map_.Open(&doc_, services_.reporter);
    }
    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : services_.reporter.messages) {
            texts.push_back(m.caption + ": " + m.text);
        }
        return texts;
    }

    // The order of these members matters. doc_ is built from services_, and destruction runs
    // backwards, so map_ goes before the document it was given and the temporary folder goes last.
    platform::TempDeviceRoot root_;
    FakeServices services_;
    ModuleDocument doc_{services_};
    MapModule map_;
};

TEST_F(MapModuleTest, TheDescriptorAndItsShapesLieWhereTheRecordSays) {
    const RawMapModule module = PointLists(3);
    const builder::PdbBuilder pdb = module.Build();
    const ByteSpan record2 = pdb.Record(2);
    // A descriptor of 480 bytes and three entries of 36 bytes make 588.
    ASSERT_EQ(record2.size(), 480u + 3 * 36);
    ASSERT_EQ(Open(module), MapModule::kOpened);
    ASSERT_EQ(map_.Shapes().size(), 3u);
    // The shape entries at 480, 516 and 552 name their data's offsets in record 3.
    for (std::size_t i = 0; i < 3; ++i) {
        // The entry is read straight from the bytes of the built record, so the expected offset
        // does not come from MapModule itself.
        ByteReader in(record2, 480 + 36 * i);
        const MapShape stored = MapShape::Read(in);
        EXPECT_EQ(map_.Shapes()[i].offset, stored.offset) << i;
        // A list takes a head of 76 bytes and two points of 4 bytes, 84 in all, so the data of the
        // three shapes starts at 0, 84 and 168.
        EXPECT_EQ(map_.Shapes()[i].offset, (76 + 8) * i) << i;
        const auto list = map_.PointList(map_.Shapes()[i]);
        ASSERT_TRUE(list) << i;
        EXPECT_EQ(list->head.label, "Shape " + std::to_string(i));
        EXPECT_EQ(list->Point(1), (MapPoint{30, static_cast<std::uint16_t>(40 + i)}));
    }
    EXPECT_EQ(map_.Descriptor().north, (MapDegrees{35, 0}));
    EXPECT_EQ(map_.Descriptor().worldRight, 999);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(MapModuleTest, MapsThatDoNotOpen) {
    // One change to a module that would otherwise open, and what must follow from it. A map
    // without a usable descriptor also closes the document, while a bad world or missing shapes
    // leave it open.
    struct Case {
        std::string name;
        void (*change)(RawMapModule&);
        int result;
        std::vector<std::string> messages;
        bool documentOpen;
    };
    // The limits are tested from both sides. A right edge of 159 opens and 158 does not, so a
    // world needs at least 160 units each way. With the west edge at 30 degrees, an east edge of
    // 30 and 0x7FFF is just under half a degree, and 0x8000 is exactly half.
    const std::vector<Case> cases = {
        {"world 0..159 opens", [](RawMapModule& m) { m.descriptor.worldRight = m.descriptor.worldBottom = 159; },
         MapModule::kOpened, {}, true},
        {"world 0..158 wide", [](RawMapModule& m) { m.descriptor.worldRight = 158; },
         MapModule::kBadWorld, {"Internal error: Map bounding rectangle size"}, true},
        {"world 0..158 high", [](RawMapModule& m) { m.descriptor.worldBottom = 158; },
         MapModule::kBadWorld, {"Internal error: Map bounding rectangle size"}, true},
        {"box under half a degree",
         [](RawMapModule& m) { m.descriptor.east = {30, 0x7FFF}; }, MapModule::kBadWorld,
         {"Internal error: Map bounding rectangle size"}, true},
        {"box of half a degree",
         [](RawMapModule& m) { m.descriptor.east = {30, 0x8000}; }, MapModule::kOpened, {},
         true},
        {"newer format", [](RawMapModule& m) { m.recordHeader.formatWord = 1; },
         MapModule::kNoDescriptor, {"Sorry: This map database requires a newer Kelvorander"},
         false},
        {"no descriptors", [](RawMapModule& m) { m.recordHeader.dataRecordCount = 0; },
         MapModule::kNoDescriptor, {}, false},
        {"65535 descriptors", [](RawMapModule& m) { m.recordHeader.dataRecordCount = 65535; },
         MapModule::kNoDescriptor, {}, false},
        {"record 2 of 479 bytes", [](RawMapModule& m) { m.record2Size = 479; },
         MapModule::kNoDescriptor, {}, false},
        {"no shapes", [](RawMapModule& m) { m.descriptor.shapeCount = 0; },
         MapModule::kNoShapes, {}, true},
        {"a shape table wholly past record 2", [](RawMapModule& m) { m.record2Size = 480 + 35; },
         MapModule::kNoShapes, {}, true},
    };
    for (const Case& c : cases) {
        // Built anew for every case, so that one change does not carry over into the next.
        RawMapModule module = PointLists(2);
        c.change(module);
        EXPECT_EQ(Open(module), c.result) << c.name;
        EXPECT_EQ(Messages(), c.messages) << c.name;
        EXPECT_EQ(doc_.IsDocumentOpen(), c.documentOpen) << c.name;
        EXPECT_EQ(map_.IsOpen(), c.result == MapModule::kOpened) << c.name;
    }
}

TEST_F(MapModuleTest, LayerCountsAboveTheTableAreTakenAs36) {
    RawMapModule module = PointLists(1);
    module.descriptor.layerCount = 40;
    // Index 35 is the last of the 36 entries. Reading it back shows that cutting the count from 40
    // to 36 does not lose any of the table.
    module.descriptor.colourLayers[35] = 0x123456;
    ASSERT_EQ(Open(module), MapModule::kOpened);
    EXPECT_EQ(map_.Descriptor().LayerCount(), 36);
    EXPECT_EQ(map_.Descriptor().colourLayers[35], 0x123456u);
}

// Tables and data that run past their records are skipped, never read beyond them.
TEST_F(MapModuleTest, ShapesRunningPastTheirRecordsAreSkipped) {
    RawMapModule module = PointLists(3);
    MapPointListHead head;
    head.pointCount = 1000;  // far more than the record holds
    MapShape longList = module.AddPointList(head, {{1, 1}});
    // Copied from the entry before, so it also asks for 1000 points; only its offset is moved,
    // beyond the end of the record.
    MapShape offsetPast = longList;
    offsetPast.offset = 60000;
    MapShape places = module.AddPlaceList({{5, 5, 3, "Bethel"}});
    MapShape missingRecord = places;
    missingRecord.record = 9;
    // The four added entries go in front of the three point lists, so the table has seven entries
    // and the fifth one is intact.
    module.shapes.insert(module.shapes.begin(), {longList, offsetPast, places, missingRecord});
    module.descriptor.shapeCount = static_cast<std::uint16_t>(module.shapes.size());
    // The seventh entry is one byte short of its 36, so it is left out and six shapes remain,
    // although the descriptor says seven.
    module.record2Size = 480 + 6 * 36 + 35;  // four added entries and two of the point lists
    ASSERT_EQ(Open(module), MapModule::kOpened);
    ASSERT_EQ(map_.Shapes().size(), 6u);
    EXPECT_FALSE(map_.PointList(map_.Shapes()[0])) << "1000 points in a record of a few";
    EXPECT_FALSE(map_.PointList(map_.Shapes()[1])) << "an offset past the record";
    const auto list = map_.PlaceList(map_.Shapes()[2]);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->Place(0).name, "Bethel");
    EXPECT_FALSE(map_.PlaceList(map_.Shapes()[3])) << "no record 9";
    EXPECT_TRUE(map_.IsPastLastRecord(map_.Shapes()[3]));
    EXPECT_FALSE(map_.PlaceList(map_.Shapes()[0])) << "a point list is no place list";
    // The entries before this one could not all be read, but they do not stop a later intact shape
    // from being used.
    EXPECT_TRUE(map_.PointList(map_.Shapes()[4]));
}

// Lengths beyond their fields and importance above 6, as a damaged module may hold them.
TEST_F(MapModuleTest, LengthsAreCutToTheirFieldsAndImportanceHeldTo6) {
    std::vector<std::uint8_t> data;
    ByteWriter out(data);
    // A place list of one place whose length byte says 200 and whose importance is 9.
    MapPlaceListHead{1}.Write(out);
    // The fields of a place in order, with x as 7, the importance byte as 9 and the length byte as
    // 200. Only 63 bytes of name follow, which is the whole field.
    out.Zeros(2).U16(7).U16(8).Zeros(6).U8(9).Zeros(15).U8(200);
    for (int i = 0; i < 63; ++i) {
        out.U8(static_cast<std::uint8_t>('a' + i % 26));
    }
    // A point list of no points whose label length says 255.
    const std::size_t pointList = data.size();
    // The nine bytes before the label and its field of 67 make up the head of 76 bytes. The text
    // written after it would show up in the label if all 255 characters were read.
    out.Zeros(2).U16(0).U16(1).U16(2).U8(255);
    for (int i = 0; i < 67; ++i) {
        out.U8('L');
    }
    out.Bytes(std::string_view("after the field"));
    RawMapModule module;
    module.descriptor = Descriptor();
    // The bytes are added as a data record as they are, since the builder's own helpers are
    // bypassed here. It is the first one, so the shapes refer to it as record 3.
    module.dataRecords.push_back(data);
    MapShape places;
    places.geometry = static_cast<std::uint8_t>(MapGeometry::kPlaceList);
    places.record = 3;
    // The shape entry has an importance of its own, apart from that of the place in the data, and
    // both must be held to 6.
    places.importance = 200;
    MapShape points = places;
    points.geometry = static_cast<std::uint8_t>(MapGeometry::kPointList);
    points.offset = static_cast<std::uint16_t>(pointList);
    module.shapes = {places, points};
    module.descriptor.shapeCount = 2;
    ASSERT_EQ(Open(module), MapModule::kOpened);
    EXPECT_EQ(map_.Shapes()[0].importance, 6);
    const auto list = map_.PlaceList(map_.Shapes()[0]);
    ASSERT_TRUE(list);
    const MapPlace place = list->Place(0);
    EXPECT_EQ(place.importance, 6);
    EXPECT_EQ(place.name.size(), 63u);
    EXPECT_EQ(place.x, 7);
    const auto line = map_.PointList(map_.Shapes()[1]);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->head.label, std::string(67, 'L'));
}

TEST(MapDescriptorTest, GeographicPositionsConvertInsideTheBoxOnly) {
    // 700 by 500 units over 7 by 5 degrees gives 100 units per degree, with y counted down from
    // the north edge. Latitude 32.5 is 2.5 degrees below 35 and gives y 250; longitude 33.5 is 3.5
    // degrees east of 30 and gives x 350.
    const MapDescriptor d = Descriptor(700, 500);
    struct Case {
        // Degrees in fixed point with 16 fraction bits, so adding or subtracting 1 is the smallest
        // possible step outside the box. The edges themselves still count as inside.
        std::int32_t latitude;
        std::int32_t longitude;
        std::optional<MapDescriptor::WorldPoint> world;
    };
    const std::vector<Case> cases = {
        {35 << 16, 30 << 16, MapDescriptor::WorldPoint{0, 0}},           // north-west corner
        {(35 << 16) + 1, 30 << 16, std::nullopt},                        // north of the box
        {30 << 16, 37 << 16, MapDescriptor::WorldPoint{700, 500}},       // south-east corner
        {(30 << 16) - 1, 33 << 16, std::nullopt},                        // south of it
        {(32 << 16) + 0x8000, (33 << 16) + 0x8000, MapDescriptor::WorldPoint{350, 250}},
        {33 << 16, (30 << 16) - 1, std::nullopt},                        // west of it
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.GeoToWorld(c.latitude, c.longitude), c.world) << c.latitude << " " << c.longitude;
    }
    // 1000 units over 3 degrees, 1 degree in: 333.3 rounds to 333; 2 degrees: 666.7 to 667.
    EXPECT_EQ(ScaleByGeo(1000, 1 << 16, 3 << 16), 333);
    EXPECT_EQ(ScaleByGeo(1000, 2 << 16, 3 << 16), 667);
    EXPECT_EQ(ScaleByGeo(1000, 1 << 16, 0x7FFF), 0) << "a span under half a degree";
}

}  // namespace
}  // namespace kel
