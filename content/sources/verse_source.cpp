/*
 * Turns requests for the next or previous piece of text into one ReadText call on the module
 * document, and returns the decorated text with its reference and highlight marks. ReadNext and
 * ReadPrevious pick the reading mode from the reset flag and the sign of the balance, then share
 * Read. Read starts from current_ and stores the verse it reached there, so each call continues
 * from the last.
 */
#include "content/sources/verse_source.h"

#include <algorithm>

#include "store/module_document.h"
#include "store/roles/pane_documents.h"
#include "store/roles/user_data.h"

namespace kel {
namespace {

// ReadText needs room for two blanks and a NUL.
constexpr std::size_t kMinimumRead = 3;

}  // namespace

VerseSource::VerseSource(EngineBuffers& buffers, const PaneDocuments& panes, UserData& userData)
    : ContentSource(buffers), panes_(panes), userData_(userData) {
    // Agrees with the 1:1:1 that current_ and start_ begin with.
    position_.SetVerse(1, 1, 1);
}

void VerseSource::SetPosition(const LinkTarget& value) {
    ContentSource::SetPosition(value);
    std::uint16_t index = 0;
    // The getters return 0 when the link is of their kind. A scroll index leaves both references
    // alone, so a later ResetRead still returns to the last verse set.
    if (value.GetScrollIndex(index) == 0) {
        if (Document() != nullptr) {
            Document()->ScrollToPosition(index);
        }
        return;
    }
    Reference r;
    if (value.GetVerse(r.book, r.chapter, r.verse) == 0) {
        current_ = r;
        start_ = r;
    }
}

void VerseSource::ResetRead() {
    balance_ = 0;
    reset_ = true;
    current_ = start_;
}

int VerseSource::Read(int mode, std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                      LinkTarget& position, const HighlightMarks*& marks) {
    size = 0;
    if (Document() == nullptr || pane_ >= panes_.VisiblePaneCount()) {
        return kReadEnd;
    }
    ModuleDocument& document = *Document();
    const std::span<char> whole = buffer.first(CapacityOf(buffer));
    // The stored text leaves room for the mark-up the decoration adds.
    const std::size_t room =
        whole.size() / static_cast<std::size_t>(std::max(document.VerseLayoutKind(), 1));
    // With 1000 usable bytes and a layout kind of 2, the text may take 500. A kind below 1 counts
    // as 1, which also avoids dividing by zero.
    if (room < kMinimumRead) {
        return kReadEnd;
    }
    document.SetReference(current_.book, current_.chapter, current_.verse);
    std::size_t length = 0;
    if (!document.ReadText(mode, whole.first(room), length)) {
        return kReadEnd;
    }
    length = std::min(length, room - 1);
    whole[length] = '\0';
    const HighlightMarks* searchMarks = nullptr;
    length = document.DecorateText(whole, &searchMarks, 0);
    size = static_cast<std::uint16_t>(std::min(length, whole.size() - 1));
    whole[size] = '\0';
    // The read may have moved to another verse, so the reference is taken afterwards; the marks
    // and the position below depend on it.
    current_ = {document.SecondBook(), document.SecondChapter(), document.SecondVerse()};
    marks = userData_.LoadVerseMarks(pane_, current_.book, current_.chapter, current_.verse);
    // The pane's own highlights win, and the search marks show only where there are none.
    if (marks == nullptr) {
        marks = searchMarks;
    }
    position_.SetVerse(current_.book, current_.chapter, current_.verse);
    position.Assign(position_);
    flags = document.EndedAtLineBreak() ? kChunkWhole : kChunkCut;
    return kReadDelivered;
}

int VerseSource::ReadNext(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                          LinkTarget* position, const HighlightMarks*& marks,
                          std::uint16_t& start) {
    start = 0;
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    // A change of direction starts the count again: from -2 it becomes 0, so the first forward
    // read asks for the following verse, and later ones, from 1 up, for the next.
    balance_ = std::max<std::int16_t>(balance_, 0);
    int mode = ModuleDocument::kReadNextVerse;
    if (reset_) {
        reset_ = false;
        mode = ModuleDocument::kReadCurrentVerse;
    } else if (balance_ == 0) {
        mode = ModuleDocument::kReadFollowingVerse;
    }
    const int result = Read(mode, buffer, size, flags, *position, marks);
    if (result == kReadDelivered) {
        ++balance_;
    }
    return result;
}

int VerseSource::ReadPrevious(std::span<char> buffer, std::uint16_t& size, std::uint8_t& flags,
                              LinkTarget* position, const HighlightMarks*& marks) {
    if (!ReadArgumentsUsable(buffer, position, size, flags, marks)) {
        return kReadRefused;
    }
    // Read leaves the flags alone when it delivers nothing, so this value stands at the end of the
    // text.
    flags = kChunkWhole;
    balance_ = std::min<std::int16_t>(balance_, 0);
    int mode = ModuleDocument::kReadPreviousVerse;
    // A negative balance means the last delivered read went backwards. If it also stopped short of
    // a line break, the rest of that verse comes before any earlier one.
    if (balance_ < 0 && Document() != nullptr && !Document()->EndedAtLineBreak()) {
        mode = ModuleDocument::kReadKeptRest;
    }
    const int result = Read(mode, buffer, size, flags, *position, marks);
    if (result == kReadDelivered) {
        --balance_;
    }
    return result;
}

}  // namespace kel
