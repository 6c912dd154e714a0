// The programs' view timers: one QTimer per timer number, on the thread that makes them (the
// user-interface thread), each tick handed to the view's handler with the timer's number.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/view_timers.h"

class QTimer;

namespace kel::platform {

class QtViewTimers final : public ViewTimers {
public:
    using TickHandler = std::function<void(std::uint32_t id)>;

    explicit QtViewTimers(TickHandler onTick);
    ~QtViewTimers() override;
    QtViewTimers(const QtViewTimers&) = delete;
    QtViewTimers& operator=(const QtViewTimers&) = delete;

    void StartTimer(std::uint32_t id, std::uint32_t periodMs) override;
    void StopTimer(std::uint32_t id) override;
    bool IsRunning(std::uint32_t id) const;

private:
    TickHandler onTick_;
    std::map<std::uint32_t, std::unique_ptr<QTimer>> timers_;
};

}  // namespace kel::platform
