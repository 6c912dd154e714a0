// A graphics device for tests that draws nothing and writes every call down, one line each
// ("FillRect 0 0 9 9", "Fore 0x0000ff"), so a test can check what a widget drew and in what
// order without pixels or fonts. Device text is measured at fixed advances.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/drawing/graphics_device.h"

namespace kel {

class RecordingGraphicsDevice final : public GraphicsDevice {
public:
    // The advance of each character and the height of the device's own text.
    static constexpr int kCharWidth = 6;
    static constexpr int kTextHeight = 12;

    // Registers itself as the app's current device, as the program's device does.
    explicit RecordingGraphicsDevice(ToolkitApp& app);
    ~RecordingGraphicsDevice() override;

    // The calls so far, and those whose line starts with the prefix ("DrawLine").
    const std::vector<std::string>& Calls() const { return calls_; }
    std::vector<std::string> CallsOf(std::string_view prefix) const;
    void Clear() { calls_.clear(); }

    void BeginDraw(ToolkitApp& app) override;
    int Resize(int height, int width) override;
    void EndDraw() override;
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
    void DrawIcon(int x, int y, int width, int height, int kind) override;
    void DrawBitmap(int x, int y, int width, int height, int id, int mode) override;
    void OnForeColorChanged() override;
    void OnBackColorChanged() override;
    void OnTextColorChanged() override;

private:
    void Record(std::string_view op, std::initializer_list<int> args, std::string_view text = {});

    std::vector<std::string> calls_;
};

}  // namespace kel
