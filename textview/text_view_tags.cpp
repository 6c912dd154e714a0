// The text view's open and closing tags: line breaks and indents, styles and colours, links,
// icons, rules, command and hidden text. Pictures, picture areas and buttons are in
// text_view_pictures.cpp, table rows in text_view_table.cpp.
#include <algorithm>

#include "store/color_table.h"
#include "textview/markup_language.h"
#include "textview/open_tag_stack.h"
#include "textview/text_view.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/style_sheet.h"
#include "toolkit/drawing/text_renderer.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// The icon kinds of the icon numbers 1 to 11.
constexpr std::array<int, 11> kIconKinds = {1, 0, 16, 17, 18, 19, 21, 22, 20, 23, 24};

}  // namespace

// Numbers 1 to 11 index the table from 0, so 1 gives kind 1, 2 gives kind 0 and 11 gives kind 24.
// Two further numbers share the kind of number 1; the rest, 0 included, have no kind.
std::optional<int> TextView::IconKind(std::uint32_t number) {
    if (number >= 1 && number <= kIconKinds.size()) {
        return kIconKinds[number - 1];
    }
    if (number == 8501 || number == 3122) {
        return 1;
    }
    return std::nullopt;
}

// A character that is not a hex digit counts as 0, so a malformed colour still yields a value.
int TextView::HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 0;
}

