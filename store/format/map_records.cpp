/*
 * Decodes and encodes the records of a map: the header of record 2 with its entries, the map
 * descriptor, and the shapes, points and places. It also converts a latitude and longitude to
 * world units, with MapDescriptor::GeoToWorld checking the position and ScaleByGeo doing the
 * arithmetic. Reading passes over the bytes between known fields and writing puts zeros there, so
 * their contents do not survive a read followed by a write.
 */
#include "store/format/map_records.h"

#include <algorithm>

namespace kel {
namespace {

// Applied on reading only; the Write methods store the importance they are given.
std::uint8_t ClampImportance(std::uint8_t importance) {
    return std::min(importance, kMaxMapImportance);
}

// A length byte and a field of width characters: the text is the length's characters, at most
// the field's.
std::string ReadCountedText(ByteReader& in, std::size_t width) {
    const std::size_t length = std::min<std::size_t>(in.U8(), width);
    // The whole field is taken whatever the length says, so the reader moves on to what follows
    // the field. The second limit below covers a field that came back shorter than width.
    const ByteSpan field = in.Bytes(width);
    return std::string(reinterpret_cast<const char*>(field.data()),
                       std::min(length, field.size()));
}

void WriteCountedText(ByteWriter& out, const std::string& text, std::size_t width) {
    // The text is cut before its length is stored, so the length byte matches the characters in
    // the field. The width must fit in that byte, at most 255.
    const std::size_t length = std::min(text.size(), width);
    out.U8(static_cast<std::uint8_t>(length));
    out.Text(text.substr(0, length), width);
}

MapDegrees ReadDegrees(ByteReader& in) {
    MapDegrees d;
    // The cast restores the sign of the whole degrees: 0xFFFB becomes -5. The fraction stays
    // unsigned.
    d.whole = static_cast<std::int16_t>(in.U16());
    d.fraction = in.U16();
    return d;
}

void WriteDegrees(ByteWriter& out, const MapDegrees& d) {
    out.U16(static_cast<std::uint16_t>(d.whole)).U16(d.fraction);
}

}  // namespace

// ---- Record 2 -----------------------------------------------------------------------------------

std::optional<MapRecordHeader> MapRecordHeader::Parse(ByteSpan record) {
    if (record.size() < kMinimumSize) {
        return std::nullopt;
    }
    ByteReader in(record);
    MapRecordHeader header;
    header.formatWord = in.U16();
    header.dataRecordCount = in.U16();
    return header;
}

void MapRecordHeader::WriteHeader(ByteWriter& out) const {
    // PadTo counts from the start of the output, so the header has to be the first thing written
    // there. The padding leaves the output where the first WriteEntry must begin.
    out.U16(formatWord).U16(dataRecordCount).PadTo(kEntriesOffset);
}

void MapRecordHeader::WriteEntry(ByteWriter& out, std::uint16_t value) {
    // The zeros on both sides of the value bring the entry to exactly kEntrySize bytes, the step
    // that Entry uses to find it.
    out.Zeros(kEntryValueOffset).U16(value).Zeros(kEntrySize - kEntryValueOffset - sizeof value);
}

std::optional<ByteSpan> MapRecordHeader::Entry(ByteSpan record, std::uint16_t n) {
    // Entries are numbered from 1, and 0 gives the first entry just as 1 does. Entry 3 lies at
    // kEntriesOffset + 2 * kEntrySize.
    const std::size_t index = n == 0 ? 0 : std::size_t{n} - 1;
    const std::size_t at = kEntriesOffset + index * kEntrySize;
    // The first test guards the subtraction, which is unsigned and would wrap to a huge size if at
    // lay past the end.
    if (at > record.size() || record.size() - at < kEntrySize) {
        return std::nullopt;
    }
    return record.subspan(at, kEntrySize);
}

// ---- Descriptor ---------------------------------------------------------------------------------

bool MapDescriptor::HasUsableWorld() const {
    // Both edges belong to the world, hence the + 1: left 0 and right 99 make a width of 100. The
    // order tests refuse an empty or reversed rectangle.
    return worldLeft < worldRight && worldTop < worldBottom &&
           worldRight - worldLeft + 1 >= kMinimumWorldSize &&
           worldBottom - worldTop + 1 >= kMinimumWorldSize;
}

// Scales size by d / span, where d has 16 fraction bits and the span counts in whole degrees,
// rounding twice. For size 100 and d = 163840 (2.5 degrees), p is 250; with a span of 4 whole
// degrees the quotient is 62, remainder 2, and since 2 * 2 >= 4 the result is 63. The rounding up
// expects a d that is not negative, which GeoToWorld ensures.
std::int32_t ScaleByGeo(std::int32_t size, std::int32_t d, std::int32_t span) {
    // The product needs 64 bits: a size of 65536 times a single degree, 65536, is already 2^32.
    const std::int64_t p = (static_cast<std::int64_t>(size) * d + 0x8000) >> 16;
    const std::int64_t s = MapDescriptor::WholeDegrees(span);
    if (s <= 0) {
        return 0;
    }
    std::int64_t q = p / s;
    if (2 * (p % s) >= s) {
        ++q;
    }
    return static_cast<std::int32_t>(q);
}

std::optional<MapDescriptor::WorldPoint> MapDescriptor::GeoToWorld(std::int32_t latitude,
                                                                   std::int32_t longitude) const {
    // Positions on the edges are accepted. If west is greater than east, no longitude can pass
    // both tests, so the result is nullopt.
    if (!HasUsableSpans() || latitude > north.Fixed() || latitude < south.Fixed() ||
        longitude < west.Fixed() || longitude > east.Fixed()) {
        return std::nullopt;
    }
    const std::int32_t width = std::int32_t{worldRight} - worldLeft + 1;
    const std::int32_t height = std::int32_t{worldBottom} - worldTop + 1;
    // World y grows downwards while latitude grows northwards, so the vertical distance is
    // measured from north and the horizontal one from west.
    return WorldPoint{worldLeft + ScaleByGeo(width, longitude - west.Fixed(), LongitudeSpan()),
                      worldTop + ScaleByGeo(height, north.Fixed() - latitude, LatitudeSpan())};
}

std::optional<MapDescriptor> MapDescriptor::Read(ByteSpan bytes) {
    if (bytes.size() < kSize) {
        return std::nullopt;
    }
    ByteReader in(bytes);
    MapDescriptor d;
    in.Seek(kShapeCountOffset);
    d.shapeCount = in.U16();
    in.Seek(kScaleOffset);
    d.kmPerUnit = in.U16();
    d.kmPerUnitFraction = in.U16();
    // The edges are stored as north, west, south, east, and Write must keep that order.
    in.Seek(kNorthOffset);
    d.north = ReadDegrees(in);
    d.west = ReadDegrees(in);
    d.south = ReadDegrees(in);
    d.east = ReadDegrees(in);
    in.Seek(kWorldOffset);
    d.worldLeft = in.U16();
    d.worldTop = in.U16();
    d.worldRight = in.U16();
    d.worldBottom = in.U16();
    in.Seek(kLayerCountOffset);
    d.layerCount = in.U16();
    // The number of colours read comes from the arrays themselves, not from layerCount, and the
    // colour layers come before the grey ones.
    for (std::uint32_t& colour : d.colourLayers) {
        colour = in.U32();
    }
    for (std::uint32_t& colour : d.greyLayers) {
        colour = in.U32();
    }
    return d;
}

void MapDescriptor::Write(ByteWriter& out) const {
    // PadTo works on positions in the whole output, so the field offsets are added to this start;
    // that lets a descriptor follow other data.
    const std::size_t start = out.Position();
    out.Zeros(kShapeCountOffset).U16(shapeCount);
    out.PadTo(start + kScaleOffset).U16(kmPerUnit).U16(kmPerUnitFraction);
    out.PadTo(start + kNorthOffset);
    WriteDegrees(out, north);
    WriteDegrees(out, west);
    WriteDegrees(out, south);
    WriteDegrees(out, east);
    out.PadTo(start + kWorldOffset).U16(worldLeft).U16(worldTop).U16(worldRight).U16(worldBottom);
    out.PadTo(start + kLayerCountOffset).U16(layerCount);
    for (const std::uint32_t colour : colourLayers) {
        out.U32(colour);
    }
    for (const std::uint32_t colour : greyLayers) {
        out.U32(colour);
    }
    out.PadTo(start + kSize);
}

// ---- Shapes -------------------------------------------------------------------------------------

MapShape MapShape::Read(ByteReader& in) {
    MapShape s;
    // The skips are part of the layout: fields and gaps add up to 36 bytes, and the last skip
    // leaves the reader at the end of the shape. Changing a width here shifts the fields after it
    // and needs the same change in Write.
    in.Skip(2);
    s.record = in.U16();
    s.offset = in.U16();
    in.Skip(2);
    s.geometry = in.U8();
    s.kind = in.U8();
    s.drawing = in.U8();
    in.Skip(1);
    s.importance = ClampImportance(in.U8());
    s.layer = in.U8();
    s.fillHint = in.U8();
    in.Skip(5);
    s.left = in.U16();
    s.top = in.U16();
    s.right = in.U16();
    s.bottom = in.U16();
    in.Skip(8);
    return s;
}

void MapShape::Write(ByteWriter& out) const {
    out.Zeros(2).U16(record).U16(offset).Zeros(2);
    out.U8(geometry).U8(kind).U8(drawing).Zeros(1).U8(importance).U8(layer).U8(fillHint).Zeros(5);
    out.U16(left).U16(top).U16(right).U16(bottom).Zeros(8);
}

MapPoint MapPoint::Read(ByteReader& in) {
    MapPoint p;
    p.x = in.U16();
    p.y = in.U16();
    return p;
}

void MapPoint::Write(ByteWriter& out) const { out.U16(x).U16(y); }

MapPointListHead MapPointListHead::Read(ByteReader& in) {
    MapPointListHead h;
    in.Skip(2);
    h.pointCount = in.U16();
    h.labelX = in.U16();
    h.labelY = in.U16();
    h.label = ReadCountedText(in, kMaxLabel);
    return h;
}

void MapPointListHead::Write(ByteWriter& out) const {
    out.Zeros(2).U16(pointCount).U16(labelX).U16(labelY);
    WriteCountedText(out, label, kMaxLabel);
}

MapPlaceListHead MapPlaceListHead::Read(ByteReader& in) {
    MapPlaceListHead h;
    in.Skip(2);
    h.placeCount = in.U16();
    // The 4 bytes already passed are the 2 skipped and the count, so this ends at kSize.
    in.Skip(kSize - 4);
    return h;
}

void MapPlaceListHead::Write(ByteWriter& out) const { out.Zeros(2).U16(placeCount).Zeros(kSize - 4); }

MapPlace MapPlace::Read(ByteReader& in) {
    // The importance lies at byte 12 and the name's length byte at 28, with the name's field of
    // kMaxName characters after it.
    MapPlace p;
    in.Skip(2);
    p.x = in.U16();
    p.y = in.U16();
    in.Skip(6);
    p.importance = ClampImportance(in.U8());
    in.Skip(15);
    p.name = ReadCountedText(in, kMaxName);
    return p;
}

void MapPlace::Write(ByteWriter& out) const {
    out.Zeros(2).U16(x).U16(y).Zeros(6).U8(importance).Zeros(15);
    WriteCountedText(out, name, kMaxName);
}

}  // namespace kel
