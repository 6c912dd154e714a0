// The layout of what is not plain text: table rows, pictures with their controls, picture areas,
// buttons, highlights, and pages of hostile mark-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/pictures/embedded_image_table.h"
#include "content/userdb/highlights_database.h"
#include "store/color_table.h"
#include "textview/caption_page_button.h"
#include "textview/tests/layout_fixture.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/drawing/device_context.h"
#include "toolkit/testing/pixels.h"
#include "toolkit/widgets/widget.h"

namespace kel {
namespace {

using Boxes = std::vector<std::string>;

// ---- Table rows -------------------------------------------------------------------------------

TEST_F(LayoutTest, CellsWrapWithinTheirColumns) {
    // The width of "the" is 24 pixels: 100 units are 24 * 96 * 100 / 18720 = 12 pixels, 300 are
    // 36. Cell 0 runs from 2 to 10, cell 1 from 14 to 34.
    Paint("<trow=100,200><tcell=0>a</tcell><tcell=0>a b</tcell></trow>x");
    EXPECT_EQ(view->TableUnitsToPixels(100), 12);
    EXPECT_EQ(LineBoxes(), (Boxes{"16 0 0 0 16 0", "8 2 18 10 34 1", "8 14 2 30 18 2",
                                  "8 14 18 22 34 1", "0 0 34 8 50 1"}));
    // The borders: left, the columns' right edges, the row's bottom and top.
    const std::uint32_t black = toolkit.host.colours.Black();
    for (const auto& [x, y] : {std::pair{0, 20}, {12, 20}, {36, 20}, {11, 34}, {30, 34}, {20, 0}}) {
        EXPECT_EQ(DeviceColorAt(Picture(), x, y), black) << x << "," << y;
    }
    EXPECT_NE(DeviceColorAt(Picture(), 40, 20), black);
}

TEST_F(LayoutTest, AnIndentWiderThanItsCellStopsThePenAtTheCellsEdge) {
    // A heading's indent (4 blanks, 32 pixels) in a cell 8 pixels wide: a new line has no more
    // room, so its line starts at the cell's right edge (10) instead of breaking without end.
    const std::string page = "<trow=100,200><tcell=0><h>ab cd</h></tcell></trow>x";
    Measure(page);
    EXPECT_TRUE(view->EndReached());
    Paint(page);
    EXPECT_TRUE(view->EndReached());
    std::vector<std::string> chunks;
    for (const LineRecord& line : view->Lines()) {
        if (line.BaseKind() == kLineText && (line.kind & kLineInCell) != 0) {
            chunks.push_back(std::to_string(line.left));
        }
    }
    EXPECT_EQ(chunks, (std::vector<std::string>{"10", "10"}));
    // Right to left, the pen stops at the line's left end.
    view->SetRightToLeft(true);
    Paint(page);
    EXPECT_TRUE(view->EndReached());
}

TEST_F(LayoutTest, RowsThatFollowEachOtherShareTheirBoundary) {
    Paint("<trow=700><tcell=0>a</tcell></trow><trow=700><tcell=0>b</tcell></trow>");
    // The first row ends at 2 + 16 = 18; the second row's marker and cell start there.
    const Boxes boxes = LineBoxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[1], "8 2 2 10 18 1");
    EXPECT_EQ(boxes[3], "8 2 20 10 36 1");
}

TEST_F(LayoutTest, ACellThatGoesOnCarriesItsBottomAndDrawsNoBottomBorder) {
    Paint("<trow=700,700><tcell=2>a<br>b</tcell><tcell=1>c</tcell></trow>");
    const std::uint32_t black = toolkit.host.colours.Black();
    const TableRowState& row = *view->RowState();
    EXPECT_EQ(row.carriedBottom, 2 + 16 + 16);
    // No bottom border under cell 0 (flag 2), no top border over cell 1 (flag 1).
    EXPECT_NE(DeviceColorAt(Picture(), 40, row.rowBottom), black);
    EXPECT_EQ(DeviceColorAt(Picture(), 40, 0), black);
    EXPECT_NE(DeviceColorAt(Picture(), 120, 0), black);
}

TEST_F(LayoutTest, AWideRowSetsTheBarRangeAndKeepsItsScrollInsideTheRow) {
    class BarPane final : public TextViewPane {
    public:
        bool HasHorizontalBar() const override { return true; }
        bool IsHorizontalBarVisible() const override { return visible; }
        int HorizontalBarHeight() const override { return 10; }
        void SetHorizontalBarRange(int r) override { range = r; }
        void SetHorizontalBarPosition(int p) override { position = p; }
        void SetHorizontalBarVisible(bool show, bool) override { visible = show; }
        void DrawPane() override { ++draws; }
        bool visible = false;
        int range = -1;
        int position = -1;
        int draws = 0;
    } pane;
    MakeView(host, {}, kHeight, &pane);
    Paint("<trow=3000><tcell=0>a</tcell></trow>");
    // 1940 units are the most that stay below the view's 239 pixels.
    EXPECT_TRUE(view->RowState()->wide);
    EXPECT_EQ(view->RowState()->visibleWidth, 1940);
    EXPECT_EQ(pane.range, 3000 - 1940);
    EXPECT_EQ(pane.position, 0);
    EXPECT_TRUE(pane.visible);
    EXPECT_EQ(pane.draws, 1);
    // An offset past the row's width comes back to 20 units before its end.
    view->RowState()->scrollOffset = 5000;
    Paint("<trow=3000><tcell=0>a</tcell></trow>");
    EXPECT_EQ(view->RowState()->scrollOffset, 2980);
    // A page without a wide row hides the bar again.
    Paint("x");
    EXPECT_FALSE(pane.visible);
    EXPECT_EQ(view->RowState()->scrollOffset, 0);
}

TEST_F(LayoutTest, CellAndRowEndsOutsideARowArePassedOver) {
    Paint("a<tcell=1>b</tcell>c</trow>d");
    EXPECT_EQ(LineBoxes(), (Boxes{"0 0 0 8 16 1", "0 8 0 16 16 1", "0 16 0 24 16 1",
                                  "0 24 0 32 16 1"}));
    EXPECT_EQ(view->RowState(), nullptr);
}

TEST_F(LayoutTest, ARowHoldsAtMostTwentyColumns) {
    std::string widths;
    std::string cells;
    for (int i = 0; i < 25; ++i) {
        widths += i == 0 ? "70" : ",70";
        cells += "<tcell=0>x</tcell>";
    }
    Paint(Cat({"<trow=", widths, ">", cells, "</trow>y"}));
    EXPECT_EQ(view->RowState()->columnCount, 20);
    int drawnInCells = 0;
    for (const LineRecord& line : view->Lines()) {
        if (line.InCell() && line.BaseKind() == kLineText && line.drawn) {
            ++drawnInCells;
        }
    }
    EXPECT_EQ(drawnInCells, 20);
    EXPECT_EQ(view->Lines().back().kind, kLineText);  // "y" after the row
}

TEST_F(LayoutTest, ACellRunningPastThePageBottomEndsThePassAtTheRowsEnd) {
    std::string tall;
    for (int i = 0; i < 30; ++i) {
        tall += "t<br>";
    }
    Paint(Cat({"<trow=700,700><tcell=0>", tall, "</tcell><tcell=0>b</tcell></trow>after"}));
    EXPECT_TRUE(view->RowState()->overflow);
    bool cellTwo = false;
    for (const LineRecord& line : view->Lines()) {
        cellTwo = cellTwo || (line.InCell() && line.left > 80 && line.drawn);
        // The page ends with the row: "after" is not placed.
        EXPECT_TRUE(line.InCell() || line.kind == kLineRowStart) << line.kind;
    }
    EXPECT_TRUE(cellTwo);  // the next cell is laid out, visible again
}

// ---- Pictures -------------------------------------------------------------------------------

class PictureLayoutTest : public LayoutTest {
protected:
    const EmbeddedImage& Slot(std::size_t i) { return *view->Pictures()->Slot(i); }
    std::vector<std::int32_t> LinkKinds() const {
        std::vector<std::int32_t> kinds;
        for (const LinkRecord& link : view->Links()) {
            kinds.push_back(link.kind);
        }
        return kinds;
    }
};

TEST_F(PictureLayoutTest, ThePictureArgumentForms) {
    const auto records = UseModule(0, {Jpeg(400, 300)});
    const std::string r = std::to_string(records[0]);
    struct Case {
        std::string argument;
        std::uint16_t second;
        bool controls;
        bool fitted;
    };
    for (const Case& c : {Case{r, 0xFFFF, true, false}, Case{Cat({r, ";3"}), 3, true, false},
                          Case{Cat({"4,", r}), 0xFFFF, true, true},
                          Case{Cat({"4,", r, ",3"}), 3, true, true},
                          Case{Cat({"1,", r}), 0xFFFF, false, false}}) {
        view = nullptr;
        MakeView(host);
        Paint(Cat({"<jpg=", c.argument, "></jpg>"}));
        ASSERT_NE(view->Pictures(), nullptr) << c.argument;
        EXPECT_EQ(Slot(0).firstKey, records[0]) << c.argument;
        EXPECT_EQ(Slot(0).secondKey, c.second) << c.argument;
        EXPECT_EQ(Slot(0).fitted != 0, c.fitted) << c.argument;
        EXPECT_EQ(view->Lines().front().BaseKind(), kLinePicture) << c.argument;
        EXPECT_EQ(LinkKinds().size(), c.controls ? 4u : 0u) << c.argument;
    }
}

TEST_F(PictureLayoutTest, FittingChoosesTheFirstReductionThatFits) {
    struct Case {
        int width;
        int height;
        int viewHeight;
        int reduction;
    };
    for (const Case& c : {Case{1000, 600, 300, 8}, Case{400, 300, 320, 2}, Case{200, 100, 320, 1},
                          Case{4000, 300, 320, 8}}) {
        const auto records = UseModule(0, {Jpeg(c.width, c.height)});
        MakeView(host, {}, c.viewHeight);
        Paint(Cat({"<jpg=5,", std::to_string(records[0]), "></jpg>"}));
        EXPECT_EQ(Slot(0).reduction, c.reduction) << c.width << "x" << c.height;
        // Flags 5 lose "no controls" only when nothing fits.
        EXPECT_EQ(LinkKinds().size(), c.width == 4000 ? 3u : 0u) << c.width;
    }
}

TEST_F(PictureLayoutTest, TheControlsUnderAPicture) {
    const auto records = UseModule(0, {Jpeg(400, 300)});
    Paint(Cat({"<jpg=4,", std::to_string(records[0]), "></jpg>"}));
    // At reduction 2 the picture is 200 x 150, narrower than the view: its box is the line's
    // width (239), so the icons start at 239 / 2 - 22 = 97.
    const Boxes boxes = LineBoxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[0], "3 0 0 239 150 0");
    EXPECT_EQ(boxes[1], "2 97 150 108 161 0");
    EXPECT_EQ(boxes[4], "2 130 150 141 161 0");
    EXPECT_EQ(LinkKinds(), (std::vector<std::int32_t>{22, 23, 24, 25}));
    for (const LinkRecord& link : view->Links()) {
        EXPECT_EQ(link.target[0], 0);  // the picture's id
        EXPECT_EQ(link.endLine, link.firstLine + 1);
    }
}

