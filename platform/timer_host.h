// Numbered timers of the view window. A set timer fires again and again at its interval until it
// is killed; setting it again replaces its interval and what it runs. The callback runs on the
// user-interface thread from the event loop, never inside SetTimer. The programs use the event
// loop's timers; tests use a fake that fires them as its fake clock moves.
#pragma once

#include <cstdint>
#include <functional>

namespace kel::platform {

// A shorter interval is taken as this one, as the device's timers do: a timer of 0 ms would
// otherwise fire without end.
inline constexpr std::uint32_t kMinTimerIntervalMs = 10;

class TimerHost {
public:
    virtual ~TimerHost() = default;
    virtual void SetTimer(std::uint32_t id, std::uint32_t intervalMs,
                          std::function<void()> onTimer) = 0;
    // Killing a timer that is not set does nothing.
    virtual void KillTimer(std::uint32_t id) = 0;
};

}  // namespace kel::platform
