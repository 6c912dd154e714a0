/*
 * Copies a folder of modules into the host's data folder, and walks one module at a time. A walk
 * first tries the pane and the interpreter's test line, then falls back to starting the driver on
 * the file's path. Either way it moves on only as the host's timers are fired here, and the result
 * is read from the driver afterwards.
 */
#include "core/engine/testing/library_walk.h"

#include <algorithm>

#include "core/engine/testing/headless_host.h"
#include "store/module_document.h"

namespace kel {

namespace fs = std::filesystem;

std::vector<std::string> CopyLibrary(HeadlessHost& host, const fs::path& folder) {
    std::vector<std::string> modules;
    // With an error code given, a folder that cannot be opened yields an empty list instead of an
    // exception, and a file that fails to copy is left out.
    std::error_code error;
    host.root.MakeFolder("My Documents/Bible");
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".pdb" &&
            fs::copy_file(entry.path(),
                          host.root.HostPath("My Documents/Bible") / entry.path().filename(),
                          fs::copy_options::overwrite_existing, error)) {
            modules.push_back(entry.path().filename().string());
        }
    }
    // Directory order is unspecified, so sorting keeps the runs comparable.
    std::sort(modules.begin(), modules.end());
    return modules;
}

ModuleWalkResult WalkModule(HeadlessHost& host, std::string_view module, std::string_view test) {
    ReaderEngine& engine = *host.engine;
    SelfTestDriver& driver = *host.selfTest;
    host.boxes.Answer(platform::MessageBoxAnswer::kCancel);
    const auto begin = std::chrono::steady_clock::now();
    // Without a dot rfind gives npos and the whole name is kept.
    const std::string stem(module.substr(0, module.rfind('.')));
    const ModuleDocument* shown =
        engine.OpenFileInPane(0, module, true, true) == 1 ? engine.CurrentDocument() : nullptr;
    // The test line names no module, so it is used only when the current document is really this
    // one.
    if (shown != nullptr && shown->IsDocumentOpen() &&
        shown->FileName().find(stem) != std::string::npos) {
        engine.Interpreter().Execute("test " + std::string(test));
    } else {
        driver.StartOn(test, std::string(ReaderFolders::kDefaultDataFolder) + std::string(module));
    }
    // Also ends when FireNext returns false, so a walk with nothing left to fire cannot spin here.
    while (driver.Walking() && host.timers.FireNext()) {
    }
    ModuleWalkResult result;
    result.module = std::string(module);
    result.locations = driver.LocationsRead();
    result.failures = driver.Failures();
    result.took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begin);
    return result;
}

}  // namespace kel
