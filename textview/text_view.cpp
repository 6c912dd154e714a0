// The text view's pass: its start and end, the pen and line breaking, indents, the position, line
// and link tables and the stop rules; painting and measuring passes.
#include "textview/text_view.h"

#include <algorithm>
#include <array>

#include "content/pictures/embedded_image_table.h"
#include "content/sources/content_source.h"
#include "platform/system_info.h"
#include "store/module_document.h"
#include "textview/caption_page_button.h"
#include "textview/markup_language.h"
#include "textview/open_tag_stack.h"
#include "textview/text_view_host.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/host/host_services.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// A sheet from the host's services is preferred; with no services, or when they give none, a plain
// one is made, so the view can use styles_ without a null check.
std::unique_ptr<StyleSheet> MakeStyleSheet(ToolkitApp& app) {
    if (HostServices* services = app.Services()) {
        if (auto sheet = services->CreateStyleSheet()) {
            return sheet;
        }
    }
    return std::make_unique<StyleSheet>(app);
}

}  // namespace

TextView::TextView(ToolkitApp& app, TextViewHost& host, TextViewPane* pane,
                   PageButtonMaker* buttons, TextViewLimits limits)
    : ScrollTextWidget(app),
      Notifier(app),
      host_(host),
      pane_(pane),
      buttonMaker_(buttons),
      styles_(MakeStyleSheet(app)),
      positions_(kFirstPositions, limits.positions),
      lines_(kFirstLines, limits.lines),
      links_(kFirstLinks, limits.links),
      scrollOverlap_(host.ScrollLinesOverlap() != 0 ? 1 : 0) {
    // A maker handed in stays the caller's. Without one the view makes and owns its own, so
    // buttonMaker_ is set in either case.
    if (buttonMaker_ == nullptr) {
        ownButtonMaker_ = std::make_unique<CaptionPageButtonMaker>();
        buttonMaker_ = ownButtonMaker_.get();
    }
}

TextView::~TextView() {
    // The buttons' controls are the view's children; they go before the view does.
    for (EmbeddedButton& button : buttons_) {
        button.button.reset();
    }
    if (pictures_ != nullptr) {
        pictures_->ReleaseBitmaps();
    }
}

// Limits instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536 and throw
// the pen to the far side.
std::int16_t TextView::Clamp16(int value) {
    return static_cast<std::int16_t>(std::clamp(value, -32768, 32767));
}

// ---- Pages ----------------------------------------------------------------------------------

void TextView::SetPageStart(const LinkTarget& start, std::uint16_t offset, std::string prefix,
                            std::uint16_t pictureOffset) {
    pageStart_.Assign(start);
    topPosition_.Assign(start);
    pageStartOffset_ = offset;
    // DrawContent hands this to the pass as the word number of the page's start, and a start set
    // here brings none with it.
    secondOffset_ = 0;
    pagePrefix_ = std::move(prefix);
    pictureOffset_ = pictureOffset;
    firstPage_ = false;
    MarkDirty(true);
}

void TextView::ResetLayout() {
    pendingRecordOffset_ = 0;
    pictureOffset_ = 0;
    firstPage_ = true;
    listIndent_ = 0;
    inListItem_ = false;
    // Once forgotten, the page's commands are handed on again at the next drawing, even if the
    // page start is the same.
    commandsHandedFor_.reset();
    farWalk_.reset();
    blockSearch_.reset();
    MarkDirty(true);
}

// Both flags must be set before the tokenizer runs, because it calls Begin on this view and Begin
// already copies draw_. The result is true only when the pass got to the end of the text, not when
// the page filled up.
bool TextView::RunPass(bool paint, const LinkTarget& from, std::uint16_t offset,
                       std::string_view prefix, std::int16_t pictureOffset,
                       std::uint16_t wordNumber) {
    draw_ = paint;
    show_ = paint;
    tokenizer_.Reset(host_.TokenizerBuffer(), this);
    endReached_ = tokenizer_.Run(source_, from, offset, wordNumber, prefix, pictureOffset, marks_);
    return endReached_;
}

