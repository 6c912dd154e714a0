/*
 * Drives the message log and the message box functions against a temporary device folder and a
 * recording box host, so both the file and the boxes can be examined. Opening the log writes a
 * dated line, entries are appended after it, and an entry made while no log is open opens one
 * first. ReportError decides from its code and the current modes whether to log, to show a box, or
 * both. The log's state is static and shared by all callers, so the fixture resets it around each
 * test.
 */
#include "store/message_log.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "platform/code_page.h"
#include "platform/testing/recording_message_box_host.h"
#include "platform/testing/temp_device_root.h"
#include "store/roles/reporter.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

using platform::MessageBoxAnswer;
using platform::MessageBoxButtons;

// The same file that the log calls "\\My Documents\\Bible\\MessageLog.txt", written as a path
// relative to the temporary root.
constexpr std::string_view kLogFile = "My Documents/Bible/MessageLog.txt";

class MessageLogTest : public ::testing::Test {
protected:
    MessageLogTest() {
        MessageLog::Reset();
        // Opening a log does not create missing folders, so without this one the default path
        // would fail with -2.
        root.MakeFolder("My Documents/Bible");
    }
    ~MessageLogTest() override { MessageLog::Reset(); }

    // The log's text after its opening line.
    std::string Entries() const {
        const std::string text = root.ReadFile(kLogFile);
        const auto end = text.find('\n');
        // Only the first line is dropped, so this suits a log that was empty or absent before it
        // was opened. A file without a line end gives an empty string.
        return end == std::string::npos ? std::string() : text.substr(end + 1);
    }

    platform::TempDeviceRoot root;
    platform::RecordingMessageBoxHost boxes;
};

TEST_F(MessageLogTest, OpensMessageLogInTheDataFolderAndSwitchesLoggingOn) {
    // Before the first open, logging is off and there is no path. Opening sets both, without a
    // separate call to switch logging on.
    EXPECT_FALSE(MessageLog::LoggingOn());
    EXPECT_EQ(MessageLog::Path(), "");
    ASSERT_EQ(MessageLog::Open(), 0);
    EXPECT_TRUE(MessageLog::LoggingOn());
    EXPECT_EQ(MessageLog::Path(), "\\My Documents\\Bible\\MessageLog.txt");
    const std::string text = root.ReadFile(kLogFile);
    // The real time is written, so only its form can be checked: English names, a day without a
    // leading zero, and the year last.
    EXPECT_TRUE(
        std::regex_match(text, std::regex("Message log file opened (Sun|Mon|Tue|Wed|Thu|Fri|Sat) "
                                          "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
                                          "[1-9][0-9]? [0-9]+:[0-9]+:[0-9]+ [0-9]{4}\n")))
        << text;
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(MessageLogTest, AppendsToAnExistingLog) {
    root.WriteFile(kLogFile, "earlier\n");
    ASSERT_EQ(MessageLog::Open(), 0);
    MessageLog::WriteEntry(5, "T", "C", true);
    const std::string text = root.ReadFile(kLogFile);
    // "earlier" with its line end is 8 characters and the opening words with their final space are
    // 24, hence 32. The time that follows varies and is left out.
    EXPECT_EQ(text.substr(0, 32), "earlier\nMessage log file opened ");
    EXPECT_EQ(text.substr(text.size() - 15), "\nC\nError = 5\nT\n");
}

TEST_F(MessageLogTest, ReopeningTheOpenPathWritesNothing) {
    ASSERT_EQ(MessageLog::Open(), 0);
    const std::string before = root.ReadFile(kLogFile);
    // The path is given explicitly here and left to the default in the next call. Both name the
    // file already open, so neither may add a second opening line.
    EXPECT_EQ(MessageLog::Open("\\My Documents\\Bible\\MessageLog.txt"), 0);
    EXPECT_EQ(MessageLog::Open(), 0);
    EXPECT_TRUE(MessageLog::IsOpen());
    EXPECT_EQ(root.ReadFile(kLogFile), before);
}

TEST_F(MessageLogTest, AnotherPathClosesTheFirstAndALaterOpenReturnsToTheLastPath) {
    ASSERT_EQ(MessageLog::Open(), 0);
    ASSERT_EQ(MessageLog::Open("\\other.txt"), 0);
    EXPECT_EQ(MessageLog::Path(), "\\other.txt");
    MessageLog::WriteEntry(0, "to other", "", false);
    // Entries reads the first log, which must not receive what was written after the switch.
    EXPECT_EQ(Entries(), "");
    MessageLog::Close();
    EXPECT_FALSE(MessageLog::IsOpen());
    // Close keeps the path, and this is what lets a later entry find its way back to the same
    // file.
    EXPECT_EQ(MessageLog::Path(), "\\other.txt");
    // A closed log is opened again at its last path by the next entry.
    MessageLog::WriteEntry(0, "again", "", false);
    const std::string text = root.ReadFile("other.txt");
    // A second opening line directly after the first entry shows that the file was reopened and
    // appended to, not started afresh.
    EXPECT_NE(text.find("\nto other\nMessage log file opened "), std::string::npos) << text;
    EXPECT_EQ(text.substr(text.size() - 7), "\nagain\n");
}

TEST_F(MessageLogTest, FailedOpenShowsABoxPrintsALineAndReturnsMinusTwo) {
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(MessageLog::Open("\\Missing\\log.txt"), -2);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "\n<hr> cannot open output '\\Missing\\log.txt' <hr>");
    // One failure is reported in three ways: the return value, a line on standard output and a
    // box. Logging stays off and the failed path is not remembered.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Texts()[0], "Cannot open output '\\Missing\\log.txt'");
    EXPECT_EQ(boxes.Boxes()[0].caption, u"File Open Error");
    EXPECT_FALSE(MessageLog::LoggingOn());
    EXPECT_EQ(MessageLog::Path(), "");

    // A path longer than the log path holds is refused, not cut or overrun.
    ::testing::internal::CaptureStdout();
    // The backslash and 263 letters make a path of 264 characters.
    EXPECT_EQ(MessageLog::Open(Concat({"\\", std::string(263, 'a')})), -2);
    ::testing::internal::GetCapturedStdout();
    EXPECT_FALSE(MessageLog::IsOpen());
}

