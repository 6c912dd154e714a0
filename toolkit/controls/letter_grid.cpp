/*
 * Lays out, draws and hit-tests a keyboard of letter cells and edits the target field at a tap.
 * MakeLayout tries growing cell sizes and keeps the last that fits; ForEachCell then turns that
 * layout into positions for both Draw and HandleTap, so a tap finds the cell where it was drawn.
 * Two flags steer this: a change clears laidOut_, which a successful layout sets again, and raises
 * changed_, which stays up until the owner lowers it. HandleTap makes no layout itself, so Draw or
 * LaidOut must have succeeded since the last change.
 */
#include "toolkit/controls/letter_grid.h"

#include <algorithm>
#include <limits>

namespace kel {
namespace {

// The default alphabets; the last character of each is a cell only when asked for.
constexpr std::string_view kLatinLetters = "abcdefghijklmnopqrstuvwxyz*";
constexpr std::string_view kGreekLetters = "abgdezhqiklmnxopr\"stufcyw\xA0";
constexpr std::string_view kHebrewLetters = "abgdhwzjfyklmnsopxqrcvt\xA0";
constexpr std::string_view kDeleteBackward = "<--";
// Hebrew deletes the character after the cursor, so its arrow points the other way.
constexpr std::string_view kDeleteForward = "-->";

struct Alphabet {
    std::string_view letters;
    std::string_view deleteLabel;
};

// The views point at constants, so they stay valid after the call. With no mode or an unknown one
// both texts are empty.
Alphabet DefaultAlphabet(int mode) {
    switch (mode) {
        case LetterGrid::kLatin:
            return {kLatinLetters, kDeleteBackward};
        case LetterGrid::kGreekFont:
            return {kGreekLetters, kDeleteBackward};
        case LetterGrid::kHebrewFont:
            return {kHebrewLetters, kDeleteForward};
        default:
            return {};
    }
}

// A cell grows by 10 %, at least by a pixel.
int Grown(int size) { return std::max(size * 110 / 100, size + 1); }

}  // namespace

void LetterGrid::Changed() {
    changed_ = true;
    laidOut_ = false;
}

// The parameters come as left, right, top, bottom but Box holds left, top, right, bottom. Setting
// the same box again is no change, so the layout and the owner's cleared flag survive it.
void LetterGrid::SetBounds(std::int16_t left, std::int16_t right, std::int16_t top,
                           std::int16_t bottom) {
    if (left != box_.left || right != box_.right || top != box_.top || bottom != box_.bottom) {
        box_ = Box{left, top, right, bottom};
        Changed();
    }
}

// Own letters must be set after the mode, since a new mode drops them; setting the mode already in
// force keeps them.
void LetterGrid::SetMode(int mode) {
    if (mode != mode_) {
        mode_ = mode;
        letters_.reset();
        deleteLabel_.reset();
        Changed();
    }
}

// Unlike the mode and the bounds, a text equal to the one in use still counts as a change.
bool LetterGrid::SetLetters(std::string letters) {
    if (letters.empty()) {
        return false;
    }
    letters_ = std::move(letters);
    Changed();
    return true;
}

bool LetterGrid::SetDeleteLabel(std::string label) {
    if (label.empty()) {
        return false;
    }
    deleteLabel_ = std::move(label);
    Changed();
    return true;
}

// A view of letters set by the owner holds only until the next SetLetters or SetMode.
std::string_view LetterGrid::GetLetters() const {
    return letters_ ? std::string_view(*letters_) : DefaultAlphabet(mode_).letters;
}

std::string_view LetterGrid::GetDeleteLabel() const {
    return deleteLabel_ ? std::string_view(*deleteLabel_) : DefaultAlphabet(mode_).deleteLabel;
}

void LetterGrid::SetIncludeLastLetter(bool include) {
    if (include != includeLastLetter_) {
        includeLastLetter_ = include;
        Changed();
    }
}

// The Latin default has 27 characters, so 26 cells, or 27 with the last one included. Letters set
// by the owner lose their last character in the same way.
int LetterGrid::LetterCount() const {
    const auto length = static_cast<int>(GetLetters().size());
    return includeLastLetter_ ? length : std::max(length - 1, 0);
}

bool LetterGrid::MakeLayout() {
    // Sizes of an earlier box or alphabet are never kept: a layout that fails leaves none.
    layout_ = Layout{};
    const int left = box_.left;
    const int top = box_.top;
    const int right = box_.right;
    const int bottom = box_.bottom;
    if (mode_ == kNoMode || right <= left || bottom <= top) {
        return false;
    }
    const std::string_view letters = GetLetters();
    const int n = LetterCount();
    int w = 0;
    int h = 0;
    for (int i = 0; i < n; ++i) {
        int width = 0;
        int height = 0;
        // Letters are measured one by one, and the widest and the tallest set the smallest cell,
        // as all letter cells share one size.
        if (!callbacks_.measureText(mode_, letters.substr(static_cast<std::size_t>(i), 1), width,
                                    height)) {
            return false;
        }
        w = std::max(w, width);
        h = std::max(h, height);
    }
    int d = 0;
    int deleteHeight = 0;
    // The delete label is measured as Latin in every mode because ForEachCell hands it out with
    // that mode.
    if (!callbacks_.measureText(kLatin, GetDeleteLabel(), d, deleteHeight)) {
        return false;
    }
    h = std::max(h, deleteHeight);
    // A cheap refusal before any trial. With 26 letters of 8 by 12 and a label 20 wide the cells
    // need (208 + 20) * 12 = 2736 pixels, so a box of 100 by 27 fails. Passing promises nothing
    // yet, as space lost at row ends is not counted.
    const std::int64_t area = std::int64_t{bottom - top} * (right - left);
    if (area < (std::int64_t{n} * w + d) * h) {
        return false;
    }

    // Cells grow until they no longer fit; the last size that fits is kept.
    for (int cw = w, ch = h;; cw = Grown(cw), ch = Grown(ch)) {
        // One trial places the cells from the box's corner by the same row breaks as ForEachCell;
        // the two must be changed together.
        int x = left;
        int y = top;
        int rowGap = std::numeric_limits<int>::max();
        bool overflow = false;
        for (int i = 0; i < n; ++i) {
            x += cw;
            // A cell may not reach the right edge itself. In a box from 0 to 100 with cells 20
            // wide, the row breaks at x = 80 after four cells and leaves a gap of 20.
            if (x + cw >= right) {
                rowGap = right - x;
                y += ch;
                x = left;
                overflow = overflow || y + ch >= bottom;
            }
        }
        if (overflow) {
            break;
        }
        if (x + d >= right) {
            y += ch;
            x = left;
        }
        // This also ends the search: the height grows by at least a pixel a round, so at some size
        // the last row no longer fits.
        if (y + ch >= bottom) {
            break;
        }
        // The sideways slack is the smaller of the gap after a full row and the gap after the
        // delete cell, so that shifting by half of it pushes neither over the edge. With no full
        // row the first gap stays at its huge start value and the second counts.
        layout_ = Layout{static_cast<std::int16_t>(cw), static_cast<std::int16_t>(ch),
                         static_cast<std::int16_t>(d),
                         static_cast<std::int16_t>(std::min(rowGap, right - (x + d))),
                         static_cast<std::int16_t>(bottom - (y + ch))};
    }
    // Zeros remain when not even the smallest size fitted. The flag then stays false, and the next
    // LaidOut measures everything again.
    laidOut_ = layout_.cellWidth != 0 && layout_.cellHeight != 0 && layout_.deleteWidth != 0;
    return laidOut_;
}

std::optional<LetterGrid::Layout> LetterGrid::LaidOut() {
    if (!laidOut_ && !MakeLayout()) {
        return std::nullopt;
    }
    return layout_;
}

// Reads layout_ as it stands, so callers must make sure first that laidOut_ is set.
template <typename Cell>
bool LetterGrid::ForEachCell(Cell cell) const {
    const int x0 = box_.left + layout_.slackX / 2;
    int x = x0;
    int y = box_.top + layout_.slackY / 2;
    const std::string_view letters = GetLetters();
    const int n = LetterCount();
    for (int i = 0; i < n; ++i) {
        if (!cell(false, x, y, layout_.cellWidth, letters.substr(static_cast<std::size_t>(i), 1),
                  mode_)) {
            return false;
        }
        x += layout_.cellWidth;
        if (x + layout_.cellWidth >= box_.right) {
            x = x0;
            y += layout_.cellHeight;
        }
    }
    if (x + layout_.deleteWidth >= box_.right) {
        x = x0;
        y += layout_.cellHeight;
    }
    return cell(true, x, y, layout_.deleteWidth, GetDeleteLabel(), kLatin);
}

bool LetterGrid::DrawFrame() {
    if (changed_) {
        return false;
    }
    return callbacks_.drawFrame(box_.left, box_.top, box_.right, box_.bottom);
}

// The first callback that fails ends the cell. For a cell at x = 10, 21 wide, a text 8 wide starts
// at 10 + 10 - 4 = 16. Neighbours share a border line, since cells step by exactly their width.
bool LetterGrid::DrawCell(int x, int y, int width, std::string_view text, int mode) const {
    const int height = layout_.cellHeight;
    int tw = 0;
    int th = 0;
    return callbacks_.measureText(mode, text, tw, th) &&
           callbacks_.drawText(mode, x + width / 2 - tw / 2, y + height / 2 - th / 2, text) &&
           callbacks_.drawLine(x, y, x + width, y) && callbacks_.drawLine(x, y, x, y + height) &&
           callbacks_.drawLine(x + width, y, x + width, y + height) &&
           callbacks_.drawLine(x, y + height, x + width, y + height);
}

// The layout comes before the frame, so it is made even when the changed flag then stops the
// drawing.
bool LetterGrid::Draw() {
    if (!LaidOut() || !DrawFrame()) {
        return false;
    }
    return ForEachCell([this](bool, int x, int y, int width, std::string_view text, int mode) {
        return DrawCell(x, y, width, text, mode);
    });
}

bool LetterGrid::HandleTap(int x, int y, std::uint8_t& tapped, std::size_t maxLength) {
    tapped = 0;
    if (!laidOut_ || changed_) {
        return false;
    }
    const int height = layout_.cellHeight;
    // The cells are walked in order, the delete cell last; the first that holds the point wins.
    ForEachCell([&](bool isDelete, int cellX, int cellY, int width, std::string_view text, int) {
        // All four borders count as inside, so a tap on the line between two neighbours goes to
        // the earlier one.
        if (x < cellX || x > cellX + width || y < cellY || y > cellY + height) {
            return true;
        }
        // The codes 0 and 255 mean no hit and the delete cell, so an alphabet must not use them as
        // letters.
        tapped = isDelete ? kDeleteTapped : static_cast<std::uint8_t>(text[0]);
        return false;
    });
    if (tapped == 0) {
        return false;
    }

    int cursor = 0;
    std::string text;
    // The field is read afresh at each tap, as the user may have edited it elsewhere. From here on
    // tapped keeps its value even when a callback fails and the answer is false.
    if (!callbacks_.getCursor(targetField_, cursor) ||
        !callbacks_.getText(mode_, maxLength, targetField_, text)) {
        return false;
    }
    // A field may answer more than was asked for, and a cursor outside its text: neither is
    // taken as it comes.
    if (text.size() > maxLength) {
        text.resize(maxLength);
    }
    const auto length = static_cast<int>(text.size());
    cursor = std::clamp(cursor, 0, length);
    const auto at = static_cast<std::size_t>(cursor);

    if (tapped != kDeleteTapped) {
        // A full field takes no more letters, yet its text and cursor are still written back
        // below.
        if (text.size() < maxLength) {
            text.insert(at, 1, static_cast<char>(tapped));
            // In Hebrew the cursor stays before the new letter: typing a, then b into an empty
            // field gives "ba" with the cursor at 0, where the other modes give "ab" and 2.
            if (mode_ != kHebrewFont) {
                ++cursor;
            }
        }
    } else if (mode_ == kHebrewFont) {
        if (cursor < length) {
            text.erase(at, 1);
        }
    } else if (cursor > 0) {
        // With "abc" and the cursor at 2 this leaves "ac" and the cursor at 1.
        text.erase(at - 1, 1);
        --cursor;
    }
    // The text goes first, because after an insertion the new cursor may lie beyond the end of the
    // old text.
    if (!callbacks_.setText(mode_, text, targetField_)) {
        return false;
    }
    return callbacks_.setCursor(targetField_, cursor);
}

}  // namespace kel
