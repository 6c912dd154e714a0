// The engine's side of a scroll bar for tests: each step, scroll, pane change and focus, written
// down in order ("back 5", "scroll 42", "pane 0", "focus"); the current pane is set by the test.
#pragma once

#include <string>
#include <vector>

#include "toolkit/controls/scroll_host.h"

namespace kel {

class RecordingScrollHost final : public ScrollHost {
public:
    void StepBackward(int kind) override { calls.push_back("back " + std::to_string(kind)); }
    void StepForward(int kind) override { calls.push_back("forward " + std::to_string(kind)); }
    void ScrollToPosition(int position) override {
        calls.push_back("scroll " + std::to_string(position));
    }
    int CurrentPaneIndex() override { return currentPane; }
    void SetCurrentPane(int slot) override {
        calls.push_back("pane " + std::to_string(slot));
        currentPane = slot;
    }
    void FocusView() override { calls.emplace_back("focus"); }

    std::vector<std::string> calls;
    int currentPane = 0;
};

}  // namespace kel
