// The view window: the window that receives the numbered commands the core posts (a clip that
// has ended, a dictionary request, ...). In the programs a posted command becomes a queued Qt
// event handled on the user-interface thread; tests keep a queue that they pump.
#pragma once

#include <cstdint>

namespace kel::platform {

class ViewWindow {
public:
    virtual ~ViewWindow() = default;
    // Posts a command with parameter 0: it is handled later on the view's own thread, never
    // inside this call. Safe to call from any thread.
    virtual void PostCommand(std::uint16_t command) = 0;
};

}  // namespace kel::platform
