// A fuzzed file opened as a map module: its descriptor and shape table read, and every shape's
// point list or place list walked to its last point and place. A bad record must give "no map"
// or a skipped shape, never a read past a record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_setup.h"
#include "store/map_module.h"
#include "store/module_document.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kel;
    const std::string_view path = fuzz::WriteInput("input.pdb", data, size);
    ModuleDocument doc(fuzz::Services());
    doc.SetReportErrors(false);
    if (!doc.Open(path, true)) {
        return 0;
    }
    MapModule map;
    if (map.Open(&doc, fuzz::Services().reporter) != MapModule::kOpened) {
        return 0;
    }
    const MapDescriptor& descriptor = map.Descriptor();
    if (!descriptor.HasUsableWorld() || !descriptor.HasUsableSpans() ||
        map.Shapes().size() > descriptor.shapeCount || descriptor.LayerCount() > 36) {
        std::abort();
    }
    for (const MapShape& shape : map.Shapes()) {
        if (shape.importance > kMaxMapImportance) {
            std::abort();
        }
        if (map.IsPastLastRecord(shape)) {
            break;
        }
        if (const auto list = map.PointList(shape)) {
            if (list->head.label.size() > MapPointListHead::kMaxLabel ||
                list->points.size() != list->head.pointCount * MapPoint::kSize) {
                std::abort();
            }
            for (std::size_t i = 0; i < list->head.pointCount; ++i) {
                ByteReader in(list->points, i * MapPoint::kSize);
                MapPoint::Read(in);
                if (in.Failed()) {
                    std::abort();
                }
            }
        } else if (const auto places = map.PlaceList(shape)) {
            for (std::size_t i = 0; i < places->count; ++i) {
                const MapPlace place = places->Place(i);
                if (place.name.size() > MapPlace::kMaxName || place.importance > kMaxMapImportance) {
                    std::abort();
                }
            }
        }
    }
    return 0;
}
