// A headless host for engine tests: a device root in a temporary folder, the fake clock and its
// timers, scripted message boxes, a view window whose queue the test pumps, a recording
// clipboard, an off-screen window surface, a recording pane container, a shell that records what
// the engine asks of it and a scripted popup-menu host. The engine is given a script sequencer
// and a self-test driver on the fake timers. Pump plays the part of the program's event loop;
// the timers fire as the test moves them.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QSize>

#include "core/engine/pane_parts.h"
#include "core/maps/map_view.h"
#include "core/engine/reader_engine.h"
#include "core/engine/reader_shell.h"
#include "core/engine/script_sequencer.h"
#include "core/engine/self_test_driver.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_timers.h"
#include "platform/testing/recording_clipboard.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/recording_view_window.h"
#include "platform/testing/temp_device_root.h"
#include "store/link_target.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/testing/scripted_menu_host.h"
#include "toolkit/widgets/widget.h"

namespace kel {

// A pane that records what it is asked to show. It has a style sheet of its own, as a text
// view has; its selection and auto scrolling are what the test sets.
class RecordingPane final : public DocumentPaneView, public Widget {
public:
    RecordingPane(Widget* parent, ToolkitApp& app)
        : Widget(parent, app), styles(std::make_unique<StyleSheet>(app)) {}

    Widget& AsWidget() override { return *this; }
    void ShowPane(bool visible) override { shown = visible; }
    void ShowSeparator(bool show) override { separator = show; }
    void SetBorderInset(int inset) override { borderInset = inset; }
    void ShowScrollBar(bool show) override { scrollBar = show; }
    void ShowHintText(std::string_view markup) override { hint = std::string(markup); }
    void ReloadPage() override { ++reloads; }
    void ClearSelection() override { ++selectionClears; }
    StyleSheet* Styles() override { return styles.get(); }
    void SetColors(std::uint32_t text, std::uint32_t back) override {
        textColor = text;
        backColor = back;
    }
    void SetLinkUnderline(std::int32_t kind, bool on) override { underlined[kind] = on; }
    void ForgetPage() override { ++pageForgets; }
    void ReopenMap() override { ++mapReopens; }
    std::size_t GetSelectedText(std::span<char> buffer) override {
        if (buffer.empty()) {
            return 0;
        }
        const std::size_t count = std::min(selectedText.size(), buffer.size() - 1);
        std::copy_n(selectedText.begin(), count, buffer.begin());
        buffer[count] = '\0';
        return count;
    }
    bool GetSelection(PaneSelection& out) override {
        if (hasSelection) {
            out = selection;
        }
        return hasSelection;
    }
    void StartAutoScroll() override {
        ++autoScrollStarts;
        autoScrolling = !refusesAutoScroll;
    }
    bool StopAutoScroll() override { return std::exchange(autoScrolling, false); }
    bool IsAutoScrolling() const override { return autoScrolling; }
    void SetAutoScrollSpeed(int ticksPerPixel) override { autoScrollSpeed = ticksPerPixel; }

    std::unique_ptr<StyleSheet> styles;
    std::uint32_t textColor = 0;
    std::uint32_t backColor = 0;
    std::map<std::int32_t, bool> underlined;
    int pageForgets = 0;
    int mapReopens = 0;
    std::string selectedText;
    bool hasSelection = false;
    PaneSelection selection;
    bool autoScrolling = false;
    // As a map pane does.
    bool refusesAutoScroll = false;
    int autoScrollStarts = 0;
    int autoScrollSpeed = -1;
    // The source's document becomes the pane's document.
    void SetContentSource(ContentSource* shownSource, bool reload) override;
    ContentSource* GetContentSource() const override { return source; }
    // The position is kept and every move written down.
    void GoToPosition(const LinkTarget& target, bool refresh, bool notify) override;
    LinkTarget TextPosition(bool) const override;
    // Written down ("unit+" or "unit-"); the position does not change.
    bool ScrollText(int unit, bool forward) override;
    // A map view on the container's map host, made on first use; null without a host.
    MapView* GetMapView() override;
    void ShowStepButtons(bool show) override { stepButtons = show; }
    void SetRightToLeft(bool on) override { rightToLeft = on; }
    // The line a test put under every point.
    PanePointText TextAtPoint(int, int) override { return pointText; }
    void ClearSkipLinkMark() override { ++skipLinkMarkClears; }
    void SetMaximized(bool on) override { maximized = on; }

    bool shown = false;
    bool separator = false;
    int borderInset = -1;
    bool scrollBar = false;
    ModuleDocument* document = nullptr;
    std::string hint;
    int reloads = 0;
    int selectionClears = 0;
    ContentSource* source = nullptr;
    LinkTarget position;
    std::vector<LinkTarget> moves;
    std::vector<std::string> scrolls;
    bool stepButtons = false;
    bool rightToLeft = false;
    PanePointText pointText;
    int skipLinkMarkClears = 0;
    MapHost* mapHost = nullptr;
    std::unique_ptr<MapView> map;
    bool maximized = false;
};

// Panes in a list; the active one is kept as a pointer.
class RecordingPaneContainer final : public PaneContainer, public Widget {
public:
    RecordingPaneContainer(Widget* parent, ToolkitApp& app) : Widget(parent, app), app_(app) {}

