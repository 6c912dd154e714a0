/*
 * Runs command lines through the interpreter of a started headless host and checks what each one
 * leaves behind. Stepping and script commands end in the recorders below; menus, opened files,
 * message boxes and pen or key input end in the host's own records; commands that are only posted
 * come back as numbers from Pump. Because Pump hands over what is queued, the order of Run and
 * Pump matters in each test. The last part checks which lines a module's text or the notes page
 * may run at all.
 */
#include "core/engine/command_interpreter.h"

#include <gtest/gtest.h>

#include "core/engine/command_tables.h"
#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "platform/testing/recording_process_launcher.h"
#include "store/message_log.h"

namespace kel {
namespace {

// What the stepping commands asked for, in order ("chapter -3", "pending").
class RecordingStepping final : public PaneStepping {
public:
    // Each call becomes one string, so a single comparison covers the kind, the count and the
    // order. The strings use the words of the command lines: StepEntry records "verse" and StepRow
    // "line".
    void StepBook(int count) override { steps.push_back("book " + std::to_string(count)); }
    void StepChapter(int count) override { steps.push_back("chapter " + std::to_string(count)); }
    void StepEntry(int count) override { steps.push_back("verse " + std::to_string(count)); }
    void StepRow(int count) override { steps.push_back("line " + std::to_string(count)); }
    void GoToPendingVerse() override { steps.emplace_back("pending"); }
    std::vector<std::string> steps;
};

// Writes each script call down as text and runs nothing: Start answers 0 and there is never a
// current script.
class RecordingScripts final : public ScriptRunner {
public:
    int Start(std::string_view name) override {
        calls.push_back("start " + std::string(name));
        return 0;
    }
    void Stop() override { calls.emplace_back("stop"); }
    void StopAll() override { calls.emplace_back("stop all"); }
    void Reset() override { calls.emplace_back("reset"); }
    void SetInterval(int ms) override { calls.push_back("timer " + std::to_string(ms)); }
    void GoToLine(int line) override { calls.push_back("line " + std::to_string(line)); }
    std::optional<ScriptPosition> CurrentScript() const override { return std::nullopt; }
    std::vector<std::string> calls;
};

// Gives each test a started host with both recorders in place. The recorders go in after the
// start, so they hold only what the test's own lines ask for.
class CommandInterpreterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        // Takes away whatever the start has posted; otherwise it would turn up in the first Pump
        // of a test that compares the exact list.
        host.Pump();
        engine.SetPaneStepping(&stepping);
        engine.SetScriptRunner(&scripts);
    }
    // The default source is not held to the limits that ModuleText and NotesPage bring, so "do
    // save" or "do run" take effect here.
    std::uint32_t Run(std::string_view line, const CommandSource& source = {}) {
        return engine.Interpreter().Execute(std::string(line), source);
    }
    // Tells only that the file exists. To see a second save, a test has to empty the file first
    // and look at its size.
    bool SettingsWritten() { return platform::FileExists("\\Kelvor+.ini"); }

    // Must stay ahead of the engine reference, which is bound through it while the fixture is
    // being constructed, before Start runs.
    HeadlessHost host;
    ReaderEngine& engine = *host.engine;
    RecordingStepping stepping;
    RecordingScripts scripts;
};

