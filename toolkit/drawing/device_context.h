// DeviceContext: one drawing surface of a graphics device, the back buffer or the window, with
// the text and background colours that text drawn on it takes (the device and the text renderer
// share them, as both draw on it). Colours are device colours, 0x00BBGGRR.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>
#include <string>

namespace kel {

class WindowSurface;

// A device colour (red in bits 0-7, green 8-15, blue 16-23) as Qt's colour.
QColor ToQColor(std::uint32_t deviceColour);
// A pixel of a picture as a device colour.
std::uint32_t DeviceColorAt(const QImage& image, int x, int y);

class DeviceContext {
public:
    // The face of the font a context starts with: the system's.
    static constexpr const char* kSystemFace = "Tahoma";

    // A back buffer; the device keeps the image.
    explicit DeviceContext(QImage* image) : image_(image) {}
    // The window: its picture, and the word of what changed.
    explicit DeviceContext(WindowSurface* window) : window_(window) {}

    QImage* Image() const;
    bool IsWindow() const { return window_ != nullptr; }
    // Tells the window that the area was drawn; nothing for a back buffer.
    void Changed(const QRect& area) const;

    std::uint32_t textColour = 0;
    std::uint32_t backColour = 0xFFFFFF;
    // The face of the font selected last.
    std::string faceName = kSystemFace;

private:
    QImage* image_ = nullptr;
    WindowSurface* window_ = nullptr;
};

// A painter on a context for one drawing call, aliased (every pixel is all or nothing, as the
// devices drew); when it ends, the context's window hears of the area. Inactive when the context
// has no picture.
class DcPainter {
public:
    DcPainter(const DeviceContext* dc, const QRect& area);
    ~DcPainter();
    DcPainter(const DcPainter&) = delete;
    DcPainter& operator=(const DcPainter&) = delete;

    bool IsActive() const { return painter_.isActive(); }
    QPainter& Painter() { return painter_; }
    // The window hears of this area too.
    void AddArea(const QRect& area) { area_ |= area; }

private:
    const DeviceContext* dc_;
    QRect area_;
    QPainter painter_;
};

}  // namespace kel
