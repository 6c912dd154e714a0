/*
 * Runs an install log against files in a temporary folder and compares what lands in the main log,
 * the side log, the error summary and the recorded message boxes. The header is written during
 * construction, so the tests either examine it directly, or note the file's size after MakeLog and
 * compare what comes later. Files are read back while the log is still open, so written text has
 * to reach the disk before a call returns. The last tests feed system facts, invented or read from
 * the machine, through LogSystemInfo into the same kind of log.
 */
#include "installer/log/install_log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/code_page.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

class InstallLogTest : public testing::Test {
protected:
    // A default catalogue that a test may replace, but before MakeLog, because the header copies
    // the catalogue at construction.
    InstallLogTest() { settings.cataloguePath = "tamarwickBible.xml"; }

    // The log path and web address in the settings only supply text; the files really written are
    // run.log and side.log in the temporary folder. The log works on the fixture's own settings,
    // folder and boxes, which outlive it because a test holds it as a local.
    std::unique_ptr<InstallLog> MakeLog() {
        settings.logPath = "Tamarwick_log.txt";
        settings.webAddress = "https://maker.example/";
        return std::make_unique<InstallLog>(
            settings, InstallLogFiles{folder.HostPath("run.log"), folder.HostPath("side.log")},
            boxes, folder.Host());
    }
    std::string Log() const { return folder.ReadFile("run.log"); }
    std::string Side() const { return folder.ReadFile("side.log"); }

    platform::TempDeviceRoot folder;
    platform::RecordingMessageBoxHost boxes;
    InstallerSettings settings;
};

TEST_F(InstallLogTest, TheHeaderCopiesTheCatalogueThisRunReadsByteForByte) {
    // -x names another catalogue, spelt in another case than the file, with a NUL inside.
    std::string catalogue(12000, 'c');
    // An embedded NUL would end a copy made with C string functions after 100 of the 12000 bytes.
    catalogue[100] = '\0';
    folder.WriteFile("Other.XML", catalogue);
    // A decoy under the fixture's default name, differing in case. If the header ignored the
    // changed cataloguePath, this text would turn up and the last check would fail.
    folder.WriteFile("TamarwickBible.xml", "not this one");
    settings.cataloguePath = "other.xml";
    MakeLog();
    const std::string log = Log();
    // rfind with position 0 is a prefix test. The prefix stops at "Built: " because what follows
    // depends on the build, and a failure prints 200 characters rather than the whole 12000-byte
    // copy.
    EXPECT_EQ(log.rfind("\n\n====================================================\n"
                        "\nTamarwick Installer from:  https://maker.example/ \n1.0.0\nBuilt: ",
                        0),
              0u)
        << log.substr(0, 200);
    EXPECT_NE(log.find("Install time: "), std::string::npos);
    // The banner shows the name as the settings spell it, not as the file on disk does.
    const std::string banner = "\n\n=========== other.xml ===============\n\n";
    const std::size_t start = log.find(banner);
    ASSERT_NE(start, std::string::npos);
    EXPECT_EQ(log.substr(start + banner.size(), catalogue.size()), catalogue);
    // Taking the rest of the log without a length also proves that nothing follows the closing
    // rule.
    EXPECT_EQ(log.substr(start + banner.size() + catalogue.size()),
              "\n\n==================================================================\n\n");
    EXPECT_EQ(log.find("not this one"), std::string::npos);
}

TEST_F(InstallLogTest, AMissingCatalogueIsSaidInTheHeader) {
    settings.cataloguePath = "none.xml";
    MakeLog();
    // The message ends with one newline and the closing rule starts with two, hence three in a
    // row: a missing catalogue still leaves the header complete.
    EXPECT_NE(Log().find("Could not read XML FILE none.xml\n\n\n====="), std::string::npos);
}

TEST_F(InstallLogTest, AnErrorWritesItsSourcePositionFirstAndGoesIntoTheSummary) {
    auto log = MakeLog();
    const std::size_t header = Log().size();
    // SetSourceLine followed by an error Message is the two-step form of Error, which takes the
    // position and the text in one call. Both must give the same layout.
    log->SetSourceLine("WizSheet", 223);
    log->Message(InstallLog::kError, "first error\n");
    log->Message(InstallLog::kPlain, "plain\n");
    log->Error("DeviceCe", 485, "second error\n");
    EXPECT_EQ(Log().substr(header),
              "\n WizSheet  line223  \nfirst error\nplain\n\n DeviceCe  line485  \nsecond error\n");
    // Outside simulation mode the side log gets the position of an error but not its text, and
    // nothing from the plain message.
    EXPECT_EQ(Side(), "\n\n WizSheet  line223  \n\n DeviceCe  line485  ");
    EXPECT_TRUE(log->HasErrors());
    EXPECT_EQ(log->ErrorSummary(), "first error\nsecond error\n");
    // Clearing the flag leaves the summary text in place, so a later report can still quote
    // earlier errors.
    log->ClearErrorFlag();
    EXPECT_FALSE(log->HasErrors());
    EXPECT_EQ(log->ErrorSummary(), "first error\nsecond error\n");
}