// Digits are read in pairs for red, green and blue, and absent ones count as 0: "FF8" gives 255,
// 128, 0, and an empty argument gives black. An argument longer than six characters changes
// nothing, and the current colour comes back unconverted.
std::uint32_t TextView::ParseColor(std::string_view argument, std::uint32_t current) {
    if (argument.size() > 6) {
        return current;
    }
    std::array<std::uint8_t, 3> rgb{};
    for (std::size_t i = 0; i < rgb.size(); ++i) {
        const int high = 2 * i < argument.size() ? HexDigitValue(argument[2 * i]) : 0;
        const int low = 2 * i + 1 < argument.size() ? HexDigitValue(argument[2 * i + 1]) : 0;
        rgb[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return ColorTable::ToDeviceColor(ColorTable::StoredColor(rgb[0], rgb[1], rgb[2]));
}

void TextView::PushOpenTag(std::string_view name, std::string_view argument) {
    // The stack is made on the first push, so a text without such tags has none; CloseTag
    // therefore tests for null before popping.
    if (openTags_ == nullptr) {
        openTags_ = std::make_unique<OpenTagStack>();
    }
    openTags_->Push(name, argument);
}

bool TextView::HardBreak(const LinkTarget& position, std::uint16_t offset,
                         std::uint16_t wordNumber) {
    return EndLine(position, offset, wordNumber, kLineBreak);
}

void TextView::MarkOwnBreaks() {
    // Only the unknown state is replaced. Once blockTags_ holds another value, later tags leave it
    // alone.
    if (blockTags_ == kBlockTagsUnknown) {
        blockTags_ = kBlockTagsOwnBreaks;
    }
}

// Ends centring and list indenting before a block tag breaks the line. Headings pass false, so
// they do not settle the blockTags_ question.
void TextView::Block(bool touchBlockTags) {
    if (touchBlockTags) {
        MarkOwnBreaks();
    }
    centred_ = false;
    listIndenting_ = false;
    listIndentColumn_ = 0;
}

void TextView::SetColour(bool foreground, std::uint32_t colour) {
    if (renderer_ == nullptr) {
        return;
    }
    // The reference changes the renderer's own style in place, and Reselect must follow so that
    // the new colour is taken up.
    TextStyle& style = renderer_->CurrentStyle();
    if (foreground) {
        style.SetForeground(colour);
    } else {
        style.SetBackground(colour);
    }
    Reselect();
}

bool TextView::OpenTag(std::string_view name, std::string_view argument,
                       std::int16_t /*nameLength*/, const LinkTarget& position,
                       std::uint16_t offset, std::uint16_t wordNumber,
                       std::int16_t& pictureRowOffset) {
    // -1 means that no tag has been met yet. The offset is noted before the early returns, so an
    // empty or "a" tag counts as the first one too.
    if (firstOpenTagOffset_ == -1) {
        firstOpenTagOffset_ = offset;
    }
    if (name.empty() || name == "a") {
        return true;
    }
    // While content is skipped no style is pushed, but the tag still goes on to OpenTagByKind,
    // because some kinds act during skipping.
    if (!Skipping()) {
        std::uint8_t flag = 1;
        renderer_ = styles_->PushStyle(name, flag);
        if (renderer_ == nullptr) {
            return false;  // nothing to measure or draw with: the pass ends
        }
        // When PushStyle sets the flag to 0 the tag has no further effect than its style. It is
        // only noted as open, and CloseTag likewise stops before CloseTagByKind for such a tag.
        if (flag == 0) {
            PushOpenTag(name, argument);
            return true;
        }
    }
    return OpenTagByKind(name, argument, position, offset, wordNumber, pictureRowOffset);
}

// Works in two stages: the first switch handles kinds that act even while content is skipped, the
// second those that need visible content. A result of false ends the pass, so the steps that can
// fail are checked at once.
bool TextView::OpenTagByKind(std::string_view name, std::string_view argument,
                             const LinkTarget& position, std::uint16_t offset,
                             std::uint16_t wordNumber, std::int16_t& pictureRowOffset) {
    const OpenTagKind kind = ClassifyOpenTag(name);
    // The tags that act while content is skipped.
    switch (kind) {
        // Inside a picture the tag opens an area of that picture. Outside one it starts a skipped
        // region, but only if nothing is being skipped yet, so another skip state is not
        // overwritten.
        case OpenTagKind::kHotSpot:
            if (skip_ == Skip::kPicture) {
                return OpenHotSpot(argument, position, offset, wordNumber);
            }
            if (skip_ == Skip::kNone) {
                skip_ = Skip::kHotSpotRegion;
            }
            return true;
        case OpenTagKind::kPicture:
            return OpenPicture(argument, name.starts_with("bmp"), position, offset, wordNumber,
                               pictureRowOffset);
        case OpenTagKind::kHidden:
            // Only the outermost hidden section saves draw_. A nested one would save the false set
            // here, and drawing would not come back at the end.
            if (hiddenDepth_++ == 0) {
                savedDraw_ = draw_;
                draw_ = false;
            }
            PushOpenTag(name, argument);
            return true;
        case OpenTagKind::kLink:
            // The style name is set even while skipping, but the link itself is opened only for
            // content that is laid out.
            linkStyle_ = FindLinkTag(name)->styleName;
            if (Skipping()) {
                return true;
            }
            PushOpenTag(name, argument);
            OpenLink(FindLinkTag(name)->kind, argument);
            return true;
        case OpenTagKind::kNoWrap:
            noWrap_ = true;
            noWrapCut_ = false;
            PushOpenTag(name, argument);
            return true;
        case OpenTagKind::kButton:
            return OpenButton(argument, position, offset, wordNumber);
        default:
            break;
    }
    if (Skipping()) {
        return true;
    }
    switch (kind) {
        case OpenTagKind::kBreak:
            Block(true);
            return HardBreak(position, offset, wordNumber);
        case OpenTagKind::kCommand:
            commandText_ = true;
            return true;
        case OpenTagKind::kFont:
            PushOpenTag(name, argument);
            return true;
        // The tag is a complete link by itself: opened, filled with icon 4, which IconKind turns
        // into kind 17, and closed. If the icon does not fit, the link stays pending and the pass
        // ends.
        case OpenTagKind::kNote: {
            OpenLink(0, "99");
            return PlaceIcon("4", position, offset, wordNumber) && ClosePendingLink();
        }
        case OpenTagKind::kParagraph:
            Block(true);
            // The indent comes after the break so that it applies to the new line, and it is
            // skipped if the break has ended the pass.
            return HardBreak(position, offset, wordNumber) &&
                   IndentPen(position, offset, wordNumber, 4);
        case OpenTagKind::kHeading:
            Block(false);
            heading_ = true;
            // The heading is noted as an open tag only once its line break has succeeded; a pass
            // that ends at the break leaves it off the stack.
            if (!HardBreak(position, offset, wordNumber)) {
                return false;
            }
            PushOpenTag(name, argument);
            return true;
        case OpenTagKind::kRule:
            return OpenRule(argument, position, offset, wordNumber);
        case OpenTagKind::kIndent:
            return IndentPen(position, offset, wordNumber, 4);
        case OpenTagKind::kListItem:
            return OpenListItem(argument, position, offset, wordNumber);
        case OpenTagKind::kListStep:
            return OpenListStep(position, offset, wordNumber);
        case OpenTagKind::kTextColour:
        case OpenTagKind::kBackColour: {
            PushOpenTag(name, argument);
            const std::uint32_t current =
                renderer_ != nullptr ? renderer_->CurrentStyle().GetForeground() : 0;
            SetColour(kind == OpenTagKind::kTextColour, ParseColor(argument, current));
            return true;
        }
        case OpenTagKind::kIcon:
            return PlaceIcon(argument, position, offset, wordNumber);
        case OpenTagKind::kCentre:
            // The break comes first, so the line before the tag is ended while the previous
            // alignment still holds.
            if (!HardBreak(position, offset, wordNumber)) {
                return false;
            }
            MarkOwnBreaks();
            PushOpenTag(name, argument);
            centred_ = true;
            return true;
        case OpenTagKind::kNoWordCount:
            PushOpenTag(name, argument);
            noWordCount_ = true;
            return true;
        case OpenTagKind::kRightToLeft:
            PushOpenTag(name, argument);
            // The direction changes before the break, so that EndLine already runs with the new
            // one.
            passRightToLeft_ = true;
            firstLineX_ = -1;
            return HardBreak(position, offset, wordNumber);
        case OpenTagKind::kTableRow:
            return OpenTableRow(argument, position, offset, wordNumber);
        case OpenTagKind::kTableCell:
            return OpenTableCell(argument, position, offset);
        default:
            return true;  // "v", "ch", an ignored or unknown tag
    }
}

bool TextView::OpenRule(std::string_view argument, const LinkTarget& position,
                        std::uint16_t offset, std::uint16_t wordNumber) {
    if (!HardBreak(position, offset, wordNumber)) {
        return false;
    }
    MarkOwnBreaks();
    // The pen is read before and after an empty line is ended; the difference is the height
    // available for the rule.
    const int y0 = PenY();
    // The rule's line ends after the tag.
    const auto after = static_cast<std::uint16_t>(offset + argument.size() + 5);
    if (!EndLine(position, after, wordNumber, kLineBreak)) {
        return false;
    }
    const int y1 = PenY();
    // A rule cannot be thicker than its line. With a line from 100 to 120, "3" draws rows 109 to
    // 111, and "30" is cut to 20 and fills 100 to 119. With 0 the line is still passed but nothing
    // is drawn.
    const int thickness = std::min<int>(ReadLeadingNumber(argument).value, y1 - y0);
    GraphicsDevice* device = Device();
    if (draw_ && device != nullptr && thickness > 0) {
        // The device's colour is shared with the text drawn later, so it is saved here and put
        // back after the loop.
        const std::uint32_t fore = device->GetForeColor();
        device->SetForeColor(App().Colors().Black());
        const int first = (y0 + y1) / 2 - thickness / 2;
        for (int i = 0; i < thickness; ++i) {
            device->DrawLine(Left(), first + i, Right(), first + i);
        }
        device->SetForeColor(fore);
    }
    return true;
}

bool TextView::OpenListItem(std::string_view argument, const LinkTarget& position,
                            std::uint16_t offset, std::uint16_t wordNumber) {
    MarkOwnBreaks();
    centred_ = false;
    // Only the first character counts, so "12" means the same as "1". "0" ends list indenting, and
    // an empty argument is treated as the first column.
    const char level = argument.empty() ? '\0' : argument.front();
    if (level == '0') {
        listIndenting_ = false;
        listIndentColumn_ = 0;
    } else {
        listIndenting_ = true;
        // "1" is the first column; anything but a digit counts as the first.
        const int n = level >= '1' && level <= '9' ? level - '1' : 0;
        const auto column = static_cast<std::int16_t>(n * MeasureLetterX());
        const int lineWidth = InCell() ? rowState_->cellRight - rowState_->cellLeft : Width();
        // A column at three quarters of the line or beyond is refused and the previous indent
        // stays. With a letter width of 20 and a line of 200 the limit is 150, so level 8 at 140
        // is taken and level 9 at 160 is not.
        if (column < 0.75 * lineWidth) {
            listIndentColumn_ = column;
        }
    }
    // The indent is set before the break because it is the new line that has to start with it.
    return HardBreak(position, offset, wordNumber);
}

bool TextView::OpenListStep(const LinkTarget& position, std::uint16_t offset,
                            std::uint16_t wordNumber) {
    MarkOwnBreaks();
    listIndenting_ = true;
    const int width = MeasureLetterX();
    const int lineWidth = InCell() ? rowState_->cellRight - rowState_->cellLeft : Width();
    // Unlike a list item, a step goes on from the current indent. With a letter width of 20 and a
    // line of 200, seven steps reach 140 and the eighth changes nothing. The current line is not
    // ended, only the pen is moved.
    if (listIndentColumn_ + width < 0.75 * lineWidth) {
        listIndentColumn_ = static_cast<std::int16_t>(listIndentColumn_ + width);
    }
    return IndentPen(position, offset, wordNumber, 4);
}

bool TextView::PlaceIcon(std::string_view iconText, const LinkTarget& position,
                         std::uint16_t offset, std::uint16_t wordNumber) {
    // An icon number the program does not have is passed over: the rest of the page stays
    // reachable.
    const auto kind = IconKind(ReadLeadingNumber(iconText).value);
    // True here means carry on with the pass; no position or line has been added for the icon.
    if (!kind) {
        return true;
    }
    AddPosition(position);
    const int s = metrics_.iconSize;
    bool atLineStart = false;
    // Left to right, the pen is the icon's left edge and moves on after drawing. Right to left,
    // the pen is its right edge, so it is moved back by the icon's size first and is not moved
    // again at the end.
    if (!passRightToLeft_) {
        atLineStart = PenX() == LineStart();
        if (PenX() + s >= LineRight()) {
            if (!EndLine(position, offset, wordNumber, kLineIcon)) {
                return false;
            }
            atLineStart = true;
        }
    } else {
        PenX() = Clamp16(PenX() - s);
        if (PenX() < 1) {
            if (!EndLine(position, offset, wordNumber, kLineIcon)) {
                return false;
            }
            PenX() = Clamp16(LineStart() - s);
            atLineStart = true;
        }
    }
    // The line is made at least as high as the icon before the height test, so the line below
    // starts clear of it.
    lineHeight_ = static_cast<std::int16_t>(std::max<int>(lineHeight_, s));
    // Only a drawing pass ends at the bottom of the view; a pass that merely measures goes on past
    // it.
    if (draw_ && PenY() + s >= Bottom()) {
        return false;
    }
    const int x = PenX();
    const int y = PenY();
    // The icon is recorded as a line of its own with its rectangle, and this is done whether or
    // not it is drawn.
    if (!AddLine(wordNumber, offset, 0, x, y, x + s, y + s, kLineIcon, atLineStart)) {
        return false;
    }
    // Tested after the line is recorded but before drawing, so an icon at the stop position is in
    // the line list but not on the screen.
    if (ReachedStopPosition(LastPosition(), offset)) {
        return false;
    }
    if (draw_) {
        if (GraphicsDevice* device = Device()) {
            device->DrawIcon(x, y, s, s, *kind);
        }
    }
    if (!passRightToLeft_) {
        PenX() = Clamp16(PenX() + s);
    }
    return true;
}

bool TextView::CloseTag(std::string_view name, const LinkTarget& position, std::uint16_t offset,
                        std::uint16_t wordNumber) {
    if (name.empty()) {
        return true;
    }
    const std::optional<LinkTag> link = FindLinkTag(name);
    // The closing indent runs before PopStyle, so it is still made under the tag's own style. The
    // test takes in every name that begins with "i".
    if (name.starts_with("i") && !Skipping() && !IndentPen(position, offset, 0, 2)) {
        return false;
    }
    std::uint8_t flag = 1;
    if (link) {
        if (Skipping()) {
            return true;
        }
        // A link's style is popped only if a link of the same kind is pending. A stray or
        // mismatched closing tag therefore leaves the style stack as it was, though the link style
        // name is cleared in both cases.
        if (linkPending_ && pending_.kind == link->kind) {
            renderer_ = styles_->PopStyle(name, flag);
        }
        linkStyle_ = {};
    } else {
        renderer_ = styles_->PopStyle(name, flag);
    }
    if (renderer_ == nullptr) {
        return false;
    }
    // Popped before the flag is tested, because OpenTag also notes the tags whose flag is 0.
    if (openTags_ != nullptr) {
        openTags_->Pop(name);
    }
    if (flag == 0) {
        return true;
    }
    return CloseTagByKind(name, position, offset, wordNumber);
}

// Mirrors OpenTagByKind: hidden text, links, hot spots, pictures, unwrapped text and command text
// are closed even while skipping, since their states must end there; the other kinds then act only
// on visible content.
bool TextView::CloseTagByKind(std::string_view name, const LinkTarget& position,
                              std::uint16_t offset, std::uint16_t wordNumber) {
    const CloseTagKind kind = ClassifyCloseTag(name);
    switch (kind) {
        case CloseTagKind::kCommand:
            commandText_ = false;
            return true;
        // The depth is tested before it is lowered, so a closing tag without an opening one
        // neither takes it below 0 nor changes draw_.
        case CloseTagKind::kHidden:
            // Drawing comes back only when the outermost hidden section closes.
            if (hiddenDepth_ > 0 && --hiddenDepth_ == 0) {
                draw_ = savedDraw_;
            }
            return true;
        case CloseTagKind::kLink:
            // Without a pending link there is nothing to finish, and the pass simply goes on.
            return !linkPending_ || ClosePendingLink();
        case CloseTagKind::kHotSpot:
            if (skip_ == Skip::kNone || skip_ == Skip::kHotSpotRegion) {
                skip_ = Skip::kHotSpotEnded;
                return false;  // the pass ends where the hot-spot region ends
            }
            return true;
        case CloseTagKind::kPicture:
            // For a picture that is gone, the page start moves to this closing tag. The skip state
            // is read here before it is cleared below.
            if (skip_ == Skip::kPictureGone) {
                pageStartOffset_ = offset;
            }
            skip_ = Skip::kNone;
            // Skipping has to run up to the closing tag even when the picture has used up the
            // page; only now does the pass end.
            return !pictureEndedPage_;
        case CloseTagKind::kNoWrap:
            noWrap_ = false;
            noWrapCut_ = false;
            return true;
        default:
            break;
    }
    if (Skipping()) {
        return true;
    }
    switch (kind) {
        case CloseTagKind::kHeading:
            heading_ = false;
            return HardBreak(position, offset, wordNumber);
        case CloseTagKind::kCentre:
            centred_ = false;
            return HardBreak(position, offset, wordNumber);
        case CloseTagKind::kNoWordCount:
            noWordCount_ = false;
            return true;
        case CloseTagKind::kTextColour:
            // The colour goes back to that of the base style, not to that of an enclosing colour
            // tag, so closing an inner colour also ends the outer one. The background below works
            // the same way.
            SetColour(true, styles_->BaseStyle().GetForeground());
            return true;
        case CloseTagKind::kBackColour:
            SetColour(false, styles_->BaseStyle().GetBackground());
            return true;
        case CloseTagKind::kRightToLeft:
            // The direction returns to the view's own setting, which may itself be right to left,
            // and not simply to left to right.
            passRightToLeft_ = rightToLeft_;
            return HardBreak(position, offset, wordNumber);
        case CloseTagKind::kTableRow:
            return CloseTableRow();
        case CloseTagKind::kTableCell:
            return CloseTableCell();
        case CloseTagKind::kButton:
            // nextButton_ moves on only if a button was really open, so a stray closing tag does
            // not shift the count for the buttons that follow.
            if (inButton_) {
                ++nextButton_;
            }
            inButton_ = false;
            return true;
        default:
            return true;  // "v", "ch", the font tags and any other name
    }
}

}  // namespace kel
