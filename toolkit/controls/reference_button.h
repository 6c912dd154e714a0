// ReferenceButton: the tool bar's location widget: three caption parts for book, chapter and
// verse, each with its own command, that show the current location ("1 John" | " 3:" | "16"),
// the whole location text in the book part when it is no reference, the map width in a map pane,
// and "Doc. Chooser" when there is nothing to show. The parts are its children and take the pen;
// what is set on the button is set on them too, and its listeners hear them.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "toolkit/controls/button_control.h"
#include "toolkit/controls/caption_button.h"

namespace kel {

class ReferenceButton final : public ButtonControl {
public:
    // How many parts show: none yet, the book part alone, all three.
    static constexpr int kNoParts = 0;
    static constexpr int kOnePart = 1;
    static constexpr int kThreeParts = 2;
    // The map width text holds at most this many characters.
    static constexpr std::size_t kMaxMapWidth = 22;
    static constexpr std::string_view kNothingShown = "Doc. Chooser";

    ReferenceButton(ToolkitApp& app, std::string_view hint, std::uint32_t bookCommand,
                    std::uint32_t chapterCommand, std::uint32_t verseCommand, int width);

    // Sets the parts from the engine's current location (ScreenHost::CurrentLocation).
    void UpdateText();

    // Applied to the parts too.
    virtual void SetFontStyle(int style);
    void SetFontSize(int size);
    void SetVerticalPadding(int padding);
    int SetVisible(bool visible, int argument) override;
    void SetForeColor(std::uint32_t colour) override;
    void SetBackColor(std::uint32_t colour) override;
    void SetPreferredHeight(int height) override;
    void SetPreferredWidth(int width) override;
    void SetHint(std::string_view hint) override;
    void SetEnabled(bool enabled) override;
    void SetUsePaneColors(bool use) override;
    void PenLeave(int x, int y) override;
    void AddListener(Listener* listener) override;
    // Any part shows its hint.
    bool IsHintShown() const override;
    // The tallest part's natural height.
    int GetNaturalHeight() override;

    // The parts are laid out (when needed) before they are drawn.
    void Draw(ToolkitApp& app) override;
    void RedrawNow(bool buffered) override;
    // The frame; the parts draw the rest over the filled box.
    void DrawContent() override;
    // Only marks the parts for layout.
    int Arrange() override;
    // The parts take the pen; the button itself handles none of it, but answers that it did.
    bool OnPenDown(int, int) override { return true; }
    bool OnPenUp(int, int) override { return true; }
    bool OnPenMove(int, int) override { return true; }
    bool OnTapAndHold(int, int, int, int) override { return true; }

    int PartMode() const { return partMode_; }
    CaptionButton& BookPart() { return *book_; }
    CaptionButton& ChapterPart() { return *chapter_; }
    CaptionButton& VersePart() { return *verse_; }

private:
    // Splits "Book C:V" (or "Book C,V") at the first separator and the space before it; false
    // when the text has no such shape.
    bool SplitReference(std::string_view text);
    // With a valid box: a row (height <= width) gives the parts their natural widths from the
    // left, bottom-aligned, the verse part the rest; a column stacks them from the top; a single
    // part takes the whole box.
    void LayoutParts();
    template <typename F>
    void ForEachPart(F f) {
        f(*book_);
        f(*chapter_);
        f(*verse_);
    }

    std::unique_ptr<CaptionButton> book_;
    std::unique_ptr<CaptionButton> chapter_;
    std::unique_ptr<CaptionButton> verse_;
    int partMode_ = kNoParts;
    bool partsLayoutNeeded_ = false;
};

}  // namespace kel
