// The install log: everything the installer does, so that a failed installation can be
// diagnosed and reported. Plain messages and errors; an error carries the source position set
// just before it, goes into the error summary and sets the error flag that makes the wizard offer
// the error report. Beside the log there is the side log, "Tamarwick_log.txt" in the current
// folder, opened, appended to and closed for each of a few texts (message boxes, source positions,
// errors in simulation mode).
//
// The pages' worker threads and the user-interface thread write at the same time: every message
// is written whole under one lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_settings.h"
#include "platform/message_box_host.h"

namespace kel::installer {

inline constexpr char kSideLogName[] = "Tamarwick_log.txt";

// The files of a log; an empty path writes no such file (the inspection tool writes none).
struct InstallLogFiles {
    std::filesystem::path log;
    std::filesystem::path sideLog;
};

// The files of the program's log: the settings' log path and the side log, both taken in the
// current folder unless absolute.
InstallLogFiles ProgramLogFiles(const InstallerSettings& settings,
                                const std::filesystem::path& currentFolder);

class InstallLog {
public:
    // Error texts are formatted into a buffer of this size: longer ones are cut to one byte less.
    static constexpr std::size_t kErrorBufferBytes = 5000;
    // The catalogue is copied into the header in pieces of at most this many bytes.
    static constexpr std::size_t kCopyPieceBytes = 4990;
    enum Level { kPlain = 0, kError = 1 };

    // Opens the log file and writes the header (which copies the catalogue the settings name,
    // found in currentFolder). settings and boxes must outlive the log.
    InstallLog(const InstallerSettings& settings, InstallLogFiles files,
               platform::MessageBoxHost& boxes, const std::filesystem::path& currentFolder);
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    void Message(int level, std::string_view text);
    // The source position of the next error.
    void SetSourceLine(std::string_view sourceFile, int line);
    // An error at a source position, both under one lock, so that another thread's error cannot
    // come between them.
    void Error(std::string_view sourceFile, int line, std::string_view text);
    // Writes "\n FILE  lineN  " to the log and the side log.
    void WriteSourceLine(std::string_view sourceFile, int line);
    bool Open();
    void Close();
    bool IsOpen() const;

    // Appends "\n" and the text to the side log; false when it cannot be opened.
    bool AppendToSideLog(std::string_view text);
    // Logs the text, shows it in a box captioned with the setup's name and appends it to the
    // side log; returns the answer.
    platform::MessageBoxAnswer ShowInstallMessage(
        std::string_view text,
        platform::MessageBoxButtons buttons = platform::MessageBoxButtons::kOk);

    // Each error's text also goes to the observer (the inspection tool prints them).
    void SetErrorObserver(std::function<void(std::string_view)> observer);

    bool HasErrors() const;
    // Retry on the connection page clears the flag; the summary stays.
    void ClearErrorFlag();
    std::string ErrorSummary() const;

private:
    void WriteHeader(const std::filesystem::path& currentFolder);
    void MessageLocked(int level, std::string_view text);
    void WriteSourceLineLocked(std::string_view sourceFile, int line);
    bool AppendToSideLogLocked(std::string_view text);
    void WriteLocked(std::string_view text);

    const InstallerSettings& settings_;
    InstallLogFiles files_;
    platform::MessageBoxHost& boxes_;
    mutable std::mutex mutex_;
    DesktopFile file_;
    bool openFailed_ = false;
    bool errorFlag_ = false;
    std::string errorSummary_;
    std::string sourceFile_;
    int sourceLine_ = 0;
    std::function<void(std::string_view)> errorObserver_;
};

// What the log says of the desktop at start: its memory and the system's version.
struct DesktopSystemFacts {
    std::uint32_t memoryLoad = 0;  // percent in use
    std::uint32_t totalPhysical = 0, availablePhysical = 0;
    std::uint32_t totalPageFile = 0, availablePageFile = 0;
    std::uint32_t totalVirtual = 0, availableVirtual = 0;
    bool versionKnown = false;
    std::uint32_t major = 0, minor = 0, build = 0, platformId = 0;
    std::string csdVersion;
    std::uint32_t servicePackMajor = 0, servicePackMinor = 0;
};

// The platform number the log gives this desktop: none of the desktop systems the log names.
inline constexpr std::uint32_t kLinuxPlatformId = 10;

// The facts of this machine: /proc/meminfo (byte counts above 32 bits read as 0xFFFFFFFF, as
// the desktop's memory status gives them), the process's address space, and uname.
DesktopSystemFacts ReadDesktopSystemFacts();

// Writes the facts as plain messages.
void LogSystemInfo(InstallLog& log, const DesktopSystemFacts& facts);

}  // namespace kel::installer
