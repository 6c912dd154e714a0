// Reading the sample Bible: opening it, reading one verse at random places, and reading it
// whole, verse by verse.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/testing/temp_device_root.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "tools/module_builder/bible_builder.h"

namespace {

using kel::ModuleDocument;

// The sample Bible built once, at "\WEB.pdb" of a temporary device root, with its verses.
struct SampleBible {
    kel::platform::TempDeviceRoot root;
    // The services the benchmark's documents are made with.
    kel::FakeServices services;
    std::vector<kel::builder::BibleVerse> verses;
    std::string error;
    bool built = false;

    SampleBible() {
        std::ifstream in(KEL_SAMPLE_BIBLE, std::ios::binary);
        if (!in) {
            error = std::string("no verse table at ") + KEL_SAMPLE_BIBLE;
            return;
        }
        const std::string table((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        kel::builder::BibleBuilder bible;
        bible.header.name = "World English Bible";
        const auto source = kel::builder::ReadBibleSource(table, error);
        if (!source) {
            return;
        }
        for (const auto& verse : *source) {
            bible.AddVerse(verse);
        }
        const auto pdb = bible.Build(error);
        if (!pdb || !pdb->Write("\\WEB.pdb")) {
            error = "cannot write the sample Bible: " + error;
            return;
        }
        verses = bible.SortedVerses();
        built = true;
    }
};

SampleBible& Sample() {
    static SampleBible sample;
    return sample;
}

bool Ready(benchmark::State& state) {
    if (!Sample().built) {
        state.SkipWithError(Sample().error.c_str());
        return false;
    }
    return true;
}

void OpenSampleBible(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    for (auto _ : state) {
        ModuleDocument doc(Sample().services);
        benchmark::DoNotOptimize(doc.Open("\\WEB.pdb"));
    }
}
BENCHMARK(OpenSampleBible);

void ReadVerseAtRandom(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    ModuleDocument doc(Sample().services);
    doc.Open("\\WEB.pdb");
    const auto& verses = Sample().verses;
    std::mt19937 random(31102);
    std::uniform_int_distribution<std::size_t> pick(0, verses.size() - 1);
    std::vector<char> buffer(65536);
    std::size_t length = 0;
    for (auto _ : state) {
        const auto& v = verses[pick(random)];
        doc.SetReference(v.book, v.chapter, v.verse);
        if (!doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length)) {
            state.SkipWithError("a verse could not be read");
            return;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadVerseAtRandom);

void ReadWholeBible(benchmark::State& state) {
    if (!Ready(state)) {
        return;
    }
    ModuleDocument doc(Sample().services);
    doc.Open("\\WEB.pdb");
    const auto& first = Sample().verses.front();
    std::vector<char> buffer(65536);
    std::size_t length = 0;
    std::int64_t verses = 0;
    std::int64_t bytes = 0;
    for (auto _ : state) {
        doc.SetReference(first.book, first.chapter, first.verse);
        doc.ReadText(ModuleDocument::kReadCurrentVerse, buffer, length);
        do {
            ++verses;
            bytes += static_cast<std::int64_t>(length);
        } while (doc.ReadVerses(buffer, length) && length > 0);
    }
    state.SetItemsProcessed(verses);
    state.SetBytesProcessed(bytes);
}
BENCHMARK(ReadWholeBible)->Unit(benchmark::kMillisecond);

}  // namespace
