// The self-test run over a library of modules, as a person runs it: each module opened in the
// first pane and "test NAME" run to its end. For the engine's tests and the engine_selftest
// program.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class HeadlessHost;

struct ModuleWalkResult {
    std::string module;  // the file name
    std::size_t locations = 0;
    std::vector<std::string> failures;
    std::chrono::milliseconds took{0};
};

// Copies the modules (".pdb" files) of a host folder into the host's data folder; their file
// names, sorted. Before the host starts, so that its library lists them.
std::vector<std::string> CopyLibrary(HeadlessHost& host, const std::filesystem::path& folder);

// Opens the module in the first pane and runs the test line ("test " and the name) through the
// interpreter, the ticks fired until the run ends; a file that opens in no pane (a clip's part
// file plays in the media bar) is walked as a file. The logging question is declined. The host
// has started.
ModuleWalkResult WalkModule(HeadlessHost& host, std::string_view module, std::string_view test);

}  // namespace kel
