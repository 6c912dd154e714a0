// The view window: the window that receives the numbered commands the core posts (a clip that
// has ended, a dictionary request, ...) and sends (a refresh during a search step, a display
// setting that changed), and the few other messages the core puts in the view's queue: the run
// of a deferred command line, a typed character, pen events and the end of the program. In the
// programs a posted message becomes a queued Qt event handled on the user-interface thread;
// tests keep a queue that they pump.
#pragma once

#include <cstdint>

namespace kel::platform {

// A message for the view's queue other than a plain command.
struct ViewMessage {
    enum class Kind : std::uint8_t {
        kRunDeferredCommand,  // the core's private message: run the pending command line
        kChar,                // a typed character (value)
        kPenDown,             // pen events at (x, y) in window pixels
        kPenMove,
        kPenUp,
        kQuit,                // leave the program's event loop (value: exit code)
    };
    Kind kind = Kind::kRunDeferredCommand;
    std::int32_t value = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const ViewMessage&, const ViewMessage&) = default;
};

class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    // Posts a command with parameter 0: it is handled later on the view's own thread, never
    // inside this call. Safe to call from any thread.
    virtual void PostCommand(std::uint16_t command) = 0;
    // Sends a command: it is handled before the call returns. User-interface thread only.
    virtual void SendCommand(std::uint16_t command) = 0;
    // Posts one of the other messages, handled later like a posted command.
    virtual void PostMessage(const ViewMessage& message) = 0;
};

}  // namespace kel::platform