// Lays text out without painting. Begin clears the position, line and link tables, so whatever the
// last painting left there is replaced; no links are recorded, and lines start out as not drawn.
// The stop pointers are borrowed for this one pass and set back to null, so none outlives the
// caller's variables.
bool TextView::MeasurePass(const LinkTarget& from, std::uint16_t offset, std::string_view prefix,
                           int stopMode, const LinkTarget* stopPosition,
                           const std::uint16_t* stopOffset) {
    stopMode_ = stopMode;
    stopPosition_ = stopPosition;
    stopOffset_ = stopOffset;
    const bool ended = RunPass(false, from, offset, prefix, 0);
    stopPosition_ = nullptr;
    stopOffset_ = nullptr;
    return ended;
}

void TextView::DrawContent() {
    endReached_ = false;
    if (source_ != nullptr && source_->Document() != nullptr &&
        source_->Document()->IsMapModule()) {
        return;  // the pane draws the map
    }
    const bool known = LocatePageStart();
    styles_->BaseStyle().SetBackground(GetBackColor());
    if (GraphicsDevice* device = Device()) {
        // FillRect paints in the fore colour, so that is switched to the background colour and put
        // back afterwards.
        const std::uint32_t fore = device->GetForeColor();
        device->SetForeColor(GetBackColor());
        device->FillRect(Left(), Top(), Right(), Bottom());
        device->SetForeColor(fore);
    }
    // Without a known start the cleared background is left as it is and no pass is run.
    if (known && source_ != nullptr && pageStart_.Kind() != kLinkNone) {
        stopMode_ = kStopWhenFull;
        stopPosition_ = nullptr;
        stopOffset_ = nullptr;
        if (pictures_ != nullptr) {
            pictures_->BeginPass();
        }
        RunPass(true, pageStart_, pageStartOffset_, pagePrefix_,
                static_cast<std::int16_t>(pictureOffset_), secondOffset_);
        // Comes after the pass, because Begin empties the list of commands and the pass has to
        // fill it.
        HandOnPageCommands();
    }
    // Begin hid all the buttons; those the pass marked as shown are drawn now, after the text, so
    // that it can't cover them.
    for (EmbeddedButton& button : buttons_) {
        if (button.shown && button.button != nullptr) {
            button.button->Control().SetVisible(true, 0);
            button.button->Control().DrawContent();
        }
    }
    // A link still open when the page ended is closed here, so its lines up to the page's end get
    // a record as well.
    if (linkPending_) {
        ClosePendingLink();
    }
    styles_->ApplyBaseStyle();
}

// Drawing the same page again must not carry out its commands again, so the position and offset
// last served are remembered. They are stored before the loop, and a redraw from inside it would
// find the page already served.
void TextView::HandOnPageCommands() {
    const auto page = std::make_pair(pageStart_, pageStartOffset_);
    if (commandsHandedFor_ && commandsHandedFor_->first.IsEqual(page.first) &&
        commandsHandedFor_->second == page.second) {
        return;
    }
    commandsHandedFor_ = page;
    for (const std::string& command : pageCommands_) {
        host_.DeferCommand(command, CommandOrigin::kModuleText);
    }
}

// ---- Begin and End --------------------------------------------------------------------------

