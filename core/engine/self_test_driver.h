// SelfTestDriver: the built-in test runs of the command language's "test" keyword. A test run
// is a frame of the script sequencer whose ticks step the driver instead of running lines; the
// pen events that scripts feed the view ("do" "MouseDown", "MouseUp", "MouseAction") are posted
// by the command interpreter. No test has a step yet: a run ends at its first tick.
#pragma once

#include <cstdint>
#include <string_view>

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

    // The engine and the sequencer outlive the driver.
    SelfTestDriver(ReaderEngine& engine, ScriptSequencer& scripts)
        : engine_(engine), scripts_(scripts) {}

    // Starts the named test (names compared without regard to case) in a frame of its own at
    // the sequencer's test interval: 1 when started. A name that is no test's shows "Invalid
    // test number." captioned with the name; 0.
    int Start(std::string_view testName) override;
    // No test has a further step.
    bool Step(std::uint32_t) override { return false; }

    Mode RunningMode() const { return mode_; }
    // The test to run next (the books after all tests).
    Mode NextMode() const { return next_; }

private:
    ReaderEngine& engine_;
    ScriptSequencer& scripts_;
    Mode mode_ = kNoTest;
    Mode next_ = kNoTest;
};

}  // namespace kel
