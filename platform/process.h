// Starting other programs. A program is started with an argument list, never through a shell, so
// that no text handed to it (a file name, a mail subject) is read as a command.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel::platform {

// The error numbers a start or a wait reports, as the desktop numbers them where it has one.
inline constexpr int kErrorFileNotFound = 2;

class ChildProcess {
public:
    ChildProcess() = default;
    // A process still running when its handle goes is left to run (it is the user's program,
    // a mail composer say); nobody waits for it then.
    ~ChildProcess();
    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&& other) noexcept;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts args[0] (a path, or a name looked up on PATH when it holds no '/') with args as its
    // argument list and the environment of this process. On failure the handle is not running
    // and error is kErrorFileNotFound for a program that is not there, else the system's number.
    static ChildProcess Start(const std::vector<std::string>& args, int& error);

    bool Running() const { return pid_ > 0; }
    // Waits at most timeoutMs (forever when nullopt) for the program to end: its exit status (128
    // plus the signal for a program a signal ended), or nullopt when it still runs or the wait
    // failed (error then says why; 0 when it still runs).
    std::optional<int> Wait(std::optional<std::uint32_t> timeoutMs, int& error);

private:
    int pid_ = -1;
};

// The program file a name stands for: the name itself when it holds a '/', else the first
// executable file of that name in the folders of PATH; nullopt when there is none.
std::optional<std::filesystem::path> FindProgram(std::string_view name);

}  // namespace kel::platform
