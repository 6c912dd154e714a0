// MapModule: the map records of an open map module, as the map view and its painter read them:
// the first descriptor of record 2 in host order (layer count at most 36), its shape table, and
// each shape's point list or place list in its data record. Everything is checked against its
// record: a shape table entry that does not lie wholly inside record 2 is not a shape (the table
// ends before it), and a shape whose data runs past its record is skipped like one whose record
// cannot be read. Labels and names are cut to their fields and importance is held to 6 by the
// record layouts (store/format/map_records.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/byte_io.h"
#include "store/format/map_records.h"

namespace kel {

class ModuleDocument;
class Reporter;

// The points of a point list, read in place from the data record.
struct MapPointList {
    MapPointListHead head;
    ByteSpan points;  // head.pointCount x 4 bytes

    MapPoint Point(std::size_t i) const;
};

// The places of a place list, read in place from the data record.
struct MapPlaceList {
    std::uint16_t count = 0;
    ByteSpan places;  // count x 92 bytes

    MapPlace Place(std::size_t i) const;
};

class MapModule {
public:
    // Open's results, which the map view returns as they are.
    static constexpr int kOpened = 0;
    static constexpr int kNoDocument = -2;
    static constexpr int kNoDescriptor = -88;
    static constexpr int kNoShapes = -87;
    static constexpr int kBadWorld = -86;

    static constexpr std::string_view kBadWorldText = "Map bounding rectangle size";
    static constexpr std::string_view kBadWorldCaption = "Internal error";

    // Reads the document's descriptor 0 and its shape table. A record 2 that is missing, short,
    // of a newer format (reported by the document) or with a descriptor count of 0 or 65535
    // closes the document (kNoDescriptor); a descriptor count the index is not below, or a
    // descriptor that does not fit, is kNoDescriptor too; no shapes kNoShapes; a world rectangle
    // that is empty or smaller than 160 units either way, or a geographic box under half a
    // degree either way, is reported ("Map bounding rectangle size", caption "Internal error",
    // code 0) and kBadWorld. A failure leaves no map open.
    int Open(ModuleDocument* document, Reporter& reporter);
    void Close();
    bool IsOpen() const { return document_ != nullptr; }
    ModuleDocument* Document() const { return document_; }

    const MapDescriptor& Descriptor() const { return descriptor_; }
    // The descriptor count of record 2.
    std::uint16_t DescriptorCount() const { return descriptorCount_; }
    // The shapes of the table that lie inside record 2 (at most the descriptor's count).
    const std::vector<MapShape>& Shapes() const { return shapes_; }
    // The number of the module's last record: a shape naming a record above it ends every walk
    // over the table.
    std::uint32_t LastRecord() const;
    bool IsPastLastRecord(const MapShape& shape) const { return shape.record > LastRecord(); }

    // A shape's data: nullopt when its record cannot be read or the data does not fit in it, or
    // the shape is not of that geometry. A data record is read again only when the record
    // number differs from the one read last; the bytes stay valid until the next read.
    std::optional<MapPointList> PointList(const MapShape& shape);
    std::optional<MapPlaceList> PlaceList(const MapShape& shape);

private:
    std::optional<ByteSpan> DataRecord(std::uint16_t record);

    ModuleDocument* document_ = nullptr;
    MapDescriptor descriptor_;
    std::uint16_t descriptorCount_ = 0;
    std::vector<MapShape> shapes_;
    std::optional<std::uint16_t> loadedRecord_;
    std::optional<ByteSpan> loadedBytes_;
};

}  // namespace kel
