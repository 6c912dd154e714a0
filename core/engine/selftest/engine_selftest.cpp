// engine_selftest [--test NAME] FOLDER: runs the reader engine's self-test over every module of
// a folder (the sample library: build/sample-root/My Documents/Bible), headless, as a person
// would in the reader: each module opened in the first pane, then "test NAME" (default
// "TestBooks") run to its end. Prints each module's locations, time and failing locations, and
// exits 1 when a location failed.
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include <QGuiApplication>

#include "core/engine/testing/headless_host.h"
#include "core/engine/testing/library_walk.h"
#include "platform/string_table.h"
#include "store/message_log.h"
#include "store/program_string_table.h"

int main(int argc, char** argv) {
    std::string test = "TestBooks";
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--test") == 0) {
        test = argv[arg + 1];
        arg += 2;
    }
    if (arg + 1 != argc) {
        std::cerr << "usage: engine_selftest [--test NAME] FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder = argv[arg];
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    kel::platform::SetStringTable(&kel::ProgramStringTable());
    kel::HeadlessHost host;
    const std::vector<std::string> modules = kel::CopyLibrary(host, folder);
    if (modules.empty()) {
        std::cerr << "engine_selftest: no modules in " << folder << '\n';
        return 2;
    }
    if (!host.Start()) {
        std::cerr << "engine_selftest: the engine does not start\n";
        return 2;
    }
    bool failed = false;
    for (const std::string& module : modules) {
        const kel::ModuleWalkResult walk = kel::WalkModule(host, module, test);
        std::cout << module << '\t' << walk.locations << " locations\t" << walk.failures.size()
                  << " failed\t" << walk.took.count() << " ms\n";
        for (const std::string& location : walk.failures) {
            std::cout << "\tcannot read " << location << '\n';
        }
        failed = failed || !walk.failures.empty();
    }
    kel::MessageLog::Reset();
    kel::platform::SetStringTable(nullptr);
    return failed ? 1 : 0;
}
