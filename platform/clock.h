// The millisecond clock and waits. The programs use the steady clock; tests set a fake one so
// that timers, tap-and-hold and waits run without real time passing.
#pragma once

#include <cstdint>

namespace kel::platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start; wraps like the device's tick count.
    virtual std::uint32_t NowMs() = 0;
    virtual void SleepMs(std::uint32_t ms) = 0;
};

class SteadyClock final : public Clock {
public:
    std::uint32_t NowMs() override;
    void SleepMs(std::uint32_t ms) override;
};

// The clock of the process; a SteadyClock until one is set (null restores it).
Clock& CurrentClock();
void SetClock(Clock* clock);

}  // namespace kel::platform
