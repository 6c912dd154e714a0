#include "platform/qt/qt_view_timers.h"

#include <QTimer>
#include <algorithm>
#include <utility>

namespace kel::platform {

QtViewTimers::QtViewTimers(TickHandler onTick) : onTick_(std::move(onTick)) {}

QtViewTimers::~QtViewTimers() {
    // Timers that go are no longer the process's.
    if (CurrentViewTimers() == this) {
        SetViewTimers(nullptr);
    }
}

void QtViewTimers::StartTimer(std::uint32_t id, std::uint32_t periodMs) {
    std::unique_ptr<QTimer>& timer = timers_[id];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // The 1 ms auto-scroll period needs a precise timer to step at that pace.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, [this, id] {
            if (onTick_) {
                onTick_(id);
            }
        });
    }
    timer->start(static_cast<int>(std::min<std::uint32_t>(periodMs, 0x7FFFFFFF)));
}

void QtViewTimers::StopTimer(std::uint32_t id) {
    if (const auto found = timers_.find(id); found != timers_.end()) {
        found->second->stop();
    }
}

bool QtViewTimers::IsRunning(std::uint32_t id) const {
    const auto found = timers_.find(id);
    return found != timers_.end() && found->second->isActive();
}

}  // namespace kel::platform
