/*
 * Runs timers on a fake clock, so that no test waits in real time. Advance stops the clock at each
 * due time on the way and fires there, while FireNext jumps to the next one. The recorded
 * "id@time" strings thus show both the order and the clock each callback saw.
 */
#include "platform/testing/fake_timers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kel::platform {
namespace {

class FakeTimersTest : public ::testing::Test {
protected:
    // Records the timer's id and the clock when it fires.
    std::function<void()> Recorder(std::uint32_t id) {
        return [this, id] {
            fired.push_back(std::to_string(id) + "@" + std::to_string(clock.NowMs()));
        };
    }

    FakeClock clock;
    FakeTimers timers{clock};
    std::vector<std::string> fired;
};

TEST_F(FakeTimersTest, TimersFireAtTheirIntervalsInTheOrderTheyFallDue) {
    timers.SetTimer(2, 300, Recorder(2));
    timers.SetTimer(1, 200, Recorder(1));
    timers.Advance(650);
    // Both timers fall due at 600, and 1 fires first although 2 was set first. Timer 1 is next due
    // at 800, 150 after the clock's 650.
    EXPECT_EQ(fired, (std::vector<std::string>{"1@200", "2@300", "1@400", "1@600", "2@600"}));
    EXPECT_EQ(clock.NowMs(), 650u);
    EXPECT_EQ(timers.DueIn(1), 150u);
    timers.KillTimer(1);
    EXPECT_FALSE(timers.IntervalOf(1));
    EXPECT_TRUE(timers.FireNext());
    EXPECT_EQ(fired.back(), "2@900");
}

TEST_F(FakeTimersTest, ACallbackMayKillOrSetItsOwnTimer) {
    int runs = 0;
    // The callback replaces itself (destroying the function that runs) and later kills it.
    timers.SetTimer(2, 100, [&] {
        ++runs;
        timers.SetTimer(2, 50, [&] {
            ++runs;
            timers.KillTimer(2);
        });
    });
    timers.Advance(1000);
    // The first callback runs at 100 and its replacement at 150; the clock still goes on to 1000
    // with no timer left.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(clock.NowMs(), 1000u);
    EXPECT_FALSE(timers.FireNext());
}

TEST_F(FakeTimersTest, AnIntervalBelowTheMinimumIsTheMinimum) {
    timers.SetTimer(7, 0, Recorder(7));
    EXPECT_EQ(timers.IntervalOf(7), kMinTimerIntervalMs);
    timers.Advance(25);
    EXPECT_EQ(fired, (std::vector<std::string>{"7@10", "7@20"}));
}

}  // namespace
}  // namespace kel::platform
