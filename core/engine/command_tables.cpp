/*
 * Finds the handler of a keyword in constant tables and calls it through a member pointer to act
 * on the engine, its shell or the view. Run checks the keyword's access first; Load and Do then
 * split the argument again, search a table of their own and check the access of the row found
 * there. Handlers get the argument by reference and may cut it in place. Parts of the engine that
 * can be absent are fetched as pointers and tested, so a command without its part does nothing.
 * Several commands only post to the view, so their effect follows after the line has returned.
 */
#include "core/engine/command_tables.h"

#include <algorithm>
#include <array>
#include <optional>

#include "content/userdb/notes_database.h"
#include "core/engine/reader_engine.h"
#include "core/engine/reader_shell.h"
#include "core/engine/settings_keys.h"
#include "platform/code_page.h"
#include "platform/message_box_host.h"
#include "platform/process_launcher.h"
#include "store/message_log.h"
#include "store/text_helpers.h"

namespace kel {
namespace {

using Handler = void (CommandRunner::*)(std::string&);

// One row of the keyword, "do" and "load" tables. Names are matched without regard to case, and a
// new row needs no other code than its handler, since access and argument are checked from the
// row.
struct Entry {
    std::string_view name;
    Handler handler;
    // kUser rows are closed to module text and to the notes page, kNotesPage rows to module text
    // alone, and kAny rows to no source.
    CommandAccess access;
    // The entry does nothing without an argument.
    bool needsArgument = false;
};

// The keywords, in the order they are tested.
constexpr Entry kKeywords[] = {
    {"set", &CommandRunner::Set, CommandAccess::kUser},
    {"DeskTop", &CommandRunner::DeskTop, CommandAccess::kUser},
    {"load", &CommandRunner::Load, CommandAccess::kAny},
    {"do", &CommandRunner::Do, CommandAccess::kAny},
    {"find", &CommandRunner::Find, CommandAccess::kAny},
    {"menu", &CommandRunner::Menu, CommandAccess::kUser},
    {"key", &CommandRunner::Key, CommandAccess::kUser},
    {"scroll", &CommandRunner::Scroll, CommandAccess::kAny},
    {"show", &CommandRunner::Show, CommandAccess::kAny},
    {"test", &CommandRunner::Test, CommandAccess::kUser},
    {"cccread", &CommandRunner::ReadSettings, CommandAccess::kUser},
};

// The 22 sub-commands of "do", in the order they are tested ("findverse" is matched apart).
constexpr Entry kDoCommands[] = {
    {"exit", &CommandRunner::DoExit, CommandAccess::kUser},
    {"run", &CommandRunner::DoRun, CommandAccess::kUser, true},
    {"save", &CommandRunner::DoSave, CommandAccess::kUser},
    {"SetFocus", &CommandRunner::DoSetFocus, CommandAccess::kAny, true},
    {"ShowStrongs", &CommandRunner::DoShowStrongs, CommandAccess::kAny},
    {"SetNumberWindows", &CommandRunner::DoSetNumberWindows, CommandAccess::kAny, true},
    {"key", &CommandRunner::DoKey, CommandAccess::kUser, true},
    {"MouseDown", &CommandRunner::DoMouseDown, CommandAccess::kUser, true},
    {"MouseUp", &CommandRunner::DoMouseUp, CommandAccess::kUser, true},
    {"MouseAction", &CommandRunner::DoMouseAction, CommandAccess::kUser, true},
    {"SetupUserOptions", &CommandRunner::DoSetupUserOptions, CommandAccess::kUser},
    {"SeqStart", &CommandRunner::DoSeqStart, CommandAccess::kUser, true},
    {"SeqStop", &CommandRunner::DoSeqStop, CommandAccess::kUser},
    {"SeqReset", &CommandRunner::DoSeqReset, CommandAccess::kUser},
    {"SeqTimer", &CommandRunner::DoSeqTimer, CommandAccess::kUser, true},
    {"SeqGoToLine", &CommandRunner::DoSeqGoToLine, CommandAccess::kUser, true},
    {"DumpDatabaseAttributes", &CommandRunner::DoDumpDatabaseAttributes, CommandAccess::kUser},
    {"ShowAnimationPopup", &CommandRunner::DoShowAnimationPopup, CommandAccess::kAny},
    {"ShowVideoTourPopup", &CommandRunner::DoShowVideoTourPopup, CommandAccess::kAny},
    {"editNote", &CommandRunner::DoEditNote, CommandAccess::kNotesPage, true},
    {"deleteNote", &CommandRunner::DoDeleteNote, CommandAccess::kNotesPage, true},
};
constexpr std::string_view kFindVerse = "findverse";

// The kinds of "load": a module may be opened from module text only by a bare name.
constexpr Entry kLoadKinds[] = {
    {"bible", &CommandRunner::LoadModule, CommandAccess::kAny},
    {"file", &CommandRunner::LoadModule, CommandAccess::kAny},
    {"video", &CommandRunner::LoadVideo, CommandAccess::kUser},
    {"commands", &CommandRunner::LoadCommands, CommandAccess::kUser},
};

// Ties a unit to the step that moves by it. The count is signed, and Scroll passes 1 to 100 or -1
// to -100, so a step does not have to deal with 0.
struct ScrollUnit {
    std::string_view name;
    void (CommandRunner::*step)(int);
};
constexpr ScrollUnit kScrollUnits[] = {
    {"book", &CommandRunner::ScrollBook},     {"chapter", &CommandRunner::ScrollChapter},
    {"verse", &CommandRunner::ScrollVerse},   {"line", &CommandRunner::ScrollLine},
    {"screen", &CommandRunner::ScrollScreen},
};
constexpr int kMaxScrollCount = 100;
constexpr std::uint16_t kPageBackCommand = 2131;
constexpr std::uint16_t kPageForwardCommand = 2132;

// Limits how much of an unhandled "find" line is echoed in its message.
constexpr std::size_t kMaxFindMessage = 100;
constexpr std::string_view kUnableToOpenFile = "Unable to open file";
constexpr std::string_view kMenuMissingComma =
    "Could not process menu, missing comma or no command string";

// Searches from the top, so the first of two equal names would win. The result points into the
// table itself, which is why the table is taken by reference and has to outlive the use of the
// row.
template <typename Table>
const auto* FindEntry(const Table& table, std::string_view name) {
    const auto found = std::find_if(std::begin(table), std::end(table), [&](const auto& entry) {
        return CompareNoCase(entry.name, name) == 0;
    });
    return found == std::end(table) ? nullptr : &*found;
}

// A name of module text must be a bare module name: no folder, no way out of the folders.
bool IsBareModuleName(std::string_view name) {
    // "abc.def" passes, while "dir/abc", "c:abc" and "a..b" do not: two dots in a row are refused
    // anywhere in the name, not just as a folder.
    return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

// Up to count numbers of a note line: each starts at a digit or a minus sign before a digit
// and runs to the next blank.
std::vector<std::int32_t> ReadNoteNumbers(std::string_view text, std::size_t count) {
    std::vector<std::int32_t> numbers;
    std::size_t i = 0;
    while (numbers.size() < count) {
        // Skips to the next number. In "a-b -1 40" the first '-' is passed over because no digit
        // follows it, and the numbers are -1 and 40.
        while (i < text.size() && !(text[i] >= '0' && text[i] <= '9') &&
               !(text[i] == '-' && i + 1 < text.size() && text[i + 1] >= '0' &&
                 text[i + 1] <= '9')) {
            ++i;
        }
        if (i >= text.size()) {
            break;
        }
        numbers.push_back(ParseSignedDecimal(text.substr(i)));
        // Moves on to the blank, not just past the digits, so "40:3 5" gives 40 and 5 and the 3 is
        // lost.
        while (i < text.size() && text[i] != ' ') {
            ++i;
        }
    }
    // May hold fewer than count numbers when the text runs out; the callers test the size before
    // they index.
    return numbers;
}

// Numbers separated by commas, read with the platform's conversion.
std::vector<int> ReadCommaNumbers(std::string_view text) {
    std::vector<int> numbers;
    std::size_t start = 0;
    // The test is <= so that empty text still gives one number, 0. The result therefore has at
    // least one element, which the pen commands rely on when they read xy[0]. An empty place
    // counts as 0: "12,,7" gives 12, 0, 7, and "5," gives 5, 0.
    while (start <= text.size()) {
        const std::size_t comma = std::min(text.find(',', start), text.size());
        numbers.push_back(ParseSignedDecimal(text.substr(start, comma - start)));
        start = comma + 1;
    }
    return numbers;
}

}  // namespace

CommandRunner::CommandRunner(CommandInterpreter& interpreter, const CommandSource& source)
    : interpreter_(interpreter), source_(source) {}

ReaderEngine& CommandRunner::Engine() { return interpreter_.engine_; }

std::uint32_t CommandRunner::Run(const std::string& keyword, std::string argument) {
    // Put together before the handler runs, because handlers cut their argument in place and
    // Allowed quotes the whole line in its log entry.
    line_ = keyword + " " + argument;
    const Entry* entry = FindEntry(kKeywords, keyword);
    if (entry == nullptr || !Allowed(entry->access, keyword)) {
        return 0;
    }
    (this->*entry->handler)(argument);
    // Comparing the handler instead of the name makes the result independent of the case in which
    // the keyword was typed.
    return entry->handler == &CommandRunner::ReadSettings ? 1 : 0;
}

// Decides whether the line's source may use an entry, and logs a refusal. Some callers already
// know that the answer is no and call it with kUser for the log entry alone.
bool CommandRunner::Allowed(CommandAccess access, std::string_view what) {
    const bool allowed =
        access == CommandAccess::kAny ||
        (access == CommandAccess::kNotesPage &&
         source_.origin != CommandSource::Origin::kModuleText) ||
        !source_.Restricted();
    // Refusals go to the message log when it is kept; a hostile page never makes the program
    // open a log (or show a box about one) of its own accord.
    if (!allowed && (MessageLog::LoggingOn() || MessageLog::IsOpen())) {
        const std::string entry = "Command \"" + std::string(what) + "\" from the text of " +
                                  source_.module + " refused: " + line_;
        const std::string folder = Engine().DataFolder();
        MessageLog::WriteEntry(0, entry, "Restricted command", false, LogOrigin{folder, {}});
    }
    return allowed;
}

// ---- Keywords ----------------------------------------------------------------------------

void CommandRunner::Set(std::string& argument) { ApplySetLine(Engine(), argument); }

void CommandRunner::DeskTop(std::string& argument) { ApplyDeskTopLine(Engine(), argument); }

void CommandRunner::Load(std::string& argument) {
    // From here argument is the kind and name the rest: "file a b" gives "file" and "a b", so a
    // name may contain blanks.
    std::optional<std::string> name = SplitCommandLine(argument, " ");
    if (!name) {
        return;
    }
    TrimCommandBlanks(*name);
    const Entry* kind = FindEntry(kLoadKinds, argument);
    // A kind that is not in the table is dropped without a log entry; only a known kind that is
    // closed to the source is logged.
    if (kind != nullptr && Allowed(kind->access, "load " + argument)) {
        (this->*kind->handler)(*name);
    }
}

void CommandRunner::LoadModule(std::string& name) {
    if (source_.Restricted() && !IsBareModuleName(name)) {
        // The source is restricted here, so this is bound to refuse; it is called to log the
        // refused name.
        Allowed(CommandAccess::kUser, "load " + name);
        return;
    }
    if (Engine().Shell() != nullptr) {
        Engine().Shell()->OpenModuleByName(name, 1);
    }
}

void CommandRunner::LoadVideo(std::string& name) {
    if (Engine().Shell() != nullptr) {
        Engine().Shell()->PlayVideoFile(name);
    }
}

void CommandRunner::LoadCommands(std::string& name) {
    // Names of fewer than four characters are dropped without a message.
    if (name.size() >= 4 && Engine().Shell() != nullptr) {
        Engine().Shell()->RunCommandFile(name);
    }
}

void CommandRunner::Do(std::string& argument) {
    std::optional<std::string> rest = SplitCommandLine(argument, " ");
    // Compared by prefix and with case, unlike the table rows: "findverses" is taken too, while
    // "FindVerse" goes on to the table and finds no row. An argument shorter than the prefix
    // simply compares unequal, so its length needs no test.
    if (argument.compare(0, kFindVerse.size(), kFindVerse) == 0) {
        if (source_.Restricted()) {
            // Restricted sources are turned away before the argument is looked at, so the refusal
            // is logged even when no verse follows.
            Allowed(CommandAccess::kUser, kFindVerse);
        } else if (rest) {
            DoFindVerse(*rest);
        }
        return;
    }
    const Entry* entry = FindEntry(kDoCommands, argument);
    // The argument is tested before the access, so a restricted line that lacks its argument is
    // dropped without a log entry. Past this point a row with needsArgument has a value that is
    // not empty, since SplitCommandLine gives none when only blanks follow.
    if (entry == nullptr || (entry->needsArgument && !rest) ||
        !Allowed(entry->access, "do " + argument)) {
        return;
    }
    // Rows that need no argument are handed an empty string when there is none.
    std::string value = rest.value_or(std::string());
    (this->*entry->handler)(value);
}

void CommandRunner::Find(std::string& argument) {
    // Copied before the split cuts the argument, so that the message below can show the text as it
    // was given.
    const std::string whole = argument;
    std::optional<std::string> rest = SplitCommandLine(argument, " ");
    if (!rest) {
        return;
    }
    TrimCommandBlanks(*rest);
    if (CompareNoCase(argument, "verse") == 0) {
        // A reference that does not parse ends the command quietly; the text after "verse" is
        // passed on whole, inner blanks included.
        if (Engine().ParseVerseReference(*rest)) {
            if (PaneStepping* stepping = Engine().Stepping()) {
                stepping->GoToPendingVerse();
            }
        }
        return;
    }
    // Whatever is not "verse" ends in the message below for the user's own lines. Other sources
    // get the log entry and no box.
    if (!Allowed(CommandAccess::kUser, "find " + argument)) {
        return;
    }
    Engine().ShowMessage(0, std::string_view(whole).substr(0, kMaxFindMessage), kUnableToOpenFile);
}

void CommandRunner::Menu(std::string& argument) {
    ReaderShell* shell = Engine().Shell();
    std::optional<std::string> rest = SplitCommandLine(argument, " ");
    // Splits an item at its first comma: "Quit, do exit" leaves "Quit" in text and returns "do
    // exit". The label therefore cannot contain a comma, while the command can. A comma followed
    // by blanks alone gives none as well, with the same message.
    const auto splitItem = [&](std::string& text) -> std::optional<std::string> {
        TrimCommandBlanks(text);
        std::optional<std::string> commandLine = SplitCommandLine(text, ",");
        if (!commandLine) {
            Engine().ShowMessageBox(text, kMenuMissingComma);
        }
        return commandLine;
    };
    // The two passes share the work: this one acts on "menu command" lines alone, and the ordinary
    // pass below has no branch for them, so a command file read in both passes adds such an item
    // once.
    if (CommandInterpreter::CommandFilePass()) {
        if (CompareNoCase(argument, "command") != 0) {
            return;
        }
        if (!rest) {
            Engine().ShowMessageBox("", kMenuMissingComma);
            return;
        }
        const std::optional<std::string> commandLine = splitItem(*rest);
        // The same limit as for popup items below: a command of one or two characters is ignored
        // without a message.
        if (commandLine && commandLine->size() > 2 && shell != nullptr) {
            shell->AddScriptMenuBarItem(*rest, *commandLine);
        }
        return;
    }
    if (shell == nullptr) {
        return;
    }
    if (CompareNoCase(argument, "delete") == 0) {
        shell->DeleteScriptMenus();
    } else if (CompareNoCase(argument, "separator") == 0) {
        shell->AddScriptMenuSeparator();
    } else if (CompareNoCase(argument, "title") == 0) {
        // A title line without text still adds a menu, with an empty title.
        std::string title = rest.value_or(std::string());
        TrimCommandBlanks(title);
        shell->AddScriptMenu(title);
    } else if (CompareNoCase(argument, "popup") == 0 && rest) {
        // The label is what splitItem leaves in *rest, so the split has to come before the item is
        // added.
        const std::optional<std::string> commandLine = splitItem(*rest);
        if (commandLine && commandLine->size() >= 3) {
            shell->AddScriptPopupItem(*rest, *commandLine);
        }
    }
}

void CommandRunner::Key(std::string& argument) { Engine().KeyBindings().Bind(argument); }

void CommandRunner::Scroll(std::string& argument) {
    // Leaves the unit in argument. "chapter -3" gives "chapter" and -3, and "line" alone counts as
    // 1.
    std::string count = SplitCommandLine(argument, " ").value_or("1");
    TrimCommandBlanks(count);
    int n = ParseSignedDecimal(count);
    // A count that is 0 or not a number becomes 1, and "verse 500" becomes 100, which bounds the
    // work one line can ask for in either direction.
    n = n == 0 ? 1 : std::clamp(n, -kMaxScrollCount, kMaxScrollCount);
    const auto unit = std::find_if(std::begin(kScrollUnits), std::end(kScrollUnits),
                                   [&](const ScrollUnit& u) { return CompareNoCase(u.name, argument) == 0; });
    if (unit != std::end(kScrollUnits)) {
        (this->*unit->step)(n);
    }
}

void CommandRunner::ScrollBook(int count) {
    if (PaneStepping* stepping = Engine().Stepping()) {
        stepping->StepBook(count);
    }
}
void CommandRunner::ScrollChapter(int count) {
    if (PaneStepping* stepping = Engine().Stepping()) {
        stepping->StepChapter(count);
    }
}
void CommandRunner::ScrollVerse(int count) {
    if (PaneStepping* stepping = Engine().Stepping()) {
        stepping->StepEntry(count);
    }
}
void CommandRunner::ScrollLine(int count) {
    if (PaneStepping* stepping = Engine().Stepping()) {
        stepping->StepRow(count);
    }
}
void CommandRunner::ScrollScreen(int count) {
    // Only the sign matters: "scroll screen 5" posts one page forward, and "scroll screen -5" one
    // page back.
    Engine().PostViewCommand(count < 1 ? kPageBackCommand : kPageForwardCommand);
}

void CommandRunner::Show(std::string& argument) {
    // The whole argument is compared, so a screen name followed by further words matches nothing
    // and the line is ignored.
    const auto screen = std::find_if(std::begin(kShowScreenTable), std::end(kShowScreenTable),
                                     [&](const ShowScreen& s) { return CompareNoCase(s.name, argument) == 0; });
    if (screen != std::end(kShowScreenTable)) {
        Engine().PostViewCommand(screen->command);
    }
}

void CommandRunner::Test(std::string& argument) {
    if (SelfTestRunner* selfTest = Engine().SelfTest()) {
        selfTest->Start(argument);
    }
}

// The argument is unused but has to be there, since Execute drops a line without one. Whether the
// load succeeded is not passed on: Run returns 1 either way.
void CommandRunner::ReadSettings(std::string&) { interpreter_.LoadSettingsFile(); }

// ---- "do" ----------------------------------------------------------------------------------

void CommandRunner::DoFindVerse(std::string& argument) {
    // "find verse" moves while its line runs; this posts the move, so it takes place when the view
    // handles the command.
    if (Engine().ParseVerseReference(argument)) {
        Engine().PostViewCommand(ReaderEngine::kGoToPendingVerseCommand);
    }
}

void CommandRunner::DoExit(std::string&) {
    // The shell leaves through its normal close path (its answer to the quit message).
    interpreter_.exitRequested_ = true;
    // Posted after the flag is set, so ExitRequested is already true when the view gets the
    // message.
    Engine().PostViewMessage(platform::ViewMessage{platform::ViewMessage::Kind::kQuit, 0, 0, 0});
}

void CommandRunner::DoRun(std::string& argument) { RunProgram(Engine(), argument); }

void CommandRunner::DoSave(std::string&) { interpreter_.SaveSettingsFile(); }

void CommandRunner::DoSetFocus(std::string& argument) {
    // Panes are numbered from 1 in the command and from 0 in the engine: "SetFocus 2" selects
    // index 1. Text without a number passes -1, as the range is not checked here.
    Engine().SetCurrentPane(ParseSignedDecimal(argument) - 1);
}

void CommandRunner::DoShowStrongs(std::string&) {
    // Set before the refresh so that the panes are drawn with it. The command only switches the
    // option on.
    Engine().Options().showStrongs = 1;
    Engine().RefreshPanes(-1, true);
}

void CommandRunner::DoSetNumberWindows(std::string& argument) {
    Engine().SetVisiblePaneCount(ParseSignedDecimal(argument), false);
}

void CommandRunner::DoKey(std::string& argument) {
    // Only the first character is sent; needsArgument in the table ensures that there is one. The
    // cast keeps bytes above 127 positive where char is signed: 0xE9 is sent as 233, not as -23.
    Engine().PostViewMessage(platform::ViewMessage{
        platform::ViewMessage::Kind::kChar, static_cast<unsigned char>(argument[0]), 0, 0});
}

void CommandRunner::PostPen(platform::ViewMessage::Kind kind, int x, int y) {
    Engine().PostViewMessage(platform::ViewMessage{kind, 0, x, y});
}

void CommandRunner::DoMouseDown(std::string& argument) {
    const std::vector<int> xy = ReadCommaNumbers(argument);
    // xy[0] needs no test because ReadCommaNumbers gives at least one number. A missing second
    // number counts as 0: "120" is the point 120, 0.
    PostPen(platform::ViewMessage::Kind::kPenDown, xy[0], xy.size() > 1 ? xy[1] : 0);
}

void CommandRunner::DoMouseUp(std::string& argument) {
    const std::vector<int> xy = ReadCommaNumbers(argument);
    PostPen(platform::ViewMessage::Kind::kPenUp, xy[0], xy.size() > 1 ? xy[1] : 0);
}

void CommandRunner::DoMouseAction(std::string& argument) {
    std::vector<int> xy = ReadCommaNumbers(argument);
    // Pads missing numbers with 0 and drops those after the fourth, so the indexes below are valid
    // for any argument.
    xy.resize(4, 0);
    // The order makes a complete drag. "10,20,110,20" goes down at 10, 20, moves there, moves to
    // 110, 20 and goes up there; without the last message the pen would stay down.
    PostPen(platform::ViewMessage::Kind::kPenDown, xy[0], xy[1]);
    PostPen(platform::ViewMessage::Kind::kPenMove, xy[0], xy[1]);
    PostPen(platform::ViewMessage::Kind::kPenMove, xy[2], xy[3]);
    PostPen(platform::ViewMessage::Kind::kPenUp, xy[2], xy[3]);
}

void CommandRunner::DoSetupUserOptions(std::string&) { Engine().SetupUserOptions(); }

void CommandRunner::DoSeqStart(std::string& argument) {
    if (ScriptRunner* scripts = Engine().Scripts()) {
        scripts->Start(argument);
    }
}
void CommandRunner::DoSeqStop(std::string&) {
    if (ScriptRunner* scripts = Engine().Scripts()) {
        scripts->Stop();
    }
}
void CommandRunner::DoSeqReset(std::string&) {
    if (ScriptRunner* scripts = Engine().Scripts()) {
        scripts->Reset();
    }
}
void CommandRunner::DoSeqTimer(std::string& argument) {
    if (ScriptRunner* scripts = Engine().Scripts()) {
        // Text without a number passes 0, and the range is not checked here.
        scripts->SetInterval(ParseSignedDecimal(argument));
    }
}
void CommandRunner::DoSeqGoToLine(std::string& argument) {
    if (ScriptRunner* scripts = Engine().Scripts()) {
        scripts->GoToLine(ParseSignedDecimal(argument));
    }
}

// The database attribute dump of the diagnostic builds shows nothing in the program.
void CommandRunner::DoDumpDatabaseAttributes(std::string&) {}

void CommandRunner::DoShowAnimationPopup(std::string&) {
    if (ContentScreens* screens = Engine().Screens()) {
        screens->ShowPopup(ContentScreens::kAnimationPopup);
    }
}
void CommandRunner::DoShowVideoTourPopup(std::string&) {
    if (ContentScreens* screens = Engine().Screens()) {
        screens->ShowPopup(ContentScreens::kVideoTourPopup);
    }
}

void CommandRunner::DoEditNote(std::string& argument) {
    // The same five numbers as for DoDeleteNote: the pane first, then the four that make up the
    // note's place. With fewer than five, nothing is done at all.
    const std::vector<std::int32_t> n = ReadNoteNumbers(argument, 5);
    if (n.size() < 5) {
        return;
    }
    if (ReaderShell* shell = Engine().Shell()) {
        // Stored before the command is posted, so that the note is in place when the view handles
        // it. The casts keep the low 16 bits: 65537 becomes 1.
        shell->SetPendingNote(PendingNote{static_cast<std::int16_t>(n[0]),
                                          static_cast<std::uint16_t>(n[1]),
                                          static_cast<std::uint16_t>(n[2]),
                                          static_cast<std::uint16_t>(n[3]),
                                          static_cast<std::uint16_t>(n[4])});
    }
    Engine().PostViewCommand(ReaderEngine::kNotesCommand);
}

void CommandRunner::DoDeleteNote(std::string& argument) {
    const std::vector<std::int32_t> n = ReadNoteNumbers(argument, 5);
    if (n.size() < 5) {
        return;
    }
    // A negative first number stands for the current pane, so "-1 40 3 16 2" deletes the note at
    // 40, 3, 16, 2 there.
    const int pane = n[0] < 0 ? Engine().CurrentPaneIndex() : n[0];
    Engine().PersonalNotes().DeleteNote(
        NotePlace{static_cast<std::uint16_t>(n[1]), static_cast<std::uint16_t>(n[2]),
                  static_cast<std::uint16_t>(n[3]), static_cast<std::uint16_t>(n[4])},
        pane);
    // Comes after the deletion, so the page is read again without the note.
    if (DocumentPaneView* view = Engine().Pane(pane)) {
        view->ReloadPage();
    }
    // The selection is cleared in the current pane, which need not be the pane that was named.
    if (DocumentPaneView* current = Engine().CurrentPane()) {
        current->ClearSelection();
    }
    Engine().RedrawPanes();
}

void RunProgram(ReaderEngine& engine, std::string_view text) {
    // A copy, because SplitCommandLine cuts its text in place and the view cannot be cut.
    std::string program(text);
    // The first blank ends the program name: "edit.exe a b" starts "edit.exe" with the arguments
    // of "a b". Without a blank the program gets an empty argument text.
    const std::optional<std::string> commandLine = SplitCommandLine(program, " ");
    const int error = platform::CurrentProcessLauncher().Start(
        program, platform::SplitArguments(commandLine.value_or(std::string())));
    if (error == 0) {
        return;
    }
    // A missing file gets words and any other failure its number, as in "error 5"; the box shows
    // the program name without its arguments.
    const std::string caption = error == platform::ProcessLauncher::kFileNotFound
                                    ? std::string("File not found")
                                    : "error " + std::to_string(error);
    engine.ShowMessageBox(program, caption);
}

}  // namespace kel
