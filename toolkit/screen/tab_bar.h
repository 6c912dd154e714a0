// TabBar: the row of document tabs under the panes: a ButtonBar of tab buttons drawn as one framed
// strip with a separator after each tab and, while the current pane is the one above it, a gap in
// the top edge over the selected tab. One tab is selected (it shows the pane colours and cannot be
// tapped again); the tabs' events go to the bar's own listeners (the engine's DocumentTabListener):
// 21, 22, 23 (held) and 24 with the tab, and kTabChosen with a tab that was tapped.
#pragma once

#include <cstdint>
#include <string_view>

#include "toolkit/controls/button_bar.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/widgets/notifier.h"

namespace kel {

class DocumentTabHost;
class TabBar;

// A tab other than the selected one was tapped (or took the action key); the tab's command is
// its category mask, all 32 bits of it.
inline constexpr std::uint16_t kTabChosen = 2298;

// A tab: a caption button whose tap goes to its tab bar with the whole 32-bit mask, rather than
// as a 16-bit command that could be taken for a button event.
class TabButton final : public CaptionButton {
public:
    TabButton(ToolkitApp& app, std::string_view caption, std::uint32_t mask, int width);

    void SetTabBar(TabBar* bar) { bar_ = bar; }
    bool OnPenUp(int x, int y) override;
    bool HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) override;

private:
    TabBar* bar_ = nullptr;
};

class TabBar final : public ButtonBar {
public:
    // No overflow handling, spacing 1. Without a host the top edge is always closed.
    TabBar(Widget* parent, ToolkitApp& app, DocumentTabHost* host);
    ~TabBar() override;

    void AddListener(Listener* listener) { notifier_.AddListener(listener); }
    void RemoveListener(Listener* listener) { notifier_.RemoveListener(listener); }
    // The old tab is enabled again without pane colours; the new one (null: none) takes them and
    // is disabled.
    void SelectTab(ButtonControl* tab);
    ButtonControl* GetSelectedTab() const { return selected_; }
    // A tab was tapped: unless it is the selected one, it is selected and its listeners hear it.
    void OnTabChosen(TabButton& tab);
    // Straight to the window: the border alone, or the whole bar.
    void RedrawTabs(bool borderOnly);

    // The tab bar hears the button's events.
    void AddButton(ButtonControl* button) override;
    void DrawBorder(GraphicsDevice& device) override;
    bool PenDown(int x, int y) override;
    bool PenUp(int x, int y) override;
    bool PenMove(int x, int y) override;
    bool TapAndHold(int x1, int y1, int x2, int y2) override;
    void PenLeave(int x, int y) override;

private:
    class TabListener final : public Listener {
    public:
        explicit TabListener(TabBar& bar) : bar_(bar) {}
        std::int32_t OnNotify(std::uint16_t code, void* data) override;

    private:
        TabBar& bar_;
    };

    bool IsOwnTab(const void* data) const;

    TabListener listener_{*this};
    Notifier notifier_;
    DocumentTabHost* host_;
    ButtonControl* selected_ = nullptr;
    bool holdSeen_ = false;
};

}  // namespace kel