// SplitCommandLine shortens the text to the head and returns the rest without its leading blanks,
// or nothing when only blanks follow. "label,  x,y" is cut at the first comma: the head is
// "label", and the rest "x,y" keeps its own comma.
TEST(SplitCommandLineTest, SplitsAtTheFirstSeparatorAndSkipsBlanks) {
    struct Case {
        const char* text;
        const char* separator;
        const char* head;
        std::optional<std::string> rest;
    };
    const Case cases[] = {
        {"set  ShowStrongs 1", " ", "set", "ShowStrongs 1"},
        {"do=save", "=", "do", "save"},
        {"cccread", " ", "cccread", std::nullopt},
        {"cccread   ", " ", "cccread", std::nullopt},
        {"label,", ",", "label", std::nullopt},
        {"label,  x,y", ",", "label", "x,y"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(SplitCommandLine(text, c.separator), c.rest) << c.text;
        // The head is compared only when there is a rest; what the text holds otherwise is left
        // open.
        if (c.rest) {
            EXPECT_EQ(text, c.head) << c.text;
        }
    }
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // -42x" is -42. No digits give 0, and a number too large stays at the highest 32-bit value
    // instead of wrapping round.
    EXPECT_EQ(ParseSignedDecimal("  -42x"), -42);
    EXPECT_EQ(ParseSignedDecimal("x"), 0);
    EXPECT_EQ(ParseSignedDecimal("99999999999"), 2147483647);
}

// The mark counts in the first or the second place, which makes "a/b c" and "x;y" comments too.
// Leading blanks are skipped before that, so "   ;set ShowStrongs 0" is one although its mark is
// the fourth character.
TEST_F(CommandInterpreterTest, CommentLinesAreRecognisedByTheirFirstTwoCharacters) {
    for (const char* line : {";; comment", "// comment", "a/b c", "x;y", "   ;set ShowStrongs 0",
                             "/", ";"}) {
        EXPECT_EQ(Run(line), 1u) << line;
    }
    // The option is still 1, so the set command behind the semicolon did not run; the same command
    // without the mark then shows that it would have changed it.
    EXPECT_EQ(engine.Options().showStrongs, 1);
    EXPECT_EQ(Run("set ShowStrongs 0"), 0u);
    EXPECT_EQ(engine.Options().showStrongs, 0);
}

TEST_F(CommandInterpreterTest, KeywordsSplitAtABlankOrElseAtAnEqualsSign) {
    // There is no blank in the line, so the equals sign splits it.
    EXPECT_EQ(Run("do=save"), 0u);
    EXPECT_TRUE(SettingsWritten());
    // Emptied, so that the save below shows as a size above 0. That line also shows that case does
    // not matter in "DO SAVE".
    host.root.WriteFile("Kelvor+.ini", "");
    // Split at the blank: the keyword is "set=ShowStrongs", which is none.
    Run("set=ShowStrongs 0");
    EXPECT_EQ(engine.Options().showStrongs, 1);
    Run("DO SAVE");
    EXPECT_GT(host.root.ReadFile("Kelvor+.ini").size(), 0u);
    // A keyword needs an argument.
    EXPECT_EQ(Run("cccread"), 0u);
    EXPECT_FALSE(engine.SettingsRead());
    // The result is no success flag: "cccread" alone gives 0 and does nothing, while "cccread now"
    // gives 1 and reads the settings. That is why the effect is checked next to the number.
    EXPECT_EQ(Run("cccread now"), 1u);
    EXPECT_TRUE(engine.SettingsRead());
}

// Counts are held between -100 and 100, so 250 becomes 100 and -250 becomes -100. Both 0 and a
// missing count become 1, so a known unit always moves.
TEST_F(CommandInterpreterTest, ScrollCountsAreClampedAndZeroIsOne) {
    const std::pair<const char*, const char*> cases[] = {
        {"scroll chapter -3", "chapter -3"}, {"scroll chapter 250", "chapter 100"},
        {"scroll chapter 0", "chapter 1"},   {"scroll chapter", "chapter 1"},
        {"scroll chapter -250", "chapter -100"}, {"scroll verse 5", "verse 5"},
        {"scroll book 3", "book 3"},         {"SCROLL LINE -1", "line -1"},
    };
    for (const auto& [line, step] : cases) {
        stepping.steps.clear();
        Run(line);
        EXPECT_EQ(stepping.steps, std::vector<std::string>{step}) << line;
    }
    stepping.steps.clear();
    Run("scroll page 1");
    EXPECT_TRUE(stepping.steps.empty());
    // Screens do not go through the stepping recorder. Each line posts one command whatever its
    // count: the negative one gives 2131, the one without a count 2132.
    Run("scroll screen -2");
    Run("scroll screen");
    EXPECT_EQ(host.Pump(), (std::vector<std::uint16_t>{2131, 2132}));
}

TEST_F(CommandInterpreterTest, ShowPostsTheScreensCommandByName) {
    for (const ShowScreen& screen : kShowScreenTable) {
        Run("show " + std::string(screen.name));
        EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{screen.command}) << screen.name;
    }
    // Screen names match in any case, and an unknown name posts nothing.
    Run("show HELP");
    EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{57670});
    Run("show Nothing");
    EXPECT_TRUE(host.Pump().empty());
    // Fixes the size of the table, so adding or removing a screen means changing this number too.
    EXPECT_EQ(std::size(kShowScreenTable), 14u);
}

