/*
 * Tests the command line, the option scanner beneath it and the installer's strings. Each row of
 * the parameter table is one command line with the four settings it should give; the test body
 * adds the program's name and checks the two settings that no option touches. GetOpt is also
 * driven directly, since ReadCommandLine hides its '?' answers and its index.
 */
#include "installer/desktop/installer_settings.h"

#include <gtest/gtest.h>

#include "installer/build_settings.h"
#include "installer/desktop/installer_strings.h"

namespace kel::installer {
namespace {

// One command line without the program's name, and the settings expected after the defaults are
// filled in.
struct CommandLineCase {
    std::vector<std::string> args;
    std::string catalogue;
    std::string log;
    std::string web;
    std::string support;
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, SetsWhatTheOptionsSayAndDefaultsTheRest) {
    // The scanner starts at index 1, so without a program name in front the first option of each
    // row would be skipped.
    std::vector<std::string> args = {"TamarwickInstall"};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const InstallerSettings settings = ReadCommandLine(args);
    EXPECT_EQ(settings.cataloguePath, GetParam().catalogue);
    EXPECT_EQ(settings.logPath, GetParam().log);
    EXPECT_EQ(settings.webAddress, GetParam().web);
    EXPECT_EQ(settings.supportAddress, GetParam().support);
    // No option sets the copy address, so it equals the build's in every row; the title stays
    // empty because it gets no default.
    EXPECT_EQ(settings.copyAddress, build::kCopyAddress);
    EXPECT_EQ(settings.title, "");
}

// Taken from the build's settings, so the rows still hold when a build changes its addresses.
const std::string kWeb = build::kWebAddress;
const std::string kSupport = build::kSupportAddress;

// In the row starting "-t", "-x": -t swallows "-x" as its argument, "-fx" is f and then x with
// "b.xml", -q is ignored, and "-xc.xml" replaces the catalogue with "c.xml". In "-tx" the x is the
// argument of -t, so the catalogue keeps its default. An empty argument to -x leaves the setting
// empty, and the default fills it.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    testing::Values(
        CommandLineCase{{}, "tamarwickBible.xml", "Tamarwick_log.txt", kWeb, kSupport},
        CommandLineCase{{"-xmine.xml"}, "mine.xml", "Tamarwick_log.txt", kWeb, kSupport},
        CommandLineCase{{"-x", "mine.xml"}, "mine.xml", "Tamarwick_log.txt", kWeb, kSupport},
        // A trailing -x has no argument: "?" and the default.
        CommandLineCase{{"-x"}, "tamarwickBible.xml", "Tamarwick_log.txt", kWeb, kSupport},
        // The options end at the first word.
        CommandLineCase{
            {"foo", "-x", "a.xml"}, "tamarwickBible.xml", "Tamarwick_log.txt", kWeb, kSupport},
        CommandLineCase{
            {"--", "-x", "a.xml"}, "tamarwickBible.xml", "Tamarwick_log.txt", kWeb, kSupport},
        CommandLineCase{
            {"-", "-x", "a.xml"}, "tamarwickBible.xml", "Tamarwick_log.txt", kWeb, kSupport},
        CommandLineCase{{"-l", "my.log", "-u", "https://u.example/", "-e", "e@x.example"},
                        "tamarwickBible.xml",
                        "my.log",
                        "https://u.example/",
                        "e@x.example"},
        // -t takes an argument, -f none; letters may share one argument; unknown letters and
        // later options: ignored, and the later wins.
        CommandLineCase{{"-t", "-x", "-fx", "b.xml", "-q", "-xc.xml"},
                        "c.xml",
                        "Tamarwick_log.txt",
                        kWeb,
                        kSupport},
        CommandLineCase{{"-tx", "-lq.log"}, "tamarwickBible.xml", "q.log", kWeb, kSupport},
        CommandLineCase{{"-x", ""}, "tamarwickBible.xml", "Tamarwick_log.txt", kWeb, kSupport}));

TEST(GetOptTest, AnswersLettersQuestionMarksAndTheEnd) {
    // GetOpt keeps a reference to this vector, so it must be a named object that outlives the
    // scanner.
    const std::vector<std::string> args = {"p", "-f:", "-x", "-l"};
    GetOpt options(args, "t:e:x:u:l:f");
    EXPECT_EQ(options.Next(), 'f');
    EXPECT_EQ(options.Next(), '?');  // ':' is never an option
    EXPECT_EQ(options.Next(), 'x');
    // An option that needs an argument takes the next word even when it begins with '-', so -l is
    // never seen as an option.
    EXPECT_EQ(options.Argument(), "-l");
    EXPECT_EQ(options.Next(), -1);
    // Four is the number of arguments: everything was consumed.
    EXPECT_EQ(options.Index(), 4u);
}

TEST(InstallerStringsTest, KeepsThePartsTextsAndFillsTheirBlanks) {
    EXPECT_EQ(InstallerString(kIdsNext), "Next");
    EXPECT_EQ(InstallerString(kIdsAbout), "&About Tamarwick");
    // No string has the number 1, so this is the missing case.
    EXPECT_EQ(InstallerString(1), "");
    EXPECT_EQ(Substitute(InstallerString(kIdsInstallingTo), {"WEB", "Pocket PC", "\\Bible"}),
              "Installing WEB On Pocket PC To \\Bible");
    // The second place has no text left and becomes nothing, which leaves two blanks.
    EXPECT_EQ(Substitute("a %s b %s c", {"1"}), "a 1 b  c");
    // The help address is joined in when the table is built; this checks that it sits between its
    // neighbouring words.
    EXPECT_NE(InstallerString(kIdsFilesMissing)
                  .find(std::string("Contact us at ") + build::kHelpAddress + " if you"),
              std::string::npos);
}

}  // namespace
}  // namespace kel::installer
