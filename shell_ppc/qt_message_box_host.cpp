/*
 * Asks the user through a modal Qt box and maps the button pressed to the program's own answer,
 * blocking the caller until the box is closed.
 */
#include "shell_ppc/qt_message_box_host.h"

#include <QMessageBox>

namespace kel::shell {

platform::MessageBoxAnswer QtMessageBoxHost::Show(std::u16string_view text,
                                                  std::u16string_view caption,
                                                  platform::MessageBoxButtons buttons) {
    using platform::MessageBoxAnswer;
    using platform::MessageBoxButtons;
    QMessageBox box(owner_);
    // Without this Qt guesses the format, and text that looks like mark-up would be rendered
    // instead of shown as written.
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdU16String(std::u16string(text)));
    box.setWindowTitle(QString::fromStdU16String(std::u16string(caption)));
    switch (buttons) {
    case MessageBoxButtons::kYesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // Anything but Yes counts as No, including a box dismissed with Escape.
        return box.exec() == QMessageBox::Yes ? MessageBoxAnswer::kYes : MessageBoxAnswer::kNo;
    case MessageBoxButtons::kOkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        return box.exec() == QMessageBox::Ok ? MessageBoxAnswer::kOk : MessageBoxAnswer::kCancel;
    case MessageBoxButtons::kOk:
        break;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageBoxAnswer::kOk;
}

}  // namespace kel::shell
