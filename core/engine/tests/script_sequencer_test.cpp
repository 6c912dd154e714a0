#include "core/engine/script_sequencer.h"

#include <gtest/gtest.h>

#include "core/engine/testing/headless_host.h"
#include "platform/device_file.h"
#include "store/message_log.h"
#include "store/program_string_table.h"

namespace kel {
namespace {

using Answer = platform::MessageBoxAnswer;

// Scripts in "\Scripts\" whose lines post pen-downs: the x of each pen-down names the line that
// ran.
class ScriptSequencerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(host.Start());
        host.Pump();
        host.view.PumpMessages();
        engine.Main().scriptDir = "\\Scripts\\";
        host.root.MakeFolder("My Documents/Bible");
    }
    void Write(std::string_view name, std::string_view text) {
        host.root.WriteFile("Scripts/" + std::string(name), text);
    }
    // The lines run since the last call, by the x of their pen-downs.
    std::vector<int> Ran() {
        std::vector<int> xs;
        for (const platform::ViewMessage& message : host.view.PumpMessages()) {
            if (message.kind == platform::ViewMessage::Kind::kPenDown) {
                xs.push_back(message.x);
            }
        }
        return xs;
    }
    // Starts a script with logging declined.
    int StartWithoutLog(std::string_view name) {
        host.boxes.Answer(Answer::kCancel);
        return scripts.Start(name);
    }
    // Fires the timer once; what ran in that tick.
    std::vector<int> NextTick() {
        EXPECT_TRUE(host.timers.FireNext());
        return Ran();
    }
    bool TimerSet() { return host.timers.IntervalOf(ScriptSequencer::kTimerId).has_value(); }

    HeadlessHost host;
    ReaderEngine& engine = *host.engine;
    ScriptSequencer& scripts = *host.scripts;
};