TEST_F(InstallLogTest, LongErrorsAreCutToTheirBuffer) {
    auto log = MakeLog();
    log->Message(InstallLog::kError, std::string(6000, 'e'));
    // An error of 6000 characters is kept as its first 4999, in the summary and in the log alike.
    EXPECT_EQ(log->ErrorSummary(), std::string(4999, 'e'));
    // The last 5000 characters are the newline that ends the position line plus the 4999 that were
    // kept.
    EXPECT_EQ(Log().substr(Log().size() - 5000), "\n" + std::string(4999, 'e'));
    log->Message(InstallLog::kPlain, std::string(6000, 'p'));  // plain messages are whole
    EXPECT_EQ(Log().substr(Log().size() - 6000), std::string(6000, 'p'));
}

TEST_F(InstallLogTest, InSimulationModeErrorsGoToTheSideLogToo) {
    auto log = MakeLog();
    // Set after the log was built, so the log has to consult the live settings at the time of the
    // error and not a copy taken at construction.
    settings.simulationMode = true;
    log->Error("InstallPage", 168, "failed");
    EXPECT_EQ(Side(), "\n\n InstallPage  line168  \nfailed");
}

TEST_F(InstallLogTest, AMessageBoxIsLoggedShownAndSideLogged) {
    auto log = MakeLog();
    log->ShowInstallMessage("Read Failure\n");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(platform::Utf16ToUtf8(boxes.Boxes()[0].caption), "Tamarwick Bible Software Setup");
    EXPECT_EQ(boxes.Texts()[0], "Read Failure\n");
    // The log adds a newline of its own after the text: 12 letters and spaces plus two newlines
    // make 14. The box gets the text unchanged, and the side log puts its newline in front.
    EXPECT_EQ(Log().substr(Log().size() - 14), "Read Failure\n\n");
    EXPECT_EQ(Side(), "\nRead Failure\n");
    // Showing a message does not by itself count as an error.
    EXPECT_FALSE(log->HasErrors());
}

TEST_F(InstallLogTest, ALogThatCannotBeOpenedWritesNothingAndStillCounts) {
    // Opening a folder as a file for writing fails, which gives a log that cannot open without
    // depending on permissions.
    folder.MakeFolder("run.log");  // a folder where the file would be
    auto log = MakeLog();
    EXPECT_FALSE(log->IsOpen());
    log->Error("WizSheet", 97, "Could not find any files for the PDA Devices!\n");
    EXPECT_TRUE(log->HasErrors());
    // The side log is a separate file and still takes the position when the main log is closed.
    EXPECT_EQ(Side(), "\n\n WizSheet  line97  ");
    // Close must also be accepted on a log that did not open.
    log->Close();
    EXPECT_FALSE(log->IsOpen());
}

TEST_F(InstallLogTest, ThreadsWriteEveryMessageWhole) {
    auto log = MakeLog();
    const std::size_t header = Log().size();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) {
                // The thread number doubles as the source line, so the position line tells which
                // letter the text must consist of. A mixed-up position or text then shows as a
                // mismatch.
                log->Error("InstallPage", t, std::string(300, static_cast<char>('a' + t)));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    const std::string written = Log().substr(header);
    std::size_t at = 0;
    int count = 0;
    while (at < written.size()) {
        // Each error: its position line, then its whole text of one letter.
        const std::size_t end = written.find("  \n", at);
        ASSERT_NE(end, std::string::npos);
        // Reads a single digit, which holds while there are fewer than eleven threads. For "
        // InstallPage  line2  " the character before the two spaces is '2', so the text must be
        // 300 times 'c'.
        const int thread = written[end - 1] - '0';
        const std::string text = written.substr(end + 3, 300);
        EXPECT_EQ(text, std::string(300, static_cast<char>('a' + thread)));
        // Skips the three end characters and the 300 of text. The messages have no newline of
        // their own, so the next position line starts right here.
        at = end + 3 + 300;
        ++count;
    }
    EXPECT_EQ(count, 800);
    // The 4999 limit applies to one message, not to the summary, which grows here to 240000
    // characters.
    EXPECT_EQ(log->ErrorSummary().size(), 800u * 300);
}

