// SplitContainer: the widget that holds the document panes, stacked from top to bottom: it owns
// them, keeps the active pane (the one commands go to), hands the scroll-bar side and mode to
// every pane, activates the pane under the pen, and when its box changes stacks the visible
// panes again with their heights scaled to the new size. Its children are its panes and only
// those. The host services make the one container at start-up; the engine docks it to fill the
// main container and adds, lays out and removes the panes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/screen/pane_widget.h"

namespace kel {

class SplitContainer : public Widget {
public:
    // The height of a pane added below the first, before the engine lays the panes out.
    static constexpr int kNewPaneHeight = 40;

    // Fore colour the colour table's black, back colour its white.
    explicit SplitContainer(ToolkitApp& app);
    // Deletes every pane.
    ~SplitContainer() override;

    // Takes the pane made for it: the first gets the container's whole height, a later one 40
    // pixels at the top, with the container's scroll-bar side and mode; it becomes the first
    // child, and the active pane when it is the only one. Null (the pane deleted) when it cannot
    // be listed; null for a null pane.
    PaneWidget* AddPane(std::unique_ptr<PaneWidget> pane);
    // Takes the pane out and deletes it; the active pane is none when it was that one.
    void RemovePane(PaneWidget* pane);
    PaneWidget* GetActivePane() const { return active_; }
    void SetActivePane(PaneWidget* pane) { active_ = pane; }
    // The first child; null without panes.
    PaneWidget* FirstPane() const;
    // The pane at a place of the child list; null past the end.
    PaneWidget* PaneAt(int index) const;
    int PaneCount() const { return static_cast<int>(panes_.size()); }
    // The pane whose colours the buttons and bars that use pane colours take: the active one, or
    // the first; null without panes.
    PaneWidget* ColorPane() const;

    // Every pane's, then kept for new panes.
    void SetScrollBarMode(int mode);
    void SetScrollBarSide(int side);
    int ScrollBarMode() const { return scrollBarMode_; }
    int ScrollBarSide() const { return scrollBarSide_; }

    // The visible panes in ascending order of their tops, by exchanging places in the child list;
    // invisible panes keep their places, equal tops their order.
    void SortPanesByTop();

    // A tap on another pane than the active one clears the active one's selection (unless it shows
    // a map) and draws it; the tapped pane becomes active and gets the pen. With no pane under the
    // pen the container's own double tap runs, at any distance from the last tap.
    bool PenDown(int x, int y) override;
    // Passed on to the active pane; 0 without one.
    std::int32_t Hook(std::uint32_t argument) override;
    // The visible panes stacked in list order, each scaled from its old height by the new bottom
    // over the bottom at the previous arrange (truncated toward zero; unscaled on the first
    // arrange and while that bottom is 0 or less), each starting on the row where the one before
    // it ends. Before a pane is placed, its text finds its page start and pictures again.
    int Arrange() override;

private:
    std::vector<std::unique_ptr<PaneWidget>> panes_;
    PaneWidget* active_ = nullptr;
    int scrollBarMode_ = 0;
    int scrollBarSide_ = PaneWidget::kBarRight;
    // The bottom at the previous arrange: what the next one scales from.
    int lastBottom_ = 0;
};

// The colour pane of the app's split container (made by its host services); null without one.
const Widget* PaneColorSource(const ToolkitApp& app);

}  // namespace kel
