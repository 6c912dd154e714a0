// The message log ("MessageLog.txt") and the helpers that report errors and ask questions in
// message boxes. The log is one piece of program-wide state, used from the user-interface thread.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "store/roles/reader_folders.h"

namespace kel {

// What a message box holds; longer texts are cut at these lengths.
inline constexpr std::size_t kMaxBoxText = 299;
inline constexpr std::size_t kMaxBoxCaption = 99;
// The logged OK/Cancel question holds less, text and caption alike.
inline constexpr std::size_t kMaxLoggedQuestionText = 199;
// A reported error's text and detail together.
inline constexpr std::size_t kMaxTextWithDetail = 223;
// The longest log path (the path buffer holds 264 bytes with its terminator); a longer one
// cannot be opened.
inline constexpr std::size_t kMaxLogPath = 263;

inline constexpr std::string_view kMessageLogName = "MessageLog.txt";

// A running script and its line.
struct ScriptPosition {
    std::string name;
    int line = 0;
};

// Where a log entry comes from: the running script it names, and the data folder a log opened
// for it goes to when none was opened before.
struct LogOrigin {
    std::string_view dataFolder = ReaderFolders::kDefaultDataFolder;
    std::optional<ScriptPosition> script;
};

class MessageLog {
public:
    // Opens the log for appending (created when missing); an empty path means the log path last
    // used, else "MessageLog.txt" in the data folder. Opening the path already open does
    // nothing. 0, or -2 when it cannot be opened (a box says so).
    static int Open(std::string_view path = {},
                    std::string_view dataFolder = ReaderFolders::kDefaultDataFolder);
    // Closes the log file; the log path stays known.
    static void Close();
    static void SetLoggingOn(bool on);
    // Log-only mode: reports are logged and no box is shown. Switching it on switches logging on.
    static void SetLogOnly(bool on);
    static bool LoggingOn();
    static bool LogOnly();
    static bool IsOpen();
    // Writes one entry (after the origin's script, when one runs), opening the log when it is
    // closed; the result of the open when the log could not be opened (nothing is written then),
    // else 0.
    static int WriteEntry(int code, std::string_view message, std::string_view caption,
                          bool withCode, const LogOrigin& origin = {});
    // The path of the log last opened; empty until one was.
    static std::string Path();
    // Back to the start state (logging off, no path, no file); for tests and shutdown.
    static void Reset();
};

// The local time as "Sun Jan 5 9:3:7 2025": day and month names, numbers without leading zeros.
std::string FormatTimeStamp();
std::string FormatTimeStamp(const std::tm& local);

// Code 101 is ignored; logged while logging is on; code 99 and log-only mode show nothing;
// else an OK box.
void ReportError(int code, std::string_view text, std::string_view caption,
                 const LogOrigin& origin = {});
// As ReportError without the code-101 rule; the log entry holds the text, the box shows the
// text followed by the detail.
void ReportErrorWithDetail(int code, std::string_view text, std::string_view detail,
                           std::string_view caption, const LogOrigin& origin = {});
// An OK box of 8-bit text and caption.
void ShowMessage(std::string_view text, std::string_view caption);
// An OK box with the caption "Amen...".
void ShowAmenMessage(std::u16string_view text);
bool AskYesNo(std::string_view text, std::string_view caption);
bool AskOkCancel(std::string_view text, std::string_view caption);
// Logs the question while logging is on, then asks: 0 for OK, 1 for Cancel.
int AskOkCancelLogged(std::string_view text, std::string_view caption,
                      const LogOrigin& origin = {});

}  // namespace kel
