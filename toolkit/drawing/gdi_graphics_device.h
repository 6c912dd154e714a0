// GdiGraphicsDevice: the program's graphics device, drawing with Qt: widgets draw into a back
// buffer (a QImage), and a flush copies an area of it to the window's picture, which the shell's
// view shows. Drawing meant straight for the window (unbuffered drawing, the device's to-window
// text) goes into the window's picture, and the window hears which area changed. Keep rectangles
// protect what something drew straight onto the window: before each flush they are copied from
// the window back into the buffer.
#pragma once

#include <QImage>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "toolkit/drawing/device_context.h"
#include "toolkit/drawing/drawing_font.h"
#include "toolkit/drawing/font_table.h"
#include "toolkit/drawing/graphics_device.h"

namespace kel {

class TextRenderer;
class WindowSurface;

class GdiGraphicsDevice final : public GraphicsDevice {
public:
    // The face of the device's own text.
    static constexpr std::string_view kDeviceFace = "Arial";

    // Registers itself as the app's current device; fore colour black, back colour white. The
    // back buffer comes with the first Resize.
    GdiGraphicsDevice(WindowSurface* window, ToolkitApp& app);
    ~GdiGraphicsDevice() override;

    int SetBuffered(bool flag) override;
    // Sizes the back buffer (-1 keeps a side). 0 done (also when nothing changed), 1 when the
    // window has no picture to draw on, 2 when the size is not positive.
    int Resize(int height, int width) override;
    void Flush(int top, int left, int bottom, int right) override;
    void DrawLine(int x1, int y1, int x2, int y2) override;
    void DrawRectangle(int left, int top, int right, int bottom) override;
    void DrawText(int x, int y, std::string_view text, int style, int size, bool transparent,
                  bool toWindow, bool systemFontWhenPlain) override;
    void MeasureText(std::string_view text, int& height, int& width, int style, int size,
                     bool toWindow, bool systemFontWhenPlain) override;
    void FillRect(int x1, int y1, int x2, int y2) override;
    void FillBackground(int x1, int y1, int x2, int y2) override;
    void CopyArea(int x, int y, int width, int height, int sourceX, int sourceY) override;
    void BlitFrom(GraphicsDevice& source, int x, int y, int sourceX, int sourceY, int width,
                  int height, bool intoBuffer) override;
    void DrawIcon(int x, int y, int width, int height, int kind) override;
    void DrawBitmap(int x, int y, int width, int height, int id, int mode) override;
    void OnBackColorChanged() override;
    void OnTextColorChanged() override;
    DeviceContext* CurrentDc(bool preferBuffer) override;
    const QImage* BackBuffer() const override { return hasBackBuffer_ ? &backBuffer_ : nullptr; }

    // Inverts the colours of the box (its right column and bottom row left out).
    void InvertRect(int left, int top, int right, int bottom);

private:
    // A new back buffer of the size (none while buffering is off), the text renderer let go of
    // the old one's context around it.
    void RebuildBackBuffer();
    void MakeBackBuffer();
    // The text renderer of the app's host services, when there is one.
    TextRenderer* HostRenderer() const;
    DrawingFont& DeviceFont(int style, int size, bool systemFontWhenPlain);
    // Fills a box of the current context in a colour.
    void Fill(const QRect& box, std::uint32_t colour);
    // A bitmap of the program at the screen's dots per inch, loaded once.
    const QImage& Bitmap(int id);

    WindowSurface* window_;
    QImage backBuffer_;
    std::optional<DeviceContext> backDc_;
    std::optional<DeviceContext> windowDc_;
    FontTable fonts_;
    // Bitmaps by id and by whether they are the higher-dpi pictures.
    std::map<std::pair<int, bool>, QImage> bitmaps_;
    // The device's font last made, and what it was made for.
    std::unique_ptr<DrawingFont> font_;
    int fontStyle_ = -1;
    int fontSize_ = 0;
    bool fontSystem_ = false;
};

}  // namespace kel
