// The records of a map module (document id 58): record 2 starts with a 16-byte header, then the
// map descriptors (the reader uses the first), and after the first descriptor its table of
// shapes; each shape names the record and offset of its data, a point list (an outline, a line
// or an area, with an optional label) or a list of places. All numbers are big-endian;
// tools/FORMATS.md ("Map modules") gives every byte.
//
// Each structure is read with the Read here and written (by the module builder) with the Write
// beside it; a reader checks that the whole structure lies inside its record before it reads.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "store/byte_io.h"

namespace kel {

// ---- Record 2 -----------------------------------------------------------------------------------

// The header of record 2: u16 format version (0; another value needs a newer reader), u16 number
// of descriptors, 12 bytes not read; descriptor n at kEntriesOffset for n = 0 and 1, else at
// kEntriesOffset + (n - 1) x kEntrySize.
struct MapRecordHeader {
    static constexpr std::size_t kMinimumSize = 480;
    static constexpr std::size_t kEntriesOffset = 16;
    static constexpr std::size_t kEntrySize = 464;
    static constexpr std::size_t kEntryValueOffset = 2;
    static constexpr std::uint16_t kMaxDataRecords = 65534;

    std::uint16_t formatWord = 0;
    std::uint16_t dataRecordCount = 0;

    // Nullopt when the record is shorter than kMinimumSize.
    static std::optional<MapRecordHeader> Parse(ByteSpan record);
    // The two words, then zeros up to the entries, as the start of the writer's output.
    void WriteHeader(ByteWriter& out) const;
    // A descriptor of zeros but for the value at its bytes 2-3 (its shape count).
    static void WriteEntry(ByteWriter& out, std::uint16_t value);
    // Descriptor n (counted from 1; 0 is the first too) when the record holds all of it.
    static std::optional<ByteSpan> Entry(ByteSpan record, std::uint16_t n);
};

// ---- Descriptor ---------------------------------------------------------------------------------

// A position in degrees: whole degrees (signed, north and east positive) and a fraction in
// 1/65536 degree, together a 16.16 fixed-point value.
struct MapDegrees {
    std::int16_t whole = 0;
    std::uint16_t fraction = 0;

    // The 16.16 value.
    constexpr std::int32_t Fixed() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(whole))
                                             << 16 |
                                         fraction);
    }
    static constexpr MapDegrees FromFixed(std::int32_t fixed) {
        return {static_cast<std::int16_t>(fixed >> 16),
                static_cast<std::uint16_t>(static_cast<std::uint32_t>(fixed) & 0xFFFF)};
    }
    bool operator==(const MapDegrees&) const = default;
};

// The map's descriptor, 464 bytes, in host order: the shape count, the kilometres one world unit
// spans (16.16), the geographic box the world rectangle covers, the inclusive world rectangle,
// and up to 36 layer colours (0x00RRGGBB) for colour and for grey displays.
struct MapDescriptor {
    static constexpr std::size_t kSize = 464;
    static constexpr std::size_t kShapeCountOffset = 2;
    static constexpr std::size_t kScaleOffset = 8;
    static constexpr std::size_t kNorthOffset = 28;
    static constexpr std::size_t kWorldOffset = 52;
    static constexpr std::size_t kLayerCountOffset = 62;
    static constexpr std::size_t kColourLayersOffset = 64;
    static constexpr std::size_t kGreyLayersOffset = 208;
    static constexpr std::size_t kMaxLayers = 36;
    // The smallest world the view can show: so many units in each direction.
    static constexpr int kMinimumWorldSize = 160;

    std::uint16_t shapeCount = 0;
    std::uint16_t kmPerUnit = 0;          // integer part
    std::uint16_t kmPerUnitFraction = 0;  // in 1/65536
    MapDegrees north;
    MapDegrees west;
    MapDegrees south;
    MapDegrees east;
    std::uint16_t worldLeft = 0;
    std::uint16_t worldTop = 0;
    std::uint16_t worldRight = 0;
    std::uint16_t worldBottom = 0;
    // As stored; the reader takes at most kMaxLayers (LayerCount).
    std::uint16_t layerCount = 0;
    std::array<std::uint32_t, kMaxLayers> colourLayers{};
    std::array<std::uint32_t, kMaxLayers> greyLayers{};

    std::uint16_t LayerCount() const {
        return layerCount < kMaxLayers ? layerCount : static_cast<std::uint16_t>(kMaxLayers);
    }
    // The world rectangle is not empty and spans kMinimumWorldSize units or more both ways.
    bool HasUsableWorld() const;
    // The spans of the geographic box (north - south, east - west) in 16.16 degrees, and in
    // whole degrees, rounded half up, as positions are converted with them.
    std::int32_t LatitudeSpan() const { return north.Fixed() - south.Fixed(); }
    std::int32_t LongitudeSpan() const { return east.Fixed() - west.Fixed(); }
    static std::int32_t WholeDegrees(std::int32_t span) { return (span + 0x8000) >> 16; }
    // Both spans are at least half a degree, so that positions can be converted.
    bool HasUsableSpans() const {
        return WholeDegrees(LatitudeSpan()) > 0 && WholeDegrees(LongitudeSpan()) > 0;
    }
    // The world position of a geographic one (16.16 degrees): none outside the box (its edges
    // belong to it) or when a span is below half a degree.
    struct WorldPoint {
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool operator==(const WorldPoint&) const = default;
    };
    std::optional<WorldPoint> GeoToWorld(std::int32_t latitude, std::int32_t longitude) const;

