// modtool chooser FILE [--level 0-3] [--book N] [--chapter N] [--dpi 96|192] OUT.png
//     draws the verse chooser over a module as the reader shows it, full screen (240 x 320, or
//     480 x 640 at 192 dpi): the books (level 0, the default), the chapters of a book (1), the
//     verses of a chapter (2); a module with a table of contents shows its entries (level 3; the
//     only level such a module has), --book and --chapter opening the N-th entry of each level
//     (from 1); level 3 of a module without one is a failure. Writes the window's picture to
//     OUT.png and prints "title TEXT", then one "cell INDEX TEXT" line for each cell of the first
//     grid and "cell2 INDEX TEXT" for the second (the New Testament of a book list split by
//     Testament).
#include <QImage>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

#include "store/module_document.h"
#include "store/split_module_document.h"
#include "textview/cell_color_ranges.h"
#include "textview/verse_chooser_grid.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/toolkit_app.h"
#include "tools/modtool/drawing.h"
#include "tools/modtool/tool_services.h"

namespace kel::modtool {
namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr std::string_view kUsage =
    "chooser FILE [--level 0-3] [--book N] [--chapter N] [--dpi 96|192] OUT.png";

// The screen of one panel stack and nothing else.
class ChooserScreen final : public ScreenHost {
public:
    explicit ChooserScreen(PanelStack& panels) : panels_(panels) {}
    Widget* MainContainer() override { return nullptr; }
    PanelStack* Panels() override { return &panels_; }
    bool BuildingFirstScreen() const override { return false; }
    void LayoutPanes() override {}
    void RedrawPanes() override {}
    void RedrawPanesOverHint() override {}
    void RefreshToolbarLabels() override {}
    LocationText CurrentLocation() override { return {}; }
    int DocumentMode() override { return 1; }
    std::string MapWidthText() override { return {}; }
    Widget* MediaArea() override { return nullptr; }
    Widget* ToolbarPanel() override { return nullptr; }
    Widget* TabBarPanel() override { return nullptr; }

private:
    PanelStack& panels_;
};

void PrintCells(std::string_view label, VerseChooserItems& items) {
    const int count = items.GetCount();
    for (int i = 0; i < count; ++i) {
        std::cout << label << ' ' << i << ' ' << items.GetItemText(0, 0, i) << '\n';
    }
}

int RunChooser(Args args, ToolServices& services) {
    std::string file;
    std::string out;
    int dpi = 96;
    std::int16_t level = 0;
    std::int16_t book = 0;
    std::int16_t chapter = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--dpi") {
            const auto d = ParseDpi(hasValue ? std::string_view(args[i + 1]) : "");
            if (!d) {
                return 1;
            }
            dpi = *d;
            ++i;
        } else if (arg == "--level" || arg == "--book" || arg == "--chapter") {
            const auto value = WholeNumber(hasValue ? std::string_view(args[i + 1]) : "",
                                           arg == "--level" ? 3 : 255);
            if (!value) {
                return Fail(arg + " takes a number (" + std::string(kUsage) + ")");
            }
            (arg == "--level"  ? level
             : arg == "--book" ? book
                               : chapter) = static_cast<std::int16_t>(*value);
            ++i;
        } else if (file.empty()) {
            file = arg;
        } else if (out.empty()) {
            out = arg;
        } else {
            return Fail(std::string(kUsage));
        }
    }
    if (out.empty()) {
        return Fail(std::string(kUsage));
    }
    ModuleDocument document(services.Document());
    if (!document.Open(DevicePathOf(file))) {
        return Fail("cannot open " + file + " as a module");
    }

    DrawingScreen drawing(dpi, kScreenWidth, kScreenHeight);
    if (!drawing.Initialize()) {
        return 1;
    }
    const int width = drawing.width;
    const int height = drawing.height;
    ToolkitApp& app = drawing.app;
    app.CurrentDevice()->Resize(height, width);
    PanelStack panels(app);
    panels.SetArea(0, 0, width, height);
    ChooserScreen screen(panels);
    app.SetScreen(&screen);

    VerseChooserSettings settings(drawing.host.Colors(), nullptr);
    VerseChooserHost chooserHost;
    VerseChooserGrid chooser(app, chooserHost, settings);
    // Levels 1 and 2 of the verse lists are built as the reader builds them; the entries are
    // walked down from the top.
    const bool toc = [&] {
        std::array<std::uint16_t, 4> counts{};
        document.GetTocCounts(counts);
        return counts[0] > 0 || counts[1] > 0;
    }();
    if (level == 3 && !toc) {
        return Fail(file + " has no table of contents: its chooser has no entries");
    }
    chooser.Build(&document, static_cast<std::int16_t>(toc ? 0 : level + 1), book, chapter, 1);
    chooser.Show();
    if (toc) {
        for (const int index : {book, chapter}) {
            if (index > 0 && chooser.Primary().GetCount() >= index) {
                chooser.OnPick(chooser.Grid1(), {}, 0, 0, index - 1);
            }
        }
    }
    chooser.Arrange();
    chooser.MarkDirty(true);
    chooser.Draw(app);
    std::cout << "title " << chooser.Title() << '\n';
    PrintCells("cell", chooser.Primary());
    if (chooser.IsSplitShown()) {
        PrintCells("cell2", chooser.Secondary());
    }
    const QImage* picture = app.CurrentDevice()->BackBuffer();
    if (picture == nullptr) {
        return Fail("nothing was drawn");
    }
    return SavePicture(*picture, out);
}

const VerbRegistration kRegistration({"chooser", kUsage, RunChooser});

}  // namespace
}  // namespace kel::modtool
