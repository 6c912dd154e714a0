/*
 * Passes clipboard calls on to Qt, gated by an open flag: Empty and SetUnicodeText fail until Open
 * has succeeded.
 */
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

namespace kel::platform {
namespace {

QClipboard* SystemClipboard() {
    // The cast gives null both without an application object and with one that has no window
    // system.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr
               ? QGuiApplication::clipboard()
               : nullptr;
}

}  // namespace

QtClipboard::~QtClipboard() {
    // Another clipboard may have been set since, and that one must stay registered.
    if (CurrentClipboard() == this) {
        SetClipboard(nullptr);
    }
}

bool QtClipboard::Open() {
    // Qt keeps no owner of the clipboard: opening only needs the window system.
    open_ = SystemClipboard() != nullptr;
    return open_;
}

bool QtClipboard::Empty() {
    QClipboard* clipboard = open_ ? SystemClipboard() : nullptr;
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->clear();
    return true;
}

bool QtClipboard::SetUnicodeText(std::u16string_view text) {
    QClipboard* clipboard = open_ ? SystemClipboard() : nullptr;
    if (clipboard == nullptr) {
        return false;
    }
    // The length is passed explicitly, as a view need not end in a null character.
    clipboard->setText(QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

}  // namespace kel::platform
