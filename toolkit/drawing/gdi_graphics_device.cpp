/*
 * Draws lines, rectangles, bitmaps and text into a back buffer while buffering is on and a buffer
 * could be made, and otherwise straight onto the window; Flush copies an area of the buffer to the
 * window. CurrentDc makes that choice for most of the drawing. Resize comes first, as it makes the
 * window's context and gives the buffer its size. When the buffer is remade, the host's text
 * renderer lets go of its context before and selects its font again after. The buffering flag is
 * kept in the application, not in the device.
 */
#include "toolkit/drawing/gdi_graphics_device.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

#include "platform/code_page.h"
#include "platform/system_info.h"
#include "store/color_table.h"
#include "toolkit/drawing/icon_bitmaps.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// A back buffer larger than this on either side is not made (as when there is no memory for it).
constexpr int kMaxBufferSide = 16384;

// Holds a coordinate to -32768 to 32767. That bounds the number of steps DrawLine takes and keeps
// its doubled error term within an int.
int ClampCoord(int value) {
    return std::clamp<int>(value, std::numeric_limits<std::int16_t>::min(),
                           std::numeric_limits<std::int16_t>::max());
}

// The box of edges (left, top) and (right, bottom), right column and bottom row left out.
QRect ExclusiveBox(int left, int top, int right, int bottom) {
    return QRect(left, top, right - left, bottom - top);
}

}  // namespace

GdiGraphicsDevice::GdiGraphicsDevice(WindowSurface* window, ToolkitApp& app)
    : GraphicsDevice(app), window_(window) {
    app_.SetCurrentDevice(this);
    foreColour_ = app_.Colors().Black();
    backColour_ = app_.Colors().White();
    bufferDepth_ = app_.Colors().BitsPerPixel();
}

GdiGraphicsDevice::~GdiGraphicsDevice() {
    // The contexts are members and go after this body has run, so the renderer has to drop its
    // pointer here, while they still exist.
    app_.SetBufferingFlag(false);
    // The renderer takes a context again from whichever device is current next.
    if (TextRenderer* renderer = HostRenderer()) {
        renderer->DetachDc();
    }
    // Another device may have made itself current since this one was constructed; that one stays.
    if (app_.CurrentDevice() == this) {
        app_.SetCurrentDevice(nullptr);
    }
}

TextRenderer* GdiGraphicsDevice::HostRenderer() const {
    return app_.Services() != nullptr ? app_.Services()->GetTextRenderer() : nullptr;
}

DeviceContext* GdiGraphicsDevice::CurrentDc(bool preferBuffer) {
    // The flag alone is not enough: it can be on while the buffer is missing, for a size out of
    // range or for want of memory. Drawing then falls back to the window, and before the window
    // has a context the result is null.
    if (preferBuffer && app_.BufferingFlag() && hasBackBuffer_ && backDc_) {
        return &*backDc_;
    }
    return windowDc_ ? &*windowDc_ : nullptr;
}

int GdiGraphicsDevice::SetBuffered(bool flag) {
    app_.SetBufferingFlag(flag);
    RebuildBackBuffer();
    return flag ? 1 : 0;
}

void GdiGraphicsDevice::RebuildBackBuffer() {
    // The renderer must not go on drawing on a context that is gone, or no longer drawn on: it
    // lets go of it now and takes the current one with its next font.
    TextRenderer* renderer = HostRenderer();
    if (renderer != nullptr) {
        renderer->DetachDc();
    }
    MakeBackBuffer();
    if (renderer != nullptr) {
        renderer->SelectFont();
    }
}

void GdiGraphicsDevice::MakeBackBuffer() {
    hasBackBuffer_ = false;
    // The context points at backBuffer_, so it goes before the image is replaced.
    backDc_.reset();
    backBuffer_ = QImage();
    if (!app_.BufferingFlag() || width_ <= 0 || height_ <= 0 || width_ > kMaxBufferSide ||
        height_ > kMaxBufferSide) {
        return;
    }
    QImage buffer(width_, height_, QImage::Format_RGB32);
    if (buffer.isNull()) {
        return;
    }
    buffer.fill(QColor(Qt::black));
    backBuffer_ = std::move(buffer);
    // Takes the address of the member, not of the local image, so the move above has to come
    // first.
    backDc_.emplace(&backBuffer_);
    hasBackBuffer_ = true;
}

