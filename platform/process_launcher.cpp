/*
 * Resolves a device path to a host file, spawns it and remembers the process id so that a later
 * start can reap it. A replaceable process-wide launcher is reached through a pointer, with the
 * spawning one used while that is null. A small splitter turns a command line into the argument
 * list a start takes.
 */
#include "platform/process_launcher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "platform/device_root.h"

extern char** environ;

namespace kel::platform {
namespace {

ProcessLauncher* gLauncher = nullptr;

}  // namespace

int SpawningProcessLauncher::Start(std::string_view program,
                                   const std::vector<std::string>& arguments) {
    const std::optional<std::filesystem::path> host = CurrentDeviceRoot().FindExisting(program);
    if (!host || !std::filesystem::is_regular_file(*host)) {
        return kFileNotFound;
    }
    const std::string path = host->string();
    // Writable copies, as argv takes non-const pointers. The resolved host path goes first as the
    // program's own name, and the list must not change once the pointers are taken.
    std::vector<std::string> owned;
    owned.reserve(arguments.size() + 1);
    owned.push_back(path);
    owned.insert(owned.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    argv.reserve(owned.size() + 1);
    for (std::string& argument : owned) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    // The reader never waits for the programs it starts; those that have ended are reaped at
    // the next start, so none stays a zombie for long.
    std::erase_if(started_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
    pid_t pid = 0;
    const int result = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result == 0) {
        started_.push_back(pid);
        return 0;
    }
    return result == ENOENT ? kFileNotFound : result;
}

ProcessLauncher& CurrentProcessLauncher() {
    static SpawningProcessLauncher spawning;
    return gLauncher != nullptr ? *gLauncher : spawning;
}

void SetProcessLauncher(ProcessLauncher* launcher) { gLauncher = launcher; }

std::vector<std::string> SplitArguments(std::string_view commandLine) {
    std::vector<std::string> arguments;
    std::size_t at = 0;
    while (at < commandLine.size()) {
        const std::size_t start = commandLine.find_first_not_of(' ', at);
        if (start == std::string_view::npos) {
            break;
        }
        // When no blank follows, find gives npos, the largest size, so the minimum is the end of
        // the text. For " a  b" the passes yield "a" from 1 to 2 and "b" from 4 to 5.
        const std::size_t end = std::min(commandLine.find(' ', start), commandLine.size());
        arguments.emplace_back(commandLine.substr(start, end - start));
        at = end;
    }
    return arguments;
}

}  // namespace kel::platform