TEST_F(PictureLayoutTest, AtTheSmallestReductionTheEnlargeIconIsNoLink) {
    const auto records = UseModule(0, {Jpeg(100, 50)});
    Paint(Cat({"<jpg=4,", std::to_string(records[0]), "></jpg>"}));
    EXPECT_EQ(Slot(0).reduction, 1);
    EXPECT_EQ(LinkKinds(), (std::vector<std::int32_t>{22, 24, 25}));
}

TEST_F(PictureLayoutTest, APictureAreaBecomesALinkOverItsScreenRectangle) {
    // 476 pixels (119 at the first decoding's reduction 4) are 238 at reduction 2, within the
    // view's 239: centred with no pan.
    const auto records = UseModule(0, {Jpeg(476, 300)});
    Paint(Cat({"<jpg=4,", std::to_string(records[0]), "><jih=10,10,50,50></jih></jpg>"}));
    ASSERT_EQ(Slot(0).reduction, 2);
    ASSERT_EQ(Slot(0).panX, 0);
    const std::vector<LineRecord>& lines = view->Lines();
    const auto area = std::find_if(lines.begin(), lines.end(),
                                   [](const LineRecord& l) { return l.kind == kLineHotSpot; });
    ASSERT_NE(area, lines.end());
    EXPECT_EQ(area->left, 5);
    EXPECT_EQ(area->top, 5);
    EXPECT_EQ(area->right, 25);
    EXPECT_EQ(area->bottom, 25);
    // After the picture's controls.
    EXPECT_EQ(LinkKinds(), (std::vector<std::int32_t>{22, 23, 24, 25, 27}));
}

