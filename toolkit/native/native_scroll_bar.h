// NativeScrollBar: the toolkit's scroll bar as a window of the platform (a vertical QScrollBar)
// over the widget's box, with two optional step buttons ("^" and "v") above and below it. It talks
// to the engine directly: line and page steps, a released thumb and the step buttons move the
// pane it belongs to. The windows exist only while the bar is visible. The panes use the drawn
// ScrollBarControl; this one is for a shell that wants the platform's own.
#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/controls/scroll_bar_widget.h"

class QPushButton;
class QScrollBar;
class QWidget;

namespace kel {

class ScrollHost;

class NativeScrollBar final : public ScrollBarWidget {
public:
    // The window ids: each bar takes three from a process-wide counter that starts here (the bar,
    // its up and its down button).
    static constexpr int kFirstId = 7307;
    // The steps of the buttons.
    static constexpr int kStepUp = 1004;
    static constexpr int kStepDown = 1005;
    // The reflected scroll notifications it acts on.
    static constexpr int kLineUp = 0;
    static constexpr int kLineDown = 1;
    static constexpr int kPageUp = 2;
    static constexpr int kPageDown = 3;
    static constexpr int kThumbReleased = 4;
    // The buttons' height: 14, or 32 on a screen above 96 dpi.
    static constexpr int kThickness = 14;
    static constexpr int kThicknessHigh = 32;

    // For the pane of the slot; the windows go into the host window (null: none are made).
    NativeScrollBar(ToolkitApp& app, ScrollHost& engine, QWidget* window, int pane);
    ~NativeScrollBar() override;

    // A range below 1 is 0.
    void SetRange(int maximum) override;
    int GetRange() override { return range_; }
    // The window's position (also kept).
    int GetPosition() override;
    // Only within 0..range.
    void SetPosition(int value) override;
    void SetShown(bool shown) override;
    void ShowStepButtons(bool show) override;

    // Showing makes the windows in the box, hiding (also when hidden) destroys them.
    int OnVisibilityChanged(bool visible, int argument) override;
    void DrawContent() override;
    int Arrange() override;

    int ControlId() const { return controlId_; }
    int Pane() const { return pane_; }
    // The pane a window id of the counter was made for, as a pane made each bar once in turn.
    static int PaneOfId(int id) { return (id - kFirstId) / 3; }
    // The buttons' height: the cached value, 14 without a window (not cached), else by the
    // window's vertical dpi.
    int Thickness();
    bool HasWindow() const { return bar_ != nullptr; }
    bool HasButtons() const { return up_ != nullptr; }

    // The platform's notifications: a scroll action (the codes above) and a step button clicked.
    void OnScroll(int code, int position);
    void OnStepClicked(int stepCode);

private:
    // Lays the windows out in the box and shows them (the bar's window exists).
    void Place();
    void ShowWindows();
    void MakeCurrentPane();
    void CreateButtons();
    void DestroyButtons();
    void DestroyWindows();

    ScrollHost& engine_;
    QWidget* window_;
    int pane_;
    int controlId_;
    QScrollBar* bar_ = nullptr;
    QPushButton* up_ = nullptr;
    QPushButton* down_ = nullptr;
    int position_ = 0;
    int range_ = 0;
    bool showStepButtons_ = false;
    int thickness_ = -1;
};

}  // namespace kel
