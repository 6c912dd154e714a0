// CommandInterpreter: the reader's line-oriented command language. One line names a keyword
// and an argument and runs at once against the engine. The same language is the settings file,
// scripts, key bindings, the start-up command file, custom menus, and the command links and
// buttons of module text, which arrive deferred and run restricted (see CommandSource).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kel {

class ReaderEngine;

// Where a command line comes from. The user's own files (settings, scripts, key bindings,
// menus) run the whole language. Lines from module text (command links, buttons, picture
// hot-spots, commands of a page) may only navigate and display; the program's own notes page
// may also edit and delete notes. What decides is where the page came from, never its text.
struct CommandSource {
    enum class Origin : std::uint8_t { kUser, kModuleText, kNotesPage };
    Origin origin = Origin::kUser;
    // The module whose text the line came from, named in the log when a line is refused.
    std::string module;

    bool Restricted() const { return origin != Origin::kUser; }
    static CommandSource ModuleText(std::string_view module) {
        return CommandSource{Origin::kModuleText, std::string(module)};
    }
    static CommandSource NotesPage() { return CommandSource{Origin::kNotesPage, "notes"}; }
};

// Splits text at the first occurrence of the separator: the text ends before it, and the result
// is the rest after blanks; none when there is no separator or only blanks follow it.
std::optional<std::string> SplitCommandLine(std::string& text, std::string_view separator);

// The platform's decimal conversion: blanks, an optional sign and digits; 0 without a number.
// Values beyond the 32-bit range stop at its ends.
std::int32_t ParseSignedDecimal(std::string_view text);

// Removes leading blanks (a run of 200 or more is left alone) and trailing blanks.
void TrimCommandBlanks(std::string& text);

// Reads up to size bytes of a file from an offset (from the start, or back from the end) into
// buffer, which is resized to size + 1 with a terminating 0 after the data. True when the read
// succeeded; the count read goes to bytesRead. A file that cannot be opened gives false quietly;
// a failed read is reported ("[e0002]Cannot read file: ").
bool ReadFileInto(ReaderEngine& engine, std::string_view path, std::vector<char>& buffer,
                  std::size_t size, std::uint64_t offset, bool fromStart, std::size_t* bytesRead);

class CommandInterpreter {
public:
    // The pending line keeps at most 199 characters.
    static constexpr std::size_t kPendingCapacity = 200;
    // The settings file's name and its blocks.
    static constexpr std::string_view kSettingsFileName = "Kelvor+.ini";
    static constexpr std::size_t kBlockSize = 16378;
    static constexpr std::size_t kLineBufferSize = 16392;

    explicit CommandInterpreter(ReaderEngine& engine) : engine_(engine) {}
    CommandInterpreter(const CommandInterpreter&) = delete;
    CommandInterpreter& operator=(const CommandInterpreter&) = delete;

    // Runs one line: 1 for a comment line, for every line of a command file's second pass and
    // for "cccread"; 0 for every other line, whether it ran or not.
    std::uint32_t Execute(std::string line, const CommandSource& source = {});

    // Keeps the line (199 characters at most) to run later and posts the private message to
    // the view; a line arriving while one is pending is dropped.
    void DeferCommand(std::string_view line, const CommandSource& source);
    // Runs the pending line, if any (the view's answer to the private message).
    void RunDeferredCommand();
    bool Pending() const { return pending_; }
    std::string_view PendingLine() const { return pendingLine_; }

    // The settings file ("Kelvor+.ini" in the settings folder): read once per engine, written
    // whole over a temporary file. Both report their failures.
    bool LoadSettingsFile();
    bool SaveSettingsFile();
    // The device path of the settings file.
    std::string SettingsFilePath() const;
    bool Loading() const { return loading_; }

    // The block reader of the settings file: the first block; then each line in turn (none at
    // the end); a line across a block boundary is read whole.
    bool BeginReadLines(std::string_view path);
    std::optional<std::string> ReadNextLine();

    // During the second pass over a command file only "menu" lines run (program-wide).
    static bool CommandFilePass();
    static void SetCommandFilePass(bool second);

    // "do" "exit" asked for the program to end: the shell closes through its normal path.
    bool ExitRequested() const { return exitRequested_; }

private:
    bool ReadNextBlock();
    std::size_t SkipLineEnds(std::size_t at) const;
    std::size_t LineEndFrom(std::size_t at) const;

    ReaderEngine& engine_;
    bool loading_ = false;
    std::string pendingLine_;
    CommandSource pendingSource_;
    bool pending_ = false;
    bool exitRequested_ = false;
    // The user's own "load", "do" and "menu" lines of the settings file, written back.
    std::vector<std::string> keptLines_;

    // The line reader.
    std::string readPath_;
    std::vector<char> lineBuffer_;
    std::vector<char> blockBuffer_;
    std::size_t lineStart_ = 0;
    std::size_t nextLine_ = 0;
    std::size_t dataEnd_ = 0;
    std::uint64_t bytesRead_ = 0;
    bool endOfFile_ = true;

    friend class CommandRunner;
};

}  // namespace kel
