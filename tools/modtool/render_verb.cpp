// modtool render FILE REF|RECORD:OFFSET [--size WxH] [--dpi 96|192] [--strongs on|off]
//                [--marks START:CODE,...] [--link KIND:TEXT] [--metrics fixed] [--lines]
//                [--scroll rows:N|back-rows:N|pages:N|back-pages:N|pages:all]
//                [--select X1,Y1,X2,Y2] [--picture zoom-in|zoom-out|left|right|up|down,...]
//                OUT.png
// modtool render --markup FILE [--size WxH] [--dpi 96|192] [--metrics fixed] [--lines] OUT.png
//     lays out and draws the page the text view shows at REF of a Bible or commentary, at a
//     record position of an e-book or results document, or (--link) the entry page a tapped
//     link opens, through the module's content source, the decoration, the layout and the
//     program's device and renderer, in a window of 240 x 320 pixels (480 x 640 at 192 dpi)
//     with the pane's default fonts; writes the window's picture to OUT.png and prints the
//     page's line count, its links and the link kinds they are of, and the commands the page
//     holds (module text: recorded, never run). With --markup, FILE is mark-up as a module
//     record holds it (8-bit text), laid out as one page of one record position with no module
//     behind it. --metrics fixed measures and draws with the fixed-metric renderer (a character
//     is the font height halved, a line the font height). --lines prints the pass's tables after
//     the picture is written: its positions, lines (with the text of text chunks) and links.
//     --scroll draws the page after scrolling N rows or pages from REF (forward or back) and
//     prints where it starts; pages:all pages forward to the end of the text, checking after
//     every page that a page back returns to the page before (it prints the pages and each
//     return that went elsewhere); --select drags the pen from the first point to the second and
//     prints the lines selected and their text; --picture taps the page's picture controls in
//     order (zoom in and out, pan left and right; up and down scroll a row, which moves a tall
//     picture at the page top) and prints the picture's reduction, pans and offset.
#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/pictures/embedded_image_table.h"
#include "content/sources/fixed_text_source.h"
#include "store/link_target.h"
#include "textview/caption_page_button.h"
#include "textview/layout_records.h"
#include "textview/text_view.h"
#include "textview/text_view_host.h"
#include "toolkit/drawing/fixed_metric_text_renderer.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"
#include "tools/modtool/drawing.h"
#include "tools/modtool/modtool.h"
#include "tools/modtool/module_page.h"
#include "tools/modtool/module_text.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kUsage =
    "render FILE REF|RECORD:OFFSET [--size WxH] [--dpi 96|192] [--strongs on|off] "
    "[--marks START:CODE,...] [--link KIND:TEXT] [--metrics fixed] [--lines] "
    "[--scroll rows:N|back-rows:N|pages:N|back-pages:N|pages:all] [--select X1,Y1,X2,Y2] "
    "[--picture zoom-in|zoom-out|left|right|up|down,...] OUT.png, or "
    "render --markup FILE [--size WxH] [--dpi 96|192] [--metrics fixed] [--lines] OUT.png";

// The pane's room between its edge and its text, before the dpi doubles it.
constexpr int kPaneMargin = 2;

struct RenderOptions {
    bool markup = false;
    bool lines = false;
    bool fixedMetrics = false;
    int dpi = 96;
    std::optional<std::pair<int, int>> size;
    PageOptions page;
    std::vector<std::string> plain;
    // Scroll steps before the picture, in order: forward or back, by rows or pages.
    struct Scroll {
        int steps = 0;
        bool back = false;
        int unit = 0;
    };
    std::vector<Scroll> scrolls;
    bool walk = false;
    std::optional<std::array<int, 4>> select;
    // Picture steps in order: a control's link kind, or a row scroll (kPictureUp, kPictureDown).
    std::vector<int> pictureSteps;
};

constexpr int kPictureUp = -1;
constexpr int kPictureDown = -2;

