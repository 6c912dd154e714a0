// The timers on the event loop of the tests' application object (made by the sound output
// test's main).
#include "platform/qt/qt_timer_host.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

namespace kel::platform {
namespace {

// Runs the event loop until the callback quits it, or a long time has passed.
void RunUntilQuit(QEventLoop& loop) {
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(QtTimerHostTest, ATimerFiresUntilKilledFromItsOwnCallback) {
    QtTimerHost timers;
    QEventLoop loop;
    int runs = 0;
    timers.SetTimer(2, 0, [&] {
        if (++runs == 3) {
            timers.KillTimer(2);
            loop.quit();
        }
    });
    RunUntilQuit(loop);
    EXPECT_EQ(runs, 3);
    // Killed, it fires no more.
    QEventLoop wait;
    QTimer::singleShot(50, &wait, &QEventLoop::quit);
    wait.exec();
    EXPECT_EQ(runs, 3);
}

TEST(QtTimerHostTest, ACallbackMaySetItsTimerAgainWithAnotherOne) {
    QtTimerHost timers;
    QEventLoop loop;
    std::vector<int> order;
    timers.SetTimer(2, 10, [&] {
        order.push_back(1);
        timers.SetTimer(2, 10, [&] {
            order.push_back(2);
            timers.KillTimer(2);
            loop.quit();
        });
    });
    timers.KillTimer(7);  // not set: nothing happens
    RunUntilQuit(loop);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace kel::platform
