// The self-test's walk of the sample Bible, every verse located and read one book at a time, as a
// zlib module and as a word-indexed one. Each is measured beside the zlib read of every verse in
// order from the first (one stream read, no locating).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/limits.h"
#include "bench/sample_bible.h"
#include "content/search/search_engine.h"
#include "core/engine/module_walk.h"
#include "platform/testing/temp_device_root.h"
#include "store/testing/fake_services.h"

namespace kel {
namespace {

constexpr const char* kZlibPath = "\\WEB-zlib.pdb";
constexpr const char* kIndexedPath = "\\WEB.pdb";

// The sample Bible written once in both compressions into a temporary device root.
struct SampleModules {
    SampleModules() {
        services.hooks.searchEngines = &engines;
        const std::vector<builder::BibleVerse> verses = ReadSampleBible();
        zlibVerses = WriteZlibBible(verses, kZlibPath);
        builder::WordIndexOptions options;
        options.compression = 8;
        built = !zlibVerses.empty() && WriteBibleModule(verses, options, kIndexedPath) &&
                zlib.Open(kZlibPath);
    }

    platform::TempDeviceRoot root;
    FakeServices services;
    SearchEngines engines;
    std::vector<builder::BibleVerse> zlibVerses;
    ModuleDocument zlib{services};
    std::vector<char> buffer = std::vector<char>(65536);
    bool built = false;
};

SampleModules& Sample() {
    static SampleModules sample;
    return sample;
}

void WalkSampleBible(benchmark::State& state, const char* path) {
    SampleModules& sample = Sample();
    if (!sample.built) {
        state.SkipWithError("the sample Bible could not be built");
        return;
    }
    LimitRun run(state, 1e3, "limit_ms");
    std::size_t failed = 0;
    for (auto _ : state) {
        run.Limit([&] {
            std::size_t bytes = 0;
            benchmark::DoNotOptimize(
                ReadEveryZlibVerse(sample.zlib, sample.zlibVerses.front(), sample.buffer, bytes));
        });
        run.Figure([&] {
            ModuleWalk walk(sample.services, sample.services.verseOwner, sample.services.reporter);
            std::vector<std::string> failures;
            walk.Start(path, false);
            while (walk.Advance(ModuleWalk::Unit::kBook, failures)) {
            }
            failed = failures.size();
        });
    }
    state.counters["failed"] = static_cast<double>(failed);
}
BENCHMARK_CAPTURE(WalkSampleBible, zlib, kZlibPath)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WalkSampleBible, word_indexed, kIndexedPath)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kel
