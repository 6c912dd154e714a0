#include "tools/modtool/drawing_session.h"

#include <QString>
#include <iostream>

#include "platform/system_info.h"
#include "tools/modtool/modtool.h"

namespace kel::modtool {
namespace {

// Qt's notes about the desktop the verbs do not use stay out of their output; its errors do not.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "modtool: " << message.toStdString() << '\n';
    }
}

// Runs before the application is made.
int PrepareQt() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(QuietQtMessages);
    return 1;
}

}  // namespace

DrawingSession::DrawingSession(int dpi)
    : argc_(PrepareQt()), scale_(dpi > 96 ? 2 : 1), application_(argc_, argv_) {
    platform::SetScreenDpi(dpi);
}

std::optional<int> ParseDpi(const std::string& value) {
    const auto d = WholeNumber(value, 192);
    if (!d || (*d != 96 && *d != 192)) {
        Fail("--dpi takes 96 or 192");
        return std::nullopt;
    }
    return static_cast<int>(*d);
}

}  // namespace kel::modtool
