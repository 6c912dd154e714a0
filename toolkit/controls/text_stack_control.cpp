/*
 * Keeps the first eight pushed lines as text and the rest only as a number, and draws them as a
 * staircase with an ellipsis below when some are not kept. Every push, pop or clear ends by
 * marking the layout as needed, since the preferred height follows the count.
 */
#include "toolkit/controls/text_stack_control.h"

#include <algorithm>

#include "toolkit/drawing/graphics_device.h"

namespace kel {

void TextStackControl::LayoutUp() {
    for (Widget* w = this; w != nullptr; w = w->GetParent()) {
        w->SetLayoutNeeded(true);
    }
}

void TextStackControl::PushLine(std::string_view text) {
    // The kept texts always number the smaller of lineCount_ and kMaxLines; DrawContent indexes by
    // that without a further check.
    if (lines_.size() < static_cast<std::size_t>(kMaxLines)) {
        lines_.emplace_back(text);
    }
    ++lineCount_;
    LayoutUp();
}

void TextStackControl::PopLine() {
    if (lineCount_ == 0) {
        return;
    }
    --lineCount_;
    // Going from 10 to 9 leaves the eight texts alone, while going from 8 to 7 drops the last one.
    if (lines_.size() > static_cast<std::size_t>(lineCount_)) {
        lines_.pop_back();
    }
    LayoutUp();
}

void TextStackControl::Clear() {
    lines_.clear();
    lineCount_ = 0;
    LayoutUp();
}

int TextStackControl::GetPreferredHeight() {
    if (lineCount_ == 0) {
        return lineHeight_;
    }
    // The extra one is the ellipsis line: ten lines of height 10 ask for 90, not 100.
    return lineHeight_ * std::min(lineCount_, kMaxLines + 1);
}

void TextStackControl::DrawContent() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    device->SetForeColor(GetForeColor());
    device->SetBackColor(GetBackColor());
    device->SetTextColor(GetForeColor());
    const int shown = std::min(lineCount_, kMaxLines);
    for (int k = 0; k < shown; ++k) {
        device->DrawText(Left() + kIndent * k, Top() + k * lineHeight_,
                         lines_[static_cast<std::size_t>(k)], kDeviceTextPlain, lineHeight_, false,
                         false, false);
    }
    if (lineCount_ > kMaxLines) {
        device->DrawText(Left() + kIndent * kMaxLines, Top() + kMaxLines * lineHeight_, kMore,
                         kDeviceTextPlain, lineHeight_, false, false, false);
    }
}

}  // namespace kel
