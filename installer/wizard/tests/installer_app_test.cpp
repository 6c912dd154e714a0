#include "installer/wizard/installer_app.h"

#include <gtest/gtest.h>

#include "installer/wizard/tests/wizard_fixture.h"

namespace kel::installer {
namespace {

class InstallerAppTest : public ::testing::Test {
protected:
    platform::TempDeviceRoot folder;
    platform::RecordingMessageBoxHost boxes;
    DeviceKinds kinds;
    DevicePageFactory pages;
};

TEST_F(InstallerAppTest, StartsWithTheDefaultsAndALogOfItsOwn) {
    CInstallerApp app({"TamarwickInstall"}, folder.Host(), boxes, kinds, pages);
    app.Start();
    EXPECT_EQ(app.Settings().cataloguePath, "tamarwickBible.xml");
    EXPECT_EQ(app.Settings().logPath, "Tamarwick_log.txt");
    EXPECT_EQ(app.Settings().title, "");
    EXPECT_TRUE(app.Log()->IsOpen());
    EXPECT_NE(
        folder.ReadFile("Tamarwick_log.txt").find("Could not read XML FILE tamarwickBible.xml"),
        std::string::npos);
}

TEST_F(InstallerAppTest, TheErrorReportIsRunOnlyWhenTheLogHoldsErrors) {
    CInstallerApp app({"TamarwickInstall", "-l", "other.log"}, folder.Host(), boxes, kinds, pages);
    app.Start();
    int reports = 0;
    app.SetErrorSheetRunner([&reports] { ++reports; });
    app.Context()->showErrorReport();
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(app.Log()->IsOpen());
    app.Log()->Error("WizSheet", 223, "failed\n");
    app.Context()->showErrorReport();
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(app.Log()->IsOpen());  // closed, so that the report reads the whole file
    EXPECT_NE(folder.ReadFile("other.log").find("failed\n"), std::string::npos);
}

}  // namespace
}  // namespace kel::installer
