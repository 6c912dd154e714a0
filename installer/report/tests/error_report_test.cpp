/*
 * Drives SendErrorReport through a scripted sender and through the .eml writer, and checks the
 * xdg-email arguments and the address rules directly. The fixture reads its settings from a
 * command line, writes a log into a temporary folder and gathers in shown what the user would be
 * told. Within a test, one sender serves several sends, so its results are set before each send
 * and shown is cleared between the cases that check it.
 */
#include "installer/report/error_report.h"

#include <gtest/gtest.h>

#include "installer/desktop/installer_strings.h"
#include "platform/testing/temp_device_root.h"

namespace kel::installer {
namespace {

// Answers with preset results and keeps a copy of each message, so a test can check what was sent
// and also that nothing was.
class ScriptedSender final : public MailSender {
public:
    MailLoad Load() override { return load; }
    MailResult Send(const MailMessage& message) override {
        sent.push_back(message);
        return result;
    }
    MailLoad load = MailLoad::kReady;
    MailResult result = MailResult::kSent;
    std::vector<MailMessage> sent;
};

class ErrorReportTest : public ::testing::Test {
protected:
    // The members below are initialised before this body runs, so log already has its full text
    // when it is written to the folder.
    ErrorReportTest() {
        settings = ReadCommandLine(
            {"TamarwickInstall", "-e", "help@example.org", "-u", "https://example.org/"});
        folder.WriteFile("Tamarwick_log.txt", log);
    }
    MailResult Send(MailSender& sender, const std::string& summary = "Read Failure\n") {
        return SendErrorReport(sender, settings, folder.HostPath("Tamarwick_log.txt"), summary,
                               form, [this](std::string_view text) { shown.emplace_back(text); });
    }
    platform::TempDeviceRoot folder;
    InstallerSettings settings;
    ErrorReportForm form{"Axim", "X51", "Dell"};
    // 12018 bytes, more than two pieces of kReportPieceBytes: the copy takes 4990, 4990 and 2038
    // bytes, so a piece lost or repeated at a join would show in the body.
    std::string log = std::string(12000, 'l') + "the end of the log";
    std::vector<std::string> shown;
};

TEST_F(ErrorReportTest, TheMailHoldsRecipientsSubjectWholeLogAndSummary) {
    ScriptedSender sender;
    EXPECT_EQ(Send(sender), MailResult::kSent);
    ASSERT_EQ(sender.sent.size(), 1u);
    const MailMessage& mail = sender.sent[0];
    ASSERT_EQ(mail.recipients.size(), 2u);
    EXPECT_EQ(mail.recipients[0].kind, MailRecipient::kTo);
    EXPECT_EQ(mail.recipients[0].address, "help@example.org");
    EXPECT_EQ(mail.recipients[1].kind, MailRecipient::kCc);
    EXPECT_EQ(mail.recipients[1].address, settings.copyAddress);
    EXPECT_EQ(mail.subject, "Tamarwick Installer Error Report - Axim");
    EXPECT_EQ(mail.attachments,
              std::vector<std::filesystem::path>{folder.HostPath("Tamarwick_log.txt")});
    // The rule carries a newline at both ends, so a blank line precedes it after text that already
    // ends in one. The log has no final newline, which is why the summary's heading is expected
    // directly behind its last word.
    const std::string rule = "\n=============================================================\n";
    EXPECT_EQ(mail.body,
              "This report contains an error file attachment for the tamarwick installer, for "
              "support go to https://example.org/ \n" +
                  rule + log +
                  "==================== Error Summary Start==================================="
                  "\n" +
                  rule + "Read Failure\n" + rule +
                  "Model Number: X51\nDevice Name: Axim\nManufacturer: Dell\n" + rule +
                  "==================== Error Summary End===================================\n");
    EXPECT_TRUE(shown.empty());

    // An empty form and summary: the subject ends after its dash, no summary lines.
    form = {};
    Send(sender, "");
    EXPECT_EQ(sender.sent[1].subject, "Tamarwick Installer Error Report - ");
    EXPECT_EQ(sender.sent[1].body.find("Error Summary"), std::string::npos);
}

TEST_F(ErrorReportTest, AReportThatCannotGoSaysWhereTheLogIs) {
    ScriptedSender sender;
    sender.load = MailLoad::kNotLoaded;
    // Two texts are expected in this order: first what is wrong with the mail system, then where
    // the log is and whom to send it to. The sender's Send must not be reached.
    EXPECT_EQ(Send(sender), MailResult::kNoMailProgram);
    const std::string where = folder.HostPath("Tamarwick_log.txt").string();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Unable to load mail system support.");
    EXPECT_NE(shown[1].find(where), std::string::npos);
    EXPECT_NE(shown[1].find("help@example.org"), std::string::npos);
    EXPECT_TRUE(sender.sent.empty());

    shown.clear();
    sender.load = MailLoad::kInvalid;
    Send(sender);
    EXPECT_EQ(shown[0], "Mail system DLL is invalid.");

    shown.clear();
    sender.load = MailLoad::kReady;
    // Load succeeded here, so there is no text about the mail system, just the one that names the
    // log.
    sender.result = MailResult::kNoMailProgram;  // the mail program found nothing to compose in
    Send(sender);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(where), std::string::npos);

