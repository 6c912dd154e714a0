/*
 * Keeps the state common to devices: keep rectangles, colours and the buffering flag, which lives
 * in the app and is turned on by constructing a device. Colour setters store the value before
 * calling their hook, so an override reads the new colour.
 */
#include "toolkit/drawing/graphics_device.h"

#include "toolkit/toolkit_app.h"

namespace kel {

GraphicsDevice::GraphicsDevice(ToolkitApp& app) : app_(app) { app_.SetBufferingFlag(true); }

void GraphicsDevice::SetBufferingFlag(bool on) { app_.SetBufferingFlag(on); }

bool GraphicsDevice::GetBufferingFlag() const { return app_.BufferingFlag(); }

void GraphicsDevice::SetKeepRect(int index, int top, int left, int bottom, int right, bool on) {
    if (index < 0 || index >= kKeepRects) {
        return;
    }
    keep_[static_cast<std::size_t>(index)] =
        on ? KeepRect{true, top, left, bottom, right} : KeepRect{};
    // Counting afresh keeps the total right when a used index is set again or an empty one is
    // cleared.
    keepCount_ = 0;
    for (const KeepRect& rect : keep_) {
        keepCount_ += rect.used ? 1 : 0;
    }
}

void GraphicsDevice::SetForeColor(std::uint32_t colour) {
    foreColour_ = colour;
    OnForeColorChanged();
}

void GraphicsDevice::SetBackColor(std::uint32_t colour) {
    backColour_ = colour;
    OnBackColorChanged();
}

void GraphicsDevice::SetTextColor(std::uint32_t colour) {
    textColour_ = colour;
    OnTextColorChanged();
}

}  // namespace kel
