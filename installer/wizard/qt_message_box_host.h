// The program's message boxes: plain-text Qt boxes on the user-interface thread, also when a
// worker thread asks (it waits for the answer).
#pragma once

#include "platform/message_box_host.h"

namespace kel::installer {

class QtMessageBoxHost final : public platform::MessageBoxHost {
public:
    platform::MessageBoxAnswer Show(std::u16string_view text, std::u16string_view caption,
                                    platform::MessageBoxButtons buttons) override;
};

}  // namespace kel::installer