// The lines field is the exact text expected after the service pack line; an empty one means that
// no system is named for that version.
struct SystemCase {
    std::uint32_t platform, major, minor;
    std::string csd;
    std::string lines;
};

// InstallLogTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class SystemInfoTest : public InstallLogTest, public testing::WithParamInterface<SystemCase> {};

TEST_P(SystemInfoTest, NamesTheSystemByPlatformAndVersion) {
    auto log = MakeLog();
    DesktopSystemFacts facts;
    facts.versionKnown = true;
    facts.platformId = GetParam().platform;
    facts.major = GetParam().major;
    facts.minor = GetParam().minor;
    facts.csdVersion = GetParam().csd;
    const std::size_t header = Log().size();
    LogSystemInfo(*log, facts);
    const std::string written = Log().substr(header);
    const std::string pack = "Service Pack Minor Version = 0\n";
    // Compares everything after the service pack line, so an extra line fails as well as a wrong
    // one.
    EXPECT_EQ(written.substr(written.find(pack) + pack.size()), GetParam().lines);
}

// The csd text decides between releases with the same numbers: 4.0 with " C" adds the OSR2 line
// while " B" does not, and 4.10 with " A" is 98 SE. Trailing spaces and newlines differ between
// systems and are part of the expected text.
INSTANTIATE_TEST_SUITE_P(
    Systems, SystemInfoTest,
    testing::Values(SystemCase{0, 3, 1, "", "Operating system is Microsoft Win32s \n"},
                    SystemCase{1, 4, 0, " B", "Operating system is Microsoft Windows 95\n "},
                    SystemCase{1, 4, 0, " C",
                               "Operating system is Microsoft Windows 95\n Operating system "
                               "is Windows 95 OSR2 \n"},
                    SystemCase{1, 4, 10, " A", "Operating system is Microsoft Windows 98 SE\n"},
                    SystemCase{1, 4, 10, "", "Operating system is Microsoft Windows 98 \n"},
                    SystemCase{1, 4, 90, "", "Operating system is Microsoft Windows Me \n"},
                    SystemCase{1, 5, 0, "", ""},
                    SystemCase{2, 3, 51, "", "Operating system is Microsoft Windows NT4\n"},
                    SystemCase{2, 5, 0, "", "Operating system is Microsoft Windows 2000\n "},
                    SystemCase{2, 5, 1, "Service Pack 2", "Operating system is Windows XP \n"},
                    SystemCase{2, 6, 0, "", ""},
                    SystemCase{kLinuxPlatformId, 6, 1, "#1 SMP",
                               "Operating system is Unknown or Unsupported Platform\n"}));

TEST_F(InstallLogTest, TheMachinesFactsAreLoggedInTheirOrder) {
    auto log = MakeLog();
    const std::size_t header = Log().size();
    // Uses the facts of the machine running the test, so just the labels and the platform are
    // compared, not the amounts of memory.
    const DesktopSystemFacts facts = ReadDesktopSystemFacts();
    EXPECT_TRUE(facts.versionKnown);
    EXPECT_GT(facts.totalPhysical, 0u);
    LogSystemInfo(*log, facts);
    const std::string written = Log().substr(header);
    EXPECT_EQ(written.rfind("\n\nWindows System information:\n\nMemory Load = %", 0), 0u);
    std::size_t at = 0;
    for (const char* line : {"Total Physical Memory = 0x", "Available Virtual Memory = 0x",
                             "Major Version = ", "Platform ID = 10\n", "CSD Version = ",
                             "Operating system is Unknown or Unsupported Platform\n"}) {
        // Searching from the previous hit makes the order count: a line that appears too early is
        // not found.
        at = written.find(line, at);
        EXPECT_NE(at, std::string::npos) << line;
    }
    // Default facts have no known version. The log then ends with this 35-character sentence and
    // no newline after it.
    DesktopSystemFacts unknown;
    LogSystemInfo(*log, unknown);
    EXPECT_EQ(Log().substr(Log().size() - 35), "Unable to determine Windows version");
}

}  // namespace
}  // namespace kel::installer
