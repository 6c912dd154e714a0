// Handing a mail to the desktop: the error report goes to the desktop's mail program, which
// shows it to the user to send. One interface for the ways a mail can go: the desktop's mail
// program through xdg-email, or a file in the mail format (.eml) that tests and users can open.
// Texts are the installer's 8-bit text (Windows-1252).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kel::installer {

struct MailRecipient {
    enum Kind { kTo = 1, kCc = 2 };
    Kind kind = kTo;
    std::string address;
};

struct MailMessage {
    std::string subject;
    std::string body;
    std::vector<MailRecipient> recipients;
    std::vector<std::filesystem::path> attachments;
};

// Whether the mail system can be used: 0 ready, 1 it is not there, 2 it is there but cannot
// send (the statuses of the error report's mailer).
enum class MailLoad { kReady = 0, kNotLoaded = 1, kInvalid = 2 };

enum class MailResult {
    kSent,           // handed to the mail program (or written)
    kUserAbort,      // the user closed the mail program's window without sending
    kNoMailProgram,  // there is no mail program to take it
    kFailed,
};

class MailSender {
public:
    virtual ~MailSender() = default;
    virtual MailLoad Load() = 0;
    virtual MailResult Send(const MailMessage& message) = 0;
};

// Whether an address can be handed to a mail program as one argument: a name '@' a domain,
// without blanks, quotes, control characters or a leading '-'.
bool IsMailAddress(std::string_view address);

// The desktop's mail program, through xdg-email started with an argument list: the recipients,
// the subject, the body (its middle cut when it is longer than a program argument may safely
// be: the attachments hold it whole) and the attachments.
class XdgEmailSender final : public MailSender {
public:
    // The longest body handed over; a longer one keeps its beginning and end.
    static constexpr std::size_t kMaxBody = 16000;
    explicit XdgEmailSender(std::string program = "xdg-email") : program_(std::move(program)) {}
    MailLoad Load() override;
    MailResult Send(const MailMessage& message) override;
    // The arguments the program is started with.
    std::vector<std::string> Arguments(const MailMessage& message) const;

private:
    std::string program_;
};

// Writes the mail to a file in the mail format: the headers, the body, and each attachment as a
// part of its own, whole.
class EmlFileSender final : public MailSender {
public:
    explicit EmlFileSender(std::filesystem::path file) : file_(std::move(file)) {}
    MailLoad Load() override { return MailLoad::kReady; }
    MailResult Send(const MailMessage& message) override;

private:
    std::filesystem::path file_;
};

}  // namespace kel::installer
