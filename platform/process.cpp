/*
 * Starts a child through posix_spawnp and collects its exit status with waitpid; a separate search
 * resolves a program name to a file without starting it. A handle carries just the process id, and
 * -1 marks one with nothing to wait for. Start sets the id, and a move hands it over.
 */
#include "platform/process.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace kel::platform {

ChildProcess::~ChildProcess() = default;

ChildProcess::ChildProcess(ChildProcess&& other) noexcept : pid_(other.pid_) { other.pid_ = -1; }

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        // A child this handle held before is neither stopped nor waited for; its id is simply
        // overwritten.
        pid_ = other.pid_;
        other.pid_ = -1;
    }
    return *this;
}

ChildProcess ChildProcess::Start(const std::vector<std::string>& args, int& error) {
    ChildProcess process;
    error = 0;
    if (args.empty() || args[0].empty()) {
        error = kErrorFileNotFound;
        return process;
    }
    // The pointers lead into the strings of args, which outlive the call, and the list must end
    // with a null pointer.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawnp looks the name up on PATH only when it holds no '/'.
    const int result =
        ::posix_spawnp(&pid, args[0].c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0) {
        error = result == ENOENT ? kErrorFileNotFound : result;
        return process;
    }
    process.pid_ = pid;
    return process;
}

std::optional<int> ChildProcess::Wait(std::optional<std::uint32_t> timeoutMs, int& error) {
    error = 0;
    if (pid_ <= 0) {
        error = ECHILD;
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, timeoutMs ? WNOHANG : 0);
        if (done == pid_) {
            // The status can be collected only once, so the id is dropped here and a second Wait
            // reports ECHILD. Exit code 3 gives 3; a child ended by signal 9 gives 137.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = errno;
            pid_ = -1;
            return std::nullopt;
        }
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        // Reached only with a timeout, because waitpid returns 0 only under WNOHANG. The child is
        // polled before the clock is checked, so a timeout of 0 still makes one attempt, and the
        // id is kept for a later Wait.
        if (waited.count() >= static_cast<long long>(*timeoutMs)) {
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<std::filesystem::path> FindProgram(std::string_view name) {
    const auto executable = [](const std::filesystem::path& path) {
        std::error_code ec;
        return std::filesystem::is_regular_file(path, ec) && ::access(path.c_str(), X_OK) == 0;
    };
    if (name.empty()) {
        return std::nullopt;
    }
    if (name.find('/') != std::string_view::npos) {
        const std::filesystem::path path(name);
        return executable(path) ? std::optional(path) : std::nullopt;
    }
    const char* path = std::getenv("PATH");
    const std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The bound includes the length itself so that an empty last entry counts. For "/bin:" the
    // second pass starts at 5, finds an empty folder and searches the current directory.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string_view::npos) {
            end = folders.size();
        }
        const std::string_view folder = folders.substr(start, end - start);
        const std::filesystem::path candidate =
            std::filesystem::path(folder.empty() ? "." : folder) / std::string(name);
        if (executable(candidate)) {
            return candidate;
        }
        start = end + 1;
    }
    return std::nullopt;
}

}  // namespace kel::platform
