// TextView: the widget that shows one pane's text. It pulls mark-up from its content source, runs
// it through its tokenizer into its own MarkupSink operations (the layout pass) and keeps, for
// the page on the screen, the three tables the pass fills: the text positions the lines belong
// to, the lines (one record per placed word, icon, picture, picture area and line break) and the
// links. A painting pass draws what it places; a measuring pass only records, and may stop at a
// stop position. Hit-testing, selection and scrolling read the tables, never the text again.
//
// The pass moves a pen over the view's box line by line; inside a table cell it uses the cell's
// pen and edges. Pixel metrics of the layout (the 11-pixel icons, the 16-pixel empty line)
// double above 96 dpi.
//
// Commands inside a page ("cmd" text) are module text: a pass collects them with its page, and
// they are handed to the engine once per page actually shown, marked as module text, so that
// the interpreter runs them in its restricted mode. Measuring passes and repaints of the same
// page hand on nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/highlight_marks.h"
#include "store/link_target.h"
#include "textview/layout_records.h"
#include "textview/markup_sink.h"
#include "textview/page_button.h"
#include "textview/scroll_text_widget.h"
#include "textview/table_row_state.h"
#include "textview/tokenizer.h"
#include "toolkit/screen/pane_widget.h"
#include "toolkit/widgets/notifier.h"

