// modtool drawscreen OUT.png [--dpi 96|192]
//     draws a reading screen of the toolkit's controls as the program draws it, through its
//     graphics device into the back buffer and the window: an options row with a checked
//     "Verse Mode" check box in a frame, a split container of three panes (a verse of Genesis,
//     of the Psalms and of John each, in the first three pane colours), and the tool bar's
//     panel at the bottom, opened, with its collapse button and a button bar of a title, a
//     reference button showing "1 John 3:16" in its three parts, and more image buttons than fit,
//     behind "More". The screen is 240 x 320 at 96 dpi (the default) and 480 x 640 at 192, where
//     every size doubles. Writes the window's picture to OUT.png and prints "width W height H".
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/color_table.h"
#include "toolkit/controls/border_frame.h"
#include "toolkit/controls/button_bar.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/check_box_control.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/controls/reference_button.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/host/main_container.h"
#include "toolkit/screen/container_panel.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/screen/split_container.h"
#include "toolkit/toolkit_app.h"
#include "tools/modtool/drawing.h"

namespace kel::modtool {
namespace {

constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;

// A pane that shows a heading and a verse, wrapped to its width, in the device's own font: what a
// text view will draw there. It has no scroll bar to give a mode or a side to.
class SamplePane final : public PaneWidget {
public:
    SamplePane(ToolkitApp& app, std::string heading, std::string text, int fontSize)
        : PaneWidget(nullptr, app),
          heading_(std::move(heading)),
          text_(std::move(text)),
          fontSize_(fontSize) {}

    PaneText* Text() override { return nullptr; }
    Widget* VerticalBar() override { return nullptr; }
    void SetScrollBarMode(int) override {}
    void SetScrollBarSide(int) override {}

    void DrawContent() override {
        GraphicsDevice* device = App().CurrentDevice();
        if (device == nullptr) {
            return;
        }
        const int margin = fontSize_ / 3;
        device->SetTextColor(GetForeColor());
        device->SetBackColor(GetBackColor());
        if (GetParent() != nullptr && Top() > GetParent()->Top()) {
            // The line between two panes.
            device->SetForeColor(App().Colors().Grey());
            device->DrawLine(Left(), Top(), Right(), Top());
        }
        int y = Top() + margin;
        int height = 0;
        int width = 0;
        device->MeasureText(heading_, height, width, kDeviceTextBold, fontSize_, false, false);
        device->DrawText(Left() + margin, y, heading_, kDeviceTextBold, fontSize_, false, false,
                         false);
        y += height;
        // Word by word, a line as long as fits.
        std::string line;
        std::size_t start = 0;
        while (start < text_.size() && y + height <= Bottom()) {
            const std::size_t end = std::min(text_.find(' ', start), text_.size());
            const std::string word = text_.substr(start, end - start);
            const std::string longer = line.empty() ? word : line + " " + word;
            device->MeasureText(longer, height, width, kDeviceTextPlain, fontSize_, false, false);
            if (width > Width() - 2 * margin && !line.empty()) {
                device->DrawText(Left() + margin, y, line, kDeviceTextPlain, fontSize_, false,
                                 false, false);
                y += height;
                line = word;
            } else {
                line = longer;
            }
            start = end + 1;
        }
        if (!line.empty() && y + height <= Bottom()) {
            device->DrawText(Left() + margin, y, line, kDeviceTextPlain, fontSize_, false, false,
                             false);
        }
    }

private:
    std::string heading_;
    std::string text_;
    int fontSize_;
};

// The engine's side of the screen, for a screen drawn once: its root widget and panel stack, the
// location "1 John 3:16" of a Bible pane, and drawing the panes again.
class ScreenOfControls final : public ScreenHost {
public:
    ScreenOfControls(kel::MainContainer& root, PanelStack& stack, SplitContainer& panes)
        : root_(root), stack_(stack), panes_(panes) {}

