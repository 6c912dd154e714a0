// What the drawing verbs share (drawtext, drawscreen, render): their arguments "OUT.png [--dpi 96|192]",
// a Qt application without a screen at the chosen dots per inch, the program's colours and
// settings as the reader starts with them, and writing the picture.
#pragma once

#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "store/color_table.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"
#include "toolkit/toolkit_host.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {

struct DrawingArgs {
    std::string out;
    int dpi = 96;
};

// 0 with the arguments read; otherwise the failure (its message written) for the verb.
int ParseDrawingArgs(Args args, std::string_view verb, DrawingArgs& read);
// The value of "--dpi": 96 or 192; none (with the failure reported) for anything else.
std::optional<int> ParseDpi(std::string_view value);

// "WxH" with each side from smallest to 4000; none otherwise.
std::optional<std::pair<int, int>> ParseSize(std::string_view text, int smallest);

// Fonts need a Qt application: one that shows nothing, keeps Qt's notes about the desktop out of
// the output (not its errors), and sets the screen's dots per inch for the program.
class DrawingApplication {
public:
    explicit DrawingApplication(int dpi);
    ~DrawingApplication();
    DrawingApplication(const DrawingApplication&) = delete;
    DrawingApplication& operator=(const DrawingApplication&) = delete;

    // Sizes of the drawn controls double above 96 dpi.
    int Scale() const { return scale_; }

private:
    int argc_ = 1;
    char name_[8] = "modtool";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QGuiApplication> application_;
    int scale_;
};

class DrawHost final : public ToolkitHost {
public:
    ColorTable& Colors() override { return colours_; }
    std::uint16_t FontQuality() const override { return kQualityAntialiased; }

private:
    ColorTable colours_;
};

// The program's drawing on a screen: the Qt application at the dpi, the screen's size (given at
// 96 dpi, doubled above), the colours, the app, the window's picture and the host services that
// make the device and the renderer for it.
struct DrawingScreen {
    DrawingScreen(int dpi, int width96, int height96)
        : application(dpi),
          width(width96 * application.Scale()),
          height(height96 * application.Scale()),
          window(QSize(width, height)),
          services(&window, app) {}
    // The device and renderer made; the failure reported when they are not.
    bool Initialize();

    DrawingApplication application;
    int width;
    int height;
    DrawHost host;
    ToolkitApp app{host};
    ImageWindowSurface window;
    CeHostServices services;
};

// Writes the picture as PNG and prints "width W height H"; the failure when it cannot.
int SavePicture(const QImage& picture, const std::string& path);

}  // namespace kel::modtool
