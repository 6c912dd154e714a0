/*
 * Draws one-colour shapes on the picture of a device context through a QPainter that stays open
 * between calls. Begin opens the painter and sets it up from the context's clip region and
 * colour_. The shape methods draw and add their pixels to area_, which the destructor reports to
 * the context in one go. The clip region is kept in the context and copied to the painter at every
 * change, so DrawText can close the painter and let Begin rebuild it. Without a picture the
 * painter stays inactive and the shape calls do nothing.
 */
#include "toolkit/drawing/map_canvas.h"

#include <QPen>
#include <algorithm>

#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/graphics_device.h"

namespace kel {

MapCanvas::MapCanvas(GraphicsDevice& device) : device_(device), dc_(device.CurrentDc(true)) {
    Begin();
}

MapCanvas::~MapCanvas() {
    // The clip was put into the device's own context, so leaving it there would cut whatever is
    // drawn after this canvas is gone.
    if (clipSelected_) {
        RestoreClip();
    }
    if (painter_.isActive()) {
        painter_.end();
    }
    if (dc_ != nullptr) {
        dc_->Changed(area_);
    }
}

void MapCanvas::Begin() {
    QImage* image = dc_ != nullptr ? dc_->Image() : nullptr;
    if (image == nullptr) {
        return;
    }
    painter_.begin(image);
    painter_.setRenderHint(QPainter::Antialiasing, false);
    if (dc_->clipRegion) {
        painter_.setClipRegion(*dc_->clipRegion);
    }
    const QColor colour = ToQColor(colour_);
    // Width 0 makes a cosmetic pen, one pixel wide under any transform.
    painter_.setPen(QPen(colour, 0));
    painter_.setBrush(colour);
}

void MapCanvas::SelectClipBox(int left, int top, int right, int bottom) {
    if (dc_ == nullptr) {
        return;
    }
    // Only the first box saves the region. A second SelectClipBox before RestoreClip would
    // otherwise save the first box as if it were the context's own.
    if (!clipSelected_) {
        savedClip_ = dc_->clipRegion;
        clipSelected_ = true;
    }
    // Both edges count, so 10 to 19 is 10 wide; a reversed box comes to 0 and gives an empty
    // region.
    dc_->clipRegion = QRegion(left, top, std::max(right - left + 1, 0), std::max(bottom - top + 1, 0));
    if (painter_.isActive()) {
        painter_.setClipRegion(*dc_->clipRegion);
    }
}

void MapCanvas::RestoreClip() {
    if (dc_ == nullptr || !clipSelected_) {
        return;
    }
    dc_->clipRegion = savedClip_;
    clipSelected_ = false;
    if (painter_.isActive()) {
        if (savedClip_) {
            painter_.setClipRegion(*savedClip_);
        } else {
            painter_.setClipping(false);
        }
    }
}

std::uint32_t MapCanvas::SetColors(std::uint32_t colour, std::uint32_t background,
                                   bool transparent) {
    const std::uint32_t previous = colour_;
    colour_ = colour;
    if (painter_.isActive()) {
        const QColor c = ToQColor(colour);
        painter_.setPen(QPen(c, 0));
        painter_.setBrush(c);
    }
    // Set even when the painter is inactive, because labels are drawn by the device and not by
    // painter_.
    device_.SetTextColor(colour);
    if (!transparent) {
        device_.SetBackColor(background);
    }
    return previous;
}

void MapCanvas::DrawLine(int x1, int y1, int x2, int y2) {
    if (!painter_.isActive()) {
        return;
    }
    painter_.drawLine(x1, y1, x2, y2);
    NoteArea(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                   QPoint(std::max(x1, x2), std::max(y1, y2))));
}

void MapCanvas::DrawDot(int x, int y) {
    if (!painter_.isActive()) {
        return;
    }
    painter_.drawPoint(x, y);
    NoteArea(QRect(x, y, 1, 1));
}

void MapCanvas::FillBox(int left, int top, int right, int bottom) {
    if (!painter_.isActive() || right < left || bottom < top) {
        return;
    }
    const QRect box(QPoint(left, top), QPoint(right, bottom));
    painter_.fillRect(box, ToQColor(colour_));
    NoteArea(box);
}

void MapCanvas::DrawSpan(int y, int x1, int x2) {
    if (!painter_.isActive() || x2 <= x1) {
        return;
    }
    // From 3 to 7 this fills columns 3 to 6, four pixels.
    const QRect row(x1, y, x2 - x1, 1);
    painter_.fillRect(row, ToQColor(colour_));
    NoteArea(row);
}

void MapCanvas::DrawEllipse(int left, int top, int right, int bottom) {
    if (!painter_.isActive() || right - left < 1 || bottom - top < 1) {
        return;
    }
    // A rectangle of width w and height h drawn with a one-pixel pen covers w + 1 by h + 1.
    painter_.drawEllipse(QRect(left, top, right - 1 - left, bottom - 1 - top));
    // With left 0 and right 10 the rectangle above is 9 wide and its outline covers columns 0 to
    // 9, which is the area noted here.
    NoteArea(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
}

void MapCanvas::MeasureText(std::string_view text, int size, int& height, int& width) {
    device_.MeasureText(text, height, width, kDeviceTextBold, size, false, false);
}

void MapCanvas::DrawText(int x, int y, std::string_view text, int size) {
    // One painter at a time on a picture: the device draws its text with its own.
    const bool active = painter_.isActive();
    if (active) {
        painter_.end();
    }
    device_.DrawText(x, y, text, kDeviceTextBold, size, true, false, false);
    // Ending the painter lost its pen, brush and clip; Begin sets them again.
    if (active) {
        Begin();
    }
}

}  // namespace kel
