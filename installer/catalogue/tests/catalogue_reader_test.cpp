#include "installer/catalogue/catalogue_reader.h"

#include <gtest/gtest.h>

#include "installer/build_settings.h"
#include "installer/desktop/installer_strings.h"
#include "installer/log/install_log.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

// A catalogue read into receivers of the three device types, in a folder of its own.
class CatalogueTest : public testing::Test, public CatalogueEntries {
protected:
    CatalogueTest() {
        settings.webAddress = "https://command-line.example/";
        settings.supportAddress = "cli@x.example";
    }

    void GiveEntryToDevices(const FileInfo& entry) override {
        EntryReceiver* receivers[] = {&pocketPc, &palm, &smartphone};
        installer::GiveEntryToDevices(entry, receivers, folder.Host(), log);
    }

    bool Read(std::string_view catalogue, std::string name = "tamarwickBible.xml") {
        folder.WriteFile(name, catalogue);
        return reader.ReadProductFile(name);
    }

    platform::TempDeviceRoot folder;
    platform::RecordingMessageBoxHost boxes;
    InstallerSettings settings;
    InstallLog log{settings, {}, boxes, folder.Host()};
    std::vector<std::string> warnings;
    CatalogueReader reader{settings, log, folder.Host(), *this,
                           [this](std::string_view w) { warnings.emplace_back(w); }};
    EntryReceiver pocketPc{kDevicePocketPc}, palm{kDevicePalmOs}, smartphone{kDeviceSmartphone};
};

struct HeaderCase {
    std::string metas;
    std::string title;
    std::string web;
    std::string support;
};

class CatalogueHeaderTest : public CatalogueTest, public testing::WithParamInterface<HeaderCase> {};

TEST_P(CatalogueHeaderTest, SetsTitleAndAddressesInAttributeOrder) {
    ASSERT_TRUE(Read("<Tamarwick><Header>" + GetParam().metas + "</Header></Tamarwick>"));
    EXPECT_EQ(settings.title, GetParam().title);
    EXPECT_EQ(settings.webAddress, GetParam().web);
    EXPECT_EQ(settings.supportAddress, GetParam().support);
}

const std::string kCli = "https://command-line.example/";

INSTANTIATE_TEST_SUITE_P(
    Metas, CatalogueHeaderTest,
    testing::Values(
        HeaderCase{"<meta name=\"ProjectTitle\" content=\"Sample Setup\"/>", "Sample Setup", kCli,
                   "cli@x.example"},
        // A url meta after the title resets it; the catalogue's url beats -u.
        HeaderCase{"<meta name=\"ProjectTitle\" content=\"Sample Setup\"/>"
                   "<meta name=\"url\" content=\"https://cat.example/\"/>",
                   "Tamarwick Bible Software Setup", "https://cat.example/", "cli@x.example"},
        HeaderCase{"<meta name=\"email\" content=\"cat@x.example\"/>"
                   "<meta content=\"Sample Setup\" name=\"ProjectTitle\"/>",
                   "Sample Setup", kCli, "cat@x.example"},
        HeaderCase{"<meta name=\"ProjectTitle\" content=\"abc\"/>",
                   "Tamarwick Bible Software Setup", kCli, "cli@x.example"},
        HeaderCase{"<meta name=\"ProjectTitle\" content=\"abcd\"/>", "abcd", kCli, "cli@x.example"},
        // No content just before the name: nothing set, but an address name resets the title.
        HeaderCase{"<meta name=\"ProjectTitle\"/>", "", kCli, "cli@x.example"},
        HeaderCase{"<meta name=\"url\" extra=\"e\" content=\"https://no.example/\"/>",
                   "Tamarwick Bible Software Setup", kCli, "cli@x.example"},
        HeaderCase{"<meta name=\"other\"/>", "Tamarwick Bible Software Setup", kCli,
                   "cli@x.example"}));

TEST_F(CatalogueTest, SimulationModeIsSwitchedOnByANonZeroValue) {
    ASSERT_TRUE(Read("<Tamarwick><Header><meta simulation=\"0\"/></Header></Tamarwick>"));
    EXPECT_FALSE(settings.simulationMode);
    ASSERT_TRUE(Read("<Tamarwick><Header><meta simulation=\"1\"/></Header></Tamarwick>"));
    EXPECT_TRUE(settings.simulationMode);
}

