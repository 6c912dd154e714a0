/*
 * Writes the install log and the side log, and gathers and logs the desktop's memory and system
 * facts. The constructor opens the log and puts the header in front of everything else; later
 * texts end in one routine that writes and flushes them. Public methods take the one mutex and
 * hand over to private ones ending in Locked, which expect it to be held; the mutex is not
 * recursive, so a Locked method must not call a public one. Errors also feed a flag, a summary,
 * the side log and an observer, and these work even when the log file is not open. The system
 * facts are read first into a plain struct, then written as ordinary messages.
 */
#include "installer/log/install_log.h"

#include <sys/resource.h>
#include <sys/utsname.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <limits>

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"
#include "installer/desktop/version_info_reader.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

// The local time as the C library's ctime writes it, its line end included, whatever the
// locale says.
std::string CtimeText(std::time_t now) {
    static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed",
                                                         "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> kMonths = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::tm local{};
    localtime_r(&now, &local);
    char text[64];
    // The day is padded with a blank, not a zero: day 3 gives " 3". tm_year counts from 1900, so
    // 124 is written as 2024.
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d\n",
                  kDays[static_cast<std::size_t>(local.tm_wday % 7)],
                  kMonths[static_cast<std::size_t>(local.tm_mon % 12)], local.tm_mday,
                  local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return text;
}

// Lower case without leading zeros: 255 gives "0xff". The longest result, "0x" and eight digits,
// fits the buffer.
std::string Hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", value);
    return text;
}

