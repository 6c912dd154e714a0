/*
 * Sends a button's command when the pen goes down, repeats it from timer ticks while the press
 * lasts, and paints the arrow with its mark. OnPenDown and OnTick share the repeat count, which
 * each press starts afresh. Painting takes the direction and the mark from the step id, and drops
 * either shape when the box is too small for it.
 */
#include "toolkit/controls/step_button.h"

#include "store/color_table.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

constexpr int kWidth = 10;
constexpr int kHeight = 20;

}  // namespace

StepButton::StepButton(ToolkitApp& app, std::uint32_t command)
    : ButtonControl(app, {}, command, kWidth) {
    SetHeight(kHeight * DpiScale());
    // The command already goes out at pen down, so a release that sent it too would step once
    // more.
    SetSendOnRelease(false);
    SetBorderWidth(1);
}

bool StepButton::OnPenDown(int x, int y) {
    ButtonControl::OnPenDown(x, y);
    repeatCount_ = 0;
    SendCommand();
    return true;
}

void StepButton::OnTick() {
    if (!IsPressed()) {
        return;
    }
    // The count also advances on a tick that arrives during a repeat; only the sending is held
    // back.
    ++repeatCount_;
    if (repeatCount_ % repeatEvery_ == 0 && !repeatBusy_) {
        // A listener that scrolls may draw and tick again: one repeat at a time.
        repeatBusy_ = true;
        SendCommand();
        repeatBusy_ = false;
    }
}

void StepButton::DrawContent() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    ColorTable& colours = App().Colors();
    const bool pressed = IsPressed();
    if (pressed) {
        FillPressedFace();
    } else {
        FillBox(GetBackColor(), Left(), Top(), Right(), Bottom());
    }
    DrawFrame();

    const int scale = DpiScale();
    const int s = 4 * scale;
    const int p = 3 * scale;
    const int w = Right() - Left();
    const int h = Bottom() - Top();
    const bool back = IsBack();
    // At scale 1, s is 4, so the mark needs a box at least 9 wide and 15 high.
    const bool mark = h >= 15 && w > s + 4 && showMark_ && !horizontal_;
    device->SetForeColor(pressed ? colours.White() : colours.Black());
    if (!horizontal_) {
        const int base = w - 4;
        const int depth = (base + 1) / 2;
        if (h >= (w - 4) / 2 + 2) {
            const int x0 = Left() + 2;
            int y0 = Top() + (h - depth) / 2;
            if (mark && h < 18) {
                // Room for the mark: the arrow moves away from it.
                y0 = back ? Top() + 2 * (h - depth) / 3 : Top() + (h - depth) / 3;
            }
            // Each row is two pixels shorter than the one before: a width of 10 gives base 6 and
            // depth 3, so lengths 6, 4, 2, 0. Pointing back, the longest row is the lowest.
            for (int i = 0; i <= depth; ++i) {
                const int y = back ? y0 + depth - i : y0 + i;
                device->DrawLine(x0 + i, y, x0 + i + base - 2 * i, y);
            }
        }
    } else {
        const int base = h - 4;
        const int depth = (base + 1) / 2;
        if (w >= (h - 4) / 2 + 2) {
            const int x0 = Left() + (w - depth) / 2;
            const int y0 = Top() + 2;
            for (int i = 0; i <= depth; ++i) {
                const int x = back ? x0 + depth - i : x0 + i;
                device->DrawLine(x, y0 + i, x, y0 + i + base - 2 * i);
            }
        }
    }
    if (mark) {
        DrawMark(back ? Top() + 2 : Bottom() - s - 2, s, p);
    }
    device->SetForeColor(colours.Black());
}

// Uses the device unchecked, so it may be called only after DrawContent has found one.
void StepButton::DrawMark(int y, int s, int p) {
    GraphicsDevice& device = *Device();
    switch (stepId_) {
        case kStepLineBack:
        case kStepLineForward: {
            const int x = Right() - p - 2;
            device.DrawLine(x, y, x, y + s);
            device.DrawLine(x, y + s, x + p, y + s);
            break;
        }
        case kStepPageBack:
        case kStepPageForward: {
            const int x = Right() - s - 2;
            const int middle = y + s / 2;
            device.DrawLine(x, y, x + s, y);
            device.DrawLine(x, y, x, middle);
            device.DrawLine(x, middle, x + s, middle);
            device.DrawLine(x + s, middle, x + s, y + s);
            device.DrawLine(x, y + s, x + s, y + s);
            break;
        }
        // The two entry ids land here, as would an id outside the six.
        default: {
            const int x = Right() - s - 2;
            device.DrawLine(x, y, x + s / 2, y + s);
            device.DrawLine(x + s, y, x + s / 2, y + s);
            break;
        }
    }
}

}  // namespace kel
