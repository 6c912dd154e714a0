// CollapseButton: a button whose face is a filled triangle pointing up, down, left or right (the
// container panel's button that hides and shows the tool bar).
#pragma once

#include "toolkit/controls/button_control.h"

namespace kel {

// The ways the triangle points.
inline constexpr int kArrowUp = 1;
inline constexpr int kArrowDown = 2;
inline constexpr int kArrowLeft = 3;
inline constexpr int kArrowRight = 4;

class CollapseButton final : public ButtonControl {
public:
    // No hint; pointing up.
    CollapseButton(ToolkitApp& app, std::uint32_t command, int width);

    void SetDirection(int direction);
    int GetDirection() const { return direction_; }

    // The face (filled when pressed), then the triangle in the fore colour, one line a row (up,
    // down) or column (left, right) from its point at the box's edge: the i-th line is 2i + 1
    // pixels long.
    void DrawContent() override;

private:
    int direction_ = kArrowUp;
};

}  // namespace kel
