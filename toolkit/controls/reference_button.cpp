/*
 * Shows the screen's current location as book, chapter and verse buttons side by side or stacked,
 * or as one caption on the book button. UpdateText reads the screen, sets the captions and
 * partMode_ and marks the layout as needed; the next Draw or RedrawNow runs LayoutParts before
 * painting. The button owns its three parts throughout, while its child list holds just those that
 * the mode and the room allow. The setters therefore pass their values to the parts directly, so
 * that a part left out now is up to date when it comes back.
 */
#include "toolkit/controls/reference_button.h"

#include <algorithm>
#include <string>

#include "toolkit/screen/screen_host.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// The book button switches between the two paddings with the mode; the chapter and verse buttons
// keep the first, being shown only beside the book.
constexpr int kPartPadding = 2;
constexpr int kSinglePartPadding = 4;

}  // namespace

// The base is built before the parts, which lets them take their hint from GetHint().
ReferenceButton::ReferenceButton(ToolkitApp& app, std::string_view hint, std::uint32_t bookCommand,
                                 std::uint32_t chapterCommand, std::uint32_t verseCommand,
                                 int width)
    : ButtonControl(app, hint, bookCommand, width),
      book_(std::make_unique<CaptionButton>(app, "Book", GetHint(), bookCommand,
                                            CaptionButton::kDefaultWidth)),
      chapter_(std::make_unique<CaptionButton>(app, "C", GetHint(), chapterCommand,
                                               CaptionButton::kDefaultWidth)),
      verse_(std::make_unique<CaptionButton>(app, "v", GetHint(), verseCommand,
                                             CaptionButton::kDefaultWidth)) {
    ForEachPart([this](CaptionButton& part) {
        part.SetParent(this);
        part.SetHorizontalPadding(kPartPadding);
    });
    // The box is filled before the parts draw over it.
    SetFill(true);
}

// Starts from no parts and lets each case claim a mode; whatever claims none ends up as the
// kNothingShown caption.
void ReferenceButton::UpdateText() {
    ScreenHost* screen = App().Screen();
    partMode_ = kNoParts;
    if (screen != nullptr) {
        const LocationText location = screen->CurrentLocation();
        // A map comes first: its width is shown whatever the location says.
        if (screen->DocumentMode() == ScreenHost::kMapMode) {
            book_->SetCaption(std::string_view(screen->MapWidthText()).substr(0, kMaxMapWidth));
            partMode_ = kOnePart;
        } else if (!location.splittable) {
            if (!location.text.empty()) {
                book_->SetCaption(location.text);
                partMode_ = kOnePart;
            }
        } else if (SplitReference(location.text)) {
            partMode_ = kThreeParts;
        } else {
            // A reference that cannot be split, such as one without a verse, is shown whole on the
            // book button.
            book_->SetCaption(screen->CurrentLocation().text);
            partMode_ = kOnePart;
        }
    }
    if (partMode_ == kNoParts) {
        // Shown as the one part: with no part laid out it would not be seen.
        book_->SetCaption(kNothingShown);
        partMode_ = kOnePart;
    }
    // New captions have new widths, so the parts must be placed again; that waits for the next
    // draw, and several updates before it cost one layout.
    partsLayoutNeeded_ = true;
    MarkDirty(true);
}

// "1 John 3:16" becomes "1 John", " 3:" and "16". The chapter keeps its leading space and the
// separator, so the three captions in a row read like the original text. The captions are set
// after every check has passed, so a refusal leaves them untouched.
bool ReferenceButton::SplitReference(std::string_view text) {
    const std::size_t separator = text.find_first_of(":,");
    if (separator == std::string_view::npos || separator + 1 >= text.size()) {
        return false;
    }
    // Searching backwards from the separator finds the space before the chapter, which keeps a
    // book name with spaces whole. A text like "3:16" has no book and is refused.
    const std::size_t space = text.rfind(' ', separator);
    if (space == std::string_view::npos || space == 0) {
        return false;
    }
    verse_->SetCaption(text.substr(separator + 1));
    chapter_->SetCaption(text.substr(space, separator + 1 - space));
    book_->SetCaption(text.substr(0, space));
    return true;
}

