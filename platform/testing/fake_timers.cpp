/*
 * Simulates timers by giving each an absolute due time and moving its own 64-bit time and the fake
 * clock forward together. Both ways of advancing pick the earliest timer and fire it at its due
 * time. Moving the clock directly brings no timer nearer.
 */
#include "platform/testing/fake_timers.h"

#include <algorithm>
#include <utility>

namespace kel::platform {

void FakeTimers::SetTimer(std::uint32_t id, std::uint32_t intervalMs,
                          std::function<void()> onTimer) {
    const std::uint32_t interval = std::max(intervalMs, kMinTimerIntervalMs);
    // Setting an id again replaces its timer and starts the wait anew.
    timers_[id] = Timer{interval, now_ + interval, std::move(onTimer)};
}

void FakeTimers::KillTimer(std::uint32_t id) { timers_.erase(id); }

std::map<std::uint32_t, FakeTimers::Timer>::iterator FakeTimers::NextDue() {
    return std::min_element(timers_.begin(), timers_.end(), [](const auto& a, const auto& b) {
        return a.second.due < b.second.due;
    });
}

void FakeTimers::Fire(std::map<std::uint32_t, Timer>::iterator timer) {
    clock_.Advance(static_cast<std::uint32_t>(timer->second.due - now_));
    now_ = timer->second.due;
    // Rescheduled before the callback runs, so that a KillTimer or SetTimer in it has the last
    // word.
    timer->second.due += timer->second.interval;
    // The callback may kill or set its own timer again, which would destroy the function that
    // runs: it runs from a copy.
    const std::function<void()> onTimer = timer->second.onTimer;
    if (onTimer) {
        onTimer();
    }
}

void FakeTimers::Advance(std::uint32_t ms) {
    const std::uint64_t end = now_ + ms;
    // The search starts afresh after each firing, as a callback may change the map. With a stored
    // interval of 10, Advance(25) fires at 10 and 20, then moves the last 5.
    for (auto next = NextDue(); next != timers_.end() && next->second.due <= end;
         next = NextDue()) {
        Fire(next);
    }
    clock_.Advance(static_cast<std::uint32_t>(end - now_));
    now_ = end;
}

bool FakeTimers::FireNext() {
    const auto next = NextDue();
    if (next == timers_.end()) {
        return false;
    }
    Fire(next);
    return true;
}

std::optional<std::uint32_t> FakeTimers::IntervalOf(std::uint32_t id) const {
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return std::nullopt;
    }
    return found->second.interval;
}

std::optional<std::uint64_t> FakeTimers::DueIn(std::uint32_t id) const {
    const auto found = timers_.find(id);
    if (found == timers_.end()) {
        return std::nullopt;
    }
    return found->second.due - now_;
}

}  // namespace kel::platform
