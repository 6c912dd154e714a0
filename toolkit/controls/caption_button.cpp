/*
 * Draws a line of text on the face that ButtonControl fills and frames, and works out the size
 * that text needs. Measuring goes through Measure, which the natural sizes and FittedCaption
 * share, so layout and drawing use the same font style and size. DrawContent runs the base drawing
 * first, then DrawCaption shortens the text, places it by its shortened size, paints the pressed
 * look and writes the text last. Setters here mark the widget dirty rather than draw.
 */
#include "toolkit/controls/caption_button.h"

#include "store/color_table.h"
#include "toolkit/controls/dpi_scale.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/toolkit_app.h"

namespace kel {

CaptionButton::CaptionButton(ToolkitApp& app, std::string_view caption, std::string_view hint,
                             std::uint32_t command)
    : CaptionButton(app, caption, hint, command, kDefaultWidth) {}

CaptionButton::CaptionButton(ToolkitApp& app, std::string_view caption, std::string_view hint,
                             std::uint32_t command, int width)
    : ButtonControl(app, hint, command, width), caption_(caption.substr(0, kMaxCaption)) {}

CaptionButton::CaptionButton(ToolkitApp& app, std::string_view caption, std::string_view hint,
                             std::uint32_t command, int width, int group, int index)
    : ButtonControl(app, hint, command, width, group, index),
      caption_(caption.substr(0, kMaxCaption)) {}

void CaptionButton::SetCaption(std::string_view caption) {
    caption_ = caption.substr(0, kMaxCaption);
    MarkDirty(true);
}

void CaptionButton::SetTextAlign(int align) {
    textAlign_ = align;
    MarkDirty(true);
}

void CaptionButton::SetHorizontalPadding(int padding) {
    hPadding_ = padding;
    MarkDirty(true);
}

void CaptionButton::SetVerticalPadding(int padding) {
    vPadding_ = padding;
    MarkDirty(true);
}

void CaptionButton::SetFontSize(int size) {
    fontSize_ = size;
    MarkDirty(true);
}

// Takes values for 96 dpi, while the single setters store theirs unscaled. At a scale of 2, a font
// size of 12 with paddings of 2 becomes 24 with paddings of 4.
void CaptionButton::SetScreenMetrics(int fontSize, int horizontalPadding, int verticalPadding) {
    const int scale = DpiScale();
    fontSize_ = fontSize * scale;
    hPadding_ = horizontalPadding * scale;
    vPadding_ = verticalPadding * scale;
    MarkDirty(true);
}

void CaptionButton::SetFontStyle(int style) {
    fontStyle_ = style;
    MarkDirty(true);
}

void CaptionButton::Measure(std::string_view text, int& height, int& width) {
    // Zeroed first, so without a device the text measures 0 by 0 and the natural sizes come down
    // to the padding alone.
    height = 0;
    width = 0;
    if (GraphicsDevice* device = Device()) {
        device->MeasureText(text, height, width, fontStyle_, fontSize_, false, false);
    }
}

int CaptionButton::GetNaturalHeight() {
    int height = 0;
    int width = 0;
    Measure(caption_, height, width);
    // The vertical padding counts once, unlike the horizontal one in GetNaturalWidth. A text 14
    // high with padding 2 gives 16, and the default bottom alignment then puts the text exactly at
    // the top edge.
    return height + vPadding_;
}

int CaptionButton::GetNaturalWidth() {
    int height = 0;
    int width = 0;
    Measure(caption_, height, width);
    return width + 2 * hPadding_;
}

std::string CaptionButton::FittedCaption(int boxWidth, int& height, int& width) {
    std::string text = caption_;
    Measure(text, height, width);
    // Only one padding is taken off: a box of 40 with padding 2 allows 38. The text is measured
    // again after each character dropped, so height and width belong to the returned text. The
    // size test ends the loop at one character and keeps pop_back off an empty caption.
    while (width > boxWidth - hPadding_ && text.size() >= 2) {
        text.pop_back();
        Measure(text, height, width);
    }
    return text;
}

void CaptionButton::DrawContent() {
    ButtonControl::DrawContent();
    DrawCaption();
}

void CaptionButton::DrawCaption() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    ColorTable& colours = App().Colors();
    std::uint32_t text = GetForeColor();
    std::uint32_t back = GetBackColor();
    device->SetForeColor(text);
    device->SetBackColor(back);
    device->SetTextColor(text);

    int height = 0;
    int width = 0;
    const std::string shown = FittedCaption(Right() - Left(), height, width);
    // Left is the fallback for any alignment value not tested below. The far and centred positions
    // need the fitted width, so fitting comes first.
    int x = Left() + hPadding_;
    if (textAlign_ == kAlignFar) {
        x = Right() - hPadding_ - width;
    } else if (textAlign_ == kAlignCentre) {
        x = Left() + (Right() - Left()) / 2 - width / 2;
    }
    int y = Bottom() - vPadding_ - height;
    if (verticalAlign_ == kAlignTop) {
        y = Top() + vPadding_;
    } else if (verticalAlign_ == kAlignCentre) {
        y = Top() + (Bottom() - Top()) / 2 - height / 2;
    }

    // A display without colour inverts the whole face, latched or not. With colour, a latched
    // button gets the dark face and white text, and any other keeps its colours and gains only the
    // edge. The fills would cover the caption, so it is drawn after them.
    if (IsPressed()) {
        if (!colours.IsColorDisplay()) {
            FillBox(colours.Black(), Left(), Top(), Right() - 1, Bottom() - 1);
            text = colours.White();
            back = colours.Black();
        } else if (IsLatched()) {
            FillPressedFace();
            text = colours.White();
            back = kPressedFace;
        } else {
            DrawPressedEdge();
        }
        device->SetTextColor(text);
        device->SetBackColor(back);
    }
    device->DrawText(x, y, shown, fontStyle_, fontSize_, false, false, false);
}

}  // namespace kel
