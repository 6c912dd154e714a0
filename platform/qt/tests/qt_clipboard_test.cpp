// The window system's clipboard and timers through Qt, on the offscreen platform.
#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_view_timers.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <vector>

namespace kel::platform {
namespace {

TEST(QtClipboardTest, PutsUnicodeTextOnTheSystemClipboard) {
    QtClipboard clipboard;
    // Nothing before it is open.
    EXPECT_FALSE(clipboard.SetUnicodeText(u"early"));
    ASSERT_TRUE(clipboard.Open());
    EXPECT_TRUE(clipboard.Empty());
    const std::u16string text = u"\u1F00\u03B3\u03B1\u03C0\u03B7 \u05D0 and ASCII";
    EXPECT_TRUE(clipboard.SetUnicodeText(text));
    clipboard.Close();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdU16String(), text);
    EXPECT_FALSE(clipboard.Empty());
}

TEST(QtClipboardTest, AClipboardThatGoesIsNoLongerTheProcesss) {
    {
        QtClipboard clipboard;
        SetClipboard(&clipboard);
        EXPECT_EQ(CurrentClipboard(), &clipboard);
    }
    EXPECT_EQ(CurrentClipboard(), nullptr);
    {
        QtViewTimers timers({});
        SetViewTimers(&timers);
    }
    EXPECT_EQ(CurrentViewTimers(), nullptr);
}

TEST(QtViewTimersTest, TicksCarryTheTimerNumberUntilStopped) {
    std::vector<std::uint32_t> ticks;
    QtViewTimers timers([&](std::uint32_t id) { ticks.push_back(id); });
    timers.StartTimer(ViewTimers::kPenTimer, ViewTimers::kAutoScrollPeriodMs);
    EXPECT_TRUE(timers.IsRunning(ViewTimers::kPenTimer));
    QElapsedTimer waited;
    waited.start();
    while (ticks.size() < 3 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    ASSERT_GE(ticks.size(), 3U);
    EXPECT_EQ(ticks.front(), ViewTimers::kPenTimer);
    // A new period restarts the same timer.
    timers.StartTimer(ViewTimers::kPenTimer, ViewTimers::kPenPeriodMs);
    EXPECT_TRUE(timers.IsRunning(ViewTimers::kPenTimer));
    timers.StopTimer(ViewTimers::kPenTimer);
    EXPECT_FALSE(timers.IsRunning(ViewTimers::kPenTimer));
    timers.StopTimer(42);  // an unknown timer is no error
}

}  // namespace
}  // namespace kel::platform
