// SelfTestDriver: the built-in test runs of the command language's "test" keyword. A test run
// is a frame of the script sequencer whose ticks step the driver instead of running lines; the
// pen events that scripts feed the view ("do" "MouseDown", "MouseUp", "MouseAction") are posted
// by the command interpreter. Each test walks the current pane's module from its first location
// (the scrolling backward test from its last), one book, chapter or location a tick, and logs
// every location that fails to read; all tests run the five walks one after the other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/module_walk.h"
#include "core/engine/pane_parts.h"

namespace kel {

class ReaderEngine;
class ScriptSequencer;

class SelfTestDriver final : public SelfTestRunner {
public:
    enum Mode : std::uint32_t {
        kNoTest = 0,
        kAllTests = 1,
        kBooks = 2,
        kChapters = 3,
        kVerses = 4,
        kScrollVersesForward = 5,
        kScrollVersesBackward = 6,
    };
    // The interval of a test run's ticks.
    static constexpr int kTestIntervalMs = 10;
    static constexpr std::string_view kTestFrameName = "NotUsed";

    // The caption of the log entries of failing locations is the module's file name.
    static constexpr std::string_view kFailureText = "Cannot read ";
    static constexpr std::string_view kDoneText = "Test done: ";

    // The engine and the sequencer outlive the driver.
    SelfTestDriver(ReaderEngine& engine, ScriptSequencer& scripts);

    // Starts the named test (names compared without regard to case) in a frame of its own at
    // the sequencer's test interval: 1 when started. A name that is no test's shows "Invalid
    // test number." captioned with the name; 0.
    int Start(std::string_view testName) override;
    // The same over a module file that no pane shows (a clip's part file, a lexicon).
    int StartOn(std::string_view testName, std::string_view fileName);
    // Reads the running walk's next unit and logs its failing locations; at the end of a walk
    // the next of all tests starts, or the run ends with a summary. False when no test runs or
    // the run has ended.
    bool Step(std::uint32_t line) override;

    // The mode of the run started last (kept after it ended), and whether it still runs.
    Mode RunningMode() const { return mode_; }
    bool Walking() const { return walking_ != kNoTest; }
    // The test to run next (the books after all tests).
    Mode NextMode() const { return next_; }
    // The last run's locations read and the texts of those that failed.
    std::size_t LocationsRead() const { return locationsRead_; }
    const std::vector<std::string>& Failures() const { return failures_; }
    // The last run's module.
    const std::string& FileName() const { return fileName_; }

private:
    int StartTest(std::string_view testName, std::optional<std::string_view> fileName);
    // The walk of a mode (the books to the scrolling backward), from its start.
    void StartWalk(Mode walk);
    void Finish();

    ReaderEngine& engine_;
    ScriptSequencer& scripts_;
    ModuleWalk walk_;
    Mode mode_ = kNoTest;
    Mode next_ = kNoTest;
    // The walk running: mode_, or with all tests the one of them now running.
    Mode walking_ = kNoTest;
    std::string testName_;
    std::string fileName_;
    std::size_t locationsRead_ = 0;
    std::vector<std::string> failures_;
};

}  // namespace kel