bool ParsePictureSteps(std::string_view text, RenderOptions& options) {
    static constexpr std::array<std::pair<std::string_view, int>, 6> kSteps = {{
        {"left", 22}, {"zoom-in", 23}, {"zoom-out", 24}, {"right", 25},
        {"up", kPictureUp}, {"down", kPictureDown},
    }};
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view name = text.substr(0, comma);
        const auto step = std::find_if(kSteps.begin(), kSteps.end(),
                                       [&](const auto& known) { return known.first == name; });
        if (step == kSteps.end()) {
            return false;
        }
        options.pictureSteps.push_back(step->second);
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

bool ParseScroll(std::string_view text, RenderOptions& options) {
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string_view kind = text.substr(0, colon);
    if (text == "pages:all") {
        options.walk = true;
        return true;
    }
    const auto steps = WholeNumber(text.substr(colon + 1), 100000);
    if (!steps) {
        return false;
    }
    RenderOptions::Scroll scroll;
    scroll.steps = static_cast<int>(*steps);
    scroll.back = kind.starts_with("back-");
    const std::string_view unit = scroll.back ? kind.substr(5) : kind;
    if (unit == "rows") {
        scroll.unit = TextView::kUnitRows;
    } else if (unit == "pages") {
        scroll.unit = TextView::kUnitPages;
    } else {
        return false;
    }
    options.scrolls.push_back(scroll);
    return true;
}

std::optional<std::array<int, 4>> ParsePoints(std::string_view text) {
    std::array<int, 4> points{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const std::size_t comma = text.find(',');
        const auto value = WholeNumber(text.substr(0, comma), 4000);
        if (!value || (i < 3) == (comma == std::string_view::npos)) {
            return std::nullopt;
        }
        points[i] = static_cast<int>(*value);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return points;
}

// false (reported) on a bad option.
bool ParseOptions(Args args, ToolServices& services, RenderOptions& options) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--markup") {
            options.markup = true;
        } else if (arg == "--lines") {
            options.lines = true;
        } else if (arg == "--metrics" && hasValue && args[i + 1] == "fixed") {
            options.fixedMetrics = true;
            ++i;
        } else if (arg == "--dpi") {
            const auto dpi = ParseDpi(hasValue ? args[i + 1] : std::string());
            if (!dpi) {
                return false;
            }
            options.dpi = *dpi;
            ++i;
        } else if (arg == "--size") {
            options.size = hasValue ? ParseSize(args[i + 1], 16) : std::nullopt;
            if (!options.size) {
                Fail("--size takes WIDTHxHEIGHT, each 16 to 4000");
                return false;
            }
            ++i;
        } else if (arg == "--scroll") {
            if (!hasValue || !ParseScroll(args[i + 1], options)) {
                Fail("--scroll takes rows:N, back-rows:N, pages:N, back-pages:N or pages:all");
                return false;
            }
            ++i;
        } else if (arg == "--select") {
            options.select = hasValue ? ParsePoints(args[i + 1]) : std::nullopt;
            if (!options.select) {
                Fail("--select takes X1,Y1,X2,Y2");
                return false;
            }
            ++i;
        } else if (arg == "--picture") {
            if (!hasValue || !ParsePictureSteps(args[i + 1], options)) {
                Fail("--picture takes zoom-in, zoom-out, left, right, up or down, separated by ','");
                return false;
            }
            ++i;
        } else if (arg.starts_with("--")) {
            if (options.markup || !hasValue ||
                !TakePageOption(arg, args[i + 1], options.page, services)) {
                Fail(std::string(kUsage));
                return false;
            }
            ++i;
        } else {
            options.plain.push_back(arg);
        }
    }
    if (options.plain.size() != (options.markup ? 2u : 3u)) {
        Fail(std::string(kUsage));
        return false;
    }
    return true;
}

