/*
 * Builds page buttons whose caption is either drawn by the toolkit's caption button or, with fixed
 * metrics on, as a row of plain boxes whose size depends only on font size and character count.
 * The maker picks the button class once, configures it and hands it over inside a wrapper that
 * owns it. Later measuring and drawing reach the chosen class through virtual calls, so the
 * wrapper needs no knowledge of the mode.
 */
#include "textview/caption_page_button.h"

#include <algorithm>
#include <string>

#include "store/color_table.h"
#include "toolkit/controls/caption_button.h"
#include "toolkit/controls/image_button.h"
#include "toolkit/toolkit_app.h"

namespace kel {
namespace {

// A caption button whose caption has the fixed-metric renderer's measures.
class FixedMetricCaptionButton final : public CaptionButton {
public:
    using CaptionButton::CaptionButton;

    int GetNaturalWidth() override {
        return CaptionWidth(GetCaption()) + 2 * GetHorizontalPadding();
    }
    int GetNaturalHeight() override { return GetFontSize() + GetVerticalPadding(); }
    void DrawCaption() override {
        // Shortened from its end to what fits, never below one character, and aligned as the
        // caption button aligns its caption.
        std::string shown = GetCaption();
        // With font size 12, padding 4 and a button 40 wide, 36 remains and each character takes
        // 6, so an eight-character caption loses two. The size test also keeps pop_back away from
        // an empty string.
        while (CaptionWidth(shown) > Right() - Left() - GetHorizontalPadding() &&
               shown.size() >= 2) {
            shown.pop_back();
        }
        const int width = CaptionWidth(shown);
        const int height = GetFontSize();
        int x = Left() + GetHorizontalPadding();
        if (GetTextAlign() == kAlignFar) {
            x = Right() - GetHorizontalPadding() - width;
        } else if (GetTextAlign() == kAlignCentre) {
            // Between 10 and 70, a caption 30 wide starts at 10 + 30 - 15 = 25.
            x = Left() + (Right() - Left()) / 2 - width / 2;
        }
        int y = Bottom() - GetVerticalPadding() - height;
        if (GetVerticalAlign() == kAlignTop) {
            y = Top() + GetVerticalPadding();
        } else if (GetVerticalAlign() == kAlignCentre) {
            y = Top() + (Bottom() - Top()) / 2 - height / 2;
        }
        const int advance = Advance();
        for (const char c : shown) {
            if (c != ' ') {
                // The box stops short of its cell's right edge, which keeps neighbouring
                // characters apart.
                FillBox(GetForeColor(), x, y, x + advance - 2, y + height - 3);
            }
            // Blanks advance too, so a space shows as an empty cell.
            x += advance;
        }
    }

private:
    // The lower bound of 1 keeps a caption's width above zero at font sizes 0 and 1.
    int Advance() const { return std::max(1, GetFontSize() / 2); }
    int CaptionWidth(const std::string& text) const {
        return Advance() * static_cast<int>(text.size());
    }
};

class CaptionPageButton final : public PageButton {
public:
    explicit CaptionPageButton(std::unique_ptr<CaptionButton> button)
        : button_(std::move(button)) {}

    // The reference is valid only while this wrapper lives, since the wrapper owns the button.
    Widget& Control() override { return *button_; }
    void SetCaption(std::string_view caption) override {
        button_->SetCaption(caption);
        // The hint follows the caption, so a renamed button does not keep its old hint.
        button_->SetHint(caption);
    }
    int NaturalWidth() override { return button_->GetNaturalWidth(); }
    int NaturalHeight() override { return button_->GetNaturalHeight(); }

private:
    std::unique_ptr<CaptionButton> button_;
};

}  // namespace

std::unique_ptr<PageButton> CaptionPageButtonMaker::Make(ToolkitApp& app, std::string_view caption,
                                                         std::uint32_t command,
                                                         Listener& listener) {
    std::unique_ptr<CaptionButton> button =
        fixedMetrics_ ? std::make_unique<FixedMetricCaptionButton>(app, caption, caption, command)
                      : std::make_unique<CaptionButton>(app, caption, caption, command);
    button->SetDoubleTapEnabled(false);
    button->AddListener(&listener);
    button->SetLatched(true);
    button->SetBorderWidth(1);
    button->SetBackColor(ColorTable::DeviceColor(200, 200, 200));
    button->SetForeColor(app.Colors().Black());
    button->SetUsePaneColors(false);
    // Natural width and height derive from this font size and padding, so set them before anyone
    // measures the button.
    button->SetScreenMetrics(CaptionButton::kDefaultFontSize, CaptionButton::kDefaultPadding,
                             CaptionButton::kDefaultPadding);
    button->SetTextAlign(kAlignCentre);
    button->SetFontStyle(kDeviceTextPlain);
    // The button starts hidden; the caller has to show it.
    button->SetVisible(false, 0);
    return std::make_unique<CaptionPageButton>(std::move(button));
}

}  // namespace kel
