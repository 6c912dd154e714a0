/*
 * Turns a text description of a map into a Palm database in two passes over a small record writer.
 * ReadMapSource parses line by line and keeps positions in degrees, so the box may stand anywhere
 * in the text. BuildMapModule fixes the world size from the box and the unit, converts the
 * positions to world units and hands them to RawMapModule. That struct packs them into data
 * records and returns an entry with the record, offset and bounds, which the caller completes and
 * appends to shapes before Build. Bad input ends either pass with nullopt and a reason in error.
 */
#include "tools/module_builder/map_builder.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <sstream>

#include "platform/code_page.h"
#include "store/module_category.h"
#include "store/module_header.h"
#include "store/pdb_file.h"
#include "tools/module_builder/module_header_builder.h"
#include "tools/module_builder/source_lines.h"

namespace kel::builder {
namespace {

// Kilometres of a degree of latitude, and of longitude at the equator.
constexpr double kKmPerLatitudeDegree = 110.574;
constexpr double kKmPerLongitudeDegree = 111.320;
// World sizes the map view can scale (its ratios stop at 31999 pixels).
constexpr double kMaxWorldSize = 32000;

struct KindName {
    std::string_view name;
    std::uint8_t kind;
};
// The words a source line may use for KIND. KindOf compares them exactly, so "Lake" is not found.
constexpr std::array<KindName, 8> kKinds = {{{"ocean", map_kind::kOcean},
                                             {"background", map_kind::kBackground},
                                             {"region", map_kind::kRegion},
                                             {"country", map_kind::kCountry},
                                             {"lake", map_kind::kLake},
                                             {"river", map_kind::kRiver},
                                             {"city", map_kind::kCity},
                                             {"route", map_kind::kRoute}}};

// Stream extraction skips runs of whitespace, so no word is empty and callers may read the first
// character of each without a check.
std::vector<std::string> Words(std::string_view line) {
    std::istringstream in{std::string(line)};
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    return words;
}

// The text after the first n words of the line (leading blanks dropped).
std::string RestAfter(std::string_view line, std::size_t n) {
    // Each round skips blanks and then one word, and stops at the end of the line when words run
    // out. With n = 3, "51.5 -0.1 3 New York" gives "New York": blanks inside the rest are kept.
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = at == std::string_view::npos ? line.size() : line.find_first_of(" \t", at);
        at = at == std::string_view::npos ? line.size() : at;
    }
    at = line.find_first_not_of(" \t", at);
    return at == std::string_view::npos ? std::string() : std::string(line.substr(at));
}

std::optional<double> Decimal(std::string_view text) {
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be consumed, so "12km" fails. The finite check is needed because
    // from_chars also reads "inf" and "nan" as numbers.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// A whole number within min and max, both included. Trailing characters, a leading '+' and values
// too big for an int give nullopt.
std::optional<int> Whole(std::string_view text, int min, int max) {
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint32_t> Colour(std::string_view text) {
    std::uint32_t value = 0;
    // Exactly six digits are asked for, so short forms fail here; a "0x" prefix fails below, where
    // parsing stops at the 'x'. "FF8000" gives 0xFF8000.
    if (text.size() != 6) {
        return std::nullopt;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Degrees within -180 to 180 as 16.16.
std::optional<std::int32_t> Degrees(std::string_view text) {
    const auto value = Decimal(text);
    if (!value || *value < -180 || *value > 180) {
        return std::nullopt;
    }
    // Rounded to the nearest 1/65536 of a degree: "51.5" gives 3375104. The range check above
    // keeps the product well inside 32 bits.
    return static_cast<std::int32_t>(std::lround(*value * 65536.0));
}

std::optional<GeoPoint> Point(std::string_view latitude, std::string_view longitude) {
    const auto lat = Degrees(latitude);
    const auto lon = Degrees(longitude);
    if (!lat || !lon) {
        return std::nullopt;
    }
    return GeoPoint{*lat, *lon};
}

std::optional<std::uint8_t> KindOf(std::string_view name) {
    for (const KindName& k : kKinds) {
        if (k.name == name) {
            return k.kind;
        }
    }
    return std::nullopt;
}

std::optional<std::uint8_t> DrawingOf(std::string_view name) {
    if (name == "fill") {
        return map_drawing::kFillView;
    }
    if (name == "polygon") {
        return map_drawing::kPolygon;
    }
    if (name == "line") {
        return map_drawing::kLine;
    }
    return std::nullopt;
}

// The shape count is taken from the source before a shape is converted. It stays right because
// BuildMapModule appends one entry for each source shape or gives up altogether.
MapDescriptor DescriptorOf(const MapSource& source, const MapWorldSize& world) {
    MapDescriptor d = WorldDescriptor(world.width, world.height, source.north, source.west,
                                      source.south, source.east, source.kmPerUnit);
    d.layerCount = static_cast<std::uint16_t>(source.layers.size());
    for (std::size_t i = 0; i < source.layers.size() && i < MapDescriptor::kMaxLayers; ++i) {
        d.colourLayers[i] = source.layers[i].colour;
        d.greyLayers[i] = source.layers[i].grey;
    }
    d.shapeCount = static_cast<std::uint16_t>(source.shapes.size());
    return d;
}

// The box around the points.
template <typename Points>
void SetBounds(MapShape& entry, const Points& points) {
    // Without points there is no minimum to dereference, so the entry keeps the bounds it had.
    if (points.empty()) {
        return;
    }
    // The bounds are coordinates of actual points, so right and bottom are included in the box.
    // The template serves points and places alike, as it needs only x and y.
    const auto [minX, maxX] = std::minmax_element(points.begin(), points.end(),
                                                  [](auto a, auto b) { return a.x < b.x; });
    const auto [minY, maxY] = std::minmax_element(points.begin(), points.end(),
                                                  [](auto a, auto b) { return a.y < b.y; });
    entry.left = minX->x;
    entry.right = maxX->x;
    entry.top = minY->y;
    entry.bottom = maxY->y;
}

}  // namespace

MapDescriptor WorldDescriptor(std::uint16_t width, std::uint16_t height, MapDegrees north,
                              MapDegrees west, MapDegrees south, MapDegrees east,
                              std::uint32_t kmPerUnit) {
    MapDescriptor d;
    // Splits the 16.16 value into its whole part and its fraction: 1.5 km is 98304, stored as 1
    // and 32768.
    d.kmPerUnit = static_cast<std::uint16_t>(kmPerUnit >> 16);
    d.kmPerUnitFraction = static_cast<std::uint16_t>(kmPerUnit & 0xFFFF);
    d.north = north;
    d.west = west;
    d.south = south;
    d.east = east;
    // The descriptor holds the last coordinate, not the size: a width of 223 gives 223 - 1 = 222.
    // Width and height must be at least 1, or the subtraction wraps to 65535.
    d.worldRight = static_cast<std::uint16_t>(width - 1);
    d.worldBottom = static_cast<std::uint16_t>(height - 1);
    return d;
}

std::optional<MapSource> ReadMapSource(std::string_view text, std::string& error) {
    MapSource source;
    bool haveBox = false;
    // The shape the point and label lines go to.
    MapSourceShape* shape = nullptr;
    for (const SourceLine& line : EntryLines(text)) {
        const std::string where = "line " + std::to_string(line.number) + ": ";
        // Both the words and the names cut out by RestAfter come from this converted line, so word
        // counts agree between the two and stored text is already Windows-1252.
        const std::string cp1252 = platform::Utf8ToCp1252(line.text);
        const std::vector<std::string> words = Words(cp1252);
        if (words.empty()) {
            continue;
        }
        const std::string& key = words[0];
        // Data lines have no keyword: a leading digit or minus marks them. A number written as
        // ".5" therefore counts as an unknown keyword, and "0.5" is needed.
        const bool numeric = key[0] == '-' || (key[0] >= '0' && key[0] <= '9');
        if (numeric) {
            if (shape == nullptr) {
                error = where + "a point or a place outside a shape";
                return std::nullopt;
            }
            const auto at = words.size() >= 2 ? Point(words[0], words[1]) : std::nullopt;
            if (!at) {
                error = where + "needs LATITUDE LONGITUDE in degrees";
                return std::nullopt;
            }
            // The open shape decides how a numeric line is read: exactly two words under a shape
            // line, at least four under a places line.
            if (shape->geometry == static_cast<std::uint8_t>(MapGeometry::kPointList)) {
                if (words.size() != 2) {
                    error = where + "a point is LATITUDE LONGITUDE";
                    return std::nullopt;
                }
                shape->points.push_back(*at);
                continue;
            }
            // The size test comes first because words[2] may not exist. The name is the rest of
            // the line after three words, so it may contain blanks.
            const auto importance =
                words.size() >= 4 ? Whole(words[2], 0, kMaxMapImportance) : std::nullopt;
            if (!importance) {
                error = where + "a place is LATITUDE LONGITUDE IMPORTANCE (0 to 6) NAME";
                return std::nullopt;
            }
            shape->places.push_back(
                {*at, static_cast<std::uint8_t>(*importance), RestAfter(cp1252, 3)});
            continue;
        }
        if (key == "name" || key == "copyright") {
            (key == "name" ? source.name : source.copyright) = RestAfter(cp1252, 1);
        } else if (key == "box") {
            // The loop fills only the edges that have a word; the others stay empty. The size test
            // below then rejects lines that are too short or too long.
            std::array<std::optional<std::int32_t>, 4> edges;
            for (std::size_t i = 0; i < 4 && i + 1 < words.size(); ++i) {
                edges[i] = Degrees(words[i + 1]);
            }
            // North must lie above south and east above west, strictly. A box across the 180
            // degree meridian, say west 170 and east -170, is rejected, and the spans that
            // WorldSizeOf multiplies are positive.
            if (words.size() != 5 || !edges[0] || !edges[1] || !edges[2] || !edges[3] ||
                *edges[0] <= *edges[2] || *edges[3] <= *edges[1]) {
                error = where + "box is NORTH WEST SOUTH EAST in degrees, north above south";
                return std::nullopt;
            }
            source.north = MapDegrees::FromFixed(*edges[0]);
            source.west = MapDegrees::FromFixed(*edges[1]);
            source.south = MapDegrees::FromFixed(*edges[2]);
            source.east = MapDegrees::FromFixed(*edges[3]);
            haveBox = true;
        } else if (key == "unit") {
            const auto km = words.size() == 2 ? Decimal(words[1]) : std::nullopt;
            // The upper limit keeps the whole kilometres within the 16 bits that WorldDescriptor
            // gives them.
            if (!km || *km <= 0 || *km >= 65535) {
                error = where + "unit is the kilometres of a world unit";
                return std::nullopt;
            }
            source.kmPerUnit = static_cast<std::uint32_t>(std::lround(*km * 65536.0));
        } else if (key == "layer") {
            const auto colour = words.size() == 3 ? Colour(words[1]) : std::nullopt;
            const auto grey = words.size() == 3 ? Colour(words[2]) : std::nullopt;
            if (!colour || !grey) {
                error = where + "layer is COLOUR GREY, each RRGGBB in hexadecimal";
                return std::nullopt;
            }
            source.layers.push_back({*colour, *grey});
        } else if (key == "shape" || key == "places") {
            const bool places = key == "places";
            // The number of words before the optional label, keyword included. A places line has
            // no drawing, hint or label, so it must have exactly this many.
            const std::size_t fixed = places ? 4 : 6;
            MapSourceShape next;
            next.geometry = static_cast<std::uint8_t>(places ? MapGeometry::kPlaceList
                                                            : MapGeometry::kPointList);
            const auto drawing = places ? std::optional<std::uint8_t>(map_drawing::kLine)
                                        : (words.size() >= 2 ? DrawingOf(words[1]) : std::nullopt);
            // Index of the KIND word, with layer and importance after it. In "shape fill country 2
            // 3 0 France" k is 2: the layer is 2, the importance 3, the hint 0 and the label
            // "France". In "places city 4 2" k is 1.
            const std::size_t k = places ? 1 : 2;
            const auto kind = words.size() >= fixed ? KindOf(words[k]) : std::nullopt;
            const auto layer = words.size() >= fixed ? Whole(words[k + 1], 0, 255) : std::nullopt;
            const auto importance =
                words.size() >= fixed ? Whole(words[k + 2], 0, kMaxMapImportance) : std::nullopt;
            const auto hint = places ? std::optional<int>(0)
                                     : (words.size() >= fixed ? Whole(words[5], 0, 255)
                                                              : std::nullopt);
            if (!drawing || !kind || !layer || !importance || !hint ||
                (places && words.size() != fixed)) {
                error = where + (places ? "places is KIND LAYER IMPORTANCE"
                                        : "shape is fill|polygon|line KIND LAYER IMPORTANCE "
                                          "HINT [LABEL]");
                return std::nullopt;
            }
            next.drawing = *drawing;
            next.kind = *kind;
            next.layer = static_cast<std::uint8_t>(*layer);
            next.importance = static_cast<std::uint8_t>(*importance);
            next.fillHint = static_cast<std::uint8_t>(*hint);
            if (!places) {
                next.label = RestAfter(cp1252, fixed);
            }
            source.shapes.push_back(std::move(next));
            // Taken anew after each push_back, since growing the vector may move the shapes and
            // leave the old pointer dangling. Nothing else in the loop may add to source.shapes.
            shape = &source.shapes.back();
        } else if (key == "label") {
            const auto at = words.size() == 3 ? Point(words[1], words[2]) : std::nullopt;
            // The null test must stay first, as the later ones dereference shape. A label is taken
            // only for a point list that has no points yet; a second label line before the points
            // replaces the first.
            if (shape == nullptr || !shape->points.empty() || !at ||
                shape->geometry != static_cast<std::uint8_t>(MapGeometry::kPointList)) {
                error = where + "label LATITUDE LONGITUDE comes right after its shape line";
                return std::nullopt;
            }
            shape->labelAt = *at;
        } else {
            error = where + "unknown line " + key;
            return std::nullopt;
        }
    }
    // Checked after the loop because the box may follow the shapes. Whether the points lie inside
    // it is left to BuildMapModule.
    if (!haveBox) {
        error = "the map needs its box";
        return std::nullopt;
    }
    if (source.shapes.empty()) {
        error = "the map needs a shape";
        return std::nullopt;
    }
    return source;
}

MapWorldSize WorldSizeOf(const MapSource& source) {
    const double north = source.north.Fixed() / 65536.0;
    const double south = source.south.Fixed() / 65536.0;
    const double west = source.west.Fixed() / 65536.0;
    const double east = source.east.Fixed() / 65536.0;
    const double unit = source.kmPerUnit / 65536.0;
    // A degree of longitude shrinks with the cosine of the latitude, and the middle of the box
    // stands for all of it. With 1 km units, a box from 61 to 59 north and 4 degrees wide gives 4
    // * 111.32 * 0.5 = 222.64, so 223 wide, and 2 * 110.574 = 221.148, so 221 high.
    const double middle = (north + south) / 2 * 3.14159265358979323846 / 180;
    const double width = (east - west) * kKmPerLongitudeDegree * std::cos(middle) / unit;
    const double height = (north - south) * kKmPerLatitudeDegree / unit;
    // Limits the size to 16 bits instead of letting it wrap: 70000 becomes 65535, which
    // BuildMapModule rejects, where a plain cast would give 4464 and pass as a valid world.
    const auto clamp = [](double units) {
        return static_cast<std::uint16_t>(std::clamp(std::lround(units), 0L, 65535L));
    };
    return {clamp(width), clamp(height)};
}

std::optional<PdbBuilder> BuildMapModule(const MapSource& source, std::string& error) {
    const MapWorldSize world = WorldSizeOf(source);
    // Has to come before DescriptorOf, which subtracts 1 from both sizes.
    if (world.width < MapDescriptor::kMinimumWorldSize ||
        world.height < MapDescriptor::kMinimumWorldSize || world.width > kMaxWorldSize ||
        world.height > kMaxWorldSize) {
        error = "the world is " + std::to_string(world.width) + " x " +
                std::to_string(world.height) + " units: choose a unit that gives 160 to 32000";
        return std::nullopt;
    }
    // The entries of all shapes go into record 2 behind the header and the descriptor, so this
    // count bounds the size of that record.
    if (source.shapes.size() > 1900) {
        error = "more than 1900 shapes";
        return std::nullopt;
    }
    MapDescriptor descriptor = DescriptorOf(source, world);
    // The spans are tested before the first conversion, since GeoToWorld works on this descriptor.
    if (!descriptor.HasUsableSpans()) {
        error = "the box spans less than half a degree";
        return std::nullopt;
    }
    RawMapModule module;
    module.name = source.name;
    module.copyright = source.copyright;
    for (std::size_t n = 0; n < source.shapes.size(); ++n) {
        const MapSourceShape& s = source.shapes[n];
        const std::string which = "shape " + std::to_string(n + 1) + ": ";
        // Nullopt means outside the box, which fails the whole build. In a world 223 wide the east
        // edge arrives as 223 and is stored as 222.
        const auto convert = [&](const GeoPoint& p) -> std::optional<MapPoint> {
            const auto at = descriptor.GeoToWorld(p.latitude, p.longitude);
            if (!at) {
                return std::nullopt;
            }
            // The far edges convert to one past the world; they belong to it.
            return MapPoint{static_cast<std::uint16_t>(std::min<std::int32_t>(at->x, descriptor.worldRight)),
                            static_cast<std::uint16_t>(std::min<std::int32_t>(at->y, descriptor.worldBottom))};
        };
        MapShape entry;
        std::size_t size = 0;
        if (s.geometry == static_cast<std::uint8_t>(MapGeometry::kPointList)) {
            std::vector<MapPoint> points;
            for (const GeoPoint& p : s.points) {
                const auto at = convert(p);
                if (!at) {
                    error = which + "a point outside the box";
                    return std::nullopt;
                }
                points.push_back(*at);
            }
            // Tested before the count is narrowed to 16 bits. An empty list would also leave the
            // entry without bounds.
            if (points.empty() || points.size() > 65535) {
                error = which + "no points, or more than 65535";
                return std::nullopt;
            }
            MapPointListHead head;
            head.pointCount = static_cast<std::uint16_t>(points.size());
            head.label = s.label;
            if (s.labelAt) {
                const auto at = convert(*s.labelAt);
                if (!at) {
                    error = which + "a label outside the box";
                    return std::nullopt;
                }
                head.labelX = at->x;
                head.labelY = at->y;
            } else {
                // The middle of the points' box.
                MapShape box;
                // A scratch shape, used only for its bounds. The halves round down: left 100 and
                // right 301 put the label at 200.
                SetBounds(box, points);
                head.labelX = static_cast<std::uint16_t>((box.left + box.right) / 2);
                head.labelY = static_cast<std::uint16_t>((box.top + box.bottom) / 2);
            }
            // The size follows from the point count alone. It is tested before the data is added
            // because AddData does not split or refuse a block that is too long; the error itself
            // is reported once for both geometries below.
            size = MapPointListHead::DataSize(head.pointCount);
            if (size <= kMapDataRecordSize) {
                entry = module.AddPointList(head, points);
            }
        } else {
            std::vector<MapPlace> places;
            for (const MapSourcePlace& p : s.places) {
                const auto at = convert(p.at);
                if (!at) {
                    error = which + "the place " + p.name + " lies outside the box";
                    return std::nullopt;
                }
                places.push_back({at->x, at->y, p.importance, p.name});
            }
            if (places.empty() || places.size() > 65535) {
                error = which + "no places, or more than 65535";
                return std::nullopt;
            }
            size = MapPlace::DataSize(static_cast<std::uint16_t>(places.size()));
            if (size <= kMapDataRecordSize) {
                entry = module.AddPlaceList(places);
            }
        }
        if (size > kMapDataRecordSize) {
            error = which + "its data does not fit a record of " +
                    std::to_string(kMapDataRecordSize) + " bytes";
            return std::nullopt;
        }
        // These come after the Add call, whose result replaces the whole entry. Record, offset and
        // bounds are kept from it, and the rest is copied from the source.
        entry.geometry = s.geometry;
        entry.kind = s.kind;
        entry.drawing = s.drawing;
        entry.layer = s.layer;
        entry.importance = s.importance;
        entry.fillHint = s.fillHint;
        module.shapes.push_back(entry);
    }
    module.descriptor = descriptor;
    return module.Build();
}

// ---- Raw map modules ----------------------------------------------------------------------------

MapShape RawMapModule::AddData(const std::vector<std::uint8_t>& data) {
    // The first data record is record 3.
    constexpr std::size_t kFirstDataRecord = 3;
    // A block is kept whole within one record. When it does not fit the last record a new one is
    // opened, and the space left in the old one stays unused, even if a later block would fit
    // there.
    if (dataRecords.empty() || dataRecords.back().size() + data.size() > kMapDataRecordSize) {
        dataRecords.emplace_back();
    }
    MapShape entry;
    // The number counts the record just chosen: with two data records it is 3 + 2 - 1 = 4. It
    // holds only while Build puts three records before the data.
    entry.record = static_cast<std::uint16_t>(kFirstDataRecord + dataRecords.size() - 1);
    // Read before the insert, while the size of the record is still the place where this block
    // starts.
    entry.offset = static_cast<std::uint16_t>(dataRecords.back().size());
    dataRecords.back().insert(dataRecords.back().end(), data.begin(), data.end());
    return entry;
}


// Writes the head and then the points as one block. The head is written as given, so its
// pointCount must already match the points.
MapShape RawMapModule::AddPointList(const MapPointListHead& head,
                                    const std::vector<MapPoint>& points) {
    std::vector<std::uint8_t> data;
    ByteWriter out(data);
    head.Write(out);
    for (const MapPoint& p : points) {
        p.Write(out);
    }
    MapShape entry = AddData(data);
    entry.geometry = static_cast<std::uint8_t>(MapGeometry::kPointList);
    std::vector<MapPoint> bounded = points;
    // A label widens the bounds to its own position, so the box covers it even when it lies away
    // from the points. Without label text the position is ignored.
    if (!head.label.empty()) {
        bounded.push_back({head.labelX, head.labelY});
    }
    SetBounds(entry, bounded);
    return entry;
}

// The count is narrowed to 16 bits here, so the caller must keep the list to 65535 places. The
// bounds cover the positions only, not the extent of the names.
MapShape RawMapModule::AddPlaceList(const std::vector<MapPlace>& places) {
    std::vector<std::uint8_t> data;
    ByteWriter out(data);
    MapPlaceListHead{static_cast<std::uint16_t>(places.size())}.Write(out);
    for (const MapPlace& p : places) {
        p.Write(out);
    }
    MapShape entry = AddData(data);
    entry.geometry = static_cast<std::uint8_t>(MapGeometry::kPlaceList);
    SetBounds(entry, places);
    return entry;
}

PdbBuilder RawMapModule::Build() const {
    std::vector<std::uint8_t> record2;
    ByteWriter out(record2);
    recordHeader.WriteHeader(out);
    descriptor.Write(out);
    for (const MapShape& entry : shapes) {
        entry.Write(out);
    }
    // A size set by the caller overrides the natural one: a smaller value cuts the record off, a
    // larger one pads it with zero bytes.
    if (record2Size) {
        record2.resize(*record2Size);
    }
    ModuleHeaderBuilder header;
    header.documentId = static_cast<std::uint16_t>(document_ids::kMap);
    header.name = name;
    PdbBuilder pdb(FourCharCode("DATA"), FourCharCode("BBMP"));
    // With an empty name the database keeps the one PdbBuilder starts with, while the module
    // header still gets the empty name.
    if (!name.empty()) {
        pdb.SetName(name);
    }
    pdb.AddRecord(header.Build());
    pdb.AddRecord(std::string_view(copyright));
    pdb.AddRecord(std::move(record2));
    for (const std::vector<std::uint8_t>& record : dataRecords) {
        pdb.AddRecord(record);
    }
    return pdb;
}

}  // namespace kel::builder
