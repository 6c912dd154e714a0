// The text view's layout pass over the sample King James Version with Strong's numbers: laying
// out and drawing the first page of John 1 (decorated with its numbers shown, in the program's
// fonts on a 240 x 320 back buffer), and laying out the whole of Psalm 119 in a measuring pass.
// Paging through the whole sample World English Bible, forwards from Genesis 1:1 to the end and
// backwards from the end to Genesis 1:1 (pages per second), and opening the verse chooser over
// it (building its book list and drawing the panel).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "content/markup/markup_decorator.h"
#include "content/search/search_session.h"
#include "content/sources/verse_source.h"
#include "platform/testing/temp_device_root.h"
#include "store/color_table.h"
#include "store/highlight_marks.h"
#include "store/module_document.h"
#include "store/testing/fake_services.h"
#include "textview/cell_color_ranges.h"
#include "textview/text_view.h"
#include "textview/text_view_host.h"
#include "textview/verse_chooser_grid.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/testing/test_toolkit.h"
#include "tools/module_builder/bible_builder.h"

namespace {

using namespace kel;

LinkTarget Verse(std::uint16_t book, std::uint16_t chapter, std::uint16_t verse) {
    LinkTarget position;
    position.SetVerse(book, chapter, verse);
    return position;
}

// A sample Bible built once (the KJV with its Strong's numbers behind the words, or the World
// English Bible), decorated as the reader decorates it, in a view of the pane's size with the
// program's device, renderer and main font.
struct Bench {
    platform::TempDeviceRoot root;
    FakeServices services;
    SearchSession session;
    HighlightMarks searchHits;
    MarkupDecorator decorator{session, searchHits};
    std::unique_ptr<ModuleDocument> document;
    std::unique_ptr<VerseSource> source;
    TestToolkit toolkit;
    ImageWindowSurface window{QSize(240, 320)};
    std::unique_ptr<CeHostServices> host;
    TextViewHost viewHost;
    std::unique_ptr<TextView> view;
    std::string error;

