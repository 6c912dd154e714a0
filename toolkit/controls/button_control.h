// ButtonControl: the toolkit's push button. It reports its press through its notifier (21 down,
// 23 held, 24 left after a press, 25 a press called off) and sends its command on release; it
// shows its hint when held, can take its colours from the active document pane, and can be
// latched (pressed, it shows the filled pressed face rather than the pressed edge). It carries the
// two keys a ButtonBar orders its buttons by. The variants draw other faces: ImageButton,
// CaptionButton, CollapseButton, ReferenceButton, SpacerButton.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "store/color_table.h"
#include "toolkit/controls/press_tracker.h"
#include "toolkit/widgets/notifier.h"
#include "toolkit/widgets/widget.h"

namespace kel {

// The events a button broadcasts, with the button as data (the command is the fourth).
inline constexpr std::uint16_t kButtonPressed = 21;
inline constexpr std::uint16_t kButtonHeld = 23;
inline constexpr std::uint16_t kButtonLeft = 24;
inline constexpr std::uint16_t kButtonCancelled = 25;

// The sort groups of a button bar: the start group, the filling button, the end group.
inline constexpr int kGroupStart = 0;
inline constexpr int kGroupFill = 1;
inline constexpr int kGroupEnd = 2;

class ButtonControl : public Widget {
public:
    static constexpr std::size_t kMaxHint = 31;
    // The pressed face and its edges.
    static constexpr std::uint32_t kPressedFace = ColorTable::DeviceColor(100, 100, 100);
    // The hint: bold 12-pixel text, 17 pixels below (or above) the button, kept 3 pixels inside
    // the parent's right edge once it would come within 6 of it.
    static constexpr int kHintSize = 12;
    static constexpr int kHintOffset = 17;
    static constexpr int kHintRightGap = 3;
    static constexpr int kHintRightReach = 6;

    // Sort keys: group 0, index 1. No parent until a bar or panel adds it; no double taps, and
    // the box is not filled before drawing (the button draws its whole face).
    ButtonControl(ToolkitApp& app, std::string_view hint, std::uint32_t command, int width);
    ButtonControl(ToolkitApp& app, std::string_view hint, std::uint32_t command, int width,
                  int group, int index);

    // The operations the button adds, in their order.
    // At most kMaxHint characters; empty clears it.
    virtual void SetHint(std::string_view hint);
    virtual bool IsHintShown() const { return hintShown_; }
    virtual void SetEnabled(bool enabled) { enabled_ = enabled; }
    virtual void SetUsePaneColors(bool use) { usePaneColors_ = use; }
    // The height the face needs; 0 in the base.
    virtual int GetNaturalHeight() { return 0; }
    // Frame-width nested one-pixel rectangles, from the outside in, in the colour table's black.
    virtual void DrawFrame();
    // A bar moving the key focus left or right skips the buttons that answer true.
    virtual bool IsFocusSkipped() const { return false; }
    // The pressed edge: left and top in mid grey, bottom and right in white.
    virtual void DrawPressedEdge();
    // From inside the frame to the box's far corner, in dark grey.
    virtual void FillPressedFace();
    // The listener hears the button's events (the one added last first).
    virtual void AddListener(Listener* listener) { notifier_.AddListener(listener); }

    void RemoveListener(Listener* listener) { notifier_.RemoveListener(listener); }
    // Broadcasts the command (its low 16 bits) with the button as data, as a release on it does.
    void SendCommand();

    const std::string& GetHint() const { return hint_; }
    std::uint32_t GetCommand() const { return command_; }
    void SetCommand(std::uint32_t command) { command_ = command; }
    // The width and height a bar gives the button (height 0: its natural height).
    int GetWidth() const { return width_; }
    void SetWidth(int width);
    int GetHeight() const { return height_; }
    void SetHeight(int height);
    // The height a bar's column gives it: its height, or its natural height while that is 0.
    int LayoutHeight();
    int GetSortIndex() const { return sortIndex_; }
    void SetSortIndex(int index);
    int GetSortGroup() const { return sortGroup_; }
    void SetSortGroup(int group);
    void SetSortKeys(int group, int index);
    bool IsEnabled() const { return enabled_; }
    int GetBorderWidth() const { return frameWidth_; }
    void SetBorderWidth(int width) { frameWidth_ = width; }
    bool UsesPaneColors() const { return usePaneColors_; }
    void SetLatched(bool latched) { latched_ = latched; }
    bool IsLatched() const { return latched_; }
    void SetSendOnRelease(bool send) { sendOnRelease_ = send; }
    bool GetSendOnRelease() const { return sendOnRelease_; }
    void SetReportHoldEnd(bool report) { reportHoldEnd_ = report; }
    bool GetReportHoldEnd() const { return reportHoldEnd_; }
    // Whether the pen holds the button pressed now.
    bool IsPressed() const;

    // With pane colours, the colours of the split container's active pane (or of its first).
    std::uint32_t GetForeColor() const override;
    std::uint32_t GetBackColor() const override;
    // The box in the back colour, then the frame.
    void DrawContent() override;
    bool OnPenDown(int x, int y) override;
    bool OnPenUp(int x, int y) override;
    bool OnPenMove(int x, int y) override;
    // Shows the hint straight on the window (when it has one and the button is enabled), then
    // broadcasts 23, also on a disabled button.
    bool OnTapAndHold(int x1, int y1, int x2, int y2) override;
    void PenLeave(int x, int y) override;
    void CancelPress() override;
    // The action key sends the command (when sent on release) and is handled.
    bool HandleFocusEvent(int code, int argument1, Widget* argument2, bool redraw) override;

protected:
    void Broadcast(std::uint16_t code);
    // Fills the inclusive box in the colour; the device's fore colour is put back after.
    void FillBox(std::uint32_t colour, int x1, int y1, int x2, int y2);

private:
    void ShowHint();

    Notifier notifier_;
    std::string hint_;
    std::uint32_t command_;
    int width_;
    int height_ = 0;
    int sortIndex_ = 1;
    int sortGroup_ = kGroupStart;
    PressTracker press_;
    bool hintShown_ = false;
    bool enabled_ = true;
    int frameWidth_ = 0;
    bool usePaneColors_ = true;
    bool latched_ = false;
    bool sendOnRelease_ = true;
    bool reportHoldEnd_ = false;
};

}  // namespace kel
