/*
 * Runs a named test as a frame of the script sequencer, which calls the step here on its ticks
 * until it returns false. Starting looks up the name, settles the module file and readies the walk
 * before the frame opens. Each step reads one unit through the walk, adds to the totals and logs
 * new failures. When a walk ends, a run of all tests goes on to the next walk, and any other run
 * finishes.
 */
#include "core/engine/self_test_driver.h"

#include <algorithm>
#include <iterator>

#include "core/engine/reader_engine.h"
#include "core/engine/script_sequencer.h"
#include "store/message_log.h"
#include "store/module_document.h"
#include "store/program_string_table.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

struct TestName {
    std::string_view name;
    SelfTestDriver::Mode mode;
    SelfTestDriver::Mode next;
};

// The last column is the walk to begin with. It differs from the mode only for PerformAllTests,
// which has no walk of its own and begins with the books.
constexpr TestName kTests[] = {
    {"TestBooks", SelfTestDriver::kBooks, SelfTestDriver::kBooks},
    {"TestChapters", SelfTestDriver::kChapters, SelfTestDriver::kChapters},
    {"TestVerses", SelfTestDriver::kVerses, SelfTestDriver::kVerses},
    {"TestScrollVersesForward", SelfTestDriver::kScrollVersesForward,
     SelfTestDriver::kScrollVersesForward},
    {"TestScrollVersesBackward", SelfTestDriver::kScrollVersesBackward,
     SelfTestDriver::kScrollVersesBackward},
    {"PerformAllTests", SelfTestDriver::kAllTests, SelfTestDriver::kBooks},
};

}  // namespace

SelfTestDriver::SelfTestDriver(ReaderEngine& engine, ScriptSequencer& scripts)
    : engine_(engine),
      scripts_(scripts),
      walk_(engine.Services(), engine.VerseOwner(), engine) {}

int SelfTestDriver::Start(std::string_view testName) { return StartTest(testName, std::nullopt); }

int SelfTestDriver::StartOn(std::string_view testName, std::string_view fileName) {
    return StartTest(testName, fileName);
}

int SelfTestDriver::StartTest(std::string_view testName,
                              std::optional<std::string_view> fileName) {
    const auto test = std::find_if(std::begin(kTests), std::end(kTests), [&](const TestName& t) {
        return CompareNoCase(t.name, testName) == 0;
    });
    if (test == std::end(kTests)) {
        mode_ = kNoTest;
        engine_.ShowMessage(0, LoadResourceStringMultiByte(program_strings::kInvalidTestNumber),
                            testName);
        return 0;
    }
    if (fileName) {
        fileName_ = std::string(*fileName);
    } else {
        const ModuleDocument* document = engine_.CurrentDocument();
        fileName_ = document != nullptr && document->IsDocumentOpen() ? document->FileName()
                                                                      : std::string();
    }
    // The table's spelling is kept, so "testbooks" still gives the caption "TestBooks".
    testName_ = std::string(test->name);
    locationsRead_ = 0;
    failures_.clear();
    mode_ = test->mode;
    next_ = test->next;
    // The walk is ready before the frame's first tick, which the start runs at once.
    StartWalk(mode_ == kAllTests ? next_ : mode_);
    // Set before the frame starts, because the first tick may run inside that call and arms the
    // timer with the interval then in force.
    scripts_.SetInterval(kTestIntervalMs);
    if (scripts_.StartTest(kTestFrameName) != 0) {
        // Seven scripts run already: no frame for the test.
        mode_ = kNoTest;
        walking_ = kNoTest;
        return 0;
    }
    return 1;
}

void SelfTestDriver::StartWalk(Mode walk) {
    walking_ = walk;
    if (fileName_.empty()) {
        // No pane shows a module: the run ends at its first tick.
        return;
    }
    walk_.Start(fileName_, walk == kScrollVersesBackward);
}

bool SelfTestDriver::Step(std::uint32_t) {
    if (walking_ == kNoTest) {
        return false;
    }
    ModuleWalk::Unit unit = ModuleWalk::Unit::kLocation;
    if (walking_ == kBooks) {
        unit = ModuleWalk::Unit::kBook;
    } else if (walking_ == kChapters) {
        unit = ModuleWalk::Unit::kChapter;
    }
    const std::size_t before = walk_.LocationsRead();
    // Failures pile up over the whole run, so this marks where the new ones begin: with 3 before
    // and 5 after, only entries 3 and 4 are logged.
    const std::size_t failed = failures_.size();
    // With no file name the walk was not started for this run, so it must not be advanced.
    const bool more = !fileName_.empty() && walk_.Advance(unit, failures_);
    locationsRead_ += walk_.LocationsRead() - before;
    const std::string folder = engine_.DataFolder();
    const LogOrigin origin{folder, engine_.CurrentScript()};
    for (std::size_t i = failed; i < failures_.size(); ++i) {
        MessageLog::WriteEntry(0, std::string(kFailureText) + failures_[i], fileName_, true,
                               origin);
    }
    if (more) {
        return true;
    }
    // The next walk is the next enum value, from kBooks (2) up to kScrollVersesBackward (6), so
    // the order of the enum is the order of the run. Returning true keeps the frame, and the new
    // walk reads its first unit at the next tick.
    if (mode_ == kAllTests && !fileName_.empty() && walking_ != kScrollVersesBackward) {
        StartWalk(static_cast<Mode>(walking_ + 1));
        return true;
    }
    Finish();
    return false;
}

// Called before the step returns false, so the summary appears while the test's frame is still
// current. A run without a module ends with no summary.
void SelfTestDriver::Finish() {
    walking_ = kNoTest;
    if (fileName_.empty()) {
        return;
    }
    engine_.ShowMessage(0,
                        std::string(kDoneText) + std::to_string(locationsRead_) +
                            " locations read, " + std::to_string(failures_.size()) + " failed.",
                        testName_);
}

}  // namespace kel
