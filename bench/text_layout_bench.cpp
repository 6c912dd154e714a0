// The text view's layout pass over the sample King James Version with Strong's numbers: laying
// out and drawing the first page of John 1 (decorated with its numbers shown, in the program's
// fonts on a 240 x 320 back buffer), and laying out the whole of Psalm 119 in a measuring pass.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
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
#include "textview/text_view.h"
#include "textview/text_view_host.h"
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

// The sample KJV built once, decorated as the reader decorates it, in a view of the pane's size
// with the program's device, renderer and main font.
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

    Bench() {
        std::ifstream in(KEL_SAMPLE_KJV, std::ios::binary);
        const std::string table((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
        const auto verses = builder::ReadBibleSource(table, error);
        if (!verses) {
            error = std::string("no verse table at ") + KEL_SAMPLE_KJV + ": " + error;
            return;
        }
        builder::BibleBuilder bible;
        bible.header.mainFlags = 1;  // Strong's numbers behind the words
        for (const auto& verse : *verses) {
            bible.AddVerse(verse);
        }
        const auto pdb = bible.Build(error);
        if (!pdb || !pdb->Write("\\RootWordsKJV.pdb")) {
            error = "cannot write the Bible: " + error;
            return;
        }
        services.hooks.decoration = &decorator;
        document = std::make_unique<ModuleDocument>(services);
        if (!document->Open("\\RootWordsKJV.pdb")) {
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
    static Bench bench;
    return bench;
}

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

// Fonts need a Qt application; the benchmarks draw off screen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
