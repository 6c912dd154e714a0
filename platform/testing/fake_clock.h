// A clock for tests: time moves only when the test (or a wait) moves it.
#pragma once

#include "platform/clock.h"

namespace kel::platform {

class FakeClock final : public Clock {
public:
    // Installs itself as the process's clock and removes itself again when destroyed.
    FakeClock() { SetClock(this); }
    ~FakeClock() override { SetClock(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    std::uint32_t NowMs() override { return now_; }
    void SleepMs(std::uint32_t ms) override {
        now_ += ms;
        slept_ += ms;
    }
    void Advance(std::uint32_t ms) { now_ += ms; }
    // Total time spent in SleepMs.
    std::uint32_t Slept() const { return slept_; }

private:
    std::uint32_t now_ = 0;
    std::uint32_t slept_ = 0;
};

}  // namespace kel::platform