TEST(ClipRectTest, OverlapByCornersAndTheCut) {
    std::uint16_t x1 = 5, y1 = 5, x2 = 50, y2 = 50;
    EXPECT_TRUE(TextView::ClipRect(x1, y1, x2, y2, 10, 0, 30, 20));
    EXPECT_EQ(std::vector<int>({x1, y1, x2, y2}), std::vector<int>({10, 5, 30, 20}));
    x1 = 100, y1 = 100, x2 = 120, y2 = 120;
    EXPECT_FALSE(TextView::ClipRect(x1, y1, x2, y2, 0, 0, 50, 50));
    EXPECT_EQ(x1, 100);
    // A box inside the rectangle: its corners count.
    x1 = 0, y1 = 0, x2 = 100, y2 = 100;
    EXPECT_TRUE(TextView::ClipRect(x1, y1, x2, y2, 10, 10, 20, 20));
    EXPECT_EQ(x2, 20);
    // Edges count as inside.
    x1 = 50, y1 = 50, x2 = 60, y2 = 60;
    EXPECT_TRUE(TextView::ClipRect(x1, y1, x2, y2, 0, 0, 50, 50));
}

TEST_F(PictureLayoutTest, PicturesPastId254AreNotPlaced) {
    const auto records = UseModule(0, {Jpeg(8, 8)});
    view = nullptr;
    MakeView(host, {}, 32000);
    std::string many;
    for (int i = 0; i < 300; ++i) {
        many += Cat({"<jpg=1,", std::to_string(records[0]), ";", std::to_string(i), "></jpg>"});
    }
    Paint(many);
    int pictures = 0;
    for (const LineRecord& line : view->Lines()) {
        pictures += line.BaseKind() == kLinePicture ? 1 : 0;
    }
    EXPECT_EQ(pictures, 255);
    EXPECT_LE(view->Pictures()->SlotCount(), kMaxImageSlots);
}