bool TextView::Begin(ContentSource& source) {
    passSource_ = &source;
    for (EmbeddedButton& button : buttons_) {
        button.button->Control().SetVisible(false, 0);
        button.shown = false;
    }
    nextButton_ = 0;

    metrics_.scale = platform::GetScreenDpi() > 96 ? 2 : 1;
    std::array<std::int16_t, 1> icon = {static_cast<std::int16_t>(11 * metrics_.scale)};
    if (GraphicsDevice* device = Device()) {
        device->AdjustMetric(icon);
    }
    metrics_.iconSize = icon[0];
    metrics_.emptyLineHeight = 16 * metrics_.scale;

    inButton_ = false;
    centred_ = false;
    commandText_ = false;
    heading_ = false;
    noWordCount_ = false;
    noWrap_ = false;
    noWrapCut_ = false;
    skip_ = Skip::kNone;
    endReached_ = false;
    listIndenting_ = false;
    listIndentColumn_ = 0;
    pictureCounter_ = 0;
    lineCounter_ = 0;
    lastChar_ = '\0';
    linkStyle_ = {};
    highlightStyle_ = {};
    highlightCode_ = 0;
    lineHeight_ = 0;
    defaultLineHeight_ = static_cast<std::int16_t>(metrics_.emptyLineHeight);
    // The line counter starts at 0, so this value can't be taken for a state saved on the first
    // line.
    lineCounterAtSave_ = 0xFFFF;
    hiddenDepth_ = 0;
    savedDraw_ = draw_;
    pageCommands_.clear();
    if (openTags_ != nullptr) {
        openTags_->Clear();
    }

    positions_.Allocate();
    lines_.Allocate();
    links_.Allocate();

    // The pass keeps its own copy, so a SetRightToLeft in the middle can't mix two directions on
    // one page.
    passRightToLeft_ = rightToLeft_;
    // -1 means not set: the first line then starts at the edge that suits the direction. A value
    // already there is kept.
    if (firstLineX_ == -1) {
        firstLineX_ = Clamp16(rightToLeft_ ? Right() : Left());
    }
    penX_ = firstLineX_;
    penY_ = Clamp16(Top());

    scrollOverlap_ = host_.ScrollLinesOverlap() != 0 ? 1 : 0;
    verseFormat_ = host_.VerseFormat();
    // A format above 2 is treated as 0.
    if (verseFormat_ > 2) {
        verseFormat_ = 0;
    }
    positions_.Clear();
    links_.Clear();
    lines_.Clear();
    linkPending_ = false;

    renderer_ = styles_->BeginPage();
    styles_->ClearLevels();
    if (rowState_ != nullptr) {
        rowState_->ClearForPass();
    }
    startReached_ = false;
    prefixMode_ = false;
    firstOpenTagOffset_ = -1;
    // A view with no renderer to draw with has nothing to lay out.
    return renderer_ != nullptr;
}

// Only a painting pass that has met table rows has a scroll bar to settle.
void TextView::End() {
    if (!draw_ || rowState_ == nullptr) {
        return;
    }
    TableRowState& row = *rowState_;
    if (pane_ != nullptr && pane_->HasHorizontalBar()) {
        if (row.wide) {
            // The range is what sticks out: a row of 500 in a width of 320 can scroll by 180.
            pane_->SetHorizontalBarRange(row.widestRow - row.visibleWidth);
            pane_->SetHorizontalBarPosition(row.scrollOffset);
        } else {
            row.scrollOffset = 0;
        }
        // Showing or hiding the bar changes the room for text, so the pane is drawn again from in
        // here, and that drawing can come back to End. The guard lets the switch happen once and
        // keeps the two from calling each other without end.
        if (row.wide != pane_->IsHorizontalBarVisible() && row.barGuard == 0) {
            row.barGuard = 1;
            pane_->SetHorizontalBarVisible(row.wide, false);
            MarkDirty(true);
            pane_->DrawPane();
            row.barGuard = 0;
        }
    } else if (!row.wide) {
        row.scrollOffset = 0;
    }
}

// ---- Lines ------------------------------------------------------------------------------------

const LinkTarget& TextView::LastPosition() const {
    // The function returns a reference, so an empty table needs an object that lives on after the
    // call.
    static const LinkTarget kNone;
    return positions_.Empty() ? kNone : positions_.Back();
}

