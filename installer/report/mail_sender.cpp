/*
 * Turns a composed MailMessage into either an xdg-email command line or a multipart .eml file. On
 * the xdg-email path, Send checks the recipients, builds the argument list, starts the child and
 * maps its exit status to a MailResult; it does not depend on Load having been called. The file
 * path writes headers, body and attachments in one pass. Message texts stay Windows-1252
 * throughout: they are converted to UTF-8 for the command line, while the file declares its
 * charset instead.
 */
#include "installer/report/mail_sender.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "installer/desktop/desktop_file.h"
#include "platform/code_page.h"
#include "platform/process.h"

namespace kel::installer {
namespace {

// xdg-email's exit status when no mail program is set up.
constexpr int kXdgNoTool = 3;
// How long the mail program may take to take the mail before it counts as handed over.
constexpr std::uint32_t kHandOverMs = 30000;

constexpr char kBoundary[] = "kelvorander-error-report";

// Keeps the first and last 8000 bytes around a note, so a 20003-byte body loses 4003 bytes from
// its middle. The note is added on top, which makes a cut body slightly longer than kMaxBody. The
// cut is made before the UTF-8 conversion, while one byte is one character, so it cannot split a
// character.
std::string CutMiddle(const std::string& body) {
    if (body.size() <= XdgEmailSender::kMaxBody) {
        return body;
    }
    const std::size_t half = XdgEmailSender::kMaxBody / 2;
    return body.substr(0, half) + "\n\n[... the whole log is in the attached file ...]\n\n" +
           body.substr(body.size() - half);
}

}  // namespace

bool IsMailAddress(std::string_view address) {
    const std::size_t at = address.find('@');
    return !address.empty() && address.front() != '-' && at != std::string_view::npos && at > 0 &&
           at + 1 < address.size() && std::none_of(address.begin(), address.end(), [](char c) {
               // The cast matters where char is signed: without it, letters from 0x80 up would be
               // negative and count as blanks.
               return static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '"' || c == '\'' ||
                      c == '<' || c == '>';
           });
}

// A bare name that is not found gives kNotLoaded; kInvalid needs a name with a slash whose file
// exists.
MailLoad XdgEmailSender::Load() {
    if (platform::FindProgram(program_)) {
        return MailLoad::kReady;
    }
    // A program named by its path that is there but cannot be run: it cannot send.
    return program_.find('/') != std::string::npos && ::access(program_.c_str(), F_OK) == 0
               ? MailLoad::kInvalid
               : MailLoad::kNotLoaded;
}

// The options come first and the To addresses last, because xdg-email takes its main recipients as
// plain arguments without an option name.
std::vector<std::string> XdgEmailSender::Arguments(const MailMessage& message) const {
    std::vector<std::string> args = {program_, "--utf8"};
    for (const MailRecipient& recipient : message.recipients) {
        if (recipient.kind == MailRecipient::kCc) {
            args.insert(args.end(), {"--cc", platform::Cp1252ToUtf8(recipient.address)});
        }
    }
    args.insert(args.end(), {"--subject", platform::Cp1252ToUtf8(message.subject)});
    args.insert(args.end(), {"--body", platform::Cp1252ToUtf8(CutMiddle(message.body))});
    for (const auto& attachment : message.attachments) {
        args.insert(args.end(), {"--attach", attachment.string()});
    }
    for (const MailRecipient& recipient : message.recipients) {
        if (recipient.kind == MailRecipient::kTo) {
            args.push_back(platform::Cp1252ToUtf8(recipient.address));
        }
    }
    return args;
}

MailResult XdgEmailSender::Send(const MailMessage& message) {
    // An address that could be read as an option (or as two arguments) is not handed over.
    if (!std::all_of(message.recipients.begin(), message.recipients.end(),
                     [](const MailRecipient& r) { return IsMailAddress(r.address); })) {
        return MailResult::kFailed;
    }
    int error = 0;
    platform::ChildProcess program = platform::ChildProcess::Start(Arguments(message), error);
    if (!program.Running()) {
        return error == platform::kErrorFileNotFound ? MailResult::kNoMailProgram
                                                     : MailResult::kFailed;
    }
    // No status and no error is taken to mean that the wait ran out with the program still open,
    // which counts as sent.
    const auto status = program.Wait(kHandOverMs, error);
    if (!status) {
        return error == 0 ? MailResult::kSent : MailResult::kFailed;  // still composing
    }
    if (*status == 0) {
        return MailResult::kSent;
    }
    return *status == kXdgNoTool ? MailResult::kNoMailProgram : MailResult::kFailed;
}

// Truncates an earlier file. An attachment that cannot be read ends the writing at once, so the
// file then lacks its closing boundary.
MailResult EmlFileSender::Send(const MailMessage& message) {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    // Joins the addresses of one kind as "a@x, b@y" on a single header line, and writes no line at
    // all when there are none.
    const auto header = [&out, &message](MailRecipient::Kind kind, const char* name) {
        std::string line;
        for (const MailRecipient& recipient : message.recipients) {
            if (recipient.kind == kind) {
                line += (line.empty() ? "" : ", ") + recipient.address;
            }
        }
        if (!line.empty()) {
            out << name << ": " << line << "\r\n";
        }
    };
    header(MailRecipient::kTo, "To");
    header(MailRecipient::kCc, "Cc");
    out << "Subject: " << message.subject << "\r\n"
        << "MIME-Version: 1.0\r\n"
        << "Content-Type: multipart/mixed; boundary=\"" << kBoundary << "\"\r\n\r\n"
        << "--" << kBoundary << "\r\n"
        << "Content-Type: text/plain; charset=windows-1252\r\n\r\n"
        << message.body << "\r\n";
    for (const auto& attachment : message.attachments) {
        out << "--" << kBoundary << "\r\n"
            << "Content-Type: text/plain; charset=windows-1252\r\n"
            << "Content-Disposition: attachment; filename=\"" << attachment.filename().string()
            << "\"\r\n\r\n";
        const bool read =
            ReadFileInPieces(attachment, 4096, [&out](std::string_view piece) { out << piece; });
        if (!read) {
            return MailResult::kFailed;
        }
        out << "\r\n";
    }
    out << "--" << kBoundary << "--\r\n";
    // Flushing first brings a late write error, such as a full disk, into the stream state tested
    // next.
    out.flush();
    return out ? MailResult::kSent : MailResult::kFailed;
}

}  // namespace kel::installer
