// The view window's numbered timers on the Qt event loop of the thread that made the host (the
// user-interface thread): one QTimer per number, kept once made, so that a callback may kill or
// set its own timer again.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "platform/timer_host.h"

class QTimer;

namespace kel::platform {

class QtTimerHost final : public TimerHost {
public:
    QtTimerHost();
    ~QtTimerHost() override;
    QtTimerHost(const QtTimerHost&) = delete;
    QtTimerHost& operator=(const QtTimerHost&) = delete;

    void SetTimer(std::uint32_t id, std::uint32_t intervalMs,
                  std::function<void()> onTimer) override;
    void KillTimer(std::uint32_t id) override;

private:
    struct Timer {
        std::unique_ptr<QTimer> timer;
        std::function<void()> onTimer;
    };
    void Fire(std::uint32_t id);

    std::map<std::uint32_t, Timer> timers_;
};

}  // namespace kel::platform
