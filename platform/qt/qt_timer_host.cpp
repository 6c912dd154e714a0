#include "platform/qt/qt_timer_host.h"

#include <algorithm>
#include <limits>
#include <utility>

#include <QTimer>

namespace kel::platform {

QtTimerHost::QtTimerHost() = default;
QtTimerHost::~QtTimerHost() = default;

void QtTimerHost::SetTimer(std::uint32_t id, std::uint32_t intervalMs,
                           std::function<void()> onTimer) {
    Timer& entry = timers_[id];
    if (!entry.timer) {
        entry.timer = std::make_unique<QTimer>();
        QObject::connect(entry.timer.get(), &QTimer::timeout, [this, id] { Fire(id); });
    }
    entry.onTimer = std::move(onTimer);
    // Starting a running timer starts it afresh at the new interval.
    entry.timer->start(static_cast<int>(std::min<std::uint32_t>(
        std::max(intervalMs, kMinTimerIntervalMs), std::numeric_limits<int>::max())));
}

void QtTimerHost::KillTimer(std::uint32_t id) {
    const auto found = timers_.find(id);
    if (found != timers_.end()) {
        found->second.timer->stop();
    }
}

void QtTimerHost::Fire(std::uint32_t id) {
    const auto found = timers_.find(id);
    if (found == timers_.end() || !found->second.timer->isActive()) {
        return;
    }
    // The callback may set its timer again, replacing the function that runs: it runs from a
    // copy.
    const std::function<void()> onTimer = found->second.onTimer;
    if (onTimer) {
        onTimer();
    }
}

}  // namespace kel::platform
