/*
 * Draws a bitmap or built-in icon on a button's face. DrawContent is the way in: it picks between
 * a bare pressed edge and a full repaint, sets the two image colours on the device, then places
 * the image with ImageX and ImageY. Those are worked out from the box at each draw, so a move or a
 * new alignment needs no further step.
 */
#include "toolkit/controls/image_button.h"

#include "store/color_table.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/toolkit_app.h"

namespace kel {

ImageButton::ImageButton(ToolkitApp& app, int bitmapId, std::string_view hint,
                         std::uint32_t command, int width, int imageWidth, int imageHeight)
    : ButtonControl(app, hint, command, width),
      bitmapId_(bitmapId),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {}

ImageButton::ImageButton(ToolkitApp& app, int bitmapId, std::string_view hint,
                         std::uint32_t command, int width, int imageWidth, int imageHeight,
                         int group, int index)
    : ButtonControl(app, hint, command, width, group, index),
      bitmapId_(bitmapId),
      imageWidth_(imageWidth),
      imageHeight_(imageHeight) {}

// Centred, a 20 pixel image in a box from 10 to 50 starts at 10 + (40 - 20) / 2 = 20. Nothing is
// clamped: an image wider than the box sticks out.
int ImageButton::ImageX() const {
    if (hAlign_ == kAlignFar) {
        return Right() - imageWidth_;
    }
    return hAlign_ == kAlignCentre ? Left() + (Right() - Left() - imageWidth_) / 2 : Left();
}

int ImageButton::ImageY() const {
    if (vAlign_ == kAlignFar) {
        return Bottom() - imageHeight_;
    }
    return vAlign_ == kAlignCentre ? Top() + (Bottom() - Top() - imageHeight_) / 2 : Top();
}

std::uint32_t ImageButton::GetBackColor() const {
    const std::uint32_t colour = ButtonControl::GetBackColor();
    ColorTable& colours = App().Colors();
    return colours.BitsPerPixel() < 8 && colour != colours.White() ? colours.Black() : colour;
}

void ImageButton::DrawContent() {
    GraphicsDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    const bool pressed = IsPressed();
    // Returning before the face is painted is what leaves the image standing, so this look relies
    // on an earlier full draw.
    if (pressed && !IsLatched()) {
        DrawPressedEdge();
        return;
    }
    ButtonControl::DrawContent();
    if (pressed) {
        FillPressedFace();
    }
    // The colours a two-colour bitmap is drawn in.
    ColorTable& colours = App().Colors();
    std::uint32_t fore = colours.White();
    std::uint32_t back = GetBackColor();
    if (pressed) {
        // Up to 4 bits per pixel the pressed look swaps the colours: the face colour becomes the
        // fore colour and the other way round.
        const bool fewColours = colours.BitsPerPixel() < 5;
        fore = fewColours ? GetBackColor() : colours.White();
        back = fewColours ? GetForeColor() : colours.White();
    }
    device->SetForeColor(fore);
    device->SetBackColor(back);
    if (drawAsIcon_) {
        device->DrawIcon(ImageX(), ImageY(), imageWidth_, imageHeight_, bitmapId_);
    } else {
        device->DrawBitmap(ImageX(), ImageY(), imageWidth_, imageHeight_, bitmapId_, kBitmapCopy);
    }
}

}  // namespace kel