TEST_F(MessageLogTest, AnEntryThatCannotOpenTheLogIsDroppedButTheReportStillShows) {
    const LogOrigin origin{"\\Missing\\", std::nullopt};
    // Logging is switched on with no file open, so each entry below tries to open the log in the
    // folder named by the origin, which does not exist.
    MessageLog::SetLoggingOn(true);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(MessageLog::WriteEntry(43, "T", "C", true, origin), -2);
    ReportError(43, "T", "C", origin);
    ::testing::internal::GetCapturedStdout();
    // The open is tried, and its box shown, on each attempt.
    EXPECT_EQ(boxes.Texts(),
              (std::vector<std::string>{"Cannot open output '\\Missing\\MessageLog.txt'",
                                        "Cannot open output '\\Missing\\MessageLog.txt'", "T"}));
}

TEST_F(MessageLogTest, EntryLayout) {
    // A row sets the parts of an entry and the exact text expected. The order is script line,
    // caption, error code, message. An empty part is left out with its line end, but an entry with
    // no parts at all still writes one line end.
    struct Case {
        const char* name;
        std::optional<ScriptPosition> script;
        int code;
        const char* message;
        const char* caption;
        bool withCode;
        const char* expected;
    };
    const Case cases[] = {
        {"report", std::nullopt, 43, "T", "C", true, "C\nError = 43\nT\n"},
        {"in a script", ScriptPosition{"\\My Documents\\test.txt", 7}, 43, "T", "C", true,
         "\nCurrent Script:  \\My Documents\\test.txt  Line 7\nC\nError = 43\nT\n"},
        {"no caption, no code", std::nullopt, 0, "T", "", false, "T\n"},
        {"no message", std::nullopt, 0, "", "C", true, "C\nError = 0\n"},
        {"nothing", std::nullopt, 0, "", "", false, "\n"},
        {"script, nothing else", ScriptPosition{"s", 0}, 0, "", "", false,
         "\nCurrent Script:  s  Line 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset closes the log of the previous row and the file is then emptied, so WriteEntry
        // has to open it again and Entries sees this row's text alone.
        MessageLog::Reset();
        root.WriteFile(kLogFile, "");
        const LogOrigin origin{ReaderFolders::kDefaultDataFolder, c.script};
        ASSERT_EQ(MessageLog::WriteEntry(c.code, c.message, c.caption, c.withCode, origin), 0);
        EXPECT_EQ(Entries(), c.expected);
    }
}

TEST_F(MessageLogTest, ReportErrorLogsAndShowsByCodeAndMode) {
    struct Case {
        int code;
        bool loggingOn;
        bool logOnly;
        bool logged;
        bool shown;
    };
    // Code 101 is neither logged nor shown, and 99 is logged but not shown. Codes 43 and 0 are
    // logged when logging is on and shown unless the mode is log only, so 43 with logging off
    // still brings up a box.
    const Case cases[] = {
        {101, true, false, false, false}, {101, true, true, false, false},
        {43, true, true, true, false},    {43, true, false, true, true},
        {99, true, false, true, false},   {43, false, false, false, true},
        {99, false, false, false, false}, {0, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "code " << c.code << " logging " << c.loggingOn
                                        << " log only " << c.logOnly);
        MessageLog::Reset();
        root.WriteFile(kLogFile, "");
        boxes.Clear();
        // The order of these three calls matters. Open switches logging on and so does
        // SetLogOnly(true), so the row's own logging value has to be set last or it would be
        // overwritten.
        ASSERT_EQ(MessageLog::Open(), 0);
        MessageLog::SetLogOnly(c.logOnly);
        MessageLog::SetLoggingOn(c.loggingOn);
        ReportError(c.code, "T", "C");
        EXPECT_EQ(Entries(), c.logged ? "C\nError = " + std::to_string(c.code) + "\nT\n" : "");
        EXPECT_EQ(boxes.Boxes().size(), c.shown ? 1u : 0u);
        if (c.shown) {
            EXPECT_EQ(boxes.Texts()[0], "T");
            EXPECT_EQ(boxes.Boxes()[0].caption, u"C");
            EXPECT_EQ(boxes.Boxes()[0].buttons, MessageBoxButtons::kOk);
        }
    }
}

TEST_F(MessageLogTest, LogOnlySwitchesLoggingOnAndLoggingStaysOnUntilSwitchedOff) {
    MessageLog::SetLogOnly(true);
    EXPECT_TRUE(MessageLog::LoggingOn());
    // Leaving log-only mode does not restore the earlier state; logging goes off only through
    // SetLoggingOn.
    MessageLog::SetLogOnly(false);
    EXPECT_TRUE(MessageLog::LoggingOn());
    MessageLog::SetLoggingOn(false);
    EXPECT_FALSE(MessageLog::LoggingOn());
}

TEST_F(MessageLogTest, DetailIsShownAfterTheTextButNotLogged) {
    ASSERT_EQ(MessageLog::Open(), 0);
    // Code 101 is dropped by ReportError but is both logged and shown here, so the two functions
    // do not treat codes alike. The logged text keeps the trailing space that was meant to precede
    // the detail.
    ReportErrorWithDetail(101, "Cannot read ", "kjv.pdb", "Error");
    EXPECT_EQ(Entries(), "Error\nError = 101\nCannot read \n");
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Cannot read kjv.pdb"});
    MessageLog::SetLogOnly(true);
    ReportErrorWithDetail(99, "a", "b", "c");
    // Still the one box from the first report, since log-only mode holds the second one back.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(MessageLogTest, BoxTextsAreCutAtWhatTheBoxesHold) {
    const std::string longText(400, 't');
    const std::string longCaption(250, 'c');
    ShowMessage(longText, longCaption);
    AskYesNo(longText, longCaption);
    AskOkCancel(longText, longCaption);
    AskOkCancelLogged(longText, longCaption);
    ShowAmenMessage(std::u16string(400, u'a'));
    ASSERT_EQ(boxes.Boxes().size(), 5u);
    // The first three boxes share the limits of 299 characters for the text and 99 for the
    // caption. The logged question has 199 for both, and the amen box takes UTF-16 text with a
    // fixed caption.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(boxes.Boxes()[i].text.size(), 299u);
        EXPECT_EQ(boxes.Boxes()[i].caption.size(), 99u);
    }
    EXPECT_EQ(boxes.Boxes()[3].text.size(), 199u);
    EXPECT_EQ(boxes.Boxes()[3].caption.size(), 199u);
    EXPECT_EQ(boxes.Boxes()[4].text.size(), 299u);
    EXPECT_EQ(boxes.Boxes()[4].caption, u"Amen...");

    boxes.Clear();
    // Text and detail together are cut at 223 characters. A text of 200 leaves room for 23 of the
    // 50 detail characters; a text of 230 is cut itself and leaves no room for the detail.
    ReportErrorWithDetail(0, std::string(200, 'x'), std::string(50, 'd'), "C");
    ReportErrorWithDetail(0, std::string(230, 'x'), "d", "C");
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{std::string(200, 'x') + std::string(23, 'd'),
                                                       std::string(223, 'x')}));
}

