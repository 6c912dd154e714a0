/*
 * Exercises the fault injection of the device file functions and the check that a handle still is
 * the file at a path. A fault is armed with a step number and a flag: that step fails, and with
 * the flag set the later ones fail as well. Creating, writing, truncating, flushing, replacing and
 * deleting each count as a step, so a test can break a save at one step after another.
 */
#include "platform/device_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/testing/temp_device_root.h"

namespace kel::platform {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class FileFaultTest : public ::testing::Test {
protected:
    // The fault is shared by the process, so it is cleared even when an assertion ends a test
    // early.
    ~FileFaultTest() override { ClearFileFault(); }
    TempDeviceRoot root;
};

TEST_F(FileFaultTest, EveryChangeIsAStep) {
    ClearFileFault();
    File file = File::Create("\\a.txt");
    ASSERT_TRUE(file.WriteAt(0, Bytes("abcd")));
    ASSERT_TRUE(file.Truncate(3));
    ASSERT_TRUE(file.Flush());
    file.Close();
    ASSERT_TRUE(ReplaceFile("\\a.txt", "\\b.txt"));
    ASSERT_TRUE(DeleteDeviceFile("\\b.txt"));
    // Create, write, truncate, flush, replace and delete make six; Close adds none.
    EXPECT_EQ(FileStepsTaken(), 6u);
    EXPECT_FALSE(FileFaultHit());
}

TEST_F(FileFaultTest, AFailingWriteStoresHalfOfItsBytes) {
    File file = File::Create("\\a.txt");
    // Arming restarts the count after Create, so the first write is step 1 and the second is the
    // failing step 2.
    SetFileFault(2, false);
    EXPECT_TRUE(file.WriteAt(0, Bytes("0123")));
    EXPECT_FALSE(file.WriteAt(0, Bytes("abcdef")));
    EXPECT_TRUE(FileFaultHit());
    EXPECT_TRUE(file.WriteAt(6, Bytes("!")));  // only the one step fails
    file.Close();
    // Half of the six bytes, "abc", covers "012" and leaves the '3'. The write at 6 then leaves a
    // gap at 4 and 5, which reads as zeros.
    EXPECT_EQ(root.ReadFile("a.txt"), std::string("abc3") + std::string(2, '\0') + "!");
}

TEST_F(FileFaultTest, StoppingFailsEveryLaterStep) {
    SetFileFault(1, true);
    EXPECT_FALSE(File::Create("\\a.txt").IsOpen());
    EXPECT_FALSE(FileExists("\\a.txt"));
    // Written through the host file system, so the armed fault does not touch it.
    root.WriteFile("b.txt", "b");
    EXPECT_FALSE(DeleteDeviceFile("\\b.txt"));
    EXPECT_FALSE(ReplaceFile("\\b.txt", "\\c.txt"));
    ClearFileFault();
    EXPECT_TRUE(ReplaceFile("\\b.txt", "\\c.txt"));
}

TEST_F(FileFaultTest, ReplacingAFileLeavesTheOldOrTheNew) {
    root.WriteFile("f.txt", "old content");
    // Fails step 1, then 2 and so on, each alone and with all later steps, until a run ends before
    // its fault is reached. The number of steps in a save therefore need not be known here.
    for (std::uint64_t step = 1;; ++step) {
        for (const bool stop : {false, true}) {
            root.WriteFile("f.txt", "old content");
            SetFileFault(step, stop);
            const bool written = WriteFileReplacing("\\f.txt", Bytes("new"));
            const bool hit = FileFaultHit();
            ClearFileFault();
            const std::string now = root.ReadFile("f.txt");
            EXPECT_TRUE(now == "old content" || now == "new") << step;
            EXPECT_EQ(written, now == "new") << step;
            if (!hit) {
                EXPECT_EQ(now, "new");
                return;
            }
        }
    }
}

// A handle stays the file at its path through writes in place and a case-blind path, until a
// new file is renamed over the path or the path is removed.
TEST_F(FileFaultTest, AHandleKnowsWhenItsPathNamesAnotherFile) {
    root.WriteFile("h.txt", "first");
    File file = File::OpenExisting("\\h.txt", FileAccess::kReadWrite);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(file.IsFileAt("\\h.txt"));
    EXPECT_TRUE(file.IsFileAt("\\H.TXT"));
    ASSERT_TRUE(file.WriteAt(0, Bytes("F")));
    EXPECT_TRUE(file.IsFileAt("\\h.txt"));
    EXPECT_FALSE(file.IsFileAt("\\other.txt"));
    ASSERT_TRUE(WriteFileReplacing("\\h.txt", Bytes("second")));
    EXPECT_FALSE(file.IsFileAt("\\h.txt"));
    File again = File::OpenExisting("\\h.txt", FileAccess::kRead);
    EXPECT_TRUE(again.IsFileAt("\\h.txt"));
    ASSERT_TRUE(DeleteDeviceFile("\\h.txt"));
    EXPECT_FALSE(again.IsFileAt("\\h.txt"));
    EXPECT_FALSE(File().IsFileAt("\\h.txt"));
}

}  // namespace
}  // namespace kel::platform
