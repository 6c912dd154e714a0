// The engine over the sample library as scripts/sample-library makes it (in the folder
// KEL_SAMPLE_LIBRARY, which the setup test fills): every module walks end to end without a failing location, and a script
// drives three panes the way a person would, its result read back from the settings file.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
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

namespace kel {
namespace {

// A script over the sample library: three panes, the King James Version in the first and Henry's
// commentary in the second, John 3:16 found and a chapter on with the commentary following, the
// settings saved.
class SampleScriptTest : public SampleLibraryTest {
protected:
    // What the program's shell does between ticks: it opens the modules the script's "load"
    // lines asked for (in the current pane, keeping its verse), and its refresh asks for the
    // caption text, which brings the following panes along after a verse step.
    void RunShell() {
        for (const std::string& name : std::exchange(host.shell.opened, {})) {
            engine.OpenFileKeepingVerse(name, true, -1, false, false);
        }
        for (const std::uint16_t command : host.Pump()) {
            if (command == ReaderEngine::kRefreshViewCommand) {
                engine.GetLocationText();
            }
        }
    }
    std::string SettingsFile() {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(host.root.Host())) {
            if (entry.path().filename() == std::string(CommandInterpreter::kSettingsFileName)) {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream text;
                text << in.rdbuf();
                return text.str();
            }
        }
        return {};
    }
    // The value of a "set" or "DeskTop" line of the key; none when no line sets it.
    static std::optional<std::string> Setting(const std::string& text, std::string_view key) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            std::istringstream words(line);
            std::string keyword, name;
            if (words >> keyword >> name && (keyword == "set" || keyword == "DeskTop") &&
                name == key) {
                std::string value;
                std::getline(words >> std::ws, value);
                if (!value.empty() && value.back() == '\r') {
                    value.pop_back();
                }
                return value;
            }
        }
        return std::nullopt;
    }
};

TEST_F(SampleScriptTest, ThreePanesFindAVerseScrollAndSave) {
    Start();
    host.Pump();
    host.view.PumpMessages();
    engine.Main().scriptDir = "\\Scripts\\";
    host.root.WriteFile("Scripts/tour.txt",
                        "do SetNumberWindows 3\n"
                        "load bible RootWordsKJV.pdb\n"
                        "do SetFocus 2\n"
                        "load bible MHCC_Commentary.pdb\n"
                        "do SetFocus 1\n"
                        "find verse John 3:16\n"
                        "scroll chapter 1\n"
                        "do save\n");
    host.boxes.Answer(Answer::kCancel);
    ASSERT_EQ(host.scripts->Start("tour.txt"), 0);
    RunShell();
    for (int i = 0; i < 20 && host.scripts->Running(); ++i) {
        host.timers.FireNext();
        RunShell();
    }
    EXPECT_FALSE(host.scripts->Running());
    EXPECT_EQ(engine.VisiblePaneCount(), 3);
    EXPECT_EQ(engine.CurrentPaneIndex(), 0);
    // The first pane went to John 3:16 and a chapter on.
    std::uint16_t book = 0, chapter = 0, verse = 0;
    ASSERT_EQ(Pane(0).position.GetVerse(book, chapter, verse), 0);
    EXPECT_EQ(std::vector<int>({book, chapter, verse}), std::vector<int>({43, 4, 1}));
    // The commentary in the second pane followed it.
    ASSERT_EQ(Pane(1).position.GetVerse(book, chapter, verse), 0);
    EXPECT_EQ(std::vector<int>({book, chapter, verse}), std::vector<int>({43, 4, 1}));
    // The settings file holds the panes, their modules and places.
    const std::string settings = SettingsFile();
    ASSERT_FALSE(settings.empty());
    EXPECT_EQ(Setting(settings, "CurrentVisibleWindows"), "3");
    EXPECT_EQ(Setting(settings, "CurrentFileName1"), "RootWordsKJV.pdb");
    EXPECT_EQ(Setting(settings, "CurrentFileName2"), "MHCC_Commentary.pdb");
    EXPECT_EQ(Setting(settings, "Win1Reference"), "Jn 4:1");
    // (The second pane's reference is what its move notice gives, which the tests' recording
    // panes do not send: its place is read from the pane above.)
}

}  // namespace
}  // namespace kel
