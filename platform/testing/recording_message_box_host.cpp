/*
 * Keeps a copy of each box shown and answers it without a user: Show adds to the record first and
 * then, for a question, takes the next scripted answer, so boxes and script stay in step.
 */
#include "platform/testing/recording_message_box_host.h"

#include "platform/code_page.h"

namespace kel::platform {

RecordingMessageBoxHost::RecordingMessageBoxHost() { SetMessageBoxHost(this); }

RecordingMessageBoxHost::~RecordingMessageBoxHost() { SetMessageBoxHost(nullptr); }

MessageBoxAnswer RecordingMessageBoxHost::Show(std::u16string_view text,
                                               std::u16string_view caption,
                                               MessageBoxButtons buttons) {
    boxes_.push_back(Box{std::u16string(text), std::u16string(caption), buttons});
    if (buttons == MessageBoxButtons::kOk) {
        return MessageBoxAnswer::kOk;
    }
    // The fallback for an empty script: Yes for a kYesNo box, kOk for the other kinds that get
    // this far.
    MessageBoxAnswer answer =
        buttons == MessageBoxButtons::kYesNo ? MessageBoxAnswer::kYes : MessageBoxAnswer::kOk;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    }
    return answer;
}

std::vector<std::string> RecordingMessageBoxHost::Texts() const {
    std::vector<std::string> texts;
    for (const Box& box : boxes_) {
        texts.push_back(Utf16ToUtf8(box.text));
    }
    return texts;
}

}  // namespace kel::platform