// Ends the line at the pen and puts the pen at the start of the next. A mode other than 0 also
// records the break as a line of no characters. False tells the caller to stop the pass: the page
// is full, the line table has no room or the stop position is reached.
bool TextView::EndLine(const LinkTarget& position, std::uint16_t offset, std::uint16_t wordNumber,
                       std::uint16_t mode) {
    // While wrapping is off, a mode 0 break does nothing; a break of another mode goes through and
    // turns wrapping on again.
    if (noWrap_ && mode == 0) {
        return true;
    }
    noWrap_ = false;
    noWrapCut_ = false;
    if (lineHeight_ == 0) {
        lineHeight_ = defaultLineHeight_;
    }
    const bool inCell = InCell();
    // Ends the page when the next line would begin at or below the bottom: pen 300, height 20 and
    // bottom 320 stop here. Stop modes above 1 skip the test, so such a pass can run past the
    // page. Inside a cell the overflow is dealt with and the pass goes on.
    if (stopMode_ <= 1 && PenY() + lineHeight_ >= Bottom()) {
        if (!inCell) {
            return false;
        }
        OverflowCell();
    }
    // A break of a continued row above its start mark is passed over entirely.
    if (inCell && rowState_->cellLineCount < rowState_->skipCount &&
        BeforeStartMark(position, offset)) {
        lineHeight_ = 0;
        return true;
    }
    lastChar_ = '\0';
    PenX() = Clamp16(LineStart());
    ++lineCounter_;
    // The last argument says that the pen is at a line's start. IndentPen then never breaks the
    // line, which would lead straight back here.
    if (heading_ && !IndentPen(position, offset, wordNumber, 4, true)) {
        return false;
    }
    if (listIndenting_ && !IndentPen(position, offset, wordNumber, 4, true)) {
        return false;
    }
    // Once the start is reached a break moves the pen down. Before that, tags replayed from the
    // prefix must not push the text down, and in a cell or at a row start the break must also lie
    // past the first open tag, with no start mark set.
    bool moveDown = startReached_;
    if (!moveDown) {
        if (!inCell && mode != kLineRowStart) {
            moveDown = !prefixMode_;
        } else {
            moveDown = !prefixMode_ && !HasStartMark() && offset > firstOpenTagOffset_;
        }
    }
    // A row start moves first and is recorded after, the other breaks the other way round. With
    // the pen at 100 and a height of 20, a row start is recorded at 120 to 140, another break at
    // 100 to 120.
    if (mode == kLineRowStart && moveDown) {
        PenY() = Clamp16(PenY() + lineHeight_);
    }
    if (mode != 0) {
        // The position goes in first, because AddLine ties the line to the last one in the table.
        AddPosition(position);
        if (!AddLine(wordNumber, offset, 0, PenX(), PenY(), PenX(), PenY() + lineHeight_, mode,
                     false)) {
            return false;
        }
    }
    if (mode != kLineRowStart && moveDown) {
        PenY() = Clamp16(PenY() + lineHeight_);
    }
    if (mode != 0 && ReachedStopPosition(LastPosition(), offset)) {
        return false;
    }
    // The next empty line takes the height of this one, but only up to the empty-line height: with
    // 16, a line of 14 is taken over, while one of 40 leaves the default alone.
    if (lineHeight_ >= 1 && lineHeight_ <= metrics_.emptyLineHeight) {
        defaultLineHeight_ = lineHeight_;
    }
    lineHeight_ = 0;
    if (inCell) {
        AfterCellBreak(offset);
    }
    return true;
}

bool TextView::IndentPen(const LinkTarget& position, std::uint16_t offset,
                         std::uint16_t wordNumber, int blanks, bool atLineStart) {
    // A view narrower than 200 pixels gets no indent by blanks; it would cost too much of the
    // line.
    int width = 0;
    if (Width() >= 200 && renderer_ != nullptr) {
        width = blanks * renderer_->Measure(renderer_->ConvertRunText(" ", ModuleEncoding()));
    }
    const int start = LineStart();
    // In a list the indent is only what is missing up to the column. Left to right, pen 25 and
    // column 40 give 15; right to left, a pen 10 away from the start gives 30. A pen already past
    // the column isn't moved.
    if (listIndenting_) {
        if (!passRightToLeft_) {
            width = PenX() < listIndentColumn_ ? listIndentColumn_ - PenX() : 0;
        } else {
            const int d = start - PenX();
            width = d < listIndentColumn_ ? listIndentColumn_ - d : 0;
        }
    }
    if (!passRightToLeft_) {
        if (PenX() + width > LineRight()) {
            if (atLineStart) {
                PenX() = Clamp16(std::max<int>(PenX(), LineRight()));
                return true;
            }
            if (!EndLine(position, offset, wordNumber, kLineBreak)) {
                return false;
            }
        }
        PenX() = Clamp16(PenX() + width);
    } else {
        // The mirror of the case above: the pen moves left, and 0 is the limit in place of the
        // line's right edge.
        if (PenX() - width < 0) {
            if (atLineStart) {
                PenX() = Clamp16(std::min<int>(PenX(), 0));
                return true;
            }
            if (!EndLine(position, offset, wordNumber, kLineBreak)) {
                return false;
            }
        }
        PenX() = Clamp16(PenX() - width);
    }
    return true;
}

