// A view window for tests: the posted commands and messages wait in queues until the test pumps
// them, as the program's event loop would take them; sent commands are recorded and handed to
// the test's handler at once. Commands may be posted from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/view_window.h"

namespace kel::platform {

class RecordingViewWindow final : public ViewWindow {
public:
    void PostCommand(std::uint16_t command) override;
    void SendCommand(std::uint16_t command) override;
    void PostMessage(const ViewMessage& message) override;

    // The commands posted since the last pump, in order; the queue is empty afterwards.
    std::vector<std::uint16_t> Pump();
    // The other messages posted since the last pump of them, in order.
    std::vector<ViewMessage> PumpMessages();
    // Every command sent, in order.
    std::vector<std::uint16_t> Sent() const;
    // Runs inside SendCommand with each command sent (none: only recorded).
    void SetSendHandler(std::function<void(std::uint16_t)> handler) {
        sendHandler_ = std::move(handler);
    }
    // Waits until the command is among those waiting (it stays queued); false after the timeout.
    bool WaitForCommand(std::uint16_t command, std::chrono::milliseconds timeout);

private:
    mutable std::mutex mutex_;
    std::condition_variable posted_;
    std::vector<std::uint16_t> queue_;
    std::vector<ViewMessage> messages_;
    std::vector<std::uint16_t> sent_;
    std::function<void(std::uint16_t)> sendHandler_;
};

}  // namespace kel::platform