TEST_F(CatalogueTest, EntriesGoToTheirDevicesWithTheirFields) {
    folder.WriteFile("WEB.pdb", std::string(2048, 'w'));
    folder.WriteFile("daily.PDB", std::string(10, 'd'));
    folder.WriteFile("TamarwickCE30.ppc_arm.cab", std::string(300, 'c'));
    ASSERT_TRUE(Read(
        "<Tamarwick><Software><AppExe>"
        "<Exe Name=\"TamarwickCe30.ini\" ID=\"1\" Title=\"ignored\"><meta Title=\"Reader\" "
        "DeviceId=\"1\" CabFile=\"1\" DeviceCpu=\"2577\"/><meta DeviceCpu=\"4\" "
        "DeviceOsMinVersion=\"3.0\" DeviceOsMaxVersion=\"5.2\" UnSupDeviceType=\"Smartphone\"/>"
        "</Exe></AppExe><AppData>"
        "<Data Name=\"WEB.pdb\" ID=\"7\"><meta Title=\"Bible 1.2 MB\" DeviceId=\"3\" "
        "DestPath=\"\\My Documents\\Bible\"/>"
        "<AddOns><AddOn Name=\"Daily.pdb\"><meta Title=\"Readings\" DeviceId=\"2\"/></AddOn>"
        "<Split Name=\"ignored.pdb\"/></AddOns></Data>"
        "<Data Name=\"Heading\"><meta IsTitleOnly=\"1\" Title=\"Study\" Checked=\"0\"/></Data>"
        "</AppData></Software></Tamarwick>"));
    ASSERT_EQ(pocketPc.EntryList().size(), 3u);
    ASSERT_EQ(palm.EntryList().size(), 2u);
    ASSERT_EQ(smartphone.EntryList().size(), 2u);
    EXPECT_TRUE(palm.ReceivedEntries());

    const FileInfo& program = *pocketPc.EntryList()[0];
    EXPECT_EQ(program.title, "Reader");
    EXPECT_EQ(program.program, 1);
    EXPECT_EQ(program.package, 1);
    EXPECT_EQ(program.fileSize, 300u);  // the package's size, found in any case
    EXPECT_EQ(program.processorTypes, (std::vector<std::int32_t>{2577, 4}));
    EXPECT_TRUE(program.SupportsCpu(4));
    EXPECT_FALSE(program.SupportsCpu(5));
    EXPECT_FALSE(program.SupportsDeviceType("SMARTPHONE"));
    EXPECT_TRUE(program.SupportsDeviceType("PocketPC"));
    EXPECT_TRUE(program.SupportsOsVersion(3, 0));
    EXPECT_TRUE(program.SupportsOsVersion(4, 21));
    EXPECT_FALSE(program.SupportsOsVersion(5, 3));
    EXPECT_FALSE(program.SupportsOsVersion(2, 11));

    const FileInfo& bible = *palm.EntryList()[0];
    EXPECT_EQ(bible.deviceId, 0);  // 3 is no device type: every device
    EXPECT_EQ(bible.id, 7);
    EXPECT_EQ(bible.sizeShown, 0);  // the title says its size
    EXPECT_EQ(bible.fileSize, 2048u);
    EXPECT_EQ(bible.destination, "\\My Documents\\Bible");
    ASSERT_EQ(bible.children.size(), 1u);  // a Split is no add-on
    EXPECT_EQ(bible.children[0]->child, 1);
    EXPECT_EQ(bible.children[0]->deviceId, 2);
    EXPECT_EQ(bible.children[0]->fileSize, 10u);
    EXPECT_EQ(bible.children[0]->sizeShown, 1);

    const FileInfo& heading = *smartphone.EntryList()[1];
    EXPECT_EQ(heading.titleOnly, 1);
    EXPECT_EQ(heading.checked, 0);
    EXPECT_EQ(heading.fileSize, 0u);
    EXPECT_EQ(heading.sizeShown, 1);  // its Title came after IsTitleOnly in name order
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(CatalogueTest, ASplitterMakesASplitEntryOfItsParts) {
    ASSERT_TRUE(
        Read("<Tamarwick><Data Name=\"a\"><meta SplitCnt=\"2\" DeviceId=\"1\"/><Splitter>"
             "<Split Name=\"a1\"><meta DeviceId=\"2\"/></Split><Split Name=\"a2\"/>"
             "<AddOn Name=\"no\"/></Splitter></Data></Tamarwick>"));
    ASSERT_EQ(pocketPc.EntryList().size(), 1u);
    EXPECT_TRUE(palm.EntryList().empty());
    const FileInfo& entry = *pocketPc.EntryList()[0];
    EXPECT_EQ(entry.split, 1);
    EXPECT_EQ(entry.hasSelectedChildren, 1);
    EXPECT_EQ(entry.splitCount, 2);
    ASSERT_EQ(entry.children.size(), 2u);
    EXPECT_EQ(entry.children[0]->deviceId, 0);
    EXPECT_EQ(entry.children[0]->child, 1);
}

TEST_F(CatalogueTest, AMissingFileIsShownOncePerDeviceCopy) {
    ASSERT_TRUE(
        Read("<Tamarwick><Data Name=\"gone.pdb\"><meta DeviceId=\"0\"/></Data>"
             "<Data Name=\"gone2.pdb\"><meta DeviceId=\"2\"/></Data></Tamarwick>"));
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"File gone.pdb Not Found!", "File gone.pdb Not Found!",
                                        "File gone.pdb Not Found!", "File gone2.pdb Not Found!"}));
    EXPECT_EQ(log.ErrorSummary(),
              "File gone.pdb Not Found!File gone.pdb Not Found!"
              "File gone.pdb Not Found!File gone2.pdb Not Found!");
    EXPECT_EQ(palm.EntryList().size(), 2u);  // still shown, of size 0
    EXPECT_EQ(palm.EntryList()[1]->fileSize, 0u);
}