    Bench(const char* tablePath, bool strongs, const std::string& file) {
        std::ifstream in(tablePath, std::ios::binary);
        const std::string table((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const auto verses = builder::ReadBibleSource(table, error);
        if (!verses) {
            error = std::string("no verse table at ") + tablePath + ": " + error;
            return;
        }
        builder::BibleBuilder bible;
        bible.header.mainFlags = strongs ? 1 : 0;  // Strong's numbers behind the words
        for (const auto& verse : *verses) {
            bible.AddVerse(verse);
        }
        const auto pdb = bible.Build(error);
        if (!pdb || !pdb->Write(file)) {
            error = "cannot write the Bible: " + error;
            return;
        }
        services.hooks.decoration = &decorator;
        document = std::make_unique<ModuleDocument>(services);
        if (!document->Open(file)) {
            error = "cannot open the Bible";
            return;
        }
        source = std::make_unique<VerseSource>(services.buffers, services.panes, services.userData);
        source->SetDocument(document.get());

        host = std::make_unique<CeHostServices>(&window, toolkit.app);
        if (!host->Initialize() || toolkit.app.CurrentDevice()->Resize(320, 240) != 0) {
            error = "cannot make the device";
            return;
        }
        view = std::make_unique<TextView>(toolkit.app, viewHost, nullptr);
        StyleSheet& styles = view->Styles();
        styles.SetDefaultRenderer(host->GetTextRenderer());
        const ColorTable& colours = toolkit.host.colours;
        styles.FindStyle("fr")->SetAll(0, "Tahoma", 16, colours.Black(), colours.White(), false,
                                       false);
        styles.BaseStyle().Assign(*styles.FindStyle("fr"));
        view->SetBounds(2, 2, 317, 237, true);
        view->SetContentSource(source.get());
    }
};

Bench& Shared() {
    static Bench bench(KEL_SAMPLE_KJV, true, "\\RootWordsKJV.pdb");
    return bench;
}

Bench& SharedWeb() {
    static Bench bench(KEL_SAMPLE_BIBLE, false, "\\WEB-zlib.pdb");
    return bench;
}

std::pair<LinkTarget, std::uint16_t> PageTop(const TextView& view) {
    return {view.PageStart(), view.PageStartOffset()};
}

// Pages the view from a verse until a step makes no progress or the text ends; the pages.
std::int64_t PageThrough(TextView& view, const LinkTarget& from, bool forward) {
    view.SetPosition(from);
    view.ReloadPage();
    view.DrawContent();
    std::int64_t pages = 0;
    for (auto top = PageTop(view); !(forward && view.EndReached());) {
        forward ? view.ScrollForward(1, TextView::kUnitPages, true)
                : view.ScrollBackward(1, TextView::kUnitPages, true);
        view.DrawContent();
        const auto now = PageTop(view);
        if (now.first.IsEqual(top.first) && now.second == top.second) {
            break;  // the start of the text
        }
        top = now;
        ++pages;
    }
    return pages;
}

// The whole Bible, forwards from Genesis 1:1 to the end of the text or backwards from the last
// verse to Genesis 1:1.
void BM_PageWholeBible(benchmark::State& state) {
    Bench& bench = SharedWeb();
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const bool forward = state.range(0) != 0;
    std::int64_t pages = 0;
    for (auto _ : state) {
        pages += PageThrough(*bench.view, forward ? Verse(1, 1, 1) : Verse(66, 22, 21), forward);
    }
    state.SetLabel(forward ? "forwards" : "backwards");
    state.counters["pages"] = static_cast<double>(pages) / static_cast<double>(state.iterations());
    state.counters["pages_per_s"] = benchmark::Counter(static_cast<double>(pages),
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PageWholeBible)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(1);

// Building the chooser's book list over the Bible and drawing it, as each use of it does.
void BM_OpenVerseChooser(benchmark::State& state) {
    Bench& bench = SharedWeb();
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    ToolkitApp& app = bench.toolkit.app;
    VerseChooserSettings settings(bench.toolkit.host.colours, nullptr);
    VerseChooserHost host;
    VerseChooserGrid chooser(app, host, settings);
    chooser.SetBounds(0, 0, 319, 239, true);
    for (auto _ : state) {
        chooser.Build(bench.document.get(), 0, 0, 0, 0);
        chooser.OnShown();
        chooser.Draw(app);
        chooser.OnHidden();
    }
    state.counters["books"] = chooser.Primary().GetCount();
}
BENCHMARK(BM_OpenVerseChooser)->Unit(benchmark::kMicrosecond);

void BM_LayOutAndDrawJohn1(benchmark::State& state) {
    Bench& bench = Shared();
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    bench.view->SetPosition(Verse(43, 1, 1));
    bench.view->ReloadPage();
    for (auto _ : state) {
        bench.view->ResetLayout();
        bench.view->DrawContent();
        benchmark::DoNotOptimize(bench.view->Lines().size());
    }
    state.counters["lines"] = static_cast<double>(bench.view->Lines().size());
}
BENCHMARK(BM_LayOutAndDrawJohn1)->Unit(benchmark::kMicrosecond);

void BM_LayOutPsalm119(benchmark::State& state) {
    Bench& bench = Shared();
    if (!bench.error.empty()) {
        state.SkipWithError(bench.error.c_str());
        return;
    }
    const LinkTarget next = Verse(19, 120, 1);
    for (auto _ : state) {
        bench.view->MeasurePass(Verse(19, 119, 1), 0, {}, TextView::kStopAtPosition, &next,
                                nullptr);
        benchmark::DoNotOptimize(bench.view->Lines().size());
    }
    state.counters["positions"] = static_cast<double>(bench.view->Positions().size());
    state.counters["lines"] = static_cast<double>(bench.view->Lines().size());
}
BENCHMARK(BM_LayOutPsalm119)->Unit(benchmark::kMillisecond);

}  // namespace

#include "bench/gui_benchmark_main.h"
