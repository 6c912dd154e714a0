// Timers for tests: they fire only when the test moves the fake clock through them, each at its
// due time, in the order they fall due.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "platform/testing/fake_clock.h"
#include "platform/timer_host.h"

namespace kel::platform {

class FakeTimers final : public TimerHost {
public:
    explicit FakeTimers(FakeClock& clock) : clock_(clock) {}

    void SetTimer(std::uint32_t id, std::uint32_t intervalMs,
                  std::function<void()> onTimer) override;
    void KillTimer(std::uint32_t id) override;

    // Moves the clock on by ms, firing every timer that falls due on the way (a timer set by a
    // callback fires too when it falls due in time).
    void Advance(std::uint32_t ms);
    // Moves the clock to the next timer and fires it; false when none is set.
    bool FireNext();
    // The interval of a set timer; none when it is not set.
    std::optional<std::uint32_t> IntervalOf(std::uint32_t id) const;
    // Milliseconds until the timer falls due; none when it is not set.
    std::optional<std::uint64_t> DueIn(std::uint32_t id) const;

private:
    struct Timer {
        std::uint32_t interval = 0;
        std::uint64_t due = 0;
        std::function<void()> onTimer;
    };
    // The set timer due first (the lower id when two fall due together); none when none is set.
    std::map<std::uint32_t, Timer>::iterator NextDue();
    void Fire(std::map<std::uint32_t, Timer>::iterator timer);

    FakeClock& clock_;
    // Time since the timers were made; the clock itself wraps like the device's.
    std::uint64_t now_ = 0;
    std::map<std::uint32_t, Timer> timers_;
};

}  // namespace kel::platform
