#include "core/engine/self_test_driver.h"

#include <algorithm>
#include <iterator>

#include "core/engine/reader_engine.h"
#include "core/engine/script_sequencer.h"
#include "store/program_string_table.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

struct TestName {
    std::string_view name;
    SelfTestDriver::Mode mode;
    SelfTestDriver::Mode next;
};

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

int SelfTestDriver::Start(std::string_view testName) {
    const auto test = std::find_if(std::begin(kTests), std::end(kTests), [&](const TestName& t) {
        return CompareNoCase(t.name, testName) == 0;
    });
    if (test == std::end(kTests)) {
        mode_ = kNoTest;
        engine_.ShowMessage(0, LoadResourceStringMultiByte(program_strings::kInvalidTestNumber),
                            testName);
        return 0;
    }
    mode_ = test->mode;
    next_ = test->next;
    scripts_.SetInterval(kTestIntervalMs);
    if (scripts_.StartTest(kTestFrameName) != 0) {
        // Seven scripts run already: no frame for the test.
        mode_ = kNoTest;
        return 0;
    }
    return 1;
}

}  // namespace kel
