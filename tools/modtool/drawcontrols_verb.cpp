// modtool drawcontrols OUT.png [--dpi 96|192]
//     draws the scrolling and media controls of the toolkit as the program draws them: the tab bar
//     at the top (five tabs, "Bible" selected under the current pane, so its top edge is open), a
//     scroll view of a chapter's 50 verse numbers in five columns with its vertical scroll bar,
//     a free drawn scroll bar with all six step buttons beside it, the media bar over the tool bar
//     (its slider at 40 %, "Psalm23" playing) and the tool bar of the default buttons with the
//     location "Genesis 1:1". The screen is 240 x 320 at 96 dpi (the default) and 480 x 640 at
//     192, where every size doubles. Writes the window's picture to OUT.png and prints
//     "width W height H".
#include <memory>
#include <string>
#include <string_view>

#include "platform/view_window.h"
#include "store/color_table.h"
#include "store/document_ref.h"
#include "store/roles/reporter.h"
#include "store/split_module_document.h"
#include "toolkit/controls/clip_player.h"
#include "toolkit/controls/item_source.h"
#include "toolkit/controls/scroll_bar_control.h"
#include "toolkit/controls/scroll_view.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/host/main_container.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/screen/document_list.h"
#include "toolkit/screen/document_tab_host.h"
#include "toolkit/screen/media_bar_host.h"
#include "toolkit/screen/media_control_bar.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/screen/tab_bar.h"
#include "toolkit/screen/toolbar_base.h"
#include "toolkit/screen/toolbar_host.h"
#include "toolkit/toolkit_app.h"
#include "tools/modtool/drawing.h"

