// SplitPaneContainer: the engine's pane container over the split container that the host
// services make: it makes the engine's document panes in it, keeps the active one and hands the
// scroll-bar mode and side on. SplitPaneFactory gives the engine this container; it is what the
// programs use (tests may give the engine a recording one instead).
#pragma once

#include <memory>

#include "core/engine/pane_parts.h"

namespace kel {

class DocumentPane;
class ReaderEngine;
class SplitContainer;

class SplitPaneContainer final : public PaneContainer {
public:
    // The split container belongs to the host services and outlives this container.
    SplitPaneContainer(ReaderEngine& engine, SplitContainer& panes);

    Widget& AsWidget() override;
    // The new pane is hidden and has the engine among its listeners.
    DocumentPaneView* AddPane(DocumentPaneView* after) override;
    void RemovePane(DocumentPaneView* pane) override;
    DocumentPaneView* ActivePane() override;
    void SetActivePane(DocumentPaneView* pane) override;
    void SetScrollBarMode(int mode) override;
    void SetScrollBarSide(int side) override;

    SplitContainer& Panes() { return panes_; }

private:
    ReaderEngine& engine_;
    SplitContainer& panes_;
};

class SplitPaneFactory final : public PaneContainerFactory {
public:
    explicit SplitPaneFactory(ReaderEngine& engine) : engine_(engine) {}
    // Null when the host services made no split container.
    std::unique_ptr<PaneContainer> MakeContainer(Widget& root) override;

private:
    ReaderEngine& engine_;
};

}  // namespace kel
