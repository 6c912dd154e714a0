/*
 * Hands commands from posting threads to the test through one vector under a mutex: Pump takes
 * them all, while WaitForCommand only looks.
 */
#include "platform/testing/recording_view_window.h"

#include <algorithm>

namespace kel::platform {

void RecordingViewWindow::PostCommand(std::uint16_t command) {
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(command);
    }
    posted_.notify_all();
}

std::vector<std::uint16_t> RecordingViewWindow::Pump() {
    const std::lock_guard lock(mutex_);
    std::vector<std::uint16_t> commands;
    commands.swap(queue_);
    return commands;
}

bool RecordingViewWindow::WaitForCommand(std::uint16_t command,
                                         std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The condition is tested before the first wait too, so a command already queued returns true
    // at once.
    return posted_.wait_for(lock, timeout, [&] {
        return std::find(queue_.begin(), queue_.end(), command) != queue_.end();
    });
}

}  // namespace kel::platform
