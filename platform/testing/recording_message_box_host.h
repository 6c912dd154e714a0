// A message-box host for tests: records every box and answers questions from a script.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/message_box_host.h"

namespace kel::platform {

class RecordingMessageBoxHost final : public MessageBoxHost {
public:
    struct Box {
        std::u16string text;
        std::u16string caption;
        MessageBoxButtons buttons;
    };

    // Installs itself as the process's host and removes itself again when destroyed.
    RecordingMessageBoxHost();
    ~RecordingMessageBoxHost() override;
    RecordingMessageBoxHost(const RecordingMessageBoxHost&) = delete;
    RecordingMessageBoxHost& operator=(const RecordingMessageBoxHost&) = delete;

    MessageBoxAnswer Show(std::u16string_view text, std::u16string_view caption,
                          MessageBoxButtons buttons) override;

    // The next questions' answers, in order; an OK box takes none. Without a scripted answer a
    // question is answered Yes or OK.
    void Answer(MessageBoxAnswer answer) { answers_.push_back(answer); }

    const std::vector<Box>& Boxes() const { return boxes_; }
    // The texts of the boxes, as UTF-8, for easy comparison.
    std::vector<std::string> Texts() const;
    void Clear() { boxes_.clear(); }

private:
    std::vector<Box> boxes_;
    std::deque<MessageBoxAnswer> answers_;
};

}  // namespace kel::platform
