// A view window for tests: the posted commands wait in a queue until the test pumps them, as
// the program's event loop would take them. Commands may be posted from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/view_window.h"

namespace kel::platform {

class RecordingViewWindow final : public ViewWindow {
public:
    void PostCommand(std::uint16_t command) override;

    // The commands posted since the last pump, in order; the queue is empty afterwards.
    std::vector<std::uint16_t> Pump();
    // Waits until the command is among those waiting (it stays queued); false after the timeout.
    bool WaitForCommand(std::uint16_t command, std::chrono::milliseconds timeout);

private:
    std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<std::uint16_t> queue_;
};

}  // namespace kel::platform
