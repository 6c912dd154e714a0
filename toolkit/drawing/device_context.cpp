/*
 * Gives drawing code one way to paint on either a back buffer or a window. A DcPainter opens a
 * painter on the context's picture, and when it goes out of scope it reports the painted area
 * through the context.
 */
#include "toolkit/drawing/device_context.h"

#include "toolkit/drawing/window_surface.h"

namespace kel {

QColor ToQColor(std::uint32_t deviceColour) {
    return QColor(static_cast<int>(deviceColour & 0xFF), static_cast<int>((deviceColour >> 8) & 0xFF),
                  static_cast<int>((deviceColour >> 16) & 0xFF));
}

// The reverse of ToQColor, with alpha dropped; x and y must lie inside the image.
std::uint32_t DeviceColorAt(const QImage& image, int x, int y) {
    const QRgb rgb = image.pixel(x, y);
    return static_cast<std::uint32_t>(qRed(rgb)) | static_cast<std::uint32_t>(qGreen(rgb)) << 8 |
           static_cast<std::uint32_t>(qBlue(rgb)) << 16;
}

QImage* DeviceContext::Image() const {
    if (window_ != nullptr) {
        return window_->Image();
    }
    // An image without pixels counts as no picture, so DcPainter stays inactive on it.
    return image_ != nullptr && !image_->isNull() ? image_ : nullptr;
}

void DeviceContext::Changed(const QRect& area) const {
    if (window_ != nullptr && !area.isEmpty()) {
        window_->Changed(area);
    }
}

DcPainter::DcPainter(const DeviceContext* dc, const QRect& area) : dc_(dc), area_(area) {
    QImage* image = dc_ != nullptr ? dc_->Image() : nullptr;
    if (image != nullptr) {
        painter_.begin(image);
        painter_.setRenderHint(QPainter::Antialiasing, false);
    }
}

DcPainter::~DcPainter() {
    if (painter_.isActive()) {
        // Reported areas are cut to the picture: 20 wide from x -5 becomes 15 wide from x 0.
        const QRect bounds(QPoint(0, 0), painter_.device()->width() > 0
                                             ? QSize(painter_.device()->width(),
                                                     painter_.device()->height())
                                             : QSize());
        // The painter lets go of the image before the window is told, so the window can use the
        // finished picture.
        painter_.end();
        dc_->Changed(area_ & bounds);
    }
}

}  // namespace kel