// Height comes before width, and -1 for either keeps the present value. Returns 0 when the size is
// taken, 1 when there is no window image to draw on, and 2 when there is no usable size. A buffer
// that could not be made still gives 0, since drawing then goes to the window.
int GdiGraphicsDevice::Resize(int height, int width) {
    if (height == -1) {
        height = height_;
    }
    if (width == -1) {
        width = width_;
    }
    // A device never sized holds -1: there is nothing to size the buffer by.
    if (height <= 0 || width <= 0) {
        return 2;
    }
    const int depth = app_.Colors().BitsPerPixel();
    // Without a buffer this shortcut is not taken, so an unbuffered device goes through the
    // rebuild, and the renderer selects its font again, even at an unchanged size.
    if (hasBackBuffer_ && height == height_ && width == width_ && depth == bufferDepth_) {
        return 0;
    }
    bufferDepth_ = depth;
    if (!windowDc_) {
        // The context is made by the first call that finds a window image, and kept. Giving up
        // here leaves the old height and width as they were.
        if (window_ == nullptr || window_->Image() == nullptr) {
            return 1;
        }
        windowDc_.emplace(window_);
    }
    height_ = height;
    width_ = width;
    RebuildBackBuffer();
    return 0;
}

void GdiGraphicsDevice::Flush(int top, int left, int bottom, int right) {
    if (!hasBackBuffer_ || !flushEnabled_ || !windowDc_) {
        return;
    }
    QImage* window = windowDc_->Image();
    if (window == nullptr) {
        return;
    }
    // What was drawn straight onto the window in a keep rectangle stays there.
    {
        // Kept areas go from the window into the buffer first, so the copy below puts the same
        // pixels back. The braces end this painter before the buffer is read as a source.
        QPainter keep(&backBuffer_);
        keep.setCompositionMode(QPainter::CompositionMode_Source);
        for (const KeepRect& rect : keep_) {
            if (rect.used) {
                const QRect box = ExclusiveBox(rect.left, rect.top, rect.right, rect.bottom);
                keep.drawImage(box.topLeft(), *window, box);
            }
        }
    }
    const QRect box = ExclusiveBox(left, top, right, bottom);
    if (box.isEmpty()) {
        return;
    }
    DcPainter flush(&*windowDc_, box);
    if (flush.IsActive()) {
        flush.Painter().setCompositionMode(QPainter::CompositionMode_Source);
        flush.Painter().drawImage(box.topLeft(), backBuffer_, box);
    }
}

void GdiGraphicsDevice::DrawLine(int x1, int y1, int x2, int y2) {
    DeviceContext* dc = CurrentDc(true);
    QImage* image = dc != nullptr ? dc->Image() : nullptr;
    if (image == nullptr) {
        return;
    }
    x1 = ClampCoord(x1);
    y1 = ClampCoord(y1);
    x2 = ClampCoord(x2);
    y2 = ClampCoord(y2);
    // The line runs to an end moved one pixel further on each axis it travels, and stops before
    // that end: so both given ends are drawn, and a line of one point is that pixel.
    int endX = x2 + (x2 > x1 ? 1 : x2 < x1 ? -1 : 0);
    const int endY = y2 + (y2 > y1 ? 1 : y2 < y1 ? -1 : 0);
    if (x1 == x2 && y1 == y2) {
        // From (4, 4) to (4, 4) the end becomes (5, 4): the loop takes one step in x and sets one
        // pixel. Without this the start would equal the end and nothing would be drawn.
        endX = x2 + 1;
    }
    const QColor colour = ToQColor(foreColour_);
    const int dx = std::abs(endX - x1);
    const int dy = -std::abs(endY - y1);
    const int stepX = x1 < endX ? 1 : -1;
    const int stepY = y1 < endY ? 1 : -1;
    // The error term weighs the distance still to go on the two axes, with dx held positive and dy
    // negative, so that whole numbers decide whether a step moves in x, in y or in both.
    int error = dx + dy;
    int x = x1;
    int y = y1;
    const QRect inside = image->rect();
    while (x != endX || y != endY) {
        // Points off the image are walked over but not set, so a line that starts outside still
        // enters at the right place.
        if (inside.contains(x, y)) {
            image->setPixelColor(x, y, colour);
        }
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
    dc->Changed(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                      QPoint(std::max(x1, x2), std::max(y1, y2))) &
                inside);
}

