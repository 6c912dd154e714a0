/*
 * Brings the engine's pieces up and down in a fixed order, fills the pane slots from the stored
 * options, and answers which pane, document or tab rule a caller means. Init makes buffers and
 * tables, Startup needs them and makes the host services and the pane container, BuildMainScreen
 * needs that container, and Shutdown undoes all three. The flags startupDone_ and mainScreenBuilt_
 * record how far this has got, and many methods return early on them. The slots hold plain
 * pointers to panes the container owns, so both must be changed together. Most lookups end in
 * CurrentPaneIndex, which turns the container's active pane into a slot number.
 */
#include "core/engine/reader_engine.h"

#include <algorithm>

#include "content/script/script_word_order.h"
#include "content/userdb/user_database_services.h"
#include "core/engine/document_search_engines.h"
#include "core/engine/engine_map_host.h"
#include "core/engine/engine_verse_chooser.h"
#include "core/engine/glimora_screens.h"
#include "core/engine/pane_display_values.h"
#include "core/engine/reader_shell.h"
#include "core/engine/split_pane_container.h"
#include "platform/code_page.h"
#include "platform/string_table.h"
#include "platform/view_window.h"
#include "store/file_enumerator.h"
#include "store/module_document.h"
#include "store/module_path_list.h"
#include "store/text_helpers.h"
#include "textview/cell_color_ranges.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/host/main_container.h"
#include "toolkit/screen/container_panel.h"
#include "toolkit/screen/document_list.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/media_bar_host.h"
#include "toolkit/screen/media_control_bar.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/tab_bar.h"
#include "toolkit/screen/toolbar_base.h"

