/*
 * Checks the real document panes inside a headless host: where bars, margin and separator put the
 * text view, what maximising sets aside, how position changes reach listeners, and how text, map
 * and automatic scrolling exclude each other. Layout is set through the engine or the pane and
 * read back from the child controls. Tests that need a module write the sample and a settings file
 * naming it, load those settings and only then start the host; without the sample they are
 * skipped. The media title table needs no host.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/engine/document_pane.h"
#include "core/engine/media_title.h"
#include "core/engine/reader_engine.h"
#include "core/engine/testing/headless_host.h"
#include "core/maps/map_view.h"
#include "platform/system_info.h"
#include "textview/text_view.h"
#include "toolkit/controls/scroll_bar_control.h"

namespace kel {
namespace {

// The engine with the programs' own document panes.
class DocumentPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to be set before Start, which makes the panes; the cast in pane() relies on it.
        host.realPanes = true;
        ASSERT_TRUE(host.Start());
    }
    ReaderEngine& engine() { return *host.engine; }
    DocumentPane& pane(int slot) {
        auto* made = dynamic_cast<DocumentPane*>(engine().Pane(slot));
        EXPECT_NE(made, nullptr);
        return *made;
    }

    HeadlessHost host;
};

// Sets the screen's dpi for one scope. The value is global to the platform layer, so the
// destructor puts the old one back even when an ASSERT leaves the test early.
class DpiScope {
public:
    explicit DpiScope(int dpi) : before_(platform::GetScreenDpi()) { platform::SetScreenDpi(dpi); }
    ~DpiScope() { platform::SetScreenDpi(before_); }

private:
    int before_;
};

TEST_F(DocumentPaneTest, TheBarWidthFollowsTheModeAndTheScreen) {
    struct Case {
        int mode;
        int dpi;
        int width;
    };
    // The widths fit 16 pixels for modes 2 and 4 and 12 for modes 1 and 3, scaled from 96 dpi and
    // less one: 16 at 192 dpi gives 32 - 1 = 31, and 12 gives 24 - 1 = 23. Mode 0 and the unknown
    // mode 7 have no bar.
    for (const Case c : {Case{2, 192, 31}, Case{1, 192, 23}, Case{4, 192, 31}, Case{3, 192, 23},
                         Case{2, 96, 15}, Case{1, 96, 11}, Case{0, 96, 0}, Case{0, 192, 0},
                         Case{7, 96, 0}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " at " << c.dpi);
        const DpiScope dpi(c.dpi);
        pane(0).SetScrollBarMode(c.mode);
        EXPECT_EQ(pane(0).ScrollBarWidth(), c.width);
    }
}

TEST_F(DocumentPaneTest, TheVerticalBarSitsAtTheModesSideWithItsWidth) {
    const DpiScope dpi(96);
    engine().SetScrollBarMode(2, true);
    DocumentPane& first = pane(0);
    ScrollBarControl* bar = first.GetVerticalBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(first.HasChild(bar));
    EXPECT_TRUE(bar->IsVisible());
    // The dock layout gives a bar its width in pixels from its left to its right edge.
    EXPECT_EQ(bar->Right(), first.Right() - 1);
    // Width() is one less than the pixels the mode asks for, so the 15 of mode 2 reads as 14 here.
    EXPECT_EQ(bar->Width() + 1, 15);
    // The text view fills the rest, inside the margin.
    TextView* view = first.GetTextView();
    ASSERT_NE(view, nullptr);
    // Text and bar may share an edge but must not overlap; on the left side the same rule is
    // checked the other way round.
    EXPECT_LE(view->Right(), bar->Left());

    // Mode 3 moves the same bar object to the left and gives it the narrow width of 11.
    engine().SetScrollBarMode(3, true);
    EXPECT_EQ(first.GetScrollBarSide(), PaneWidget::kBarLeft);
    EXPECT_EQ(bar->Left(), first.Left());
    EXPECT_EQ(bar->Width() + 1, 11);
    EXPECT_GE(view->Left(), bar->Right());

    // Mode 0 both hides the bar and takes it out of the pane's children. The object itself lives
    // on, so the pointer can still be asked.
    engine().SetScrollBarMode(0, true);
    EXPECT_FALSE(bar->IsVisible());
    EXPECT_FALSE(first.HasChild(bar));
    EXPECT_EQ(first.ScrollBarWidth(), 0);
}

TEST_F(DocumentPaneTest, TheSeparatorAndTheMarginPlaceTheTextView) {
    engine().Options().maxVisibleWindows = 2;
    engine().SetBorderInset(4);
    engine().SetVisiblePaneCount(2, true);
    DocumentPane& second = pane(1);
    EXPECT_FALSE(pane(0).IsSeparatorVisible());
    EXPECT_EQ(pane(0).SeparatorLines(), 0);
    EXPECT_TRUE(second.IsSeparatorVisible());
    EXPECT_EQ(second.SeparatorLines(), 1);
    EXPECT_EQ(second.TopOffset(), 1);
    EXPECT_EQ(second.GetMargin(), 4);
    // Margin 4, separator 1 and one more pixel put the text 6 below the pane's top. The first pane
    // has no separator and starts its text at 4.
    EXPECT_EQ(second.GetTextView()->Top(), second.Top() + 4 + 1 + 1);
    EXPECT_EQ(pane(0).GetTextView()->Top(), pane(0).Top() + 4);

    // Without the border both the separator and the extra pixel go, so the second pane's text
    // moves up from 6 to 4.
    engine().SetShowBorder(0);
    EXPECT_FALSE(second.IsSeparatorVisible());
    EXPECT_EQ(second.GetTextView()->Top(), second.Top() + 4);
}

// Maximising stores the margin and shows 0 instead; restoring brings the stored value back. Here 4
// is stored, SetMargin(6) replaces it while the pane still shows 0, and afterwards the margin is
// 6.
TEST_F(DocumentPaneTest, MaximisingKeepsTheMarginAsideAndHidesTheBars) {
    engine().SetBorderInset(4);
    DocumentPane& first = pane(0);
    ASSERT_EQ(first.GetMargin(), 4);
    engine().ToggleMaximizedPane();
    EXPECT_TRUE(first.IsMaximized());
    EXPECT_EQ(first.GetMargin(), 0);
    EXPECT_EQ(first.ScrollBarWidth(), 0);
    EXPECT_FALSE(first.HasChild(first.GetVerticalBar()));
    EXPECT_FALSE(first.HasChild(first.GetHorizontalBar()));
    // While maximised only the value restored changes.
    first.SetMargin(6);
    EXPECT_EQ(first.GetMargin(), 0);
    engine().ToggleMaximizedPane();
    EXPECT_FALSE(first.IsMaximized());
    EXPECT_EQ(first.GetMargin(), 6);
    // -1 means that no margin is set aside, which is the state outside maximising.
    EXPECT_EQ(first.GetSavedMargin(), -1);
    EXPECT_TRUE(first.HasChild(first.GetVerticalBar()));
    EXPECT_TRUE(first.GetVerticalBar()->IsVisible());

    // The case of the pane's notes: 4 gives 0 while maximised and 4 after.
    first.SetMargin(4);
    // This time the pane is told directly, without the engine's toggle, and keeps the margin in
    // the same way.
    first.SetMaximized(true);
    EXPECT_EQ(first.GetMargin(), 0);
    first.SetMaximized(false);
    EXPECT_EQ(first.GetMargin(), 4);
}

// Notes each code and, for a position change, which pane sent it and where it is. The position is
// copied because the notice only points to it; the data and that pointer may both be null.
class RecordingListener final : public Listener {
public:
    std::int32_t OnNotify(std::uint16_t code, void* data) override {
        codes.push_back(code);
        if (code == DocumentPane::kPositionChanged && data != nullptr) {
            const auto* notice = static_cast<const PanePositionNotice*>(data);
            pane = notice->pane;
            if (notice->position != nullptr) {
                position.Assign(*notice->position);
            }
        }
        return 0;
    }
    std::vector<std::uint16_t> codes;
    DocumentPaneView* pane = nullptr;
    LinkTarget position;
};

TEST_F(DocumentPaneTest, TheTextViewsMovesAreRelayedWithThePane) {
    DocumentPane& first = pane(0);
    RecordingListener listener;
    first.AddListener(&listener);
    LinkTarget moved;
    moved.SetVerse(43, 3, 16);
    // Stands in for the text view: the pane is itself a listener and gets a bare position. It
    // passes this on under the same code, wrapped in a notice that names the pane, so a listener
    // on several panes can tell them apart.
    EXPECT_EQ(first.OnNotify(DocumentPane::kPositionChanged, &moved), 0);
    ASSERT_EQ(listener.codes, (std::vector<std::uint16_t>{5000}));
    EXPECT_EQ(listener.pane, &first);
    EXPECT_TRUE(listener.position.IsEqual(moved));
    // Other codes are not the pane's.
    EXPECT_EQ(first.OnNotify(1002, nullptr), 1);
    EXPECT_EQ(listener.codes.size(), 1u);
    // The engine hears every pane.
    EXPECT_TRUE(first.HasListener(host.engine.get()));
    // The listener is a local that goes before the host does, so it has to be taken off the pane
    // first.
    first.RemoveListener(&listener);
}

TEST_F(DocumentPaneTest, TheActionKeyMakesThePaneCurrent) {
    engine().Options().maxVisibleWindows = 2;
    engine().SetVisiblePaneCount(2, true);
    // Starts from pane 0, so that the change to pane 1 can only come from the focus event.
    engine().SetCurrentPane(0);
    EXPECT_TRUE(pane(1).HandleFocusEvent(kFocusAction, 0, nullptr, false));
    EXPECT_EQ(engine().CurrentPaneIndex(), 1);
}

// Does without the fixture because the sample and the settings must be in place before the host
// starts.
TEST(DocumentPaneText, ThePaneShowsTheOpenedBibleAndAHintInAnEmptyPane) {
    HeadlessHost host;
    host.realPanes = true;
    if (!WriteSampleGenesis(host, "\\My Documents\\Bible\\WEB-zlib.pdb", KEL_SAMPLE_BIBLE)) {
        GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
    }
    // The first pane gets the Bible at Genesis 2:1. The second is visible but has no file named
    // for it, which is what makes it show its hint.
    host.root.WriteFile("Kelvor+.ini",
                        "set  CurrentFileName1 WEB-zlib.pdb\r\nDeskTop  Win1Reference Gen 2:1\r\n"
                        "DeskTop  CurrentVisibleWindows 2\r\n");
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;
    auto* first = dynamic_cast<DocumentPane*>(engine.Pane(0));
    auto* second = dynamic_cast<DocumentPane*>(engine.Pane(1));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first->GetContentSource(), nullptr);
    // The pane shows the very document object that the engine's slot holds, not a second one.
    EXPECT_EQ(first->GetContentSource()->Document(), engine.Slot(0).document.get());
    // The lines are looked at only after a redraw, which lays the page out.
    engine.RedrawPanes();
    TextView& text = *first->GetTextView();
    ASSERT_FALSE(text.Lines().empty());
    std::array<char, 200> words{};
    text.ReadLinesText(words, 0, static_cast<std::uint16_t>(text.Lines().size() - 1));
    EXPECT_NE(std::string(words.data()).find("heavens"), std::string::npos) << words.data();
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    // GetVerse answers 0 on success and fills in the three numbers; Genesis is book 1.
    ASSERT_EQ(text.PageStart().GetVerse(book, chapter, verse), 0);
    EXPECT_EQ(book, 1);
    EXPECT_EQ(chapter, 2);
    // Scrolling the text tells the pane's listeners where the pane is now.
    RecordingListener listener;
    first->AddListener(&listener);
    text.ScrollForward(1, TextView::kUnitPages, false);
    ASSERT_FALSE(listener.codes.empty());
    // Other codes may come before it, so only the last one is compared with the position code.
    EXPECT_EQ(listener.codes.back(), 5000);
    EXPECT_EQ(listener.pane, first);
    first->RemoveListener(&listener);

    // A hidden pane only keeps a new position; it reads the page once it is shown.
    first->ShowPane(false);
    LinkTarget chapter3;
    chapter3.SetVerse(1, 3, 1);
    // The pane is hidden at this point, so the new position is only stored. After ShowPane the
    // root is marked dirty, so that the redraw reaches the pane and the page starts at 3:1.
    first->GoToPosition(chapter3, false, false);
    first->ShowPane(true);
    engine.Root()->MarkDirty(true);
    engine.RedrawPanes();
    ASSERT_EQ(text.PageStart().GetVerse(book, chapter, verse), 0);
    EXPECT_EQ(chapter, 3);
    EXPECT_EQ(verse, 1);

    // The reference pane's hint.
    ASSERT_NE(second->GetContentSource(), nullptr);
    const TextView& hint = *second->GetTextView();
    EXPECT_TRUE(second->IsVisible());
    EXPECT_FALSE(hint.Lines().empty());
}

// The letter after "Glim_", in either case, must fit the kind asked for: "v" for video tours, "A"
// for animations. The text up to the dash gives the group, and the entry follows the dash and its
// two digits. In "Glim_v3-01Wise_Men.pdb", 3 is looked up as "Birth of Jesus" and the entry
// becomes "Wise Men".
TEST(MediaTitles, TheFileNameGivesTheGroupAndTheEntry) {
    struct Case {
        std::uint32_t kinds;
        std::uint32_t category;
        std::string name;
        std::string group;
        std::string entry;
    };
    // Both names carry a part of 40 letters, of which 31 are kept, once in the group and once in
    // the entry.
    const std::string longGroup = "Glim_v" + std::string(40, 'g') + "-01Title";
    const std::string longEntry = "Glim_v3-01" + std::string(40, 'e') + ".pdb";
    // In an entry "_" becomes a blank, "+" a dot, and ".pdb" is dropped. A group missing from the
    // list keeps its own text, as 9 does. With a dash but no entry the group is not looked up, so
    // "Glim_v3-01" gives "3". Without a dash, "Group_Only" keeps its underscore and "Glim_v3"
    // gives nothing. A category other than the file category also gives nothing.
    const std::vector<Case> cases = {
        {kMediaVideoTours, kMediaFileCategory, "Glim_v3-01Wise_Men.pdb", "Birth of Jesus", "Wise Men"},
        {kMediaVideoTours, kMediaFileCategory, "Glim_v9-02Far+Away", "9", "Far.Away"},
        {kMediaAnimations, kMediaFileCategory, "glim_A2-01Noahs_Ark", "Animations", "Noahs Ark"},
        {kMediaVideoTours, 0, "Glim_v3-01Wise_Men", "", ""},
        {kMediaAnimations, kMediaFileCategory, "Glim_v3-01Wise_Men", "", ""},
        {kMediaVideoTours, kMediaFileCategory, "Glim_vtHolyLand", "Video Tours", "Holy Land Tour"},
        {kMediaAnimations, kMediaFileCategory, "Glim_anOther_Film", "", ""},
        {kMediaVideoTours, kMediaFileCategory, "Glim_v3", "", ""},
        {kMediaVideoTours, kMediaFileCategory, "Glim_vGroup_Only", "Group_Only", ""},
        {kMediaVideoTours, kMediaFileCategory, "Glim_v3-01", "3", ""},
        {kMediaVideoTours, kMediaFileCategory, longGroup, std::string(31, 'g'), "Title"},
        {kMediaVideoTours, kMediaFileCategory, longEntry, "Birth of Jesus", std::string(31, 'e')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MediaTitle title = ParseMediaTitle(c.kinds, c.category, c.name, MediaGroups());
        EXPECT_EQ(title.group, c.group);
        EXPECT_EQ(title.entry, c.entry);
    }
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

// One pane showing Genesis 2 of the sample Bible.
class AutoScrollTest : public ::testing::Test {
protected:
    // A skip or a failed ASSERT here keeps the test body from running, so the tests can use the
    // pane without checking it for null.
    void SetUp() override {
        host.realPanes = true;
        if (!WriteSampleGenesis(host, "\\My Documents\\Bible\\WEB-zlib.pdb", KEL_SAMPLE_BIBLE)) {
            GTEST_SKIP() << "no sample Bible at " << KEL_SAMPLE_BIBLE;
        }
        host.root.WriteFile("Kelvor+.ini",
                            "set  CurrentFileName1 WEB-zlib.pdb\r\nDeskTop  Win1Reference Gen 2:1\r\n");
        ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
        ASSERT_TRUE(host.Start());
        // Draws the page once, so that scrolling starts from a text view that has its lines.
        host.engine->RedrawPanes();
        pane = dynamic_cast<DocumentPane*>(host.engine->Pane(0));
        ASSERT_NE(pane, nullptr);
    }

    HeadlessHost host;
    DocumentPane* pane = nullptr;
};

TEST_F(AutoScrollTest, TheWindowMovesAPixelEveryFewTicksAndStoppingRestoresTheView) {
    TextView& text = *pane->GetTextView();
    const int top = text.Top();
    const int bottom = text.Bottom();
    // Stopping answers whether a run was going on: false here and after the second stop, true in
    // between.
    EXPECT_FALSE(pane->StopAutoScroll());
    pane->SetAutoScrollSpeed(3);
    pane->StartAutoScroll();
    ASSERT_TRUE(pane->IsAutoScrolling()) << (host.boxes.Texts().empty() ? "" : host.boxes.Texts()[0]);
    // During a run the pane shows its own buffer of the page, so the text view is hidden until the
    // stop.
    EXPECT_FALSE(text.IsVisible());
    // A second start keeps the first run.
    pane->StartAutoScroll();
    EXPECT_TRUE(host.boxes.Boxes().empty());

    // Forgets what was drawn so far, so that the area checked after the ticks comes from the
    // scrolling alone.
    host.window.ClearChanged();
    std::vector<int> offsets;
    for (int tick = 0; tick < 6; ++tick) {
        pane->OnTick();
        offsets.push_back(pane->ScrollOffset());
    }
    // Speed 3 means one pixel every third tick: the third tick gives 1 and the sixth gives 2.
    EXPECT_EQ(offsets, (std::vector<int>{0, 0, 1, 1, 1, 2}));
    // The window of the buffer reached the screen.
    EXPECT_FALSE(host.window.ChangedArea().isEmpty());

    EXPECT_TRUE(pane->StopAutoScroll());
    EXPECT_FALSE(pane->IsAutoScrolling());
    EXPECT_TRUE(text.IsVisible());
    // The view must have its old edges again, not only be visible, or the pane's layout would have
    // shifted after each run.
    EXPECT_EQ(text.Top(), top);
    EXPECT_EQ(text.Bottom(), bottom);
    EXPECT_FALSE(pane->StopAutoScroll());
}

// A refused start is reported in a box and leaves the pane as it was; maps are refused too, with
// another text, in the map test below.
TEST_F(AutoScrollTest, AMaximisedPaneRefusesIt) {
    pane->SetMaximized(true);
    pane->StartAutoScroll();
    EXPECT_FALSE(pane->IsAutoScrolling());
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "Auto scrolling does not work with this document.");
    EXPECT_TRUE(host.boxes.Boxes()[0].caption.empty());
}

TEST_F(AutoScrollTest, ScrollingOnAndOnRedrawsTheBufferAndKeepsGoing) {
    pane->SetAutoScrollSpeed(1);
    pane->StartAutoScroll();
    ASSERT_TRUE(pane->IsAutoScrolling());
    // Far past the 600 pixels the first buffer holds: the buffer is drawn again on the way.
    for (int tick = 0; tick < 2000 && pane->IsAutoScrolling(); ++tick) {
        pane->OnTick();
    }
    EXPECT_TRUE(pane->IsAutoScrolling());
    LinkTarget position;
    // Stopped before the position is read, since the text view is in use again only after that.
    pane->StopAutoScroll();
    pane->GetTextView()->GetPosition(position, false);
    std::uint16_t book = 0;
    std::uint16_t chapter = 0;
    std::uint16_t verse = 0;
    ASSERT_EQ(position.GetVerse(book, chapter, verse), 0);
    // The view moved on from Genesis 2:1.
    EXPECT_GT(chapter * 100 + verse, 201);
}

}  // namespace
}  // namespace kel

namespace kel {
namespace {

TEST(DocumentPaneMap, AMapModuleFillsThePaneWithoutBarsUntilATextComesBack) {
    HeadlessHost host;
    host.realPanes = true;
    // Both samples are needed, the atlas for the start and the Bible for the change back to text.
    if (!WriteSampleAtlas(host, "\\My Documents\\Bible\\Atlas.pdb", KEL_SAMPLE_ATLAS) ||
        !WriteSampleGenesis(host, "\\My Documents\\Bible\\WEB-zlib.pdb", KEL_SAMPLE_BIBLE)) {
        GTEST_SKIP() << "no sample atlas or Bible";
    }
    host.root.WriteFile("Kelvor+.ini", "set  CurrentFileName1 Atlas.pdb\r\n");
    ASSERT_TRUE(host.engine->Interpreter().LoadSettingsFile());
    ASSERT_TRUE(host.Start());
    ReaderEngine& engine = *host.engine;
    auto* pane = dynamic_cast<DocumentPane*>(engine.Pane(0));
    ASSERT_NE(pane, nullptr);
    ASSERT_EQ(engine.Slot(0).kind, kPaneMap);
    EXPECT_TRUE(pane->InMapMode());
    EXPECT_TRUE(pane->IsMapOpen());
    // In map mode there is no text to hand out, so Text() is null and a caller has to check it.
    EXPECT_EQ(pane->Text(), nullptr);
    // Only the pane's own mode turns to 0. The engine keeps the mode that was set, and the pane
    // takes it up again once a text is opened.
    EXPECT_EQ(pane->GetScrollBarMode(), 0);
    EXPECT_EQ(pane->ScrollBarWidth(), 0);
    EXPECT_FALSE(pane->HasChild(pane->GetVerticalBar()));
    // The map's screen is the pane inside its margin.
    EXPECT_EQ(pane->GetMapView()->Screen().x0, pane->Left() + pane->GetMargin());
    host.window.ClearChanged();
    // Everything is marked dirty so that the redraw must paint the map; after it the map view has
    // cleared its own mark.
    engine.Root()->MarkDirty(true);
    engine.RedrawPanes();
    EXPECT_FALSE(host.window.ChangedArea().isEmpty());
    EXPECT_FALSE(pane->GetMapView()->IsDirty());

    pane->StartAutoScroll();
    EXPECT_FALSE(pane->IsAutoScrolling());
    ASSERT_EQ(host.boxes.Boxes().size(), 1u);
    EXPECT_EQ(host.boxes.Texts()[0], "Auto scrolling not supported with maps. ");
    EXPECT_EQ(host.boxes.Boxes()[0].caption, u"Info. ");

    // A text source: the text view and the bar are back.
    ASSERT_EQ(engine.OpenDocument(0, "WEB-zlib.pdb", 0, true), 1);
    EXPECT_FALSE(pane->InMapMode());
    EXPECT_NE(pane->Text(), nullptr);
    EXPECT_EQ(pane->GetScrollBarMode(), engine.GetScrollBarMode());
    EXPECT_TRUE(pane->HasChild(pane->GetVerticalBar()));
    EXPECT_GT(pane->ScrollBarWidth(), 0);
}

}  // namespace
}  // namespace kel