TEST_F(CatalogueTest, NamesThatLeaveTheFolderAreRefused) {
    ASSERT_TRUE(Read(
        "<Tamarwick><Data Name=\"../secret\"/><Data Name=\"\\Windows\\x\"/><Data Name=\"/etc/x\"/>"
        "<Data Name=\"C:x\"/><Data Name=\"ok\"><meta Name=\"a\\..\\..\\b\"/></Data>"
        "<Data Name=\"kept\"><AddOns><AddOn Name=\"sub/../../x\"/></AddOns></Data>"
        "</Tamarwick>"));
    ASSERT_EQ(pocketPc.EntryList().size(), 1u);
    EXPECT_EQ(pocketPc.EntryList()[0]->name, "kept");
    EXPECT_TRUE(pocketPc.EntryList()[0]->children.empty());
    const std::string summary = log.ErrorSummary();
    for (const char* name : {"'../secret'", "'\\Windows\\x'", "'/etc/x'", "'C:x'", "'a\\..\\..\\b'",
                             "'sub/../../x'"}) {
        EXPECT_NE(summary.find(std::string("The entry ") + name +
                               " names a file outside the installer's folder"),
                  std::string::npos)
            << name;
    }
    EXPECT_TRUE(IsSafeEntryName("Fonts\\tahoma.ttf"));
    EXPECT_TRUE(IsSafeEntryName("a..b"));
    EXPECT_TRUE(IsSafeEntryName(""));
}

TEST_F(CatalogueTest, IncludedCataloguesAreReadOnceEvenWhenTheyIncludeThemselves) {
    folder.WriteFile("More.xml",
                     "<Tamarwick><Include><IncludeFile Name=\"tamarwickbible.XML\"/>"
                     "<IncludeFile Name=\"more.xml\"/></Include>"
                     "<Data Name=\"b\"><meta IsTitleOnly=\"1\"/></Data></Tamarwick>");
    ASSERT_TRUE(
        Read("<Tamarwick><Data Name=\"a\"><meta IsTitleOnly=\"1\"/></Data><Include>"
             "<IncludeFile Name=\"\"/><IncludeFile Name=\"more.xml\"/>"
             "<IncludeFile Name=\"missing.xml\"/><Other Name=\"more.xml\"/></Include>"
             "<Include><IncludeFile Name=\"tamarwickBible.xml\"/></Include></Tamarwick>",
             "TamarwickBible.xml"));
    ASSERT_EQ(palm.EntryList().size(), 2u);
    EXPECT_EQ(palm.EntryList()[0]->name, "a");
    EXPECT_EQ(palm.EntryList()[1]->name, "b");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{InstallerString(kIdsFilesMissing)});
    EXPECT_EQ(log.ErrorSummary(),
              "Could not open the XML file " + folder.Host().string() + "/missing.xml\r\n");
}

TEST_F(CatalogueTest, IncludesNestDeepOnlySoFar) {
    for (int i = 0; i < 40; ++i) {
        folder.WriteFile(std::string("c") + std::to_string(i) + ".xml",
                         std::string("<Tamarwick><Data Name=\"e") + std::to_string(i) +
                             "\"><meta IsTitleOnly=\"1\"/></Data><Include><IncludeFile Name=\"c" +
                             std::to_string(i + 1) + ".xml\"/></Include></Tamarwick>");
    }
    ASSERT_TRUE(reader.ReadProductFile("c0.xml"));
    EXPECT_EQ(palm.EntryList().size(), CatalogueReader::kMaxIncludeDepth);
    EXPECT_FALSE(log.HasErrors());
}

TEST_F(CatalogueTest, AMissingCatalogueIsShownAndLogged) {
    EXPECT_FALSE(reader.ReadProductFile("tamarwickBible.xml"));
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{InstallerString(kIdsFilesMissing)});
    EXPECT_EQ(log.ErrorSummary(), "Could not open the XML file tamarwickBible.xml\r\n");
    // A catalogue without its root gives no entry.
    EXPECT_TRUE(Read("<Other><Data Name=\"a\"/></Other>"));
    EXPECT_TRUE(palm.EntryList().empty());
}

TEST(HasSizeInTitleTest, FindsTheFourUnits) {
    EXPECT_TRUE(HasSizeInTitle("Bible 2 MB"));
    EXPECT_TRUE(HasSizeInTitle("x 12 kb"));
    EXPECT_TRUE(HasSizeInTitle("x 12 KB y"));
    EXPECT_TRUE(HasSizeInTitle("x 1 mb"));
    EXPECT_FALSE(HasSizeInTitle("12MB"));
    EXPECT_FALSE(HasSizeInTitle("Bible"));
}

}  // namespace
}  // namespace kel::installer
