/*
 * Cuts a line of text into keyword and argument and hands both to a CommandRunner made for that
 * line and its source. Execute does this at once; DeferCommand stores the line and posts a view
 * message, whose handling leads to RunDeferredCommand and so back to Execute. A program-wide flag
 * puts Execute into the second pass over a command file. The split, trim and number helpers are
 * shared with the command handlers.
 */
#include "core/engine/command_interpreter.h"

#include <algorithm>
#include <limits>

#include "core/engine/command_tables.h"
#include "core/engine/reader_engine.h"
#include "platform/device_file.h"
#include "store/message_log.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

// Shared by all interpreters: while it is true, Execute swallows everything but "menu" lines, so
// whoever sets it has to clear it after the pass.
bool gCommandFilePass = false;

}  // namespace

std::optional<std::string> SplitCommandLine(std::string& text, std::string_view separator) {
    const std::size_t at = text.find(separator);
    if (at == std::string::npos || separator.empty()) {
        return std::nullopt;
    }
    std::string rest = text.substr(at + 1);
    // The text is cut even when the result is none: "title " becomes "title".
    text.resize(at);
    const std::size_t start = rest.find_first_not_of(' ');
    if (start == std::string::npos) {
        return std::nullopt;
    }
    return rest.substr(start);
}

void TrimCommandBlanks(std::string& text) {
    TrimLeadingBlanks(text);
    TrimTrailingBlanks(text);
}

std::int32_t ParseSignedDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stopping at 2147483648 at each digit keeps the product within 64 bits and still lets
        // -2147483648 come out exact.
        value = std::min(value * 10 + (text[i] - '0'), kLimit);
    }
    value = negative ? -value : value;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
}

bool ReadFileInto(ReaderEngine& engine, std::string_view path, std::vector<char>& buffer,
                  std::size_t size, std::uint64_t offset, bool fromStart, std::size_t* bytesRead) {
    if (bytesRead != nullptr) {
        *bytesRead = 0;
    }
    const platform::File file = platform::File::OpenExisting(path, platform::FileAccess::kRead);
    if (!file.IsOpen()) {
        return false;
    }
    std::uint64_t position = 0;
    if (offset > 0) {
        if (fromStart) {
            position = offset;
        } else {
            const std::uint64_t length = file.Size().value_or(0);
            // With 1000 bytes, an offset of 128 reads from 872; one of 1000 or more reads from the
            // start.
            position = offset < length ? length - offset : 0;
        }
    }
    buffer.assign(size + 1, '\0');
    const std::optional<std::size_t> got = file.ReadAt(
        position, std::span<std::uint8_t>(reinterpret_cast<std::uint8_t*>(buffer.data()), size));
    if (!got) {
        engine.ShowMessageBox("[e0002]Cannot read file: ", path);
        return false;
    }
    if (bytesRead != nullptr) {
        *bytesRead = *got;
    }
    return true;
}

bool CommandInterpreter::CommandFilePass() { return gCommandFilePass; }
void CommandInterpreter::SetCommandFilePass(bool second) { gCommandFilePass = second; }

std::uint32_t CommandInterpreter::Execute(std::string line, const CommandSource& source) {
    TrimCommandBlanks(line);
    // A mark in second place counts too: "#;x" is a comment.
    if ((!line.empty() && (line[0] == ';' || line[0] == '/')) ||
        (line.size() > 1 && (line[1] == ';' || line[1] == '/'))) {
        return 1;
    }
    // A blank wins over '=': "set a=b" gives "set" and "a=b", while "set=a" is cut at the '='.
    std::optional<std::string> argument = SplitCommandLine(line, " ");
    if (!argument) {
        argument = SplitCommandLine(line, "=");
    }
    if (!argument) {
        return 0;
    }
    if (gCommandFilePass) {
        if (CompareNoCase(line, "menu") == 0) {
            CommandRunner(*this, source).Run(line, *argument);
        }
        return 1;
    }
    return CommandRunner(*this, source).Run(line, *argument);
}

void CommandInterpreter::DeferCommand(std::string_view line, const CommandSource& source) {
    if (pending_) {
        return;
    }
    // The source is kept with the line so that the later run is held to the same restrictions.
    pendingLine_ = std::string(line.substr(0, kPendingCapacity - 1));
    pendingSource_ = source;
    pending_ = true;
    engine_.PostViewMessage(
        platform::ViewMessage{platform::ViewMessage::Kind::kRunDeferredCommand, 0, 0, 0});
}

void CommandInterpreter::RunDeferredCommand() {
    if (!pending_) {
        return;
    }
    // Lines deferred while this one runs are dropped: pending stays set until it has run.
    Execute(pendingLine_, pendingSource_);
    // Execute reads pendingSource_ by reference, so it must not be replaced before this point.
    pending_ = false;
    pendingLine_.clear();
}

}  // namespace kel
