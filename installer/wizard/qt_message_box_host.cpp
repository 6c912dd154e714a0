/*
 * Shows message boxes with Qt and translates buttons and answers between the platform's types and
 * Qt's. Show runs the box directly on the application's thread; from another thread it hands the
 * box over and blocks until the user has answered.
 */
#include "installer/wizard/qt_message_box_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace kel::installer {
namespace {

platform::MessageBoxAnswer ShowBox(const QString& text, const QString& caption,
                                   platform::MessageBoxButtons buttons) {
    QMessageBox box(QApplication::activeWindow());
    // Qt would otherwise guess the format, and a text that looks like markup would lose its angle
    // brackets.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption);
    switch (buttons) {
        case platform::MessageBoxButtons::kOk:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case platform::MessageBoxButtons::kYesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case platform::MessageBoxButtons::kOkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Yes:
            return platform::MessageBoxAnswer::kYes;
        case QMessageBox::No:
            return platform::MessageBoxAnswer::kNo;
        case QMessageBox::Cancel:
            return platform::MessageBoxAnswer::kCancel;
        default:
            // OK ends here, as does any result not named above. For a yes/no box such a result
            // counts as No, so nothing is agreed to by accident.
            return buttons == platform::MessageBoxButtons::kYesNo ? platform::MessageBoxAnswer::kNo
                                                                  : platform::MessageBoxAnswer::kOk;
    }
}

}  // namespace

platform::MessageBoxAnswer QtMessageBoxHost::Show(std::u16string_view text,
                                                  std::u16string_view caption,
                                                  platform::MessageBoxButtons buttons) {
    const QString qtText = QString::fromStdU16String(std::u16string(text));
    const QString qtCaption = QString::fromStdU16String(std::u16string(caption));
    if (QThread::currentThread() == qApp->thread()) {
        return ShowBox(qtText, qtCaption, buttons);
    }
    platform::MessageBoxAnswer answer = platform::MessageBoxAnswer::kOk;
    // The lambda may capture locals by reference because this thread waits until it has run. The
    // thread check above is needed, as a blocking call to one's own thread would deadlock; so
    // would an application thread that is itself waiting for this worker.
    QMetaObject::invokeMethod(
        qApp, [&] { answer = ShowBox(qtText, qtCaption, buttons); }, Qt::BlockingQueuedConnection);
    return answer;
}

}  // namespace kel::installer
