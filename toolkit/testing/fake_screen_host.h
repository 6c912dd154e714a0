// The engine's screen and the shell's command bar for tests: what they answer is set by the test,
// and every call that changes something is written down, in order, in a log (which the test may
// share with its own recorders).
#pragma once

#include <string>
#include <vector>

#include "toolkit/screen/command_bar_host.h"
#include "toolkit/screen/screen_host.h"

namespace kel {

class FakeScreenHost final : public ScreenHost, public CommandBarHost {
public:
    explicit FakeScreenHost(std::vector<std::string>& log) : log_(log) {}

    Widget* MainContainer() override { return mainContainer; }
    PanelStack* Panels() override { return panels; }
    bool BuildingFirstScreen() const override { return buildingFirstScreen; }
    void LayoutPanes() override { log_.emplace_back("LayoutPanes"); }
    void RedrawPanes() override { log_.emplace_back("RedrawPanes"); }
    void RedrawPanesOverHint() override { log_.emplace_back("RedrawPanesOverHint"); }
    void RefreshToolbarLabels() override { log_.emplace_back("RefreshToolbarLabels"); }
    LocationText CurrentLocation() override { return location; }
    int DocumentMode() override { return documentMode; }
    std::string MapWidthText() override { return mapWidth; }
    Widget* MediaArea() override { return mediaArea; }
    Widget* ToolbarPanel() override { return toolbarPanel; }
    Widget* TabBarPanel() override { return tabBarPanel; }

    void ClearCommandBar() override { log_.emplace_back("ClearCommandBar"); }
    void SwitchCommandBar(int mode) override {
        log_.push_back("SwitchCommandBar " + std::to_string(mode));
    }

    Widget* mainContainer = nullptr;
    PanelStack* panels = nullptr;
    bool buildingFirstScreen = false;
    LocationText location;
    int documentMode = 1;
    std::string mapWidth;
    Widget* mediaArea = nullptr;
    Widget* toolbarPanel = nullptr;
    Widget* tabBarPanel = nullptr;

private:
    std::vector<std::string>& log_;
};

}  // namespace kel