TEST(ScriptLineTest, CountsOnlyLinesThatAreNotEmpty) {
    struct Case {
        const char* text;
        std::uint32_t number;
        std::optional<std::string_view> line;
    };
    const Case cases[] = {
        {"a\r\n\r\nb\n\n\nc", 1, "a"}, {"a\r\n\r\nb\n\n\nc", 2, "b"},
        {"a\r\n\r\nb\n\n\nc", 3, "c"}, {"a\r\n\r\nb\n\n\nc", 4, std::nullopt},
        {"\n\r\n  \nx\r", 1, "  "},  // blanks make a line; only empty lines do not count
        {"\n\r\n  \nx\r", 2, "x"},     {"", 1, std::nullopt},
        {"a", 0, std::nullopt},        {"one\rtwo", 2, "two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " #" << c.number);
        EXPECT_EQ(ScriptLine(c.text, c.number), c.line);
    }
}

TEST_F(ScriptSequencerTest, ThreeLinesWithBlankLinesBetweenRunInThreeTicks) {
    Write("three.txt", "do MouseDown 1,0\r\n\r\n\ndo MouseDown 2,0\n\n\r\ndo MouseDown 3,0\n\n");
    ASSERT_EQ(StartWithoutLog("three.txt"), 0);
    // The first line runs at the start; each later one a tick of the interval later.
    EXPECT_EQ(Ran(), std::vector<int>{1});
    EXPECT_EQ(host.timers.DueIn(ScriptSequencer::kTimerId), 1000u);
    host.timers.Advance(999);
    EXPECT_TRUE(Ran().empty());
    host.timers.Advance(1);
    EXPECT_EQ(Ran(), std::vector<int>{2});
    host.timers.Advance(1000);
    EXPECT_EQ(Ran(), std::vector<int>{3});
    EXPECT_EQ(scripts.CurrentText(), "do MouseDown 3,0");
    const std::optional<ScriptPosition> position = engine.CurrentScript();
    ASSERT_TRUE(position);
    EXPECT_EQ(position->name, "\\Scripts\\three.txt");
    EXPECT_EQ(position->line, 3);

    // The fourth tick finds no line: the script has ended and sets no timer.
    host.timers.Advance(1000);
    EXPECT_TRUE(Ran().empty());
    EXPECT_FALSE(scripts.Running());
    EXPECT_FALSE(TimerSet());
    EXPECT_FALSE(engine.CurrentScript());
}

TEST_F(ScriptSequencerTest, EachTickReadsTheFileAnew) {
    Write("grow.txt", "do MouseDown 1,0\ndo MouseDown 2,0\ndo MouseDown 3,0\n");
    StartWithoutLog("grow.txt");
    EXPECT_EQ(Ran(), std::vector<int>{1});
    Write("grow.txt",
          "do MouseDown 1,0\ndo MouseDown 20,0\ndo MouseDown 30,0\ndo MouseDown 40,0\n");
    EXPECT_EQ(NextTick(), std::vector<int>{20});
    EXPECT_EQ(NextTick(), std::vector<int>{30});
    Write("grow.txt", "do MouseDown 1,0\n");
    EXPECT_TRUE(NextTick().empty());
    EXPECT_FALSE(scripts.Running());
}

TEST_F(ScriptSequencerTest, OnlyWholeLinesWithinTheFirst80000BytesRun) {
    // A first line padded with blanks (which the interpreter trims) puts the third line where
    // the limit falls.
    struct Case {
        const char* what;
        std::size_t thirdLineStart;  // the byte where "do MouseDown 333,0" begins
        std::string after;           // what follows the third line
        std::vector<int> ran;
    };
    const std::string third = "do MouseDown 333,0";
    const std::size_t limit = ScriptSequencer::kMaxScriptBytes;
    const Case cases[] = {
        {"the limit cuts the third line", limit - 5, "\ndo MouseDown 4,0\n", {1, 2}},
        {"the third line ends at the limit",
         limit - third.size(),
         "\ndo MouseDown 4,0\n",
         {1, 2, 333}},
        {"the file ends at the limit", limit - third.size(), "", {1, 2, 333}},
        {"the limit cuts the line end pair",
         limit - third.size() - 1,
         "\r\ndo MouseDown 4,0",
         {1, 2, 333}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string second = "\ndo MouseDown 2,0\n";
        std::string text = "do MouseDown 1,0";
        text.append(c.thirdLineStart - text.size() - second.size(), ' ');
        text += second + third + c.after;
        Write("big.txt", text);
        StartWithoutLog("big.txt");
        std::vector<int> ran = Ran();
        while (host.timers.FireNext()) {
            const std::vector<int> more = Ran();
            ran.insert(ran.end(), more.begin(), more.end());
        }
        EXPECT_EQ(ran, c.ran);
        EXPECT_FALSE(scripts.Running());
    }
}

TEST_F(ScriptSequencerTest, GoingToLineZeroOrResettingLoops) {
    for (const char* back : {"do SeqGoToLine 0", "do SeqReset", "do SeqGoToLine -4"}) {
        SCOPED_TRACE(back);
        Write("loop.txt", std::string("do MouseDown 1,0\ndo MouseDown 2,0\n") + back + "\n");
        StartWithoutLog("loop.txt");
        std::vector<int> ran = Ran();
        for (int tick = 0; tick < 6; ++tick) {
            const std::vector<int> more = NextTick();
            ran.insert(ran.end(), more.begin(), more.end());
        }
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 1, 2, 1}));
        scripts.StopAll();
    }
    // "SeqGoToLine 2" makes the next tick run line 3.
    Write("skip.txt", "do SeqGoToLine 2\ndo MouseDown 2,0\ndo MouseDown 3,0\n");
    StartWithoutLog("skip.txt");
    EXPECT_EQ(NextTick(), std::vector<int>{3});
}

TEST_F(ScriptSequencerTest, StoppingANestedScriptLetsTheOuterOneGoOn) {
    Write("outer.txt", "do MouseDown 1,0\ndo SeqStart inner.txt\ndo MouseDown 3,0\n");
    Write("inner.txt", "do MouseDown 2,0\ndo SeqStop\ndo MouseDown 99,0\n");
    StartWithoutLog("outer.txt");
    EXPECT_EQ(Ran(), std::vector<int>{1});
    // The nested start runs nothing in the tick that started it.
    EXPECT_TRUE(NextTick().empty());
    EXPECT_EQ(scripts.Depth(), 1);
    EXPECT_EQ(scripts.CurrentLine(), 0u);
    EXPECT_EQ(NextTick(), std::vector<int>{2});
    EXPECT_EQ(engine.CurrentScript()->name, "\\Scripts\\inner.txt");
    EXPECT_TRUE(NextTick().empty());  // "SeqStop"
    EXPECT_EQ(scripts.Depth(), 0);
    EXPECT_EQ(NextTick(), std::vector<int>{3});
    EXPECT_TRUE(NextTick().empty());
    EXPECT_FALSE(scripts.Running());
    EXPECT_FALSE(TimerSet());
}

