/*
 * Exercises claiming a root, asking its reader to close and giving the root up, with real lock
 * files and local sockets in a temporary folder. The reader lives on the test's thread and answers
 * only while that thread handles events, whereas AskReaderToClose blocks its caller. Tests that
 * need an answer therefore ask from a worker thread while the test's own thread keeps the events
 * moving.
 */
#include "platform/qt/reader_instance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSysInfo>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

namespace kel::platform {
namespace {

namespace fs = std::filesystem;

class ReaderInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("reader-instance-" + std::to_string(::testing::UnitTest::GetInstance()
                                                         ->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The seed can be the same in two runs, so a folder left by an earlier run is cleared
        // before use.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    // Asks from a worker thread, as the installer does, while this thread runs the reader's
    // event loop.
    bool AskFromWorker(int timeoutMs) {
        std::atomic<bool> done{false};
        // A plain bool is enough: it is read only after join, which makes the worker's write
        // visible.
        bool answered = false;
        std::thread worker([&] {
            answered = AskReaderToClose(root_, timeoutMs);
            done = true;
        });
        // Joining at once would block the thread that has to answer, and the worker would wait
        // until its timeout.
        while (!done) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        worker.join();
        QCoreApplication::processEvents();
        return answered;
    }

    fs::path root_;
};

TEST_F(ReaderInstanceTest, TheReaderIsAskedFromAWorkerThreadAndTheAskerWaitsForItToGo) {
    ReaderInstance reader;
    int requests = 0;
    // As the program does: the close runs later on the event loop, and the lock goes with it.
    ASSERT_EQ(reader.Claim(root_,
                           [&] {
                               ++requests;
                               // Releasing inside the callback would destroy the server, and with
                               // it the socket whose readyRead handler is still running. The delay
                               // also makes the asker wait: it has its answer at once, then checks
                               // for the lock file every 20 ms until it goes after about 50.
                               QTimer::singleShot(50, [&] { reader.Release(); });
                           }),
              ReaderInstance::ClaimResult::kClaimed);
    EXPECT_TRUE(fs::exists(root_ / kReaderLockFileName));

    EXPECT_TRUE(AskFromWorker(5000));
    EXPECT_EQ(requests, 1);
    EXPECT_FALSE(fs::exists(root_ / kReaderLockFileName));
}

TEST_F(ReaderInstanceTest, AReaderThatDoesNotCloseInTimeIsNotReportedGoneFromAWorkerThread) {
    ReaderInstance reader;
    int requests = 0;
    ASSERT_EQ(reader.Claim(root_, [&] { ++requests; }), ReaderInstance::ClaimResult::kClaimed);
    // The reader answers the request, but its callback only counts, so the lock file stays. The
    // asker's 300 ms run out and it reports false although the request arrived once.
    EXPECT_FALSE(AskFromWorker(300));
    EXPECT_EQ(requests, 1);
}

TEST_F(ReaderInstanceTest, ASecondReaderOnTheSameRootIsToldOneRuns) {
    ReaderInstance first;
    ASSERT_EQ(first.Claim(root_, [] {}), ReaderInstance::ClaimResult::kClaimed);
    ReaderInstance second;
    // The same folder spelt another way is the same root.
    EXPECT_EQ(second.Claim(root_ / "." / "", [] {}), ReaderInstance::ClaimResult::kAlreadyRunning);
    // A refused Claim returns before it stores a server, which is what Claimed looks at.
    EXPECT_FALSE(second.Claimed());
}

TEST_F(ReaderInstanceTest, NoReaderNoAnswerAndTheRootIsLeftAlone) {
    // With nothing listening the connection fails first, so this can run on the test's own thread
    // and never gets as far as the lock file.
    EXPECT_FALSE(AskReaderToClose(root_, 200));
    EXPECT_TRUE(fs::is_empty(root_));

    {
        ReaderInstance closed;
        ASSERT_EQ(closed.Claim(root_, [] {}), ReaderInstance::ClaimResult::kClaimed);
    }
    // A reader that has gone leaves neither its lock nor a socket that answers.
    EXPECT_FALSE(fs::exists(root_ / kReaderLockFileName));
    EXPECT_FALSE(AskFromWorker(200));
    // A new claim shows that both the lock and the socket name are free again.
    ReaderInstance next;
    EXPECT_EQ(next.Claim(root_, [] {}), ReaderInstance::ClaimResult::kClaimed);
}

// QLockFile can check a pid only on its own machine, so the file has to name this host. With
// another host's name the lock would stand, since Claim turns off staleness by age.
TEST_F(ReaderInstanceTest, ALockLeftByAReaderThatCrashedIsTakenOver) {
    // The pid of a process that does not run: QLockFile's file holds pid, host and program.
    std::ofstream(root_ / kReaderLockFileName) << "999999999\ntests\n"
                                               << QSysInfo::machineHostName().toStdString()
                                               << "\n";
    ReaderInstance reader;
    EXPECT_EQ(reader.Claim(root_, [] {}), ReaderInstance::ClaimResult::kClaimed);
}

TEST_F(ReaderInstanceTest, ARootThatCannotHoldTheLockRunsUnreachable) {
    ReaderInstance reader;
    // QLockFile does not create the missing folders, so the error is not LockFailedError and Claim
    // reports kFailed rather than kAlreadyRunning.
    EXPECT_EQ(reader.Claim(root_ / "missing" / "folder", [] {}),
              ReaderInstance::ClaimResult::kFailed);
    EXPECT_FALSE(reader.Claimed());
}

TEST(ReaderSocketNameTest, OneNamePerFolderWithNoPathCharacters) {
    const fs::path a = fs::temp_directory_path() / "a";
    const QString name = ReaderSocketName(a);
    // The folders need not exist: the part of the path that is missing is normalized as text, so
    // "x/../a" becomes "a" before it is hashed.
    EXPECT_EQ(name, ReaderSocketName(fs::temp_directory_path() / "x" / ".." / "a"));
    EXPECT_NE(name, ReaderSocketName(fs::temp_directory_path() / "b"));
    EXPECT_FALSE(name.contains('/'));
}

}  // namespace
}  // namespace kel::platform
