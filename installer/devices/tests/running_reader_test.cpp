/*
 * Puts the save-and-close question to a claimed reader from a worker thread while the calling
 * thread keeps the Qt event loop turning until the answer is in. The test asks under another
 * program's name, then under the right one, then once more after the claim is released.
 */
#include "installer/devices/running_reader.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <filesystem>
#include <thread>

#include "platform/qt/reader_instance.h"

namespace kel::installer {
namespace {

namespace fs = std::filesystem;

// The install runs on a worker thread while the reader's event loop runs here.
bool AskFromWorker(RunningReader& control, const fs::path& root, std::string_view program) {
    std::atomic<bool> done{false};
    // A plain bool will do: the worker writes it before it ends, and it is read after the join.
    bool asked = false;
    std::thread worker([&] {
        asked = control.AskToSaveAndClose(root, program);
        done = true;
    });
    // Joining at once would block this thread, and the reader's events and timer could not run
    // here.
    while (!done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    worker.join();
    return asked;
}

TEST(RunningReaderTest, TheReaderOnTheRootIsAskedFromTheInstallThreadAndGoes) {
    const fs::path root = fs::temp_directory_path() / "running-reader-test";
    fs::remove_all(root);
    fs::create_directories(root);
    {
        platform::ReaderInstance reader;
        int requests = 0;
        ASSERT_EQ(reader.Claim(root,
                               [&] {
                                   ++requests;
                                   // The release waits for a later turn of the event loop, so the
                                   // callback returns before the claim is dropped.
                                   QTimer::singleShot(0, [&] { reader.Release(); });
                               }),
                  platform::ReaderInstance::ClaimResult::kClaimed);
        RunningReader control;
        // Another program's name asks nobody.
        EXPECT_FALSE(AskFromWorker(control, root, "Other.exe"));
        EXPECT_EQ(requests, 0);
        EXPECT_TRUE(AskFromWorker(control, root, kReaderProgram));
        EXPECT_EQ(requests, 1);
        EXPECT_FALSE(reader.Claimed());
        // With the reader gone, nobody answers.
        EXPECT_FALSE(AskFromWorker(control, root, kReaderProgram));
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace kel::installer