TEST_F(ScriptSequencerTest, SevenScriptsNestAndTheEighthIsRefused) {
    // Each script's first line starts the same script again, nested.
    Write("deep.txt", "do SeqStart deep.txt\ndo MouseDown 9,0\n");
    StartWithoutLog("deep.txt");
    int deepest = 0;
    std::vector<int> ran;
    while (host.timers.FireNext()) {
        deepest = std::max(deepest, scripts.Depth());
        const std::vector<int> more = Ran();
        ran.insert(ran.end(), more.begin(), more.end());
    }
    EXPECT_EQ(deepest, ScriptSequencer::kMaxFrames - 1);
    // The eighth start was refused; all seven went on to their second line.
    EXPECT_EQ(ran, std::vector<int>(7, 9));
    EXPECT_FALSE(scripts.Running());

    Write("long.txt", "do MouseDown 1,0\ndo MouseDown 2,0\n");
    for (int i = 0; i < ScriptSequencer::kMaxFrames; ++i) {
        EXPECT_EQ(scripts.Start("long.txt"), 0);
    }
    EXPECT_EQ(scripts.Start("long.txt"), -1);
    EXPECT_EQ(scripts.Depth(), ScriptSequencer::kMaxFrames - 1);
    EXPECT_EQ(scripts.CurrentLine(), 1u);
    // StopAll ends every script and sets no timer.
    scripts.StopAll();
    EXPECT_EQ(scripts.Depth(), 0);
    EXPECT_FALSE(scripts.Running());
    EXPECT_FALSE(TimerSet());
}