namespace kel {

class EmbeddedImageTable;
class OpenTagStack;
struct RunText;
class ScrollBarWidget;
class StyleSheet;
class TextRenderer;
class TextViewHost;
class TextViewPane;

// The largest capacities of a text view's position, line and link tables, which start small and
// double; their counts are 16-bit.
struct TextViewLimits {
    std::size_t positions = 32768;
    std::size_t lines = 32768;
    std::size_t links = 32768;
};

class TextView : public ScrollTextWidget,
                 public Listener,
                 public Notifier,
                 public MarkupSink,
                 public PaneText {
public:
    // Broadcast to the view's listeners, with the view's position, when the position changed.
    static constexpr std::uint16_t kPositionChanged = 5000;
    // Pen modes.
    static constexpr int kPenIdle = 0;
    static constexpr int kPenDragging = 1;
    static constexpr int kPenTapping = 2;
    static constexpr int kPenHeld = 3;
    // Stop modes of a pass.
    static constexpr int kStopWhenFull = 0;
    static constexpr int kStopAtPosition = 2;
    static constexpr int kStopAtOffset = 3;
    static constexpr int kStopPastOffset = 4;
    static constexpr int kNeverStop = 5;
    // Skip states.
    enum class Skip { kNone = 0, kPicture = 1, kHotSpotRegion = 2, kHotSpotEnded = 3, kPictureGone = 4 };
    static constexpr std::uint16_t kNoLine = 0xFFFF;
    // A text chunk holds at most this many characters.
    static constexpr std::size_t kMaxChunk = 93;
    using Limits = TextViewLimits;
    static constexpr std::size_t kFirstPositions = 16;
    static constexpr std::size_t kFirstLines = 64;
    static constexpr std::size_t kFirstLinks = 32;

    // The style sheet comes from the app's host services; pane may be null (no scroll bars);
    // buttons may be null (the program's caption buttons).
    TextView(ToolkitApp& app, TextViewHost& host, TextViewPane* pane,
             PageButtonMaker* buttons = nullptr, TextViewLimits limits = {});
    ~TextView() override;

    // ---- Pages -----------------------------------------------------------------------------

    // Where the page on the screen starts: a position and the offset in its text, the open tags
    // in force there (prefix text, as OpenTagStack::StateText gives it) and the rows of a picture
    // above the page top.
    void SetPageStart(const LinkTarget& start, std::uint16_t offset, std::string prefix = {},
                      std::uint16_t pictureOffset = 0);
    const LinkTarget& PageStart() const { return pageStart_; }
    std::uint16_t PageStartOffset() const { return pageStartOffset_; }
    // The page starts over from the view's position on the next paint.
    void ResetLayout() override;
    const LinkTarget& TopPosition() const { return topPosition_; }
    std::uint16_t PictureOffset() const { return pictureOffset_; }
    void SetPictureOffset(std::uint16_t offset) { pictureOffset_ = offset; }
    // An offset in the position's record that the next page start is to reach (0 none): where
    // the scroll bar's thumb was let go.
    void SetPendingRecordOffset(std::uint16_t offset) { pendingRecordOffset_ = offset; }

    // ---- Scrolling -----------------------------------------------------------------------------

    // Scroll units (0: the view's scroll mode).
    static constexpr int kUnitRows = 1;
    static constexpr int kUnitRowsToo = 2;
    static constexpr int kUnitPages = 3;
    static constexpr int kUnitPagesToo = 4;
    static constexpr int kUnitPositions = 5;
    // A backward search gives up after this many measuring passes: a place it cannot reach (past
    // the end of the text, inside a damaged record) ends the search instead of looping.
    static constexpr int kMaxPasses = 64;
    // Rows this far down are near the end of the 16-bit line coordinates; a walk a page at a
    // time gives up after this many pages.
    static constexpr int kFarRow = 30000;
    static constexpr int kMaxPages = 100000;

    // By rows (forward: amount is the row that becomes the top), pages or position entries.
    // Unless quiet, a step that moved broadcasts kPositionChanged with the position.
    void ScrollForward(int amount, int unit, bool quiet);
    void ScrollBackward(int amount, int unit, bool quiet);
    // Whether a place lies inside a numbered list item (in a text with line breaks of its own),
    // and the item's level ("li=2" gives 1; a bare "li" and "li=1" give 0).
    bool ListLevelAt(ContentSource& source, const LinkTarget& position, std::uint16_t offset,
                     std::uint16_t& level);
    static bool IsListItemTag(std::string_view text);
    // The page's top lies in a list item: its indent in pixels ("X" widths by level).
    bool InListItem() const { return inListItem_; }
    std::int16_t ListIndent() const { return listIndent_; }
    // Derives the page start from the position when the page is a first page; whether a page
    // start is known.
    bool LocatePageStart();
    // The place of the page as bookmarks store it: record high and low byte, offset high and
    // low byte. A picture's offset is kept when asked, else it is moved back before the tag.
    std::array<std::uint8_t, 4> GetPageLocation(bool keepPictureOffset);

    // The reasons a block search ends without a block start.
    static constexpr int kSearchMoved = 1;       // the seek moved the position (found anyway)
    static constexpr int kSearchSeekFailed = 2;
    static constexpr int kSearchAtStart = 3;
    // Steps back from a place to the start of the block it lies in: a block tag's '<' or, in
    // verse documents, a verse the verse format breaks at. The tag's name goes to name.
    bool FindPreviousBlockStart(ContentSource& source, LinkTarget& position,
                                std::uint16_t& offset, std::uint32_t verseFormat, int& reason,
                                std::string* name, bool measuring);
    // A place inside a table row moves to the '<' of the row's "trow" tag; false (the place
    // unchanged) outside a row, when no row start lies within kMaxRowSearch characters, and in
    // a view that has laid out no table row yet.
    static constexpr std::size_t kMaxRowSearch = 16384;
    bool EnclosingRowStart(ContentSource& source, LinkTarget& position, std::uint16_t& offset);
    // Whether the text at the place begins with a block tag (passing over an "a=" tag when
    // asked); the offset moves to the tag's '<'.
    bool IsAtBlockTag(ContentSource& source, LinkTarget& position, std::uint16_t& offset,
                      bool skipAreaTags, std::string* name, bool measuring);

    // The painting pass of the page (the widget's content): clears the view, lays the page out
    // from its start, draws it and shows its buttons; hands the page's commands on when the
    // page was not shown before.
    void DrawContent() override;
    // A measuring pass from a place: records only, stopping by the stop mode. True when the
    // text ran out.
    bool MeasurePass(const LinkTarget& from, std::uint16_t offset, std::string_view prefix,
                     int stopMode, const LinkTarget* stopPosition, const std::uint16_t* stopOffset);
    // The last pass reached the end of the text.
    bool EndReached() const { return endReached_; }

    // ---- What the last pass recorded -------------------------------------------------------

    const std::vector<LinkTarget>& Positions() const { return positions_.Items(); }
    const std::vector<LineRecord>& Lines() const { return lines_.Items(); }
    const std::vector<LinkRecord>& Links() const { return links_.Items(); }
    // The commands of the page the last pass laid out (at most 95 characters each).
    const std::vector<std::string>& PageCommands() const { return pageCommands_; }
    // The text of lines first to last as a person reads it: tags left out, a blank between lines
    // that do not end or start with one. Written into the buffer, at most its size less one
    // characters and a NUL; an empty buffer gets nothing. The characters written.
    std::size_t ReadLinesText(std::span<char> buffer, std::uint16_t first, std::uint16_t last);
    // The position of the drawn line under the point; null when none.
    const LinkTarget* PositionAt(int x, int y) const;
    // The first drawn line, not a picture, whose box holds the point (edges included).
    std::optional<std::uint16_t> LineAt(int x, int y) const;
    // The first link that covers the line.
    std::optional<std::uint16_t> LinkAtLine(std::uint16_t line) const;
    // The text of the selection, or of the one line at a point (empty when none); as
    // ReadLinesText writes it.
    std::size_t GetSelectedText(std::span<char> buffer);
    std::size_t GetTextAtPoint(std::span<char> buffer, int x, int y);
    // The second offsets of the first and last selected lines; kNoLine both without a
    // selection.
    void GetSelectionOffsets(std::uint16_t& first, std::uint16_t& last) const;
    // The positions of the first and last selected lines; false without a selection.
    bool GetSelectionPositions(LinkTarget* first, LinkTarget* last) const;
    std::uint16_t FirstSelected() const { return firstSelected_; }
    std::uint16_t LastSelected() const { return lastSelected_; }

    // A tapped link becomes a request to the engine, or (picture controls and picture areas) is
    // handled here. line is the position of the tapped line, offset its text offset; flag goes
    // with the request. True when the engine took the request or the view handled the link.
    bool ActivateLink(int x, int y, std::uint16_t link, const LinkTarget* line,
                      std::uint16_t offset, std::uint32_t flag);

    // Rows, for auto scrolling: a row is a distinct top among the drawn lines, counted from 1.
    // The row holding y (-1 when none); the top and bottom of row n (-1 when none); whether a
    // line with characters starts at a top.
    int RowAtY(int y) const;
    int RowTop(int n) const;
    int RowBottom(int n) const;
    bool RowHasText(int top) const;
    bool RowNumberHasText(int n) const { return RowHasText(RowTop(n)); }

    // Inside the pane's margin, below its separator lines and top offset, unless the pane auto
    // scrolls.
    int SetBounds(int top, int left, int bottom, int right, bool apply) override;

    // ---- The pen -----------------------------------------------------------------------------

    bool OnPenDown(int x, int y) override;
    bool OnPenMove(int x, int y) override;
    bool OnPenUp(int x, int y) override;
    bool OnDoubleTap(int x, int y) override;
    bool OnTapAndHold(int x1, int y1, int x2, int y2) override;
    int PenMode() const { return penMode_; }

    // ---- PaneText ------------------------------------------------------------------------------

    bool ShowsMapModule() const override;
    void SetFirstPage() override;
    void ReleasePictures() override;

    // ---- Display ---------------------------------------------------------------------------

    StyleSheet& Styles() { return *styles_; }
    // The underline of a link kind's style (kinds without a style name have none).
    void SetLinkUnderline(std::int32_t kind, bool on);
    bool IsLinkUnderlined(std::int32_t kind);
    void SetRightToLeft(bool rtl);
    bool IsRightToLeft() const { return rightToLeft_; }
    // The selection, in line indices; drawn inverted.
    void SelectLines(std::uint16_t first, std::uint16_t last);
    void ClearSelection() override;
    // A selected, drawn line reaches from at most top to at least bottom and holds x.
    bool IsSpanSelected(int top, int bottom, int x) const;
    EmbeddedImageTable* Pictures() { return pictures_.get(); }
    const std::vector<EmbeddedButton>& Buttons() const { return buttons_; }
    TableRowState* RowState() { return rowState_.get(); }

    // ---- Helpers of the layout, also for the view's other parts ----------------------------

    // The width of "X" in the current style: the unit of list indents.
    int MeasureLetterX();
    // Column widths (table units) to pixels: the width of "the" times the screen dpi times the
    // units, over 18720.
    std::uint16_t TableUnitsToPixels(std::uint16_t units);
    static std::uint32_t ParseColor(std::string_view argument, std::uint32_t current);
    static int HexDigitValue(char c);
    // The icon kind of an icon number of the mark-up; none for a number that is not an icon.
    static std::optional<int> IconKind(std::uint32_t number);
    // Cuts the rectangle to the box when they overlap (a corner of either inside the other,
    // edges counting); false, the rectangle unchanged, when they do not.
    static bool ClipRect(std::uint16_t& x1, std::uint16_t& y1, std::uint16_t& x2, std::uint16_t& y2,
                         std::uint16_t left, std::uint16_t top, std::uint16_t right,
                         std::uint16_t bottom);
    bool ReachedStopPosition(const LinkTarget& position, std::uint16_t offset) const;

    // ---- MarkupSink --------------------------------------------------------------------------

    bool Begin(ContentSource& source) override;
    bool OpenTag(std::string_view name, std::string_view argument, std::int16_t nameLength,
                 const LinkTarget& position, std::uint16_t offset, std::uint16_t wordNumber,
                 std::int16_t& pictureRowOffset) override;
    bool Text(std::string_view run, const LinkTarget& position, std::uint16_t offset,
              const HighlightMarks& marks, std::uint16_t& wordNumber) override;
    bool CloseTag(std::string_view name, const LinkTarget& position, std::uint16_t offset,
                  std::uint16_t wordNumber) override;
    void End() override;
    void SetPrefixMode(bool on) override { prefixMode_ = on; }

    // A button's tap (codes 100 and on): its command goes to the engine as module text. The
    // pane's scroll bars: the horizontal one moves the table rows' offset, the vertical one
    // scrolls the view or (its thumb let go) has the engine move the pane. 0 when the view
    // moved (and told its listeners), else 1.
    std::int32_t OnNotify(std::uint16_t code, void* sender) override;

protected:
    // Highlight codes: 0 none, 1 to 8 the colours, 238 bold, 239 underline; others count as 0.
    virtual void ApplyHighlight(std::uint8_t code);

private:
    // Pixel values are 16-bit, as the line records keep them.
    static std::int16_t Clamp16(int value);

    // The layout's pixel metrics at the screen's dpi.
    struct Metrics {
        int scale = 1;
        int iconSize = 11;
        int emptyLineHeight = 16;
    };

    // One pass: painting (draws and marks what it places) or measuring.
    bool RunPass(bool paint, const LinkTarget& from, std::uint16_t offset, std::string_view prefix,
                 std::int16_t pictureOffset, std::uint16_t wordNumber = 0);
    // Scrolling.
    void Scroll(bool forward, int amount, int unit, bool quiet);
    // A measuring pass from a block start up to the line at the target.
    void MeasureToTarget(const LinkTarget& from, std::uint16_t fromOffset,
                         const LinkTarget& target, std::uint16_t targetOffset);
    void StartPageAtChosen(std::size_t line);
    // Where the page would start at a line of the last measuring pass.
    std::pair<LinkTarget, std::uint16_t> ChosenStart(std::size_t line) const;
    void ScrollForwardLines(int amount, bool quiet);
    void ScrollBackwardLines(bool quiet);
    void PageForward(bool quiet);
    void PageBackward(bool quiet);
    void ScrollForwardPositions(bool quiet);
    void ScrollBackwardPositions(bool quiet);
    void Broadcast(bool quiet);
    // The start mark of a row continued from above: the line's record (0 for other positions)
    // and its offset.
    void SetStartMarkFrom(const LineRecord& line);
    // Where a page forward from the page laid out last goes: the line the new page starts at,
    // or, inside a table row, the row's marker with the start mark at the line; whether the
    // page ends with a picture and its controls.
    struct ForwardTop {
        std::size_t line = 0;
        std::optional<std::size_t> marker;
        bool picture = false;
    };
    ForwardTop ChooseForwardTop() const;
    // The marker of the table row a cell line lies in.
    std::optional<std::size_t> RowMarkerOf(std::size_t line) const;
    void UpdateListIndent();
    // A page back whose top lies inside a table row: the page starts at the row's marker, its
    // start mark at the first of the row's lines about the height h from which a page forward
    // shows the old top (the target) first again (the chosen line's place when none does).
    void StartInRowAbove(std::size_t marker, std::size_t chosen, int h, std::size_t end,
                         const LinkTarget& target, std::uint16_t targetOffset);
    // A scroll bar's code; whether the view or its table moved.
    bool ScrollTableByBar(std::uint16_t code, ScrollBarWidget& bar);
    bool ScrollByBar(std::uint16_t code);
    void DrawPane();
    // The page starts at the line (its position, offset, pen x, second offset and open tags);
    // the view's position follows.
    void StartPageAtLine(const LineRecord& line);
    // The page starts at a place with no open tags.
    void StartPageAt(const LinkTarget& position, std::uint16_t offset);
    void FollowPageStart();
    int FirstDrawnLine() const;
    // The position and offset of the first drawn line (tables not empty).
    std::pair<LinkTarget, std::uint16_t> TopOfPage() const;
    // The position reads on (or back) to the first character of another position; the text's
    // end (or start) keeps it.
    void MoveToNeighbour(bool forward);
    bool StartsRow(std::size_t line) const;
    void HandOnPageCommands();

    // Lines, positions and links.
    bool EndLine(const LinkTarget& position, std::uint16_t offset, std::uint16_t wordNumber,
                 std::uint16_t mode);
    // Moves the pen on by that many blanks, or to the list indent column. An indent that does
    // not fit breaks the line first, except at the start of a line (atLineStart): a new line has
    // no more room, so the pen stops at the line's far edge instead of breaking again and again.
    bool IndentPen(const LinkTarget& position, std::uint16_t offset, std::uint16_t wordNumber,
                   int blanks, bool atLineStart = false);
    void AddPosition(const LinkTarget& position);
    bool AddLine(std::uint16_t wordNumber, std::uint16_t offset, std::uint16_t count, int left,
                 int top, int right, int bottom, std::uint16_t kind, bool saveState);
    void DropOldestPosition();
    bool CommitPendingLink();
    void OpenLink(std::int32_t kind, std::string_view target);
    // Ends the pending link at the current line and commits it; false when the link table is
    // full.
    bool ClosePendingLink();
    const LinkTarget& LastPosition() const;

    // Tags.
    bool OpenTagByKind(std::string_view name, std::string_view argument, const LinkTarget& position,
                       std::uint16_t offset, std::uint16_t wordNumber,
                       std::int16_t& pictureRowOffset);
    bool CloseTagByKind(std::string_view name, const LinkTarget& position, std::uint16_t offset,
                        std::uint16_t wordNumber);
    void PushOpenTag(std::string_view name, std::string_view argument);
    bool HardBreak(const LinkTarget& position, std::uint16_t offset, std::uint16_t wordNumber);
    void Block(bool touchBlockTags);
    void MarkOwnBreaks();
    bool OpenRule(std::string_view argument, const LinkTarget& position, std::uint16_t offset,
                  std::uint16_t wordNumber);
    bool OpenListItem(std::string_view argument, const LinkTarget& position, std::uint16_t offset,
                      std::uint16_t wordNumber);
    bool OpenListStep(const LinkTarget& position, std::uint16_t offset, std::uint16_t wordNumber);
    void SetColour(bool foreground, std::uint32_t colour);
    bool PlaceIcon(std::string_view iconText, const LinkTarget& position, std::uint16_t offset,
                   std::uint16_t wordNumber);

    // Text.
    bool PlaceChunk(std::string_view chunk, std::uint16_t count, std::uint16_t offset,
                    const HighlightMarks& marks, std::uint16_t& wordNumber,
                    const LinkTarget& position, bool last);
    bool PlaceWord(std::string_view chunk, std::uint16_t count, std::uint16_t offset,
                   const HighlightMarks& marks, std::uint16_t& wordNumber,
                   const LinkTarget& position, std::uint16_t& dropped);
    void HighlightChunk(const HighlightMarks& marks, const LinkTarget& position,
                        std::uint16_t offset, std::uint16_t wordNumber);
    int DrawChunk(const RunText& run, int x, int width, int height);
    std::optional<std::uint16_t> ModuleEncoding() const;
    void Reselect();

    // Tables.
    bool OpenTableRow(std::string_view argument, const LinkTarget& position, std::uint16_t offset,
                      std::uint16_t wordNumber);
    bool OpenTableCell(std::string_view argument, const LinkTarget& position,
                       std::uint16_t offset);
    bool CloseTableCell();
    bool CloseTableRow();
    bool InCell() const { return rowState_ != nullptr && rowState_->inRow; }
    // The stop rule at the last line recorded (its position and offset).
    bool LastLineReachedStop() const;
    // Whether a place lies before the start mark of a continued row.
    bool BeforeStartMark(const LinkTarget& position, std::uint16_t offset) const;
    // A line end or chunk inside a cell passed the page bottom: the rest of the cell is laid
    // out invisibly.
    void OverflowCell();
    void RestoreCellPassBytes();
    void AfterCellBreak(std::uint16_t offset);

    // Pictures, picture areas and buttons.
    bool OpenPicture(std::string_view argument, bool bitmap, const LinkTarget& position,
                     std::uint16_t offset, std::uint16_t wordNumber, std::int16_t pictureRowOffset);
    void DrawPicture(std::uint8_t flags, std::uint8_t reduction, int left, int top, int right,
                     int bottom, std::int16_t pictureRowOffset);
    bool PlacePictureControls(int pictureWidth, int room, const LinkTarget& position,
                              std::uint16_t offset, std::uint16_t wordNumber);
    bool OpenHotSpot(std::string_view argument, const LinkTarget& position, std::uint16_t offset,
                     std::uint16_t wordNumber);
    bool OpenButton(std::string_view caption, const LinkTarget& position, std::uint16_t offset,
                    std::uint16_t wordNumber);
    EmbeddedImageTable& PictureTable();

    // Geometry: the pen and the line's edges (the cell's inside a cell).
    std::int16_t& PenX() { return InCell() ? rowState_->cellPenX : penX_; }
    std::int16_t& PenY() { return InCell() ? rowState_->cellPenY : penY_; }
    int LineLeft() const { return InCell() ? rowState_->cellLeft : Left(); }
    int LineRight() const { return InCell() ? rowState_->cellRight : Right(); }
    int LineStart() const { return passRightToLeft_ ? LineRight() : LineLeft(); }
    // The pen: the selection follows the line under the point; the view is drawn again.
    void ExtendSelection(int x, int y);
    void Redraw();
    bool PenIgnored() const;
    bool PictureControl(std::int32_t kind, const LinkRecord& link);
    void LayOutHotSpot(const LinkRecord& link);

    bool Skipping() const {
        return skip_ == Skip::kPicture || skip_ == Skip::kHotSpotEnded || skip_ == Skip::kPictureGone;
    }

    TextViewHost& host_;
    TextViewPane* pane_;
    PageButtonMaker* buttonMaker_;
    std::unique_ptr<PageButtonMaker> ownButtonMaker_;  // when the caller gives none
    std::unique_ptr<StyleSheet> styles_;
    Tokenizer tokenizer_;
    HighlightMarks marks_;
    Metrics metrics_;

    // The page.
    LinkTarget pageStart_;
    LinkTarget topPosition_;
    std::uint16_t pageStartOffset_ = 0;
    std::uint16_t secondOffset_ = 0;
    std::uint16_t pendingRecordOffset_ = 0;
    bool measuring_ = false;
    // Where the last measuring pass towards a target began.
    struct PassStart {
        LinkTarget position;
        std::uint16_t offset = 0;
        std::uint16_t word = 0;
        std::string prefix;
    };
    PassStart passStart_;
    // The pages walked from the last far block start of a record-positioned text, so that the
    // next step back from the same block start resumes near its target rather than walking
    // from the block start again. A place is (record, offset).
    using RecordPlace = std::pair<std::uint16_t, std::uint16_t>;
    struct FarWalk {
        const ContentSource* source = nullptr;
        std::uint32_t generation = 0;
        LinkTarget from;
        std::uint16_t fromOffset = 0;
        std::array<int, 4> bounds{};
        RecordPlace firstReach;              // the last line of the first, far pass
        std::vector<PassStart> starts;       // where each page of the walk began
        std::vector<RecordPlace> lastLines;  // the last line of each page that went on
    };
    std::optional<FarWalk> farWalk_;
    // The last backward search for a block start in a record-positioned text: no block tag
    // lies between the start found and the place the search began, so a later search that
    // reads back into that stretch (outside a tag) ends at the same start.
    struct BlockSearch {
        const ContentSource* source = nullptr;
        std::uint32_t generation = 0;
        bool measuring = false;
        RecordPlace found;
        RecordPlace from;
        LinkTarget position;
        std::uint16_t offset = 0;
        std::string name;
    };
    std::optional<BlockSearch> blockSearch_;
    std::optional<RecordPlace> PlaceOf(const LinkTarget& position, std::uint16_t offset) const;
    std::string pagePrefix_;
    std::uint16_t pictureOffset_ = 0;
    bool firstPage_ = true;
    bool endReached_ = false;
    bool inListItem_ = false;
    std::int16_t listIndent_ = 0;
    // The page whose commands were handed on last; none after a reload.
    std::optional<std::pair<LinkTarget, std::uint16_t>> commandsHandedFor_;
    std::vector<std::string> pageCommands_;

    // The tables.
    CountedTable<LinkTarget> positions_;
    CountedTable<LineRecord> lines_;
    CountedTable<LinkRecord> links_;
    LinkRecord pending_;
    bool linkPending_ = false;

    // The pass.
    int stopMode_ = kStopWhenFull;
    const LinkTarget* stopPosition_ = nullptr;
    const std::uint16_t* stopOffset_ = nullptr;
    Skip skip_ = Skip::kNone;
    bool draw_ = false;
    bool show_ = false;
    bool savedDraw_ = false;  // while hidden text is open
    int hiddenDepth_ = 0;
    bool prefixMode_ = false;
    std::int32_t firstOpenTagOffset_ = -1;
    bool startReached_ = false;
    ContentSource* passSource_ = nullptr;
    TextRenderer* renderer_ = nullptr;
    std::uint8_t highlightCode_ = 0;
    std::string_view highlightStyle_;
    std::string_view linkStyle_;
    char lastChar_ = '\0';
    std::uint32_t verseFormat_ = 0;
    std::uint32_t scrollOverlap_ = 0;
    bool rightToLeft_ = false;
    bool passRightToLeft_ = false;
    std::int16_t firstLineX_ = -1;
    std::int16_t penX_ = 0;
    std::int16_t penY_ = 0;
    std::int16_t lineHeight_ = 0;
    std::int16_t defaultLineHeight_ = 16;
    std::uint16_t lineCounter_ = 0;
    std::uint16_t lineCounterAtSave_ = 0xFFFF;
    bool centred_ = false;
    bool noWordCount_ = false;
    bool heading_ = false;
    bool commandText_ = false;
    bool inButton_ = false;
    bool noWrap_ = false;
    bool noWrapCut_ = false;
    bool listIndenting_ = false;
    std::int16_t listIndentColumn_ = 0;
    std::unique_ptr<OpenTagStack> openTags_;
    std::unique_ptr<TableRowState> rowState_;

    // Pictures.
    std::unique_ptr<EmbeddedImageTable> pictures_;
    std::uint8_t pictureCounter_ = 0;
    std::uint8_t pictureReduction_ = 0;
    bool pictureEndedPage_ = false;

    // Buttons: reused in list order; the next one to reuse.
    std::vector<EmbeddedButton> buttons_;
    std::size_t nextButton_ = 0;

    // The selection (line indices; kNoLine none). The anchor is where a drag began, the moving
    // end where it is now.
    std::uint16_t anchor_ = kNoLine;
    std::uint16_t movingEnd_ = kNoLine;
    int penMode_ = kPenIdle;
    std::uint16_t firstSelected_ = kNoLine;
    std::uint16_t lastSelected_ = kNoLine;
};

}  // namespace kel