// ---- Buttons ---------------------------------------------------------------------------------

class FakeButton final : public PageButton {
public:
    FakeButton(ToolkitApp& app, std::string_view caption) : control_(nullptr, app), caption_(caption) {}
    Widget& Control() override { return control_; }
    void SetCaption(std::string_view caption) override { caption_ = caption; }
    int NaturalWidth() override { return 6 * static_cast<int>(caption_.size()) + 4; }
    int NaturalHeight() override { return 14; }

private:
    Widget control_;
    std::string caption_;
};

class FakeButtonMaker final : public PageButtonMaker {
public:
    std::unique_ptr<PageButton> Make(ToolkitApp& app, std::string_view caption,
                                     std::uint32_t command, Listener&) override {
        commands.push_back(command);
        return std::make_unique<FakeButton>(app, caption);
    }
    std::vector<std::uint32_t> commands;
};

TEST_F(LayoutTest, ButtonsAreMadeOnceAndReusedInOrder) {
    FakeButtonMaker maker;
    MakeView(host, {}, kHeight, nullptr, &maker);
    Paint("<button=One><cmd>go 1</cmd></button><button=Two></button><button=Three></button>");
    EXPECT_EQ(maker.commands, (std::vector<std::uint32_t>{100, 101, 102}));
    ASSERT_EQ(view->Buttons().size(), 3u);
    const Widget* first = &view->Buttons()[0].button->Control();
    // Bounds from the pen: one pixel in, the caption's size plus two.
    int top = 0, left = 0, bottom = 0, right = 0;
    first->GetBounds(top, left, bottom, right);
    EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({1, 1, 16, 24}));
    EXPECT_TRUE(first->IsVisible());
    EXPECT_EQ(view->Buttons()[0].command, "go 1");
    EXPECT_TRUE(view->PageCommands().empty());  // a button's command is its own

    Paint("<button=Uno></button><button=Dos></button><button=Tres></button><button=Cuatro></button>");
    EXPECT_EQ(maker.commands, (std::vector<std::uint32_t>{100, 101, 102, 103}));
    EXPECT_EQ(&view->Buttons()[0].button->Control(), first);
    EXPECT_EQ(view->Buttons()[0].command, "");
    // A tap hands the button's command on as module text; other codes do nothing.
    Paint("<button=One><cmd>go 1</cmd></button><button=Two><cmd>go 2</cmd></button>");
    EXPECT_FALSE(view->Buttons()[2].shown);
    const std::size_t before = host.RecordedCommands().size();
    view->OnNotify(101, nullptr);
    view->OnNotify(99, nullptr);
    view->OnNotify(104, nullptr);
    ASSERT_EQ(host.RecordedCommands().size(), before + 1);
    EXPECT_EQ(host.RecordedCommands().back().line, "go 2");
    EXPECT_EQ(host.RecordedCommands().back().origin, CommandOrigin::kModuleText);
}

