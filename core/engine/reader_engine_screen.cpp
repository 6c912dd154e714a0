// The widgets of the reading screen around the panes: the panel stack and the main screen, the
// bottom panel and the secondary tool bar in its collapsible panel; and what those controls ask
// of the engine (its ScreenHost and ToolbarHost).
#include <algorithm>

#include "core/engine/reader_engine.h"
#include "store/module_document.h"
#include "toolkit/controls/button_bar.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/main_container.h"
#include "toolkit/screen/container_panel.h"
#include "toolkit/screen/document_list.h"
#include "toolkit/screen/tab_bar.h"
#include "toolkit/screen/main_screen_panel.h"
#include "toolkit/screen/media_bar_host.h"
#include "toolkit/screen/media_control_bar.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/toolbar_base.h"

namespace kel {

// Builds only the outer frame: mainScreen_ holds root_, and root_ fills it through the shared dock
// layout. This has to run before the bottom panel, tool bar or tab bar are made, because
// CreateBottomPanel and BuildDocumentList return without doing anything while root_ is null. The
// widgets are linked by plain pointers; the engine's own members keep the ownership.
void ReaderEngine::MakeScreenWidgets() {
    root_ = std::make_unique<kel::MainContainer>(nullptr, app_);
    panels_ = std::make_unique<PanelStack>(app_);
    mainScreen_ = std::make_unique<MainScreenPanel>(app_);
    mainScreen_->SetLayoutDelegate(&dockLayout_);
    root_->SetLayoutDelegate(&dockLayout_);
    root_->SetDockSide(kDockFill);
    root_->SetParent(mainScreen_.get());
    mainScreen_->AddChild(root_.get());
}

void ReaderEngine::FreeScreenWidgets() {
    // The parts before what holds them: the tool bar's panel lets go of the bar, the bar goes
    // before the bottom panel and the root, the root before the screen panel and the stack.
    if (tabBar_ && tabListener_) {
        // The listener is destroyed before the bar below, so it is unregistered while both still
        // exist; otherwise the bar would be left with a pointer to a freed listener.
        tabBar_->RemoveListener(tabListener_.get());
    }
    // A plain pointer into the object that documentList_ owns, so it is cleared before that object
    // goes.
    documentListView_ = nullptr;
    documentList_.reset();
    tabListener_.reset();
    tabBar_.reset();
    toolbarPanel_.reset();
    toolbar_.reset();
    autoScrollDevice_.reset();
    autoScrollSurface_.reset();
    mediaBar_.reset();
    mediaHost_.reset();
    mediaPanel_.reset();
    bottomPanel_.reset();
    container_.reset();
    root_.reset();
    mainScreen_.reset();
    panels_.reset();
}

// Called by both BuildToolbarPanel and BuildDocumentList; whichever runs first makes the panel and
// the later call returns at once. Without root_ the panel stays null, which callers have to allow
// for.
void ReaderEngine::CreateBottomPanel() {
    if (bottomPanel_ || !root_) {
        return;
    }
    bottomPanel_ = std::make_unique<Widget>(root_.get(), app_);
    bottomPanel_->SetLayoutDelegate(&dockLayout_);
    bottomPanel_->SetDockSide(kDockBottom);
    bottomPanel_->SetBackColor(colors_ ? colors_->LightGrey() : 0);
    root_->AddChild(bottomPanel_.get());
}

void ReaderEngine::BuildToolbarPanel() {
    CreateBottomPanel();
    if (!toolbar_ || !bottomPanel_) {
        return;
    }
    toolbarPanel_ = std::make_unique<ContainerPanel>(bottomPanel_.get(), app_);
    // The bar exists only after CreateBar, so GetBar and the settings on it come after this call.
    toolbar_->CreateBar();
    toolbar_->Rebuild();
    ButtonBar* bar = toolbar_->GetBar();
    bar->SetPreferredHeight(ToolbarBase::IconHeight() + 2);
    bar->SetDockSide(kDockBottom);
    bar->SetBorderWidth(0);
    bar->SetBackColor(colors_ ? colors_->LightGrey() : ToolbarBase::kButtonBack);
    toolbarPanel_->SetContent(bar);
    // Needs the panel and its bar in place, since PlaceToolbar returns early without them. It also
    // replaces the bottom dock side set on the bar above with the tool bar's own side.
    PlaceToolbar(toolbar_->GetDockSide());
    toolbarPanel_->SetCollapsed(toolbarCollapsed_, false);
    toolbarPanel_->ShowCollapseButton(toolbar_->GetShowCollapseButton(), false);
    if (toolbarPanel_->GetParent() == nullptr) {
        // Disabled: neither the stored state nor a hidden collapse button opens it again.
        toolbarPanel_->SetCollapsed(true, false);
    }
}

// Moves the tool bar's panel by detaching it and then attaching it to the parent that suits the
// side. For example, kDockLeft puts it under root_ with a vertical bar, kDockBottom puts it under
// bottomPanel_ with a horizontal one, and a value that is none of the four sides leaves it without
// a parent.
void ReaderEngine::PlaceToolbar(int side) {
    ButtonBar* bar = toolbar_ ? toolbar_->GetBar() : nullptr;
    if (bar == nullptr || !toolbarPanel_ || !root_ || !bottomPanel_) {
        return;
    }
    // Detaching first keeps the panel out of two child lists when it moves between bottomPanel_
    // and root_.
    if (Widget* holder = toolbarPanel_->GetParent()) {
        holder->RemoveChild(toolbarPanel_.get());
        toolbarPanel_->SetParent(nullptr);
    }
    Widget* parent = nullptr;
    if (side == kDockTop || side == kDockLeft || side == kDockRight) {
        parent = root_.get();
    } else if (side == kDockBottom) {
        parent = bottomPanel_.get();
    }
    if (parent != nullptr) {
        bar->SetVertical(side == kDockLeft || side == kDockRight);
        bar->SetDockSide(side);
        toolbarPanel_->SetDockSide(side);
        toolbarPanel_->SetParent(parent);
        parent->AddChild(toolbarPanel_.get());
    } else {
        // A disabled tool bar stays collapsed, out of the screen.
        toolbarPanel_->SetCollapsed(true, false);
    }
    // Both possible parents lie within root_, so marking root_ covers the place the panel left as
    // well as the one it went to.
    root_->SetLayoutNeeded(true);
    root_->MarkDirty(true);
}

Widget* ReaderEngine::MainContainer() { return root_.get(); }

Widget* ReaderEngine::ToolbarPanel() { return toolbarPanel_.get(); }

// Hands out the panel that holds the tab bar, not the bar itself, and null until the tab bar is
// made, even if the tool bar has already created that panel.
Widget* ReaderEngine::TabBarPanel() { return tabBar_ ? bottomPanel_.get() : nullptr; }

void ReaderEngine::ArrangeScreen() {
    if (root_) {
        root_->Layout();
        root_->Arrange();
    }
}

void ReaderEngine::LayoutPanes() {
    // The widgets are arranged first, so the overload that lays out the panes runs with them in
    // their new places. Its argument is false while the first screen is still being built.
    ArrangeScreen();
    LayoutPanes(!buildingFirstScreen_);
}

void ReaderEngine::RefreshToolbarLabels() {
    if (toolbar_) {
        toolbar_->RefreshLabels();
    }
}

LocationText ReaderEngine::CurrentLocation() { return GetLocationText(); }

int ReaderEngine::DocumentMode() { return GetDocumentMode(); }

std::string ReaderEngine::DocumentTitle() { return GetDocumentTitle(); }

void ReaderEngine::CloseMainWindow() {
    PostViewMessage(platform::ViewMessage{platform::ViewMessage::Kind::kQuit, 0, 0, 0});
}

}  // namespace kel

