// A fuzzed file opened as a map module: its descriptor and shape table read, every shape's point
// list or place list walked to its last point and place, then the map view opened on it, drawn
// whole and zoomed, panned and searched through the toolkit's Qt device. A bad record must give
// "no map" or a skipped shape, never a read past a record or a write past the painter's tables.
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/maps/device_map_host.h"
#include "core/maps/map_settings.h"
#include "core/maps/map_view.h"
#include "fuzz/fuzz_setup.h"
#include "store/map_module.h"
#include "store/module_document.h"
#include "toolkit/drawing/graphics_device.h"

namespace {

using namespace kel;

constexpr int kWidth = 240;
constexpr int kHeight = 320;

DeviceMapHost& Host() {
    static DeviceMapHost host(fuzz::Services().reporter, kWidth, kHeight, 96,
                              ToolkitHost::kQualityNonAntialiased);
    return host;
}

void WalkRecords(MapModule& map) {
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
                if (place.name.size() > MapPlace::kMaxName ||
                    place.importance > kMaxMapImportance) {
                    std::abort();
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Labels are measured and drawn with fonts, which need a Qt application; nothing is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    if (!Host().Start()) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view path = fuzz::WriteInput("input.pdb", data, size);
    ModuleDocument doc(fuzz::Services());
    doc.SetReportErrors(false);
    if (!doc.Open(path, true)) {
        return 0;
    }
    MapView view(Host());
    view.SetScreenRect(0, 0, kHeight - 1, kWidth - 1);
    if (view.Open(&doc, true) != 0) {
        return 0;
    }
    WalkRecords(view.Module());
    view.SetDirty(true);
    if (view.Paint() != 0) {
        std::abort();
    }
    std::uint8_t kind = 0;
    view.FindPlace("a", kind, false);
    for (const char key : {'+', '+', '+', '-'}) {
        view.ZoomStep(key, 0, 0, false);
        view.Pan('R');
        view.Pan('D');
        view.SetDirty(true);
        view.Paint();
    }
    view.ZoomToFraction(64, false);
    view.SetDirty(true);
    view.Paint();
    return 0;
}
