// modtool drawtext OUT.png [--dpi 96|192]
//     draws one line of Latin, Greek, Hebrew, Arabic and Chinese text through the text renderer
//     as module text in each of them reaches it (8-bit text, the Greek and Hebrew font encodings,
//     UTF-8 and code page 936), at the screen's dots per inch (96 by default; 192 doubles the
//     font height), writes the window's picture to OUT.png and prints "width W height H".
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system_info.h"
#include "store/color_table.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/drawing/window_surface.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"
#include "toolkit/toolkit_host.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// A run of the line: the face it is drawn in, its module's text encoding, its stored bytes.
struct SampleRun {
    std::string_view face;
    std::optional<std::uint16_t> encoding;
    std::string_view text;
};

// "In the beginning was the Word" (John 1:1) in English and Greek, "In the beginning God" of
// Genesis 1:1 as a Hebrew module stores it (letters and points in the font's bytes, right to
// left), the opening of the basmala, and John 1:1 in Chinese.
constexpr std::array<SampleRun, 5> kSampleLine = {{
    {"Arial", std::nullopt, "In the beginning was the Word"},
    {"spGreek", 0, "e\xCEn a\xCErch\xDA\xB0 h\xA5n o\xEF lo\x93go\xA7"},
    {"spHebrew", 0, "Myh%l)a@ ar(B( tyv%ar^B!"},
    {"USAMA NASKH", kUtf8TextEncoding, "\xD8\xA8\xD8\xB3\xD9\x85 \xD8\xA7\xD9\x84\xD9\x84\xD9\x87"},
    {"mingliu", kCodePage936TextEncoding, "\xCC\xAB\xB3\xF5\xD3\xD0\xB5\xC0"},
}};

// Qt's notes about the desktop the verb does not use stay out of its output; its errors do not.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "modtool: " << message.toStdString() << '\n';
    }
}

class DrawHost final : public ToolkitHost {
public:
    ColorTable& Colors() override { return colours_; }
    std::uint16_t FontQuality() const override { return kQualityAntialiased; }

private:
    ColorTable colours_;
};

int RunDrawText(Args args, ToolServices&) {
    std::vector<std::string> plain;
    int dpi = 96;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dpi") {
            const auto d = i + 1 < args.size() ? WholeNumber(args[i + 1], 192) : std::nullopt;
            if (!d || (*d != 96 && *d != 192)) {
                return Fail("--dpi takes 96 or 192");
            }
            dpi = static_cast<int>(*d);
            ++i;
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 1) {
        return Fail("drawtext takes OUT.png [--dpi 96|192]");
    }
    // Fonts need a Qt application; nothing is shown on a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(QuietQtMessages);
    int argc = 1;
    char name[] = "modtool";
    char* argv[] = {name, nullptr};
    QGuiApplication application(argc, argv);
    platform::SetScreenDpi(dpi);

    // Sizes double above 96 dpi, as everywhere in the program.
    const int scale = dpi > 96 ? 2 : 1;
    const int height = 16 * scale;
    const int margin = 4 * scale;
    const int gap = 12 * scale;
    constexpr int kMaxWidth = 4000;
    DrawHost host;
    ToolkitApp app(host);
    ImageWindowSurface window(QSize(kMaxWidth, height + 2 * margin));
    CeHostServices services(&window, app);
    if (!services.Initialize()) {
        return Fail("cannot make the graphics device and the text renderer");
    }
    GraphicsDevice& device = *app.CurrentDevice();
    TextRenderer& renderer = *services.GetTextRenderer();
    if (device.Resize(height + 2 * margin, kMaxWidth) != 0) {
        return Fail("cannot make the back buffer");
    }
    device.SetForeColor(host.Colors().White());
    device.FillRect(0, 0, kMaxWidth - 1, height + 2 * margin - 1);
    device.SetTextColor(host.Colors().Black());
    device.SetBackColor(host.Colors().White());

    int x = margin;
    for (const SampleRun& sample : kSampleLine) {
        TextStyle& style = renderer.CurrentStyle();
        style.SetFaceName(sample.face);
        style.SetSize(static_cast<std::uint32_t>(height));
        renderer.SelectFont();
        const RunText run = renderer.ConvertRunText(sample.text, sample.encoding);
        renderer.DrawText(x, margin, run, false, 0, 0, 0);
        x = std::min(x + renderer.Measure(run) + gap, kMaxWidth);
    }
    const int width = x - gap + margin;
    device.Flush(0, 0, height + 2 * margin, width);
    const QImage picture = window.Picture().copy(0, 0, width, height + 2 * margin);
    if (!picture.save(QString::fromStdString(plain[0]), "PNG")) {
        return Fail("cannot write " + plain[0]);
    }
    std::cout << "width " << picture.width() << " height " << picture.height() << '\n';
    return 0;
}

const VerbRegistration kRegistration({"drawtext", "drawtext OUT.png [--dpi 96|192]", RunDrawText});

}  // namespace
}  // namespace kel::modtool