    Widget* MainContainer() override { return &root_; }
    PanelStack* Panels() override { return &stack_; }
    bool BuildingFirstScreen() const override { return building; }
    // As the engine lays its panes out: the visible ones share the container's height, from
    // the top in their list order.
    void LayoutPanes() override {
        std::vector<PaneWidget*> visible;
        for (int i = 0; i < panes_.PaneCount(); ++i) {
            if (PaneWidget* pane = panes_.PaneAt(i); pane != nullptr && pane->IsVisible()) {
                visible.push_back(pane);
            }
        }
        if (visible.empty()) {
            return;
        }
        const int share = panes_.Height() / static_cast<int>(visible.size());
        for (std::size_t i = 0; i < visible.size(); ++i) {
            const int top = panes_.Top() + static_cast<int>(i) * share;
            const int bottom = i + 1 == visible.size() ? panes_.Bottom() : top + share;
            visible[i]->SetBounds(top, panes_.Left(), bottom, panes_.Right(), true);
        }
    }
    void RedrawPanes() override {
        if (!building) {
            stack_.Redraw();
        }
    }
    void RedrawPanesOverHint() override { RedrawPanes(); }
    void RefreshToolbarLabels() override {
        if (reference != nullptr) {
            reference->UpdateText();
        }
    }
    LocationText CurrentLocation() override { return {"1 John 3:16", true}; }
    int DocumentMode() override { return 1; }
    std::string MapWidthText() override { return {}; }
    Widget* MediaArea() override { return nullptr; }
    Widget* ToolbarPanel() override { return nullptr; }
    Widget* TabBarPanel() override { return nullptr; }

