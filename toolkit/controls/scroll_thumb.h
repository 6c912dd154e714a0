// ScrollThumb: the track of the drawn scroll bar and the thumb that slides in it. Its whole box is
// the track; the thumb is the part from offset to offset + length along the bar. Dragging the
// thumb moves it (and, with live tracking, reports each new position); a tap on the track before
// or after it pages the bar, again on every tick while the pen is held, until the thumb reaches
// the pen (the repeat pauses, and goes on when the pen moves on).
#pragma once

#include <cstdint>

#include "toolkit/controls/button_control.h"

namespace kel {

class ScrollThumb final : public ButtonControl {
public:
    // The states of a page repeat.
    static constexpr int kRepeatOff = 0;
    static constexpr int kRepeating = 1;
    static constexpr int kRepeatPaused = 2;
    // No event code.
    static constexpr int kNoCode = -1;

    explicit ScrollThumb(ToolkitApp& app);

    void SetRange(int range) { range_ = range; }
    int GetRange() const { return range_; }
    // Places the thumb (with valid bounds).
    void SetPosition(int position);
    // The position set, or once the pen has moved the thumb, the position its offset stands for
    // (range x offset / free track); 0 when the track has no free length.
    int GetPosition();
    void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
    bool IsHorizontal() const { return horizontal_; }
    void SetPageOnTap(bool on) { pageOnTap_ = on; }
    bool IsPageOnTap() const { return pageOnTap_; }
    bool IsDragging() const { return dragging_; }
    void SetThumbColor(std::uint32_t colour) { thumbColour_ = colour; }
    std::uint32_t GetThumbColor() const { return thumbColour_; }
    void SetEventCodes(std::uint16_t dragEnd, std::uint16_t pageBack, std::uint16_t pageForward,
                       int live);
    int Offset() const { return offset_; }
    int Length() const { return length_; }
    int ForwardPaging() const { return forwardPaging_; }
    int BackPaging() const { return backPaging_; }

    int GetNaturalHeight() override { return 0; }
    // Sizes and places the thumb.
    int Arrange() override;
    bool OnPenDown(int x, int y) override;
    bool OnPenMove(int x, int y) override;
    bool OnPenUp(int x, int y) override;
    bool TrackPen(int x, int y) override;
    void OnTick() override;
    void CancelPress() override;
    void PenLeave(int x, int y) override;
    void DrawContent() override;

private:
    int TrackStart() const { return horizontal_ ? Left() : Top(); }
    int Extent() const { return horizontal_ ? Right() - Left() : Bottom() - Top(); }
    int Free() const { return Extent() - length_; }
    // The pen's coordinate along the bar.
    int Along(int x, int y) const { return horizontal_ ? x : y; }
    void PlaceFromPosition();
    void Broadcast(int code);
    void RedrawThumb();

    int offset_ = 0;
    int length_;
    bool dragging_ = false;
    int range_ = 0;
    int position_ = 0;
    // The pen moved the thumb since the position was last set.
    bool moved_ = false;
    std::uint16_t dragEndCode_;
    std::uint16_t pageBackCode_;
    std::uint16_t pageForwardCode_;
    int liveCode_ = kNoCode;
    int grabY_ = 0;
    int grabX_ = 0;
    int lastX_ = -1;
    int lastY_ = -1;
    bool horizontal_ = false;
    bool pageOnTap_ = true;
    std::uint32_t thumbColour_ = 0;
    int forwardPaging_ = kRepeatOff;
    int backPaging_ = kRepeatOff;
    bool tickBusy_ = false;
};

}  // namespace kel
