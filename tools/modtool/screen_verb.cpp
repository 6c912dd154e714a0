// modtool [--root ROOT] screen [--size WxH] [--dpi 96|192] [--commands FILE] [--strongs NUMBER]
//     OUT.png
//     starts the reader engine on the device root headless, as the program does: the settings
//     file "Kelvor+.ini" of the root read, the engine started on a screen of WxH (default
//     240x320, doubled at 192 dpi), the main screen built with the panes' modules opened. Then
//     the lines of the command file (a host file) run through the command interpreter with the
//     user's full rights, and what the engine posts to the view runs as the program's event loop
//     would run it, until nothing waits. Writes the screen to OUT.png. "load bible NAME" opens
//     the module in the current pane; "do SetupUserOptions" opens the panes' files again after
//     "set CurrentFileNameN" lines; "do key v" types the verse chooser's shortcut, which shows
//     the chooser over the screen. --strongs G3056 then follows that Strong's number from the
//     current pane as a tap on it does.
#include <QImage>
#include <deque>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/sources/content_source.h"
#include "core/engine/reader_engine.h"
#include "core/engine/reader_shell.h"
#include "platform/view_window.h"
#include "toolkit/drawing/window_surface.h"
#include "tools/modtool/drawing.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

constexpr std::string_view kUsage =
    "screen [--size WxH] [--dpi 96|192] [--commands FILE] [--strongs NUMBER] OUT.png";
constexpr int kScreenWidth = 240;
constexpr int kScreenHeight = 320;
// A command that keeps posting itself must not keep the tool from ending.
constexpr int kMostRounds = 1000;

// The view's queue: what the engine posts waits here until the loop takes it.
class QueuedView final : public platform::ViewWindow {
public:
    void PostCommand(std::uint16_t command) override { commands.push_back(command); }
    void SendCommand(std::uint16_t command) override { commands.push_front(command); }
    void PostMessage(const platform::ViewMessage& message) override { messages.push_back(message); }

    std::deque<std::uint16_t> commands;
    std::deque<platform::ViewMessage> messages;
};

// The shell's part: a module opened by name goes to the current pane.
class ToolShell final : public ReaderShell {
public:
    explicit ToolShell(ReaderEngine& engine) : engine_(engine) {}
    void OpenModuleByName(std::string_view name, int) override {
        engine_.OpenDocument(-1, name, 0, false);
    }
    void PlayVideoFile(std::string_view) override {}
    void SetPendingNote(const PendingNote&) override {}
    std::int32_t& FullScreenFlag() override { return fullScreen_; }
    // A still picture: no timers run and no dialog opens.
    void StartPenTimer() override {}
    void StartAutoScrollTimer() override {}
    void RunDictionaryInput(int, std::string_view) override {}
    void RunCommandFile(std::string_view) override {}
    void DeleteScriptMenus() override {}
    void AddScriptMenuSeparator() override {}
    void AddScriptMenu(std::string_view) override {}
    void AddScriptPopupItem(std::string_view, std::string_view) override {}
    void AddScriptMenuBarItem(std::string_view, std::string_view) override {}

private:
    ReaderEngine& engine_;
    std::int32_t fullScreen_ = 0;
};