TEST_F(LayoutTest, WithoutAMakerButtonsAreCaptionButtonsOfTheView) {
    Paint("a<button=Go on><cmd>go</cmd></button>");
    ASSERT_EQ(view->Buttons().size(), 1u);
    auto* button = dynamic_cast<CaptionButton*>(&view->Buttons()[0].button->Control());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetParent(), view.get());
    EXPECT_EQ(button->GetCaption(), "Go on");
    EXPECT_EQ(button->GetHint(), "Go on");
    EXPECT_EQ(button->GetCommand(), 100u);
    EXPECT_TRUE(button->IsLatched());
    EXPECT_EQ(button->GetBorderWidth(), 1);
    EXPECT_FALSE(button->UsesPaneColors());
    EXPECT_EQ(button->GetBackColor(), ColorTable::DeviceColor(200, 200, 200));
    EXPECT_EQ(button->GetForeColor(), toolkit.host.colours.Black());
    EXPECT_EQ(button->GetTextAlign(), kAlignCentre);
    EXPECT_EQ(button->GetFontStyle(), kDeviceTextPlain);
    EXPECT_EQ(button->GetVerticalPadding(), 2);
    EXPECT_TRUE(button->IsVisible());
    int top = 0, left = 0, bottom = 0, right = 0;
    button->GetBounds(top, left, bottom, right);
    EXPECT_EQ(std::vector<int>({top, left, bottom, right}),
              std::vector<int>({1, 9, button->GetNaturalHeight() + 2,
                                8 + button->GetNaturalWidth() + 2}));
    // The next pass gives the same button its new caption and hint.
    Paint("<button=Back></button>");
    EXPECT_EQ(&view->Buttons()[0].button->Control(), button);
    EXPECT_EQ(button->GetCaption(), "Back");
    EXPECT_EQ(button->GetHint(), "Back");
}

