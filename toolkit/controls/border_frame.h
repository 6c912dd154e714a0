// BorderFrame: a frame drawn over a widget as its decoration, in the fore colour the widget sets
// for it (the colour table's black): frame-width nested lines, the outermost on the box's edges.
#pragma once

#include "toolkit/widgets/widget.h"

namespace kel {

class BorderFrame final : public WidgetDecoration {
public:
    // For i from 0 to the width - 1: the columns left + i and right - 1 - i from top to bottom,
    // and the rows top + i and bottom - i from left to right - 1.
    void Draw(GraphicsDevice& device, int left, int top, int right, int bottom) override;
    int GetWidth() const override { return width_; }
    void SetWidth(int width) { width_ = width; }

private:
    int width_ = 1;
};

}  // namespace kel
