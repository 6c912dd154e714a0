// The settings file: "Kelvor+.ini", 8-bit text in the system code page with CR LF line ends,
// read by running every line through the interpreter and written whole.
#include <algorithm>
#include <cstring>

#include "content/userdb/bookmark_file.h"
#include "content/userdb/notes_database.h"
#include "core/engine/command_interpreter.h"
#include "core/engine/reader_engine.h"
#include "core/engine/reader_shell.h"
#include "core/engine/settings_keys.h"
#include "platform/device_file.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

constexpr std::string_view kCaption = "Kelvor+.ini";
constexpr std::string_view kCannotWrite = "[e0009] Cannot write to file:";
// The first header line: a comment by the reading rules (it starts with ";;"), naming the file.
constexpr std::string_view kHeaderLine = ";; Kelvor+.ini";
// The maker's address in the second header line; never read back.
constexpr std::string_view kMakerAddress = "https://kelvorander.example/";
constexpr std::string_view kEndLine = "\n;;end\n ";
constexpr std::size_t kMaxDbDir = 259;

// The pane records' back colours before the file is read.
constexpr std::string_view kDefaultBackColors[ReaderEngine::kPaneSlots] = {
    "255,255,255", "221,234,247", "169,202,235", "249,238,213", "227,253,200", "210,218,184"};

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// A 0 byte ends the data read into the buffer.
std::size_t DataLength(const char* data, std::size_t count) {
    return std::min(std::string_view(data, count).find('\0'), count);
}

// The keywords of lines a user writes by hand that the writer keeps.
bool IsKeptKeyword(std::string_view line) {
    std::string copy(line);
    TrimCommandBlanks(copy);
    const std::size_t end = std::min(copy.find_first_of(" ="), copy.size());
    const std::string keyword = copy.substr(0, end);
    return CompareNoCase(keyword, "load") == 0 || CompareNoCase(keyword, "do") == 0 ||
           CompareNoCase(keyword, "menu") == 0;
}

}  // namespace

std::string CommandInterpreter::SettingsFilePath() const {
    // The Pocket PC edition keeps it in the device's root folder.
    std::string path(1, '\\');
    path.append(kSettingsFileName);
    return path;
}

bool CommandInterpreter::LoadSettingsFile() {
    if (loading_ || engine_.SettingsRead()) {
        return false;
    }
    loading_ = true;
    engine_.SetSettingsRead();
    for (int i = 0; i < ReaderEngine::kPaneSlots; ++i) {
        engine_.Slot(i).display.backColor = std::string(kDefaultBackColors[i]);
    }
    if (!BeginReadLines(SettingsFilePath())) {
        loading_ = false;
        return false;
    }
    keptLines_.clear();
    while (std::optional<std::string> line = ReadNextLine()) {
        if (IsKeptKeyword(*line)) {
            keptLines_.push_back(*line);
        }
        Execute(*line);
    }
    if (ReaderShell* shell = engine_.Shell(); shell != nullptr && shell->FullScreenFlag() != 0) {
        shell->FullScreenFlag() = 0;
        engine_.PostViewCommand(ReaderEngine::kToggleFullScreenCommand);
    }
    engine_.SetScrollBarMode(engine_.Main().scrollBarSize, true);
    engine_.PersonalNotes().MakeFileName(UserDatabaseKind::kNotes);
    engine_.Bookmarks().MakeFileName();
    std::string& dbDir = engine_.Main().dbDir;
    if (!dbDir.empty() && dbDir[0] != '\\') {
        dbDir.insert(dbDir.begin(), '\\');
        dbDir.resize(std::min(dbDir.size(), kMaxDbDir));
    }
    loading_ = false;
    return true;
}

bool CommandInterpreter::SaveSettingsFile() {
    std::vector<std::string> lines;
    lines.emplace_back(kHeaderLine);
    lines.push_back(";; " + std::string(kMakerAddress) + " ");
    lines.emplace_back(";; ");
    for (std::string& line : DeskTopLines(engine_)) {
        lines.push_back(std::move(line));
    }
    for (std::string& line : SetLines(engine_)) {
        lines.push_back(std::move(line));
    }
    lines.emplace_back(";; ");
    lines.emplace_back(";; ");
    // The lines the tables do not own: key bindings and the user's own load, do and menu lines.
    for (const KeyBindingTable::Entry& entry : engine_.KeyBindings().Entries()) {
        if (!entry.line.empty()) {
            lines.push_back("key " + std::string(entry.name) + " " + entry.line);
        }
    }
    for (const std::string& line : keptLines_) {
        lines.push_back(line);
    }
    lines.emplace_back(kEndLine);

    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    const bool written = platform::WriteFileReplacing(
        SettingsFilePath(),
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!written) {
        engine_.ShowMessage(0, kCannotWrite, kCaption);
    }
    return written;
}

bool CommandInterpreter::BeginReadLines(std::string_view path) {
    readPath_ = std::string(path);
    lineBuffer_.assign(kLineBufferSize, '\0');
    lineStart_ = 0;
    nextLine_ = 0;
    dataEnd_ = 0;
    bytesRead_ = 0;
    endOfFile_ = true;
    std::size_t count = 0;
    if (!ReadFileInto(engine_, readPath_, blockBuffer_, kBlockSize, 0, true, &count)) {
        return false;
    }
    std::memcpy(lineBuffer_.data(), blockBuffer_.data(), count);
    dataEnd_ = DataLength(lineBuffer_.data(), count);
    bytesRead_ = count;
    endOfFile_ = false;
    return true;
}

std::size_t CommandInterpreter::SkipLineEnds(std::size_t at) const {
    while (at < dataEnd_ && IsLineEnd(lineBuffer_[at])) {
        ++at;
    }
    return at;
}

std::size_t CommandInterpreter::LineEndFrom(std::size_t at) const {
    while (at < dataEnd_ && !IsLineEnd(lineBuffer_[at])) {
        ++at;
    }
    return at;
}

std::optional<std::string> CommandInterpreter::ReadNextLine() {
    while (!endOfFile_) {
        lineStart_ = SkipLineEnds(nextLine_);
        std::size_t end = LineEndFrom(lineStart_);
        if (end == dataEnd_) {
            // The line may go on in the next block, which brings it to the front whole.
            endOfFile_ = ReadNextBlock();
            lineStart_ = SkipLineEnds(lineStart_);
            end = LineEndFrom(lineStart_);
        }
        nextLine_ = end < dataEnd_ ? end + 1 : end;
        if (end > lineStart_) {
            return std::string(lineBuffer_.data() + lineStart_, end - lineStart_);
        }
    }
    return std::nullopt;
}

bool CommandInterpreter::ReadNextBlock() {
    if (bytesRead_ < kBlockSize) {
        return true;
    }
    const std::size_t carried = dataEnd_ - lineStart_;
    std::memmove(lineBuffer_.data(), lineBuffer_.data() + lineStart_, carried);
    lineStart_ = 0;
    nextLine_ = 0;
    dataEnd_ = carried;
    if (carried >= kBlockSize) {
        return true;
    }
    std::size_t count = 0;
    if (!ReadFileInto(engine_, readPath_, blockBuffer_, kBlockSize - carried, bytesRead_, true,
                      &count) ||
        count == 0) {
        return true;
    }
    std::memcpy(lineBuffer_.data() + carried, blockBuffer_.data(), count);
    bytesRead_ += count;
    dataEnd_ = carried + DataLength(lineBuffer_.data() + carried, count);
    return false;
}

}  // namespace kel
