/*
 * Keeps the process's clipboard as an unowned pointer in one function-local static, which the
 * getter and setter share.
 */
#include "platform/clipboard.h"

namespace kel::platform {
namespace {

Clipboard*& ClipboardSlot() {
    static Clipboard* clipboard = nullptr;
    return clipboard;
}

}  // namespace

Clipboard* CurrentClipboard() { return ClipboardSlot(); }

void SetClipboard(Clipboard* clipboard) { ClipboardSlot() = clipboard; }

}  // namespace kel::platform
