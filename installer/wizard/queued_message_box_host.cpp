/*
 * Passes boxes straight on when called on the thread that made the host, and posts them to the
 * mailbox otherwise; a worker's kOk therefore does not mean that the user has seen the box.
 */
#include "installer/wizard/queued_message_box_host.h"

#include <string>

namespace kel::installer {

QueuedMessageBoxHost::QueuedMessageBoxHost(platform::MessageBoxHost& boxes)
    : boxes_(boxes), uiThread_(std::this_thread::get_id()) {}

platform::MessageBoxAnswer QueuedMessageBoxHost::Show(std::u16string_view text,
                                                      std::u16string_view caption,
                                                      platform::MessageBoxButtons buttons) {
    if (std::this_thread::get_id() == uiThread_) {
        return boxes_.Show(text, caption, buttons);
    }
    if (buttons != platform::MessageBoxButtons::kOk) {
        return platform::MessageBoxAnswer::kNo;
    }
    // The text and caption are copied because the caller's views may be gone by the time the box
    // is shown.
    mailbox_.Post([this, shown = std::u16string(text), title = std::u16string(caption)] {
        boxes_.Show(shown, title, platform::MessageBoxButtons::kOk);
    });
    return platform::MessageBoxAnswer::kOk;
}

}  // namespace kel::installer