// The word after "find" selects the verse look-up; any other word is taken as a file to open. The
// box shows the whole argument, "foo x". With nothing after the word, as in "find foo", no further
// box appears.
TEST_F(CommandInterpreterTest, FindGoesToAVerseOrReportsTheFileItCannotOpen) {
    Run("find foo x");
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "foo x");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Unable to open file");
    Run("find foo");
    EXPECT_EQ(host.boxes.Boxes().size(), 1u);

    Run("find verse John 3:16");
    // "find verse" asks for the move at once through the stepping interface, whereas "do
    // findverse" below posts a command for it. Both leave the verse in PendingVerse first.
    EXPECT_EQ(stepping.steps, std::vector<std::string>{"pending"});
    EXPECT_EQ(engine.PendingVerse().book, 43);
    EXPECT_EQ(engine.PendingVerse().chapter, 3);
    EXPECT_EQ(engine.PendingVerse().verse, 16);

    // "findverse" is matched on its first nine characters, with regard to case.
    Run("do findverseAnything Gen 2:4");
    EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{ReaderEngine::kGoToPendingVerseCommand});
    EXPECT_EQ(engine.PendingVerse().chapter, 2);
    Run("do FINDVERSE Gen 3:1");
    // In capitals the word is not recognised, so nothing is posted.
    EXPECT_TRUE(host.Pump().empty());
}

// A popup needs a comma and a command behind it. "Label only" has no comma and brings up the box;
// "Two,ab" is dropped without a box, so the box count stays at 1. Blanks around the title are
// removed.
TEST_F(CommandInterpreterTest, MenuLinesBuildTheScriptMenus) {
    Run("menu title  Tools ");
    Run("menu popup Label only");
    Run("menu popup Two,ab");
    Run("menu popup Open,show OpenFilescreen");
    Run("menu separator");
    Run("menu command Ignored,show Help");  // the first pass adds no command items
    Run("menu delete");
    EXPECT_EQ(host.shell.menus,
              (std::vector<std::string>{"title Tools", "popup Open|show OpenFilescreen",
                                        "separator", "delete"}));
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "Label only");
    EXPECT_EQ(host.boxes.Boxes()[0].caption,
              u"Could not process menu, missing comma or no command string");

    host.shell.menus.clear();
    // The pass is a static switch, not part of one interpreter, so it has to be set back before
    // the test ends or later tests would have their lines skipped. The checks in between are
    // EXPECTs, which let the reset run even when one fails.
    CommandInterpreter::SetCommandFilePass(true);
    // During this pass the result is 1 both for the command item that is added and for the lines
    // that are skipped; only the menu list tells them apart.
    EXPECT_EQ(Run("menu command Help,show Help"), 1u);
    EXPECT_EQ(Run("menu title Skipped"), 1u);
    EXPECT_EQ(Run("set ShowStrongs 0"), 1u);
    CommandInterpreter::SetCommandFilePass(false);
    EXPECT_EQ(host.shell.menus, std::vector<std::string>{"command Help|show Help"});
    EXPECT_EQ(engine.Options().showStrongs, 1);
}

