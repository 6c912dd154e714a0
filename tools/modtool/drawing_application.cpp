/*
 * Prepares Qt to draw without a display, through a first member whose constructor runs before the
 * application's.
 */
#include "tools/modtool/drawing_application.h"

#include <QString>
#include <iostream>

namespace kel::modtool {
namespace {

void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "modtool: " << message.toStdString() << '\n';
    }
}

}  // namespace

DrawingApplication::Offscreen::Offscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qInstallMessageHandler(QuietQtMessages);
}

// Qt reads the platform variable during this construction, so offscreen_ must stay declared above
// application_.
DrawingApplication::DrawingApplication() : application_(argc_, argv_) {}

}  // namespace kel::modtool