    // The descriptor at the start of the bytes; nullopt when fewer than kSize bytes are given.
    static std::optional<MapDescriptor> Read(ByteSpan bytes);
    void Write(ByteWriter& out) const;
};

// A size scaled by a distance in degrees over a span of degrees (both 16.16): size x d rounded
// half up to whole units, divided by the span rounded half up to whole degrees, the quotient
// rounded half up. 0 for a span below half a degree.
std::int32_t ScaleByGeo(std::int32_t size, std::int32_t d, std::int32_t span);

// ---- Shapes -------------------------------------------------------------------------------------

// What a shape's data is (byte 8 of its entry); other values are skipped.
enum class MapGeometry : std::uint8_t { kPointList = 1, kPlaceList = 3 };

// The feature kinds of shapes (byte 9).
namespace map_kind {
inline constexpr std::uint8_t kOcean = 1;
inline constexpr std::uint8_t kBackground = 2;
inline constexpr std::uint8_t kRegion = 3;
inline constexpr std::uint8_t kCountry = 4;
inline constexpr std::uint8_t kLake = 5;
inline constexpr std::uint8_t kRiver = 6;
inline constexpr std::uint8_t kCity = 7;
inline constexpr std::uint8_t kRoute = 8;
}  // namespace map_kind

// The drawing types of point lists (byte 10); any other value is an open line.
namespace map_drawing {
inline constexpr std::uint8_t kLine = 0;
inline constexpr std::uint8_t kFillView = 9;
inline constexpr std::uint8_t kPolygon = 13;
}  // namespace map_drawing

// Fill hints of polygons (byte 14): the painter tests the outline, or it is known to be
// y-monotone (one span a row); any other value takes the general fill.
namespace map_fill {
inline constexpr std::uint8_t kTest = 0;
inline constexpr std::uint8_t kMonotone = 1;
inline constexpr std::uint8_t kGeneral = 2;
}  // namespace map_fill

// The highest importance of shapes and places; the reader takes a larger one as this.
inline constexpr std::uint8_t kMaxMapImportance = 6;

// An entry of the shape table, 36 bytes.
struct MapShape {
    static constexpr std::size_t kSize = 36;

    std::uint16_t record = 0;
    std::uint16_t offset = 0;
    std::uint8_t geometry = 0;
    std::uint8_t kind = 0;
    std::uint8_t drawing = 0;
    std::uint8_t importance = 0;  // clamped to kMaxMapImportance when read
    std::uint8_t layer = 0;
    std::uint8_t fillHint = 0;
    std::uint16_t left = 0;
    std::uint16_t top = 0;
    std::uint16_t right = 0;
    std::uint16_t bottom = 0;

    bool IsPointList() const { return geometry == static_cast<std::uint8_t>(MapGeometry::kPointList); }
    bool IsPlaceList() const { return geometry == static_cast<std::uint8_t>(MapGeometry::kPlaceList); }

    // Reads kSize bytes (the caller checked they are there).
    static MapShape Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// A world point of a point list: u16 x, u16 y.
struct MapPoint {
    static constexpr std::size_t kSize = 4;
    std::uint16_t x = 0;
    std::uint16_t y = 0;

    static MapPoint Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    bool operator==(const MapPoint&) const = default;
};

// The start of a point list's data, 76 bytes: u16 point count, the label's world position, a
// length byte and up to 67 label characters; the points follow.
struct MapPointListHead {
    static constexpr std::size_t kSize = 76;
    static constexpr std::size_t kMaxLabel = 67;

    std::uint16_t pointCount = 0;
    std::uint16_t labelX = 0;
    std::uint16_t labelY = 0;
    std::string label;  // at most kMaxLabel characters, however long the length byte says

    // Reads kSize bytes (the caller checked they are there).
    static MapPointListHead Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    // The bytes of the head and count points.
    static std::size_t DataSize(std::uint16_t count) { return kSize + count * MapPoint::kSize; }
};

// The start of a place list's data, 76 bytes: u16 place count, then 72 bytes not read; the
// places follow.
struct MapPlaceListHead {
    static constexpr std::size_t kSize = 76;

    std::uint16_t placeCount = 0;

    static MapPlaceListHead Read(ByteReader& in);
    void Write(ByteWriter& out) const;
};

// A place, 92 bytes: its world position, its importance (also the half size of its marker) and
// a length byte and up to 63 name characters.
struct MapPlace {
    static constexpr std::size_t kSize = 92;
    static constexpr std::size_t kMaxName = 63;

    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint8_t importance = 0;  // clamped to kMaxMapImportance when read
    std::string name;             // at most kMaxName characters

    static MapPlace Read(ByteReader& in);
    void Write(ByteWriter& out) const;
    static std::size_t DataSize(std::uint16_t count) {
        return MapPlaceListHead::kSize + count * kSize;
    }
};

}  // namespace kel