// The pane's fonts and colours as the reader gives a pane at first: the main font Tahoma 16, the
// Greek, Hebrew and transliteration fonts at 18, 24 and 18, Chinese in mingliu; black on white.
// Sizes double above 96 dpi.
void ApplyPaneFonts(StyleSheet& styles, TextRenderer& renderer, const ColorTable& colours,
                    int scale) {
    styles.SetDefaultRenderer(&renderer);
    const auto size = [scale](std::uint32_t points) { return points * static_cast<std::uint32_t>(scale); };
    const auto paneFont = [&](std::string_view name, const char* face, std::uint32_t points) {
        auto style = std::make_unique<TextStyle>();
        style->SetAll(0, face, size(points), colours.Black(), colours.White(), false, false);
        styles.AddStyle(name, 0, std::move(style), name == "fr" ? &renderer : nullptr);
    };
    paneFont("fr", "Tahoma", 16);
    paneFont("fg", "spGreek", 18);
    paneFont("fh", "spHebrew", 24);
    paneFont("fx", "spTrans", 18);
    paneFont("fa", "Tahoma", 16);
    paneFont("ft", "Tahoma", 16);
    paneFont("fru", "Tahoma", 16);
    if (TextStyle* chinese = styles.FindStyle("fcn")) {
        chinese->SetFaceName("mingliu");
    }
    styles.BaseStyle().Assign(*styles.FindStyle("fr"));
}

// Strong's links are underlined while their numbers are shown, or in a text without them.
void ApplyStrongsDisplay(TextView& view, bool showStrongs, bool documentHasStrongs) {
    const bool strongs = showStrongs || !documentHasStrongs;
    view.SetLinkUnderline(3, strongs);
    view.SetLinkUnderline(2, strongs);
    for (const std::int32_t kind : {0, 8, 9, 10}) {
        view.SetLinkUnderline(kind, false);
    }
}

std::string PositionText(const LinkTarget& position) {
    std::uint16_t a = 0;
    std::uint16_t b = 0;
    std::uint16_t c = 0;
    if (position.GetVerse(a, b, c) == 0) {
        return "verse " + std::to_string(a) + '.' + std::to_string(b) + '.' + std::to_string(c);
    }
    if (position.GetRecordPosition(a, b) == 0) {
        return "record " + std::to_string(a) + " offset " + std::to_string(b);
    }
    return "kind " + std::to_string(position.Kind()) + ' ' + Printable(position.Text());
}

bool IsPictureLink(std::int32_t kind) { return (kind >= 22 && kind <= 25) || kind == 27; }

void PrintTables(TextView& view, const ModuleDocument* document) {
    const std::vector<LinkTarget>& positions = view.Positions();
    for (std::size_t i = 0; i < positions.size(); ++i) {
        std::cout << "pos " << i << ' ' << PositionText(positions[i]) << '\n';
    }
    const std::vector<LineRecord>& lines = view.Lines();
    std::vector<char> text(1024);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineRecord& l = lines[i];
        std::cout << "line " << i << ' ' << l.kind << ' ' << l.positionIndex << ' ' << l.left << ' '
                  << l.top << ' ' << l.right << ' ' << l.bottom << ' ' << l.offset << ' '
                  << l.state << ' ' << l.wordNumber << ' ' << l.count << ' ' << int{l.drawn};
        if (l.BaseKind() == kLineText) {
            const std::size_t n = view.ReadLinesText(text, static_cast<std::uint16_t>(i),
                                                     static_cast<std::uint16_t>(i));
            const std::string_view chunk(text.data(), n);
            std::cout << ' '
                      << (document != nullptr ? Escaped(ModuleTextToUtf8(*document, chunk), false)
                                              : Printable(chunk));
        }
        std::cout << '\n';
    }
    for (const LinkRecord& link : view.Links()) {
        std::cout << "link " << link.kind << ' ' << link.firstLine << ' ' << link.endLine << ' ';
        if (IsPictureLink(link.kind)) {
            std::cout << "picture " << int{static_cast<unsigned char>(link.target[0])};
        } else {
            std::cout << Printable(link.Target());
        }
        std::cout << '\n';
    }
}

