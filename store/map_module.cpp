/*
 * Loads a map's descriptor and shape table from a module document, then serves the point and place
 * lists that the shapes refer to. Open has to succeed before lists can be fetched, because
 * DataRecord needs the document it stores. Both list methods fetch their bytes through DataRecord,
 * which remembers the last record asked for, and return sub-spans of those bytes that Point and
 * Place decode one entry at a time.
 */
#include "store/map_module.h"

#include "store/module_document.h"
#include "store/roles/reporter.h"

namespace kel {
namespace {

// The record that holds the descriptors and the shape table.
constexpr std::uint16_t kDescriptorRecord = 2;
// The descriptor the reader uses, and where its shape table starts in record 2.
constexpr std::uint16_t kDescriptorIndex = 0;
// The shape table follows directly after one descriptor entry.
constexpr std::size_t kShapeTableOffset =
    MapRecordHeader::kEntriesOffset + MapRecordHeader::kEntrySize;

}  // namespace

// Entries have a fixed size, so entry i starts at i * kSize. The caller keeps i below the list's
// count.
MapPoint MapPointList::Point(std::size_t i) const {
    ByteReader in(points, i * MapPoint::kSize);
    return MapPoint::Read(in);
}

MapPlace MapPlaceList::Place(std::size_t i) const {
    ByteReader in(places, i * MapPlace::kSize);
    return MapPlace::Read(in);
}

int MapModule::Open(ModuleDocument* document, Reporter& reporter) {
    Close();
    if (document == nullptr) {
        return kNoDocument;
    }
    // A record 2 that cannot be used closes the module file, whatever the reason.
    const auto bytes = document->ReadMapDescriptor(kDescriptorIndex);
    if (!bytes) {
        document->Close();
        return kNoDescriptor;
    }
    // A count of 0 or 65535 is no map at all; the document does not keep one.
    descriptorCount_ = document->MapDataRecord();
    if (descriptorCount_ == 0) {
        document->Close();
        return kNoDescriptor;
    }
    const auto descriptor = MapDescriptor::Read(*bytes);
    if (!descriptor) {
        return kNoDescriptor;
    }
    if (descriptor->shapeCount == 0) {
        return kNoShapes;
    }
    // A box under half a degree either way could not convert positions: no map either.
    if (!descriptor->HasUsableWorld() || !descriptor->HasUsableSpans()) {
        // This is the one failure that Open itself passes to the reporter; the others just return
        // their code.
        reporter.ShowMessage(0, kBadWorldText, kBadWorldCaption);
        return kBadWorld;
    }
    const auto record = document->ReadMapRecord(kDescriptorRecord);
    if (!record) {
        return kNoDescriptor;
    }
    // Only whole entries inside the record are shapes.
    std::vector<MapShape> shapes =
        ReadWholeEntries<MapShape>(*record, kShapeTableOffset, descriptor->shapeCount);
    // The shapes are already decoded into their own vector, so the record's bytes are no longer
    // needed, even if the vector is empty.
    document->ReleaseRecord(read_slots::kText);
    if (shapes.empty()) {
        return kNoShapes;
    }
    descriptor_ = *descriptor;
    shapes_ = std::move(shapes);
    // Set last, after every check: a non-null document is what lets LastRecord and DataRecord
    // work.
    document_ = document;
    return kOpened;
}

// Forgets the document without closing it. The remembered record must go too, or the same record
// number in the next document would return the old bytes.
void MapModule::Close() {
    document_ = nullptr;
    descriptor_ = MapDescriptor{};
    descriptorCount_ = 0;
    shapes_.clear();
    loadedRecord_.reset();
    loadedBytes_.reset();
}

// With 12 records this is 11. A result of 0 can mean one record, no records or no document.
std::uint32_t MapModule::LastRecord() const {
    const std::uint32_t count = document_ != nullptr ? document_->RecordCount() : 0;
    return count > 0 ? count - 1 : 0;
}

std::optional<ByteSpan> MapModule::DataRecord(std::uint16_t record) {
    if (document_ == nullptr) {
        return std::nullopt;
    }
    // An empty loadedRecord_ equals no number, so the first call reads. Two shapes in record 7
    // asked for in a row cost one read; a failed read is remembered as well.
    if (loadedRecord_ != record) {
        loadedRecord_ = record;
        loadedBytes_ = document_->ReadMapRecord(record);
    }
    return loadedBytes_;
}

std::optional<MapPointList> MapModule::PointList(const MapShape& shape) {
    if (!shape.IsPointList()) {
        return std::nullopt;
    }
    const auto record = DataRecord(shape.record);
    // The offset is tested first so that the unsigned subtraction cannot wrap: size 100 with
    // offset 120 stops here.
    if (!record || shape.offset > record->size() ||
        record->size() - shape.offset < MapPointListHead::kSize) {
        return std::nullopt;
    }
    const ByteSpan data = record->subspan(shape.offset);
    ByteReader in(data);
    MapPointList list;
    list.head = MapPointListHead::Read(in);
    // The count comes from the data, so it is checked before the span is cut. A list that does not
    // fit is refused whole, unlike the shape table, which keeps its whole entries.
    if (data.size() < MapPointListHead::DataSize(list.head.pointCount)) {
        return std::nullopt;
    }
    list.points = data.subspan(MapPointListHead::kSize, list.head.pointCount * MapPoint::kSize);
    return list;
}

std::optional<MapPlaceList> MapModule::PlaceList(const MapShape& shape) {
    if (!shape.IsPlaceList()) {
        return std::nullopt;
    }
    const auto record = DataRecord(shape.record);
    if (!record || shape.offset > record->size() ||
        record->size() - shape.offset < MapPlaceListHead::kSize) {
        return std::nullopt;
    }
    const ByteSpan data = record->subspan(shape.offset);
    ByteReader in(data);
    MapPlaceList list;
    list.count = MapPlaceListHead::Read(in).placeCount;
    // As with points, a place list is returned complete or not at all.
    if (data.size() < MapPlace::DataSize(list.count)) {
        return std::nullopt;
    }
    list.places = data.subspan(MapPlaceListHead::kSize, list.count * MapPlace::kSize);
    return list;
}

}  // namespace kel
