// CommandRunner: runs one split command line (keyword and argument) of the command language.
// Each keyword, each "do" sub-command, each "load" kind, "scroll" unit and "show" name is one
// entry of a constant table, found by name and checked against the line's source before its
// handler runs.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/engine/command_interpreter.h"
#include "platform/view_window.h"

namespace kel {

class ReaderEngine;

// Who may run an entry: anyone (module text too), the program's own notes page, or only the
// user's own files.
enum class CommandAccess : std::uint8_t { kAny, kNotesPage, kUser };

// The "show" names and the view commands they post.
struct ShowScreen {
    std::string_view name;
    std::uint16_t command;
};
inline constexpr ShowScreen kShowScreenTable[] = {
    {"FindScreen", 2133},   {"FindNext", 2134},      {"PreferenceScreen", 2111},
    {"GreekFontScreen", 2142}, {"OpenFilescreen", 2101}, {"Help", 57670},
    {"GENCopy", 2031},      {"WEBCopy", 2032},       {"KJVCopy", 2033},
    {"ASVCopy", 2034},      {"AboutScreen", 57664},  {"InfoScreen", 2103},
    {"ClipCopy", 2814},     {"debug", 2800},
};

class CommandRunner {
public:
    CommandRunner(CommandInterpreter& interpreter, const CommandSource& source);

    // Runs the keyword with its argument: the interpreter's result for the line.
    std::uint32_t Run(const std::string& keyword, std::string argument);

    // The handlers of the tables (public so that the constant tables can name them).
    void Set(std::string& argument);
    void DeskTop(std::string& argument);
    void Load(std::string& argument);
    void Do(std::string& argument);
    void Find(std::string& argument);
    void Menu(std::string& argument);
    void Key(std::string& argument);
    void Scroll(std::string& argument);
    void Show(std::string& argument);
    void Test(std::string& argument);
    void ReadSettings(std::string& argument);

    void DoFindVerse(std::string& argument);
    void DoExit(std::string& argument);
    void DoRun(std::string& argument);
    void DoSave(std::string& argument);
    void DoSetFocus(std::string& argument);
    void DoShowStrongs(std::string& argument);
    void DoSetNumberWindows(std::string& argument);
    void DoKey(std::string& argument);
    void DoMouseDown(std::string& argument);
    void DoMouseUp(std::string& argument);
    void DoMouseAction(std::string& argument);
    void DoSetupUserOptions(std::string& argument);
    void DoSeqStart(std::string& argument);
    void DoSeqStop(std::string& argument);
    void DoSeqReset(std::string& argument);
    void DoSeqTimer(std::string& argument);
    void DoSeqGoToLine(std::string& argument);
    void DoDumpDatabaseAttributes(std::string& argument);
    void DoShowAnimationPopup(std::string& argument);
    void DoShowVideoTourPopup(std::string& argument);
    void DoEditNote(std::string& argument);
    void DoDeleteNote(std::string& argument);

    void LoadModule(std::string& name);
    void LoadVideo(std::string& name);
    void LoadCommands(std::string& name);

    void ScrollBook(int count);
    void ScrollChapter(int count);
    void ScrollVerse(int count);
    void ScrollLine(int count);
    void ScrollScreen(int count);

private:
    // Whether the source may run an entry of this access; a refusal is logged, naming the
    // module the line came from.
    bool Allowed(CommandAccess access, std::string_view what);
    void PostPen(platform::ViewMessage::Kind kind, int x, int y);
    ReaderEngine& Engine();

    CommandInterpreter& interpreter_;
    const CommandSource& source_;
    std::string line_;
};

// Starts a program: the text before the first blank is the program, the rest its arguments.
// A failure shows the program's name captioned "File not found" (no such file) or "error N".
void RunProgram(ReaderEngine& engine, std::string_view text);

}  // namespace kel
