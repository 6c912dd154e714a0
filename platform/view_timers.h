// The repeating timers of the view window, known by number as the handheld's window timers
// were. Starting a running timer gives it the new period; every tick is handled on the
// user-interface thread by the view that owns the timers. The programs use Qt timers; tests
// record the periods and fire ticks themselves. One set serves the process.
#pragma once

#include <cstdint>

namespace kel::platform {

class ViewTimers {
public:
    // The view's pen timer: it feeds the pen to the drawn controls and drives auto scrolling.
    static constexpr std::uint32_t kPenTimer = 1357;
    static constexpr std::uint32_t kPenPeriodMs = 100;
    static constexpr std::uint32_t kAutoScrollPeriodMs = 1;

    virtual ~ViewTimers() = default;
    // Starts the timer with the period (a running one counts afresh with it).
    virtual void StartTimer(std::uint32_t id, std::uint32_t periodMs) = 0;
    virtual void StopTimer(std::uint32_t id) = 0;
};

// The timers of the process; null until the view sets them. The caller keeps them alive while
// they are set; null removes them.
ViewTimers* CurrentViewTimers();
void SetViewTimers(ViewTimers* timers);

}  // namespace kel::platform