// Lines that follow each other at the same position share one entry. When the table can't grow,
// the oldest entry makes way.
void TextView::AddPosition(const LinkTarget& position) {
    if (!positions_.Empty() && positions_.Back().Equals(position, true)) {
        return;
    }
    if (!positions_.Grow()) {
        DropOldestPosition();
    }
    if (positions_.HasRoom()) {
        positions_.Append(position);
    }
}

bool TextView::AddLine(std::uint16_t wordNumber, std::uint16_t offset, std::uint16_t count,
                       int left, int top, int right, int bottom, std::uint16_t kind,
                       bool saveState) {
    // A full table gives up its oldest position with all the lines that belong to it.
    if (!lines_.Grow()) {
        DropOldestPosition();
    }
    if (!lines_.HasRoom()) {
        // Neither growth nor room: the pass ends here rather than write past the table.
        return false;
    }
    LineRecord line;
    const bool inCell = InCell();
    line.kind = static_cast<std::uint16_t>(kind + (inCell ? kLineInCell : 0));
    line.positionIndex = static_cast<std::uint16_t>(positions_.Empty() ? 0 : positions_.Count() - 1);
    line.left = Clamp16(left);
    line.top = Clamp16(top);
    line.right = Clamp16(right);
    line.bottom = Clamp16(bottom);
    line.offset = offset;
    line.wordNumber = wordNumber;
    line.count = count;
    line.drawn = show_;
    // A line of a continued row above the start mark is kept in the table but not as drawn, so
    // LineAt and IsSpanSelected pass over it.
    if ((inCell || kind == kLineRowStart) && !startReached_ &&
        BeforeStartMark(LastPosition(), offset)) {
        line.drawn = false;
    }
    if (saveState) {
        if (openTags_ == nullptr) {
            openTags_ = std::make_unique<OpenTagStack>();
        }
        line.state = openTags_->SaveState();
        lineCounterAtSave_ = lineCounter_;
    }
    lines_.Append(line);
    return true;
}

// Lines refer to positions by index, so both tables must change together. The lines of index 0 go
// first and the rest move down by one: 0, 0, 1, 2 becomes 0, 1. In the other order a 0 would wrap
// round to 65535.
void TextView::DropOldestPosition() {
    if (positions_.Empty()) {
        return;
    }
    std::vector<LinkTarget>& positions = positions_.Items();
    positions.erase(positions.begin());
    std::vector<LineRecord>& lines = lines_.Items();
    std::erase_if(lines, [](const LineRecord& line) { return line.positionIndex == 0; });
    for (LineRecord& line : lines) {
        --line.positionIndex;
    }
}

// A measuring pass records no links and reports success, so it isn't ended by a full link table.
bool TextView::CommitPendingLink() {
    if (!draw_) {
        return true;
    }
    links_.Grow();
    if (!links_.HasRoom()) {
        return false;
    }
    links_.Append(pending_);
    return true;
}

void TextView::OpenLink(std::int32_t kind, std::string_view target) {
    pending_ = LinkRecord{};
    pending_.kind = kind;
    pending_.firstLine = static_cast<std::uint16_t>(lines_.Count());
    pending_.SetTarget(target);
    linkPending_ = true;
}

bool TextView::ClosePendingLink() {
    pending_.endLine = static_cast<std::uint16_t>(lines_.Count());
    linkPending_ = false;
    return CommitPendingLink();
}