namespace kel {
namespace {

// Owns the single engine. It stays null until Instance is called and is null again after
// DestroyInstance.
std::unique_ptr<ReaderEngine> gEngine;

// Length of each of the twelve daily-reading strings, which start as this many '0' characters.
constexpr std::size_t kDailyReadingDays = 200;
// The colour grid of the panes: text colour in column 0, background in column 1.
constexpr std::uint8_t kColorRows = 6;
constexpr std::uint8_t kColorColumns = 2;

// The hint texts of empty panes: the reference window (pane 2) and every other pane.
constexpr std::uint32_t kReferenceHintId = 52018;
constexpr std::uint32_t kLoadBibleHintId = 7998;
// Counted in UTF-16 units of the string table's text, before conversion. The built-in texts are
// not cut.
constexpr std::size_t kMaxHintText = 320;
constexpr std::string_view kReferenceHint =
    "<fc=000000><b>Please tap a word or note indicator,</b> this is a <fc=FF0000> reference "
    "window.<fc=000000> Notes and commentary will be displayed here with compatible Bibles.";
constexpr std::string_view kLoadBibleHint =
    "<fc=000000><b>To load a Bible:</b> tap this window, then Go to \"View\", \"Library\" to open "
    "the <fc=FF0000>Library<fc=000000> Currently no <fc=FF0000>Bible<fc=000000> is choosen for "
    "this window.<br><br>";

// Prefers the string table's text and falls back to the built-in English one when the entry is
// missing or empty, so a pane never gets a blank hint through an empty resource.
std::string HintFor(std::uint32_t id, std::string_view builtIn) {
    const std::optional<std::u16string_view> resource = platform::CurrentStringTable().Find(id);
    if (resource && !resource->empty()) {
        return platform::WideToChar(resource->substr(0, kMaxHintText));
    }
    return std::string(builtIn);
}

}  // namespace

// The initialisers pass the engine itself for seven roles, plus verseOwner_, buffers_ and hooks_.
// Members are built in the order the class declares them, not the order listed here, so those
// three must stay declared before services_, and services_ before notes_ and bookmarks_.
ReaderEngine::ReaderEngine()
    : services_{*this, *this, *this, *this, *this, *this, *this, verseOwner_, buffers_, hooks_},
      notes_(UserDatabaseServices::Of(services_)),
      bookmarks_(UserDatabaseServices::Of(services_)) {
    hooks_.searchEngines = &DocumentSearchEngines();
    hooks_.decoration = &decorator_;
    hooks_.wordOrder = ScriptAlphabetOrders();
    dailyReadings_.fill(std::string(kDailyReadingDays, '0'));
    ClearPaneSlots();
    app_.SetScreen(this);
    // Made now so that the settings file, read before Startup, reaches its buttons.
    toolbar_ = std::make_unique<ToolbarBase>(app_, *this, viewRelay_);
}

// Shutdown may already have run. A second pass finds startupDone_ false and only empties buffers
// that are empty by then.
ReaderEngine::~ReaderEngine() { Shutdown(); }

ReaderEngine& ReaderEngine::Instance() {
    if (!gEngine) {
        // The pointer is set before Init runs, so code reached from Init that asks for Instance
        // gets this same object instead of starting another.
        gEngine = std::make_unique<ReaderEngine>();
        // A failed Init shows up as Startup failing.
        gEngine->Init();
    }
    return *gEngine;
}

// reset clears the pointer before it deletes the object, so Instance called from code that runs
// during the destructor would build a second engine.
void ReaderEngine::DestroyInstance() { gEngine.reset(); }

// Sets three link and lock fields and leaves the rest of each slot alone. Slots 0 and 1 both lead
// and follow the verse lock, the others do neither. hyperTarget becomes 2, 3, 4, 5, 6, 1 for slots
// 0 to 5, a ring in which the last slot leads back to the first.
void ReaderEngine::ClearPaneSlots() {
    for (int i = 0; i < kPaneSlots; ++i) {
        PaneSlot& slot = slots_[static_cast<std::size_t>(i)];
        slot.verseLockLead = i < 2 ? 1 : 0;
        slot.verseLockFoll = i < 2 ? 1 : 0;
        slot.hyperTarget = i < kPaneSlots - 1 ? i + 2 : 1;
    }
}

// The colour table has to exist before the chooser settings, which are built on a reference to it.
bool ReaderEngine::Init() {
    scratchDocument_ = std::make_unique<ModuleDocument>(services_);
    colors_ = std::make_unique<ColorTable>();
    // Its colours are the table's; the settings file, read before Startup, fills it in.
    chooserSettings_ = std::make_unique<VerseChooserSettings>(*colors_, this);
    // Also serves as the sign that Init has run: Startup refuses to go on while this buffer is
    // empty. Shutdown empties it, so a new Startup needs Init first.
    tokenizerBuffer_.assign(kTokenizerBufferSize, '\0');
    for (std::size_t i = 0; i < scratch_.size(); ++i) {
        scratch_[i].assign(kScratchBufferSizes[i], '\0');
    }
    workBuffer_.assign(kWorkBufferSize, '\0');
    largeWorkBuffer_.assign(kLargeWorkBufferSize, '\0');
    return true;
}

bool ReaderEngine::Startup(platform::ViewWindow& view, WindowSurface& window,
                           PaneContainerFactory* panes, ReaderShell* shell) {
    // A repeated call succeeds without looking at its arguments; the view, window and factory of
    // the first successful call stay in use.
    if (startupDone_) {
        return true;
    }
    if (tokenizerBuffer_.empty()) {
        return false;
    }
    view_ = &view;
    shell_ = shell;
    if (panes == nullptr) {
        // The programs' panes: document panes in the host services' split container.
        ownPaneFactory_ = std::make_unique<SplitPaneFactory>(*this);
        panes = ownPaneFactory_.get();
    }
    paneFactory_ = panes;
    // Screens and a chooser that were set beforehand are kept. The engine's own are made only to
    // fill a gap, and the own... pointers then hold them while screens_ and verseChooser_ merely
    // refer to them.
    if (screens_ == nullptr) {
        ownScreens_ = std::make_unique<GlimoraScreens>(*this);
        screens_ = ownScreens_.get();
    }
    if (verseChooser_ == nullptr) {
        ownVerseChooser_ = std::make_unique<EngineVerseChooser>(*this, *chooserSettings_);
        verseChooser_ = ownVerseChooser_.get();
    }
    ModulePathList::Instance().ScanStorageCards();
    map_.SetDisplayDefaults(*colors_);
    // The menus the controls make (a bar's "More" menu) are shown by the shell's menu host.
    hostServices_ = std::make_unique<CeHostServices>(&window, app_, menuHost_);
    // On failure startupDone_ stays false, so a later call goes through start-up again and
    // Shutdown skips the teardown of the screen.
    if (!hostServices_->Initialize()) {
        return false;
    }
    // Set as soon as the host services run, because from here on Shutdown has something to take
    // down.
    startupDone_ = true;
    if (GraphicsDevice* device = app_.CurrentDevice()) {
        // AdjustMetric changes its values in place, hence the array of one. A negative result is
        // raised to 0 first, since -1 converted to an unsigned 16-bit height would become 65535.
        std::int16_t height[1] = {static_cast<std::int16_t>(tabBarHeight_)};
        device->AdjustMetric(height);
        tabBarHeight_ = static_cast<std::uint16_t>(std::max<std::int16_t>(height[0], 0));
        tabBarHeightCopy_ = tabBarHeight_;
    }
    // Has to precede the container, which is made inside *root_.
    MakeScreenWidgets();
    if (paneFactory_ != nullptr) {
        container_ = paneFactory_->MakeContainer(*root_);
        if (container_) {
            container_->AsWidget().SetDockSide(kDockFill);
        }
    }
    // Rules already in the list are kept; the built-in table is used only when there are none.
    if (tabRules_.empty()) {
        MakeTabRules();
    }
    UpdateTabBar(false);
    return true;
}

// Works in two passes over the companion table: one rule per row, then each row's alternative
// module is attached to a rule that covers the row's categories. Rows the table does not give are
// skipped.
void ReaderEngine::MakeTabRules() {
    for (std::size_t row = 0; row < kCompanionModuleRows; ++row) {
        const std::optional<CompanionModuleRow> entry = CompanionModuleTable(row);
        if (!entry) {
            continue;
        }
        auto rule = std::make_unique<DocumentRef>();
        rule->SetIncludeMask(entry->include);
        rule->SetExcludeMask(entry->exclude);
        rule->SetDefaultModule(entry->defaultModule);
        rule->SetTitle(entry->title);
        tabRules_.push_back(std::move(rule));
    }
    for (std::size_t row = 0; row < kCompanionModuleRows; ++row) {
        const std::optional<CompanionModuleRow> entry = CompanionModuleTable(row);
        if (!entry || entry->alternative.empty()) {
            continue;
        }
        // The first rule whose include mask holds every bit of the row's mask wins, which may be
        // an earlier, broader one. With rules of masks 3 and 2 in that order, the alternative of
        // the row with mask 2 goes to the rule with mask 3, as 3 & 2 is 2.
        const auto covering = std::find_if(tabRules_.begin(), tabRules_.end(), [&](const auto& rule) {
            return (rule->IncludeMask() & entry->include) == entry->include;
        });
        if (covering != tabRules_.end()) {
            (*covering)->AddAlternative(entry->alternative);
        }
    }
}

// SetBounds takes top, left, bottom, right, while SetArea takes x, y, width, height. For (0, 26,
// 240, 268) the root and the container get (26, 0, 294, 240). Parts not made yet are skipped, but
// the rectangle is stored in any case.
void ReaderEngine::SetViewRect(int x, int y, int width, int height) {
    StopAutoScroll();
    viewRect_ = ViewRect{x, y, width, height};
    if (root_) {
        root_->SetBounds(y, x, y + height, x + width, true);
    }
    if (container_) {
        container_->AsWidget().SetBounds(y, x, y + height, x + width, true);
    }
    if (panels_) {
        panels_->SetArea(x, y, width, height);
    }
}

bool ReaderEngine::BuildMainScreen() {
    if (mainScreenBuilt_) {
        return true;
    }
    if (!startupDone_ || !container_) {
        return false;
    }
    // BuildingFirstScreen reports this flag to the toolkit, so each way out below this line has to
    // clear it.
    buildingFirstScreen_ = true;
    Widget& panes = container_->AsWidget();
    // Both sides of the link are checked, the parent pointer and the child list, so that the
    // container is not added to the root twice.
    if (panes.GetParent() != root_.get() || !root_->HasChild(&panes)) {
        panes.SetParent(root_.get());
        root_->AddChild(&panes);
    }
    ArrangeScreen();
    BuildToolbarPanel();
    DocumentPaneView* first = container_->AddPane(nullptr);
    if (first == nullptr) {
        buildingFirstScreen_ = false;
        return false;
    }
    // Stays hidden until SetupUserOptions has given it its margin and shows it.
    first->ShowPane(false);
    first->ShowSeparator(false);
    slots_[0].pane = first;
    // Set before the steps below because OnNotify drops pane notices and LayoutPanes does nothing
    // until it is true.
    mainScreenBuilt_ = true;
    BuildDocumentList();
    SetupUserOptions();
    if (HasGlimoraContent() && options_.homeScreenShown == 0 && !FindHomeScreenFile().empty()) {
        ShowHomeScreen();
    }
    mainScreen_->Show();
    mainScreen_->FitToPanelStack();
    // The first arrangement ran before the tool bar's panel, the panes and the document list were
    // in place, so the screen is arranged again with them.
    ArrangeScreen();
    buildingFirstScreen_ = false;
    startupFileChecksOff_ = false;
    return true;
}

// Turns each pane's display texts into colours: row i of the table is pane i, with text in column
// 0 and background in column 1. The background is also kept in the slot, converted to the device's
// form. Before Init there is no table and nothing happens.
void ReaderEngine::ApplyPaneDisplayOptions() {
    if (!colors_) {
        return;
    }
    colors_->Resize(kColorRows, kColorColumns);
    for (int i = 0; i < kPaneSlots; ++i) {
        const PaneDisplayValues values =
            PaneDisplayValues::Parse(Slot(i).display, options_.fontQuality);
        const std::uint32_t back = StoredColorOf(values.backColor);
        colors_->SetColor(StoredColorOf(values.textColor), i, 0);
        colors_->SetColor(back, i, 1);
        Slot(i).backDisplayColor = ColorTable::ToDeviceColor(back);
    }
}

// Names shorter than two characters count as no file and are not looked up. The check goes through
// the look-up document, so no pane's document is touched.
bool ReaderEngine::FileExists(std::string_view name) {
    return name.size() >= 2 && LookupDocument().ModuleFileExists(name);
}

void ReaderEngine::SetupUserOptions() {
    // Map settings stored under another marker are discarded together with the saved map views,
    // and the current marker is set so that the next call leaves them alone.
    if (options_.mapAtlasCfgKey != kMapSettingsVersion) {
        options_.mapAtlasCfgKey = kMapSettingsVersion;
        map_.ResetNamedFields();
        for (PaneSlot& slot : slots_) {
            slot.mapView.fill(0);
        }
    }
    // Must come before the loops below, which use the count to index slots. A stored 0 becomes 1
    // and a stored 9 becomes 6.
    options_.currentVisibleWindows =
        std::clamp<std::uint16_t>(options_.currentVisibleWindows, 1, kPaneSlots);
    options_.maxVisibleWindows = std::clamp<std::uint16_t>(options_.maxVisibleWindows, 1, kPaneSlots);
    options_.borderInset = std::clamp(options_.borderInset, 1, 18);
    ApplyPaneDisplayOptions();

    for (int i = 0; i < kPaneSlots; ++i) {
        PaneSlot& slot = Slot(i);
        // A stored 0 in book, chapter or verse becomes 1, so 43:0:0 is kept as 43:1:1.
        // PrepareSettingsWrite copies the values back the other way.
        slot.savedVerse = {std::max<std::uint16_t>(slot.reference.Book(), 1),
                           std::max<std::uint16_t>(slot.reference.Chapter(), 1),
                           std::max<std::uint16_t>(slot.reference.Verse(), 1)};
        if (slot.pane == nullptr && i < options_.currentVisibleWindows && container_) {
            // Each new pane goes in after the one before it. Slot 0 must already have its pane, as
            // BuildMainScreen ensures; otherwise Slot(-1) would throw.
            slot.pane = container_->AddPane(Slot(i - 1).pane);
        }
        if (slot.pane != nullptr) {
            slot.pane->ShowSeparator(i != 0 && options_.showBorder >= 1);
            slot.pane->SetBorderInset(options_.borderInset);
            slot.pane->ShowPane(i < options_.currentVisibleWindows);
            if (i < options_.currentVisibleWindows) {
                slot.pane->ShowScrollBar(options_.showScrollBar >= 1);
            }
        }
    }
    ApplyAllPaneFonts();
    ApplyPaneColors(kAllVisiblePanes);

    PaneSlot& first = Slot(0);
    // Picks a document for the first pane when the home screen is wanted or the stored file is not
    // found. The tab rules' document is used only if the name is still shorter than two
    // characters, so a longer name whose file is absent is kept and the pane shows its hint.
    if (options_.alwaysStartWithHomeScreen != 0 || !FileExists(first.fileName)) {
        if (options_.alwaysStartWithHomeScreen != 0) {
            if (std::string home = FindHomeScreenFile(); !home.empty()) {
                first.fileName = home;
                first.startCategory = 8192;
            }
        }
        if (first.fileName.size() < 2) {
            const TabDocument start = ResolveTabDocument(*this);
            if (!start.name.empty()) {
                first.fileName = start.name;
                first.startCategory = static_cast<std::int32_t>(start.category);
            }
        }
    }

    for (int i = 0; i < options_.currentVisibleWindows; ++i) {
        PaneSlot& slot = Slot(i);
        if (FileExists(slot.fileName)) {
            OpenDocument(i, slot.fileName, 0, false);
        } else if (!(i == 1 && options_.splitWindowType != 0)) {
            // Slot 1 gets the reference-window text and other slots the one about loading a Bible;
            // with a split window type set, slot 1 gets none. The member is shared, so HintText
            // gives the last hint set.
            hintText_ = i == 1 ? HintFor(kReferenceHintId, kReferenceHint)
                               : HintFor(kLoadBibleHintId, kLoadBibleHint);
            if (slot.pane != nullptr) {
                slot.pane->ShowHintText(hintText_);
            }
        }
    }
    SetScrollBarMode(options_.showScrollBar, false);
    // Set only after the panes have been given their documents or hints, so the refresh posted
    // next finds them ready.
    refreshReady_ = true;
    PostRefresh();
}

// Takes things down from the outside in: panes first, then the documents they showed, then text
// sources, widgets and finally the host services. The slots' file names and saved verses are left
// as they are.
void ReaderEngine::Shutdown() {
    if (startupDone_) {
        StopAutoScroll();
        // Off the panel stack (closing a part file it opened) before the documents go.
        if (verseChooser_ == ownVerseChooser_.get()) {
            // Only the engine's own chooser is forgotten, since it is about to be deleted. One set
            // from outside stays in place.
            verseChooser_ = nullptr;
        }
        ownVerseChooser_.reset();
        if (container_) {
            for (PaneSlot& slot : slots_) {
                if (slot.pane != nullptr) {
                    // The container owns the pane, so the slot's pointer is cleared at once to
                    // keep Pane and FindPaneIndex from handing out a dead one.
                    container_->RemovePane(slot.pane);
                    slot.pane = nullptr;
                }
            }
        }
        for (PaneSlot& slot : slots_) {
            if (slot.document) {
                slot.document->Close();
                slot.document.reset();
            }
            slot.kind = kPaneNone;
        }
        for (const std::unique_ptr<HighlightsDatabase>& highlights : highlights_) {
            highlights->Close();
        }
        sources_ = {};
        // Widgets are freed while the host services still run, because those provide what the
        // widgets were made with.
        FreeScreenWidgets();
        hostServices_->Shutdown();
        hostServices_.reset();
        tabRules_.clear();
        startupDone_ = false;
        mainScreenBuilt_ = false;
    }
    // Outside the test above because Init makes these, so they have to go even when Startup never
    // succeeded.
    tokenizerBuffer_ = {};
    for (std::vector<char>& buffer : scratch_) {
        buffer = {};
    }
    workBuffer_ = {};
    largeWorkBuffer_ = {};
    scratchDocument_.reset();
}

// The settings are written first: PrepareSettingsWrite asks the host services' file list for
// categories, and after Shutdown that list is gone and each category would be stored as 0.
void ReaderEngine::CloseForExit() {
    if (main_.saveOnExit != 0) {
        interpreter_.SaveSettingsFile();
    }
    notes_.Close();
    bookmarks_.Close();
    Shutdown();
}

void ReaderEngine::PrepareSettingsWrite() {
    FileEnumerator* library = hostServices_ ? hostServices_->GetFileEnumerator() : nullptr;
    for (PaneSlot& slot : slots_) {
        // Stays 0 when there is no file list, the slot has no file or the list does not know the
        // name.
        slot.startCategory = 0;
        if (library != nullptr && !slot.fileName.empty()) {
            if (const std::optional<FileEntry> entry = library->LookupEntry(slot.fileName)) {
                slot.startCategory = static_cast<std::int32_t>(entry->flags);
            }
        }
        slot.reference.SetOwner(&verseOwner_);
        slot.reference.SetBook(slot.savedVerse[0]);
        slot.reference.SetChapter(slot.savedVerse[1]);
        slot.reference.SetVerse(slot.savedVerse[2]);
    }
    SaveMapViews();
}

// ---- Panes ---------------------------------------------------------------------------------

DocumentPaneView* ReaderEngine::Pane(int i) const {
    return i >= 0 && i < kPaneSlots ? slots_[static_cast<std::size_t>(i)].pane : nullptr;
}

int ReaderEngine::FindPaneIndex(const DocumentPaneView* pane) const {
    for (int i = 0; i < kPaneSlots; ++i) {
        // Empty slots hold null too, so without the null test a null argument would match the
        // first empty slot instead of giving -1.
        if (pane != nullptr && slots_[static_cast<std::size_t>(i)].pane == pane) {
            return i;
        }
    }
    return -1;
}

// Although const, this can change the container's active pane. With two panes visible and slot 4
// active, it activates slot 1 and returns 1. It returns 0 when there is no container or the active
// pane is in no slot, so the result can always index a slot.
int ReaderEngine::CurrentPaneIndex() const {
    if (!container_) {
        return 0;
    }
    const int slot = FindPaneIndex(container_->ActivePane());
    if (slot < 0) {
        return 0;
    }
    if (slot >= options_.currentVisibleWindows) {
        // A hidden pane cannot be current: the last visible one takes its place.
        const int last = options_.currentVisibleWindows - 1;
        if (DocumentPaneView* pane = Pane(last)) {
            container_->SetActivePane(pane);
        }
        return last;
    }
    return slot;
}

// Gives the container's active pane as it is, possibly a hidden one; the correction is made only
// in CurrentPaneIndex.
DocumentPaneView* ReaderEngine::CurrentPane() const {
    return container_ ? container_->ActivePane() : nullptr;
}

std::optional<int> ReaderEngine::ResolvePane(int pane) const {
    if (pane == -1) {
        return CurrentPaneIndex();
    }
    if (pane < 0 || pane >= kPaneSlots) {
        return std::nullopt;
    }
    return pane;
}

// A slot past the last visible pane means that last pane: with three visible, 5 selects slot 2. A
// negative slot leaves the active pane unchanged, yet the change handler still runs.
void ReaderEngine::SetCurrentPane(int slot) {
    const int visible = std::max<int>(options_.currentVisibleWindows, 1);
    if (DocumentPaneView* pane = Pane(std::min(slot, visible - 1)); pane != nullptr && container_) {
        container_->SetActivePane(pane);
    }
    OnCurrentPaneChanged();
}

// Unforced counts are first limited to MaxVisibleWindows. Whatever is then outside 1 to 6 becomes
// 1, not the nearest bound: with a maximum of 4, an unforced 7 gives 4 but a forced 7 gives 1.
void ReaderEngine::SetVisiblePaneCount(int count, bool forced) {
    if (!forced) {
        count = std::min<int>(count, options_.maxVisibleWindows);
    }
    if (count < 1 || count > kPaneSlots) {
        count = 1;
    }
    if (count != options_.currentVisibleWindows) {
        options_.currentVisibleWindows = static_cast<std::uint16_t>(count);
        LayoutPanes(true);
    }
}

void ReaderEngine::SetScrollBarMode(int mode, bool relayout) {
    options_.showScrollBar = mode;
    if (container_) {
        // Modes past the table's last row count as its last row.
        const int row = std::clamp(mode, 0, 4);
        if (row != 0) {
            // Splits the mode into a size and a side: modes 1 and 2 give sizes 1 and 2 with side
            // 1, modes 3 and 4 give sizes 1 and 2 with side 0. Mode 7 is treated as 4, though the
            // option keeps the 7.
            container_->SetScrollBarMode(row <= 2 ? row : row - 2);
            container_->SetScrollBarSide(row <= 2 ? 1 : 0);
        } else {
            container_->SetScrollBarMode(0);
        }
    }
    for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
        if (DocumentPaneView* pane = Slot(i).pane) {
            pane->ShowScrollBar(mode > 0);
        }
    }
    ArrangeScreen();
    if (root_) {
        ResizeScreen(root_->Right(), root_->Bottom(), relayout && mode != 0);
    }
}