// "bible" and "file" both end in the same open call, with blanks around the name removed. "load
// commands abc" and the unknown kind "other" do nothing.
TEST_F(CommandInterpreterTest, LoadOpensModulesVideosAndCommandFiles) {
    Run("load bible  WEB ");
    Run("load FILE KJV.pdb");
    Run("load video Tour.wmv");
    Run("load commands abc");
    Run("load commands Menu.txt");
    Run("load other x");
    EXPECT_EQ(host.shell.opened, (std::vector<std::string>{"WEB", "KJV.pdb"}));
    EXPECT_EQ(host.shell.videos, std::vector<std::string>{"Tour.wmv"});
    EXPECT_EQ(host.shell.commandFiles, std::vector<std::string>{"Menu.txt"});
}

TEST_F(CommandInterpreterTest, DoRunStartsAProgramWithAnArgumentList) {
    // The launcher is not handed to the engine; it receives the starts just by existing, so it
    // must be made before the first "do run".
    platform::RecordingProcessLauncher launcher;
    Run("do run \\Windows\\viewer.exe  one  two;three");
    ASSERT_EQ(launcher.starts.size(), 1u);
    EXPECT_EQ(launcher.starts[0].program, "\\Windows\\viewer.exe");
    // Blanks separate the arguments and several count as one; a semicolon does not split, so
    // "two;three" stays whole.
    EXPECT_EQ(launcher.starts[0].arguments, (std::vector<std::string>{"one", "two;three"}));
    EXPECT_TRUE(host.boxes.Boxes().empty());

    // The error stays set for every later start. The file-not-found code has its own caption,
    // while another such as 13 is shown as its number.
    launcher.error = platform::ProcessLauncher::kFileNotFound;
    Run("do run missing.exe");
    launcher.error = 13;
    Run("do run locked.exe");
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_EQ(host.boxes.Texts()[0], "missing.exe");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"File not found");
    EXPECT_EQ(host.boxes.Boxes()[1].caption, u"error 13");
}

TEST_F(CommandInterpreterTest, TheDoCommandsOfPanesKeysAndPens) {
    ASSERT_TRUE(host.engine->Options().currentVisibleWindows == 1);
    // Not forced: the count stops at MaxVisibleWindows.
    Run("do SetNumberWindows 3");
    EXPECT_EQ(engine.VisiblePaneCount(), 2);
    // With the limit raised from 2 to 3 the same line now gives three panes.
    engine.Options().maxVisibleWindows = 3;
    Run("do SetNumberWindows 3");
    EXPECT_EQ(engine.VisiblePaneCount(), 3);
    // Panes are counted from 1 in the command and from 0 in the engine, so 2 selects index 1.
    Run("do SetFocus 2");
    EXPECT_EQ(engine.CurrentPaneIndex(), 1);
    // Zero is raised to 1: one pane always stays visible.
    Run("do SetNumberWindows 0");
    EXPECT_EQ(engine.VisiblePaneCount(), 1);
    engine.Options().showStrongs = 0;
    Run("do ShowStrongs");
    EXPECT_EQ(engine.Options().showStrongs, 1);

    Run("do key");
    EXPECT_TRUE(host.view.PumpMessages().empty());
    // Only the first character is sent, and "do key" without one sends nothing.
    Run("do key xyz");
    // Makes a whole pen stroke: down and a move at the first point, a move to the second, and up
    // there.
    Run("do MouseAction 1,2,30,40");
    using Kind = platform::ViewMessage::Kind;
    EXPECT_EQ(host.view.PumpMessages(),
              (std::vector<platform::ViewMessage>{{Kind::kChar, 'x', 0, 0},
                                                  {Kind::kPenDown, 0, 1, 2},
                                                  {Kind::kPenMove, 0, 1, 2},
                                                  {Kind::kPenMove, 0, 30, 40},
                                                  {Kind::kPenUp, 0, 30, 40}}));
    Run("do MouseDown 5,6");
    // A missing second number counts as 0, so "-5" means the point (-5, 0).
    Run("do MouseUp -5");
    EXPECT_EQ(host.view.PumpMessages(),
              (std::vector<platform::ViewMessage>{{Kind::kPenDown, 0, 5, 6}, {Kind::kPenUp, 0, -5, 0}}));

    Run("do SeqStart test.txt");
    Run("do SeqTimer 250");
    Run("do SeqGoToLine 4");
    Run("do SeqStop");
    Run("do SeqReset");
    // Without a number no call is made, so the list ends with "reset".
    Run("do SeqTimer");
    EXPECT_EQ(scripts.calls, (std::vector<std::string>{"start test.txt", "timer 250", "line 4",
                                                       "stop", "reset"}));
}

