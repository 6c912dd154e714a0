/*
 * Writes each drawing call as one line of text, the operation's name and then its arguments in the
 * order the call takes them, so a test can compare whole lines. Colour changes go into the same
 * list, which shows the colour in force before each drawing call. Measuring is answered from fixed
 * character sizes and leaves no line. While it lives, the device is the application's current one
 * unless another is set.
 */
#include "toolkit/testing/recording_graphics_device.h"

#include <cstdio>

#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// At least six digits, zero-padded: 255 gives "0x0000ff". The longest result, eight digits, still
// fits the buffer.
std::string Hex(std::uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06x", colour);
    return text;
}

}  // namespace

RecordingGraphicsDevice::RecordingGraphicsDevice(ToolkitApp& app) : GraphicsDevice(app) {
    app_.SetCurrentDevice(this);
}

RecordingGraphicsDevice::~RecordingGraphicsDevice() {
    // A device made current later stays current; a device that was current before this one is not
    // restored.
    if (app_.CurrentDevice() == this) {
        app_.SetCurrentDevice(nullptr);
    }
}

// FillRect(1, 2, 3, 4) becomes "FillRect 1 2 3 4"; empty text adds no trailing space.
void RecordingGraphicsDevice::Record(std::string_view op, std::initializer_list<int> args,
                                     std::string_view text) {
    std::string line(op);
    for (const int arg : args) {
        line += ' ';
        line += std::to_string(arg);
    }
    if (!text.empty()) {
        line += ' ';
        line += text;
    }
    calls_.push_back(std::move(line));
}

std::vector<std::string> RecordingGraphicsDevice::CallsOf(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls_) {
        // Matches the start of the line only, so "Draw" also finds DrawLine and DrawBitmap, and an
        // empty prefix finds every call.
        if (call.compare(0, prefix.size(), prefix) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

void RecordingGraphicsDevice::BeginDraw(ToolkitApp&) { Record("BeginDraw", {}); }

int RecordingGraphicsDevice::Resize(int height, int width) {
    // Height comes before width, as in the parameters.
    Record("Resize", {height, width});
    height_ = height;
    width_ = width;
    return 0;
}

void RecordingGraphicsDevice::EndDraw() { Record("EndDraw", {}); }

void RecordingGraphicsDevice::Flush(int top, int left, int bottom, int right) {
    Record("Flush", {top, left, bottom, right});
}

void RecordingGraphicsDevice::DrawLine(int x1, int y1, int x2, int y2) {
    Record("DrawLine", {x1, y1, x2, y2});
}

void RecordingGraphicsDevice::DrawRectangle(int left, int top, int right, int bottom) {
    Record("DrawRectangle", {left, top, right, bottom});
}

void RecordingGraphicsDevice::DrawText(int x, int y, std::string_view text, int style, int size,
                                       bool transparent, bool toWindow, bool systemFontWhenPlain) {
    // The three flags are logged as 0 or 1, and the text comes last, so spaces in it cannot shift
    // the numbers.
    Record("DrawText", {x, y, style, size, transparent, toWindow, systemFontWhenPlain}, text);
}

void RecordingGraphicsDevice::MeasureText(std::string_view text, int& height, int& width, int,
                                          int, bool, bool) {
    height = text.empty() ? 0 : kTextHeight;
    // Counts bytes, not characters; style and size have no effect.
    width = static_cast<int>(text.size()) * kCharWidth;
}

void RecordingGraphicsDevice::FillRect(int x1, int y1, int x2, int y2) {
    Record("FillRect", {x1, y1, x2, y2});
}

void RecordingGraphicsDevice::FillBackground(int x1, int y1, int x2, int y2) {
    Record("FillBackground", {x1, y1, x2, y2});
}

void RecordingGraphicsDevice::CopyArea(int x, int y, int width, int height, int sourceX,
                                       int sourceY) {
    Record("CopyArea", {x, y, width, height, sourceX, sourceY});
}

void RecordingGraphicsDevice::DrawIcon(int x, int y, int width, int height, int kind) {
    Record("DrawIcon", {x, y, width, height, kind});
}

void RecordingGraphicsDevice::DrawBitmap(int x, int y, int width, int height, int id, int mode) {
    Record("DrawBitmap", {x, y, width, height, id, mode});
}

// Added directly, because Record would write the colour in decimal.
void RecordingGraphicsDevice::OnForeColorChanged() { calls_.push_back("Fore " + Hex(foreColour_)); }

void RecordingGraphicsDevice::OnBackColorChanged() { calls_.push_back("Back " + Hex(backColour_)); }

void RecordingGraphicsDevice::OnTextColorChanged() { calls_.push_back("Text " + Hex(textColour_)); }

}  // namespace kel
