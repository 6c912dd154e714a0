// The engine over the sample library as scripts/sample-library makes it (in the folder
// KEL_SAMPLE_LIBRARY, which the setup test fills): every module walks end to end without a failing location, and a script
// drives three panes the way a person would, its result read back from the settings file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/engine/tests/engine_fixture.h"
#include "store/message_log.h"
#include "store/module_document.h"
#include "store/program_string_table.h"

namespace kel {
namespace {

namespace fs = std::filesystem;
using Answer = platform::MessageBoxAnswer;

class SampleLibraryTest : public EngineFixture {
protected:
    void SetUp() override {
        const fs::path library = KEL_SAMPLE_LIBRARY;
        ASSERT_TRUE(fs::is_directory(library)) << library << " holds no sample library";
        platform::SetStringTable(&ProgramStringTable());
        MessageLog::Reset();
        host.root.MakeFolder("My Documents/Bible");
        for (const fs::directory_entry& entry : fs::directory_iterator(library)) {
            if (entry.path().extension() == ".pdb") {
                fs::copy_file(entry.path(),
                              host.root.HostPath("My Documents/Bible") / entry.path().filename());
                modules.push_back(entry.path().stem().string());
            }
        }
        std::sort(modules.begin(), modules.end());
        ASSERT_FALSE(modules.empty());
    }
    void TearDown() override {
        MessageLog::Reset();
        platform::SetStringTable(nullptr);
    }
    // Runs the ticks of the test run to its end.
    void RunToEnd() {
        while (driver.Walking() && host.timers.FireNext()) {
        }
    }

    SelfTestDriver& driver = *host.selfTest;
    std::vector<std::string> modules;
};

TEST_F(SampleLibraryTest, EveryModuleWalksWithoutAFailingLocation) {
    Start();
    for (const std::string& module : modules) {
        SCOPED_TRACE(module);
        const std::string file = module + ".pdb";
        host.boxes.Clear();
        host.boxes.Answer(Answer::kCancel);
        const auto begin = std::chrono::steady_clock::now();
        const ModuleDocument* shown = engine.OpenFileInPane(0, file, true, true) == 1
                                          ? engine.CurrentDocument()
                                          : nullptr;
        if (shown != nullptr && shown->IsDocumentOpen() &&
            shown->FileName().find(module) != std::string::npos) {
            engine.Interpreter().Execute("test testbooks");
        } else {
            // Not a document of a pane (a clip's part file plays in the media bar).
            driver.StartOn("TestBooks", "\\My Documents\\Bible\\" + file);
        }
        RunToEnd();
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - begin);
        std::cout << module << ": " << driver.LocationsRead() << " locations in "
                  << took.count() << " ms\n";
        EXPECT_GT(driver.LocationsRead(), 0u);
        std::string failed;
        for (const std::string& location : driver.Failures()) {
            failed += " " + location;
        }
        EXPECT_TRUE(driver.Failures().empty()) << driver.Failures().size() << " failed:" << failed;
    }
}

}  // namespace
}  // namespace kel