// The numbers are pane, book, chapter, verse and key. With only four the command is ignored. Words
// around the numbers are skipped, so "pane=-1 book=43" reads as -1 and 43.
TEST_F(CommandInterpreterTest, TheNoteCommandsReadFiveNumbers) {
    ASSERT_EQ(host.panes.container->panes.size(), 1u);
    RecordingPane& pane = *host.panes.container->panes[0];
    Run("do deleteNote 0 43 3 16", CommandSource::NotesPage());
    EXPECT_EQ(pane.reloads, 0);
    Run("do deleteNote pane=-1 book=43 chapter=3 verse=16 key=0", CommandSource::NotesPage());
    EXPECT_EQ(pane.reloads, 1);
    EXPECT_EQ(pane.selectionClears, 1);

    Run("do editNote -1 43 3 16 2", CommandSource::NotesPage());
    // The five numbers wait in the shell, and the notes screen is opened by a posted command
    // instead of directly.
    EXPECT_EQ(host.shell.pendingNote, (PendingNote{-1, 43, 3, 16, 2}));
    EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{ReaderEngine::kNotesCommand});
}

TEST_F(CommandInterpreterTest, DoExitLeavesThroughTheNormalClosePath) {
    for (const bool saveOnExit : {true, false}) {
        SCOPED_TRACE(saveOnExit);
        // Each round needs a host of its own, because the exit ends it and because the settings
        // file saved in the first round must not be there in the second.
        HeadlessHost other;
        ASSERT_TRUE(other.Start());
        other.engine->Main().saveOnExit = saveOnExit ? 1 : 0;
        // The command only sets the request; closing happens in Pump, which is why the engine
        // still counts as started just after this line.
        other.engine->Interpreter().Execute("do exit");
        EXPECT_TRUE(other.engine->Interpreter().ExitRequested());
        EXPECT_TRUE(other.engine->StartupDone());  // nothing closes before the loop takes it
        other.Pump();
        EXPECT_TRUE(other.quit);
        EXPECT_FALSE(other.engine->StartupDone());
        EXPECT_EQ(platform::FileExists("\\Kelvor+.ini"), saveOnExit);
    }
}

