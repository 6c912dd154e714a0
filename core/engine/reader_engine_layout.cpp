// Pane layout and the screen furniture around the panes: stacking the visible panes, the pane
// count, maximising, the current pane, border and separator, the screen size, and the tab bar.
#include <algorithm>

#include "core/engine/engine_map_host.h"
#include "core/engine/reader_engine.h"
#include "store/module_document.h"
#include "toolkit/drawing/gdi_graphics_device.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/main_container.h"
#include "toolkit/screen/container_panel.h"
#include "toolkit/screen/document_list.h"
#include "toolkit/screen/panel_stack.h"
#include "toolkit/screen/tab_bar.h"

namespace kel {
namespace {

constexpr int kMinBorderInset = 1;
constexpr int kMaxBorderInset = 18;

}  // namespace

// Divides the container's height among the visible panes from top to bottom, or gives all of it to
// the current pane when maximised. Nothing happens until the main screen and its container exist.
void ReaderEngine::LayoutPanes(bool redraw) {
    if (!mainScreenBuilt_ || !container_) {
        return;
    }
    // Stays set until the end of the layout. An early return added below would have to clear it.
    layingOut_ = true;
    Widget& box = container_->AsWidget();
    // The clamp keeps the count within the slots and above zero, which the division below depends
    // on.
    const int count = std::clamp<int>(options_.currentVisibleWindows, 1, kPaneSlots);
    const bool thirds = options_.windowTwoAlwaysThirdSize != 0 && count == 2 && !maximised_;
    int unit = maximised_ ? box.Height() : box.Height() / count;
    if (thirds) {
        // With a height of 300 the unit is 200: the first pane gets two thirds, and the second,
        // being the last, gets the remaining 100.
        unit = box.Height() / 3 * 2;
    }
    const int current = CurrentPaneIndex();
    for (int i = 0; i < kPaneSlots; ++i) {
        PaneSlot& slot = Slot(i);
        // Runs for hidden slots as well, so a named file is loaded even before its pane comes into
        // view. Each part of the saved verse is raised to at least 1, so 0, 0, 0 becomes 1, 1, 1.
        if (!slot.document && FileExists(slot.fileName)) {
            slot.savedVerse = {std::max<std::uint16_t>(slot.reference.Book(), 1),
                               std::max<std::uint16_t>(slot.reference.Chapter(), 1),
                               std::max<std::uint16_t>(slot.reference.Verse(), 1)};
            OpenDocument(i, slot.fileName, 0, false);
        }
        const bool visible = maximised_ ? i == current : i < count;
        if (!visible) {
            if (slot.pane != nullptr) {
                slot.pane->ShowPane(false);
            }
            continue;
        }
        const int top = maximised_ ? box.Top() : box.Top() + i * unit;
        // For three panes in a box from 0 to 301 the unit is 100. The panes run from 0 to 99, 100
        // to 199 and 200 to 301, so the last one takes up the remainder of the division.
        int bottom = std::min(top + unit, static_cast<int>(box.Bottom()));
        if (maximised_ || i == count - 1) {
            bottom = box.Bottom();
        } else if (bottom < box.Bottom()) {
            // One pixel between a pane and the next.
            --bottom;
        }
        // The slot is read again after EnsurePaneObject, which may have just given it its view. A
        // slot that gets none is passed over and leaves its strip empty.
        DocumentPaneView* pane = EnsurePaneObject(i) ? Slot(i).pane : nullptr;
        if (pane == nullptr) {
            continue;
        }
        // A pane coming into view reads its page at its place.
        pane->AsWidget().SetBounds(top, box.Left(), bottom, box.Right(), true);
        pane->ShowPane(true);
    }
    if (redraw) {
        box.MarkDirty(true);
        if (root_) {
            root_->MarkDirty(true);
        }
        RedrawPanes();
        PostRefresh();
    }
    layingOut_ = false;
    ClearSkipLinkMarks();
}

// Sets the size of the root and the panel stack and then places the panes. Before startup is done,
// or without a root, the call is dropped.
void ReaderEngine::ResizeScreen(int width, int height, bool relayout) {
    if (!startupDone_ || !root_) {
        return;
    }
    StopAutoScroll();
    // A width of 0 stands for the present right edge of the pane area.
    if (width == 0) {
        width = PaneAreaRight();
    }
    if (panels_) {
        panels_->SetArea(0, 0, width, height);
    }
    // SetBounds takes top, left, bottom, right, so height comes before width here, unlike in
    // SetArea above.
    root_->SetBounds(0, 0, height, width, true);
    ArrangeScreen();
    // Comes last because it divides the container's box as it stands after the screen has been
    // arranged.
    LayoutPanes(relayout);
}

// A direction of 1 or more adds a pane, anything lower takes one away, and the count wraps at both
// ends. With a maximum of 3, going up from 3 gives 1 and going down from 1 gives 3.
void ReaderEngine::ChangeVisiblePaneCount(int direction) {
    const int count = options_.currentVisibleWindows;
    if (count == 1 && maximised_ && CurrentPaneIndex() == 0) {
        // A screen module fills the one pane: the count stays.
        return;
    }
    // While a pane is maximised the call only returns to the normal layout; the count changes on
    // the next call.
    if (maximised_) {
        ToggleMaximizedPane();
        return;
    }
    StopAutoScroll();
    const int most = std::clamp<int>(options_.maxVisibleWindows, 1, kPaneSlots);
    // The clamped maximum is written back, so the stored option is in range from here on.
    options_.maxVisibleWindows = static_cast<std::uint16_t>(most);
    int next = direction < 1 ? count - 1 : count + 1;
    if (next < 1) {
        next = most;
    } else if (next > most) {
        next = 1;
    }
    // With a maximum of 1 the count wraps to itself and no layout is needed, but the tab bar is
    // still updated.
    if (next != count) {
        options_.currentVisibleWindows = static_cast<std::uint16_t>(next);
        LayoutPanes(true);
    }
    OnCurrentPaneChanged();
    UpdateTabBar(true);
}

void ReaderEngine::ToggleMaximizedPane() {
    // Flipped before the layout, because LayoutPanes reads it to decide which panes to show.
    maximised_ = !maximised_;
    StopAutoScroll();
    const int current = CurrentPaneIndex();
    for (int i = 0; i < kPaneSlots; ++i) {
        if (DocumentPaneView* pane = Pane(i)) {
            pane->SetMaximized(maximised_ && i == current);
        }
    }
    LayoutPanes(true);
}

// Goes round the visible panes: with two visible, pane 1 is followed by pane 0.
void ReaderEngine::ActivateNextPane() {
    const int next = CurrentPaneIndex() + 1;
    SetCurrentPane(next >= options_.currentVisibleWindows ? 0 : next);
}

void ReaderEngine::OnCurrentPaneChanged() {
    const int current = CurrentPaneIndex();
    // Compares with the pane seen last time, so callers may call this freely; the refresh and the
    // tab selection happen only after a real change.
    if (current == lastCurrentPane_) {
        return;
    }
    lastCurrentPane_ = current;
    PostRefresh();
    if (documentList_) {
        documentList_->SelectTabForFile();
    }
    if (tabBar_ && tabsShown_ && bottomPanel_ && bottomPanel_->HasChild(tabBar_.get())) {
        tabBar_->MarkDirty(true);
        tabBar_->RedrawNow(true);
    }
}

int ReaderEngine::PaneAreaRight() const {
    return container_ ? container_->AsWidget().Left() + container_->AsWidget().Width() : 0;
}

// Choosing type 0 also sets the count to two panes. Setting the type already in use does nothing,
// so it does not bring the count back to two.
void ReaderEngine::SetSplitWindowType(int type) {
    if (type == options_.splitWindowType) {
        return;
    }
    options_.splitWindowType = type;
    if (type == 0) {
        SetVisiblePaneCount(2, false);
    }
}

void ReaderEngine::SetShowBorder(int value) {
    // Only the low byte is kept, so 256 is stored as 0 and turns the separators off.
    options_.showBorder = value & 0xFF;
    // Starts at 1: pane 0 is the topmost in the layout and gets no separator here.
    for (int i = 1; i < kPaneSlots; ++i) {
        if (DocumentPaneView* pane = Pane(i)) {
            pane->ShowSeparator(options_.showBorder >= 1);
        }
    }
}

// Values outside 1 to 18 are moved to the nearer end: 0 becomes 1 and 40 becomes 18. The stored
// option and the panes get the same clamped value.
void ReaderEngine::SetBorderInset(int value) {
    options_.borderInset = std::clamp(value, kMinBorderInset, kMaxBorderInset);
    for (int i = 0; i < kPaneSlots; ++i) {
        if (DocumentPaneView* pane = Pane(i)) {
            pane->SetBorderInset(options_.borderInset);
        }
    }
}

void ReaderEngine::ShowToolbarCollapseButton(bool show) {
    if (toolbarPanel_) {
        toolbarPanel_->ShowCollapseButton(show, true);
    }
}

void ReaderEngine::CancelPanelPress() {
    if (panels_) {
        panels_->CancelPress();
    }
}

// Builds the device on first use and keeps it until DropAutoScrollDevice. Before startup is done
// the result is null.
GraphicsDevice* ReaderEngine::AutoScrollDevice() {
    if (!autoScrollDevice_ && startupDone_) {
        // A device of its own surface: flushing it never reaches the screen.
        GraphicsDevice* screen = app_.CurrentDevice();
        // The surface is made first because the device gets a bare pointer to it. The current
        // device read above is set again afterwards, so making this one does not redirect other
        // drawing.
        autoScrollSurface_ = std::make_unique<ImageWindowSurface>(QSize(1, 1));
        autoScrollDevice_ = std::make_unique<GdiGraphicsDevice>(autoScrollSurface_.get(), app_);
        app_.SetCurrentDevice(screen);
    }
    return autoScrollDevice_.get();
}

void ReaderEngine::DropAutoScrollDevice() {
    GraphicsDevice* screen = app_.CurrentDevice();
    // Compared before the reset, while the pointer is still valid. If the dropped device was the
    // current one it must not be set again, as it no longer exists.
    const bool dropsCurrent = screen == autoScrollDevice_.get();
    // The device goes before the surface it points to.
    autoScrollDevice_.reset();
    autoScrollSurface_.reset();
    if (!dropsCurrent) {
        app_.SetCurrentDevice(screen);
    }
}

// ---- The tab bar -------------------------------------------------------------------------------

void ReaderEngine::SetUseTabs(int value) {
    // The option keeps the number as given, while tabsShown_ only records whether it is nonzero.
    options_.useTabs = static_cast<std::uint16_t>(value);
    tabsShown_ = value != 0;
    UpdateTabBar(true);
}

void ReaderEngine::ToggleTabs() {
    if (!HasGlimoraContent()) {
        ShowMessage(0, "Tabs are only supported with the Glimora Mobile Product.",
                    "Unsupported Feature ");
        return;
    }
    // Unlike SetUseTabs, this stores exactly 1 or 0 in the option.
    tabsShown_ = !tabsShown_;
    options_.useTabs = tabsShown_ ? 1 : 0;
    UpdateTabBar(true);
}

// Brings the bottom panel into line with tabsShown_: the bar is added or removed and its height
// given or taken away. Repeated calls with the same state do not add or remove it twice.
void ReaderEngine::UpdateTabBar(bool relayout) {
    if (!tabBar_ || !bottomPanel_) {
        return;
    }
    if (root_) {
        const bool inPanel = bottomPanel_->HasChild(tabBar_.get());
        if (tabsShown_ && !inPanel) {
            tabBar_->SetVisible(true, 0);
            tabBar_->SetParent(bottomPanel_.get());
            bottomPanel_->AddChild(tabBar_.get());
            tabBarHeight_ = tabBarHeightCopy_;
        } else if (!tabsShown_) {
            if (inPanel) {
                tabBar_->SetVisible(false, 0);
                bottomPanel_->RemoveChild(tabBar_.get());
            }
            // The test protects the saved height. Hiding a bar of 24 saves 24 and sets 0; a second
            // call without the test would save that 0, and the bar would come back without height.
            if (tabBarHeight_ > 0) {
                tabBarHeightCopy_ = tabBarHeight_;
                tabBarHeight_ = 0;
            }
        }
    }
    if (relayout && documentList_) {
        documentList_->SelectTabForFile();
        if (root_) {
            // The root starts at 0, 0, so its right and bottom edges are its width and height.
            // Laying out again at the same size lets the panes use the changed space.
            ResizeScreen(root_->Right(), root_->Bottom(), true);
        }
        if (tabsShown_) {
            tabBar_->MarkDirty(true);
            tabBar_->RedrawNow(true);
        }
    }
}

}  // namespace kel
