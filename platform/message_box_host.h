// Message boxes and questions. The programs show plain-text boxes through their window system;
// tools print them; tests record them and answer from a script. One host serves the process.
#pragma once

#include <string>
#include <string_view>

namespace kel::platform {

enum class MessageBoxButtons { kOk, kYesNo, kOkCancel };
enum class MessageBoxAnswer { kOk, kCancel, kYes, kNo };

class MessageBoxHost {
public:
    virtual ~MessageBoxHost() = default;
    // Shows the box (owned by the program's main view) and returns the button chosen.
    virtual MessageBoxAnswer Show(std::u16string_view text, std::u16string_view caption,
                                  MessageBoxButtons buttons) = 0;
};

// Writes each box to standard error as "caption: text" and declines every question (No, Cancel).
class ConsoleMessageBoxHost final : public MessageBoxHost {
public:
    MessageBoxAnswer Show(std::u16string_view text, std::u16string_view caption,
                          MessageBoxButtons buttons) override;
};

// The host of the process; a ConsoleMessageBoxHost until one is set. The caller keeps the host
// alive while it is set; passing null restores the console host.
MessageBoxHost& CurrentMessageBoxHost();
void SetMessageBoxHost(MessageBoxHost* host);

}  // namespace kel::platform
