// Starting another program: a program file of the device store with an argument list, never
// through a shell, so no text of a command line is ever taken as shell syntax. One launcher
// serves the process; tests set a recording one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kel::platform {

class ProcessLauncher {
public:
    // The platform's error number of a program file that does not exist.
    static constexpr int kFileNotFound = 2;

    virtual ~ProcessLauncher() = default;
    // Starts the program (a device path) with the arguments; 0 when it started, else the
    // platform's error number (kFileNotFound when there is no such program file).
    virtual int Start(std::string_view program, const std::vector<std::string>& arguments) = 0;
};

// Starts host programs found inside the device root, without waiting for them.
class SpawningProcessLauncher final : public ProcessLauncher {
public:
    int Start(std::string_view program, const std::vector<std::string>& arguments) override;

private:
    std::vector<int> started_;  // process ids not yet reaped
};

// The launcher of the process; a SpawningProcessLauncher until one is set. The caller keeps the
// launcher alive while it is set; passing null restores the spawning one.
ProcessLauncher& CurrentProcessLauncher();
void SetProcessLauncher(ProcessLauncher* launcher);

// Splits a command line into arguments at blanks (runs of blanks separate; no quoting rules).
std::vector<std::string> SplitArguments(std::string_view commandLine);

}  // namespace kel::platform
