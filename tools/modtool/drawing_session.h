// What modtool's drawing verbs share: a Qt application with no screen (fonts need one), the
// screen's dots per inch, the host of the program's default colours, and the "--dpi" option.
#pragma once

#include <QGuiApplication>
#include <optional>
#include <string>

#include "store/color_table.h"
#include "toolkit/toolkit_host.h"

namespace kel::modtool {

// The program's colours, antialiased text.
class DrawingHost final : public ToolkitHost {
public:
    ColorTable& Colors() override { return colours_; }
    std::uint16_t FontQuality() const override { return kQualityAntialiased; }

private:
    ColorTable colours_;
};

class DrawingSession {
public:
    // Draws off screen (unless QT_QPA_PLATFORM says otherwise) at the dots per inch.
    explicit DrawingSession(int dpi);
    DrawingSession(const DrawingSession&) = delete;
    DrawingSession& operator=(const DrawingSession&) = delete;

    // Sizes double above 96 dpi, as everywhere in the program.
    int Scale() const { return scale_; }

private:
    int argc_ = 1;
    char name_[8] = "modtool";
    char* argv_[2] = {name_, nullptr};
    int scale_;
    QGuiApplication application_;
};

// The value of "--dpi": 96 or 192; none (with the failure reported) for anything else.
std::optional<int> ParseDpi(const std::string& value);

}  // namespace kel::modtool