TEST_F(LayoutTest, FixedMetricCaptionsMeasureAsTheFixedMetricRenderer) {
    CaptionPageButtonMaker maker(true);
    MakeView(host, {}, kHeight, nullptr, &maker);
    Paint("<button=Next></button>x");
    // The caption's font height is 12: 4 characters of 6 and both paddings of 2 make 28; the
    // caption's 12 and the vertical padding of 2 make 14.
    const Widget& button = view->Buttons()[0].button->Control();
    int top = 0, left = 0, bottom = 0, right = 0;
    button.GetBounds(top, left, bottom, right);
    EXPECT_EQ(std::vector<int>({top, left, bottom, right}), std::vector<int>({1, 1, 16, 30}));
    EXPECT_EQ(LineBoxes().back(), "0 31 0 39 16 1");
    // Its characters are boxes of 5 x 10 in the text colour, from x 3 (centred: 1 + 29 / 2 - 12)
    // and y 2 (at the bottom: 16 - 2 - 12).
    const std::uint32_t black = toolkit.host.colours.Black();
    EXPECT_EQ(CountColour(Picture(), QRect(3, 2, 24, 10), black), 4 * 5 * 10);
    EXPECT_EQ(DeviceColorAt(Picture(), 7, 6), black);  // a box ends a pixel short of its advance
    EXPECT_EQ(DeviceColorAt(Picture(), 8, 6), ColorTable::DeviceColor(200, 200, 200));
}

// ---- Highlights --------------------------------------------------------------------------------

TEST_F(LayoutTest, HighlightCodesColourTheirChunks) {
    UseModule();
    HighlightMarks marks;
    marks.Append(0, 3);    // yellow from the first chunk
    marks.Append(4, 100);  // not a highlight code: none
    marks.Append(8, 0);
    source.Add(RecordPosition(5), "abc def ghi", marks);
    Paint();
    const std::uint32_t yellow = HighlightsDatabase::DisplayColor(2);
    EXPECT_GT(CountColour(Picture(), QRect(0, 0, 32, 16), yellow), 0);
    EXPECT_EQ(CountColour(Picture(), QRect(32, 0, 32, 16), yellow), 0);
    EXPECT_GT(CountColour(Picture(), QRect(32, 0, 32, 16), 0xFFFFFF), 0);
}

TEST_F(LayoutTest, HighlightsNeedAModule) {
    HighlightMarks marks;
    marks.Append(0, 3);
    source.Add(RecordPosition(5), "abc", marks);
    Paint();
    EXPECT_EQ(CountColour(Picture(), QRect(0, 0, 32, 16), HighlightsDatabase::DisplayColor(2)), 0);
}

// ---- Hostile pages -------------------------------------------------------------------------------

TEST_F(LayoutTest, AHostilePageLaysOutWithoutFault) {
    UseModule(0, {Jpeg(16, 16)});
    std::string page = "</trow></tcell><tcell=9>x<trow=";
    for (int i = 0; i < 25; ++i) {
        page += "9999,";
    }
    page += ">";
    for (int i = 0; i < 25; ++i) {
        page += "<tcell=3>cell</tcell>";
    }
    page += "</trow>";
    for (int i = 0; i < 300; ++i) {
        page += "<jpg=5,2><jih=1,2,3,4></jih><bih=9999,9999,0,0></jpg>";
    }
    page += "<icn=0><icn=99999><icn=-1><icn=>";
    page += "</hidden></hidden><hidden>a</hidden></hidden>";
    for (int i = 0; i < 10000; ++i) {
        page += (i % 3 == 0) ? "<b>" : (i % 3 == 1) ? "<fc=12345>" : "<xs=1>";
    }
    page += "deep";
    for (int i = 0; i < 10000; ++i) {
        page += (i % 2 == 0) ? "</b>" : "</xs>";
    }
    page += "<li=x><ww><rtl>rtl text</rtl><c>centre</c><nowrap>no wrap</nowrap><hr=99999>";
    page += "<button=b><cmd>x</cmd></button></button>";
    // A record's text is at most what the page cache reads at once: the page goes over in
    // records of 8000 characters (tags cut between them too).
    for (std::size_t at = 0, record = 5; at < page.size(); at += 8000, ++record) {
        source.Add(RecordPosition(static_cast<std::uint16_t>(record)), page.substr(at, 8000));
    }
    MakeView(host, {}, 32000);
    Paint();
    Measure();
    EXPECT_TRUE(view->EndReached());
}

}  // namespace
}  // namespace kel