TEST_F(MessageLogTest, BoxTextsAreConvertedFromWindows1252) {
    // Byte 0x80 is the euro sign in Windows-1252 but has a different code in Unicode, so widening
    // the bytes one by one would give the wrong character. 0xE9 is the same number in both.
    ShowMessage("Price \x80 5", "Caf\xE9");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, u"Price \u20AC 5");
    EXPECT_EQ(boxes.Boxes()[0].caption, u"Caf\u00E9");
}

TEST_F(MessageLogTest, QuestionsReturnTheChosenButton) {
    // Answers are queued and used up in order, one for each box, so every pair of questions meets
    // the accepting button first and the refusing one second.
    boxes.Answer(MessageBoxAnswer::kYes);
    boxes.Answer(MessageBoxAnswer::kNo);
    EXPECT_TRUE(AskYesNo("q", "c"));
    EXPECT_FALSE(AskYesNo("q", "c"));
    boxes.Answer(MessageBoxAnswer::kOk);
    boxes.Answer(MessageBoxAnswer::kCancel);
    EXPECT_TRUE(AskOkCancel("q", "c"));
    EXPECT_FALSE(AskOkCancel("q", "c"));
    boxes.Answer(MessageBoxAnswer::kOk);
    boxes.Answer(MessageBoxAnswer::kCancel);
    // The logged question returns a number and not a bool: 0 for OK and 1 for Cancel. Used
    // directly as a condition, it would mean the opposite of AskOkCancel.
    EXPECT_EQ(AskOkCancelLogged("q", "c"), 0);
    EXPECT_EQ(AskOkCancelLogged("q", "c"), 1);
    const MessageBoxButtons expected[] = {
        MessageBoxButtons::kYesNo,    MessageBoxButtons::kYesNo,    MessageBoxButtons::kOkCancel,
        MessageBoxButtons::kOkCancel, MessageBoxButtons::kOkCancel, MessageBoxButtons::kOkCancel};
    ASSERT_EQ(boxes.Boxes().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(boxes.Boxes()[i].buttons, expected[i]);
    }
    // Logging was off: nothing was opened or written.
    EXPECT_FALSE(MessageLog::IsOpen());
}

