/*
 * Draws a labelled check box and flips checked_ when a pen stroke that went down on it comes up
 * again. The pen handlers keep two states, the press in press_ and whether the pen has strayed in
 * penOutside_, and DrawContent shows grey only when the first holds and the second does not. Each
 * handler changes its state before it calls RedrawNow, since the drawing reads both.
 */
#include "toolkit/controls/check_box_control.h"

#include <array>

#include "platform/system_info.h"
#include "store/color_table.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

constexpr int kBaseDpi = 96;

struct TickLine {
    int x1;
    int y1;
    int x2;
    int y2;
};

// The tick, from the box's top left, two pixels thick: up to 96 dpi, and above.
constexpr std::array<TickLine, 4> kTick = {
    {{2, 6, 4, 8}, {2, 7, 4, 9}, {4, 8, 10, 2}, {4, 9, 10, 3}}};
// The first and third lines are exact doubles of the small tick's. The other two lie one pixel
// below them rather than two, so the stroke keeps its thickness.
constexpr std::array<TickLine, 4> kLargeTick = {
    {{4, 12, 8, 16}, {4, 13, 8, 17}, {8, 16, 20, 4}, {8, 17, 20, 5}}};

}  // namespace

CheckBoxControl::CheckBoxControl(Widget* parent, ToolkitApp& app)
    : Widget(parent, app), notifier_(app) {
    // Every tap toggles: a quick second tap is no double tap that the box would let go by.
    SetDoubleTapEnabled(false);
}

void CheckBoxControl::DrawContent() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    const bool large = platform::GetScreenDpi() > kBaseDpi;
    const int s = kBoxSide * (large ? 2 : 1);
    const int m = kBoxMargin * (large ? 2 : 1);
    const int x0 = Left() + m;
    const int x1 = Left() + s;
    // Centred in the widget's height: a height of 20 and a side of 12 put the box 4 below the top.
    const int y0 = Top() + (Height() - s) / 2;
    const int y1 = y0 + s;
    ColorTable& colours = App().Colors();
    // The grey goes down before the outline and the tick, which it would otherwise cover.
    if (press_.Pressed(App().PenStroke()) && !penOutside_) {
        device->SetForeColor(colours.Grey());
        device->FillRect(x0, y0, x1, y1);
    }
    device->SetForeColor(colours.Black());
    device->SetTextColor(colours.Black());
    device->SetBackColor(colours.White());
    device->DrawLine(x0, y0, x1, y0);
    device->DrawLine(x1, y0, x1, y1);
    device->DrawLine(x1, y1, x0, y1);
    device->DrawLine(x0, y1, x0, y0);
    if (checked_) {
        for (const TickLine& line : large ? kLargeTick : kTick) {
            device->DrawLine(x0 + line.x1, y0 + line.y1, x0 + line.x2, y0 + line.y2);
        }
    }
    device->DrawText(x1 + kLabelGap, Top(), label_, kDeviceTextPlain, textSize_, false, false,
                     false);
}

bool CheckBoxControl::OnPenDown(int /*x*/, int /*y*/) {
    press_.Down(App().PenStroke());
    penOutside_ = false;
    RedrawNow(true);
    return true;
}

bool CheckBoxControl::OnPenMove(int /*x*/, int /*y*/) {
    // No coordinates are tested: any move delivered here counts as the pen being back over the
    // box. Only the first one after a leave redraws.
    if (penOutside_) {
        penOutside_ = false;
        RedrawNow(true);
    }
    return true;
}

void CheckBoxControl::PenLeave(int x, int y) {
    penOutside_ = true;
    RedrawNow(true);
    Widget::PenLeave(x, y);
}

bool CheckBoxControl::OnPenUp(int /*x*/, int /*y*/) {
    const bool toggled = press_.Up(App().PenStroke());
    if (toggled) {
        checked_ = !checked_;
    }
    RedrawNow(true);
    // Listeners are told after the flip and the redraw, so one that asks IsChecked gets the new
    // value.
    if (toggled) {
        notifier_.Broadcast(kCheckBoxToggled, this);
    }
    return true;
}

void CheckBoxControl::CancelPress() {
    Widget::CancelPress();
    // The check mark stays as it was, and the redraw takes away the grey of the abandoned press.
    press_.Cancel();
    RedrawNow(true);
}

}  // namespace kel
