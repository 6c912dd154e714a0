/*
 * Checks how the engine follows a tapped link, from the queued request through the posted command
 * to the handling of its kind, and how it chooses the pane a link opens in. The link tests share a
 * headless engine and go through Follow, which queues a request, drains the posted commands and
 * then follows it. There a result of 0 means the link was acted on and 1 that it was refused or
 * ignored. Pen input, verse locks and the key and word helpers are checked beside them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "core/engine/tests/engine_fixture.h"
#include "platform/testing/recording_address_opener.h"
#include "platform/testing/recording_process_launcher.h"

namespace kel {
namespace {

class LinkTest : public EngineFixture {
protected:
    ReaderEngine& Engine() { return engine; }
    // Runs the follow-link command the queued link posted, as the view does.
    int Follow(const LinkRequest& request) {
        Engine().QueueLink(request, 0);
        // Draining ahead of FollowLink leaves whatever the followed link posts for the test's own
        // Pump, which the command-link test depends on.
        const std::vector<std::uint16_t> posted = host.Pump();
        EXPECT_NE(std::find(posted.begin(), posted.end(), ReaderEngine::kFollowLinkCommand),
                  posted.end());
        return Engine().FollowLink();
    }
};

TEST(LinkTargetPane, TheTargetPaneFollowsTheLinkTargetValueAndAutoOpenWindows) {
    struct Case {
        const char* name;
        int visible;
        bool autoOpen;
        std::uint16_t refTarget;
        int source;
        std::int32_t sourceKind;
        int target;
        int visibleAfter;
        bool added;
    };
    // A link target of 0 means the next pane and 1 means none; 3 and 5 name windows 2 and 4, whose
    // pane index is the value less 2. With two panes visible, value 5 asks for index 3: auto-open
    // raises the count from 2 to 4, while without it the answer is -1 and the count stays 2. The
    // next pane wraps to index 0 after the sixth pane, or after the last visible one when none may
    // be opened.
    const Case cases[] = {
        {"next pane opened", 1, true, 0, 0, kPaneVerseText, 1, 2, true},
        {"one pane, no opening", 1, false, 0, 0, kPaneVerseText, -1, 1, false},
        {"next of the last visible is pane 1", 2, false, 0, 1, kPaneVerseText, 0, 2, false},
        {"next of the last visible opened", 2, true, 0, 1, kPaneVerseText, 2, 3, true},
        {"next of pane 6 is pane 1", 6, true, 0, 5, kPaneVerseText, 0, 6, false},
        {"a reference pane is its own target", 2, true, 0, 1, kPaneReferenceEntry, 1, 2, false},
        {"none", 3, true, 1, 0, kPaneVerseText, -1, 3, false},
        {"window 2, visible", 2, false, 3, 0, kPaneVerseText, 1, 2, false},
        {"window 4, opened", 2, true, 5, 0, kPaneVerseText, 3, 4, true},
        {"window 4, not opened", 2, false, 5, 0, kPaneVerseText, -1, 2, false},
        {"values past the table are the next pane", 3, false, 9, 0, kPaneVerseText, 1, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new host, because an opened pane raises the visible count, and that
        // count is taken from settings loaded before Start.
        HeadlessHost one;
        one.root.WriteFile("Kelvor+.ini", "DeskTop  CurrentVisibleWindows " +
                                              std::to_string(c.visible) + "\r\n");
        one.engine->Interpreter().LoadSettingsFile();
        ASSERT_TRUE(one.Start());
        ReaderEngine& reader = *one.engine;
        reader.Options().autoOpenWindows = c.autoOpen ? 1 : 0;
        reader.SetRefTargetWin(c.source, c.refTarget);
        reader.Slot(c.source).kind = c.sourceKind;
        bool added = false;
        EXPECT_EQ(reader.ChooseLinkTargetPane(c.source, &added), c.target);
        EXPECT_EQ(reader.VisiblePaneCount(), c.visibleAfter);
        EXPECT_EQ(added, c.added);
    }
}

// The valid indexes are 0 to 5. Writes to 6 and -1 are dropped without an error, and reading 6
// gives 0. The bool picks one of two independent locks of a pane.
TEST_F(LinkTest, VerseLocksAndLinkTargetsOfPanesOutsideTheSixAreZeroAndNotKept) {
    Start(1);
    EXPECT_EQ(Engine().GetVerseLock(0, true), 1);
    EXPECT_EQ(Engine().GetVerseLock(1, false), 1);
    EXPECT_EQ(Engine().GetVerseLock(2, true), 0);
    Engine().SetVerseLock(6, true, 1);
    Engine().SetRefTargetWin(6, 4);
    Engine().SetRefTargetWin(-1, 4);
    EXPECT_EQ(Engine().GetVerseLock(6, true), 0);
    EXPECT_EQ(Engine().GetRefTargetWin(6), 0);
    Engine().SetVerseLock(3, false, 1);
    Engine().SetRefTargetWin(3, 7);
    EXPECT_EQ(Engine().GetVerseLock(3, false), 1);
    EXPECT_EQ(Engine().GetVerseLock(3, true), 0);
    EXPECT_EQ(Engine().GetRefTargetWin(3), 7);
}

// Both numbers are padded to two digits, so 3 and 7 give 0307. The fourth argument matters only
// when the third is true: it then picks the suffix, a for false and p for true.
TEST(LinkNames, DateEntryKeys) {
    EXPECT_EQ(ReaderEngine::DateEntryKey(12, 1, false, false), "date_1201");
    EXPECT_EQ(ReaderEngine::DateEntryKey(12, 1, false, true), "date_1201");
    EXPECT_EQ(ReaderEngine::DateEntryKey(3, 7, true, false), "date_0307a");
    EXPECT_EQ(ReaderEngine::DateEntryKey(12, 1, true, true), "date_1201p");
}

// Only the two ends are trimmed, so the apostrophe inside don't stays. The byte E9 does not count
// as a letter, which leaves just the t of the last case.
TEST(LinkNames, TheWordOfAWordMenuIsTrimmedToLettersAndDigits) {
    struct Case {
        std::string_view text;
        std::string_view word;
    };
    const Case cases[] = {
        {"(light),", "light"},     {"[Jesus]", "Jesus"},   {"  G3056 ", "G3056"},
        {"\"don't\"", "don't"},    {"--", ""},             {"", ""},
        {"\xE9t\xE9,", "t"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReaderEngine::TrimToWord(c.text), c.word) << c.text;
    }
}

TEST_F(LinkTest, AnAddressIsOpenedOnlyWhenItIsWebOrMail) {
    Start(1);
    platform::RecordingAddressOpener opener;
    LinkRequest request;
    request.pane = 0;
    request.target.SetUrl("https://example.org/page?a=1");
    EXPECT_EQ(Follow(request), 0);
    // The last address starts like a web address and is refused too, so such a start is not enough
    // to reach the opener.
    for (const char* hostile : {"file:///etc/passwd", "\\Windows\\cmd.exe", "javascript:x()",
                                "http://example.org/ --x"}) {
        request.target.SetUrl(hostile);
        EXPECT_EQ(Follow(request), 1) << hostile;
    }
    EXPECT_EQ(opener.opened, std::vector<std::string>{"https://example.org/page?a=1"});
    ASSERT_EQ(host.boxes.Boxes().size(), 4u);
    EXPECT_NE(host.boxes.Texts()[0].find("[e0061]"), std::string::npos);
    EXPECT_NE(host.boxes.Texts()[0].find("file:///etc/passwd"), std::string::npos);
}

TEST_F(LinkTest, ACommandLinkRunsLaterInTheRestrictedModeOfModuleText) {
    Start(1);
    platform::RecordingProcessLauncher launcher;
    LinkRequest request;
    request.pane = 0;
    request.target.SetText("do run \\Windows\\cmd.exe x");
    request.target.SetKind(kLinkCommand, false);
    EXPECT_EQ(Follow(request), 0);
    // Following the link only stores the line as pending; it runs in the next Pump, after
    // FollowLink has returned.
    EXPECT_EQ(Engine().Interpreter().PendingLine(), "do run \\Windows\\cmd.exe x");
    host.Pump();
    EXPECT_FALSE(Engine().Interpreter().Pending());
    EXPECT_TRUE(launcher.starts.empty());

    // The same line from the user's own files runs.
    Engine().Interpreter().Execute("do run \\Windows\\cmd.exe x");
    // This start shows that the launcher does record the line when it may run, so the empty list
    // above is the work of the restricted mode.
    EXPECT_EQ(launcher.starts.size(), 1u);
}

TEST_F(LinkTest, KindsWithoutAHandlerAreIgnored) {
    Start(1);
    for (const std::int32_t kind : {5, 6, 7, 12, 19, 26, 31}) {
        LinkRequest request;
        request.pane = 0;
        request.target.SetKind(kind);
        EXPECT_EQ(Follow(request), 1) << kind;
    }
    EXPECT_TRUE(host.boxes.Boxes().empty());
}

TEST_F(LinkTest, TapAndHoldLeavesItsGesture) {
    Start(1);
    EXPECT_EQ(Engine().Gesture(), 0);
    Engine().HandleTapAndHold(10, 10, 11, 11);
    EXPECT_EQ(Engine().Gesture(), ReaderEngine::kTapAndHoldGesture);
}

TEST_F(LinkTest, PenEventsReachNothingWhileBlockedAndOneIsSkippedWhenAsked) {
    EXPECT_EQ(Engine().HandlePen(ReaderEngine::kPenDown, 5, 5), 0);  // before start-up
    Start(1);
    Engine().SetPenInputBlocked(true);
    EXPECT_EQ(Engine().HandlePen(ReaderEngine::kPenDown, 5, 5), 0);
    Engine().SetPenInputBlocked(false);
    // The block is lifted first, or it would cause the 0 and hide the skip. The pen-down below
    // uses the skip up, so message 7 is refused on its own account.
    Engine().SkipNextPenEvent();
    EXPECT_EQ(Engine().HandlePen(ReaderEngine::kPenDown, 5, 5), 0);
    EXPECT_EQ(Engine().HandlePen(7, 5, 5), 0);  // not a pen message
}

TEST_F(LinkTest, EveryPaneLayoutHasTheTappedLinkLinesMarkedAgain) {
    Engine().ClearSkipLinkMarks();  // no panes yet: nothing to clear
    Start(2);
    std::vector<int> before;
    for (const auto& pane : host.panes.container->panes) {
        // Start-up may have cleared marks already, so the check is against these counts and not
        // against fixed numbers.
        before.push_back(pane->skipLinkMarkClears);
    }
    Engine().LayoutPanes(false);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(host.panes.container->panes[i]->skipLinkMarkClears, before[i] + 1);
    }
}

TEST_F(LinkTest, ADictionaryLinkFromAPaneWithoutADocumentIsReportedNotFollowed) {
    Start(2);
    LinkRequest word;
    word.pane = 0;
    // The semicolon parts the word from the dictionary to look it up in; the box below shows only
    // the dictionary part.
    word.target.SetDictionaryWord("Boaz;Names");
    EXPECT_EQ(Follow(word), 1);
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "Names");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u" ! pBibleDB_CurrentWindow: ");
    // A Strong's word always names the Strong's dictionary.
    LinkRequest strongs;
    strongs.pane = 0;
    strongs.target.SetStrongsWord("G3056");
    EXPECT_EQ(Follow(strongs), 1);
    ASSERT_EQ(host.boxes.Boxes().size(), 2u);
    EXPECT_EQ(host.boxes.Texts()[1], "Strong's Enhanced Dict");
}

TEST_F(LinkTest, APenDownStopsAutoScrollingAndThePenUpForgetsThatItDid) {
    Start(1);
    Pane(0).autoScrolling = true;
    Engine().HandlePen(ReaderEngine::kPenDown, 5, 5);
    EXPECT_FALSE(Pane(0).autoScrolling);
    EXPECT_TRUE(Engine().AutoScrollStoppedByPen());
    Engine().HandlePen(ReaderEngine::kPenUp, 5, 5);
    EXPECT_FALSE(Engine().AutoScrollStoppedByPen());
    // Nothing is scrolling by now, so this pen-down must leave the flag false.
    Engine().HandlePen(ReaderEngine::kPenDown, 5, 5);
    EXPECT_FALSE(Engine().AutoScrollStoppedByPen());
}

}  // namespace
}  // namespace kel
