#include "store/testing/recording_reader_services.h"

#include <cstring>

#include "platform/code_page.h"
#include "store/document_ref.h"
#include "store/module_search_engine.h"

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

std::unique_ptr<ModuleSearchEngine> RecordingReaderServices::MakeSearchEngine(
    ModuleDocument& document) {
    return makeSearchEngine ? makeSearchEngine(document) : nullptr;
}

bool RecordingReaderServices::VerseHasPersonalNote(std::uint16_t book, std::uint16_t chapter,
                                                   std::uint16_t verse) {
    return noteVerses.contains({book, chapter, verse});
}

std::size_t RecordingReaderServices::DecorateText(ModuleDocument&, std::span<char> text,
                                                  std::uint16_t record,
                                                  const HighlightMarks** marks) {
    if (marks != nullptr) {
        *marks = nullptr;
    }
    const std::size_t length = text.empty() ? 0 : strnlen(text.data(), text.size());
    decorated.emplace_back(record, std::string(text.data(), length));
    return length;
}

}  // namespace kel
