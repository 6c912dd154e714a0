/*
 * Checks how a command line is cut into arguments and how a program path leads to a started
 * process. Splitting needs no set-up, while the start test needs its temporary device root alive
 * throughout, because the launcher resolves device paths against it.
 */
#include "platform/process_launcher.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/testing/temp_device_root.h"

namespace kel::platform {
namespace {

TEST(ProcessLauncherTest, ArgumentsAreSplitAtBlanksWithoutShellRules) {
    struct Case {
        const char* line;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a", {"a"}},
        {"  one   two ", {"one", "two"}},
        {"x;rm -rf $HOME \"q\"", {"x;rm", "-rf", "$HOME", "\"q\""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SplitArguments(c.line), c.arguments) << c.line;
    }
}

TEST(ProcessLauncherTest, AProgramIsFoundInsideTheDeviceRootOnly) {
    TempDeviceRoot root;
    SpawningProcessLauncher launcher;
    EXPECT_EQ(launcher.Start("\\Windows\\missing.exe", {}), ProcessLauncher::kFileNotFound);
    EXPECT_EQ(launcher.Start("..\\..\\bin\\true", {}), ProcessLauncher::kFileNotFound);
    root.MakeFolder("Windows");
    // A result of 0 below shows that the device path led to this copy.
    std::filesystem::copy_file("/bin/true", root.HostPath("Windows/true"));
    EXPECT_EQ(launcher.Start("\\Windows\\true", {"a b", "c"}), 0);
}

}  // namespace
}  // namespace kel::platform
