// StepButton: an arrow button of the drawn scroll bar. It sends its command at pen down and again
// on every timer tick while it is held (never on release), and draws an arrow pointing back (up or
// left) or forward (down or right), with a small mark in a vertical bar that tells the line (L),
// page (S) and entry (V) pairs apart.
#pragma once

#include <cstdint>

#include "toolkit/controls/button_control.h"

namespace kel {

// The step ids: which arrow and which mark a button draws.
inline constexpr int kStepLineBack = 200;
inline constexpr int kStepPageBack = 201;
inline constexpr int kStepEntryBack = 202;
inline constexpr int kStepLineForward = 203;
inline constexpr int kStepPageForward = 204;
inline constexpr int kStepEntryForward = 205;

class StepButton final : public ButtonControl {
public:
    // Width 10 and height 20 (40 above 96 dpi); no hint; frame width 1.
    StepButton(ToolkitApp& app, std::uint32_t command);

    void SetStepId(int id) { stepId_ = id; }
    int GetStepId() const { return stepId_; }
    void SetShowMark(bool show) { showMark_ = show; }
    bool GetShowMark() const { return showMark_; }
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    bool IsHorizontal() const { return horizontal_; }
    int RepeatCount() const { return repeatCount_; }

    // Its height.
    int GetNaturalHeight() override { return GetHeight(); }
    // The press, then the command at once, also on a disabled button.
    bool OnPenDown(int x, int y) override;
    // While pressed, the command again every repeatEvery ticks.
    void OnTick() override;
    void DrawContent() override;

private:
    bool IsBack() const { return stepId_ <= kStepEntryBack; }
    void DrawMark(int y, int s, int p);

    int stepId_ = kStepLineBack;
    int repeatCount_ = 0;
    bool repeatBusy_ = false;
    int repeatEvery_ = 1;
    bool horizontal_ = false;
    bool showMark_ = true;
};

}  // namespace kel