    Widget& AsWidget() override { return *this; }
    DocumentPaneView* AddPane(DocumentPaneView* after) override;
    void RemovePane(DocumentPaneView* pane) override;
    DocumentPaneView* ActivePane() override { return active; }
    void SetActivePane(DocumentPaneView* pane) override { active = pane; }
    void SetScrollBarMode(int mode) override { scrollBarMode = mode; }
    void SetScrollBarSide(int side) override { scrollBarSide = side; }

    std::vector<std::unique_ptr<RecordingPane>> panes;
    DocumentPaneView* active = nullptr;
    int scrollBarMode = -1;
    int scrollBarSide = -1;
    // When set, AddPane makes nothing.
    bool refusePanes = false;
    // Given to the panes made after it is set, for their map views.
    MapHost* mapHost = nullptr;

private:
    ToolkitApp& app_;
};

class RecordingPaneFactory final : public PaneContainerFactory {
public:
    std::unique_ptr<PaneContainer> MakeContainer(Widget& root) override;
    RecordingPaneContainer* container = nullptr;  // owned by the engine
    bool refusePanes = false;
    // Given to the container for its panes' map views (the headless host gives the engine's).
    MapHost* mapHost = nullptr;
};

class RecordingShell final : public ReaderShell {
public:
    void OpenModuleByName(std::string_view name, int) override { opened.emplace_back(name); }
    void PlayVideoFile(std::string_view name) override { videos.emplace_back(name); }
    void SetPendingNote(const PendingNote& note) override { pendingNote = note; }
    std::int32_t& FullScreenFlag() override { return fullScreen; }
    void StartPenTimer() override { penTimerPeriods.push_back(kPenTimerPeriodMs); }
    void StartAutoScrollTimer() override { penTimerPeriods.push_back(kAutoScrollTimerPeriodMs); }
    void RunDictionaryInput(int pane, std::string_view word) override {
        dictionaryInputs.push_back(std::to_string(pane) + " " + std::string(word));
    }
    void RunCommandFile(std::string_view name) override { commandFiles.emplace_back(name); }
    void DeleteScriptMenus() override { menus.emplace_back("delete"); }
    void AddScriptMenuSeparator() override { menus.emplace_back("separator"); }
    void AddScriptMenu(std::string_view title) override { menus.push_back("title " + std::string(title)); }
    void AddScriptPopupItem(std::string_view label, std::string_view line) override {
        menus.push_back("popup " + std::string(label) + "|" + std::string(line));
    }
    void AddScriptMenuBarItem(std::string_view label, std::string_view line) override {
        menus.push_back("command " + std::string(label) + "|" + std::string(line));
    }

    std::vector<std::string> opened;
    std::vector<std::string> videos;
    PendingNote pendingNote;
    std::int32_t fullScreen = 0;
    // The pen timer's period at each start, in order.
    std::vector<std::uint32_t> penTimerPeriods;
    std::vector<std::string> commandFiles;
    std::vector<std::string> menus;
    std::vector<std::string> dictionaryInputs;
};

class RecordingMediaClipHost final : public MediaClipHost {
public:
    void PlayClip(const MediaClip& clip) override { clips.push_back(clip); }
    std::vector<MediaClip> clips;
};

class HeadlessHost {
public:
    static constexpr QSize kScreen{240, 320};

    // A screen of the given size (a 192-dpi device has twice the pixels each way).
    explicit HeadlessHost(QSize screen = kScreen);
    ~HeadlessHost();

    // Startup, SetViewRect with the whole screen and BuildMainScreen; false when one fails.
    bool Start();
    // Runs what waits in the view's queue as the event loop would: deferred command lines and
    // the quit message (the normal close path). The commands posted, in order.
    std::vector<std::uint16_t> Pump();

    platform::TempDeviceRoot root;
    platform::FakeClock clock;
    platform::FakeTimers timers{clock};
    platform::RecordingMessageBoxHost boxes;
    platform::RecordingViewWindow view;
    platform::RecordingClipboard clipboard;
    QSize screen;
    ImageWindowSurface window;
    RecordingPaneFactory panes;
    RecordingShell shell;
    ScriptedMenuHost menus;
    RecordingMediaClipHost clips;
    // Set before Start: the engine makes the programs' own document panes instead of the
    // recording ones.
    bool realPanes = false;
    std::unique_ptr<ReaderEngine> engine;
    std::unique_ptr<ScriptSequencer> scripts;
    std::unique_ptr<SelfTestDriver> selfTest;
    bool quit = false;
};

// Genesis 1 to 3 of a Bible table (one verse a line, as the sample library's), built by the
// module builder at a device path of the host's root; false when the table cannot be read.
bool WriteSampleGenesis(HeadlessHost& host, std::string_view devicePath,
                        const std::string& tablePath);
// A map module built from a map description (as the sample library's atlas) at a device path.
bool WriteSampleAtlas(HeadlessHost& host, std::string_view devicePath,
                      const std::string& descriptionPath);

}  // namespace kel
