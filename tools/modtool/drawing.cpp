/*
 * Takes a drawing verb from its arguments to a saved picture. The dpi read by ParseDrawingArgs
 * goes to DrawingApplication, which must exist before any font is used; Initialize then makes the
 * device, and SavePicture comes last. Failures are reported where they are found, so a caller just
 * returns the status.
 */
#include "tools/modtool/drawing.h"

#include <QString>
#include <iostream>
#include <optional>
#include <vector>

#include "platform/system_info.h"

namespace kel::modtool {
namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "modtool: " << message.toStdString() << '\n';
    }
}

}  // namespace

int ParseDrawingArgs(Args args, std::string_view verb, DrawingArgs& read) {
    std::vector<std::string> plain;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--dpi") {
            // A "--dpi" at the end passes an empty value, which ParseDpi turns down with its own
            // message.
            const auto d = ParseDpi(i + 1 < args.size() ? std::string_view(args[i + 1]) : "");
            if (!d) {
                return 1;
            }
            read.dpi = *d;
            ++i;
        } else {
            plain.push_back(args[i]);
        }
    }
    if (plain.size() != 1) {
        return Fail(std::string(verb) + " takes OUT.png [--dpi 96|192]");
    }
    read.out = plain[0];
    return 0;
}

std::optional<int> ParseDpi(std::string_view value) {
    const auto d = WholeNumber(value, 192);
    if (!d || (*d != 96 && *d != 192)) {
        Fail("--dpi takes 96 or 192");
        return std::nullopt;
    }
    return static_cast<int>(*d);
}

std::optional<std::pair<int, int>> ParseSize(std::string_view text, int smallest) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return std::nullopt;
    }
    const auto width = WholeNumber(text.substr(0, x), 4000);
    const auto height = WholeNumber(text.substr(x + 1), 4000);
    // smallest must not be negative: as an unsigned number it would exceed 4000 and refuse every
    // size.
    const auto least = static_cast<std::uint64_t>(smallest);
    if (!width || !height || *width < least || *height < least) {
        return std::nullopt;
    }
    return std::pair{static_cast<int>(*width), static_cast<int>(*height)};
}

DrawingApplication::DrawingApplication(int dpi) : scale_(dpi > 96 ? 2 : 1) {
    // Qt picks its platform while the application is constructed, so this comes first; a value
    // already set by the user wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(QuietQtMessages);
    // Qt keeps references to argc_ and argv_, so they are members that outlive application_.
    application_ = std::make_unique<QGuiApplication>(argc_, argv_);
    platform::SetScreenDpi(dpi);
}

DrawingApplication::~DrawingApplication() = default;

int SavePicture(const QImage& picture, const std::string& path) {
    // The format is named, so the path's extension does not choose it.
    if (!picture.save(QString::fromStdString(path), "PNG")) {
        return Fail("cannot write " + path);
    }
    std::cout << "width " << picture.width() << " height " << picture.height() << '\n';
    return 0;
}

bool DrawingScreen::Initialize() {
    if (!services.Initialize() || app.CurrentDevice() == nullptr) {
        Fail("cannot make the graphics device and the text renderer");
        return false;
    }
    return true;
}

}  // namespace kel::modtool
