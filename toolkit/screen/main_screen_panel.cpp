/*
 * Picks the command bar for the reading screen and decides by position whether a point belongs to
 * the panel or to a control lying on it. Both methods look up the screen through App() at each
 * call and cope with its absence; the hit test keeps no state between calls.
 */
#include "toolkit/screen/main_screen_panel.h"

#include "toolkit/host/host_services.h"
#include "toolkit/screen/command_bar_host.h"
#include "toolkit/screen/screen_host.h"
#include "toolkit/screen/split_container.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// The edges count as inside; a null or hidden widget holds no point.
bool Holds(const Widget* widget, int x, int y) {
    return widget != nullptr && widget->IsVisible() && widget->Left() <= x &&
           x <= widget->Right() && widget->Top() <= y && y <= widget->Bottom();
}

}  // namespace

void MainScreenPanel::UpdateCommandBar() {
    ScreenHost* screen = App().Screen();
    int mode = screen != nullptr ? screen->DocumentMode() : 0;
    if (!commandBarSet_ && mode == 0) {
        mode = 1;
    }
    // Set even when there is no command bar. The first call turns mode 0 into 1, later calls pass
    // 0 on.
    commandBarSet_ = true;
    if (CommandBarHost* bar = App().CommandBar()) {
        bar->SwitchCommandBar(mode);
    }
}

bool MainScreenPanel::HitTest(int x, int y) {
    if (const HostServices* services = App().Services()) {
        if (const SplitContainer* panes = services->GetSplitContainer()) {
            for (int i = 0; i < panes->PaneCount(); ++i) {
                PaneWidget* pane = panes->PaneAt(i);
                if (pane != nullptr && pane->IsVisible() && Holds(pane->VerticalBar(), x, y)) {
                    return false;
                }
            }
        }
    }
    ScreenHost* screen = App().Screen();
    if (screen == nullptr) {
        return true;
    }
    if (Holds(screen->MediaArea(), x, y)) {
        return false;
    }
    const Widget* toolbar = screen->ToolbarPanel();
    const Widget* main = screen->MainContainer();
    const Widget* tabs = screen->TabBarPanel();
    // The tool bar takes the point only while the main container holds it; otherwise its bounds do
    // not count.
    const bool inMain =
        toolbar != nullptr && main != nullptr &&
        (main->HasChild(toolbar) ||
         (tabs != nullptr && tabs->IsVisible() && main->HasChild(tabs) && tabs->HasChild(toolbar)));
    return !(inMain && Holds(toolbar, x, y));
}

}  // namespace kel