std::string PageTop(const TextView& view) {
    return PositionText(view.PageStart()) + " at " + std::to_string(view.PageStartOffset());
}

// Pages forward to the end; after each page, a page back must give the page before.
void WalkPages(TextView& view, ToolkitApp& app) {
    constexpr int kMostPages = 100000;
    int pages = 0;
    int wrong = 0;
    while (!view.EndReached() && pages < kMostPages) {
        const std::string before = PageTop(view);
        view.ScrollForward(1, TextView::kUnitPages, true);
        view.Draw(app);
        const std::string after = PageTop(view);
        if (after == before) {
            std::cout << "stuck at " << before << '\n';
            break;
        }
        ++pages;
        view.ScrollBackward(1, TextView::kUnitPages, true);
        view.Draw(app);
        if (PageTop(view) != before) {
            if (++wrong <= 10) {
                std::cout << "back from " << after << " gave " << PageTop(view) << " not "
                          << before << '\n';
            }
        }
        // Forward again; a return that went further back may need two steps to get on.
        for (int step = 0; step < 2 && PageTop(view) != after; ++step) {
            view.ScrollForward(1, TextView::kUnitPages, true);
            view.Draw(app);
        }
        if (PageTop(view) != after) {
            std::cout << "lost the way at " << after << '\n';
            break;
        }
    }
    std::cout << "pages " << pages << " wrong returns " << wrong << '\n';
}

// Taps the page's control of that kind for its first picture, or scrolls a row; false (reported)
// when the page shows no such control (zoom in at full size, zoom out at an eighth, no picture).
bool ApplyPictureStep(TextView& view, ToolkitApp& app, int step) {
    if (step == kPictureUp || step == kPictureDown) {
        if (step == kPictureUp) {
            view.ScrollBackward(1, TextView::kUnitRows, true);
        } else {
            view.ScrollForward(1, TextView::kUnitRows, true);
        }
    } else {
        const std::vector<LinkRecord>& links = view.Links();
        const auto control = std::find_if(links.begin(), links.end(),
                                          [&](const LinkRecord& link) { return link.kind == step; });
        if (control == links.end()) {
            Fail("the page shows no picture control of link kind " + std::to_string(step));
            return false;
        }
        view.ActivateLink(0, 0, static_cast<std::uint16_t>(control - links.begin()), nullptr, 0, 0);
    }
    view.Draw(app);
    return true;
}

void PrintPicture(TextView& view) {
    EmbeddedImageTable* pictures = view.Pictures();
    if (pictures == nullptr || pictures->Current() == nullptr) {
        std::cout << "picture none\n";
        return;
    }
    std::cout << "picture reduction " << int{pictures->Reduction()} << " pan-x "
              << pictures->GetPanX() << " pan-y " << pictures->GetPanY() << " offset "
              << view.PictureOffset() << '\n';
}

void PrintSummary(const TextView& view) {
    std::cout << "lines " << view.Lines().size() << '\n';
    std::set<std::int32_t> kinds;
    for (const LinkRecord& link : view.Links()) {
        kinds.insert(link.kind);
    }
    std::cout << "links " << view.Links().size() << " kinds";
    for (const std::int32_t kind : kinds) {
        std::cout << ' ' << kind;
    }
    std::cout << '\n';
    for (const std::string& command : view.PageCommands()) {
        std::cout << "command " << Printable(command) << '\n';
    }
}

