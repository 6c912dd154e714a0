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

// Writes the picture as PNG and prints "width W height H"; the failure when it cannot.
int SavePicture(const QImage& picture, const std::string& path);

}  // namespace kel::modtool
