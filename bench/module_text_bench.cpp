// Reading the sample Bible as a zlib module: opening it, reading one verse at random places (and
// one more in the record already read), and reading it whole, verse by verse. Each figure is
// measured beside its limit: reading the database's header and record 0 for the open, inflating
// the verse's record for a verse, inflating every text record for the whole Bible.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/limits.h"
#include "bench/sample_bible.h"
#include "platform/testing/temp_device_root.h"
#include "store/format/text_lines.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"

namespace kel {
namespace {

constexpr const char* kPath = "\\WEB.pdb";

// The sample Bible built once, at "\WEB.pdb" of a temporary device root, with its verses in the
// order stored and, for each verse, the text records where its line starts and ends and where its
// chapter starts (the builder's layout: a book line before each book, then the verse lines, cut
// into records of kMaxRecordText characters).
struct SampleBible {
    platform::TempDeviceRoot root;
    // The services the benchmark's documents are made with.
    FakeServices services;
    std::vector<builder::BibleVerse> verses;
    struct Place {
        std::uint16_t start = 0;
        std::uint16_t end = 0;
        std::uint16_t chapter = 0;
    };
    std::vector<Place> places;
    std::uint16_t firstTextRecord = 0;
    std::uint16_t endTextRecord = 0;
    bool built = false;

    SampleBible() {
        verses = WriteZlibBible(ReadSampleBible(), kPath);
        ModuleDocument doc(services);
        if (verses.empty() || !doc.Open(kPath)) {
            return;
        }
        firstTextRecord = doc.FirstVerseRecord();
        endTextRecord = static_cast<std::uint16_t>(doc.RecordCount());
        const auto recordAt = [this](std::size_t offset) {
            return static_cast<std::uint16_t>(firstTextRecord + offset / builder::kMaxRecordText);
        };
        std::size_t offset = 0;
        std::uint16_t chapterRecord = 0;
        for (std::size_t i = 0; i < verses.size(); ++i) {
            const auto& v = verses[i];
            const bool newBook = i == 0 || verses[i - 1].book != v.book;
            if (newBook || verses[i - 1].chapter != v.chapter) {
                chapterRecord = recordAt(offset);
            }
            if (newBook) {
                offset += format::text_lines::BookLine(v.book, v.chapter).size();
            }
            const std::size_t line =
                format::text_lines::VerseLine(v.book, v.chapter, v.verse, v.text).size();
            places.push_back(Place{recordAt(offset), recordAt(offset + line - 1), chapterRecord});
            offset += line;
        }
        built = true;
    }
};

SampleBible& Sample() {
    static SampleBible sample;
    return sample;
}

bool Ready(benchmark::State& state) {
    if (!Sample().built) {
        state.SkipWithError("the sample Bible could not be built");
        return false;
    }
    return true;
}

// A document open on the sample Bible, and the database opened beside it for the limits.
struct Reader {
    Reader() {
        doc.Open(kPath);
        file.Open(kPath, PdbMode::kRead);
    }
    // Reads verse i of the sample's verses as the current reference.
    bool Read(std::size_t i) {
        const auto& v = Sample().verses[i];
        doc.SetReference(v.book, v.chapter, v.verse);
        return doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length);
    }
    // The limit of a read: inflating records [first, end).
    void Inflate(std::uint16_t first, std::uint16_t end) {
        InflateRecords(file, first, end, Sample().services.buffers);
    }
    // A verse of the sample's verses at random (the same sequence in every run).
    std::size_t PickVerse() { return pick(random); }

    ModuleDocument doc{Sample().services};
    PdbFile file;
    std::vector<char> buffer = std::vector<char>(65536);
    std::size_t length = 0;
    std::mt19937 random{31102};
    std::uniform_int_distribution<std::size_t> pick{0, Sample().verses.size() - 1};
};

void OpenSampleBible(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    LimitRun run(state, 1e6, "limit_us");
    for (auto _ : state) {
        run.Limit([] {
            PdbFile file;
            file.Open(kPath, PdbMode::kRead);
            benchmark::DoNotOptimize(file.ReadRecord(read_slots::kLookup, 0));
        });
        run.Figure([] {
            ModuleDocument doc(Sample().services);
            benchmark::DoNotOptimize(doc.Open(kPath));
        });
    }
}
BENCHMARK(OpenSampleBible)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One verse at a random place: a verse of another record each time, as a jump does.
void ReadVerseAtRandom(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    SampleBible& sample = Sample();
    Reader reader;
    LimitRun run(state, 1e6, "limit_us");
    for (auto _ : state) {
        std::size_t i = reader.PickVerse();
        while (reader.doc.CurrentPlace().record == sample.places[i].start) {
            i = reader.PickVerse();
        }
        const std::uint16_t record = sample.places[i].start;
        run.Limit([&] { reader.Inflate(record, record + 1); });
        bool read = false;
        run.Figure([&] { read = reader.Read(i); });
        if (!read) {
            state.SkipWithError("a verse could not be read");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadVerseAtRandom)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A verse of the record the last read left in the window, in a chapter that starts there: it
// costs no inflate, so against the inflate of that record its ratio is well below 1.
void ReadVerseInHeldRecord(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    SampleBible& sample = Sample();
    Reader reader;
    LimitRun run(state, 1e6, "limit_us");
    for (auto _ : state) {
        // Untimed: a verse read first, then another of its chapter in the same record chosen.
        std::size_t i = reader.PickVerse();
        while (sample.places[i].chapter != sample.places[i].end || !reader.Read(i) ||
               reader.doc.CurrentPlace().record != sample.places[i].chapter) {
            i = reader.PickVerse();
        }
        const std::uint16_t held = sample.places[i].chapter;
        std::size_t j = i;
        for (std::size_t k = i; k > 0 && sample.places[k - 1].chapter == held &&
                                sample.verses[k - 1].chapter == sample.verses[i].chapter;
             --k) {
            if (reader.PickVerse() % 2 == 0) {
                j = k - 1;
            }
        }
        run.Limit([&] { reader.Inflate(held, held + 1); });
        run.Figure([&] { reader.Read(j); });
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadVerseInHeldRecord)->UseManualTime()->Unit(benchmark::kMicrosecond);

void ReadWholeBible(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    SampleBible& sample = Sample();
    Reader reader;
    std::size_t verses = 0;
    std::size_t bytes = 0;
    std::size_t allVerses = 0;
    std::size_t allBytes = 0;
    LimitRun run(state, 1e3, "limit_ms");
    for (auto _ : state) {
        run.Limit([&] { reader.Inflate(sample.firstTextRecord, sample.endTextRecord); });
        run.Figure([&] {
            verses = ReadEveryZlibVerse(reader.doc, sample.verses.front(), reader.buffer, bytes);
        });
        allVerses += verses;
        allBytes += bytes;
    }
    if (verses != sample.verses.size()) {
        state.SkipWithError("not every verse was read");
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(allVerses));
    state.SetBytesProcessed(static_cast<std::int64_t>(allBytes));
}
BENCHMARK(ReadWholeBible)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kel
