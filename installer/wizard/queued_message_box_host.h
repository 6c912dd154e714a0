// Message boxes from the installer's worker threads: a box a worker asks for is shown by the
// user-interface thread a moment later, and the worker goes on (workers only tell: their boxes
// have OK alone; a worker asking a question is answered No). Boxes of the user-interface thread
// are shown at once. Made on the user-interface thread.
#pragma once

#include <thread>

#include "installer/wizard/ui_mailbox.h"
#include "platform/message_box_host.h"

namespace kel::installer {

class QueuedMessageBoxHost final : public platform::MessageBoxHost {
public:
    explicit QueuedMessageBoxHost(platform::MessageBoxHost& boxes);
    platform::MessageBoxAnswer Show(std::u16string_view text, std::u16string_view caption,
                                    platform::MessageBoxButtons buttons) override;

private:
    platform::MessageBoxHost& boxes_;
    std::thread::id uiThread_;
    UiMailbox mailbox_;
};

}  // namespace kel::installer