int RunRender(Args args, ToolServices& services) {
    RenderOptions options;
    if (!ParseOptions(args, services, options)) {
        return 1;
    }
    const DrawingApplication application(options.dpi);
    const int scale = application.Scale();
    const auto [width, height] = options.size.value_or(std::pair{240 * scale, 320 * scale});

    // The page's source: a plain text of one record position, or the module's.
    EngineBuffers markupBuffers;
    std::string markup;
    std::unique_ptr<FixedTextSource> markupSource;
    std::unique_ptr<ModulePage> page;
    ContentSource* source = nullptr;
    LinkTarget position;
    const ModuleDocument* document = nullptr;
    if (options.markup) {
        std::ifstream in(options.plain[0], std::ios::binary);
        if (!in) {
            return Fail("cannot read " + options.plain[0]);
        }
        markup.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        markupSource = std::make_unique<FixedTextSource>(markupBuffers);
        markupSource->SetText(markup);
        source = markupSource.get();
        position.SetRecordPosition(0, 0);
    } else {
        page = std::make_unique<ModulePage>(services);
        if (const int status = page->Open(options.plain[0], options.plain[1], options.page);
            status != 0) {
            return status;
        }
        source = &page->Source();
        position = page->Position();
        document = &page->Document();
    }

    DrawHost host;
    ToolkitApp app(host);
    ImageWindowSurface window(QSize(width, height));
    CeHostServices hostServices(&window, app);
    if (!hostServices.Initialize()) {
        return Fail("cannot make the graphics device and the text renderer");
    }
    GraphicsDevice& device = *app.CurrentDevice();
    if (device.Resize(height, width) != 0) {
        return Fail("cannot make the back buffer");
    }
    FixedMetricTextRenderer fixed(app);
    TextRenderer& renderer =
        options.fixedMetrics ? static_cast<TextRenderer&>(fixed) : *hostServices.GetTextRenderer();

    TextViewHost viewHost;
    // The captions of the page's buttons take the page's metrics too.
    CaptionPageButtonMaker buttons(options.fixedMetrics);
    TextView view(app, viewHost, nullptr, &buttons);
    ApplyPaneFonts(view.Styles(), renderer, host.Colors(), scale);
    ApplyStrongsDisplay(view, services.Document().display.ShowStrongs(),
                        document != nullptr && document->HasStrongsNumbers());
    const int margin = kPaneMargin * scale;
    view.SetBounds(margin, margin, height - 1 - margin, width - 1 - margin, true);
    view.SetBackColor(host.Colors().White());
    view.SetContentSource(source);
    view.SetScrollMode(source->Kind());
    view.SetPosition(position);
    view.ReloadPage();

    device.SetForeColor(host.Colors().White());
    device.FillRect(0, 0, width - 1, height - 1);
    view.Draw(app);
    if (options.walk) {
        WalkPages(view, app);
    }
    for (const RenderOptions::Scroll& scroll : options.scrolls) {
        for (int step = 0; step < scroll.steps; ++step) {
            if (scroll.back) {
                view.ScrollBackward(1, scroll.unit, true);
            } else {
                view.ScrollForward(1, scroll.unit, true);
            }
            view.Draw(app);
        }
        std::cout << "top " << PageTop(view) << (view.EndReached() ? " end" : "") << '\n';
    }
    if (options.select) {
        const auto [x1, y1, x2, y2] = *options.select;
        view.OnPenDown(x1, y1);
        view.OnPenMove(x2, y2);
        view.OnPenUp(x2, y2);
        std::vector<char> text(4096);
        const std::size_t n = view.GetSelectedText(text);
        std::cout << "selection " << view.FirstSelected() << ' ' << view.LastSelected() << ' '
                  << (document != nullptr
                          ? Escaped(ModuleTextToUtf8(*document, std::string_view(text.data(), n)),
                                    false)
                          : Printable(std::string_view(text.data(), n)))
                  << '\n';
        view.Draw(app);
    }
    for (const int step : options.pictureSteps) {
        if (!ApplyPictureStep(view, app, step)) {
            return 1;
        }
    }
    if (!options.pictureSteps.empty()) {
        PrintPicture(view);
    }
    device.Flush(0, 0, height, width);
    const std::string& out = options.plain.back();
    if (!window.Picture().save(QString::fromStdString(out), "PNG")) {
        return Fail("cannot write " + out);
    }
    PrintSummary(view);
    if (options.lines) {
        PrintTables(view, document);
    }
    return 0;
}

const VerbRegistration kRegistration({"render", kUsage, RunRender});

}  // namespace
}  // namespace kel::modtool
