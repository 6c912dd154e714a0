// The word-index engine over the sample Bible as a compression-8 module (and compression 5 for
// the verse reader): decoding every verse, reading every verse through the document, and
// matching queries against every record. Reading and decoding are measured beside the zlib read
// of the same Bible (every verse in order), matching beside a plain scan of the Bible's text
// held in memory for the query.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/limits.h"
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

constexpr const char* kZlibPath = "\\Zlib.pdb";

// The sample Bible written once per compression into a temporary device root, with a zlib Bible
// of the same verses beside it for the limit.
struct SampleModule {
    explicit SampleModule(std::uint16_t compression) {
        verses = ReadSampleBible();
        text = VerseText(verses);
        zlibVerses = WriteZlibBible(verses, kZlibPath);
        builder::WordIndexOptions options;
        options.compression = compression;
        options.noVerseNumbers = true;
        // The document reads its text through an engine of its own.
        services.hooks.searchEngines = &documentEngines;
        if (zlibVerses.empty() || !WriteBibleModule(verses, options, "\\Sample.pdb") ||
            !zlib.Open(kZlibPath)) {
            return;
        }
        document.Open("\\Sample.pdb");
        engine = std::make_unique<SearchEngine>(document);
        engine->SetSearchSession(&session);
    }

    // A read of the module timed beside its limit, the zlib read of every verse in order.
    template <typename F>
    void AgainstZlibRead(benchmark::State& state, F&& figure) {
        LimitRun run(state, 1e3, "limit_ms");
        for (auto _ : state) {
            run.Limit([&] {
                std::size_t bytes = 0;
                benchmark::DoNotOptimize(
                    ReadEveryZlibVerse(zlib, zlibVerses.front(), buffer, bytes));
            });
            run.Figure(figure);
        }
    }

    platform::TempDeviceRoot root;
    FakeServices services;
    SearchEngines documentEngines;
    std::vector<builder::BibleVerse> verses;
    std::string text;
    std::vector<builder::BibleVerse> zlibVerses;
    ModuleDocument zlib{services};
    std::vector<char> buffer = std::vector<char>(65536);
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
    sample.AgainstZlibRead(state, [&] {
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
    });
    state.counters["verses"] = static_cast<double>(verses);
}
BENCHMARK(DecodeEveryVerseOfCompression8)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every verse through the document's index, as `modtool chapter` and `modtool export` read a
// word-indexed Bible: each verse read up to the next one the index gives.
void ReadEveryVerseOfCompression8(benchmark::State& state) {
    SampleModule sample(8);
    if (!sample.engine) {
        state.SkipWithError("no sample Bible");
        return;
    }
    const builder::BibleVerse& first = sample.verses.front();
    std::size_t verses = 0;
    sample.AgainstZlibRead(state, [&] {
        verses = 0;
        ModuleDocument::IndexedVerse verse;
        bool read = sample.document.ReadIndexedVerse(first.book, first.chapter, first.verse, verse);
        while (read) {
            ++verses;
            benchmark::DoNotOptimize(verse.text.data());
            read = verse.next && sample.document.ReadIndexedVerseAt(*verse.next, verse);
        }
    });
    state.counters["verses"] = static_cast<double>(verses);
}
BENCHMARK(ReadEveryVerseOfCompression8)->UseManualTime()->Unit(benchmark::kMillisecond);

void ReadEveryVerseOfCompression5(benchmark::State& state) {
    SampleModule sample(5);
    if (!sample.engine) {
        state.SkipWithError("no sample Bible");
        return;
    }
    std::vector<char> buffer(4000);
    std::size_t verses = 0;
    sample.AgainstZlibRead(state, [&] {
        const builder::BibleVerse& first = sample.verses.front();
        // As a document hands its references over before a read.
        sample.engine->SetReference(first.book, first.chapter, first.verse);
        sample.engine->SetSecondReference(first.book, first.chapter, first.verse);
        int mode = SearchEngine::kModeVerse;
        std::size_t length = 0;
        verses = 0;
        while (
            sample.engine->ReadOrSearchVerses(sample.document.FileName(), mode, buffer, length)) {
            mode = SearchEngine::kModeNext;
            ++verses;
        }
    });
    state.counters["verses"] = static_cast<double>(verses);
}
BENCHMARK(ReadEveryVerseOfCompression5)->UseManualTime()->Unit(benchmark::kMillisecond);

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
    std::size_t places = 0;
    LimitRun run(state, 1e3, "limit_ms");
    for (auto _ : state) {
        run.Limit([&] { places = ScanText(sample.text, query); });
        run.Figure([&] {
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
                // Read as a search reads them, many records at a time.
                const auto bytes = sample.engine->SearchedRecord(
                    std::uint32_t{header.firstTextRecord} + r,
                    std::uint32_t{header.firstTextRecord} + header.textRecordCount - 1);
                if (!bytes) {
                    continue;
                }
                if (indexed) {
                    sample.engine->SearchDocumentRecord(SearchEngine::kModeList, *bytes, sink);
                } else {
                    sample.engine->SearchVerseRecord(SearchEngine::kModeList, *bytes, sink);
                }
            }
            matches = sink.matches;
        });
    }
    state.counters["matches"] = static_cast<double>(matches);
    state.counters["scanned"] = static_cast<double>(places);
}
BENCHMARK_CAPTURE(MatchEveryRecord, c8_one_word, 8, "light")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchEveryRecord, c8_three_words, 8, "the living God")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchEveryRecord, c5_one_word, 5, "light")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MatchEveryRecord, c5_three_words, 5, "the living God")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kel
