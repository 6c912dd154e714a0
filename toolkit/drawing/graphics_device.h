// GraphicsDevice: everything the program draws goes through one: lines, rectangles, fills, text,
// bitmaps and the built-in icons, copies between devices and the flush of an off-screen back
// buffer to the window. All coordinates are window pixels; every box is given by its edges, which
// the operations take as each one says (a line includes both ends, FillRect the whole inclusive
// box, FillBackground and Flush leave out the right column and the bottom row). Colours are
// device colours (0x00BBGGRR).
//
// The base gives every operation an empty body; GdiGraphicsDevice draws with Qt, a recording
// device in tests writes the calls down.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

class QImage;

namespace kel {

class DeviceContext;
class ToolkitApp;

// Raster modes of DrawBitmap.
inline constexpr int kBitmapCopy = 0;
inline constexpr int kBitmapAnd = 3;  // the bitmap ANDed with what is there: white leaves it

// Font styles of the device's own text.
inline constexpr int kDeviceTextPlain = 0;
inline constexpr int kDeviceTextItalic = 2;
inline constexpr int kDeviceTextBold = 4;

class GraphicsDevice {
public:
    static constexpr int kKeepRects = 6;

    // Sets the program-wide buffering flag.
    explicit GraphicsDevice(ToolkitApp& app);
    virtual ~GraphicsDevice() = default;
    GraphicsDevice(const GraphicsDevice&) = delete;
    GraphicsDevice& operator=(const GraphicsDevice&) = delete;

    // A device for another resolution would scale the pixel values; this one leaves them.
    virtual void AdjustMetric(std::span<std::int16_t> /*values*/) {}
    virtual void QueryMetric(std::int16_t& /*metric*/, std::int32_t& /*out*/, int /*flag*/) {}
    virtual void BeginDraw(ToolkitApp& /*app*/) {}
    // Switches the back buffer on or off; returns the flag (the base does nothing and answers 0).
    virtual int SetBuffered(bool /*flag*/) { return 0; }
    virtual void SetBufferingFlag(bool on);
    virtual bool GetBufferingFlag() const;
    // The back buffer's size (-1 keeps a side): 0 done, 1 no window to draw on, 2 no size.
    virtual int Resize(int /*height*/, int /*width*/) { return 1; }
    virtual void EndDraw() {}
    virtual void Flush(int /*top*/, int /*left*/, int /*bottom*/, int /*right*/) {}
    virtual void DrawLine(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    virtual void DrawRectangle(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    // 8-bit program text (Windows-1252) with the device's own font: Arial of the size, bold for
    // style 4, italic for 2, or the system font for style 0 with systemFontWhenPlain. (x, y) is
    // the top left of the text.
    virtual void DrawText(int /*x*/, int /*y*/, std::string_view /*text*/, int /*style*/,
                          int /*size*/, bool /*transparent*/, bool /*toWindow*/,
                          bool /*systemFontWhenPlain*/) {}
    virtual void MeasureText(std::string_view /*text*/, int& height, int& width, int /*style*/,
                             int /*size*/, bool /*toWindow*/, bool /*systemFontWhenPlain*/) {
        height = 0;
        width = 0;
    }
    virtual void FillRect(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    virtual void FillBackground(int /*x1*/, int /*y1*/, int /*x2*/, int /*y2*/) {}
    virtual void CopyArea(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*sourceX*/,
                          int /*sourceY*/) {}
    // From the source device's back buffer into this one's (when asked and there is one) or onto
    // the window.
    virtual void BlitFrom(GraphicsDevice& /*source*/, int /*x*/, int /*y*/, int /*sourceX*/,
                          int /*sourceY*/, int /*width*/, int /*height*/, bool /*intoBuffer*/) {}
    // A built-in icon kind (0-31) drawn as its bitmap, ANDed with what is there.
    virtual void DrawIcon(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*kind*/) {}
    // A bitmap of the program's resources at its own size, copied or (kBitmapAnd) ANDed.
    virtual void DrawBitmap(int /*x*/, int /*y*/, int /*width*/, int /*height*/, int /*id*/,
                            int /*mode*/) {}
    virtual void OnForeColorChanged() {}
    virtual void OnBackColorChanged() {}
    virtual void OnTextColorChanged() {}
    // Beyond the operations above, how the text renderer and BlitFrom reach the device's
    // pictures: the context drawing goes to (the back buffer when preferBuffer is set, the
    // buffering flag is on and there is one; else the window; null before the first Resize), and
    // the back buffer (null without one).
    virtual DeviceContext* CurrentDc(bool /*preferBuffer*/) { return nullptr; }
    virtual const QImage* BackBuffer() const { return nullptr; }

    bool HasBackBuffer() const { return hasBackBuffer_; }
    // Keep rectangle index (0-5; others are ignored): on keeps the area of the window, which
    // something drew straight onto, through every flush; off lets it go.
    void SetKeepRect(int index, int top, int left, int bottom, int right, bool on);
    int KeepCount() const { return keepCount_; }

    void SetForeColor(std::uint32_t colour);
    void SetBackColor(std::uint32_t colour);
    void SetTextColor(std::uint32_t colour);
    std::uint32_t GetForeColor() const { return foreColour_; }
    std::uint32_t GetBackColor() const { return backColour_; }
    std::uint32_t GetTextColor() const { return textColour_; }

    int Height() const { return height_; }
    int Width() const { return width_; }

protected:
    struct KeepRect {
        bool used = false;
        int top = 0;
        int left = 0;
        int bottom = 0;
        int right = 0;
    };

    ToolkitApp& app_;
    bool flushEnabled_ = true;
    bool hasBackBuffer_ = false;
    int height_ = -1;
    int width_ = -1;
    std::array<KeepRect, kKeepRects> keep_{};
    int keepCount_ = 0;
    int bufferDepth_ = 0;
    std::uint32_t foreColour_ = 0;
    std::uint32_t backColour_ = 1;
    std::uint32_t textColour_ = 0;
};

}  // namespace kel
