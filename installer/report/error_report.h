// The error report: a mail to the support department with the whole install log, the error
// summary and what the user says of the handheld, handed to the desktop's mail system. What the
// error sheet's last page does on Finish, without its window.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "installer/desktop/installer_settings.h"
#include "installer/report/mail_sender.h"

namespace kel::installer {

// What the contact page asks of the handheld.
struct ErrorReportForm {
    std::string deviceName;
    std::string modelNumber;
    std::string manufacturer;
};

// The log is copied into the body in pieces of at most this many bytes.
inline constexpr std::size_t kReportPieceBytes = 4990;

// "Tamarwick Installer Error Report - " and the device name.
std::string ErrorReportSubject(const ErrorReportForm& form);

// The body: the first line with the web address, a rule, the whole log file, and when the summary
// is not empty the summary between its rules with the form. nullopt when the log file cannot be
// read.
std::optional<std::string> ErrorReportBody(const InstallerSettings& settings,
                                           const std::filesystem::path& logFile,
                                           const std::string& summary, const ErrorReportForm& form);

// The mail of the report over a sender: its status (0 ready, 1 the mail system is not there, 2
// it cannot send), its recipients and the sending.
class ErrorReportMailer {
public:
    // Loads the mail system; show tells the user when it is not there (61840) or cannot send
    // (61841).
    ErrorReportMailer(MailSender& sender, const std::function<void(std::string_view)>& show);

    int Status() const { return status_; }
    bool IsMailAvailable() const { return status_ == 0; }
    void AddTo(std::string address);
    void AddCc(std::string address);
    MailResult Send(std::string subject, std::string body,
                    std::vector<std::filesystem::path> attachments);

private:
    MailSender& sender_;
    MailMessage message_;
    int status_ = 0;
};

// Finish of the report: composes the mail (the support address its recipient, the copy address
// its copy, the log attached) and hands it over. The user is told when the mail system is not
// there, cannot send or fails, and, when the report could not go, where the log is.
MailResult SendErrorReport(MailSender& sender, const InstallerSettings& settings,
                           const std::filesystem::path& logFile, const std::string& summary,
                           const ErrorReportForm& form,
                           const std::function<void(std::string_view)>& show);

// What the user is told when the report could not go: no mail program, or the log unread.
std::string ReportNotSentText(const std::filesystem::path& logFile,
                              const InstallerSettings& settings);
std::string LogUnreadText(const std::filesystem::path& logFile);

}  // namespace kel::installer