bool TextView::ReachedStopPosition(const LinkTarget& position, std::uint16_t offset) const {
    const LinkTarget* stop = stopPosition_;
    switch (stopMode_) {
        case kStopAtPosition:
            return stop != nullptr && stop->Equals(position, true);
        case kStopAtOffset:
            return stop != nullptr && stop->Equals(position, true) && stopOffset_ != nullptr &&
                   *stopOffset_ == offset;
        // Goes by record and offset where both positions have them, which GetRecordPosition
        // reports with 0. For a stop at record 5, offset 100, offset 100 goes on, 101 stops, and
        // so does any offset in record 6. Without a stopOffset_ the offset in the stop position
        // itself is the limit.
        case kStopPastOffset: {
            if (stop == nullptr) {
                return false;
            }
            std::uint16_t stopRecord = 0;
            std::uint16_t stopAt = 0;
            std::uint16_t record = 0;
            std::uint16_t unused = 0;
            if (stop->GetRecordPosition(stopRecord, stopAt) == 0 &&
                position.GetRecordPosition(record, unused) == 0) {
                const std::uint16_t limit = stopOffset_ != nullptr ? *stopOffset_ : stopAt;
                return record > stopRecord || (record == stopRecord && offset > limit);
            }
            // Without record positions only an offset in the very same position can be compared.
            return stop->Equals(position, true) && stopOffset_ != nullptr && *stopOffset_ < offset;
        }
        default:
            return false;
    }
}

// ---- Hit-testing and selection ------------------------------------------------------------------

std::optional<std::uint16_t> TextView::LineAt(int x, int y) const {
    // The edges count as inside, so a point on the border of two lines belongs to the one recorded
    // first. Pictures are left out.
    const std::vector<LineRecord>& lines = lines_.Items();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const LineRecord& line = lines[i];
        if (line.drawn && line.BaseKind() != kLinePicture && line.left <= x && x <= line.right &&
            line.top <= y && y <= line.bottom) {
            return static_cast<std::uint16_t>(i);
        }
    }
    return std::nullopt;
}

std::size_t TextView::ReadLinesText(std::span<char> buffer, std::uint16_t first,
                                    std::uint16_t last) {
    if (buffer.empty()) {
        return 0;
    }
    // One byte is kept for the closing zero, so the text is cut and not run over.
    const std::size_t room = buffer.size() - 1;
    std::size_t written = 0;
    const auto put = [&](char c) {
        if (written < room) {
            buffer[written++] = c;
        }
    };
    for (std::size_t i = first; source_ != nullptr && i <= last && i < lines_.Count() &&
                                written < room;
         ++i) {
        const LineRecord& line = lines_[i];
        if (line.count == 0 || line.positionIndex >= positions_.Count()) {
            continue;
        }
        // A local target for the source's calls to work on, so the table's entry stays as it is.
        LinkTarget at(positions_[line.positionIndex]);
        char c = '\0';
        std::uint16_t offset = 0;
        const HighlightMarks* marks = nullptr;
        bool same = false;
        if (!source_->SeekTo(at, line.offset) ||
            !source_->CharAtCursor(c, at, offset, marks, same, true)) {
            break;
        }
        bool inTag = c == '<';
        if (!inTag) {
            // Two lines are joined by one blank: "In the" and "beginning" give "In the beginning".
            // A blank is dropped at the very start or after another.
            const bool afterBlank = written == 0 || buffer[written - 1] == ' ';
            if (written > 0 && !afterBlank && c != ' ') {
                put(' ');
            }
            if (c != ' ' || !afterBlank) {
                put(c);
            }
        }
        // Starts at 1, as the first character has been read above. The line's count takes in the
        // characters of tags, so they are counted here but not copied.
        for (std::uint16_t n = 1; n < line.count && written < room; ++n) {
            if (!source_->NextChar(c, at, offset, marks, same)) {
                break;
            }
            if (inTag) {
                inTag = c != '>';
            } else if (c == '<') {
                inTag = true;
            } else {
                put(c);
            }
        }
    }
    buffer[written] = '\0';
    return written;
}