namespace kel {

// ---- The document list and its tab bar -----------------------------------------------------

const DocumentRef* ReaderEngine::TabRule(int index) {
    // With three tabs, 0 to 2 are accepted, while -1 and 3 give null. The returned object stays
    // owned by tabRules_.
    if (index < 0 || index >= TabCount()) {
        return nullptr;
    }
    return tabRules_[static_cast<std::size_t>(index)].get();
}

bool ReaderEngine::CurrentPaneAboveTabs() {
    // True for the last visible pane: with three visible panes, that is index 2.
    return CurrentPaneIndex() == options_.currentVisibleWindows - 1;
}

void ReaderEngine::OpenCategoryTab(std::uint32_t mask) {
    DocumentRef* rule = FindTabForCategory(mask);
    // A category without a tab is passed over silently, whereas a tab whose file can't be resolved
    // tells the user.
    if (rule == nullptr) {
        return;
    }
    const std::string file = rule->ResolveFile();
    if (file.empty()) {
        ShowMessage(0, "Could not find a file for the selected category.", "No file");
        return;
    }
    OpenFileKeepingVerse(file);
}

void ReaderEngine::OpenFileKeepingVerse(std::string_view file) {
    OpenFileKeepingVerse(file, true, -1, false, false);
}

// glimoraState_ caches the answer: 0 is not tested yet, 1 is tested and not found, 2 is found. The
// modules are looked for only while it is 0, so one installed later isn't noticed until the state
// returns to 0.
bool ReaderEngine::HasGlimoraContent() {
    if (glimoraState_ == 0) {
        TestGlimoraContent();
    }
    return glimoraState_ == 2;
}

void ReaderEngine::TestGlimoraContent() {
    // Set before the search so that a negative result is remembered too, also when there is no
    // scratch document to ask. Either module alone is enough for 2.
    glimoraState_ = 1;
    for (const std::string_view module : {"Glim_ScreenIntroA", "Glim_FullComm"}) {
        if (scratchDocument_ && scratchDocument_->ModuleFileExists(module)) {
            glimoraState_ = 2;
            return;
        }
    }
}

void ReaderEngine::BuildDocumentList() {
    if (tabBar_ || !root_ || !HasGlimoraContent()) {
        return;
    }
    tabsShown_ = options_.useTabs != 0;
    CreateBottomPanel();
    tabBar_ = std::make_unique<TabBar>(bottomPanel_.get(), app_, this);
    tabBar_->SetBorderWidth(1);
    tabBar_->SetBorderMode(ButtonBar::kFrameBorder);
    tabBar_->SetBackColor(colors_ ? colors_->LightGrey() : ToolbarBase::kButtonBack);
    tabBar_->SetBorderColor(0);
    tabListener_ = std::make_unique<DocumentTabListener>(*this, documentListView_);
    tabBar_->AddListener(tabListener_.get());
    const int width = container_ ? container_->AsWidget().Width() : viewRect_.width;
    documentList_ = std::make_unique<DocumentList>(app_, *tabBar_, width, *this, *this);
    documentListView_ = documentList_.get();

    // With a tallest button of 30 the height is 32. A tabBarHeight_ of 20 is then raised to 32 and
    // one of 40 is kept. A height of 0 stays 0, and the copy is raised in its place.
    const auto height = static_cast<std::uint16_t>(tabBar_->TallestButton() + 2);
    if (tabBarHeight_ >= 1 && tabBarHeight_ < height) {
        tabBarHeight_ = height;
    }
    if (tabBarHeight_ == 0 && tabBarHeightCopy_ < height) {
        tabBarHeightCopy_ = height;
    }
    tabBar_->SetPreferredHeight(height);
    tabBar_->SetDockSide(kDockTop);
    tabBar_->SetVisible(false, 0);
    // With tabs switched off the bar still exists, but hidden and outside the bottom panel's
    // children, so it takes no part in that panel's layout.
    if (tabsShown_) {
        tabBar_->SetVisible(true, 0);
        bottomPanel_->AddChild(tabBar_.get());
    }
}

}  // namespace kel
