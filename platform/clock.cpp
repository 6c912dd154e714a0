/*
 * Supplies the process's clock: the one that was set, or else a steady clock created on first use.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

namespace kel::platform {
namespace {

Clock*& ClockSlot() {
    static Clock* clock = nullptr;
    return clock;
}

}  // namespace

std::uint32_t SteadyClock::NowMs() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Keeps the low 32 bits, so the value wraps after about 49.7 days; unsigned subtraction still
    // gives correct shorter intervals.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void SteadyClock::SleepMs(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

Clock& CurrentClock() {
    static SteadyClock steady;
    Clock* clock = ClockSlot();
    return clock != nullptr ? *clock : steady;
}

void SetClock(Clock* clock) { ClockSlot() = clock; }

}  // namespace kel::platform
