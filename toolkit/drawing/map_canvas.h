// MapCanvas: the drawing primitives of the map painter on the context a graphics device draws
// on now (its back buffer when there is one): one solid colour for pen and brush, lines, dots,
// boxes, spans, ellipses, a rectangular clip region that replaces the context's own until it is
// restored, and the device's label text. One painter serves all of a map's drawing; it steps
// aside while the device draws text. Boxes take the device's edges: FillBox and the clip include
// the right column and the bottom row, DrawEllipse and a span leave them out, as the map's
// pixels were laid out.
#pragma once

#include <QPainter>
#include <QRect>
#include <QRegion>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kel {

class DeviceContext;
class GraphicsDevice;

class MapCanvas {
public:
    explicit MapCanvas(GraphicsDevice& device);
    // Restores the clip when it is still selected; the window hears of what was drawn.
    ~MapCanvas();
    MapCanvas(const MapCanvas&) = delete;
    MapCanvas& operator=(const MapCanvas&) = delete;

    // The device has a context with a picture to draw on.
    bool IsReady() const { return painter_.isActive(); }

    // Keeps the context's clip region (or that it had none) and selects the box (inclusive).
    void SelectClipBox(int left, int top, int right, int bottom);
    // Puts back the region kept, or none.
    void RestoreClip();

    // Pen, brush and text in the colour; unless transparent, the background colour is set for
    // opaque text. The colour set before.
    std::uint32_t SetColors(std::uint32_t colour, std::uint32_t background, bool transparent);

    void DrawLine(int x1, int y1, int x2, int y2);
    void DrawDot(int x, int y);
    // Left to right and top to bottom inclusive.
    void FillBox(int left, int top, int right, int bottom);
    // Row y from x1 up to x2 (not included).
    void DrawSpan(int y, int x1, int x2);
    // Inside left..right - 1 and top..bottom - 1.
    void DrawEllipse(int left, int top, int right, int bottom);

    // The device's bold text of the size, drawn transparent with its top left at (x, y).
    void MeasureText(std::string_view text, int size, int& height, int& width);
    void DrawText(int x, int y, std::string_view text, int size);

private:
    void Begin();
    void NoteArea(const QRect& area) { area_ |= area; }

    GraphicsDevice& device_;
    DeviceContext* dc_ = nullptr;
    QPainter painter_;
    QRect area_;
    std::uint32_t colour_ = 0;
    bool clipSelected_ = false;
    std::optional<QRegion> savedClip_;
};

}  // namespace kel
