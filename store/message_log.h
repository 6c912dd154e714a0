// The message log ("MessageLog.txt") and the helpers that report errors and ask questions in
// message boxes. The log is one piece of program-wide state.
#pragma once

#include <string>
#include <string_view>

namespace kel {

class MessageLog {
public:
    // Opens the log for appending; an empty path means the log path last used, else
    // "MessageLog.txt" in the user's data folder. 0, or -2 when it cannot be opened.
    static int Open(std::string_view path = {});
    static void Close();
    static void SetLoggingOn(bool on);
    // Log-only mode: reports are logged and no box is shown. Switching it on switches logging on.
    static void SetLogOnly(bool on);
    static bool LoggingOn();
    static bool LogOnly();
    // Writes one entry; the result of the open when the log could not be opened, else 0.
    static int WriteEntry(int code, std::string_view message, std::string_view caption,
                          bool withCode);
    // The path of the log last opened; empty until one was.
    static std::string Path();
    // Back to the start state (logging off, no path, no file); for tests and shutdown.
    static void Reset();
};

// Code 101 is ignored; logged while logging is on; code 99 and log-only mode show nothing;
// else an OK box.
void ReportError(int code, std::string_view text, std::string_view caption);
// As ReportError without the code-101 rule; the box shows the text followed by the detail.
void ReportErrorWithDetail(int code, std::string_view text, std::string_view detail,
                           std::string_view caption);
// An OK box of 8-bit text and caption.
void ShowMessage(std::string_view text, std::string_view caption);
// An OK box with the caption "Amen...".
void ShowAmenMessage(std::u16string_view text);
bool AskYesNo(std::string_view text, std::string_view caption);
bool AskOkCancel(std::string_view text, std::string_view caption);
// Logs the question while logging is on, then asks: 0 for OK, 1 for Cancel.
int AskOkCancelLogged(std::string_view text, std::string_view caption);

}  // namespace kel
