/*
 * Stands in for the program around the engine, so that tests can drive it without a real window
 * and then inspect what it asked for. The host builds the engine first, then the script and
 * self-test runners that refer to it. A test calls Start once, then Pump whenever queued view
 * messages should take effect. Panes come from the recording factory, which leaves a pointer to
 * its container for the test to look into. Two helpers build small sample modules from files
 * outside the device root.
 */
#include "core/engine/testing/headless_host.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>

#include "content/sources/content_source.h"
#include "store/message_log.h"
#include "tools/module_builder/bible_builder.h"
#include "tools/module_builder/map_builder.h"

namespace kel {

void RecordingPane::SetContentSource(ContentSource* shownSource, bool reload) {
    source = shownSource;
    // Taken over at once, so the document never belongs to an earlier source; a null source clears
    // it.
    document = source != nullptr ? source->Document() : nullptr;
    if (reload) {
        ++reloads;
    }
}

void RecordingPane::GoToPosition(const LinkTarget& target, bool, bool) {
    // Without a source the move is neither kept nor recorded, so a test sees an unchanged list of
    // moves.
    if (source == nullptr) {
        return;
    }
    position = target;
    moves.push_back(target);
}

LinkTarget RecordingPane::TextPosition(bool) const {
    return source != nullptr ? position : LinkTarget();
}

MapView* RecordingPane::GetMapView() {
    // The view is kept once made, so later changes of mapHost do not affect it.
    if (!map && mapHost != nullptr) {
        map = std::make_unique<MapView>(*mapHost);
    }
    return map.get();
}

bool RecordingPane::ScrollText(int unit, bool forward) {
    scrolls.push_back(std::to_string(unit) + (forward ? "+" : "-"));
    return true;
}

DocumentPaneView* RecordingPaneContainer::AddPane(DocumentPaneView* after) {
    if (refusePanes) {
        return nullptr;
    }
    const auto at = std::find_if(panes.begin(), panes.end(),
                                 [&](const auto& pane) { return pane.get() == after; });
    auto pane = std::make_unique<RecordingPane>(this, app_);
    RecordingPane* made = pane.get();
    made->mapHost = mapHost;
    // The new pane goes right behind the given one. A null or unknown pane gives the end of the
    // list.
    panes.insert(at == panes.end() ? panes.end() : at + 1, std::move(pane));
    if (active == nullptr) {
        active = made;
    }
    return made;
}

void RecordingPaneContainer::RemovePane(DocumentPaneView* pane) {
    // No neighbour takes over: the active pane stays null until one is set or the next AddPane
    // fills the gap.
    if (active == pane) {
        active = nullptr;
    }
    std::erase_if(panes, [&](const auto& p) { return p.get() == pane; });
}

std::unique_ptr<PaneContainer> RecordingPaneFactory::MakeContainer(Widget& root) {
    auto made = std::make_unique<RecordingPaneContainer>(&root, root.App());
    // The settings are copied here, so changing them on the factory later does not reach this
    // container.
    made->refusePanes = refusePanes;
    made->mapHost = mapHost;
    container = made.get();
    return made;
}

HeadlessHost::HeadlessHost(QSize size)
    : screen(size), window(size), engine(std::make_unique<ReaderEngine>()) {
    // Cleared here and again in the destructor, so that messages do not carry over from one host
    // to the next.
    MessageLog::Reset();
    engine->Init();
    // The map host belongs to the engine, so it can be handed on only once the engine exists, and
    // before Start makes any panes.
    panes.mapHost = &engine->MapViewHost();
    scripts = std::make_unique<ScriptSequencer>(*engine, timers);
    selfTest = std::make_unique<SelfTestDriver>(*engine, *scripts);
    engine->SetScriptRunner(scripts.get());
    engine->SetSelfTestRunner(selfTest.get());
    engine->SetMenuHost(&menus);
    engine->SetMediaClipHost(&clips);
}

HeadlessHost::~HeadlessHost() {
    // The engine lets go of both runners before they are destroyed. The self-test driver goes
    // before the sequencer it was built on, and the engine last, while the view, window and shell
    // given to it still exist.
    engine->SetSelfTestRunner(nullptr);
    engine->SetScriptRunner(nullptr);
    selfTest.reset();
    scripts.reset();
    engine.reset();
    MessageLog::Reset();
}

bool HeadlessHost::Start() {
    // A null factory makes the engine use its own document panes.
    if (!engine->Startup(view, window, realPanes ? nullptr : &panes, &shell)) {
        return false;
    }
    engine->SetViewRect(0, 0, screen.width(), screen.height());
    return engine->BuildMainScreen();
}

std::vector<std::uint16_t> HeadlessHost::Pump() {
    for (const platform::ViewMessage& message : view.PumpMessages()) {
        if (message.kind == platform::ViewMessage::Kind::kRunDeferredCommand) {
            engine->Interpreter().RunDeferredCommand();
        } else if (message.kind == platform::ViewMessage::Kind::kQuit && !quit) {
            // Set before closing and never cleared here, so further quit messages do not close the
            // engine twice.
            quit = true;
            engine->CloseForExit();
        }
    }
    return view.Pump();
}

namespace {

std::optional<std::string> ReadHostFile(const std::string& path) {
    // Binary mode keeps the bytes as they are, without line-end translation. An empty file gives
    // an empty string, not nullopt.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

// The table is read from the host's file system, while the module is written to a device path. The
// error text is dropped, so a caller learns just that some step failed.
bool WriteSampleGenesis(HeadlessHost& host, std::string_view devicePath,
                        const std::string& tablePath) {
    const std::optional<std::string> table = ReadHostFile(tablePath);
    if (!table) {
        return false;
    }
    std::string error;
    const auto source = builder::ReadBibleSource(*table, error);
    if (!source) {
        return false;
    }
    builder::BibleBuilder bible;
    for (const builder::BibleVerse& verse : *source) {
        // Chapters 1 to 3 of book 1 are enough for tests and keep the module small.
        if (verse.book == 1 && verse.chapter <= 3) {
            bible.AddVerse(verse);
        }
    }
    const auto pdb = bible.Build(error);
    // This folder is fixed and not derived from devicePath.
    host.root.MakeFolder("My Documents/Bible");
    return pdb && pdb->Write(devicePath);
}

// Follows the same steps as WriteSampleGenesis, but the whole description goes into the module.
bool WriteSampleAtlas(HeadlessHost& host, std::string_view devicePath,
                      const std::string& descriptionPath) {
    const std::optional<std::string> text = ReadHostFile(descriptionPath);
    if (!text) {
        return false;
    }
    std::string error;
    const auto source = builder::ReadMapSource(*text, error);
    if (!source) {
        return false;
    }
    const auto pdb = builder::BuildMapModule(*source, error);
    host.root.MakeFolder("My Documents/Bible");
    return pdb && pdb->Write(devicePath);
}

}  // namespace kel
