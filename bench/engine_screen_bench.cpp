// The reader engine over the sample library, as the program starts it: the engine made, started
// on a 240 x 320 window and its first screen drawn with the King James Version with Strong's
// numbers in pane 1 and the commentary in pane 2; and a Strong's number of that text followed
// into its lexicon in the next pane, drawn.
#include <benchmark/benchmark.h>

#include <QSize>
#include <memory>

#include "content/sources/content_source.h"
#include "core/engine/reader_engine.h"
#include "platform/device_root.h"
#include "platform/testing/recording_view_window.h"
#include "textview/text_view_host.h"
#include "toolkit/drawing/window_surface.h"

namespace kel {
namespace {

// The library scripts/bench makes with scripts/sample-library.
constexpr char kSampleRoot[] = KEL_SAMPLE_ROOT;

class Reader {
public:
    // Started, with the first screen drawn; false when something failed.
    bool Start() {
        if (!engine.Init() || !engine.Startup(view, window, nullptr, nullptr)) {
            return false;
        }
        engine.SetViewRect(0, 0, 240, 320);
        if (!engine.BuildMainScreen()) {
            return false;
        }
        engine.Options().maxVisibleWindows = 3;
        engine.SetVisiblePaneCount(2, true);
        if (engine.OpenFileInPane(0, "\\My Documents\\Bible\\RootWordsKJV.pdb", false, false) != 1 ||
            engine.OpenFileInPane(1, "\\My Documents\\Bible\\MHCC_Commentary.pdb", false, false) != 1) {
            return false;
        }
        engine.RedrawPanes();
        view.Pump();
        return true;
    }

    ImageWindowSurface window{QSize(240, 320)};
    platform::RecordingViewWindow view;
    ReaderEngine engine;
};

void StartAndDrawFirstScreen(benchmark::State& state) {
    platform::SetDeviceRoot(kSampleRoot);
    for (auto _ : state) {
        auto reader = std::make_unique<Reader>();
        if (!reader->Start()) {
            state.SkipWithError("the sample library did not open (run scripts/bench)");
            break;
        }
        benchmark::DoNotOptimize(reader->window.Image());
        reader->engine.Shutdown();
    }
}
BENCHMARK(StartAndDrawFirstScreen)->Unit(benchmark::kMillisecond);

void FollowAStrongsLink(benchmark::State& state) {
    platform::SetDeviceRoot(kSampleRoot);
    Reader reader;
    if (!reader.Start()) {
        state.SkipWithError("the sample library did not open (run scripts/bench)");
        return;
    }
    reader.engine.GoToVerse(43, 1, 1);
    LinkRequest strongs;
    strongs.pane = 0;
    strongs.source = reader.engine.Pane(0)->GetContentSource();
    strongs.target = LinkTarget(3);
    strongs.target.SetText("G3056");
    for (auto _ : state) {
        reader.engine.QueueLink(strongs, 0);
        reader.view.Pump();
        benchmark::DoNotOptimize(reader.engine.FollowLink());
        reader.engine.RedrawPanes();
        reader.view.Pump();
    }
    // The lexicon's entry is in a pane of its own: the figure is of a link followed.
    bool shown = false;
    for (int i = 0; i < ReaderEngine::kPaneSlots; ++i) {
        shown = shown || reader.engine.Slot(i).referenceTitle == "Strong's: G3056";
    }
    if (!shown) {
        state.SkipWithError("the Strong's link did not open its lexicon entry");
    }
    reader.engine.Shutdown();
}
BENCHMARK(FollowAStrongsLink)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kel

#include "bench/gui_benchmark_main.h"