void GdiGraphicsDevice::Fill(const QRect& box, std::uint32_t colour) {
    // A box whose edges are the wrong way round has a negative size and counts as empty, so it
    // draws nothing.
    if (box.isEmpty()) {
        return;
    }
    DcPainter fill(CurrentDc(true), box);
    if (fill.IsActive()) {
        fill.Painter().fillRect(box, ToQColor(colour));
    }
}

void GdiGraphicsDevice::DrawRectangle(int left, int top, int right, int bottom) {
    // Outline and inside, both in the fore colour, as the devices drew the rectangle with the
    // fore colour's pen and brush: the right column and the bottom row are outside it.
    Fill(ExclusiveBox(left, top, right, bottom), foreColour_);
}

void GdiGraphicsDevice::FillRect(int x1, int y1, int x2, int y2) {
    if (x2 < x1 || y2 < y1) {
        return;
    }
    // Unlike in the other two fills, both corners belong to the box: x1 10 and x2 20 fill 11
    // columns, where ExclusiveBox would give 10. Equal corners fill one pixel.
    Fill(QRect(QPoint(x1, y1), QPoint(x2, y2)), foreColour_);
}

void GdiGraphicsDevice::FillBackground(int x1, int y1, int x2, int y2) {
    Fill(ExclusiveBox(x1, y1, x2, y2), backColour_);
}

void GdiGraphicsDevice::InvertRect(int left, int top, int right, int bottom) {
    const QRect box = ExclusiveBox(left, top, right, bottom);
    if (box.isEmpty()) {
        return;
    }
    DcPainter invert(CurrentDc(true), box);
    if (invert.IsActive()) {
        // The operation flips the bits already there and takes nothing from the brush, so black is
        // as good as another colour. Inverting the same box twice brings the first picture back.
        invert.Painter().setCompositionMode(QPainter::RasterOp_NotDestination);
        invert.Painter().fillRect(box, Qt::black);
    }
}

