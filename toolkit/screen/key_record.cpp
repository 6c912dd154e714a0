/*
 * Turns window key events into the codes the screen panels read. RecordOf drops events that are
 * neither a press nor a release and keys without a number, then passes the rest through Translate,
 * which carries actionPending_ from one key to the next.
 */
#include "toolkit/screen/key_record.h"

#include <QKeyEvent>

#include "platform/keys/virtual_keys.h"

namespace kel {

std::uint16_t NavigationKeys::Translate(std::uint16_t virtualKey) {
    if (returnKey_ == ReturnKey::kAlways) {
        // Masked before the switch, so that 0x0125 is matched as 0x25.
        virtualKey &= 0xFF;
    }
    switch (virtualKey) {
        case platform::kVkLeft:
            return kNavLeft;
        case platform::kVkUp:
            return kNavUp;
        case platform::kVkRight:
            return kNavRight;
        case platform::kVkDown:
            return kNavDown;
        case platform::kVkReturn:
            // With kAfterActionKey the flag outlasts other keys until a Return uses it up. The
            // press of that Return takes it, so its release stays kVkReturn unless the action key
            // came in between.
            if (returnKey_ == ReturnKey::kAlways || actionPending_) {
                actionPending_ = false;
                return kNavAction;
            }
            return virtualKey;
        case platform::kVkAction:
            if (returnKey_ == ReturnKey::kAfterActionKey) {
                actionPending_ = true;
            }
            return virtualKey;
        default:
            return virtualKey;
    }
}

std::optional<KeyRecord> NavigationKeys::RecordOf(const QKeyEvent& event) {
    const bool down = event.type() == QEvent::KeyPress;
    if (!down && event.type() != QEvent::KeyRelease) {
        return std::nullopt;
    }
    const std::uint16_t key =
        platform::VirtualKeyOf(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
    if (key == 0) {
        return std::nullopt;
    }
    KeyRecord record;
    record.code = Translate(key);
    record.down = down;
    record.up = !down;
    record.repeat = event.isAutoRepeat();
    return record;
}

}  // namespace kel