TEST_F(MessageLogTest, LoggedQuestionIsWrittenWithoutACode) {
    ASSERT_EQ(MessageLog::Open(), 0);
    const LogOrigin origin{ReaderFolders::kDefaultDataFolder, ScriptPosition{"run.txt", 3}};
    // No answer was queued, and the result is still 0, as for OK. The entry has a script line, a
    // caption and the question, but no error line.
    EXPECT_EQ(AskOkCancelLogged("Delete?", "Confirm", origin), 0);
    EXPECT_EQ(Entries(), "\nCurrent Script:  run.txt  Line 3\nConfirm\nDelete?\n");
}

// The reporter of a program without an engine logs where its folders say, naming the script its
// subclass reports.
TEST_F(MessageLogTest, TheStandardReporterLogsInItsDataFolderWithTheRunningScript) {
    class ScriptReporter final : public StandardReporter {
    public:
        using StandardReporter::StandardReporter;
        std::optional<ScriptPosition> CurrentScript() const override {
            return ScriptPosition{"run.txt", 9};
        }
    };
    class Folders final : public ReaderFolders {
    public:
        // The folder ends with a backslash because the log's file name is joined to it directly.
        std::string DataFolder() const override { return "\\Logs\\"; }
    };
    root.MakeFolder("Logs");
    // Declared before the reporter that is built from it, so it is destroyed after it.
    const Folders folders;
    ScriptReporter reporter(folders);
    // Logging is switched on without opening a log. The first message therefore opens it, in the
    // folder given by the reporter and not in the default one.
    MessageLog::SetLoggingOn(true);
    reporter.ShowMessage(43, "T", "C");
    EXPECT_EQ(MessageLog::Path(), "\\Logs\\MessageLog.txt");
    const std::string log = root.ReadFile("Logs/MessageLog.txt");
    EXPECT_NE(log.find("\nCurrent Script:  run.txt  Line 9\nC\nError = 43\nT\n"),
              std::string::npos);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"T"});
}

TEST(FormatTimeStamp, NamesAndNumbersWithoutLeadingZeros) {
    std::tm time{};
    time.tm_wday = 0;
    // Months count from 0 and years from 1900, so month 0 with year 125 gives January 2025.
    time.tm_mon = 0;
    time.tm_mday = 5;
    time.tm_hour = 9;
    time.tm_min = 3;
    time.tm_sec = 7;
    time.tm_year = 125;
    EXPECT_EQ(FormatTimeStamp(time), "Sun Jan 5 9:3:7 2025");
    time.tm_wday = 6;
    time.tm_mon = 11;
    time.tm_mday = 31;
    time.tm_hour = 23;
    time.tm_min = 59;
    time.tm_sec = 0;
    EXPECT_EQ(FormatTimeStamp(time), "Sat Dec 31 23:59:0 2025");
    // With neither name available the text begins directly with the day of the month, without
    // spaces where the names would have been.
    time.tm_wday = 7;  // not a day: no name rather than a read past the table
    time.tm_mon = -1;
    EXPECT_EQ(FormatTimeStamp(time), "31 23:59:0 2025");
}

}  // namespace
}  // namespace kel