    shown.clear();
    sender.result = MailResult::kFailed;
    Send(sender);
    EXPECT_EQ(shown, std::vector<std::string>{"Send Mail failed to send message."});

    shown.clear();
    // Closing the mail window is the user's own choice, so nothing is shown.
    sender.result = MailResult::kUserAbort;
    EXPECT_EQ(Send(sender), MailResult::kUserAbort);
    EXPECT_TRUE(shown.empty());

    // The sender would still answer kUserAbort, so kFailed can come only from the missing log. The
    // unchanged count shows that the log is read before anything is handed over.
    std::filesystem::remove(folder.HostPath("Tamarwick_log.txt"));
    const std::size_t before = sender.sent.size();
    EXPECT_EQ(Send(sender), MailResult::kFailed);
    EXPECT_EQ(sender.sent.size(), before);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], LogUnreadText(folder.HostPath("Tamarwick_log.txt")));
}

TEST_F(ErrorReportTest, TheEmlFileHoldsTheWholeMail) {
    EmlFileSender sender(folder.HostPath("report.eml"));
    EXPECT_EQ(Send(sender), MailResult::kSent);
    const std::string eml = folder.ReadFile("report.eml");
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the headers open the file in this order.
    EXPECT_EQ(eml.rfind("To: help@example.org\r\nCc: " + settings.copyAddress +
                            "\r\nSubject: Tamarwick Installer Error Report - Axim\r\n",
                        0),
              0u);
    // The body holds the log and the summary; the attachment the log again, whole.
    const std::size_t body = eml.find(log);
    // This finds the first copy of the log, the one in the body. The last check ties the second
    // copy to the attachment's header, so one copy cannot satisfy both.
    ASSERT_NE(body, std::string::npos);
    EXPECT_NE(eml.find("Read Failure\n", body), std::string::npos);
    EXPECT_NE(eml.find("filename=\"Tamarwick_log.txt\"\r\n\r\n" + log), std::string::npos);
}

TEST(MailSenderTest, XdgEmailGetsEachPieceAsOneArgument) {
    XdgEmailSender sender("/no/such/xdg-email");
    EXPECT_EQ(sender.Load(), MailLoad::kNotLoaded);
    MailMessage mail;
    mail.subject = "Report - Caf\xe9";
    mail.body = std::string(20000, 'b') + "end";
    mail.recipients = {{MailRecipient::kTo, "help@example.org"},
                       {MailRecipient::kCc, "copy@example.org"}};
    mail.attachments = {"/tmp/log file.txt"};
    const auto args = sender.Arguments(mail);
    // Program, --utf8, then four option and value pairs (cc, subject, body, attach) and the To
    // address: 1 + 1 + 8 + 1 = 11. The values therefore sit at the odd indexes 3 to 9.
    ASSERT_EQ(args.size(), 11u);
    EXPECT_EQ(args[1], "--utf8");
    EXPECT_EQ(args[3], "copy@example.org");
    EXPECT_EQ(args[5], "Report - Caf\xc3\xa9");
    // The spare 100 bytes leave room for the note of 51 bytes. The body is plain ASCII, so the
    // conversion adds none.
    EXPECT_LE(args[7].size(), XdgEmailSender::kMaxBody + 100);
    EXPECT_EQ(args[7].substr(args[7].size() - 3), "end");
    EXPECT_EQ(args[9], "/tmp/log file.txt");
    EXPECT_EQ(args[10], "help@example.org");
    // The address check passes and the start fails as file not found, which becomes
    // kNoMailProgram.
    EXPECT_EQ(sender.Send(mail), MailResult::kNoMailProgram);

    // With the same absent program the result is now kFailed, which shows that addresses are
    // checked before any start. A leading dash would make xdg-email read the recipient as an
    // option.
    mail.recipients[0].address = "--attach=/etc/shadow";
    EXPECT_EQ(sender.Send(mail), MailResult::kFailed);
    // In turn: empty, no '@', no name, no domain, a blank, a leading dash, a quote and a line
    // break.
    for (const char* bad : {"", "a", "@b", "a@", "a b@c", "-a@b", "a\"@b", "a@b\n"}) {
        EXPECT_FALSE(IsMailAddress(bad)) << bad;
    }
    EXPECT_TRUE(IsMailAddress("support@kelvorander.example"));
}

}  // namespace
}  // namespace kel::installer