    bool building = true;
    ReferenceButton* reference = nullptr;

private:
    kel::MainContainer& root_;
    PanelStack& stack_;
    SplitContainer& panes_;
};

// Bitmaps of the program for the image buttons, each with a picture at both dpi.
constexpr int kFirstToolBitmap = 3122;
constexpr int kToolButtons = 14;

int RunDrawScreen(Args args, ToolServices&) {
    DrawingArgs read;
    if (const int failed = ParseDrawingArgs(args, "drawscreen", read)) {
        return failed;
    }
    DrawingApplication application(read.dpi);
    const int scale = application.Scale();
    const int width = kScreenWidth * scale;
    const int height = kScreenHeight * scale;

    DrawHost host;
    ColorTable& colours = host.Colors();
    // The panes' colours: the default grid of the colour table, as the engine makes it.
    if (!colours.Resize(0, 0)) {
        return Fail("cannot make the colour table");
    }
    ToolkitApp app(host);
    ImageWindowSurface window(QSize(width, height));
    CeHostServices services(&window, app);
    if (!services.Initialize()) {
        return Fail("cannot make the graphics device and the text renderer");
    }
    SplitContainer& panes = *services.GetSplitContainer();
    DockLayout dock;
    PanelStack stack(app);
    MainScreenPanel main(app);
    MainContainer root(&main, app);
    ScreenOfControls screen(root, stack, panes);
    app.SetScreen(&screen);

    // The engine's start-up: the root fills the main screen panel, the panes fill the root.
    main.SetLayoutDelegate(&dock);
    root.SetLayoutDelegate(&dock);
    root.SetDockSide(kDockFill);
    main.AddChild(&root);
    panes.SetParent(&root);
    panes.SetDockSide(kDockFill);
    root.AddChild(&panes);

    // The options row, in a frame, with its check box.
    BorderFrame frame;
    Widget options(&root, app);
    options.SetDockSide(kDockTop);
    options.SetPreferredHeight(20 * scale);
    options.SetBackColor(colours.LightGrey());
    options.SetDecoration(&frame);
    options.SetLayoutDelegate(&dock);
    root.AddChild(&options);
    CheckBoxControl verseMode(&options, app);
    verseMode.SetDockSide(kDockFill);
    verseMode.SetText("Verse Mode");
    verseMode.SetTextSize(12 * scale);
    verseMode.SetChecked(true);
    options.AddChild(&verseMode);

    // The tool bar's panel: a bar of the tool bar's colours and sizes.
    const int iconWidth = 12 * scale;
    const int iconHeight = 14 * scale;
    const std::uint32_t face = ColorTable::DeviceColor(192, 192, 192);
    ContainerPanel toolPanel(&root, app);
    toolPanel.SetDockSide(kDockBottom);
    root.AddChild(&toolPanel);
    ButtonBar bar(nullptr, app);
    bar.SetBorderWidth(0);
    bar.SetPreferredWidth(iconWidth + 4);
    bar.SetPreferredHeight(iconHeight + 2);
    bar.SetBackColor(face);

    std::vector<std::unique_ptr<ButtonControl>> buttons;
    const auto add = [&](std::unique_ptr<ButtonControl> button) {
        button->SetUsePaneColors(false);
        button->SetBackColor(face);
        button->SetHeight(iconHeight + 2);
        button->SetPreferredHeight(iconHeight + 2);
        bar.AddButton(button.get());
        buttons.push_back(std::move(button));
    };
    auto title = std::make_unique<CaptionButton>(app, "WEB", "Open New File", 2101);
    title->SetScreenMetrics(CaptionButton::kDefaultFontSize, CaptionButton::kDefaultPadding,
                            CaptionButton::kDefaultPadding);
    title->SetFontStyle(kDeviceTextPlain);
    title->SetWidth(title->GetNaturalWidth());
    title->SetPreferredWidth(title->GetNaturalWidth());
    title->SetSortKeys(kGroupStart, 0);
    add(std::move(title));
    auto reference =
        std::make_unique<ReferenceButton>(app, "Verse Chooser", 7802, 10123, 10124, 20);
    reference->SetSortGroup(kGroupFill);
    reference->SetFontSize(10 * scale);
    reference->SetFontStyle(kDeviceTextPlain);
    screen.reference = reference.get();
    reference->UpdateText();
    // As wide as its parts want to be, so that the bar leaves it room for all three.
    const int referenceWidth = reference->BookPart().GetNaturalWidth() +
                               reference->ChapterPart().GetNaturalWidth() +
                               reference->VersePart().GetNaturalWidth();
    reference->SetWidth(referenceWidth);
    reference->SetPreferredWidth(referenceWidth);
    add(std::move(reference));
    for (int i = 0; i < kToolButtons; ++i) {
        auto tool = std::make_unique<ImageButton>(app, kFirstToolBitmap + i,
                                                  "Tool " + std::to_string(i + 1), 3000 + i,
                                                  iconWidth + 4, iconWidth, iconHeight);
        tool->SetPreferredWidth(iconWidth + 4);
        tool->SetDrawAsIcon(false);
        tool->SetHAlign(kAlignCentre);
        tool->SetVAlign(kAlignCentre);
        tool->SetSortKeys(kGroupEnd, 100 - i);
        add(std::move(tool));
    }
    toolPanel.SetContent(&bar);
    toolPanel.SetPreferredHeight(bar.GetPreferredHeight() +
                                 toolPanel.GetCollapseButton()->GetPreferredHeight() + 1);

    // The panel stack shows the main screen; the panes share the container's height.
    stack.SetArea(0, 0, width, height);
    stack.Push(&main);
    main.FitToPanelStack();
    toolPanel.SetCollapsed(false, false);
    root.Layout();
    const std::vector<std::vector<std::string>> verses = {
        {"Genesis 1",
         "In the beginning, God created the heavens and the earth. The earth was "
         "formless and empty."},
        {"Psalms 23",
         "Yahweh is my shepherd; I shall lack nothing. He makes me lie down in "
         "green pastures. He leads me beside still waters."},
        {"John 3",
         "For God so loved the world, that he gave his only born Son, that whoever "
         "believes in him should not perish, but have eternal life."},
    };
    // Added last first, so that the first verse is the first pane of the list.
    for (std::size_t i = verses.size(); i > 0; --i) {
        const int row = static_cast<int>(i - 1);
        auto pane =
            std::make_unique<SamplePane>(app, verses[i - 1][0], verses[i - 1][1], 12 * scale);
        pane->SetForeColor(colours.DisplayColor(row, 0));
        pane->SetBackColor(colours.DisplayColor(row, 1));
        panes.AddPane(std::move(pane));
    }
    screen.LayoutPanes();
    panes.SetActivePane(panes.FirstPane());

    screen.building = false;
    stack.Redraw();

    return SavePicture(window.Picture(), read.out);
}

const VerbRegistration kRegistration({"drawscreen", "drawscreen OUT.png [--dpi 96|192]",
                                      RunDrawScreen});

}  // namespace
}  // namespace kel::modtool
