// The word-index engine over the sample Bible as a compression-8 module (and compression 5 for
// the verse reader): decoding every verse, and matching queries against every record.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/sample_bible.h"
#include "content/search/search_engine.h"
#include "content/search/search_session.h"
#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"

namespace kel {
namespace {

class NullSink : public WordMatchSink {
public:
    bool OnMatch(const WordMatch&) override {
        ++matches;
        return true;
    }
    std::size_t matches = 0;
};

// The sample Bible written once per compression into a temporary device root.
struct SampleModule {
    explicit SampleModule(std::uint16_t compression) {
        verses = ReadSampleBible();
        builder::WordIndexOptions options;
        options.compression = compression;
        options.noVerseNumbers = true;
        if (!WriteBibleModule(verses, options, "\\Sample.pdb")) {
            return;
        }
        document.Open("\\Sample.pdb");
        engine = std::make_unique<SearchEngine>(document);
        engine->SetSearchSession(&session);
    }

    platform::TempDeviceRoot root;
    FakeServices services;
    std::vector<builder::BibleVerse> verses;
    ModuleDocument document{services};
    SearchSession session;
    std::unique_ptr<SearchEngine> engine;
};

void DecodeEveryVerseOfCompression8(benchmark::State& state) {
    SampleModule sample(8);
    if (!sample.engine) {
        state.SkipWithError("no sample Bible");
        return;
    }
    const auto& header = sample.document.HeaderValues();
    std::vector<char> buffer(20000);
    std::size_t verses = 0;
    for (auto _ : state) {
        verses = 0;
        for (std::uint16_t r = 0; r < header.textRecordCount; ++r) {
            sample.engine->LoadDictionaries(sample.document.FileName(),
                                            header.firstDictionaryRecord, r);
            sample.engine->LoadTextRecord(static_cast<std::uint16_t>(header.firstTextRecord + r));
            const ByteSpan units = sample.engine->LoadedRecordBytes();
            TextOutput out(buffer);
            std::size_t words = 0;
            for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
                const auto unit = static_cast<std::uint16_t>((units[i] << 8) | units[i + 1]);
                if ((unit >> 8) == 0) {
                    benchmark::DoNotOptimize(out.Text().data());
                    out = TextOutput(buffer);
                    words = 0;
                    ++verses;
                    i += 2;
                    continue;
                }
                sample.engine->DecodeIndexedWord(unit, out, words++, false);
            }
        }
    }
    state.counters["verses"] = static_cast<double>(verses);
}
BENCHMARK(DecodeEveryVerseOfCompression8)->Unit(benchmark::kMillisecond);

void ReadEveryVerseOfCompression5(benchmark::State& state) {
    SampleModule sample(5);
    if (!sample.engine) {
        state.SkipWithError("no sample Bible");
        return;
    }
    std::vector<char> buffer(4000);
    for (auto _ : state) {
        const builder::BibleVerse& first = sample.verses.front();
        sample.engine->SetReference(first.book, first.chapter, first.verse);
        int mode = SearchEngine::kModeVerse;
        std::size_t length = 0;
        while (
            sample.engine->ReadOrSearchVerses(sample.document.FileName(), mode, buffer, length)) {
            mode = SearchEngine::kModeNext;
        }
    }
}
BENCHMARK(ReadEveryVerseOfCompression5)->Unit(benchmark::kMillisecond);

void MatchEveryRecord(benchmark::State& state, std::uint16_t compression, const char* query) {
    SampleModule sample(compression);
    if (!sample.engine) {
        state.SkipWithError("no sample Bible");
        return;
    }
    const auto& header = sample.document.HeaderValues();
    const bool indexed = compression == 8;
    sample.session.SetFindText(query);
    sample.session.SetMode(FindMode::kIgnoreCase);
    std::size_t matches = 0;
    for (auto _ : state) {
        NullSink sink;
        sample.engine->BeginMatching();
        for (std::uint16_t r = 0; r < header.textRecordCount; ++r) {
            const int range = sample.engine->CurrentRange();
            sample.engine->LoadDictionaries(sample.document.FileName(),
                                            indexed ? header.firstDictionaryRecord : 3,
                                            indexed ? r : 0);
            if (r == 0 || range != sample.engine->CurrentRange()) {
                sample.engine->PrepareQuery();
            }
            sample.engine->LoadTextRecord(static_cast<std::uint16_t>(header.firstTextRecord + r));
            if (indexed) {
                sample.engine->SearchDocumentRecord(SearchEngine::kModeList,
                                                    sample.engine->LoadedRecordBytes(), sink);
            } else {
                sample.engine->SearchVerseRecord(SearchEngine::kModeList,
                                                 sample.engine->LoadedRecordBytes(), sink);
            }
        }
        matches = sink.matches;
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK_CAPTURE(MatchEveryRecord, c8_one_word, 8, "light")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchEveryRecord, c8_three_words, 8, "the living God")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchEveryRecord, c5_one_word, 5, "light")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchEveryRecord, c5_three_words, 5, "the living God")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kel
