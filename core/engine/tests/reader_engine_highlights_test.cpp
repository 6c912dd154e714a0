// Highlight commands, the clipboard, auto scrolling, the search check and the verse chooser
// requests, through the headless host and its recording clipboard and shell.
#include <gtest/gtest.h>

#include "content/search/ebook_header_record.h"
#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "core/engine/tests/engine_fixture.h"
#include "platform/code_page.h"
#include "store/module_document.h"
#include "tools/module_builder/bible_builder.h"

namespace kel {
namespace {

using platform::RecordingClipboard;

// Tests follow one pattern: Select puts a selection into the recording pane, an engine command
// works on it, and Marks reads back what reached the highlights database. Marks are pairs of a
// start offset and a colour code. A run lasts until the next start, and code 0 ends it, so {4, 3},
// {20, 0} is colour 3 from offset 4 up to 20.
class EngineCommandsTest : public EngineFixture {
protected:
    // Selects Gen 1:1 from offset first to offset last in the current pane.
    void Select(std::uint16_t first, std::uint16_t last) {
        // The engine hands out its own pane type. The cast relies on the headless host filling the
        // slots with RecordingPane objects.
        RecordingPane& pane = *static_cast<RecordingPane*>(engine.CurrentPane());
        pane.hasSelection = true;
        pane.selection.first.SetVerse(1, 1, 1);
        pane.selection.last.SetVerse(1, 1, 1);
        pane.selection.firstOffset = first;
        pane.selection.lastOffset = last;
    }
    // The colour codes of Gen 1:1 in pane 1's highlights database, with their starts.
    std::vector<std::pair<std::uint16_t, std::uint8_t>> Marks() {
        HighlightsDatabase& highlights = engine.PaneHighlights(0);
        // Closing first makes the load below open the database again, so the result shows what was
        // stored and not what an open database still held.
        highlights.Close();
        std::vector<std::pair<std::uint16_t, std::uint8_t>> marks;
        // A verse without marks may come back as null or as an empty list. Both end as an empty
        // vector here, so callers can test Marks().empty() for either.
        if (const HighlightMarks* found = highlights.LoadVerseMarks(0, 1, 1, 1)) {
            for (std::size_t i = 0; i < found->Count(); ++i) {
                marks.emplace_back(found->StartAt(i), found->ColorAt(i));
            }
        }
        return marks;
    }
};

using Marked = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

TEST_F(EngineCommandsTest, AColourCommandMarksItsCodeAndKeepsTheChosenOne) {
    WriteBible("Bible.pdb");
    engine.Slot(0).fileName = "Bible.pdb";
    Start();
    // Code 5 differs from yellow's 3, so the check after the command would notice if a fixed
    // colour overwrote the chosen one.
    engine.Options().highlightColorIndex = 5;
    Select(5, 20);
    const int forgets = Pane(0).pageForgets;
    EXPECT_TRUE(engine.RunHighlightCommand(10114));  // Highlight Yellow
    EXPECT_EQ(engine.Options().highlightColorIndex, 5);
    // The start offset is taken one back.
    EXPECT_EQ(Marks(), (Marked{{4, 3}, {20, 0}}));
    // New marks change how the verse is drawn, so the pane has to drop its prepared page, and
    // exactly once for one command.
    EXPECT_EQ(Pane(0).pageForgets, forgets + 1);

    // The selection command marks with the chosen code; erase takes the marks away.
    Select(30, 40);
    // This command takes its code from highlightColorIndex, so offsets 30 to 40 become {29, 5},
    // {40, 0}. The earlier yellow run stays, and the pairs remain in order of their start.
    EXPECT_TRUE(engine.RunHighlightCommand(ReaderEngine::kHighlightSelectionCommand));
    EXPECT_EQ(Marks(), (Marked{{4, 3}, {20, 0}, {29, 5}, {40, 0}}));
    // The range from 1 to 50 covers both runs. After the erase no pair may remain, not even a
    // leftover one with code 0.
    Select(1, 50);
    EXPECT_TRUE(engine.RunHighlightCommand(10122));
    EXPECT_TRUE(Marks().empty());
    // The colour commands start at 10112 and the erase command is 10122. The numbers just outside,
    // 10123 and 10111, must be declined so that the caller can treat them as something else.
    EXPECT_FALSE(engine.RunHighlightCommand(10123));
    EXPECT_FALSE(engine.RunHighlightCommand(10111));
}

TEST_F(EngineCommandsTest, EveryHighlightCommandHasItsCode) {
    WriteBible("Bible.pdb");
    engine.Slot(0).fileName = "Bible.pdb";
    Start();
    // The first eight commands map to command minus 10111, for example 10119 to 8, with yellow's
    // 10114 left to the test above. The last two break the pattern with 238 and 239.
    const std::pair<std::uint16_t, std::uint8_t> commands[] = {
        {10112, 1}, {10113, 2}, {10115, 4},   {10116, 5},  {10117, 6},
        {10118, 7}, {10119, 8}, {10120, 238}, {10121, 239}};
    for (const auto& [command, code] : commands) {
        SCOPED_TRACE(command);
        // The same range is marked in each round without erasing, so a result of exactly two pairs
        // also shows that a new colour replaces the old one completely.
        Select(1, 10);
        engine.RunHighlightCommand(command);
        EXPECT_EQ(Marks(), (Marked{{0, code}, {10, 0}}));
    }
}

TEST_F(EngineCommandsTest, AHighlightSurvivesARestartOfTheEngine) {
    WriteBible("Bible.pdb");
    engine.Slot(0).fileName = "Bible.pdb";
    Start();
    Select(3, 12);
    engine.HighlightGreen();
    // The assignment below constructs the new engine before it destroys the old one, so the old
    // one is closed first. From there on the test goes through host.engine.
    host.engine->CloseForExit();

    host.engine = std::make_unique<ReaderEngine>();
    host.engine->Init();
    // The slot's file name is not set again. The document that is open after Start can only come
    // from the settings the first engine saved.
    host.engine->Interpreter().LoadSettingsFile();
    ASSERT_TRUE(host.Start());
    ASSERT_NE(host.engine->CurrentDocument(), nullptr);
    HighlightsDatabase& highlights = host.engine->PaneHighlights(0);
    // The selection from 3 to 12 was marked one back from its start, hence a first mark at 2 with
    // green's code 6 and a second one that ends the run.
    const HighlightMarks* marks = highlights.LoadVerseMarks(0, 1, 1, 1);
    ASSERT_NE(marks, nullptr);
    ASSERT_EQ(marks->Count(), 2U);
    EXPECT_EQ(marks->StartAt(0), 2U);
    EXPECT_EQ(marks->ColorAt(0), 6U);
}

TEST_F(EngineCommandsTest, APaneShowsTheHighlightsOfTheDocumentItHasOpen) {
    WriteBible("Marked.pdb");
    WriteBible("Plain.pdb");
    engine.Slot(0).fileName = "Marked.pdb";
    Start();
    Select(3, 12);
    engine.HighlightGreen();
    // This asks the engine by pane and verse, not a particular database, so the answer depends on
    // the document open in pane 0 at the time of the call.
    const auto marksShown = [&] {
        const HighlightMarks* marks = engine.LoadVerseMarks(0, 1, 1, 1);
        return marks != nullptr && !marks->IsEmpty();
    };
    EXPECT_TRUE(marksShown());
    // Another Bible in the pane has none of them; the first one brings them back.
    ASSERT_NE(engine.OpenDocument(0, "Plain.pdb", 0, false), 0);
    EXPECT_FALSE(marksShown());
    ASSERT_NE(engine.OpenDocument(0, "Marked.pdb", 0, false), 0);
    EXPECT_TRUE(marksShown());
}

TEST_F(EngineCommandsTest, HighlightingOutsideAVersePaneSaysSoAndMarksNothing) {
    WriteBible("Bible.pdb");
    engine.Slot(0).fileName = "Bible.pdb";
    Start();
    // Only the kind of the slot changes and the Bible stays open, so the refusal must come from
    // the pane's kind and not from a missing document.
    engine.Slot(0).kind = kPaneEBook;
    Select(1, 10);
    EXPECT_FALSE(engine.ApplyHighlight());
    ASSERT_EQ(host.boxes.Boxes().size(), 1U);
    // The message keeps to its 64 characters, the caption to 16.
    EXPECT_EQ(host.boxes.Texts()[0],
              "Highlighting not currently supported in eBooks or reference mate");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Highlighting...");
    // The kind is put back before the marks are read, so an empty result speaks for the refused
    // command and not for the pane's changed kind.
    engine.Slot(0).kind = kPaneVerseText;
    EXPECT_TRUE(Marks().empty());
}

TEST_F(EngineCommandsTest, TheClipboardGetsAtMost1028CharactersOfTheSelection) {
    Start();
    // The text is 972 characters over the limit. Each letter is one byte, so counting bytes or
    // characters gives the same 1028 here.
    Pane(0).selectedText = std::string(2000, 'a');
    EXPECT_TRUE(engine.CopySelection());
    EXPECT_EQ(host.clipboard.Text(), std::u16string(1028, u'a'));
    EXPECT_FALSE(host.clipboard.IsOpen());
    EXPECT_FALSE(host.clipboard.Misused());
}

TEST_F(EngineCommandsTest, TheClipboardTextIsUtf16FromTheModulesEncoding) {
    WriteBible("Cp1252.pdb");
    WriteBible("Utf8.pdb", [](builder::ModuleHeaderBuilder& header) {
        header.textEncoding = ModuleDocument::kUtf8Encoding;
    });
    engine.Slot(0).fileName = "Cp1252.pdb";
    engine.Slot(1).fileName = "Utf8.pdb";
    Start(2);
    // In code page 1252 the bytes 0x93, 0x94 and 0x80 are the curly quotes and the euro sign.
    // Widening each byte unchanged would give control characters instead.
    Pane(0).selectedText = "\x93quoted\x94 \x80";
    ASSERT_TRUE(engine.CopySelection());
    EXPECT_EQ(host.clipboard.Text(), u"\u201Cquoted\u201D \u20AC");

    // Copying follows the current pane, and the encoding comes from that pane's document, so the
    // second module is reached by switching panes.
    engine.SetCurrentPane(1);
    // Eleven bytes become five UTF-16 units: one sequence of three bytes for U+1F00 and four of
    // two bytes. Treating them as code page 1252 would give eleven characters.
    Pane(1).selectedText = "\xE1\xBC\x80\xCE\xB3\xCE\xAC\xCF\x80\xCE\xB7";  // ἀγάπη
    ASSERT_TRUE(engine.CopySelection());
    EXPECT_EQ(host.clipboard.Text(), u"\u1F00\u03B3\u03AC\u03C0\u03B7");
}

TEST_F(EngineCommandsTest, CopiedGreekAndHebrewLoseTheirAccentsAndPoints) {
    struct Case {
        std::uint16_t script;
        const char* text;
        const char16_t* copied;
    };
    // The Greek codes 3 and 8 lose the slash, the high bytes and the exclamation mark but keep the
    // space, while the Hebrew codes 4 and 9 lose the high bytes between the letters. Script 0
    // keeps its slash, which shows that the stripping depends on the module's script and not on
    // the text.
    const Case cases[] = {{3, "lo/go\x93s\xC5 kai!", u"logos kai"},
                          {8, "lo/go\x93s", u"logos"},
                          {4, "b\xA5r\xAA", u"br"},
                          {9, "b\xA5r", u"br"},
                          {0, "lo/go", u"lo/go"}};
    for (const Case& c : cases) {
        WriteBible("Script" + std::to_string(c.script) + ".pdb",
                   [&](builder::ModuleHeaderBuilder& header) { header.scriptCode = c.script; });
    }
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(engine.OpenDocument(0, "Script" + std::to_string(c.script) + ".pdb", 0, false),
                  1);
        Pane(0).selectedText = c.text;
        ASSERT_TRUE(engine.CopySelection());
        EXPECT_EQ(host.clipboard.Text(), c.copied);
    }
}

TEST_F(EngineCommandsTest, AClipboardThatFailsIsReportedAndClosedAgain) {
    Start();
    Pane(0).selectedText = "text";
    struct Case {
        bool open, empty, set;
        const char* message;
        int closes;
    };
    // Each case fails one step of opening, emptying and setting. A clipboard that never opened
    // must not be closed, hence 0 closes in the first case and exactly 1 in the other two.
    for (const Case& c : {Case{true, false, false, "Cannot open the Clipboard", 0},
                          Case{false, true, false, "Cannot empty the Clipboard", 1},
                          Case{false, false, true, "Unable to set Clipboard data", 1}}) {
        SCOPED_TRACE(c.message);
        // Each case makes its own clipboard, so the count of closes starts at zero. Constructing
        // it is enough to make the engine use it in place of the host's.
        RecordingClipboard clipboard;
        clipboard.failOpen = c.open;
        clipboard.failEmpty = c.empty;
        clipboard.failSet = c.set;
        // Without clearing, the messages of earlier cases would still be listed, and the
        // comparison with a single message would fail.
        host.boxes.Clear();
        EXPECT_FALSE(engine.CopySelection());
        EXPECT_EQ(host.boxes.Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Oops...");
        EXPECT_EQ(clipboard.Closes(), c.closes);
        EXPECT_FALSE(clipboard.IsOpen());
        EXPECT_TRUE(clipboard.Text().empty());
    }
}

TEST_F(EngineCommandsTest, AutoScrollingRunsThePenTimerFastUntilItStops) {
    Start(2);
    engine.Options().autoScrollRate = 7;
    // The rate option is handed to the current pane as its speed, and the pen timer changes to the
    // scrolling period so that the pane is moved often enough.
    engine.StartAutoScroll();
    EXPECT_TRUE(Pane(0).autoScrolling);
    EXPECT_EQ(Pane(0).autoScrollSpeed, 7);
    EXPECT_EQ(host.shell.penTimerPeriods.back(), ReaderShell::kAutoScrollTimerPeriodMs);
    EXPECT_TRUE(engine.IsAutoScrolling());
    // Starting again keeps the run.
    engine.StartAutoScroll();
    EXPECT_EQ(Pane(0).autoScrollStarts, 1);

    EXPECT_TRUE(engine.StopAutoScroll());
    EXPECT_FALSE(Pane(0).autoScrolling);
    EXPECT_FALSE(engine.IsAutoScrolling());
    EXPECT_EQ(host.shell.penTimerPeriods.back(), ReaderShell::kPenTimerPeriodMs);
    // The result tells whether a run was stopped, so a second stop answers false.
    EXPECT_FALSE(engine.StopAutoScroll());

    engine.ToggleAutoScroll();
    EXPECT_TRUE(Pane(0).autoScrolling);
    engine.ToggleAutoScroll();
    EXPECT_FALSE(Pane(0).autoScrolling);
    EXPECT_EQ(host.shell.penTimerPeriods.back(), ReaderShell::kPenTimerPeriodMs);
}

TEST_F(EngineCommandsTest, APaneThatRefusesToScrollLeavesThePenTimerAlone) {
    Start();
    // A pane that will not scroll (a map) says so itself and stays still.
    Pane(0).refusesAutoScroll = true;
    engine.StartAutoScroll();
    EXPECT_EQ(Pane(0).autoScrollStarts, 1);
    // The timer may change only after the pane has accepted. The attempt is counted above, yet no
    // period was set, and the stop below finds no run to end.
    EXPECT_TRUE(host.shell.penTimerPeriods.empty());
    EXPECT_FALSE(engine.StopAutoScroll());
    EXPECT_TRUE(host.shell.penTimerPeriods.empty());
}

TEST_F(EngineCommandsTest, TheAutoScrollRateStepsByItsTable) {
    Start();
    struct Case {
        std::int32_t from;
        bool faster;
        std::int32_t to;
    };
    // A smaller rate is faster, and the step grows with the rate: 16 goes down by 1 but 22 by 4,
    // and 15 goes up by 2, 20 by 4 and 30 by 6. Faster ends at 0, even from -5. The largest 32-bit
    // value must come out as the maximum without the addition overflowing.
    for (const Case& c :
         {Case{31, true, 27}, Case{22, true, 18}, Case{16, true, 15}, Case{0, true, 0},
          Case{-5, true, 0}, Case{15, false, 17}, Case{20, false, 24}, Case{30, false, 36},
          Case{2147483647, false, ReaderEngine::kMaxAutoScrollRate}}) {
        SCOPED_TRACE(c.from);
        engine.Options().autoScrollRate = c.from;
        engine.StepAutoScrollRate(c.faster);
        EXPECT_EQ(engine.Options().autoScrollRate, c.to);
        // The pane gets the new speed at once, although no scrolling was started.
        EXPECT_EQ(Pane(0).autoScrollSpeed, c.to);
    }
}

TEST_F(EngineCommandsTest, TheChooserRequestPostsOnlyWhenTheChooserWasSwitchedOn) {
    Start();
    // Commands posted during the start are drained here, so each later Pump returns only what its
    // own request posted.
    host.Pump();
    struct Case {
        std::int32_t before, after;
        bool posted;
    };
    for (const Case& c :
         {Case{0, 1, true}, Case{1, 2, false}, Case{0, 0, false}, Case{2, 0, false}}) {
        SCOPED_TRACE(c.before);
        engine.Options().verseChooserType = c.before;
        // The engine compares the option before and after running the callback, which therefore
        // has to make the change itself. Only 0 to 1 posts: 1 to 2 merely changes an already
        // enabled type, 0 to 0 changes nothing, and 2 to 0 switches it off.
        const bool posted =
            engine.RequestVerseChooser([&] { engine.Options().verseChooserType = c.after; });
        EXPECT_EQ(posted, c.posted);
        EXPECT_EQ(host.Pump(), c.posted
                                   ? std::vector<std::uint16_t>{ReaderEngine::kVerseChooserCommand}
                                   : std::vector<std::uint16_t>{});
    }
}

// Records the last request, with place holding the argument, book, chapter and verse in that
// order. It counts as shown from the first request until a test clears the flag, as a chooser left
// open would.
class RecordingChooser final : public VerseChooser {
public:
    bool IsShown() const override { return shown; }
    void ShowFor(ModuleDocument& document, int argument, std::uint16_t book, std::uint16_t chapter,
                 std::uint16_t verse) override {
        shown = true;
        asked = &document;
        place = {static_cast<std::uint16_t>(argument), book, chapter, verse};
    }
    bool shown = false;
    ModuleDocument* asked = nullptr;
    std::array<std::uint16_t, 4> place{};
};

TEST_F(EngineCommandsTest, TheVerseChooserOpensOnceAtTheVerseAskedOrThePanes) {
    WriteBible("Bible.pdb");
    engine.Slot(0).fileName = "Bible.pdb";
    engine.Slot(0).reference = VerseRef{1, 1, 2};
    Start();
    RecordingChooser chooser;
    engine.SetVerseChooser(&chooser);
    engine.StartAutoScroll();
    // A null document means the current one, and book 0 means the pane's own place. The 5 and 6
    // are therefore ignored, and 1, 1, 2 from the slot arrives behind the argument 3.
    engine.ShowVerseChooser(nullptr, 3, 0, 5, 6);
    EXPECT_FALSE(Pane(0).autoScrolling);
    EXPECT_EQ(chooser.asked, engine.CurrentDocument());
    EXPECT_EQ(chooser.place, (std::array<std::uint16_t, 4>{3, 1, 1, 2}));
    // Zeroing the record lets the next check tell a request that was not passed on from one that
    // repeated the same values.
    chooser.place = {};
    engine.ShowVerseChooser(nullptr, 0, 1, 2, 3);
    EXPECT_EQ(chooser.place, (std::array<std::uint16_t, 4>{}));  // shown already
    chooser.shown = false;
    engine.ShowVerseChooser(nullptr, 0, 1, 2, 3);
    EXPECT_EQ(chooser.place, (std::array<std::uint16_t, 4>{0, 1, 2, 3}));
    // The chooser is a local object and the engine was given only its address, so the pointer is
    // taken back before the object goes away.
    engine.SetVerseChooser(nullptr);
}

TEST_F(EngineCommandsTest, SearchingAResultsDocumentGoesToTheDocumentItWasMadeFrom) {
    WriteBible("Source.pdb");
    WriteBible("Other.pdb");
    // Builds a header editor that marks a module as search results and stores the source's file
    // name as the module's name. The name is captured by value because the editor outlives this
    // call.
    const auto results = [](std::string name) {
        return [name](builder::ModuleHeaderBuilder& header) {
            header.featureFlags = EBookHeaderRecord::kResultsFlags;
            header.name = name;
        };
    };
    WriteBible("Results.pdb", results("Source.pdb"));
    WriteBible("Nameless.pdb", results(""));
    engine.Slot(0).fileName = "Results.pdb";
    engine.Slot(1).fileName = "Other.pdb";
    engine.Slot(2).fileName = "Source.pdb";
    Start(3);
    ASSERT_NE(engine.CurrentDocument(), nullptr);

    host.boxes.Answer(platform::MessageBoxAnswer::kNo);
    // Declining the question leaves the current pane where it was and tells the caller not to
    // search.
    EXPECT_FALSE(engine.PrepareSearch());
    EXPECT_EQ(engine.CurrentPaneIndex(), 0);
    EXPECT_TRUE(engine.PrepareSearch());  // answered Yes
    // The source is already shown in slot 2, so that pane becomes current instead of the file
    // being opened a second time. Other.pdb in slot 1 shows that the pane is found by name and not
    // by position.
    EXPECT_EQ(engine.CurrentPaneIndex(), 2);
    EXPECT_NE(host.boxes.Texts().back().find("search the original document \"Source.pdb\"?"),
              std::string::npos);
    // Not a results document.
    host.boxes.Clear();
    EXPECT_TRUE(engine.PrepareSearch());
    EXPECT_TRUE(host.boxes.Boxes().empty());

    // Without the name of its document it cannot be searched.
    engine.SetCurrentPane(0);
    ASSERT_EQ(engine.OpenDocument(0, "Nameless.pdb", 0, false), 1);
    EXPECT_FALSE(engine.PrepareSearch());
    EXPECT_EQ(host.boxes.Texts().back(), "The search results are not searchable.");

    // A source that no pane shows opens in the current pane.
    ASSERT_EQ(engine.OpenDocument(0, "Results.pdb", 0, false), 1);
    // Slot 2 still names Source.pdb, but with two visible windows it no longer counts as showing
    // it. The results document in pane 0 is therefore replaced.
    engine.Options().currentVisibleWindows = 2;
    EXPECT_TRUE(engine.PrepareSearch());
    EXPECT_EQ(engine.Slot(0).fileName, "Source.pdb");
}

}  // namespace
}  // namespace kel