void ReaderEngine::RedrawPanes() {
    if (!startupDone_ || !panels_) {
        return;
    }
    const GraphicsDevice* device = app_.CurrentDevice();
    bool scrolling = false;
    for (int i = 0; i < kPaneSlots; ++i) {
        scrolling = scrolling || (Pane(i) != nullptr && Pane(i)->IsAutoScrolling());
    }
    // With a back buffer and no pane scrolling by itself, the panel stack's redraw is enough.
    // Otherwise the visible panes are marked dirty first so that it paints them too.
    if (scrolling || device == nullptr || !device->HasBackBuffer()) {
        for (int i = 0; i < options_.currentVisibleWindows && i < kPaneSlots; ++i) {
            if (DocumentPaneView* pane = Pane(i)) {
                pane->AsWidget().MarkDirty(true);
            }
        }
    }
    panels_->Redraw();
}

Widget* ReaderEngine::Root() const { return root_.get(); }

// ---- Roles ---------------------------------------------------------------------------------

DocumentRef* ReaderEngine::FindTabForCategory(std::uint32_t category) {
    // The first matching rule wins, so the order of the rules matters. One shared include bit is
    // enough and one exclude bit rules it out: with include 6 and exclude 8, category 2 matches
    // and category 10 does not.
    for (const std::unique_ptr<DocumentRef>& rule : tabRules_) {
        if ((rule->IncludeMask() & category) != 0 && (rule->ExcludeMask() & category) == 0) {
            return rule.get();
        }
    }
    return nullptr;
}

