/*
 * Runs real host programs through the child-process wrapper and checks what comes back: arguments
 * as the program sees them, exit codes, time-outs and failed starts. Start and Wait report through
 * the same error variable, so it is read right after the call it concerns.
 */
#include "platform/process.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/testing/temp_device_root.h"

namespace kel::platform {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(ProcessTest, ArgumentsReachTheProgramAsTheyStand) {
    TempDeviceRoot folder;
    const auto out = folder.HostPath("args.txt");
    // Quotes, blanks and a shell's characters are one argument each: no shell reads them.
    int error = -1;
    // With sh -c the first word after the script becomes $0, here the output file, and the rest
    // become "$@". printf repeats its format for each argument, so the empty last one still adds a
    // bar and the text ends in two.
    ChildProcess child = ChildProcess::Start({"sh", "-c", "printf '%s|' \"$@\" >\"$0\"",
                                              out.string(), "a \"b\" c", "$(x); rm -rf *", ""},
                                             error);
    ASSERT_TRUE(child.Running());
    EXPECT_EQ(error, 0);
    EXPECT_EQ(child.Wait(std::nullopt, error), 0);
    EXPECT_FALSE(child.Running());
    EXPECT_EQ(ReadAll(out), "a \"b\" c|$(x); rm -rf *||");
}

TEST(ProcessTest, ExitStatusTimeOutAndMissingProgram) {
    int error = -1;
    ChildProcess failing = ChildProcess::Start({"sh", "-c", "exit 3"}, error);
    EXPECT_EQ(failing.Wait(std::nullopt, error), 3);

    ChildProcess slow = ChildProcess::Start({"sleep", "0.3"}, error);
    ASSERT_TRUE(slow.Running());
    EXPECT_EQ(slow.Wait(20, error), std::nullopt);
    EXPECT_EQ(error, 0);  // still running
    EXPECT_TRUE(slow.Running());
    EXPECT_EQ(slow.Wait(std::nullopt, error), 0);

    // A child ended by signal 9 is reported as 128 + 9 = 137, the way a shell does.
    ChildProcess killed = ChildProcess::Start({"sh", "-c", "kill -9 $$"}, error);
    EXPECT_EQ(killed.Wait(std::nullopt, error), 128 + 9);

    ChildProcess missing = ChildProcess::Start({"/no/such/program"}, error);
    EXPECT_FALSE(missing.Running());
    EXPECT_EQ(error, kErrorFileNotFound);
    ChildProcess unnamed = ChildProcess::Start({"kelvorander-no-such-program"}, error);
    EXPECT_EQ(error, kErrorFileNotFound);
    // Waiting on a child that did not start also gives no status, but the non-zero error tells it
    // from a time-out.
    EXPECT_EQ(unnamed.Wait(0, error), std::nullopt);
    EXPECT_NE(error, 0);
}

TEST(ProcessTest, FindsProgramsOnThePath) {
    const auto sh = FindProgram("sh");
    ASSERT_TRUE(sh);
    EXPECT_TRUE(sh->is_absolute() || sh->string().find('/') != std::string::npos);
    EXPECT_EQ(FindProgram("/bin/sh"), std::filesystem::path("/bin/sh"));
    EXPECT_EQ(FindProgram("kelvorander-no-such-program"), std::nullopt);
    EXPECT_EQ(FindProgram("/etc/passwd"), std::nullopt);  // not executable
    EXPECT_EQ(FindProgram(""), std::nullopt);
}

}  // namespace
}  // namespace kel::platform
