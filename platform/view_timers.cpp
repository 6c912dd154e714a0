/*
 * Holds the one pointer through which the whole process reaches the view's timers, without owning
 * them.
 */
#include "platform/view_timers.h"

namespace kel::platform {
namespace {

ViewTimers*& TimersSlot() {
    static ViewTimers* timers = nullptr;
    return timers;
}

}  // namespace

ViewTimers* CurrentViewTimers() { return TimersSlot(); }

void SetViewTimers(ViewTimers* timers) { TimersSlot() = timers; }

}  // namespace kel::platform
