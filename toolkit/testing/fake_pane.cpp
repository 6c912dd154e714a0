/*
 * Keeps the last scroll bar mode and side for direct checks and appends each call to the caller's
 * log, so panes that share one log show their common order.
 */
#include "toolkit/testing/fake_pane.h"

#include <utility>

namespace kel {

FakePane::FakePane(ToolkitApp& app, std::string name, std::vector<std::string>& log)
    : PaneWidget(nullptr, app), name_(std::move(name)), log_(log) {}

void FakePane::SetScrollBarMode(int mode) {
    scrollBarMode = mode;
    Log("mode " + std::to_string(mode));
}

void FakePane::SetScrollBarSide(int side) {
    scrollBarSide = side;
    Log("side " + std::to_string(side));
}

bool FakePane::OnPenDown(int x, int y) {
    Log("down " + std::to_string(x) + "," + std::to_string(y));
    return handlesPen;
}

void FakePane::Draw(ToolkitApp& app) {
    // Logged first, so whatever the base logs while drawing follows it.
    Log("draw");
    PaneWidget::Draw(app);
}

}  // namespace kel
