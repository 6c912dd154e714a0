// The engine's reporters and the commands it posts and sends to the view window.
#include "core/engine/reader_engine.h"

#include "store/module_document.h"
#include "platform/view_window.h"
#include "store/message_log.h"

namespace kel {

// Reports errors, notices and questions, and hands commands to the view window. ShowMessage guards
// itself with messageOnScreen_: a call made while its box is open returns 1 and at most writes a
// log entry, while a call that reports normally returns 0. Refreshes and queued links go out
// through PostViewCommand and SendViewCommand, which drop the command when there is no view_.
int ReaderEngine::ShowMessage(int code, std::string_view text, std::string_view caption) {
    const std::string folder = DataFolder();
    const LogOrigin origin{folder, CurrentScript()};
    if (messageOnScreen_) {
        // A report raised while the box is open (from a paint or a timer under its message
        // loop) shows nothing, but is not lost from the log.
        if (code != 101 && MessageLog::LoggingOn()) {
            MessageLog::WriteEntry(code, text, caption, true, origin);
        }
        return 1;
    }
    messageOnScreen_ = true;
    ReportError(code, text, caption, origin);
    messageOnScreen_ = false;
    return 0;
}

void ReaderEngine::ShowDetailedMessage(int code, std::string_view text, std::string_view detail,
                                       std::string_view caption) {
    const std::string folder = DataFolder();
    ReportErrorWithDetail(code, text, detail, caption, LogOrigin{folder, CurrentScript()});
}

void ReaderEngine::ShowNotice(std::u16string_view text) { ShowAmenMessage(text); }

int ReaderEngine::ShowMessageBox(std::string_view text, std::string_view caption) {
    kel::ShowMessage(text, caption);
    return 0;
}

bool ReaderEngine::AskYesNo(std::string_view text, std::string_view caption) {
    return kel::AskYesNo(text, caption);
}

// Suppression wins over everything. During search stepping the refresh is sent instead of posted,
// even if refreshReady_ is not set; otherwise it is posted once ready and dropped before that.
void ReaderEngine::PostRefresh() {
    if (refreshSuppressed_) {
        return;
    }
    if (searchStepping_) {
        SendViewCommand(kRefreshViewCommand);
    } else if (refreshReady_) {
        PostViewCommand(kRefreshViewCommand);
    }
}

// Unlike PostRefresh this also waits for the end of startup, ignores refreshSuppressed_ and
// searchStepping_, and posts in every case.
void ReaderEngine::PostRefreshIfReady() {
    if (startupDone_ && refreshReady_) {
        PostViewCommand(kRefreshViewCommand);
    }
}

std::span<char> ReaderEngine::TokenizerBuffer() {
    return tokenizerBuffer_.empty() ? TextViewHost::TokenizerBuffer()
                                    : std::span<char>(tokenizerBuffer_);
}

// An index outside 0 to kPaneSlots - 1 must not reach Slot, so the base class answers for it.
std::uint32_t ReaderEngine::PaneBackDisplayColor(int pane) const {
    if (pane < 0 || pane >= kPaneSlots) {
        return TextViewHost::PaneBackDisplayColor(pane);
    }
    return Slot(pane).backDisplayColor;
}

// A user's line carries a default source. Any other origin is marked as module text, under the
// current document's file name or, with no document, the words "module text".
void ReaderEngine::DeferCommand(std::string_view line, CommandOrigin origin) {
    if (origin == CommandOrigin::kUser) {
        interpreter_.DeferCommand(line, CommandSource{});
        return;
    }
    // The log names the module of the tapped view's pane: the current one.
    const ModuleDocument* document = CurrentDocument();
    interpreter_.DeferCommand(
        line, CommandSource::ModuleText(document != nullptr ? document->FileName() : "module text"));
}

// There is room for one link: a second call before the posted command is handled replaces the
// first. The request is stored before the command is posted, so that it is in place when the
// command runs.
int ReaderEngine::QueueLink(const LinkRequest& request, std::uint32_t flag) {
    queuedLink_.Assign(request);
    queuedLinkFlag_ = flag;
    PostViewCommand(kFollowLinkCommand);
    return 0;
}

void ReaderEngine::PostViewCommand(std::uint16_t command) {
    if (view_ != nullptr) {
        view_->PostCommand(command);
    }
}

void ReaderEngine::SendViewCommand(std::uint16_t command) {
    if (view_ != nullptr) {
        view_->SendCommand(command);
    }
}

void ReaderEngine::PostViewMessage(const platform::ViewMessage& message) {
    if (view_ != nullptr) {
        view_->PostMessage(message);
    }
}

}  // namespace kel
