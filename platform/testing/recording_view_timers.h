// View timers for tests: install themselves as the process's timers and keep each running
// timer's period and every start, so that a test reads the period the pen timer was given.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/view_timers.h"

namespace kel::platform {

class RecordingViewTimers final : public ViewTimers {
public:
    RecordingViewTimers() { SetViewTimers(this); }
    ~RecordingViewTimers() override { SetViewTimers(nullptr); }
    RecordingViewTimers(const RecordingViewTimers&) = delete;
    RecordingViewTimers& operator=(const RecordingViewTimers&) = delete;

    void StartTimer(std::uint32_t id, std::uint32_t periodMs) override {
        periods_[id] = periodMs;
        starts_.emplace_back(id, periodMs);
    }
    void StopTimer(std::uint32_t id) override { periods_.erase(id); }

    // The period of a running timer; none when it is not running.
    std::optional<std::uint32_t> Period(std::uint32_t id) const {
        const auto found = periods_.find(id);
        return found == periods_.end() ? std::nullopt : std::optional(found->second);
    }
    // Every start, in order: timer and period.
    const std::vector<std::pair<std::uint32_t, std::uint32_t>>& Starts() const { return starts_; }

private:
    std::map<std::uint32_t, std::uint32_t> periods_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> starts_;
};

}  // namespace kel::platform
