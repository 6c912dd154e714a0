// The text view's pictures ("jpg", "bmp": a picture from module records on a line of its own,
// with its four control icons under it), picture areas ("jih", "bih" inside a picture: links over
// rectangles of it) and push buttons ("button").
#include <algorithm>
#include <array>

#include "content/pictures/embedded_image_table.h"
#include "content/sources/content_source.h"
#include "store/module_document.h"
#include "textview/markup_language.h"
#include "textview/text_view.h"
#include "toolkit/drawing/graphics_device.h"
#include "toolkit/drawing/text_renderer.h"

namespace kel {
namespace {

// Picture flags.
constexpr std::uint8_t kTakeViewReduction = 1;  // and no control icons
constexpr std::uint8_t kPicturePage = 2;
// With this flag OpenPicture looks for the smallest reduction at which the whole picture fits the
// view.
constexpr std::uint8_t kFitIntoView = 4;
constexpr std::uint16_t kNoSecondKey = 0xFFFF;
// The room fitting keeps under a picture it decodes to learn its size.
constexpr int kFittingRoom = 11;
constexpr std::array<std::uint8_t, 4> kReductions = {1, 2, 4, 8};

struct PictureArgument {
    std::uint8_t flags = 0;
    std::uint16_t record = 0;
    std::uint16_t second = kNoSecondKey;
};

// One to three numbers separated by "," or ";": the record; flags "," record; record ";" second;
// flags, record and second. Further numbers are not read.
PictureArgument ReadPictureArgument(std::string_view text) {
    std::array<std::uint16_t, 3> numbers{};
    std::size_t count = 0;
    char firstSeparator = '\0';
    while (count < numbers.size()) {
        const LeadingNumber number = ReadLeadingNumber(text);
        numbers[count++] = number.value;
        text.remove_prefix(number.length);
        if (text.empty() || (text.front() != ',' && text.front() != ';')) {
            break;
        }
        // The first separator matters for two numbers only: "4,12" is flags 4 and record 12,
        // "12;3" is record 12 and second key 3. With three numbers "4,12;3" and "4;12,3" read
        // alike.
        if (firstSeparator == '\0') {
            firstSeparator = text.front();
        }
        text.remove_prefix(1);
    }
    PictureArgument argument;
    if (count == 1) {
        argument.record = numbers[0];
    } else if (count == 2 && firstSeparator == ';') {
        argument.record = numbers[0];
        argument.second = numbers[1];
    } else if (count == 2) {
        argument.flags = static_cast<std::uint8_t>(numbers[0]);
        argument.record = numbers[1];
    } else {
        argument.flags = static_cast<std::uint8_t>(numbers[0]);
        argument.record = numbers[1];
        argument.second = numbers[2];
    }
    return argument;
}

// Four numbers: runs of digits, each followed by any number of ","; anything else ends the
// reading and the numbers not read are 0.
std::array<std::uint16_t, 4> ReadAreaArgument(std::string_view text) {
    std::array<std::uint16_t, 4> numbers{};
    for (std::uint16_t& number : numbers) {
        const LeadingNumber read = ReadLeadingNumber(text);
        number = read.value;
        text.remove_prefix(read.length);
        if (read.length == 0) {
            break;
        }
        // A run of commas counts as one separator: "10,,20,30,40" gives 10, 20, 30 and 40, so a
        // number left out does not keep its place as 0.
        while (!text.empty() && text.front() == ',') {
            text.remove_prefix(1);
        }
    }
    return numbers;
}

// Clamps before narrowing, so that a coordinate of -5 becomes 0 instead of wrapping round to
// 65531.
std::uint16_t Unsigned16(int value) { return static_cast<std::uint16_t>(std::clamp(value, 0, 0xFFFF)); }

}  // namespace

// Cuts the rectangle down to the box when a corner of one lies in the other; on false the
// coordinates are unchanged. Edges count as inside. A rectangle from (10,10) to (50,50) in a box
// from (20,0) to (100,30) becomes (20,10) to (50,30).
bool TextView::ClipRect(std::uint16_t& x1, std::uint16_t& y1, std::uint16_t& x2, std::uint16_t& y2,
                        std::uint16_t left, std::uint16_t top, std::uint16_t right,
                        std::uint16_t bottom) {
    const auto inBox = [&](std::uint16_t x, std::uint16_t y) {
        return left <= x && x <= right && top <= y && y <= bottom;
    };
    const auto inRect = [&](std::uint16_t x, std::uint16_t y) {
        return x1 <= x && x <= x2 && y1 <= y && y <= y2;
    };
    const bool overlap = inBox(x1, y1) || inBox(x2, y1) || inBox(x1, y2) || inBox(x2, y2) ||
                         inRect(left, top) || inRect(right, top) || inRect(left, bottom) ||
                         inRect(right, bottom);
    if (!overlap) {
        return false;
    }
    y1 = std::max(y1, top);
    x1 = std::max(x1, left);
    y2 = std::min(y2, bottom);
    x2 = std::min(x2, right);
    return true;
}

EmbeddedImageTable& TextView::PictureTable() {
    if (pictures_ == nullptr) {
        pictures_ = std::make_unique<EmbeddedImageTable>();
        pictures_->BeginPass();
    }
    return *pictures_;
}

void TextView::DrawPicture(std::uint8_t flags, std::uint8_t reduction, int left, int top,
                           int right, int bottom, std::int16_t pictureRowOffset) {
    EmbeddedImageTable& table = PictureTable();
    // Without this flag the table keeps the reduction it already holds for the picture, and the
    // argument is not used.
    if ((flags & kTakeViewReduction) != 0) {
        table.SetReduction(reduction);
    }
    if ((flags & kPicturePage) != 0) {
        picturePage_ = true;
    }
    table.SetShownRect(left, top, right, bottom);
    table.SetPanY(static_cast<std::uint16_t>(std::max<int>(pictureRowOffset, 0)));
    table.MarkSeen(1);
    renderer_->DrawImage(table, draw_);
}

// Places one picture as a line of its own: ends the line begun, finds the picture in the table,
// settles its reduction, draws it, records its line and puts the icons below. False means that the
// layout cannot go on: no room, a line refused or the stop position reached.
bool TextView::OpenPicture(std::string_view argument, bool bitmap, const LinkTarget& position,
                           std::uint16_t offset, std::uint16_t wordNumber,
                           std::int16_t pictureRowOffset) {
    pictureEndedPage_ = false;
    skip_ = Skip::kPicture;  // the picture's content, up to its closing tag, is skipped
    // Picture ids are 0 to 254: the page's further pictures are not placed.
    if (pictureCounter_ >= kFreeImageId) {
        return true;
    }
    if (PenX() != LineStart() && !EndLine(position, offset, wordNumber, kLineBreak)) {
        return false;
    }
    PictureArgument picture = ReadPictureArgument(argument);
    EmbeddedImageTable& table = PictureTable();
    PdbFile* document = passSource_ != nullptr ? passSource_->Document() : nullptr;
    // The id is the counter before it is raised; afterwards PlacePictureControls and OpenHotSpot
    // reach the same picture as the counter minus one.
    const std::uint8_t id = pictureCounter_;
    table.FindOrAdd(document, picture.record, picture.second, id);
    // Before any decoding: a new picture is taken for a JPEG one.
    table.SetFormat(bitmap ? kBmpImageFormat : kJpegImageFormat);

    // A picture fitted and seen before is not fitted again, otherwise each new layout would
    // overwrite the reduction it has now.
    const bool alreadyFitted = (picture.flags & kTakeViewReduction) == 0 && table.IsFitted() &&
                               table.WasSeen() != 0;
    if ((picture.flags & kFitIntoView) != 0 && !alreadyFitted) {
        int width = table.FullWidth();
        int height = table.FullHeight();
        if (width == 0 || height == 0 || table.IsDirty()) {
            table.SetShownRect(LineLeft(), PenY(), LineRight(), Bottom() - kFittingRoom - 1);
            table.DecodeCurrentImage();
            width = table.FullWidth();
            height = table.FullHeight();
        }
        // In a view of 300 by 400 a picture of 1000 by 600 is still 1000 and 500 wide at
        // reductions 1 and 2, then 250 by 150 at 4, which is taken. The whole view counts, not the
        // room left under the pen.
        const auto fits = std::find_if(kReductions.begin(), kReductions.end(), [&](int r) {
            return width / r <= Width() && height / r <= Height();
        });
        if (fits != kReductions.end()) {
            pictureReduction_ = *fits;
            table.SetReduction(*fits);
        } else {
            // Too large even at 8: a picture not fitted before gets 8, and the flag for the view's
            // reduction is dropped, so that the control icons come with it.
            if (!table.IsFitted()) {
                pictureReduction_ = 8;
                table.SetReduction(8);
            }
            picture.flags = static_cast<std::uint8_t>(picture.flags & ~kTakeViewReduction);
        }
        table.SetFitted(1);
    }
    int room = metrics_.iconSize;
    if ((picture.flags & kTakeViewReduction) != 0) {
        table.SetReduction(pictureReduction_);
        // The -1 cancels the one taken off together with the room: the picture may reach Bottom()
        // itself, while with icons of 16 it ends at Bottom() - 17.
        room = -1;
    }
    if ((picture.flags & kPicturePage) != 0) {
        picturePage_ = true;
    }
    if (PenY() + room + 1 >= Bottom() && (ReachedStopPosition(position, offset) || draw_)) {
        return false;
    }
    DrawPicture(picture.flags, pictureReduction_, LineLeft(), PenY(), LineRight(),
                Bottom() - room - 1, pictureRowOffset);
    ++pictureCounter_;
    const int height = table.ShownHeight();
    const int width = table.ShownWidth();
    if (height == 0) {
        // Nothing of it is left on this page: the page starts after its closing tag.
        pictureOffset_ = 0;
        skip_ = Skip::kPictureGone;
        return !ReachedStopPosition(position, offset);
    }
    AddPosition(position);
    const int left = LineLeft();
    const int top = table.Top();
    if (!AddLine(wordNumber, offset, id, left, top, left + width, top + height, kLinePicture,
                 true)) {
        return false;
    }
    lineHeight_ = Clamp16(std::max(height, metrics_.emptyLineHeight));
    if (!EndLine(position, offset, wordNumber, 0)) {
        pictureEndedPage_ = true;  // the pass ends at the picture's closing tag
        return true;
    }
    if ((picture.flags & kTakeViewReduction) != 0 || stopMode_ >= kStopAtPosition) {
        return !ReachedStopPosition(position, offset);
    }
    PlacePictureControls(width, room, position, offset, wordNumber);
    EndLine(position, offset, wordNumber, 0);
    return !ReachedStopPosition(position, offset);
}

bool TextView::PlacePictureControls(int pictureWidth, int room, const LinkTarget& position,
                                    std::uint16_t offset, std::uint16_t wordNumber) {
    const int left = LineLeft();
    // Centres four icons, each taken as room wide, under the picture. With a width of 200 and a
    // room of 20 they start at left + 100 - 40 and span 60 to 140; under a narrow picture they
    // start at its left edge.
    PenX() = Clamp16(pictureWidth / 2 > 2 * room ? left + pictureWidth / 2 - 2 * room : left);
    const std::uint8_t reduction = PictureTable().Reduction();
    struct Control {
        std::string_view icon;
        std::int32_t link;  // -1: no link
    };
    // At the two ends of the range of reductions, 1 and 8, one control gives way to an icon
    // without a link, so the reader cannot ask for a step beyond the range.
    const std::array<Control, 4> controls = {{
        {"6", 22},
        reduction == 1 ? Control{"10", -1} : Control{"7", 23},
        reduction == 8 ? Control{"11", -1} : Control{"8", 24},
        {"9", 25},
    }};
    const auto id = static_cast<char>(pictureCounter_ - 1);
    bool placed = true;
    for (const Control& control : controls) {
        if (control.link < 0) {
            placed = PlaceIcon(control.icon, position, offset, wordNumber) && placed;
            continue;
        }
        lineHeight_ = Clamp16(room);
        OpenLink(control.link, {});
        pending_.target[0] = id;
        // The call stands before "&& placed" so that the remaining icons are still tried after one
        // has failed; the other order would skip them.
        placed = PlaceIcon(control.icon, position, offset, wordNumber) && placed;
        placed = ClosePendingLink() && placed;
    }
    return placed;
}

// The area is given in the picture's full size. It is divided by the reduction, shifted by the
// pan, moved to the picture's place in the view and cut to what is shown. With reduction 2 and a
// horizontal pan of 60, an area from 100 to 200 across becomes 50 to 100 and then 0 to 40 from the
// picture's left edge.
bool TextView::OpenHotSpot(std::string_view argument, const LinkTarget& position,
                           std::uint16_t offset, std::uint16_t wordNumber) {
    // A reduction of 0 has to be turned away here, as the area is divided by it below.
    if (pictures_ == nullptr || pictures_->Current() == nullptr || pictures_->Reduction() == 0) {
        return true;
    }
    EmbeddedImageTable& table = *pictures_;
    std::array<std::uint16_t, 4> area = ReadAreaArgument(argument);
    for (std::uint16_t& value : area) {
        value = static_cast<std::uint16_t>(value / table.Reduction());
    }
    const int panX = table.GetPanX();
    const int panY = table.GetPanY();
    if ((panX > 0 && area[2] < panX) || area[3] < panY) {
        return true;  // not on the screen
    }
    const auto shiftX = [&](int x) { return panX < 0 ? x - panX : (x < panX ? 0 : x - panX); };
    const auto shiftY = [&](int y) { return y < panY ? 0 : y - panY; };
    std::uint16_t x1 = Unsigned16(shiftX(area[0]) + table.Left());
    std::uint16_t y1 = Unsigned16(shiftY(area[1]) + table.Top());
    std::uint16_t x2 = Unsigned16(shiftX(area[2]) + table.Left());
    std::uint16_t y2 = Unsigned16(shiftY(area[3]) + table.Top());
    if (!ClipRect(x1, y1, x2, y2, table.Left(), table.Top(), table.Right(), table.Bottom())) {
        return true;
    }
    OpenLink(27, {});
    pending_.target[0] = static_cast<char>(pictureCounter_ - 1);
    AddPosition(position);
    GraphicsDevice* device = Device();
    // Before AddLine the count is the index the area's line is about to get, so the frame is drawn
    // just when that line is the first selected one.
    if (draw_ && device != nullptr && lines_.Count() == firstSelected_) {
        device->DrawLine(x1, y1, x2, y1);
        device->DrawLine(x1, y1, x1, y2);
        device->DrawLine(x2, y1, x2, y2);
        device->DrawLine(x1, y2, x2, y2);
    }
    if (!AddLine(wordNumber, offset, 0, x1, y1, x2, y2, kLineHotSpot, true)) {
        return false;
    }
    return ClosePendingLink();
}

// Buttons are kept in buttons_ and taken again by index, so that a later layout changes the
// caption and place of a button instead of making another.
bool TextView::OpenButton(std::string_view caption, const LinkTarget& position,
                          std::uint16_t offset, std::uint16_t wordNumber) {
    if (Skipping() || buttonMaker_ == nullptr) {
        return true;
    }
    if (nextButton_ == buttons_.size()) {
        EmbeddedButton record;
        record.id = static_cast<std::uint32_t>(EmbeddedButton::kFirstId + buttons_.size());
        buttons_.push_back(std::move(record));
    }
    EmbeddedButton& record = buttons_[nextButton_];
    if (record.button == nullptr) {
        record.button = buttonMaker_->Make(App(), caption, record.id, *this);
        // The record stays without a button, so the next layout that comes to this index tries
        // again.
        if (record.button == nullptr) {
            return true;
        }
        // A child of the view, which it leaves when it goes.
        record.button->Control().SetParent(this);
        AddChild(&record.button->Control());
    } else {
        record.button->SetCaption(caption);
    }
    record.command.clear();
    const int width = record.button->NaturalWidth();
    if (penX_ + width > Right() && !EndLine(position, offset, wordNumber, 0)) {
        return false;
    }
    const int height = record.button->NaturalHeight();
    if (penY_ + height > Bottom()) {
        return false;
    }
    record.shown = true;
    record.button->Control().SetBounds(penY_ + 1, penX_ + 1, penY_ + height + 2, penX_ + width + 2,
                                       true);
    // The bounds begin 1 past the pen and end 2 past the width: a button 50 wide at pen 10 spans
    // 11 to 62, and the pen goes on at 63.
    penX_ = Clamp16(penX_ + width + 3);
    lineHeight_ = Clamp16(std::max(lineHeight_ + 0, height + 3));
    PushOpenTag("button", caption);
    inButton_ = true;
    return true;
}

}  // namespace kel
