/*
 * Checks a device's page list, its default answers and the end of its threads, without a real
 * handheld. The first test builds page lists from TestDevice objects and the fixture's titled
 * pages, where the device type, the entries received and the number of targets decide what
 * appears. The others use a plain CDevice or a bare DeviceTaskState, whose flags are what the
 * device's threads poll to know when to stop.
 */
#include "installer/wizard/device.h"

#include <gtest/gtest.h>

#include <QWizardPage>

#include "installer/wizard/tests/wizard_fixture.h"

namespace kel::installer {
namespace {

using testing::Titles;

class DeviceTest : public ::testing::Test, public testing::WizardFixture {};

TEST_F(DeviceTest, AddsThePagesItAsksForInInstallOrder) {
    // No entry has been received when the pages are added, so the list has no "products" page.
    testing::TestDevice ce(*context, kDevicePocketPc, "ce");
    ce.AddPages(pages);
    EXPECT_EQ(Titles(ce.PageList()),
              (std::vector<std::string>{"connection", "storage", "install"}));
    ce.ReceiveEntry(std::make_unique<FileInfo>());
    // Two targets bring the user page, and the entry received before AddPages brings the products
    // page.
    testing::TestDevice palm(*context, kDevicePalmOs, "palm", 2);
    palm.ReceiveEntry(std::make_unique<FileInfo>());
    palm.AddPages(pages);
    EXPECT_EQ(Titles(palm.PageList()), (std::vector<std::string>{"user", "products", "install"}));
    palm.RemovePage(palm.UserPage());
    EXPECT_EQ(Titles(palm.PageList()), (std::vector<std::string>{"products", "install"}));
    EXPECT_NE(palm.UserPage(), nullptr);  // still the device's

    // A page the program does not have is left out.
    DevicePageFactory none;
    testing::TestDevice other(*context, kDevicePalmOs, "other");
    other.AddPages(none);
    EXPECT_TRUE(other.PageList().empty());
}

TEST_F(DeviceTest, TheBaseOperationsNeedNothingAndSucceed) {
    CDevice device(*context);
    EXPECT_EQ(device.Type(), kDeviceNone);
    EXPECT_FALSE(device.IsAvailable());
    device.Detect();
    EXPECT_TRUE(device.IsAvailable());
    std::atomic<bool> cancel{false};
    EXPECT_EQ(device.Connect(cancel), 0);
    EXPECT_TRUE(device.ReadDevice());
    FileInfo entry;
    EXPECT_TRUE(device.InstallFile(entry));
    EXPECT_TRUE(device.StopReader());
    EXPECT_FALSE(device.HasEntries());
    EXPECT_FALSE(device.HasSeveralUsers());
    EXPECT_FALSE(device.NeedsConnectionPage());
    EXPECT_TRUE(device.NeedsInstallPage());
    EXPECT_FALSE(device.NeedsStoragePage());
    // With no target HasSeveralUsers was false; the second one added makes it true.
    device.AddTarget(std::make_unique<PalmUserTarget>());
    device.AddTarget(std::make_unique<PalmUserTarget>());
    EXPECT_TRUE(device.HasSeveralUsers());
    EXPECT_EQ(device.DeviceInformation().processorType, 0u);
}

TEST_F(DeviceTest, TaskStateThreadsStopWhenAskedOrWhenTheDeviceGoes) {
    auto device = std::make_unique<CDevice>(*context);
    DeviceTaskState& state = device->TaskState();
    std::atomic<int> steps{0};
    state.progressThread = std::thread([&state, &steps] {
        while (!state.progressStop) {
            ++steps;
            std::this_thread::yield();
        }
    });
    state.workerThread = std::thread([&state] {
        while (!state.cancel) {
            std::this_thread::yield();
        }
    });
    // The progress thread must have run at least once, so that the reset below meets a live loop.
    // The reset must also come before steps goes out of scope, since that thread still counts in
    // it.
    while (steps == 0) {
        std::this_thread::yield();
    }
    device.reset();  // stops and joins both
    SUCCEED();

    DeviceTaskState again;
    again.cancel = true;
    again.ResetFlags();
    EXPECT_FALSE(again.cancel);
    EXPECT_FALSE(again.progressStop);
}

}  // namespace
}  // namespace kel::installer