// Lines from module text may only navigate and display.
TEST_F(CommandInterpreterTest, ModuleTextRunsOnlyNavigationAndDisplay) {
    // Opened before any line runs, because the refusals are looked up in this file below.
    ASSERT_EQ(MessageLog::Open("\\MessageLog.txt"), 0);
    platform::RecordingProcessLauncher launcher;
    const CommandSource module = CommandSource::ModuleText("Hostile.pdb");
    // The keyword alone does not decide. "load bible" and "load file" pass with a plain name but
    // not with a path, and "find verse" passes while "find foo" and "do findverse" do not.
    const char* refused[] = {
        "do run \\Windows\\cmd.exe x", "load commands Evil.txt", "load video Tour.wmv",
        "set ShowStrongs 0",          "DeskTop CurrentVisibleWindows 3",
        "do save",                    "key a do save",
        "do SeqStart evil.txt",       "test all",
        "cccread now",                "do exit",
        "do deleteNote 0 1 1 1 0",    "do editNote 0 1 1 1 0",
        "menu title Evil",            "do key x",
        "do MouseDown 1,1",           "do SetupUserOptions",
        "load bible ..\\Kelvor+.ini", "load file \\Windows\\x.pdb",
        "find foo x",                 "do findverse Gen 1:1",
    };
    for (const char* line : refused) {
        Run(line, module);
    }
    EXPECT_TRUE(launcher.starts.empty());
    EXPECT_EQ(engine.Options().showStrongs, 1);
    EXPECT_EQ(engine.VisiblePaneCount(), 1);
    EXPECT_FALSE(SettingsWritten());
    // Key 65 is "a"; its line is still empty, so the refused "key a do save" bound nothing.
    EXPECT_EQ(engine.KeyBindings().LineForKey(65)->size(), 0u);
    EXPECT_TRUE(scripts.calls.empty());
    EXPECT_FALSE(engine.SettingsRead());
    EXPECT_FALSE(engine.Interpreter().ExitRequested());
    EXPECT_TRUE(host.shell.menus.empty());
    EXPECT_TRUE(host.shell.opened.empty());
    EXPECT_TRUE(host.shell.commandFiles.empty());
    EXPECT_TRUE(host.view.PumpMessages().empty());
    EXPECT_TRUE(host.Pump().empty());
    EXPECT_TRUE(host.boxes.Boxes().empty());
    const std::string log = host.root.ReadFile("MessageLog.txt");
    // Every refused line must be found word for word in the log, and the module's file name with
    // it.
    for (const char* line : refused) {
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_NE(log.find("Hostile.pdb"), std::string::npos);

    // The order matters: "do SetNumberWindows 2" has to come before "do SetFocus 2", because the
    // second pane must exist to become current.
    const char* allowed[] = {"find verse Gen 1:1", "scroll chapter 2", "show Help",
                             "load bible WEB",     "load file KJV.pdb", "do SetNumberWindows 2",
                             "do SetFocus 2",      "do ShowStrongs"};
    for (const char* line : allowed) {
        Run(line, module);
    }
    EXPECT_EQ(stepping.steps, (std::vector<std::string>{"pending", "chapter 2"}));
    EXPECT_EQ(host.shell.opened, (std::vector<std::string>{"WEB", "KJV.pdb"}));
    EXPECT_EQ(engine.VisiblePaneCount(), 2);
    EXPECT_EQ(engine.CurrentPaneIndex(), 1);
    // Refreshes for the new pane count and for the new current pane.
    EXPECT_EQ(host.Pump(), (std::vector<std::uint16_t>{57670, 2027, 2027}));

    // The notes page may also edit and delete notes; module text may not.
    Run("do editNote -1 1 1 1 0", CommandSource::NotesPage());
    EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{ReaderEngine::kNotesCommand});
    // These two are refused for the notes page as well, so there is still no settings file.
    Run("do SetupUserOptions", CommandSource::NotesPage());
    Run("do save", CommandSource::NotesPage());
    EXPECT_FALSE(SettingsWritten());
}

TEST_F(CommandInterpreterTest, KeyLinesBindNamedKeysThatRunTheirLines) {
    Run("key a do save");
    EXPECT_EQ(*engine.KeyBindings().LineForKey(65), "do save");
    EXPECT_TRUE(engine.KeyBindings().RunKey(65, engine.Interpreter()));
    EXPECT_TRUE(SettingsWritten());
    Run("key b x");
    // The single letter "x" is too short to be run as a line, so RunKey answers false.
    EXPECT_FALSE(engine.KeyBindings().RunKey(66, engine.Interpreter()));
    // An unknown key name is ignored. A known key without a line has an empty string, while a code
    // outside the table, such as 999, gives a null pointer; callers have to tell the two apart.
    Run("key nosuchkey show Help");
    Run("key c");
    EXPECT_EQ(engine.KeyBindings().LineForKey(67)->size(), 0u);
    EXPECT_EQ(engine.KeyBindings().LineForKey(999), nullptr);
    // "f23" and "action" share a code: the look-up by code finds "f23".
    Run("key action show Help");
    // The line went to the "action" entry, but the look-up stops at "f23", whose line is empty.
    EXPECT_FALSE(engine.KeyBindings().RunKey(134, engine.Interpreter()));
    // Binding fills entries that are already there, so the number stays the same after all the key
    // lines above.
    EXPECT_EQ(engine.KeyBindings().Entries().size(), 85u);
}

}  // namespace
}  // namespace kel
