// The program's panes until the engine's document pane is given to it: the toolkit's split
// container holding panes that show the name of the module they hold, or the words of their
// hint text, in the device's own font. They take the pen like any pane (a tap makes a pane
// active), but show no text view.
#pragma once

#include <memory>
#include <string>

#include "core/engine/pane_parts.h"
#include "toolkit/screen/split_container.h"

namespace kel::shell {

class PlainPane final : public PaneWidget, public DocumentPaneView {
public:
    explicit PlainPane(ToolkitApp& app);

    Widget& AsWidget() override { return *this; }
    void ShowPane(bool visible) override;
    void ShowSeparator(bool show) override { separator_ = show; }
    void SetBorderInset(int) override {}
    void ShowScrollBar(bool) override {}
    void ShowDocument(ModuleDocument* document) override;
    void ShowHintText(std::string_view markup) override;
    void ReloadPage() override { MarkDirty(true); }
    void ClearSelection() override {}

    PaneText* Text() override { return nullptr; }
    Widget* VerticalBar() override { return nullptr; }
    void SetScrollBarMode(int) override {}
    void SetScrollBarSide(int) override {}
    void DrawContent() override;

    const std::string& Shown() const { return text_; }

private:
    std::string text_;
    bool separator_ = false;
};

// The split container, its visible panes sharing its height evenly from the top in list order
// (the engine's pane layout, with the panes' own heights, comes with its document pane).
class EvenSplitContainer final : public SplitContainer {
public:
    using SplitContainer::SplitContainer;
    int Arrange() override;
};

class PlainPaneContainer final : public PaneContainer {
public:
    explicit PlainPaneContainer(ToolkitApp& app) : split_(app), app_(app) {}

    Widget& AsWidget() override { return split_; }
    DocumentPaneView* AddPane(DocumentPaneView* after) override;
    void RemovePane(DocumentPaneView* pane) override;
    DocumentPaneView* ActivePane() override;
    void SetActivePane(DocumentPaneView* pane) override;
    void SetScrollBarMode(int mode) override { split_.SetScrollBarMode(mode); }
    void SetScrollBarSide(int side) override { split_.SetScrollBarSide(side); }

private:
    EvenSplitContainer split_;
    ToolkitApp& app_;
};

class PlainPaneFactory final : public PaneContainerFactory {
public:
    std::unique_ptr<PaneContainer> MakeContainer(Widget& root) override {
        return std::make_unique<PlainPaneContainer>(root.App());
    }
};

}  // namespace kel::shell
