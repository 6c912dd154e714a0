/*
 * Starts the picture white, because a new QImage has uninitialized pixels.
 */
#include "toolkit/drawing/window_surface.h"

#include <QColor>

namespace kel {

ImageWindowSurface::ImageWindowSurface(QSize size) : image_(size, QImage::Format_RGB32) {
    image_.fill(QColor(Qt::white));
}

}  // namespace kel