void GdiGraphicsDevice::CopyArea(int x, int y, int width, int height, int sourceX, int sourceY) {
    DeviceContext* dc = CurrentDc(true);
    QImage* image = dc != nullptr ? dc->Image() : nullptr;
    if (image == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // A copy first: source and destination may overlap.
    const QImage source = image->copy(sourceX, sourceY, width, height);
    DcPainter copy(dc, QRect(x, y, width, height));
    if (copy.IsActive()) {
        copy.Painter().setCompositionMode(QPainter::CompositionMode_Source);
        copy.Painter().drawImage(QPoint(x, y), source);
    }
}

void GdiGraphicsDevice::BlitFrom(GraphicsDevice& source, int x, int y, int sourceX, int sourceY,
                                 int width, int height, bool intoBuffer) {
    // The picture comes from the other device's back buffer; without one nothing is drawn.
    const QImage* picture = source.BackBuffer();
    if (picture == nullptr || width <= 0 || height <= 0) {
        return;
    }
    // Goes by this device's own buffer and does not ask the application's flag, as CurrentDc
    // would.
    DeviceContext* dc = intoBuffer && hasBackBuffer_ ? &*backDc_ : (windowDc_ ? &*windowDc_ : nullptr);
    // A device may draw into itself: the area is taken first.
    const QImage area = picture->copy(sourceX, sourceY, width, height);
    DcPainter blit(dc, QRect(x, y, width, height));
    if (blit.IsActive()) {
        blit.Painter().setCompositionMode(QPainter::CompositionMode_Source);
        blit.Painter().drawImage(QPoint(x, y), area);
    }
}

void GdiGraphicsDevice::DrawIcon(int x, int y, int width, int height, int kind) {
    const int id = IconBitmapId(kind, platform::GetScreenDpi());
    // An id of 0 stands for no bitmap, and the icon is left out.
    if (id != 0) {
        DrawBitmap(x, y, width, height, id, kBitmapAnd);
    }
}

const QImage& GdiGraphicsDevice::Bitmap(int id) {
    const int dpi = platform::GetScreenDpi();
    // An id has up to two entries, one for screens up to 96 dpi and one for those above: 120 and
    // 144 dpi share theirs. An image that failed to load is stored as well, as a null one, and is
    // not tried again.
    const auto key = std::make_pair(id, dpi > 96);
    if (const auto found = bitmaps_.find(key); found != bitmaps_.end()) {
        return found->second;
    }
    // The raster operations work on plain pixels.
    return bitmaps_.emplace(key, LoadBitmapResource(id, dpi).convertToFormat(QImage::Format_RGB32))
        .first->second;
}

// The size asked for is ignored; a bitmap is drawn pixel for pixel at its own size.
void GdiGraphicsDevice::DrawBitmap(int x, int y, int /*width*/, int /*height*/, int id, int mode) {
    const QImage& pixels = Bitmap(id);
    if (pixels.isNull()) {
        return;
    }
    DcPainter draw(CurrentDc(true), QRect(QPoint(x, y), pixels.size()));
    if (draw.IsActive()) {
        // Combined by AND, white pixels of the bitmap leave the picture below as it is and black
        // ones turn it black; the other mode replaces what was there.
        draw.Painter().setCompositionMode(mode == kBitmapAnd ? QPainter::RasterOp_SourceAndDestination
                                                             : QPainter::CompositionMode_Source);
        draw.Painter().drawImage(QPoint(x, y), pixels);
    }
}

void GdiGraphicsDevice::OnBackColorChanged() {
    if (DeviceContext* dc = CurrentDc(true)) {
        // DrawText takes its colours from the context, so a change on the device has to be handed
        // on. Without a context only the device holds the new colour.
        dc->backColour = backColour_;
    }
}

void GdiGraphicsDevice::OnTextColorChanged() {
    if (DeviceContext* dc = CurrentDc(true)) {
        dc->textColour = textColour_;
    }
}

// Holds one font at a time, with its glyph cache, and makes another only when the style, the size
// or the choice of the system font changes. The reference is good until a call that asks for a
// different one.
DrawingFont& GdiGraphicsDevice::DeviceFont(int style, int size, bool systemFontWhenPlain) {
    const bool system = style == kDeviceTextPlain && systemFontWhenPlain;
    if (font_ == nullptr || style != fontStyle_ || size != fontSize_ || system != fontSystem_) {
        FontRequest request;
        if (system) {
            // The system's own font: its face at its size, doubled on the larger screens.
            request.face = DeviceContext::kSystemFace;
            // Gives 16 pixels up to 96 dpi and 32 above; the size passed in is not used for this
            // font.
            request.height = FontTable::kDefaultHeight * (platform::GetScreenDpi() > 96 ? 2 : 1);
        } else {
            request.face = kDeviceFace;
            request.height = size;
            request.bold = style == kDeviceTextBold;
            request.italic = style == kDeviceTextItalic;
        }
        font_ = std::make_unique<DrawingFont>(fonts_.MakeFont(request), FontTable::StandInFamilies());
        fontStyle_ = style;
        fontSize_ = size;
        fontSystem_ = system;
    }
    return *font_;
}

void GdiGraphicsDevice::MeasureText(std::string_view text, int& height, int& width, int style,
                                    int size, bool /*toWindow*/, bool systemFontWhenPlain) {
    height = 0;
    width = 0;
    if (text.empty()) {
        return;
    }
    // The same lookup as in DrawText, so equal arguments measure the text with the font it is
    // drawn in.
    DrawingFont& font = DeviceFont(style, size, systemFontWhenPlain);
    height = font.CellHeight();
    width = font.TextWidth(platform::CharToWide(text));
}

void GdiGraphicsDevice::DrawText(int x, int y, std::string_view text, int style, int size,
                                 bool transparent, bool toWindow, bool systemFontWhenPlain) {
    DeviceContext* dc = toWindow ? (windowDc_ ? &*windowDc_ : nullptr) : CurrentDc(true);
    if (dc == nullptr || text.empty()) {
        return;
    }
    DrawingFont& font = DeviceFont(style, size, systemFontWhenPlain);
    // Reads fontSystem_, which DeviceFont has just set, so it has to follow that call.
    dc->faceName = fontSystem_ ? DeviceContext::kSystemFace : std::string(kDeviceFace);
    const std::u16string wide = platform::CharToWide(text);
    const QRect box(x, y, font.TextWidth(wide), font.CellHeight());
    DcPainter draw(dc, box);
    if (!draw.IsActive()) {
        return;
    }
    QPainter& painter = draw.Painter();
    // Filled before the characters, or it would cover them.
    if (!transparent) {
        painter.fillRect(box, ToQColor(dc->backColour));
    }
    painter.setPen(ToQColor(dc->textColour));
    int pen = x;
    for (const char16_t c : wide) {
        font.DrawChar(painter, pen, y, c);
        // The same advances that TextWidth added up, so the last character ends at the right edge
        // of the box.
        pen += font.CharWidth(c);
    }
}

}  // namespace kel
