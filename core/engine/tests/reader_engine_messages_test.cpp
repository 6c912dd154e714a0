/*
 * Checks how the engine reports messages and how it puts off work through its view. Reports go to
 * a log, a message box or both, depending on their code and on the log-only mode, and a guard
 * stops a second box from opening over the first. Refreshes, command lines and tapped links are
 * posted and handled when the host pumps its queue, so most tests call Start, drain the queue and
 * then look at what a single call added.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "store/message_log.h"

namespace kel {
namespace {

class EngineMessagesTest : public ::testing::Test {
protected:
    // Has to run before any check on Log(), which reads back the file opened here; 0 means the log
    // was opened.
    void OpenLog() { ASSERT_EQ(MessageLog::Open("\\MessageLog.txt"), 0); }
    std::string Log() { return host.root.ReadFile("MessageLog.txt"); }

    HeadlessHost host;
    // Bound to the host's engine, so it must stay declared after host: members are initialised in
    // the order of their declaration.
    ReaderEngine& engine = *host.engine;
};

// Code 101 is dropped before logging, 99 reaches the log but no box, and 0 is shown. The result is
// 0 in all three cases, so it does not tell them apart.
TEST_F(EngineMessagesTest, Code101IsIgnoredAndCode99OnlyLogged) {
    OpenLog();
    EXPECT_EQ(engine.ShowMessage(101, "ignored text", "Caption"), 0);
    EXPECT_EQ(engine.ShowMessage(99, "logged text", "Caption"), 0);
    EXPECT_TRUE(host.boxes.Boxes().empty());
    EXPECT_EQ(Log().find("ignored text"), std::string::npos);
    EXPECT_NE(Log().find("logged text"), std::string::npos);
    EXPECT_EQ(engine.ShowMessage(0, "shown text", "Caption"), 0);
    EXPECT_EQ(host.boxes.Texts(), std::vector<std::string>{"shown text"});
}

TEST_F(EngineMessagesTest, InLogOnlyModeOnlyThePlainBoxesShow) {
    OpenLog();
    MessageLog::SetLogOnly(true);
    engine.ShowMessage(0, "one", "C");
    engine.ShowDetailedMessage(101, "two", " detail", "C");
    EXPECT_TRUE(host.boxes.Boxes().empty());
    EXPECT_NE(Log().find("two"), std::string::npos);  // the detailed report does not ignore 101
    engine.ShowMessageBox("plain", "C");
    engine.ShowNotice(u"notice");
    // The plain box and the notice pass by the log-only mode, and the plain text is not logged
    // either.
    EXPECT_EQ(host.boxes.Texts(), (std::vector<std::string>{"plain", "notice"}));
    EXPECT_EQ(host.boxes.Boxes()[1].caption, u"Amen...");
    EXPECT_EQ(Log().find("plain"), std::string::npos);
}

TEST_F(EngineMessagesTest, TheDetailFollowsTheTextInOneBox) {
    // The two parts are joined as they are; the space between them belongs to the first.
    engine.ShowDetailedMessage(0, "Text ", "and detail", "C");
    EXPECT_EQ(host.boxes.Texts(), std::vector<std::string>{"Text and detail"});
}

// A host whose box raises a report of its own while it is open, as a paint or a timer under
// the box's message loop does.
class ReentrantBoxHost final : public platform::MessageBoxHost {
public:
    // From here on boxes come to this object instead of host.boxes, until the destructor takes it
    // out again.
    explicit ReentrantBoxHost(ReaderEngine& engine) : engine_(engine) {
        platform::SetMessageBoxHost(this);
    }
    ~ReentrantBoxHost() override { platform::SetMessageBoxHost(nullptr); }
    platform::MessageBoxAnswer Show(std::u16string_view, std::u16string_view,
                                    platform::MessageBoxButtons) override {
        ++shown;
        inner = engine_.ShowMessage(0, "raised while open", "Inner");
        return platform::MessageBoxAnswer::kOk;
    }
    int shown = 0;
    int inner = -1;

private:
    ReaderEngine& engine_;
};

TEST_F(EngineMessagesTest, AReportWhileABoxIsOpenShowsNothingButIsLogged) {
    OpenLog();
    ReentrantBoxHost boxes(engine);
    EXPECT_EQ(engine.ShowMessage(0, "outer", "Outer"), 0);
    EXPECT_EQ(boxes.shown, 1);
    // The inner report returns 1 where a shown one returns 0. Show itself raises a report, so
    // without the guard each box would open another without end.
    EXPECT_EQ(boxes.inner, 1);
    EXPECT_NE(Log().find("raised while open"), std::string::npos);
    // The guard is down again afterwards.
    boxes.inner = -1;
    EXPECT_EQ(engine.ShowMessage(0, "again", "Outer"), 0);
    EXPECT_EQ(boxes.shown, 2);
}

TEST_F(EngineMessagesTest, RefreshesArePostedOnlyOnceThePanesAreOpen) {
    engine.PostRefresh();
    engine.PostRefreshIfReady();
    ASSERT_TRUE(host.Start());
    // A single command in the queue shows that the two calls made before Start left nothing
    // behind.
    EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{ReaderEngine::kRefreshViewCommand});

    engine.SetRefreshSuppressed(true);
    engine.PostRefresh();
    EXPECT_TRUE(host.Pump().empty());
    engine.PostRefreshIfReady();  // does not look at suppression
    EXPECT_EQ(host.Pump(), std::vector<std::uint16_t>{ReaderEngine::kRefreshViewCommand});
    engine.SetRefreshSuppressed(false);

    // During a Search Next step the refresh is handled before PostRefresh returns.
    int handled = 0;
    // The handler sees commands that are sent, not posted, so a count of 1 with an empty queue
    // proves that the refresh was handled inside the call.
    host.view.SetSendHandler([&](std::uint16_t command) {
        handled += command == ReaderEngine::kRefreshViewCommand ? 1 : 0;
    });
    engine.SetSearchStepping(true);
    engine.PostRefresh();
    EXPECT_EQ(handled, 1);
    EXPECT_TRUE(host.Pump().empty());
}

TEST_F(EngineMessagesTest, OnlyTheFirstOfTwoDeferredLinesRuns) {
    ASSERT_TRUE(host.Start());
    host.Pump();
    CommandInterpreter& interpreter = engine.Interpreter();
    interpreter.DeferCommand("show Help", CommandSource::ModuleText("Links"));
    interpreter.DeferCommand("show AboutScreen", CommandSource::ModuleText("Links"));
    // PumpMessages takes the posted message without running the line, which is why the line is
    // still pending. One message for two calls shows that the second line was turned away.
    EXPECT_EQ(host.view.PumpMessages().size(), 1u);
    EXPECT_TRUE(interpreter.Pending());
    interpreter.RunDeferredCommand();
    EXPECT_FALSE(interpreter.Pending());
    EXPECT_EQ(host.view.Pump(), std::vector<std::uint16_t>{57670});
    interpreter.RunDeferredCommand();  // nothing pending
    EXPECT_TRUE(host.view.Pump().empty());

    // The pending line keeps 199 characters.
    interpreter.DeferCommand(std::string(300, 'x'), {});
    EXPECT_EQ(interpreter.PendingLine().size(), 199u);
}

// Start is not called, so there is no view to take either command.
TEST_F(EngineMessagesTest, CommandsPostedWithoutAViewAreLost) {
    engine.PostViewCommand(2027);
    engine.SendViewCommand(7808);
    EXPECT_TRUE(host.view.Pump().empty());
    EXPECT_TRUE(host.view.Sent().empty());
}

TEST_F(EngineMessagesTest, ATappedLinkIsQueuedAndOnlyTheLastOneWaits) {
    ASSERT_TRUE(host.Start());
    host.Pump();
    LinkRequest first;
    first.target.SetVerse(43, 3, 16);
    first.pane = 0;
    LinkRequest second;
    second.target.SetDictionaryWord("grace");
    second.pane = 1;
    second.flag = 7;

    TextViewHost& views = engine;
    EXPECT_EQ(views.OnLinkTapped(first, 1), 0);
    // The second argument is kept apart from the request's own flag: QueuedLinkFlag gives the 0
    // passed here, while the request still carries its 7.
    EXPECT_EQ(views.OnLinkTapped(second, 0), 0);
    // Each tap posts the follow-link command; the queued request is the last one, whole.
    EXPECT_EQ(host.Pump(), (std::vector<std::uint16_t>{ReaderEngine::kFollowLinkCommand,
                                                       ReaderEngine::kFollowLinkCommand}));
    EXPECT_TRUE(engine.QueuedLink().target.IsEqual(second.target));
    EXPECT_EQ(engine.QueuedLink().pane, 1);
    EXPECT_EQ(engine.QueuedLink().flag, 7u);
    EXPECT_EQ(engine.QueuedLinkFlag(), 0u);
    // The engine keeps the request: the view's own record stays empty.
    EXPECT_TRUE(views.RecordedLinks().empty());
}

TEST_F(EngineMessagesTest, APageCommandRunsRestrictedAndAUserOneWhole) {
    ASSERT_TRUE(host.Start());
    host.Pump();
    TextViewHost& views = engine;
    views.DeferCommand("do save", CommandOrigin::kModuleText);
    host.Pump();
    // Start-up writes no settings file, so its absence shows that the save was refused; the same
    // line from the user then creates it.
    EXPECT_FALSE(std::filesystem::exists(host.root.HostPath("Kelvor+.ini")));
    views.DeferCommand("do save", CommandOrigin::kUser);
    host.Pump();
    EXPECT_TRUE(std::filesystem::exists(host.root.HostPath("Kelvor+.ini")));
}

}  // namespace
}  // namespace kel
