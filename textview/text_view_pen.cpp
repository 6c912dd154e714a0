// The text view's pen and links: taps, drags, double taps and tap-and-hold on the lines of the
// page, what a tapped link becomes, the rows auto scrolling steps by, and the view's box in its
// pane.
#include <algorithm>

#include "content/pictures/embedded_image_table.h"
#include "content/sources/content_source.h"
#include "store/module_document.h"
#include "textview/markup_language.h"
#include "textview/text_view.h"
#include "textview/text_view_host.h"

namespace kel {
namespace {

// The number at the first decimal digit of the text (0 when it has none).
std::uint16_t FirstNumber(std::string_view text) {
    // Text before the first digit is skipped, so "ab12" is read from "12".
    const std::size_t start = text.find_first_of("0123456789");
    return start == std::string_view::npos ? 0 : ReadLeadingNumber(text.substr(start)).value;
}

}  // namespace

// ---- Links ------------------------------------------------------------------------------------

std::optional<std::uint16_t> TextView::LinkAtLine(std::uint16_t line) const {
    const std::vector<LinkRecord>& links = links_.Items();
    for (std::size_t i = 0; i < links.size(); ++i) {
        if (links[i].firstLine <= line && line < links[i].endLine) {
            return static_cast<std::uint16_t>(i);
        }
    }
    return std::nullopt;
}

// Returns true when the view handled the link itself or the host took it, and false for an index
// past the table or a link the host declined. The line's position may be null; an empty target
// then stands in for it.
bool TextView::ActivateLink(int /*x*/, int /*y*/, std::uint16_t link, const LinkTarget* line,
                            std::uint16_t offset, std::uint32_t flag) {
    if (link >= links_.Count()) {
        return false;
    }
    const LinkRecord record = links_[link];  // a pass below refills the table
    if (skipLinkMark_ == 0) {
        SelectLines(record.firstLine, record.firstLine);
    }
    // This text belongs to the local copy, so it stays readable after the table is refilled.
    const std::string_view text = record.Target();
    // Kinds 22 to 25 and 27 act on this view alone and return before a request is built, so the
    // host never hears of them.
    if (record.kind >= 22 && record.kind <= 25) {
        return PictureControl(record.kind, record);
    }
    if (record.kind == 27) {
        LayOutHotSpot(record);
        return true;
    }
    LinkRequest request;
    LinkTarget& target = request.target;
    target.SetShortText({});
    // What follows the first semicolon becomes the short text: "12;see" gives "see". The cases
    // below still get the whole text, semicolon included.
    const std::size_t semicolon = text.find(';');
    if (semicolon != std::string_view::npos) {
        target.SetShortText(text.substr(semicolon + 1));
    }
    const LinkTarget none;
    const LinkTarget& at = line != nullptr ? *line : none;
    switch (record.kind) {
        case kLinkNote: {
            const std::uint16_t note = FirstNumber(text);
            std::uint16_t recordNumber = 0;
            std::uint16_t unused = 0;
            std::uint16_t book = 0;
            std::uint16_t chapter = 0;
            std::uint16_t verse = 0;
            // Zero means that the line has a record position. Otherwise the note is tied to the
            // line's verse in the other branch.
            if (at.GetRecordPosition(recordNumber, unused) == 0) {
                // The note's anchor: its record and the offset of the line, less the note tag.
                const auto anchor = static_cast<std::uint16_t>(offset - 8);
                // Both numbers travel as high and low bytes: record 0x0102 becomes 1 and 2, and an
                // anchor of 0x0128 becomes 1 and 0x28.
                target.SetNoteLink(recordNumber >> 8, recordNumber & 0xFF, anchor >> 8,
                                   anchor & 0xFF, note);
            } else {
                at.GetVerse(book, chapter, verse);
                target.SetNoteLink(book, chapter, verse, 0, note);
            }
            break;
        }
        case kLinkVerse:
            target.ParseVerse(text);
            break;
        case kLinkStrongsWord:
            target.SetStrongsWord(text);
            break;
        case kLinkDictionaryWord:
            target.SetDictionaryWord(text);
            break;
        case kLinkCommand:
            target.SetText(text);
            target.SetKind(kLinkCommand, false);
            break;
        case kLinkUrl:
            target.SetUrl(text);
            break;
        case kLinkMultimedia:
            target.SetDictionaryWord(text);
            // The dictionary word's form is reused for the text, so the kind has to be set after
            // it.
            target.SetKind(kLinkMultimedia, false);
            break;
        case kLinkRecordOffset: {
            // "12,340" gives record 12 and offset 340. Without a comma both stay 0.
            const std::size_t comma = text.find(',');
            std::uint16_t recordNumber = 0;
            std::uint16_t recordOffset = 0;
            if (comma != std::string_view::npos) {
                recordNumber = ReadLeadingNumber(text.substr(0, comma)).value;
                recordOffset = ReadLeadingNumber(text.substr(comma + 1)).value;
            }
            target.SetRecordOffsetLink(recordNumber, recordOffset);
            break;
        }
        default:
            target.SetKind(record.kind);
            target.SetText(text);
            break;
    }
    request.pane = pane_ != nullptr ? pane_->PaneIndex() : LinkRequest::kNoPane;
    request.source = source_;
    // The request also carries the place the tap came from, which is empty when no line was given.
    request.origin.Assign(at);
    return host_.OnLinkTapped(request, flag) == 0;
}

// Acts on the picture the link names, then redraws. It returns true even when there is no such
// picture, so the tap still counts as handled.
bool TextView::PictureControl(std::int32_t kind, const LinkRecord& link) {
    ClearSelection();
    // The id is the raw first byte of the target, not digits. The cast keeps bytes above 127 from
    // turning negative.
    const auto id = static_cast<std::uint8_t>(link.target[0]);
    if (pictures_ != nullptr && pictures_->Select(id)) {
        switch (kind) {
            case 22:
                pictures_->PanLeft();
                break;
            case 23:
                // The offset follows the size of picture 0 only, and only when the enlargement
                // took effect. It is capped to fit 16 bits: 40000 doubled would be 80000 and
                // becomes 65535.
                if (pictures_->Enlarge() && id == 0) {
                    pictureOffset_ = static_cast<std::uint16_t>(std::min(pictureOffset_ * 2, 0xFFFF));
                }
                break;
            case 24:
                if (pictures_->Reduce() && id == 0) {
                    // Whole division, so an odd offset loses its half: 7 becomes 3, and enlarging
                    // again gives 6.
                    pictureOffset_ = static_cast<std::uint16_t>(pictureOffset_ / 2);
                }
                break;
            // Only 25 gets here, as ActivateLink passes no kind outside 22 to 25.
            default:
                pictures_->PanRight();
                break;
        }
    }
    Redraw();
    return true;
}

// Runs a new pass that starts at the link's own first line. If that line or its position is not in
// the tables, the page is only redrawn, without a selection.
void TextView::LayOutHotSpot(const LinkRecord& link) {
    if (link.firstLine < lines_.Count()) {
        // The line and its position are copied because the pass refills the tables they come from.
        const LineRecord line = lines_[link.firstLine];
        if (line.positionIndex < positions_.Count()) {
            const LinkTarget from(positions_[line.positionIndex]);
            // Stop settings left by an earlier pass would otherwise still apply to this one.
            stopMode_ = kNeverStop;
            stopPosition_ = nullptr;
            stopOffset_ = nullptr;
            RunPass(false, from, line.offset, {}, 0);
        }
    }
    // Line numbers selected before the pass, such as the mark ActivateLink made, no longer name
    // the same lines.
    ClearSelection();
    Redraw();
}

// ---- Selection and text ---------------------------------------------------------------------

std::size_t TextView::GetSelectedText(std::span<char> buffer) {
    // Both ends are needed. A pen down sets just the first, so a plain touch yields no text: the
    // result is 0 and the buffer, if it has room, holds an empty string.
    if (firstSelected_ == kNoLine || lastSelected_ == kNoLine) {
        if (!buffer.empty()) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return ReadLinesText(buffer, firstSelected_, lastSelected_);
}

std::size_t TextView::GetTextAtPoint(std::span<char> buffer, int x, int y) {
    const auto line = LineAt(x, y);
    if (!line) {
        if (!buffer.empty()) {
            buffer[0] = '\0';
        }
        return 0;
    }
    return ReadLinesText(buffer, *line, *line);
}

// Gives the word numbers of the two end lines, not line indices. Both results are kNoLine when
// either end is unset or lies past the lines now in the table.
void TextView::GetSelectionOffsets(std::uint16_t& first, std::uint16_t& last) const {
    first = kNoLine;
    last = kNoLine;
    if (firstSelected_ != kNoLine && lastSelected_ != kNoLine && firstSelected_ < lines_.Count() &&
        lastSelected_ < lines_.Count()) {
        first = lines_[firstSelected_].wordNumber;
        last = lines_[lastSelected_].wordNumber;
    }
}

// Neither target is written unless both ends lead to a position, so on false the caller's values
// are untouched.
bool TextView::GetSelectionPositions(LinkTarget* first, LinkTarget* last) const {
    if (first == nullptr || last == nullptr || firstSelected_ == kNoLine ||
        lastSelected_ == kNoLine || firstSelected_ >= lines_.Count() ||
        lastSelected_ >= lines_.Count()) {
        return false;
    }
    const std::size_t a = lines_[firstSelected_].positionIndex;
    const std::size_t b = lines_[lastSelected_].positionIndex;
    if (a >= positions_.Count() || b >= positions_.Count()) {
        return false;
    }
    first->Assign(positions_[a]);
    last->Assign(positions_[b]);
    return true;
}

// ---- Rows -------------------------------------------------------------------------------------

int TextView::RowAtY(int y) const {
    // Counts rows from 1, a new one starting when a drawn line's top lies below all earlier tops,
    // so cells side by side count once. With tops 0, 0, 20 and bottoms 20, 20, 40, a y of 25 gives
    // row 2 and a y of 50 gives -1.
    int rows = 0;
    // Lower than any 16-bit top, so the first drawn line starts a row even when its top is
    // negative.
    int greatest = -32769;
    for (const LineRecord& line : lines_.Items()) {
        if (line.drawn && line.top > greatest) {
            greatest = line.top;
            ++rows;
        }
        // Lines that are not drawn can end the search too, so the answer is 0 when one of them
        // reaches below y before any row was counted.
        if (line.bottom > y) {
            return rows;
        }
    }
    return -1;
}

// The top of row n, counted from 1. When there are fewer rows it gives the last one's top: for
// tops 0, 0, 20, 40, n of 2 gives 20 and n of 9 gives 40. An n of 0 gives 0, and an empty table
// -1.
int TextView::RowTop(int n) const {
    if (lines_.Empty()) {
        return -1;
    }
    int greatest = 0;
    int counted = 0;
    for (const LineRecord& line : lines_.Items()) {
        if (counted >= n) {
            break;
        }
        if (line.drawn && (counted == 0 || line.top > greatest) &&
            line.BaseKind() != kLineRowStart) {
            greatest = line.top;
            ++counted;
        }
    }
    return greatest;
}

// Unlike RowTop, this gives -1 when the page has fewer than n rows: for bottoms 20, 20, 40, n of 2
// gives 40 and n of 3 gives -1.
int TextView::RowBottom(int n) const {
    if (lines_.Empty() || n <= 0) {
        return -1;
    }
    int greatest = 0;
    int counted = 0;
    for (const LineRecord& line : lines_.Items()) {
        if (line.drawn && (counted == 0 || line.bottom > greatest)) {
            greatest = line.bottom;
            if (++counted == n) {
                return greatest;
            }
        }
    }
    return -1;
}

// The top must match exactly, so pass a value taken from the lines, such as RowTop's result.
bool TextView::RowHasText(int top) const {
    return std::any_of(lines_.Items().begin(), lines_.Items().end(),
                       [top](const LineRecord& line) { return line.top == top && line.count != 0; });
}

// ---- Bounds -----------------------------------------------------------------------------------

int TextView::SetBounds(int top, int left, int bottom, int right, bool apply) {
    if (pane_ != nullptr && !pane_->AutoScrolls()) {
        const int m = pane_->Margin();
        top += m + pane_->SeparatorLines() + pane_->TopOffset();
        left += m;
        bottom -= m;
        right -= m;
    }
    return ScrollTextWidget::SetBounds(top, left, bottom, right, apply);
}

// ---- The pen ------------------------------------------------------------------------------------

void TextView::Redraw() {
    // A redraw can run a pass that refills the line, link and position tables, so callers must not
    // rely on references into them afterwards.
    MarkDirty(true);
    RedrawNow(true);
}

bool TextView::PenIgnored() const { return pane_ != nullptr && pane_->IsSelfDrawn(); }

// Starts a possible tap and drops the old selection. The result tells whether the pen met a line.
bool TextView::OnPenDown(int x, int y) {
    if (PenIgnored()) {
        return false;
    }
    penMode_ = kPenTapping;
    ClearSelection();
    const auto line = LineAt(x, y);
    anchor_ = line.value_or(kNoLine);
    movingEnd_ = anchor_;
    // Only the first end is set. The selection becomes complete when ExtendSelection or
    // SelectLines sets the last one.
    firstSelected_ = anchor_;
    if (!ShowsMapModule()) {
        Redraw();
    }
    return line.has_value();
}

bool TextView::OnPenMove(int x, int y) {
    if (PenIgnored()) {
        return false;
    }
    // Small movements around the tap leave the mode alone, so a slightly unsteady tap can still
    // follow a link. Once dragging, the pen may return to the start without becoming a tap again.
    // A held pen ignores moves.
    if (penMode_ == kPenTapping && !IsNearLastTap(x, y)) {
        ExtendSelection(x, y);
        penMode_ = kPenDragging;
    } else if (penMode_ == kPenDragging) {
        ExtendSelection(x, y);
    }
    return true;
}

void TextView::ExtendSelection(int x, int y) {
    const auto line = LineAt(x, y);
    // Off the lines, the selection stays as it last was.
    if (!line) {
        return;
    }
    if (*line != movingEnd_) {
        movingEnd_ = *line;
        // A drag that began off the lines anchors where it first meets one.
        if (anchor_ == kNoLine) {
            anchor_ = *line;
        }
        SelectLines(std::min(*line, anchor_), std::max(*line, anchor_));
        // The drag is still on the line it began on, where no change of line would complete the
        // selection. This selects that one line, and later moves on it redraw nothing.
        Redraw();
    } else if (firstSelected_ == *line && lastSelected_ == kNoLine) {
        lastSelected_ = *line;
        Redraw();
    }
}

bool TextView::OnPenUp(int x, int y) {
    if (PenIgnored()) {
        return false;
    }
    if (ShowsMapModule()) {
        penMode_ = kPenIdle;
        return true;
    }
    // The mode is kept aside and reset first, so each path below leaves the pen idle.
    const int mode = penMode_;
    penMode_ = kPenIdle;
    const bool selection = firstSelected_ != kNoLine && lastSelected_ != kNoLine;
    switch (mode) {
        // The selection was built during the moves and stays for GetSelectedText.
        case kPenDragging:
            return true;
        case kPenTapping: {
            const auto line = LineAt(x, y);
            const auto link = line ? LinkAtLine(*line) : std::nullopt;
            if (link) {
                SelectLines(*line, *line);
                Redraw();
                // The tap's line as it was laid out: the pass of the redraw refills the tables.
                const LineRecord& record = lines_[std::min<std::size_t>(*line, lines_.Count() - 1)];
                // The position is a copy and the offset goes by value, so a pass inside
                // ActivateLink cannot change them.
                const LinkTarget position = record.positionIndex < positions_.Count()
                                                ? positions_[record.positionIndex]
                                                : LinkTarget();
                ActivateLink(x, y, *link, &position, record.offset, 1);
                // The tap is used up even when the host declines the link.
                return true;
            }
            if (selection) {
                ClearSelection();
                Redraw();
                return true;
            }
            return false;
        }
        case kPenHeld:
            // Lifting the pen off the lines after a hold keeps the selection.
            if (LineAt(x, y) && selection) {
                ClearSelection();
                Redraw();
            }
            return true;
        default:
            return false;
    }
}

bool TextView::OnDoubleTap(int x, int y) {
    if (PenIgnored()) {
        return false;
    }
    if (firstSelected_ != kNoLine && lastSelected_ != kNoLine) {
        ClearSelection();
    }
    // Selects the whole line under the pen, both ends at once, without following a link on it.
    if (const auto line = LineAt(x, y)) {
        SelectLines(*line, *line);
        Redraw();
    }
    return true;
}

bool TextView::OnTapAndHold(int /*x1*/, int /*y1*/, int x2, int y2) {
    if (PenIgnored()) {
        return false;
    }
    // In this mode the coming pen up follows no link, and moves do not extend the selection.
    penMode_ = kPenHeld;
    host_.ShowWordMenu(x2, y2);
    return true;
}

// ---- What the pane asks -------------------------------------------------------------------------

bool TextView::ShowsMapModule() const {
    // The source and its document may each be missing, and then the view does not count as a map.
    return source_ != nullptr && source_->Document() != nullptr && source_->Document()->IsMapModule();
}

void TextView::SetFirstPage() {
    // Nothing is drawn here; the change shows at the next redraw.
    firstPage_ = true;
    MarkDirty(true);
}

void TextView::ReleasePictures() {
    // The table object itself is kept, so PictureControl still goes through its Select afterwards.
    if (pictures_ != nullptr) {
        pictures_->FreeAll();
    }
}

}  // namespace kel
