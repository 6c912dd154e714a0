// Map modules (store/format/map_records.h) from a plain text description of the map's box,
// layers, shapes in degrees and places (tools/FORMATS.md, "Map modules"): record 0 the header
// (document id 58), record 1 the copyright, record 2 the descriptor and the shape table, then the
// shapes' data packed into records of at most kMapDataRecordSize bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/format/map_records.h"
#include "tools/module_builder/pdb_builder.h"

namespace kel::builder {

inline constexpr std::size_t kMapDataRecordSize = 32000;

// A position in 16.16 degrees.
struct GeoPoint {
    std::int32_t latitude = 0;
    std::int32_t longitude = 0;
};

struct MapSourcePlace {
    GeoPoint at;
    std::uint8_t importance = 0;
    std::string name;  // Windows-1252
};

struct MapSourceShape {
    std::uint8_t geometry = 1;
    std::uint8_t kind = 0;
    std::uint8_t drawing = map_drawing::kLine;
    std::uint8_t layer = 0;
    std::uint8_t importance = 0;
    std::uint8_t fillHint = map_fill::kTest;
    std::string label;  // Windows-1252; point lists only
    std::optional<GeoPoint> labelAt;
    std::vector<GeoPoint> points;        // point lists
    std::vector<MapSourcePlace> places;  // place lists
};

struct MapSourceLayer {
    std::uint32_t colour = 0;  // 0x00RRGGBB
    std::uint32_t grey = 0;
};

struct MapSource {
    std::string name;
    std::string copyright = "Public domain.";
    MapDegrees north;
    MapDegrees west;
    MapDegrees south;
    MapDegrees east;
    // Kilometres a world unit spans, 16.16: 0.1 km unless the source says.
    std::uint32_t kmPerUnit = 6554;
    std::vector<MapSourceLayer> layers;
    std::vector<MapSourceShape> shapes;
};

// The description (UTF-8, written as Windows-1252); nullopt with "line N: ..." in error when a
// line cannot be read or the box, the world or a shape is out of range.
std::optional<MapSource> ReadMapSource(std::string_view text, std::string& error);

// The world size of a source: the box's spans in kilometres over the kilometres a unit spans.
struct MapWorldSize {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
};
MapWorldSize WorldSizeOf(const MapSource& source);

// A descriptor of a world 0..width-1 by 0..height-1 over the box, a unit spanning kmPerUnit
// (16.16) kilometres; no layers, no shapes.
MapDescriptor WorldDescriptor(std::uint16_t width, std::uint16_t height, MapDegrees north,
                              MapDegrees west, MapDegrees south, MapDegrees east,
                              std::uint32_t kmPerUnit);

// A map module's records as they are to be written, for the builder and for tests of maps the
// description cannot express (malformed ones above all): record 0 the header (document id 58),
// record 1 the copyright, record 2 the record header, the descriptor and the shape table, then
// the data records.
struct RawMapModule {
    std::string name;
    std::string copyright = "Public domain.";
    MapRecordHeader recordHeader{0, 1};
    MapDescriptor descriptor;  // its shape count is written as it stands
    std::vector<MapShape> shapes;
    std::vector<std::vector<std::uint8_t>> dataRecords;  // records 3 on
    // Record 2 cut to (or padded with zeros to) this size.
    std::optional<std::size_t> record2Size;

    // Appends the data of a point list or a place list to the last data record (the first when
    // there is none, a new one when it would grow beyond kMapDataRecordSize) and gives its shape
    // entry, the bounding box of its points (and label) or places filled in; the caller sets
    // the rest and adds it to the shapes.
    MapShape AddPointList(const MapPointListHead& head, const std::vector<MapPoint>& points);
    MapShape AddPlaceList(const std::vector<MapPlace>& places);
    PdbBuilder Build() const;

private:
    MapShape AddData(const std::vector<std::uint8_t>& data);
};

// The module; nullopt with the reason when the world or the shape data does not fit the format.
std::optional<PdbBuilder> BuildMapModule(const MapSource& source, std::string& error);

}  // namespace kel::builder