namespace kel::modtool {
namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
constexpr int kVerses = 80;

// The engine's side of a screen that is drawn once and never tapped: what the controls ask is
// answered, and what a tap would ask for (a command, a file, a message) does not come.
class DrawnScreen final : public ScreenHost,
                          public ToolbarHost,
                          public DocumentTabHost,
                          public MediaBarHost,
                          public ClipPlayer,
                          public platform::ViewWindow,
                          public Reporter {
public:
    explicit DrawnScreen(Widget& root) : root_(root) {
        const std::pair<std::uint32_t, std::string_view> tabs[] = {
            {16, "Bible"}, {32, "Comm."}, {64, "Dict."}, {128, "Books"}, {65536, "Audio"}};
        for (const auto& [mask, title] : tabs) {
            rules_.emplace_back("", "", mask, 0, false, title);
        }
    }

    // ScreenHost.
    Widget* MainContainer() override { return &root_; }
    PanelStack* Panels() override { return nullptr; }
    bool BuildingFirstScreen() const override { return false; }
    void LayoutPanes() override {}
    void RedrawPanes() override {}
    void RedrawPanesOverHint() override {}
    void RefreshToolbarLabels() override {}
    LocationText CurrentLocation() override { return {"Genesis 1:1", true}; }
    int DocumentMode() override { return 1; }
    std::string MapWidthText() override { return {}; }
    Widget* MediaArea() override { return nullptr; }
    Widget* ToolbarPanel() override { return nullptr; }
    Widget* TabBarPanel() override { return nullptr; }

    // ToolbarHost.
    bool IsAutoScrolling() override { return false; }
    std::string DocumentTitle() override { return "WEB"; }
    void CloseMainWindow() override {}

    // DocumentTabHost: the Bible tab is the current file's.
    int TabCount() override { return static_cast<int>(rules_.size()); }
    const DocumentRef* TabRule(int index) override {
        return index >= 0 && index < TabCount() ? &rules_[static_cast<std::size_t>(index)]
                                                : nullptr;
    }
    bool ShowsTabs() override { return false; }
    std::string CurrentFileName() override { return {}; }
    bool CurrentPaneAboveTabs() override { return true; }
    void OpenCategoryTab(std::uint32_t) override {}
    void OpenFileKeepingVerse(std::string_view) override {}

    // MediaBarHost.
    void RemoveMediaBar() override {}
    void OpenMediaFile(std::string_view) override {}
    void ShowMediaFileList(int, int) override {}
    void ShowVerseChooser(SplitModuleDocument&, std::uint16_t, std::uint16_t,
                          std::uint16_t) override {}
    std::unique_ptr<SplitModuleDocument> MakeAudioDocument() override { return nullptr; }

    // ClipPlayer: a clip of 10 s that stands at 4 s.
    int Start() override { return 0; }
    int Open(std::string_view, std::uint16_t) override { return 0; }
    int TogglePause() override { return 0; }
    bool IsPaused() const override { return false; }
    int Stop() override { return 0; }
    int SeekBy(int) override { return 0; }
    int SeekTo(std::int64_t) override { return 0; }
    std::int64_t Length() override { return 10000; }
    std::int64_t Position() override { return 4000; }

    // ViewWindow and Reporter.
    void PostCommand(std::uint16_t) override {}
    void SendCommand(std::uint16_t) override {}
    void PostMessage(const platform::ViewMessage&) override {}
    int ShowMessage(int, std::string_view, std::string_view) override { return 0; }
    void ShowDetailedMessage(int, std::string_view, std::string_view, std::string_view) override {}
    void ShowNotice(std::u16string_view) override {}
    int ShowMessageBox(std::string_view, std::string_view) override { return 0; }

private:
    Widget& root_;
    std::vector<DocumentRef> rules_;
};

// The verse numbers of a chapter.
class VerseNumbers final : public ItemSource {
public:
    using ItemSource::ItemSource;
    int GetCount() override { return kVerses; }
    std::string_view GetItemText(int, int, int index) override {
        text_ = std::to_string(index + 1);
        return text_;
    }

private:
    std::string text_;
};

// Each number centred in its cell, on white, or on grey while pressed.
class NumberPainter final : public CellPainter {
public:
    explicit NumberPainter(int size) : size_(size) {}
    void DrawCell(ScrollView& view, std::string_view text, GraphicsDevice& device, int, int, int,
                  bool pressed, bool, int x, int y, int width, int height) override {
        device.SetForeColor(pressed ? view.App().Colors().Grey() : view.App().Colors().White());
        device.FillRect(x, y, x + width, y + height);
        int h = 0;
        int w = 0;
        device.MeasureText(text, h, w, kDeviceTextPlain, size_, false, false);
        device.SetTextColor(view.App().Colors().Black());
        device.DrawText(x + (width - w) / 2, y + (height - h) / 2, text, kDeviceTextPlain, size_,
                        true, false, false);
    }

private:
    int size_;
};

int RunDrawControls(Args args, ToolServices&) {
    DrawingArgs read;
    if (const int failed = ParseDrawingArgs(args, "drawcontrols", read)) {
        return failed;
    }
    DrawingScreen drawing(read.dpi, kScreenWidth, kScreenHeight);
    if (!drawing.Initialize()) {
        return 1;
    }
    const int scale = drawing.application.Scale();
    const int width = drawing.width;
    const int height = drawing.height;
    ToolkitApp& app = drawing.app;
    ColorTable& colours = drawing.host.Colors();
    DockLayout dock;
    // The root widget sizes the back buffer to the screen.
    MainContainer root(nullptr, app);
    root.SetLayoutDelegate(&dock);
    root.SetBackColor(colours.White());
    DrawnScreen screen(root);
    app.SetScreen(&screen);

    // The tab bar, as the engine builds the document-list row.
    TabBar tabs(&root, app, &screen);
    tabs.SetBorderWidth(1);
    tabs.SetBorderMode(ButtonBar::kFrameBorder);
    tabs.SetBackColor(colours.Grey());
    tabs.SetBorderColor(0);
    tabs.SetDockSide(kDockTop);
    DocumentList list(app, tabs, width, screen, screen);
    tabs.SetPreferredHeight(tabs.TallestButton() + 2);
    tabs.SelectTab(list.Tab(0));
    root.AddChild(&tabs);

    // The tool bar at the bottom, and the media area above it.
    ToolbarBase toolbar(app, screen, screen);
    toolbar.CreateBar();
    toolbar.Rebuild();
    ButtonBar& bar = *toolbar.GetBar();
    bar.SetPreferredHeight(ToolbarBase::IconHeight() + 2);
    bar.SetDockSide(kDockBottom);
    bar.SetBackColor(colours.Grey());
    root.AddChild(&bar);
    DockLayout mediaDock;
    Widget media(&root, app);
    media.SetLayoutDelegate(&mediaDock);
    media.SetDockSide(kDockBottom);
    MediaControlBar mediaBar(media, app, screen, screen);
    mediaBar.Build();
    mediaBar.SetFileName("Psalm23.ogg");
    mediaBar.SetTitle("Psalm23");
    media.SetPreferredHeight(mediaBar.Bar()->GetPreferredHeight() +
                             mediaBar.Slider()->GetPreferredHeight() + 2);
    root.AddChild(&media);

    // A free scroll bar with all its buttons at the right, and the grid in what is left.
    ScrollBarControl free(app);
    free.SetParent(&root);
    free.SetDockSide(kDockRight);
    free.SetPreferredWidth(12 * scale);
    free.SetShown(true);
    free.SetRange(10);
    free.SetPosition(3);
    root.AddChild(&free);
    VerseNumbers verses(app);
    NumberPainter painter(10 * scale);
    ScrollView grid(&root, app);
    grid.SetDockSide(kDockFill);
    grid.SetItemSource(&verses);
    grid.SetCellPainter(&painter);
    grid.SetColumnCount(5);
    grid.SetCellWidth(30 * scale);
    grid.SetCellHeight(22 * scale);
    grid.SetMinCellHeight(22 * scale);
    grid.SetBackColor(colours.LightGrey());
    root.AddChild(&grid);

    root.SetBounds(0, 0, height - 1, width - 1, true);
    root.Layout();
    mediaBar.Play();
    mediaBar.UpdatePosition();
    grid.SetSelected(7);
    // The full drawing pass, which lays the reference button's parts out.
    root.MarkDirty(true);
    root.Draw(app);
    return SavePicture(drawing.window.Picture(), read.out);
}

const VerbRegistration kRegistration({"drawcontrols", "drawcontrols OUT.png [--dpi 96|192]",
                                      RunDrawControls});

}  // namespace
}  // namespace kel::modtool
