// Drawing one view of the sample atlas: the whole map, Jerusalem 30 miles wide and Galilee 40
// miles wide, on the 240 x 320 screen at 96 dpi and the 480 x 640 one at 192, through the
// toolkit's Qt device into its back buffer, as a map pane draws when its view changed.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/maps/device_map_host.h"
#include "core/maps/map_view.h"
#include "platform/system_info.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "toolkit/drawing/graphics_device.h"
#include "tools/module_builder/map_builder.h"

namespace {

using namespace kel;

// Fonts need a Qt application, made once for the program.
void StartQt() {
    static int argc = 1;
    static char name[] = "map_view_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QGuiApplication application(argc, argv);
}

// The atlas built once at "\BibleAtlas.pdb" of a temporary device root.
struct SampleAtlas {
    platform::TempDeviceRoot root;
    FakeServices services;
    std::string error;

    SampleAtlas() {
        std::ifstream in(KEL_SAMPLE_ATLAS, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const auto source = builder::ReadMapSource(text, error);
        const auto pdb = source ? builder::BuildMapModule(*source, error) : std::nullopt;
        if (!pdb || !pdb->Write("\\BibleAtlas.pdb")) {
            error = "cannot build the sample atlas: " + error;
        }
    }
};

SampleAtlas& Atlas() {
    static SampleAtlas atlas;
    return atlas;
}

// Arguments: the view's centre in 1/1000 degree and width in miles (0: the whole map), the dpi.
void DrawView(benchmark::State& state) {
    StartQt();
    if (!Atlas().error.empty()) {
        state.SkipWithError(Atlas().error.c_str());
        return;
    }
    const int dpi = static_cast<int>(state.range(3));
    const int width = dpi > 96 ? 480 : 240;
    const int height = dpi > 96 ? 640 : 320;
    platform::SetScreenDpi(dpi);
    DeviceMapHost host(Atlas().services.reporter, width, height, dpi);
    if (!host.Start()) {
        state.SkipWithError("the device cannot be made");
        return;
    }
    ModuleDocument document(Atlas().services);
    MapView view(host);
    view.SetScreenRect(0, 0, height - 1, width - 1);
    if (!document.Open("\\BibleAtlas.pdb") || view.Open(&document, true) != 0) {
        state.SkipWithError("the atlas does not open");
        return;
    }
    if (const auto miles = state.range(2); miles > 0) {
        const auto lat = MapDegrees::FromFixed(
            static_cast<std::int32_t>(state.range(0) * 65536 / 1000));
        const auto lon = MapDegrees::FromFixed(
            static_cast<std::int32_t>(state.range(1) * 65536 / 1000));
        const auto at = view.GeoToWorld(lat.whole, lat.fraction, lon.whole, lon.fraction);
        // 0.1 km a unit: a mile is 16.09 units.
        const auto units = static_cast<std::int32_t>(std::lround(static_cast<double>(miles) * 16.09));
        const std::int32_t unitsHigh = units * view.Screen().Height() / view.Screen().Width();
        view.SetView(at->x - units / 2, at->y - unitsHigh / 2, unitsHigh, units);
    }
    for (auto _ : state) {
        view.SetDirty(true);
        benchmark::DoNotOptimize(view.Paint());
    }
    state.counters["markers"] = static_cast<double>(view.LastPaint().markers.size());
    state.counters["labels"] = static_cast<double>(view.LastPaint().labels.size());
}

// Whole map, Jerusalem 30 miles wide, Galilee 40 miles wide; at 96 and 192 dpi.
BENCHMARK(DrawView)
    ->ArgNames({"lat", "lon", "miles", "dpi"})
    ->Args({0, 0, 0, 96})
    ->Args({31780, 35230, 30, 96})
    ->Args({32800, 35500, 40, 96})
    ->Args({0, 0, 0, 192})
    ->Args({31780, 35230, 30, 192})
    ->Args({32800, 35500, 40, 192})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