// Stops at the top of the range instead of wrapping: a plain cast would turn 5 GiB (0x140000000)
// into 0x40000000, which reads as 1 GiB.
std::uint32_t Clamp32(std::uint64_t value) {
    return static_cast<std::uint32_t>(
        std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

InstallLogFiles ProgramLogFiles(const InstallerSettings& settings, const fs::path& currentFolder) {
    const fs::path log(settings.logPath);
    return {log.is_absolute() ? log : currentFolder / log, currentFolder / kSideLogName};
}

InstallLog::InstallLog(const InstallerSettings& settings, InstallLogFiles files,
                       platform::MessageBoxHost& boxes, const fs::path& currentFolder)
    : settings_(settings), files_(std::move(files)), boxes_(boxes) {
    // Open has released the lock by the time WriteHeader takes it. When no log is open, the header
    // is skipped and the catalogue is not read at all.
    if (Open()) {
        WriteHeader(currentFolder);
    }
}

// Opens for appending, so the text of earlier runs stays. A call after Close goes on in the same
// file without a second header.
bool InstallLog::Open() {
    std::lock_guard lock(mutex_);
    if (files_.log.empty()) {
        return false;
    }
    file_ = DesktopFile::Open(files_.log, "a+");
    openFailed_ = !file_.IsOpen();
    return file_.IsOpen();
}

// From here on texts for the log are dropped without a sign until Open succeeds again; the error
// flag, the summary and the side log go on as before.
void InstallLog::Close() {
    std::lock_guard lock(mutex_);
    file_.Close();
}

bool InstallLog::IsOpen() const {
    std::lock_guard lock(mutex_);
    return file_.IsOpen();
}

void InstallLog::WriteHeader(const fs::path& currentFolder) {
    const std::string rule =
        "\n\n==================================================================\n\n";
    // Held over the whole header, catalogue copy included, so that no other thread's message lands
    // in the middle of it. The lines therefore go through WriteLocked, as Message would wait for
    // this same lock.
    std::lock_guard lock(mutex_);
    WriteLocked("\n\n====================================================\n");
    WriteLocked(std::string("\nTamarwick Installer from:  ") + settings_.webAddress + " ");
    WriteLocked("\n");
    WriteLocked(ModuleVersionInfo().ProductVersion() + "\n");
    WriteLocked(std::string("Built: ") + __DATE__ + " " + __TIME__ + "\n");
    WriteLocked(std::string("Install time: ") + CtimeText(std::time(nullptr)));
    // The catalogue this run reads, whatever its name, found as the catalogue reader finds it.
    const std::string& name = settings_.cataloguePath;
    WriteLocked(std::string("\n\n=========== ") + name + " ===============\n\n");
    const fs::path path = fs::path(name).is_absolute() ? fs::path(name) : currentFolder / name;
    const auto found = FindHostFile(path);
    // A catalogue that is not found skips the reading. Pieces already passed on before a read
    // fails stay in the log, and the failure line below follows them.
    const bool copied =
        found && ReadFileInPieces(*found, kCopyPieceBytes,
                                  [this](std::string_view piece) { WriteLocked(piece); });
    if (!copied) {
        WriteLocked(std::string("Could not read XML FILE ") + name + "\n");
        WriteLocked(rule);
    }
    WriteLocked(rule);
}

// The caller holds mutex_. Flushing after each text keeps the log useful when the installation
// breaks off abruptly.
void InstallLog::WriteLocked(std::string_view text) {
    if (file_.IsOpen()) {
        file_.Write(text);
        file_.Flush();
    }
}

void InstallLog::Message(int level, std::string_view text) {
    std::lock_guard lock(mutex_);
    MessageLocked(level, text);
}

// The caller holds mutex_. Only kError gets the extra treatment; a text of another level goes to
// the log uncut.
void InstallLog::MessageLocked(int level, std::string_view text) {
    if (level == kError) {
        errorFlag_ = true;
        // The position is not cleared after use, so an error logged without setting a new one is
        // written with the previous position.
        WriteSourceLineLocked(sourceFile_, sourceLine_);
        // Cut before the text is handed out, so the side log, summary, observer and log all get
        // the same 4999 bytes at most.
        text = text.substr(0, kErrorBufferBytes - 1);
        if (settings_.simulationMode) {
            AppendToSideLogLocked(text);
        }
        // Texts are joined without a separator; line breaks in the summary are those the messages
        // bring along.
        errorSummary_ += text;
        if (errorObserver_) {
            // Runs with mutex_ held: an observer that calls a public method of this log would
            // block on it for good.
            errorObserver_(text);
        }
    }
    WriteLocked(text);
}

void InstallLog::SetSourceLine(std::string_view sourceFile, int line) {
    std::lock_guard lock(mutex_);
    sourceFile_ = sourceFile;
    sourceLine_ = line;
}

void InstallLog::Error(std::string_view sourceFile, int line, std::string_view text) {
    std::lock_guard lock(mutex_);
    sourceFile_ = sourceFile;
    sourceLine_ = line;
    MessageLocked(kError, text);
}

void InstallLog::WriteSourceLine(std::string_view sourceFile, int line) {
    std::lock_guard lock(mutex_);
    WriteSourceLineLocked(sourceFile, line);
}

void InstallLog::WriteSourceLineLocked(std::string_view sourceFile, int line) {
    const std::string position = std::string(sourceFile) + "  line" + std::to_string(line) + "  ";
    // For "a.cpp" and 12 the log gets "\n a.cpp  line12  \n". The side log's copy has no closing
    // line break, since each append there begins with one.
    WriteLocked(std::string("\n ") + position + "\n");
    // The side log's text is built in a buffer of 120 bytes.
    AppendToSideLogLocked((std::string("\n ") + position).substr(0, 119));
}

bool InstallLog::AppendToSideLog(std::string_view text) {
    std::lock_guard lock(mutex_);
    return AppendToSideLogLocked(text);
}

bool InstallLog::AppendToSideLogLocked(std::string_view text) {
    if (files_.sideLog.empty()) {
        return false;
    }
    // Opened anew for each text and closed when side goes out of scope, so nothing is held open
    // between appends.
    DesktopFile side = DesktopFile::Open(files_.sideLog, "a+");
    if (!side.IsOpen()) {
        std::printf("\n<hr> cannot open output '%s' <hr>", files_.sideLog.c_str());
        return false;
    }
    return side.Write("\n") && side.Write(text);
}

platform::MessageBoxAnswer InstallLog::ShowInstallMessage(std::string_view text,
                                                          platform::MessageBoxButtons buttons) {
    // Logged as plain, so showing a box never sets the error flag, whatever its text says. It is
    // logged before the box opens, while the side log gets it only after the answer; other
    // threads' messages may fall between.
    Message(kPlain, std::string(text) + "\n");
    // No lock while the box is up: the box's own event loop may log.
    const auto answer =
        boxes_.Show(platform::CharToWide(text), platform::CharToWide(kSetupTitle), buttons);
    AppendToSideLog(text);
    return answer;
}

// An empty function turns the reporting off again.
void InstallLog::SetErrorObserver(std::function<void(std::string_view)> observer) {
    std::lock_guard lock(mutex_);
    errorObserver_ = std::move(observer);
}

bool InstallLog::HasErrors() const {
    std::lock_guard lock(mutex_);
    return errorFlag_;
}

void InstallLog::ClearErrorFlag() {
    std::lock_guard lock(mutex_);
    errorFlag_ = false;
}

// Returns a copy made under the lock, so the caller can use it while other threads add errors.
std::string InstallLog::ErrorSummary() const {
    std::lock_guard lock(mutex_);
    return errorSummary_;
}

DesktopSystemFacts ReadDesktopSystemFacts() {
    DesktopSystemFacts facts;
    std::uint64_t total = 0, available = 0, swapTotal = 0, swapFree = 0;
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    std::uint64_t kilobytes = 0;
    // Expects a name, a number and a unit on each line. The HugePages counts have no unit and put
    // the fields out of step, which ends the loop; the four values wanted stand before them. A
    // value not found stays 0.
    while (meminfo >> key >> kilobytes >> unit) {
        const std::uint64_t bytes = kilobytes * 1024;
        if (key == "MemTotal:") {
            total = bytes;
        } else if (key == "MemAvailable:") {
            available = bytes;
        } else if (key == "SwapTotal:") {
            swapTotal = bytes;
        } else if (key == "SwapFree:") {
            swapFree = bytes;
        }
    }
    // The test avoids a division by zero when nothing was read, and min keeps the unsigned
    // difference from wrapping. With 8000 in total and 2000 available, the load is 6000 * 100 /
    // 8000 = 75.
    if (total > 0) {
        facts.memoryLoad =
            static_cast<std::uint32_t>((total - std::min(available, total)) * 100 / total);
    }
    facts.totalPhysical = Clamp32(total);
    facts.availablePhysical = Clamp32(available);
    // The page file as the desktop counts it: what memory and swap can hold together.
    facts.totalPageFile = Clamp32(total + swapTotal);
    facts.availablePageFile = Clamp32(available + swapFree);
    rlimit addressSpace{};
    // Without a limit, or when it cannot be read, the 64-bit maximum stands in, and Clamp32 turns
    // it into 0xFFFFFFFF.
    const std::uint64_t virtualLimit =
        getrlimit(RLIMIT_AS, &addressSpace) == 0 && addressSpace.rlim_cur != RLIM_INFINITY
            ? addressSpace.rlim_cur
            : std::numeric_limits<std::uint64_t>::max();
    std::uint64_t used = 0;
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        unsigned long long kb = 0;
        // The result is 1 only for the VmSize line; other lines fail to match and leave used
        // alone.
        if (std::sscanf(line.c_str(), "VmSize: %llu kB", &kb) == 1) {
            used = kb * 1024;
        }
    }
    facts.totalVirtual = Clamp32(virtualLimit);
    facts.availableVirtual = Clamp32(virtualLimit - std::min(used, virtualLimit));

    utsname system{};
    // If uname fails, versionKnown stays false and LogSystemInfo stops after the memory lines.
    if (uname(&system) == 0) {
        facts.versionKnown = true;
        unsigned major = 0, minor = 0, build = 0;
        // Reading stops at the first part that does not fit: "6.1-custom" gives 6, 1 and a build
        // of 0.
        std::sscanf(system.release, "%u.%u.%u", &major, &minor, &build);
        facts.major = major;
        facts.minor = minor;
        facts.build = build;
        facts.platformId = kLinuxPlatformId;
        facts.csdVersion = system.version;
    }
    return facts;
}

namespace {

// The system names the log gives, by platform and version (-1: any). When the second character
// of the service text is csdLetter, csdName follows the name (csdAdds) or stands in its place.
struct SystemName {
    std::uint32_t platform;
    int major;
    int minor;
    const char* name;
    char csdLetter;
    const char* csdName;
    bool csdAdds;
};

// Searched from the top, and the first row that matches ends the search. A row with csdLetter 0
// has no csdName and must never reach the line that prints it.
constexpr SystemName kSystemNames[] = {
    {0, -1, -1, "Operating system is Microsoft Win32s \n", 0, nullptr, false},
    {1, 4, 0, "Operating system is Microsoft Windows 95\n ", 'C',
     "Operating system is Windows 95 OSR2 \n", true},
    {1, 4, 10, "Operating system is Microsoft Windows 98 \n", 'A',
     "Operating system is Microsoft Windows 98 SE\n", false},
    {1, 4, 90, "Operating system is Microsoft Windows Me \n", 0, nullptr, false},
    {2, 5, 0, "Operating system is Microsoft Windows 2000\n ", 0, nullptr, false},
    {2, 5, 1, "Operating system is Windows XP \n", 0, nullptr, false},
};

// The sign is tested first, so a wanted value of -1 is never cast and compared as a huge unsigned
// number.
bool Matches(int wanted, std::uint32_t value) {
    return wanted < 0 || static_cast<std::uint32_t>(wanted) == value;
}

}  // namespace

void LogSystemInfo(InstallLog& log, const DesktopSystemFacts& facts) {
    // Each line is a message of its own, so lines from other threads can come between them.
    const auto plain = [&log](const std::string& text) { log.Message(InstallLog::kPlain, text); };
    plain("\n\nWindows System information:\n\n");
    plain(std::string("Memory Load = %") + std::to_string(facts.memoryLoad) + "\n");
    plain(std::string("Total Physical Memory = ") + Hex(facts.totalPhysical) + "\n");
    plain(std::string("Available Physical Memory = ") + Hex(facts.availablePhysical) + "\n");
    plain(std::string("Total Page File = ") + Hex(facts.totalPageFile) + "\n");
    plain(std::string("Available Page File = ") + Hex(facts.availablePageFile) + "\n");
    plain(std::string("Total Virtual Memory = ") + Hex(facts.totalVirtual) + "\n");
    plain(std::string("Available Virtual Memory = ") + Hex(facts.availableVirtual) + "\n");
    if (!facts.versionKnown) {
        plain("Unable to determine Windows version");
        return;
    }
    plain(std::string("Major Version = ") + std::to_string(facts.major) + "\n");
    plain(std::string("Minor Version = ") + std::to_string(facts.minor) + "\n");
    plain(std::string("Build Number = ") + std::to_string(facts.build) + "\n");
    plain(std::string("Platform ID = ") + std::to_string(facts.platformId) + "\n");
    plain(std::string("CSD Version = ") + facts.csdVersion + "\n");
    plain(std::string("Service Pack Major Version = ") + std::to_string(facts.servicePackMajor) +
          "\n");
    plain(std::string("Service Pack Minor Version = ") + std::to_string(facts.servicePackMinor) +
          "\n");
    // Has to come before the table, which has no row for platform 2 below major version 5.
    if (facts.platformId == 2 && facts.major <= 4) {
        plain("Operating system is Microsoft Windows NT4\n");
        return;
    }
    for (const SystemName& system : kSystemNames) {
        if (system.platform == facts.platformId && Matches(system.major, facts.major) &&
            Matches(system.minor, facts.minor)) {
            // The size test guards the access to the second character. For platform 1, version
            // 4.0, a service text " C" gives both names; for 4.10, " A" gives only the second one.
            const bool csd = system.csdLetter != 0 && facts.csdVersion.size() > 1 &&
                             facts.csdVersion[1] == system.csdLetter;
            if (!csd || system.csdAdds) {
                plain(system.name);
            }
            if (csd) {
                plain(system.csdName);
            }
            return;
        }
    }
    // Reached when no row matched. kLinuxPlatformId, 10, ends here; an unlisted version of
    // platform 2, such as 6.0, gets no name line at all.
    if (facts.platformId > 2) {
        plain("Operating system is Unknown or Unsupported Platform\n");
    }
}

}  // namespace kel::installer
