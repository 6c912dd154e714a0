// KeyRecord: one key event as the shells hand it to the panel stack, and the translation of the
// window's virtual keys into the navigation codes the screen panels read. The Pocket PC edition
// reads Return as the action only right after the action key (the direction pad's centre sends
// both); the Smartphone edition reads every Return so.
#pragma once

#include <cstdint>
#include <optional>

class QKeyEvent;

namespace kel {

// The navigation codes of KeyRecord::code; any other code is the key's virtual key.
using NavKeyCode = std::uint16_t;
inline constexpr NavKeyCode kNavUp = 4097;
inline constexpr NavKeyCode kNavDown = 4098;
inline constexpr NavKeyCode kNavLeft = 4099;
inline constexpr NavKeyCode kNavRight = 4100;
inline constexpr NavKeyCode kNavAction = 4101;

struct KeyRecord {
    std::uint16_t code = 0;
    bool down = false;
    bool up = false;
    // The key is held down and repeats.
    bool repeat = false;
    // A typed character rather than a key.
    bool character = false;
};

class NavigationKeys {
public:
    // When Return is the action.
    enum class ReturnKey {
        kAfterActionKey,  // Pocket PC
        kAlways,          // Smartphone (which reads only the low 8 bits of a key)
    };

    explicit NavigationKeys(ReturnKey returnKey) : returnKey_(returnKey) {}

    // The arrows become the navigation codes; Return becomes the action as the edition reads it;
    // the action key itself is passed on (and remembered); every other key keeps its number.
    std::uint16_t Translate(std::uint16_t virtualKey);

    // The record of a key press or release of the window system: its virtual key translated, down
    // or up, repeating when the event is an automatic repeat. None for a key the program has no
    // number for, or for an event that is neither.
    std::optional<KeyRecord> RecordOf(const QKeyEvent& event);

private:
    ReturnKey returnKey_;
    bool actionPending_ = false;
};

}  // namespace kel
