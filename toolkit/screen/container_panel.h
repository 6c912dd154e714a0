// ContainerPanel: the panel that carries the tool bar: one content bar, and a small collapse
// button with which the user hides and shows it. The panel docks both parts, and turns the
// button's arrow, by the side of the screen it is docked to; it lays them out with a DockLayout of
// its own.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/controls/collapse_button.h"
#include "toolkit/screen/dock_layout.h"
#include "toolkit/widgets/notifier.h"
#include "toolkit/widgets/widget.h"

namespace kel {

class ButtonBar;

class ContainerPanel final : public Widget, public Listener {
public:
    // The collapse button's command, its width, and its thickness up to 96 dpi (doubled above).
    static constexpr std::uint32_t kCollapseCommand = 21231;
    static constexpr int kCollapseWidth = 16;
    static constexpr int kCollapseThickness = 4;
    static constexpr std::uint32_t kCollapseBack = ColorTable::DeviceColor(81, 118, 232);

    // No content and no button yet.
    ContainerPanel(Widget* parent, ToolkitApp& app);
    // Deletes the button; the content belongs to its maker (and may go first).
    ~ContainerPanel() override;

    // The first call makes the collapse button. The content replaces the one before, and the
    // panel ends collapsed.
    void SetContent(ButtonBar* content);
    ButtonBar* GetContent() const { return content_; }
    // Collapsing takes the content out of the panel and hides its buttons; expanding puts it back
    // and lays its buttons out again. With redraw the screen is laid out and drawn at once.
    void SetCollapsed(bool collapse, bool redraw);
    // The panel ends expanded whenever the button is not shown.
    void ShowCollapseButton(bool show, bool redraw);
    bool IsCollapsed() const;
    bool IsCollapseButtonShown() const;
    CollapseButton* GetCollapseButton() const { return button_.get(); }

    // Docks the parts for the side and turns the arrow.
    void SetDockSide(int side) override;
    // The collapse button's command toggles the panel.
    std::int32_t OnNotify(std::uint16_t code, void* data) override;

protected:
    // Content that goes is content no more.
    void OnDescendantDestroyed(Widget& gone) override;

private:
    // The parts docked for the panel's side, and the arrow for the state.
    void DockParts();

    DockLayout dock_;
    ButtonBar* content_ = nullptr;
    std::unique_ptr<CollapseButton> button_;
};

}  // namespace kel
