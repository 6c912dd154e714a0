// Listing searches (the search dialog's run, with its hit lines) over the whole sample Bible
// as a compression-8 and a compression-5 module: a common word, a rare word and a phrase of
// three words, each beside a plain scan of the Bible's text held in memory for the same words.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/limits.h"
#include "bench/sample_bible.h"
#include "content/search/document_search.h"
#include "content/search/search_engine.h"
#include "content/search/search_progress_sink.h"
#include "content/search/search_session.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"

namespace kel {
namespace {

class CountingSink : public SearchProgressSink {
public:
    void SetRange(std::uint32_t, std::uint32_t) override {}
    void SetProgress(std::uint32_t, std::uint32_t) override {}
    bool Cancelled() const override { return false; }
    void AddLine(std::string_view line) override {
        ++lines;
        benchmark::DoNotOptimize(line.data());
    }
    void InsertTopLine(std::string_view) override {}
    void ShowMessage(std::string_view, std::string_view, std::string_view) override {}
    void CloseProgress() override {}
    std::size_t lines = 0;
};

// The sample Bible written once per compression into a temporary device root.
struct SampleBible {
    explicit SampleBible(std::uint16_t compression) {
        builder::WordIndexOptions options;
        options.compression = compression;
        const auto verses = ReadSampleBible();
        text = VerseText(verses);
        open = WriteBibleModule(verses, options, "\\Sample.pdb") && document.Open("\\Sample.pdb");
    }

    platform::TempDeviceRoot root;
    FakeServices services;
    SearchEngines engines;
    ModuleDocument document{services};
    std::string text;
    bool open = false;
};

void ListingSearch(benchmark::State& state, std::uint16_t compression, const char* query) {
    SampleBible sample(compression);
    if (!sample.open) {
        state.SkipWithError("no sample Bible");
        return;
    }
    SearchSession session;
    session.SetFindText(query);
    session.SetBookRange(1, 85);
    SearchOutcome outcome;
    std::size_t places = 0;
    LimitRun run(state, 1e3, "limit_ms");
    for (auto _ : state) {
        run.Limit([&] { places = ScanText(sample.text, query); });
        run.Figure([&] {
            CountingSink sink;
            session.SetFindText(query);
            outcome = SearchDocument(sample.document, SearchEngine::kModeList,
                                     SearchContext{session, sample.engines, &sink});
        });
    }
    state.counters["hits"] = static_cast<double>(outcome.hits);
    state.counters["scanned"] = static_cast<double>(places);
}
BENCHMARK_CAPTURE(ListingSearch, c8_one_word, 8, "light")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListingSearch, c8_rare_word, 8, "Methuselah")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListingSearch, c8_three_words, 8, "the living God")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListingSearch, c5_one_word, 5, "light")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListingSearch, c5_rare_word, 5, "Methuselah")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ListingSearch, c5_three_words, 5, "the living God")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kel
