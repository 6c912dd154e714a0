/*
 * Appends entries to a log file and shows message boxes, with two switches deciding which of the
 * two a report reaches. The switches, the open file and its path live in one LogState that State()
 * hands out, so all callers share them. A report runs from ReportError to ReportErrorWithDetail,
 * which passes the entry to WriteEntry while logging is on and then shows a box unless the code or
 * log-only mode rules it out. WriteEntry opens the log on demand, so no call of Open has to come
 * first. Open tells of a failure through ShowMessage, not through the reporting functions, so a
 * failing open cannot call itself again.
 */
#include "store/message_log.h"

#include <cstdio>
#include <optional>
#include <span>

#include "platform/code_page.h"
#include "platform/device_file.h"
#include "platform/message_box_host.h"

namespace kel {
namespace {

// The default values are the start state: Reset assigns a fresh object to get back to them.
struct LogState {
    platform::File file;
    std::string path;  // the last one opened; empty before that
    bool loggingOn = false;
    bool logOnly = false;
};

// Built on first use, so it does not depend on the order in which other globals are initialised.
// Later reads and writes take no lock.
LogState& State() {
    static LogState state;
    return state;
}

// Our writes are unbuffered: each one reaches the file whole, which is what the flush after
// every entry is for. Appending at the current end keeps what other writers added.
void Append(std::string_view text) {
    platform::File& file = State().file;
    const std::optional<std::uint64_t> end = file.Size();
    // Without a size there is no offset to append at, so the text is dropped; WriteEntry returns 0
    // all the same.
    if (!end) {
        return;
    }
    file.WriteAt(*end, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// When neither step succeeds the returned file is simply not open, which Open tests for.
platform::File OpenForAppending(std::string_view path) {
    platform::File file = platform::File::OpenExisting(path, platform::FileAccess::kWrite);
    // Only a missing file is created, so a file we may not write is never truncated.
    if (!file.IsOpen() && !platform::FileExists(path)) {
        file = platform::File::Create(path);
    }
    return file;
}

platform::MessageBoxAnswer ShowBox(std::string_view text, std::string_view caption,
                                   std::size_t maxText, std::size_t maxCaption,
                                   platform::MessageBoxButtons buttons) {
    return platform::CurrentMessageBoxHost().Show(
        platform::CharToWide(text, maxText), platform::CharToWide(caption, maxCaption), buttons);
}

}  // namespace

int MessageLog::Open(std::string_view path, std::string_view dataFolder) {
    LogState& state = State();
    std::string target;
    if (!path.empty()) {
        target = path;
    } else if (!state.path.empty()) {
        target = state.path;
    } else {
        // No separator is put between the two, so dataFolder has to end with one.
        target = std::string(dataFolder) + std::string(kMessageLogName);
    }

    if (state.file.IsOpen()) {
        // The paths are compared as text: another spelling of the same file closes and reopens it.
        // This early return also leaves the logging switch as it was.
        if (target == state.path) {
            return 0;
        }
        state.file.Close();
    }

    // A path of 264 bytes or more is not tried; the file stays closed and the failure branch below
    // reports it.
    if (target.size() <= kMaxLogPath) {
        state.file = OpenForAppending(target);
    }
    if (!state.file.IsOpen()) {
        ShowMessage("Cannot open output '" + target + "'", "File Open Error");
        std::printf("\n<hr> cannot open output '%s' <hr>", target.c_str());
        std::fflush(stdout);
        return -2;
    }

    // Stored only after success, so after a failed open the path still names the last log that
    // worked, and the next entry goes back to that one.
    state.path = target;
    // The opening line ends with a line end, so that the first entry starts on a line of its own.
    Append("Message log file opened " + FormatTimeStamp() + "\n");
    // Any successful open turns logging on, even after SetLoggingOn(false).
    state.loggingOn = true;
    return 0;
}

// The logging switch is untouched, so the next report made while logging is on opens the file
// again.
void MessageLog::Close() { State().file.Close(); }

void MessageLog::SetLoggingOn(bool on) { State().loggingOn = on; }

// Switching the mode off leaves logging on.
void MessageLog::SetLogOnly(bool on) {
    State().logOnly = on;
    if (on) {
        State().loggingOn = true;
    }
}

bool MessageLog::LoggingOn() { return State().loggingOn; }

bool MessageLog::LogOnly() { return State().logOnly; }

bool MessageLog::IsOpen() { return State().file.IsOpen(); }

int MessageLog::WriteEntry(int code, std::string_view message, std::string_view caption,
                           bool withCode, const LogOrigin& origin) {
    if (!State().file.IsOpen()) {
        // The empty path makes Open prefer the last log; the origin's folder counts only when
        // there was none.
        const int opened = Open({}, origin.dataFolder);
        if (opened != 0) {
            return opened;
        }
    }

    std::string entry;
    if (const std::optional<ScriptPosition>& script = origin.script) {
        // The leading line end sets a script's entry off from the one before by a blank line.
        entry += "\nCurrent Script:  " + script->name + "  Line " + std::to_string(script->line);
    }
    // Puts the line end before an item rather than after it, so absent parts leave no gaps.
    // Caption "Load", code 5 and message "Bad file" without a script give "Load\nError = 5\nBad
    // file\n".
    const auto item = [&entry](std::string_view text) {
        if (!entry.empty()) {
            entry += '\n';
        }
        entry += text;
    };
    if (!caption.empty()) {
        item(caption);
    }
    if (withCode) {
        item("Error = " + std::to_string(code));
    }
    if (!message.empty()) {
        item(message);
    }
    entry += '\n';
    Append(entry);
    return 0;
}

std::string MessageLog::Path() { return State().path; }

void MessageLog::Reset() { State() = LogState(); }

std::string FormatTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // On failure the stamp is empty and the log's opening line just lacks its time.
    if (::localtime_r(&now, &local) == nullptr) {
        return std::string();
    }
    return FormatTimeStamp(local);
}

std::string FormatTimeStamp(const std::tm& local) {
    static constexpr std::string_view kDays[] = {"Sun ", "Mon ", "Tue ", "Wed ",
                                                 "Thu ", "Fri ", "Sat "};
    static constexpr std::string_view kMonths[] = {"Jan ", "Feb ", "Mar ", "Apr ", "May ", "Jun ",
                                                   "Jul ", "Aug ", "Sep ", "Oct ", "Nov ", "Dec "};
    std::string stamp;
    // The field is an array index, so a value outside the table drops the name instead of reading
    // past it.
    if (local.tm_wday >= 0 && local.tm_wday < 7) {
        stamp += kDays[local.tm_wday];
    }
    if (local.tm_mon >= 0 && local.tm_mon < 12) {
        stamp += kMonths[local.tm_mon];
    }
    // tm_year counts from 1900, so 125 prints as 2025.
    stamp += std::to_string(local.tm_mday) + " " + std::to_string(local.tm_hour) + ":" +
             std::to_string(local.tm_min) + ":" + std::to_string(local.tm_sec) + " " +
             std::to_string(local.tm_year + 1900);
    return stamp;
}

void ReportError(int code, std::string_view text, std::string_view caption,
                 const LogOrigin& origin) {
    // Returns ahead of the logging step, so this code leaves no trace in the log either.
    if (code == 101) {
        return;
    }
    ReportErrorWithDetail(code, text, {}, caption, origin);
}

void ReportErrorWithDetail(int code, std::string_view text, std::string_view detail,
                           std::string_view caption, const LogOrigin& origin) {
    // Written first, so the entry does not wait for the box to be answered. The result is ignored:
    // a log that cannot be opened does not hold back the box.
    if (MessageLog::LoggingOn()) {
        MessageLog::WriteEntry(code, text, caption, true, origin);
    }
    if (MessageLog::LogOnly() || code == 99) {
        return;
    }
    std::string joined(text.substr(0, kMaxTextWithDetail));
    // The text has priority: 200 characters of it leave 23 for the detail, 223 or more leave none.
    // The first cut keeps the subtraction from going below zero.
    joined += detail.substr(0, kMaxTextWithDetail - joined.size());
    ShowMessage(joined, caption);
}

void ShowMessage(std::string_view text, std::string_view caption) {
    ShowBox(text, caption, kMaxBoxText, kMaxBoxCaption, platform::MessageBoxButtons::kOk);
}

// The text is already 16-bit, so it skips ShowBox and its conversion and is cut here.
void ShowAmenMessage(std::u16string_view text) {
    platform::CurrentMessageBoxHost().Show(text.substr(0, kMaxBoxText), u"Amen...",
                                           platform::MessageBoxButtons::kOk);
}

bool AskYesNo(std::string_view text, std::string_view caption) {
    return ShowBox(text, caption, kMaxBoxText, kMaxBoxCaption,
                   platform::MessageBoxButtons::kYesNo) == platform::MessageBoxAnswer::kYes;
}

bool AskOkCancel(std::string_view text, std::string_view caption) {
    return ShowBox(text, caption, kMaxBoxText, kMaxBoxCaption,
                   platform::MessageBoxButtons::kOkCancel) == platform::MessageBoxAnswer::kOk;
}

int AskOkCancelLogged(std::string_view text, std::string_view caption, const LogOrigin& origin) {
    // The entry holds the whole question and no "Error =" line, while the box cuts it. Log-only
    // mode does not suppress the box, since the caller needs an answer.
    if (MessageLog::LoggingOn()) {
        MessageLog::WriteEntry(0, text, caption, false, origin);
    }
    const platform::MessageBoxAnswer answer =
        ShowBox(text, caption, kMaxLoggedQuestionText, kMaxLoggedQuestionText,
                platform::MessageBoxButtons::kOkCancel);
    return answer == platform::MessageBoxAnswer::kOk ? 0 : 1;
}

}  // namespace kel
