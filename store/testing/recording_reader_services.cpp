#include "store/testing/recording_reader_services.h"

#include "platform/code_page.h"
#include "store/document_ref.h"

namespace kel {

RecordingReaderServices::RecordingReaderServices() : previous_(ReaderServices::Install(this)) {}

RecordingReaderServices::~RecordingReaderServices() { ReaderServices::Install(previous_); }

int RecordingReaderServices::ShowMessage(int code, std::string_view text,
                                         std::string_view caption) {
    messages.push_back(Message{code, std::string(text), std::string(caption)});
    return 0;
}

void RecordingReaderServices::ShowDetailedMessage(int code, std::string_view text,
                                                  std::string_view detail,
                                                  std::string_view caption) {
    messages.push_back(
        Message{code, std::string(text) + std::string(detail), std::string(caption)});
}

void RecordingReaderServices::ShowNotice(std::u16string_view text) {
    notices.push_back(platform::Utf16ToUtf8(text));
}

int RecordingReaderServices::ShowMessageBox(std::string_view text, std::string_view caption) {
    boxes.push_back(Message{0, std::string(text), std::string(caption)});
    return 0;
}

DocumentRef* RecordingReaderServices::FindTabForCategory(std::uint32_t category) {
    for (DocumentRef* rule : tabRules) {
        if ((rule->IncludeMask() & category) != 0 && (rule->ExcludeMask() & category) == 0) {
            return rule;
        }
    }
    return nullptr;
}

}  // namespace kel
