// The text view's layout pass over fuzzed mark-up: a page of fuzzed chunks (split at the byte
// 0x1F), each at its own verse or record position with fuzzed highlight marks, laid out by a
// painting pass and by a measuring pass with a fuzzed stop, in a view of fuzzed size and
// direction, with or without a module behind the source (its script code fuzzed, and a picture
// that "jpg" tags can show). The text is measured and drawn by the fixed-metric renderer, the
// captions of the page's buttons in the program's fonts.
#include <fuzzer/FuzzedDataProvider.h>

#include <QGuiApplication>
#include <QImage>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_setup.h"
#include "store/highlight_marks.h"
#include "store/module_document.h"
#include "textview/testing/chunk_source.h"
#include "textview/text_view.h"
#include "textview/text_view_host.h"
#include "toolkit/drawing/fixed_metric_text_renderer.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/test_toolkit.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/picture_builder.h"

namespace {

using namespace kel;

constexpr int kWidth = 240;
constexpr int kHeight = 320;
// A chunk is at most what a source delivers of one position.
constexpr std::size_t kMaxChunk = 10240;
constexpr std::size_t kMaxChunks = 64;

// The page's buttons measure their captions in the program's fonts, which need a Qt
// application: one without a screen.
QGuiApplication& Application() {
    static int argc = 1;
    static char name[] = "text_layout_fuzz";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    static QGuiApplication application(argc, argv);
    return application;
}

// Made once: a device and renderer, and a Bible of one verse whose records go on with a JPEG
// (its first record is record 2), for each script code asked for.
struct Layout {
    Layout() {
        device.Resize(kHeight, kWidth);
        renderer.CurrentStyle().SetSize(16);
    }

    ModuleDocument* Module(std::uint16_t scriptCode) {
        auto& document = modules[scriptCode % modules.size()];
        if (document) {
            return document.get();
        }
        builder::BibleBuilder bible;
        bible.header.name = "Layout";
        bible.header.scriptCode = static_cast<std::uint16_t>(scriptCode % modules.size());
        bible.AddVerse(builder::BibleVerse{1, 1, 1, "In the beginning"});
        std::string error;
        auto pdb = bible.Build(error);
        if (!pdb) {
            std::abort();
        }
        const auto jpeg = builder::EncodeJpeg(builder::TestPatternRows(40, 24, 3), 40, 24, 3);
        builder::AddPicture(*pdb, ByteSpan(jpeg));
        const std::string path = "\\Layout" + std::to_string(scriptCode % modules.size()) + ".pdb";
        if (!pdb->Write(path)) {
            std::abort();
        }
        document = std::make_unique<ModuleDocument>(fuzz::Services());
        if (!document->Open(path)) {
            std::abort();
        }
        return document.get();
    }

    TestToolkit toolkit;
    ImageWindowSurface window{QSize(kWidth, kHeight)};
    GdiGraphicsDevice device{&window, toolkit.app};
    FixedMetricTextRenderer renderer{toolkit.app};
    std::array<std::unique_ptr<ModuleDocument>, 12> modules;
};

Layout& Shared() {
    Application();
    static Layout layout;
    return layout;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Layout& layout = Shared();
    FuzzedDataProvider input(data, size);
    const bool verses = input.ConsumeBool();
    const bool withModule = input.ConsumeBool();
    const bool rightToLeft = input.ConsumeBool();
    const std::uint16_t scriptCode = input.ConsumeIntegralInRange<std::uint16_t>(0, 11);
    const int width = input.ConsumeIntegralInRange(16, kWidth);
    const int height = input.ConsumeIntegralInRange(16, kHeight);
    const int stopMode = input.ConsumeIntegralInRange(0, 5);
    const std::uint16_t stopIndex = input.ConsumeIntegral<std::uint8_t>();
    const std::uint16_t stopOffset = input.ConsumeIntegral<std::uint16_t>();
    HighlightMarks marks;
    for (int i = input.ConsumeIntegralInRange(0, 4); i > 0; --i) {
        const auto start = input.ConsumeIntegral<std::uint16_t>();
        marks.Append(start, input.ConsumeIntegral<std::uint8_t>());
    }

    ChunkSource source(fuzz::Services().buffers);
    const std::string text = input.ConsumeRemainingBytesAsString();
    std::uint16_t index = 1;
    for (std::size_t at = 0; at <= text.size() && index <= kMaxChunks; ++index) {
        std::size_t end = text.find('\x1f', at);
        end = end == std::string::npos ? text.size() : end;
        const std::size_t length = std::min(end - at, kMaxChunk);
        const LinkTarget position =
            verses ? VersePosition(1, 1 + index / 20, index) : RecordPosition(index);
        source.Add(position, text.substr(at, length), index % 2 == 1 ? marks : HighlightMarks());
        at = end + 1;
    }
    if (withModule) {
        source.SetDocument(layout.Module(scriptCode));
    }

    TextViewHost host;
    TextView view(layout.toolkit.app, host, nullptr);
    view.SetBounds(0, 0, height - 1, width - 1, true);
    view.SetRightToLeft(rightToLeft);
    StyleSheet& styles = view.Styles();
    styles.SetDefaultRenderer(&layout.renderer);
    styles.FindStyle("fr")->SetSize(16);
    styles.BaseStyle().SetAll(0, "Tahoma", 16, 0, 0xFFFFFF, false, false);
    view.SetContentSource(&source);

    view.SetPageStart(source.FirstPosition(), 0);
    view.DrawContent();
    std::array<char, 256> lines{};
    if (view.ReadLinesText(lines, 0, 0xFFFF) >= lines.size()) {
        std::abort();
    }
    // Measuring from the start, stopping at one of the page's positions.
    const LinkTarget stop =
        verses ? VersePosition(1, 1 + stopIndex / 20, stopIndex) : RecordPosition(stopIndex);
    source.ClearPageCache();
    view.MeasurePass(source.FirstPosition(), 0, {}, stopMode, &stop, &stopOffset);
    for (const LineRecord& line : view.Lines()) {
        if (line.positionIndex >= view.Positions().size()) {
            std::abort();
        }
    }
    for (const LinkRecord& link : view.Links()) {
        if (link.firstLine > link.endLine || link.endLine > view.Lines().size()) {
            std::abort();
        }
    }
    return 0;
}
