/*
 * Keeps one process-wide host pointer and falls back to a console host while that pointer is null.
 * The console host prints the box and answers at once, without waiting for input.
 */
#include "platform/message_box_host.h"

#include <cstdio>

#include "platform/code_page.h"

namespace kel::platform {
namespace {

MessageBoxHost*& HostSlot() {
    static MessageBoxHost* host = nullptr;
    return host;
}

}  // namespace

MessageBoxAnswer ConsoleMessageBoxHost::Show(std::u16string_view text, std::u16string_view caption,
                                             MessageBoxButtons buttons) {
    const std::string line =
        caption.empty() ? Utf16ToUtf8(text) : Utf16ToUtf8(caption) + ": " + Utf16ToUtf8(text);
    std::fprintf(stderr, "%s\n", line.c_str());
    switch (buttons) {
        case MessageBoxButtons::kOk:
            return MessageBoxAnswer::kOk;
        case MessageBoxButtons::kYesNo:
            return MessageBoxAnswer::kNo;
        case MessageBoxButtons::kOkCancel:
            return MessageBoxAnswer::kCancel;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return MessageBoxAnswer::kOk;
}

MessageBoxHost& CurrentMessageBoxHost() {
    // Built on the first call and kept for the process, so switching hosts never destroys it.
    static ConsoleMessageBoxHost console;
    MessageBoxHost* host = HostSlot();
    return host != nullptr ? *host : console;
}

void SetMessageBoxHost(MessageBoxHost* host) { HostSlot() = host; }

}  // namespace kel::platform
