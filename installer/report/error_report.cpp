/*
 * Builds an error report from the install log, the error summary and the details typed into a
 * form, and hands it to a mail sender. SendErrorReport runs the whole sequence: load the mail
 * program, add the recipients, build the body, send, and tell the user what went wrong through the
 * show callback. ErrorReportMailer holds the message while it is put together and refers to a
 * sender owned by the caller, which must outlive it.
 */
#include "installer/report/error_report.h"

#include "installer/desktop/desktop_file.h"
#include "installer/desktop/installer_strings.h"
#include "platform/code_page.h"

namespace kel::installer {
namespace {

constexpr char kRule[] = "\n=============================================================\n";

// A host path as the installer's 8-bit text, for a message.
std::string PathText(const std::filesystem::path& path) {
    return platform::Utf8ToCp1252(path.string());
}

}  // namespace

std::string ErrorReportSubject(const ErrorReportForm& form) {
    return "Tamarwick Installer Error Report - " + form.deviceName;
}

// Returns nothing when the log cannot be read, so that no report goes out without it. The text
// collected up to then is dropped.
std::optional<std::string> ErrorReportBody(const InstallerSettings& settings,
                                           const std::filesystem::path& logFile,
                                           const std::string& summary,
                                           const ErrorReportForm& form) {
    std::string body =
        "This report contains an error file attachment for the tamarwick installer, for "
        "support go to " +
        settings.webAddress + " \n";
    body += kRule;
    // Appends the log piece by piece behind the introduction, so the body holds the complete log
    // text.
    if (!ReadFileInPieces(logFile, kReportPieceBytes,
                          [&body](std::string_view piece) { body += piece; })) {
        return std::nullopt;
    }
    // Without errors the whole section is left out, including the model, device and manufacturer
    // from the form. The device name then appears only in the subject.
    if (!summary.empty()) {
        body += "==================== Error Summary Start===================================\n";
        body += kRule;
        body += summary;
        body += kRule;
        body += "Model Number: " + form.modelNumber + "\n";
        body += "Device Name: " + form.deviceName + "\n";
        body += "Manufacturer: " + form.manufacturer + "\n";
        body += kRule;
        body += "==================== Error Summary End===================================\n";
    }
    return body;
}

ErrorReportMailer::ErrorReportMailer(MailSender& sender,
                                     const std::function<void(std::string_view)>& show)
    : sender_(sender) {
    // Loading happens in the constructor, and a failure is shown at once and kept in status_. The
    // caller has to ask IsMailAvailable before going on.
    switch (sender_.Load()) {
        case MailLoad::kReady:
            break;
        case MailLoad::kNotLoaded:
            show(InstallerString(kIdsMailNotLoaded));
            status_ = 1;
            break;
        case MailLoad::kInvalid:
            show(InstallerString(kIdsMailInvalid));
            status_ = 2;
            break;
    }
}

void ErrorReportMailer::AddTo(std::string address) {
    message_.recipients.push_back({MailRecipient::kTo, std::move(address)});
}

void ErrorReportMailer::AddCc(std::string address) {
    message_.recipients.push_back({MailRecipient::kCc, std::move(address)});
}

// Replaces subject, body and attachments but keeps the recipients, so AddTo and AddCc must come
// first, and a second Send would go to the same addresses.
MailResult ErrorReportMailer::Send(std::string subject, std::string body,
                                   std::vector<std::filesystem::path> attachments) {
    message_.subject = std::move(subject);
    message_.body = std::move(body);
    message_.attachments = std::move(attachments);
    return sender_.Send(message_);
}

// Gives the user what is needed to send the report by hand: the path of the log and the support
// address.
std::string ReportNotSentText(const std::filesystem::path& logFile,
                              const InstallerSettings& settings) {
    return "The error report was not sent: no mail program could take it.\n\nThe install log "
           "is here:\n" +
           PathText(logFile) + "\n\nPlease send it to " + settings.supportAddress + ".";
}

std::string LogUnreadText(const std::filesystem::path& logFile) {
    return "The error report was not sent: the install log could not be read.\n\nIt should be "
           "here:\n" +
           PathText(logFile);
}

MailResult SendErrorReport(MailSender& sender, const InstallerSettings& settings,
                           const std::filesystem::path& logFile, const std::string& summary,
                           const ErrorReportForm& form,
                           const std::function<void(std::string_view)>& show) {
    ErrorReportMailer mailer(sender, show);
    // The constructor has already shown why mail did not load; this second message says where the
    // log is and whom to send it to.
    if (!mailer.IsMailAvailable()) {
        show(ReportNotSentText(logFile, settings));
        return MailResult::kNoMailProgram;
    }
    mailer.AddTo(settings.supportAddress);
    mailer.AddCc(settings.copyAddress);
    auto body = ErrorReportBody(settings, logFile, summary, form);
    // Checked before sending, so an unreadable log ends here with its own message and the mail
    // program is not asked to send.
    if (!body) {
        show(LogUnreadText(logFile));
        return MailResult::kFailed;
    }
    // The log goes along as an attachment although its text is also in the body.
    const MailResult result = mailer.Send(ErrorReportSubject(form), std::move(*body), {logFile});
    switch (result) {
        case MailResult::kSent:
        // Cancelling was the user's own choice, so it passes without a message, just as success
        // does.
        case MailResult::kUserAbort:
            break;
        // A sender can load and still find no program to take the mail, so the advice for sending
        // by hand is needed here as well.
        case MailResult::kNoMailProgram:
            show(ReportNotSentText(logFile, settings));
            break;
        case MailResult::kFailed:
            show(InstallerString(kIdsMailFailed));
            break;
    }
    return result;
}

}  // namespace kel::installer