TEST_F(ScriptSequencerTest, AScriptThatCannotBeReadStopsEveryScriptWithOneMessage) {
    struct Case {
        const char* what;
        std::string scriptDir;
        std::string name;
    };
    // A path of 263 characters; cut to the longest path it would name the file "abcdefghi".
    const std::string folder = std::string(240, 'd');
    host.root.WriteFile("Scripts/" + folder + "/abcdefghi", "do MouseDown 5,0\n");
    const Case cases[] = {
        {"missing", "\\Scripts\\", "missing.txt"},
        {"path too long", "\\Scripts\\" + folder + "\\", "abcdefghi.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("outer.txt", "do MouseDown 1,0\ndo SeqStart " + c.name + "\ndo MouseDown 2,0\n");
        StartWithoutLog("outer.txt");
        EXPECT_EQ(Ran(), std::vector<int>{1});
        engine.Main().scriptDir = c.scriptDir;
        host.boxes.Clear();
        EXPECT_TRUE(NextTick().empty());
        EXPECT_TRUE(NextTick().empty());
        // A reported error shows at most 223 characters of its text.
        const std::string message = "Cannot open file: '" + c.scriptDir + c.name + "' ";
        EXPECT_EQ(host.boxes.Texts(),
                  std::vector<std::string>{message.substr(0, kMaxTextWithDetail)});
        ASSERT_EQ(host.boxes.Boxes().size(), 1u);
        EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Unable to Open File");
        EXPECT_FALSE(scripts.Running());
        EXPECT_EQ(scripts.Depth(), 0);
        EXPECT_FALSE(TimerSet());
        engine.Main().scriptDir = "\\Scripts\\";
    }
}

TEST_F(ScriptSequencerTest, TheIntervalAppliesFromTheNextTimerSet) {
    Write("timer.txt", "do MouseDown 1,0\ndo MouseDown 2,0\ndo MouseDown 3,0\n");
    StartWithoutLog("timer.txt");
    EXPECT_EQ(Ran(), std::vector<int>{1});
    engine.Interpreter().Execute("do SeqTimer 200");
    EXPECT_EQ(host.timers.DueIn(ScriptSequencer::kTimerId), 1000u);  // the tick already set
    host.timers.Advance(1000);
    EXPECT_EQ(Ran(), std::vector<int>{2});
    EXPECT_EQ(host.timers.DueIn(ScriptSequencer::kTimerId), 200u);

    struct Case {
        const char* argument;
        std::uint32_t interval;
    };
    // No number, 0 or less gives the timer's minimum, not a timer of 0 ms.
    const Case cases[] = {{"250", 250}, {"0", 10}, {"abc", 10}, {"-5", 10}, {"3", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        scripts.SetInterval(1000);
        engine.Interpreter().Execute(std::string("do SeqTimer ") + c.argument);
        EXPECT_EQ(scripts.Interval(), c.interval);
    }
}

TEST_F(ScriptSequencerTest, ATickDoesNothingWhileATickRuns) {
    Write("busy.txt", "do MouseDown 1,0\ndo MouseDown 2,0\ndo MouseDown 3,0\n");
    // A refresh sent (not posted) while the line starts runs the view's handler at once; a
    // tick from there must neither move the line on nor run one.
    std::vector<std::uint32_t> linesSeen;
    host.view.SetSendHandler([&](std::uint16_t) {
        scripts.Tick();
        linesSeen.push_back(scripts.CurrentLine());
    });
    engine.SetSearchStepping(true);
    StartWithoutLog("busy.txt");
    EXPECT_EQ(Ran(), std::vector<int>{1});
    EXPECT_EQ(NextTick(), std::vector<int>{2});
    EXPECT_EQ(linesSeen, (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(scripts.CurrentLine(), 2u);
    EXPECT_TRUE(TimerSet());
    engine.SetSearchStepping(false);
    EXPECT_EQ(NextTick(), std::vector<int>{3});
}

TEST_F(ScriptSequencerTest, TheLoggingQuestionsComeOnceAtTheOutermostStart) {
    Write("outer.txt", "do SeqStart inner.txt\ndo MouseDown 1,0\n");
    Write("inner.txt", "find nothing here\n");
    host.boxes.Answer(Answer::kOk);
    host.boxes.Answer(Answer::kOk);
    scripts.Start("outer.txt");
    EXPECT_EQ(host.boxes.Texts(),
              (std::vector<std::string>{std::string(ScriptSequencer::kLogQuestion),
                                        std::string(ScriptSequencer::kLogOnlyQuestion)}));
    EXPECT_TRUE(scripts.LoggingStarted());
    EXPECT_TRUE(MessageLog::LogOnly());
    host.boxes.Clear();
    while (host.timers.FireNext()) {
    }
    // The nested start asked nothing, and log-only mode kept the inner script's message off
    // the screen; it went to the log with the script and line that raised it.
    EXPECT_TRUE(host.boxes.Boxes().empty());
    const std::string log = host.root.ReadFile("My Documents/Bible/MessageLog.txt");
    EXPECT_NE(log.find("Current Script:  \\Scripts\\inner.txt  Line 1\nUnable to open file"),
              std::string::npos)
        << log;
    // The outermost end leaves log-only mode and keeps logging on.
    EXPECT_FALSE(MessageLog::LogOnly());
    EXPECT_TRUE(MessageLog::LoggingOn());

    // Declining the log asks only the first question.
    MessageLog::Reset();
    host.boxes.Answer(Answer::kCancel);
    scripts.Start("outer.txt");
    EXPECT_EQ(host.boxes.Texts(),
              std::vector<std::string>{std::string(ScriptSequencer::kLogQuestion)});
    EXPECT_FALSE(scripts.LoggingStarted());
    EXPECT_FALSE(MessageLog::IsOpen());
}

TEST_F(ScriptSequencerTest, TheSequencerGoneLeavesNoTimer) {
    Write("a.txt", "do MouseDown 1,0\ndo MouseDown 2,0\n");
    host.boxes.Answer(Answer::kOk);
    host.boxes.Answer(Answer::kCancel);
    {
        ScriptSequencer own(engine, host.timers);
        own.Start("a.txt");
        EXPECT_TRUE(MessageLog::IsOpen());
    }
    // The log its start opened is closed with it.
    EXPECT_FALSE(MessageLog::IsOpen());
    EXPECT_FALSE(host.timers.FireNext());
}

// ---- The self-test driver ----------------------------------------------------------------

// Counts the steps the sequencer asks of the driver.
class CountingSelfTest final : public SelfTestRunner {
public:
    explicit CountingSelfTest(SelfTestDriver& driver) : driver_(driver) {}
    int Start(std::string_view name) override { return driver_.Start(name); }
    bool Step(std::uint32_t line) override {
        steps.push_back(line);
        return driver_.Step(line);
    }
    std::vector<std::uint32_t> steps;

private:
    SelfTestDriver& driver_;
};

class SelfTestDriverTest : public ScriptSequencerTest {
protected:
    void SetUp() override {
        ScriptSequencerTest::SetUp();
        platform::SetStringTable(&ProgramStringTable());
        engine.SetSelfTestRunner(&counting);
    }
    void TearDown() override { platform::SetStringTable(nullptr); }

    SelfTestDriver& driver = *host.selfTest;
    CountingSelfTest counting{driver};
};

TEST_F(SelfTestDriverTest, TestNamesStartTheirRunsWithoutRegardToCase) {
    struct Case {
        const char* name;
        SelfTestDriver::Mode mode;
        SelfTestDriver::Mode next;
    };
    const Case cases[] = {
        {"testbooks", SelfTestDriver::kBooks, SelfTestDriver::kBooks},
        {"TestChapters", SelfTestDriver::kChapters, SelfTestDriver::kChapters},
        {"TESTVERSES", SelfTestDriver::kVerses, SelfTestDriver::kVerses},
        {"TestScrollVersesForward", SelfTestDriver::kScrollVersesForward,
         SelfTestDriver::kScrollVersesForward},
        {"TestScrollVersesBackward", SelfTestDriver::kScrollVersesBackward,
         SelfTestDriver::kScrollVersesBackward},
        {"PerformAllTests", SelfTestDriver::kAllTests, SelfTestDriver::kBooks},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        counting.steps.clear();
        host.boxes.Clear();
        host.boxes.Answer(Answer::kCancel);
        scripts.SetInterval(1000);
        engine.Interpreter().Execute(std::string("test ") + c.name);
        EXPECT_EQ(driver.RunningMode(), c.mode);
        EXPECT_EQ(driver.NextMode(), c.next);
        // With no script running, the run asks the logging question and takes its first step
        // at once, which ends it.
        EXPECT_EQ(host.boxes.Texts(),
                  std::vector<std::string>{std::string(ScriptSequencer::kLogQuestion)});
        EXPECT_EQ(counting.steps, std::vector<std::uint32_t>{1});
        EXPECT_FALSE(scripts.Running());
        // The test interval stays until a "SeqTimer" line sets another.
        EXPECT_EQ(scripts.Interval(), 10u);
    }
}

TEST_F(SelfTestDriverTest, AnUnknownNameShowsInvalidTestNumber) {
    engine.Interpreter().Execute("test xyz");
    EXPECT_EQ(host.boxes.Texts(), std::vector<std::string>{"Invalid test number."});
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"xyz");
    EXPECT_EQ(driver.RunningMode(), SelfTestDriver::kNoTest);
    EXPECT_FALSE(scripts.Running());
    EXPECT_TRUE(counting.steps.empty());
}

TEST_F(SelfTestDriverTest, AScriptGoesOnAfterTheTestItRan) {
    Write("tests.txt", "do MouseDown 1,0\ntest TestVerses\ndo MouseDown 3,0\n");
    StartWithoutLog("tests.txt");
    EXPECT_EQ(Ran(), std::vector<int>{1});
    // The test's frame is nested; its first step comes one tick after the line.
    EXPECT_TRUE(NextTick().empty());
    EXPECT_EQ(scripts.Depth(), 1);
    EXPECT_TRUE(scripts.InTestMode());
    EXPECT_TRUE(counting.steps.empty());
    EXPECT_EQ(host.timers.DueIn(ScriptSequencer::kTimerId), 10u);
    EXPECT_TRUE(NextTick().empty());
    EXPECT_EQ(counting.steps, std::vector<std::uint32_t>{1});
    EXPECT_EQ(scripts.Depth(), 0);
    EXPECT_FALSE(scripts.InTestMode());
    // The script that ran the test line goes on with its next line.
    EXPECT_EQ(NextTick(), std::vector<int>{3});
    EXPECT_EQ(counting.steps.size(), 1u);
}

TEST_F(SelfTestDriverTest, NoTestStartsWhenSevenScriptsRun) {
    Write("long.txt", "do MouseDown 1,0\ndo MouseDown 2,0\n");
    for (int i = 0; i < ScriptSequencer::kMaxFrames; ++i) {
        scripts.Start("long.txt");
    }
    EXPECT_EQ(driver.Start("TestBooks"), 0);
    EXPECT_EQ(driver.RunningMode(), SelfTestDriver::kNoTest);
    EXPECT_FALSE(scripts.InTestMode());
}

TEST_F(SelfTestDriverTest, MouseActionPostsDownMoveMoveUp) {
    engine.Interpreter().Execute("do MouseAction 10,20,30,40");
    using Kind = platform::ViewMessage::Kind;
    EXPECT_EQ(host.view.PumpMessages(),
              (std::vector<platform::ViewMessage>{{Kind::kPenDown, 0, 10, 20},
                                                  {Kind::kPenMove, 0, 10, 20},
                                                  {Kind::kPenMove, 0, 30, 40},
                                                  {Kind::kPenUp, 0, 30, 40}}));
}

}  // namespace
}  // namespace kel
