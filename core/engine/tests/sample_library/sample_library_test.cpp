// The engine over the sample library as scripts/sample-library makes it (in the folder
// KEL_SAMPLE_LIBRARY, which the setup test fills): every module walks end to end without a
// failing location, and a script drives three panes the way a person would, its result read back
// from the settings file and the panes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/engine/testing/library_walk.h"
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
        platform::SetStringTable(&ProgramStringTable());
        MessageLog::Reset();
        modules = CopyLibrary(host, KEL_SAMPLE_LIBRARY);
        ASSERT_FALSE(modules.empty()) << KEL_SAMPLE_LIBRARY << " holds no sample library";
    }
    void TearDown() override {
        MessageLog::Reset();
        platform::SetStringTable(nullptr);
    }
    std::vector<std::string> modules;
};

TEST_F(SampleLibraryTest, EveryModuleWalksWithoutAFailingLocation) {
    Start();
    for (const std::string& module : modules) {
        const ModuleWalkResult walk = WalkModule(host, module, "testbooks");
        std::cout << module << ": " << walk.locations << " locations in " << walk.took.count()
                  << " ms\n";
        EXPECT_GT(walk.locations, 0u) << module;
        std::string failed;
        for (const std::string& location : walk.failures) {
            failed += " " + location;
        }
        EXPECT_TRUE(walk.failures.empty())
            << module << ": " << walk.failures.size() << " failed:" << failed;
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
                        "DeskTop MaxVisibleWindows 3\n"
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