void ReferenceButton::LayoutParts() {
    // The flag stays set here, so the layout is tried again at the next draw.
    if (!HasValidBounds()) {
        return;
    }
    // Taking out all parts first keeps a part from an earlier mode or size from lingering, or
    // being added twice.
    ForEachPart([this](CaptionButton& part) { RemoveChild(&part); });
    const bool row = Height() <= Width();
    ForEachPart(
        [row](CaptionButton& part) { part.SetVerticalAlign(row ? kAlignBottom : kAlignTop); });
    if (partMode_ == kThreeParts) {
        book_->SetHorizontalPadding(kPartPadding);
        if (row) {
            int x = Left();
            for (CaptionButton* part : {book_.get(), chapter_.get(), verse_.get()}) {
                // Book and chapter take their natural width and the verse gets the rest. In a box
                // from 0 to 100 with widths 60 and 25 they cover 0 to 60, 60 to 85 and 85 to 100.
                // A book 120 wide is cut at 100, and the other two are skipped for want of room.
                const int right =
                    part == verse_.get() ? Right() : std::min(x + part->GetNaturalWidth(), Right());
                if (right <= x) {
                    continue;
                }
                part->SetBounds(Top(), x, Bottom(), right, true);
                AddChild(part);
                x = right;
            }
        } else {
            int y = Top();
            for (CaptionButton* part : {book_.get(), chapter_.get(), verse_.get()}) {
                int preferred = part->GetPreferredHeight();
                // A negative preferred height means none was set.
                if (preferred < 0) {
                    preferred = part->GetNaturalHeight();
                }
                const int bottom = part == verse_.get() ? Bottom() : y + preferred;
                // Unlike in a row, nothing is cut to fit: the first part that would pass the
                // bottom is left out together with those after it.
                if (bottom > Bottom() || bottom <= y) {
                    break;
                }
                part->SetBounds(y, Left(), bottom, Right(), true);
                AddChild(part);
                y = bottom;
            }
        }
    } else if (partMode_ == kOnePart) {
        book_->SetHorizontalPadding(kSinglePartPadding);
        book_->SetBounds(Top(), Left(), Bottom(), Right(), true);
        AddChild(book_.get());
    }
    partsLayoutNeeded_ = false;
}

void ReferenceButton::Draw(ToolkitApp& app) {
    if (partsLayoutNeeded_) {
        LayoutParts();
    }
    ButtonControl::Draw(app);
}

// This path does not go through Draw above, so it has to check for a pending layout itself.
void ReferenceButton::RedrawNow(bool buffered) {
    if (partsLayoutNeeded_) {
        LayoutParts();
    }
    ButtonControl::RedrawNow(buffered);
}

// The captions are drawn by the parts, so the box adds just its frame.
void ReferenceButton::DrawContent() { DrawFrame(); }

// No part is moved here; the new box is picked up when the next draw lays the parts out.
int ReferenceButton::Arrange() {
    partsLayoutNeeded_ = true;
    return 0;
}

// Font and vertical padding go to the parts alone, as the box draws no text of its own.
void ReferenceButton::SetFontStyle(int style) {
    ForEachPart([style](CaptionButton& part) { part.SetFontStyle(style); });
}

void ReferenceButton::SetFontSize(int size) {
    ForEachPart([size](CaptionButton& part) { part.SetFontSize(size); });
}

void ReferenceButton::SetVerticalPadding(int padding) {
    ForEachPart([padding](CaptionButton& part) { part.SetVerticalPadding(padding); });
}

// The answer is the base's; what the parts answer is dropped.
int ReferenceButton::SetVisible(bool visible, int argument) {
    const int result = ButtonControl::SetVisible(visible, argument);
    ForEachPart([&](CaptionButton& part) { part.SetVisible(visible, argument); });
    return result;
}

void ReferenceButton::SetForeColor(std::uint32_t colour) {
    ButtonControl::SetForeColor(colour);
    ForEachPart([colour](CaptionButton& part) { part.SetForeColor(colour); });
}

void ReferenceButton::SetBackColor(std::uint32_t colour) {
    ButtonControl::SetBackColor(colour);
    ForEachPart([colour](CaptionButton& part) { part.SetBackColor(colour); });
}

// Each part gets the full height, not a third of it. With 20 set, a column gives the book and the
// chapter 20 pixels each and the verse what is left.
void ReferenceButton::SetPreferredHeight(int height) {
    ButtonControl::SetPreferredHeight(height);
    ForEachPart([height](CaptionButton& part) { part.SetPreferredHeight(height); });
}

void ReferenceButton::SetPreferredWidth(int width) {
    ButtonControl::SetPreferredWidth(width);
    ForEachPart([width](CaptionButton& part) { part.SetPreferredWidth(width); });
}

void ReferenceButton::SetHint(std::string_view hint) {
    ButtonControl::SetHint(hint);
    ForEachPart([hint](CaptionButton& part) { part.SetHint(hint); });
}

void ReferenceButton::SetEnabled(bool enabled) {
    ButtonControl::SetEnabled(enabled);
    ForEachPart([enabled](CaptionButton& part) { part.SetEnabled(enabled); });
}

void ReferenceButton::SetUsePaneColors(bool use) {
    ButtonControl::SetUsePaneColors(use);
    ForEachPart([use](CaptionButton& part) { part.SetUsePaneColors(use); });
}

void ReferenceButton::PenLeave(int x, int y) {
    // Each part hears it once, the one that holds the pen too.
    DropCapture();
    ForEachPart([x, y](CaptionButton& part) { part.PenLeave(x, y); });
}

// The parts carry the commands, so a listener has to be registered with each of them as well as
// with the box.
void ReferenceButton::AddListener(Listener* listener) {
    ButtonControl::AddListener(listener);
    ForEachPart([listener](CaptionButton& part) { part.AddListener(listener); });
}

bool ReferenceButton::IsHintShown() const {
    return book_->IsHintShown() || chapter_->IsHintShown() || verse_->IsHintShown();
}

// All three count, even those not laid out at the moment.
int ReferenceButton::GetNaturalHeight() {
    return std::max(
        {book_->GetNaturalHeight(), chapter_->GetNaturalHeight(), verse_->GetNaturalHeight()});
}

}  // namespace kel