const LinkTarget* TextView::PositionAt(int x, int y) const {
    const auto line = LineAt(x, y);
    if (!line) {
        return nullptr;
    }
    const std::size_t index = lines_[*line].positionIndex;
    // AddLine gives a line index 0 even when there is no position yet, hence the check.
    return index < positions_.Count() ? &positions_[index] : nullptr;
}

void TextView::SetLinkUnderline(std::int32_t kind, bool on) {
    const std::string_view name = LinkStyleName(kind);
    // A kind with no style name, or a name the sheet lacks, is left without effect.
    TextStyle* style = name.empty() ? nullptr : styles_->FindStyle(name);
    if (style != nullptr) {
        const std::uint32_t flags = style->GetFlags();
        style->SetFlags(on ? flags | TextStyle::kUnderline : flags & ~TextStyle::kUnderline);
    }
}

bool TextView::IsLinkUnderlined(std::int32_t kind) {
    const std::string_view name = LinkStyleName(kind);
    const TextStyle* style = name.empty() ? nullptr : styles_->FindStyle(name);
    return style != nullptr && (style->GetFlags() & TextStyle::kUnderline) != 0;
}

void TextView::SetRightToLeft(bool rtl) {
    rightToLeft_ = rtl;
    // Makes the next Begin take the starting edge anew for the new direction.
    firstLineX_ = -1;
    MarkDirty(true);
}

void TextView::SelectLines(std::uint16_t first, std::uint16_t last) {
    firstSelected_ = first;
    lastSelected_ = last;
    MarkDirty(true);
}

void TextView::ClearSelection() { SelectLines(kNoLine, kNoLine); }

bool TextView::IsSpanSelected(int top, int bottom, int x) const {
    if (firstSelected_ == kNoLine || lastSelected_ == kNoLine) {
        return false;
    }
    // With an empty table the subtraction wraps round to a huge number and lastSelected_ is kept;
    // the second condition of the loop is what holds the index in range.
    const std::size_t last = std::min<std::size_t>(lastSelected_, lines_.Count() - 1);
    for (std::size_t i = firstSelected_; i <= last && i < lines_.Count(); ++i) {
        const LineRecord& line = lines_[i];
        // The span must lie wholly within the line's height; a partial overlap isn't enough.
        if (line.drawn && line.top <= top && line.bottom >= bottom && line.left <= x &&
            x <= line.right) {
            return true;
        }
    }
    return false;
}

// ---- Metrics --------------------------------------------------------------------------------

std::optional<std::uint16_t> TextView::ModuleEncoding() const {
    // The source of the pass comes before the view's own, so text is converted in the encoding of
    // the module being laid out.
    const ContentSource* source = passSource_ != nullptr ? passSource_ : source_;
    if (source == nullptr || source->Document() == nullptr) {
        return std::nullopt;
    }
    return source->Document()->TextEncoding();
}

int TextView::MeasureLetterX() {
    if (renderer_ == nullptr) {
        return 0;
    }
    return renderer_->Measure(renderer_->ConvertRunText("X", ModuleEncoding()));
}

std::uint16_t TextView::TableUnitsToPixels(std::uint16_t units) {
    if (renderer_ == nullptr) {
        return 0;
    }
    const auto the = static_cast<std::uint32_t>(
        std::max(0, renderer_->Measure(renderer_->ConvertRunText("the", ModuleEncoding()))));
    const auto dpi = static_cast<std::uint32_t>(std::max(0, platform::GetScreenDpi()));
    // Scales with the font and the screen: "the" 20 pixels wide at 96 dpi turns 195 units into 20
    // pixels. Multiplying before the division keeps small values from being rounded to 0 early.
    return static_cast<std::uint16_t>(the * dpi * units / 18720u);
}

void TextView::Reselect() {
    // The font is selected only if the style has changed since the last time; the marks are
    // cleared afterwards, so further calls cost nothing until the next change.
    if (renderer_ != nullptr && renderer_->CurrentStyle().IsChanged()) {
        renderer_->SelectFont();
        renderer_->CurrentStyle().ClearChangeMarks();
    }
}

}  // namespace kel