ModuleDocument* ReaderEngine::CurrentDocument() { return PaneModuleDocument(-1); }

ModuleDocument* ReaderEngine::PaneModuleDocument(int pane) {
    const std::optional<int> index = ResolvePane(pane);
    // The kind decides, not the document pointer: a slot of kind kPaneNone yields null even if it
    // still holds a document.
    if (!index || Slot(*index).kind == kPaneNone) {
        return nullptr;
    }
    return Slot(*index).document.get();
}

ModuleDocument& ReaderEngine::LookupDocument() {
    // Made again on demand, so look-ups still work after Shutdown has dropped the document.
    // LookupQuiet only reads it and never creates one.
    if (!scratchDocument_) {
        scratchDocument_ = std::make_unique<ModuleDocument>(services_);
    }
    return *scratchDocument_;
}

bool ReaderEngine::LookupQuiet() const { return scratchDocument_ && scratchDocument_->IsQuiet(); }

int ReaderEngine::CurrentPaneKind() const {
    return slots_[static_cast<std::size_t>(CurrentPaneIndex())].kind;
}

std::vector<PaneFileCategory> ReaderEngine::PaneFileCategories() const {
    std::vector<PaneFileCategory> files;
    for (const PaneSlot& slot : slots_) {
        files.push_back(PaneFileCategory{slot.fileName, static_cast<std::uint32_t>(slot.startCategory)});
    }
    return files;
}

PanePlace ReaderEngine::PendingVerse() const {
    return PanePlace{pendingVerse_[0], pendingVerse_[1], pendingVerse_[2], 0};
}

// Returns 0 for notices it handled or dropped and 1 for the rest, including a position notice
// without data. For a position notice, data has to point to a PanePositionNotice, because the cast
// is unchecked.
std::int32_t ReaderEngine::OnNotify(std::uint16_t code, void* data) {
    if (!mainScreenBuilt_ || code == kIgnoredPaneNotice) {
        return 0;
    }
    if (code == kPanePositionChanged && data != nullptr) {
        const auto* notice = static_cast<const PanePositionNotice*>(data);
        OnPanePositionChanged(notice->pane, notice->position);
        return 0;
    }
    return 1;
}

}  // namespace kel