// Runs what waits in the view's queue as a plain shell would: deferred command lines, typed
// keys through the shortcut table, the refresh (the caption's place read and the panes drawn
// again) and the verse chooser
// command (the drawn chooser at the current pane's verse); other commands are the shells' own
// and are dropped.
void RunQueue(ReaderEngine& engine, QueuedView& view) {
    for (int round = 0; round < kMostRounds && (!view.commands.empty() || !view.messages.empty());
         ++round) {
        while (!view.messages.empty()) {
            const platform::ViewMessage message = view.messages.front();
            view.messages.pop_front();
            if (message.kind == platform::ViewMessage::Kind::kRunDeferredCommand) {
                engine.Interpreter().RunDeferredCommand();
            } else if (message.kind == platform::ViewMessage::Kind::kChar) {
                const std::uint16_t command = engine.Shortcuts().CommandForKey(
                    static_cast<std::uint16_t>(message.value));
                if (command != 0) {
                    view.commands.push_back(command);
                }
            }
        }
        while (!view.commands.empty()) {
            const std::uint16_t command = view.commands.front();
            view.commands.pop_front();
            if (command == ReaderEngine::kRefreshViewCommand) {
                // As the program's refresh: the caption's place is read, which brings the
                // panes that follow the current one to its verse.
                engine.GetLocationText();
                engine.RedrawPanes();
            } else if (command == ReaderEngine::kVerseChooserCommand) {
                engine.ShowVerseChooser(nullptr, 1, 0, 0, 0);
            }
        }
    }
}

int RunScreen(Args args, ToolServices&) {
    int dpi = 96;
    std::optional<std::pair<int, int>> size;
    std::string commands;
    std::string strongs;
    std::string out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--help") {
            std::cout << "modtool [--root ROOT] " << kUsage << '\n';
            return 0;
        }
        if (arg == "--dpi") {
            const auto value = ParseDpi(hasValue ? args[i + 1] : std::string());
            if (!value) {
                return 2;
            }
            dpi = *value;
            ++i;
        } else if (arg == "--size") {
            size = hasValue ? ParseSize(args[i + 1], 100) : std::nullopt;
            if (!size) {
                return Fail("--size takes WIDTHxHEIGHT, each 100 to 4000");
            }
            ++i;
        } else if (arg == "--commands" && hasValue) {
            commands = args[++i];
        } else if (arg == "--strongs" && hasValue) {
            strongs = args[++i];
        } else if (out.empty() && !arg.starts_with("--")) {
            out = arg;
        } else {
            return Fail(std::string("usage: modtool ") + std::string(kUsage));
        }
    }
    if (out.empty()) {
        return Fail(std::string("usage: modtool ") + std::string(kUsage));
    }
    std::vector<std::string> lines;
    if (!commands.empty()) {
        std::ifstream in(commands, std::ios::binary);
        if (!in) {
            return Fail("cannot read " + commands);
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line);
        }
    }

    DrawingApplication application(dpi);
    const int width = size ? size->first : kScreenWidth * application.Scale();
    const int height = size ? size->second : kScreenHeight * application.Scale();
    ImageWindowSurface window(QSize(width, height));
    QueuedView view;
    ReaderEngine engine;
    if (!engine.Init()) {
        return Fail("cannot make the engine's buffers");
    }
    ToolShell shell(engine);
    engine.Interpreter().LoadSettingsFile();
    if (!engine.Startup(view, window, nullptr, &shell)) {
        return Fail("cannot start the engine");
    }
    engine.SetViewRect(0, 0, width, height);
    if (!engine.BuildMainScreen()) {
        return Fail("cannot build the main screen");
    }
    RunQueue(engine, view);
    for (const std::string& line : lines) {
        engine.Interpreter().Execute(line);
        RunQueue(engine, view);
    }
    if (!strongs.empty()) {
        // As a tap on the number in the current pane's text: its lexicon entry opens in the
        // link's target pane.
        LinkRequest link;
        link.pane = engine.CurrentPaneIndex();
        DocumentPaneView* pane = engine.CurrentPane();
        link.source = pane != nullptr ? pane->GetContentSource() : nullptr;
        link.target = LinkTarget(3);
        link.target.SetText(strongs);
        engine.QueueLink(link, 0);
        engine.FollowLink();
        RunQueue(engine, view);
    }
    // The whole screen, as the first paint of the program draws it.
    if (Widget* root = engine.Root()) {
        root->MarkDirty(true);
    }
    engine.RedrawPanes();
    const int status = SavePicture(window.Picture(), out);
    engine.Shutdown();
    return status;
}

const VerbRegistration kRegistration({"screen", kUsage, RunScreen});

}  // namespace
}  // namespace kel::modtool
